#pragma once
// Internal to the platform layer: what the drawing contexts need from the device fonts (measuring and
// rasterising one line of text) and what the font lookup tells the fonts, without any SDL or fontconfig
// type showing through.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/Font.h"
#include "platform/drawing/Geometry.h"

namespace platform::detail {

// One line of text as glyph coverage: alpha 0 (background) to 255 (fully covered), row by row. The mask
// is the text cell: its height is the font's line height and the baseline lies at the font's ascent.
struct TextMask {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> alpha;
    // Per row, the columns from `begin` to before `end` outside which it has no coverage (equal when it has
    // none): drawn without a background, nothing else of the row changes a pixel.
    struct Span {
        std::int32_t begin = 0;
        std::int32_t end = 0;
    };
    std::vector<Span> covered;
};

std::shared_ptr<const TextMask> RenderLine(const DeviceFont& font, std::string_view text);
Size MeasureLine(const DeviceFont& font, std::string_view text);
std::int32_t LineHeight(const DeviceFont& font);

// The font of a context where none was selected.
const DeviceFontPtr& DefaultDeviceFont();

// The result of a face lookup: the file and face index, and whether the face found is really bold and
// italic (when not, the renderer slants or emboldens it itself).
struct FaceMatch {
    std::string file;
    int index = 0;
    bool bold = false;
    bool italic = false;
};
FaceMatch MatchFace(std::string_view face, bool bold, bool italic);

// Changes whenever the set of fonts that a lookup may find has changed (an application font added, the
// configuration replaced, the caches dropped); device fonts look their face up again when it moves.
std::uint64_t LookupEpoch();

// Closes the font files that no device font uses any more (part of InvalidateFontCache).
void DropOpenFonts();

// The best face among the fonts this program registered (by family name, nearest weight and slant),
// known without fontconfig's configuration; an empty file when none of them has the family.
FaceMatch MatchRegisteredFont(const std::string& family, bool bold, bool italic);
// Whether fontconfig's configuration has been made; made (with the registered fonts given to it) by
// the first lookup that needs the system's fonts.
bool SystemFontsInUse();
void UseSystemFonts();
// The set of registered fonts changed.
void RegisteredFontsChanged();

} // namespace platform::detail
