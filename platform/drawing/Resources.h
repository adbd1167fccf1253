#pragma once
// Resources built into the executable, found by name and type (both compared exactly).

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name, std::string_view type);

} // namespace platform
