// Lines of an upright face shaped with HarfBuzz and drawn from FreeType's glyph images, kept per sub-pixel
// offset; every step as SDL2_ttf 2.20 takes it, so that the pixels are that library's.

#include "platform/drawing/GlyphFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::detail {

namespace {

constexpr FT_Int32 kLoad = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;
// Enough for every offset of every glyph the clock shows at its size; past it the images are drawn anew.
constexpr std::size_t kImageBudget = 512 * 1024;
// Glyphs whose box and outline are kept; past it they are loaded anew.
constexpr std::size_t kGlyphsKept = 1024;

// Whole pixels of a 26.6 value, rounded down and up.
std::int32_t Floor(FT_Long v) { return static_cast<std::int32_t>((v & -64) / 64); }
std::int32_t Ceil(FT_Long v) { return Floor(v + 63); }

// SDL2_ttf's choice of character map: a full Unicode one first, then any Unicode or symbol one.
void SelectCharmap(FT_Face face) {
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
    for (int i = 0; i < face->num_charmaps; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0) {
            FT_Set_Charmap(face, map);
            return;
        }
    }
}

} // namespace

struct GlyphFace::Library {
    FT_Library ft = nullptr;
    ~Library() {
        if (ft != nullptr) FT_Done_FreeType(ft);
    }
    // One for all the faces, freed with the last of them.
    static std::shared_ptr<Library> Shared() {
        static std::weak_ptr<Library> shared;
        if (auto library = shared.lock()) return library;
        auto library = std::make_shared<Library>();
        if (FT_Init_FreeType(&library->ft) != 0) return nullptr;
        shared = library;
        return library;
    }
};

std::unique_ptr<GlyphFace> GlyphFace::Open(const void* data, std::size_t size, int index, int emPixels) {
    auto library = Library::Shared();
    if (!library || size > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max())) return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library->ft, static_cast<const FT_Byte*>(data), static_cast<FT_Long>(size), index, &face) !=
        0)
        return nullptr;
    std::unique_ptr<GlyphFace> out(new GlyphFace);
    out->library_ = std::move(library);
    out->face_ = face;
    // SDL2_ttf draws bitmap and colour glyphs its own way; such faces are left to it.
    if (!FT_IS_SCALABLE(face) || FT_HAS_FIXED_SIZES(face) || FT_HAS_COLOR(face)) return nullptr;
    SelectCharmap(face);
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(emPixels) * 64, 72, 72) != 0) return nullptr;
    out->shaper_ = hb_ft_font_create(face, nullptr);
    hb_ft_font_set_load_flags(out->shaper_, kLoad);
    out->buffer_ = hb_buffer_create();
    const FT_Fixed scale = face->size->metrics.y_scale;
    out->ascent_ = Ceil(FT_MulFix(face->ascender, scale));
    out->height_ = Ceil(FT_MulFix(face->ascender - face->descender, scale));
    return out;
}

void GlyphFace::DoneGlyph::operator()(FT_GlyphRec_* glyph) const { FT_Done_Glyph(glyph); }

GlyphFace::~GlyphFace() {
    metrics_.clear();
    if (buffer_ != nullptr) hb_buffer_destroy(buffer_);
    if (shaper_ != nullptr) hb_font_destroy(shaper_);
    if (face_ != nullptr) FT_Done_Face(face_);
}

// SDL2_ttf keeps one glyph per slot (the glyph number's low byte), drawn at one sub-pixel offset. Loading a
// glyph's metrics sets the slot's offset to 0; an image is drawn shifted only when it is looked up at an
// offset other than the slot's. So a glyph that takes over a slot at the offset of the glyph drawn there
// before it is drawn unshifted. Its pixels are kept so, and the slots are followed here.
void GlyphFace::MeasuredBySlot(std::uint32_t glyph) {
    Slot& s = slots_[glyph & 0xFF];
    if ((s.metrics || s.image) && s.glyph != glyph) s.metrics = s.image = false;
    if (s.metrics) return;
    s.glyph = glyph;
    s.metrics = true;
    s.offset = 0;
}

