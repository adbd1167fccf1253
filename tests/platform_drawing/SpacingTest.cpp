// Letter spacing: every glyph of a drawn line stands where the face's own metrics put it. The reference
// is the same face at the same size rendered unhinted by FreeType at the positions HarfBuzz gives from the
// face's design advances and kerning; the drawn line is measured through the drawing context alone.
//
// A glyph's place is the centre of its ink columns. In the drawn line, glyph k's ink is what the prefix of
// k + 1 characters adds to the prefix of k, so touching neighbours need no segmentation. Rounding every
// advance to a whole pixel and then adding a kerning of a fraction of a pixel turned a kern of a third of
// a pixel into a whole one: "con seguido", "mi nutos".

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/drawing/DeviceContext.h"

using namespace platform;

namespace {

std::vector<std::string> CodePoints(std::string_view text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Ink per column: black text on white, so the coverage is what the paper lost.
std::vector<double> ColumnInk(const Bitmap& b) {
    std::vector<double> ink(static_cast<std::size_t>(b.Width()), 0.0);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) ink[static_cast<std::size_t>(x)] += 255 - (b.Pixel(x, y) & 0xFF);
    return ink;
}

double Centre(const std::vector<double>& ink) {
    double sum = 0, moment = 0;
    for (std::size_t x = 0; x < ink.size(); ++x) {
        sum += ink[x];
        moment += ink[x] * (double(x) + 0.5);
    }
    return sum > 0 ? moment / sum : NAN;
}

// The ink centre of each character of the line as the drawing context draws it (NAN for blanks).
std::vector<double> DrawnCentres(const DeviceFontPtr& font, const std::vector<std::string>& chars) {
    std::string text;
    for (const std::string& c : chars) text += c;
    DeviceContext probe(std::make_shared<Bitmap>(1, 1));
    probe.SelectFont(font);
    const Size extent = probe.GetTextExtent(text);
    std::vector<double> before(static_cast<std::size_t>(extent.width + 64), 0.0);
    std::vector<double> centres;
    std::string prefix;
    for (const std::string& c : chars) {
        prefix += c;
        DeviceContext dc(std::make_shared<Bitmap>(extent.width + 64, extent.height + 16, 0x00FFFFFF));
        dc.SelectFont(font);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SetTextColor(0);
        dc.TextOut(8, 8, prefix);
        std::vector<double> now = ColumnInk(*dc.Target());
        std::vector<double> added(now.size());
        for (std::size_t x = 0; x < now.size(); ++x) added[x] = std::max(0.0, now[x] - before[x]);
        centres.push_back(c == " " ? NAN : Centre(added));
        before = std::move(now);
    }
    return centres;
}

// The ink centre of each character in the reference rendering (NAN for blanks).
std::vector<double> ReferenceCentres(const std::string& file, int pixels, const std::vector<std::string>& chars) {
    std::vector<double> centres;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0) return centres;
    if (FT_New_Face(library, file.c_str(), 0, &face) == 0 && FT_Set_Char_Size(face, 0, pixels * 64, 72, 72) == 0) {
        hb_font_t* font = hb_ft_font_create_referenced(face);
        hb_ft_font_set_load_flags(font, FT_LOAD_NO_HINTING);
        hb_buffer_t* buffer = hb_buffer_create();
        std::string text;
        for (const std::string& c : chars) text += c;
        hb_buffer_add_utf8(buffer, text.c_str(), -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        std::int64_t pen = 0; // 26.6
        for (unsigned g = 0; g < count && count == chars.size(); ++g) {
            const std::int64_t at = pen + pos[g].x_offset;
            pen += pos[g].x_advance;
            if (FT_Load_Glyph(face, info[g].codepoint, FT_LOAD_NO_HINTING) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
                centres.push_back(NAN);
                continue;
            }
            FT_Outline_Translate(&face->glyph->outline, at & 63, 0);
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            std::vector<double> ink(bitmap.width, 0.0);
            for (unsigned y = 0; y < bitmap.rows; ++y)
                for (unsigned x = 0; x < bitmap.width; ++x) ink[x] += bitmap.buffer[y * bitmap.pitch + x];
            const double centre = Centre(ink);
            centres.push_back(std::isnan(centre) ? NAN : double(at >> 6) + face->glyph->bitmap_left + centre);
        }
        hb_buffer_destroy(buffer);
        hb_font_destroy(font);
    }
    FT_Done_FreeType(library);
    return centres;
}

struct SpacingCase {
    const char* name;
    const char* face;
    int weight;
    int pixels;
    const char* text;
};

} // namespace

TEST(TextSpacing, GlyphsStandWhereTheFaceSpacesThem) {
    // The game's display face at the result message's size (24 points) and the clock's (36 points),
    // and the fallback faces at the sizes of ordinary labels.
    const SpacingCase cases[] = {
        {"won", "Yanone Kaffeesatz", 700, 32, "Muy bien, lo has conseguido en 12 minutos y 5 segundos."},
        {"lost", "Yanone Kaffeesatz", 700, 32, "¡Qué pena! El fuego ha quemado el bosque."},
        {"clock", "Yanone Kaffeesatz", 700, 48, "10:00 99:59"},
        {"label", "DejaVu Sans", 400, 13, "Muy bien, lo has conseguido en 12 minutos."},
        {"serif", "DejaVu Serif", 400, 20, "¡Qué pena! El fuego ha quemado el bosque."},
    };
    // Neighbours may be a quarter of a pixel off the reference; a whole line one pixel.
    constexpr double pairTolerance = 0.25;
    constexpr double lineTolerance = 1.0;
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        LogFont description;
        description.height = -c.pixels;
        description.weight = c.weight;
        description.faceName = c.face;
        const DeviceFontPtr font = CreateDeviceFont(description);
        const std::vector<std::string> chars = CodePoints(c.text);
        const std::vector<double> drawn = DrawnCentres(font, chars);
        const std::vector<double> reference = ReferenceCentres(FileOf(*font), c.pixels, chars);
        ASSERT_EQ(reference.size(), chars.size()) << "one glyph per character in " << FileOf(*font);

        double worst = 0;
        std::string worstPair;
        for (std::size_t k = 1; k < chars.size(); ++k) {
            if (std::isnan(drawn[k]) || std::isnan(drawn[k - 1]) || std::isnan(reference[k]) ||
                std::isnan(reference[k - 1]))
                continue;
            const double error = (drawn[k] - drawn[k - 1]) - (reference[k] - reference[k - 1]);
            if (std::abs(error) > std::abs(worst)) {
                worst = error;
                worstPair = chars[k - 1] + chars[k];
            }
        }
        EXPECT_LE(std::abs(worst), pairTolerance) << "\"" << worstPair << "\" is " << worst << " px off";
        RecordProperty(std::string(c.name) + "_worst_pair", std::to_string(worst));

        std::size_t first = 0, last = chars.size() - 1;
        while (std::isnan(drawn[first])) ++first;
        while (std::isnan(drawn[last])) --last;
        const double drift = (drawn[last] - drawn[first]) - (reference[last] - reference[first]);
        EXPECT_LE(std::abs(drift), lineTolerance) << "the line is " << drift << " px off its width";
    }
}
