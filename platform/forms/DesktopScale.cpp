/*
 * Reads a whole-number drawing scale from 1 to 64 out of text settings, and lowers a wanted scale
 * to what a screen can hold. Both text sources share one strict number parser, and a usable GDK
 * value wins over the X resources. Fitting to the screen is a separate step that the caller
 * applies.
 */
#include "platform/forms/DesktopScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::optional<double> Number(std::string_view text) {
    text = Trim(text);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed, so "192dpi" is refused; from_chars also accepts "inf" and
    // "nan", hence the finite check.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<int> ScaleFromText(std::string_view text) {
    auto value = Number(text);
    if (!value || *value < 1) return std::nullopt;
    // Capped before the cast, as converting a double beyond int's range is undefined.
    return static_cast<int>(std::min(*value, 64.0));
}

int ScaleFromXResources(std::string_view resources) {
    constexpr std::string_view kName = "Xft.dpi";
    int scale = 1;
    while (!resources.empty()) {
        std::size_t end = resources.find('\n');
        std::string_view line = Trim(resources.substr(0, end));
        // At npos, end + 1 would wrap to 0 and the loop would never finish.
        resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
        if (!line.starts_with(kName)) continue;
        std::string_view rest = Trim(line.substr(kName.size()));
        if (rest.empty() || rest.front() != ':') continue;
        // The server keeps the last value merged for a name; a later line wins here too.
        auto dpi = Number(rest.substr(1));
        // 144 gives 1.5, cut to 1; 192 gives 2. An unreadable later value resets the scale to 1.
        scale = dpi && *dpi >= 96 ? static_cast<int>(std::min(*dpi / 96.0, 64.0)) : 1;
    }
    return scale;
}

int X11DesktopScale(const char* gdkScale, std::string_view resources) {
    if (gdkScale) {
        if (auto scale = ScaleFromText(gdkScale)) return *scale;
    }
    return ScaleFromXResources(resources);
}

int ScaleThatFits(int wanted, int width, int height, int screenWidth, int screenHeight) {
    int scale = std::max(1, wanted);
    while (scale > 1 && (width * scale > screenWidth || height * scale > screenHeight)) --scale;
    return scale;
}

} // namespace platform
