#pragma once
// Where the desktop says how large it draws: the conventions that toolkits follow. A fractional setting
// counts by its integer part, and no setting is smaller than 1.

#include <optional>
#include <string_view>

namespace platform {

// A scale given as text (GDK_SCALE's value, say); nullopt where it is no number of at least 1.
std::optional<int> ScaleFromText(std::string_view text);

// The X resources as a server holds them ("Xft.dpi:\t192\n..."): the font resolution over 96, else 1.
int ScaleFromXResources(std::string_view resources);

// The scale of an X11 desktop: GDK_SCALE's value where it is set, else the X resources'.
int X11DesktopScale(const char* gdkScale, std::string_view resources);

// The largest scale, up to `wanted`, at which a window of `width` by `height` still fits the screen.
int ScaleThatFits(int wanted, int width, int height, int screenWidth, int screenHeight);

} // namespace platform