std::int32_t GlyphFace::OffsetDrawnBySlot(std::uint32_t glyph, std::int32_t offset) {
    Slot& s = slots_[glyph & 0xFF];
    if ((s.metrics || s.image) && s.glyph != glyph) s.metrics = s.image = false;
    const bool shifted = s.offset != offset;
    if (!shifted && s.metrics && s.image) return offset;
    s.glyph = glyph;
    s.metrics = s.image = true;
    s.offset = shifted ? offset : 0;
    return s.offset;
}

const GlyphFace::Metrics* GlyphFace::MetricsOf(std::uint32_t glyph) {
    if (auto it = metrics_.find(glyph); it != metrics_.end()) return &it->second;
    // Loaded once for its box and all its images. SDL2_ttf loads it again to draw it, asking for colour layers
    // too, which a face without colour does not have.
    if (FT_Load_Glyph(face_, glyph, kLoad) != 0 || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    FT_Glyph outline = nullptr;
    if (FT_Get_Glyph(face_->glyph, &outline) != 0) return nullptr;
    const FT_Glyph_Metrics& m = face_->glyph->metrics;
    const std::int32_t left = Floor(m.horiBearingX);
    const std::int32_t right = Ceil(m.horiBearingX + m.width);
    const std::int32_t top = Floor(m.horiBearingY);
    const std::int32_t bottom = top - Ceil(m.height);
    // A glyph drawn at a fraction of a pixel to the right may reach one column further.
    Metrics metrics{left, top, right - left + 1, top - bottom, std::unique_ptr<FT_GlyphRec_, DoneGlyph>(outline)};
    if (metrics_.size() >= kGlyphsKept) metrics_.clear();
    return &metrics_.emplace(glyph, std::move(metrics)).first->second;
}

const GlyphFace::Image* GlyphFace::ImageOf(std::uint32_t glyph, std::int32_t offset) {
    const std::uint32_t key = glyph * 64 + static_cast<std::uint32_t>(offset);
    if (auto it = images_.find(key); it != images_.end()) return &it->second;
    const Metrics* metrics = MetricsOf(glyph);
    FT_Glyph drawn = nullptr;
    if (metrics == nullptr || FT_Glyph_Copy(metrics->outline.get(), &drawn) != 0) return nullptr;
    if (offset != 0) FT_Outline_Translate(&reinterpret_cast<FT_OutlineGlyph>(drawn)->outline, offset, 0);
    const FT_Error error = FT_Glyph_To_Bitmap(&drawn, FT_RENDER_MODE_NORMAL, nullptr, 1);
    const std::unique_ptr<FT_GlyphRec_, DoneGlyph> owned(drawn); // the image, or the copy where none was made
    if (error != 0) return nullptr;
    const auto* rendered = reinterpret_cast<const FT_BitmapGlyphRec*>(drawn);
    const FT_Bitmap& bitmap = rendered->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0 && bitmap.rows != 0) return nullptr;
    Image image;
    image.left = rendered->left;
    image.top = rendered->top;
    image.width = static_cast<std::int32_t>(bitmap.width);
    image.rows = static_cast<std::int32_t>(bitmap.rows);
    image.coverage.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
    image.inked.resize(bitmap.rows);
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        std::uint8_t* to = image.coverage.data() + static_cast<std::size_t>(row) * bitmap.width;
        std::memcpy(to, bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, bitmap.width);
        std::int32_t first = 0, last = image.width;
        while (first < last && to[first] == 0) ++first;
        while (last > first && to[last - 1] == 0) --last;
        image.inked[row] = {first, last};
    }
    if (imageBytes_ + image.coverage.size() > kImageBudget) {
        images_.clear();
        imageBytes_ = 0;
    }
    imageBytes_ += image.coverage.size();
    return &images_.emplace(key, std::move(image)).first->second;
}

