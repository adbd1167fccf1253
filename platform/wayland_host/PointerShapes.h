#pragma once
// The pointer's shapes over our windows: the desktop theme's arrow, hourglass and hand, or a picture of
// the program's, at the scale of the buffers.

#include <wayland-client.h>
#include <wayland-cursor.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/drawing/Bitmap.h"
#include "platform/forms/Host.h"
#include "platform/wayland_host/Connection.h"

namespace platform {

class PointerShapes {
public:
    explicit PointerShapes(Connection& connection) : connection_(connection) {}
    ~PointerShapes();
    PointerShapes(const PointerShapes&) = delete;
    PointerShapes& operator=(const PointerShapes&) = delete;

    void Choose(PointerShape shape, const Bitmap* customPicture);
    // Gives the chosen shape to the pointer that entered a surface with `serial`.
    void Apply(wl_pointer* pointer, std::uint32_t serial);

private:
    // A picture pointer, opaque as the picture is, its hot spot at the top-left pixel.
    void MakeCustomCursor(int scale);
    void DropCustomCursor();

    Connection& connection_;
    PointerShape shape_ = PointerShape::Default;
    wl_surface* cursorSurface_ = nullptr;
    wl_cursor_theme* cursorTheme_ = nullptr;
    int themeScale_ = 0;
    std::optional<Bitmap> customPicture_;
    wl_buffer* customBuffer_ = nullptr;
    void* customMap_ = nullptr;
    std::size_t customSize_ = 0;
    int customScale_ = 0;
};

} // namespace platform
