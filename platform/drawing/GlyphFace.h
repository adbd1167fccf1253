#pragma once
// Internal to the device fonts: a face drawn upright, with neither underline nor strike-out, laid out by
// HarfBuzz and rasterised by FreeType directly, each glyph image kept for every sub-pixel offset it was
// drawn at, so that a line of new text (the clock, every second) costs its shaping and a few copies.
// Its lines are SDL2_ttf 2.20's for the same face opened with light sub-pixel hinting, to the pixel.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/drawing/FontRaster.h"

struct FT_FaceRec_;
struct FT_GlyphRec_;
struct hb_font_t;
struct hb_buffer_t;

namespace platform::detail {

class GlyphFace {
public:
    // Null where the face is not one that it draws as SDL2_ttf does (no outlines, bitmap strikes, colour
    // glyphs) or cannot be opened. The face data must outlive the face.
    static std::unique_ptr<GlyphFace> Open(const void* data, std::size_t size, int index, int emPixels);
    ~GlyphFace();
    GlyphFace(const GlyphFace&) = delete;
    GlyphFace& operator=(const GlyphFace&) = delete;

    // The cell height of a line, ascent plus descent.
    std::int32_t Height() const { return height_; }
    // The width of the line's cell; 0 where it has none or a glyph does not load.
    std::int32_t Width(std::string_view line);
    // The line's coverage, its cell as wide as Width; false where nothing is drawn (no width, a glyph that
    // does not load).
    bool Render(std::string_view line, TextMask& mask);

private:
    struct Library;
    struct DoneGlyph {
        void operator()(FT_GlyphRec_* glyph) const;
    };
    // A glyph as loaded once: its box, and its hinted outline, drawn at each offset without loading again.
    struct Metrics {
        std::int32_t left, top, width, rows;
        std::unique_ptr<FT_GlyphRec_, DoneGlyph> outline;
    };
    struct Image {
        std::int32_t left = 0, top = 0, width = 0, rows = 0;
        std::vector<std::uint8_t> coverage;
        std::vector<TextMask::Span> inked; // per row
    };
    struct Placed {
        std::uint32_t glyph;
        std::int32_t x, y; // 26.6
    };
    struct Cell {
        std::int32_t width = 0, height = 0, xStart = 0, yStart = 0;
    };
    // A slot of SDL2_ttf's glyph cache, as far as it decides the offset that a glyph is drawn at.
    struct Slot {
        std::uint32_t glyph = 0;
        bool metrics = false, image = false;
        std::int32_t offset = 0;
    };

    GlyphFace() = default;
    bool Layout(std::string_view line, Cell& cell);
    const Metrics* MetricsOf(std::uint32_t glyph);
    const Image* ImageOf(std::uint32_t glyph, std::int32_t offset);
    void MeasuredBySlot(std::uint32_t glyph);
    std::int32_t OffsetDrawnBySlot(std::uint32_t glyph, std::int32_t offset);

    std::shared_ptr<Library> library_;
    FT_FaceRec_* face_ = nullptr;
    hb_font_t* shaper_ = nullptr;
    hb_buffer_t* buffer_ = nullptr;
    std::int32_t height_ = 0, ascent_ = 0;
    std::vector<Placed> placed_;
    std::unordered_map<std::uint32_t, Metrics> metrics_;
    std::unordered_map<std::uint32_t, Image> images_; // by glyph * 64 + offset
    std::size_t imageBytes_ = 0;
    Slot slots_[256];
};

} // namespace platform::detail
