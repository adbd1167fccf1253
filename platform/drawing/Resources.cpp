// The lookup of the resources built into the executable: the generated table, searched by name and type.

#include "platform/drawing/Resources.h"

#include "platform/drawing/ResourceTable.h"

namespace platform {

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name, std::string_view type) {
    for (const detail::ResourceEntry* e = detail::resourceTable; e->name != nullptr; ++e) {
        if (name == e->name && type == e->type) {
            return std::span<const std::uint8_t>(e->begin, static_cast<std::size_t>(e->end - e->begin));
        }
    }
    return std::nullopt;
}

} // namespace platform
