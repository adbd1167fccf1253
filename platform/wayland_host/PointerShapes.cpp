/*
 * Keeps one cursor surface and fills it with either a desktop theme cursor or the program's own
 * picture. Choose records what is wanted; Apply, given the serial of the pointer's entry, picks or
 * builds the buffer for the current scale and hands it to the compositor. The theme and the
 * picture's buffer are cached with the scale they were made for, so a change of scale rebuilds
 * them.
 */
#include "platform/wayland_host/PointerShapes.h"

#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/forms/ScaledFrame.h"
#include "platform/wayland_host/SharedMemory.h"

namespace platform {

PointerShapes::~PointerShapes() {
    if (connection_.Lost()) return;
    if (cursorSurface_) wl_surface_destroy(cursorSurface_);
    DropCustomCursor();
    if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
}

// Nothing shows until Apply runs. An equal picture keeps its buffer; Custom with a null or empty
// picture drops the stored one, and Apply then takes the theme's hand.
void PointerShapes::Choose(PointerShape shape, const Bitmap* customPicture) {
    shape_ = shape;
    if (shape == PointerShape::Custom && customPicture && customPicture->Width() > 0 && customPicture->Height() > 0) {
        if (!customPicture_ || !(*customPicture_ == *customPicture)) {
            customPicture_ = *customPicture;
            DropCustomCursor();
        }
    } else if (shape == PointerShape::Custom) {
        customPicture_.reset();
        DropCustomCursor();
    }
}

void PointerShapes::Apply(wl_pointer* pointer, std::uint32_t serial) {
    const int scale = connection_.Scale();
    if (!cursorSurface_) cursorSurface_ = wl_compositor_create_surface(connection_.Compositor());
    wl_buffer* buffer = nullptr;
    std::int32_t hotX = 0, hotY = 0;
    if (shape_ == PointerShape::Custom && customPicture_) {
        if (!customBuffer_ || customScale_ != scale) MakeCustomCursor(scale);
        buffer = customBuffer_;
    } else {
        const char* names[3][2] = {{"left_ptr", "default"}, {"watch", "wait"}, {"hand2", "pointer"}};
        const int which = shape_ == PointerShape::Hourglass ? 1 : shape_ == PointerShape::Custom ? 2 : 0;
        // The theme is loaded at size times scale, so its hot spots are in buffer pixels and are
        // divided again below: size 24 at scale 2 loads 48, and a hot spot of 10 becomes 5.
        if (!cursorTheme_ || themeScale_ != scale) {
            if (cursorTheme_) wl_cursor_theme_destroy(cursorTheme_);
            const char* size = std::getenv("XCURSOR_SIZE");
            const int px = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
            cursorTheme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), px * scale, connection_.Shm());
            themeScale_ = scale;
        }
        wl_cursor* cursor = nullptr;
        for (const char* name : names[which])
            if (!cursor && cursorTheme_) cursor = wl_cursor_theme_get_cursor(cursorTheme_, name);
        if (cursor && cursor->image_count > 0) {
            wl_cursor_image* image = cursor->images[0];
            buffer = wl_cursor_image_get_buffer(image);
            hotX = static_cast<std::int32_t>(image->hotspot_x) / scale;
            hotY = static_cast<std::int32_t>(image->hotspot_y) / scale;
        }
    }
    // With no buffer, from a missing theme cursor or a failed mapping, a null surface hides the
    // pointer.
    if (!buffer) {
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
        return;
    }
    wl_surface_set_buffer_scale(cursorSurface_, scale);
    wl_surface_attach(cursorSurface_, buffer, 0, 0);
    wl_surface_damage_buffer(cursorSurface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursorSurface_);
    wl_pointer_set_cursor(pointer, serial, cursorSurface_, hotX, hotY);
}

void PointerShapes::MakeCustomCursor(int scale) {
    DropCustomCursor();
    const Bitmap& p = *customPicture_;
    const std::int32_t width = p.Width() * scale, height = p.Height() * scale;
    // A 32 by 32 picture at scale 2 takes 64 * 4 * 64 = 16384 bytes.
    const std::size_t size = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    int fd = -1;
    void* map = MapShared(size, fd);
    if (!map) return;
    CopyScaled(p, {0, 0, p.Width(), p.Height()}, scale, static_cast<std::uint32_t*>(map), width * 4, 0xFF000000u);
    wl_shm_pool* pool = wl_shm_create_pool(connection_.Shm(), fd, static_cast<std::int32_t>(size));
    customBuffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive on the compositor's side, and the library took its
    // own duplicate of fd, so both can go now; the mapping stays until DropCustomCursor.
    wl_shm_pool_destroy(pool);
    close(fd);
    customMap_ = map;
    customSize_ = size;
    customScale_ = scale;
}

void PointerShapes::DropCustomCursor() {
    if (customBuffer_) wl_buffer_destroy(customBuffer_);
    if (customMap_) munmap(customMap_, customSize_);
    customBuffer_ = nullptr;
    customMap_ = nullptr;
}

} // namespace platform