// The line shaped as SDL2_ttf shapes it (left to right, script unknown, kerning on) and its cell: from the
// pen's start, or the leftmost or highest glyph where one reaches before it, to the furthest glyph or the
// pen's end, and at least the font's height.
bool GlyphFace::Layout(std::string_view line, Cell& cell) {
    placed_.clear();
    hb_buffer_t* buffer = buffer_;
    hb_buffer_reset(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
    hb_buffer_add_utf8(buffer, line.data(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
    const hb_feature_t kerning{HB_TAG('k', 'e', 'r', 'n'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(shaper_, buffer, &kerning, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
    std::int32_t x = 0, y = 0;
    std::int32_t left = 0, right = 0, top = 0, bottom = height_;
    bool loaded = true;
    for (unsigned g = 0; g < count; ++g) {
        const std::uint32_t glyph = info[g].codepoint;
        const Metrics* m = MetricsOf(glyph);
        if (m == nullptr) {
            loaded = false;
            break;
        }
        MeasuredBySlot(glyph);
        const std::int32_t px = x + position[g].x_offset;
        const std::int32_t py = y + ascent_ * 64 - position[g].y_offset;
        x += position[g].x_advance;
        y += position[g].y_advance;
        placed_.push_back({glyph, px, py});
        const std::int32_t gx = Floor(px) + m->left;
        const std::int32_t gy = Floor(py) - m->top;
        left = std::min(left, gx);
        right = std::max(right, gx + m->width);
        top = std::min(top, gy);
        bottom = std::max(bottom, gy + m->rows);
    }
    if (!loaded) return false;
    right = std::max(right, Floor(x));
    cell = {right - left, bottom - top, left < 0 ? -left : 0, top < 0 ? -top : 0};
    return true;
}

std::int32_t GlyphFace::Width(std::string_view line) {
    Cell cell;
    return Layout(line, cell) ? cell.width : 0;
}

bool GlyphFace::Render(std::string_view line, TextMask& mask) {
    Cell cell;
    if (!Layout(line, cell) || cell.width <= 0) return false;
    const auto width = static_cast<std::size_t>(cell.width);
    mask.width = cell.width;
    mask.height = cell.height;
    mask.alpha.assign(width * static_cast<std::size_t>(cell.height), 0);
    // Each row's span joins those of the glyphs across it.
    mask.covered.assign(static_cast<std::size_t>(cell.height), TextMask::Span{cell.width, 0});
    // Where glyphs overlap, their coverages are ORed, as SDL2_ttf does.
    for (const Placed& p : placed_) {
        const Image* image = ImageOf(p.glyph, OffsetDrawnBySlot(p.glyph, p.x & 63));
        if (image == nullptr) return false;
        const std::int32_t gx = cell.xStart + Floor(p.x) + image->left;
        const std::int32_t gy = cell.yStart + Floor(p.y) - image->top;
        const std::int32_t x0 = std::max(0, -gx), x1 = std::min(image->width, cell.width - gx);
        const std::int32_t y0 = std::max(0, -gy), y1 = std::min(image->rows, cell.height - gy);
        for (std::int32_t r = y0; r < y1; ++r) {
            const std::uint8_t* from = image->coverage.data() + static_cast<std::size_t>(r) * image->width;
            std::uint8_t* to = mask.alpha.data() + static_cast<std::size_t>(gy + r) * width + gx;
            for (std::int32_t c = x0; c < x1; ++c) to[c] |= from[c];
            const TextMask::Span& inked = image->inked[static_cast<std::size_t>(r)];
            const std::int32_t begin = std::max(x0, inked.begin), end = std::min(x1, inked.end);
            if (begin >= end) continue;
            TextMask::Span& span = mask.covered[static_cast<std::size_t>(gy + r)];
            span = {std::min(span.begin, gx + begin), std::max(span.end, gx + end)};
        }
    }
    for (TextMask::Span& span : mask.covered) {
        if (span.begin >= span.end) span = {};
    }
    return true;
}

} // namespace platform::detail
