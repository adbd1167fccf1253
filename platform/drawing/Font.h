#pragma once
// Fonts: the standard font object (the font of a window or label, and what the font manager hands out)
// and device fonts created from a logical description, as the drawing contexts select them.

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// The standard font object. A fresh one has the platform's defaults below.
struct StdFont {
    std::string Name = "MS Sans Serif";
    float Size = 8.25f; // points
    bool Bold = false;
    std::int16_t Weight = 400;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    friend bool operator==(const StdFont&, const StdFont&) = default;
};

// The description a device font is created from: height in pixels (negative: character height without
// the internal leading, i.e. the em size; positive: cell height; 0: a default), weight 400/700, flags, face.
struct LogFont {
    std::int32_t height = 0;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string faceName;
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

class DeviceFont; // opaque: a resolved face file at a pixel size
using DeviceFontPtr = std::shared_ptr<const DeviceFont>;

// Resolves the face name through the platform's font lookup (substitutes, then fontconfig's best match,
// never nothing) and opens it at the requested size, when the font is first used. Never returns null.
DeviceFontPtr CreateDeviceFont(const LogFont& description);

// Device font for a standard font object at a vertical resolution: height = -round(Size * dpiY / 72).
DeviceFontPtr CreateDeviceFont(const StdFont& font, int dpiY = 96);

// The description the device font was made from, and the file that was resolved for it.
const LogFont& DescriptionOf(const DeviceFont& font);
const std::string& FileOf(const DeviceFont& font);

} // namespace platform
