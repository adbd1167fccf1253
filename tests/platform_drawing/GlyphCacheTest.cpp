// Upright text: every line, its cell and its measured width are SDL2_ttf's own for the same face and size
// with the same hinting, glyph for glyph and pixel for pixel. Faces of each outline kind the program meets
// (CFF, TrueType), sizes from one pixel to large, and a long run of lines in one font, so that glyphs come
// back at new sub-pixel offsets and share SDL2_ttf's cache slots, which change how it draws them.

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/drawing/FontRaster.h"

using namespace platform;

namespace {

// The lines of one font in the order they are drawn: fixed ones, then pseudo-random ones from a pool of
// Latin, Spanish and other characters, stray and control bytes among them. No line comes twice: a device
// font keeps the lines it drew, and SDL2_ttf would draw a repeated one again.
std::vector<std::string> Lines(unsigned seed) {
    std::vector<std::string> lines = {"0:00",
                                      "0:01",
                                      "9:59",
                                      "10:00",
                                      "12:34 56:78",
                                      "Muy bien, lo has conseguido en 12 minutos y 5 segundos.",
                                      "¡Qué pena! El fuego ha quemado el bosque.",
                                      " ",
                                      "  a  ",
                                      "AVATAR Wa To",
                                      "fi fl ffi",
                                      "j",
                                      "_,.;'\"",
                                      "ñandú ¿Ganó?"};
    for (int m = 0; m < 12; m += 5)
        for (int s = 0; s < 60; s += 3) lines.push_back(std::to_string(m) + (s < 10 ? ":0" : ":") + std::to_string(s));
    std::vector<std::string> pool;
    for (char c = 32; c < 127; ++c) pool.emplace_back(1, c);
    for (const char* extra :
         {"á", "é", "í", "ó", "ú", "ñ", "Ñ", "¿",  "¡",    "ü",    "ç",    "ß",        "ø", "€",
          "—", "…", "“", "ﬁ", "Ω", "ĳ", "ž", "\t", "\x01", "\x80", "\xC3", "\xCC\x81", "א", "\xC2\xA0"})
        pool.emplace_back(extra);
    std::set<std::string> seen(lines.begin(), lines.end());
    std::uint32_t state = seed;
    auto next = [&] { return (state = state * 1103515245u + 12345u) >> 8; };
    while (lines.size() < 300) {
        std::string line;
        for (std::uint32_t n = 1 + next() % 24; n > 0; --n) line += pool[next() % pool.size()];
        if (seen.insert(line).second) lines.push_back(line);
    }
    return lines;
}

struct Reference {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
};

Reference Drawn(TTF_Font* font, const std::string& line) {
    Reference r;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (s == nullptr) return r;
    r.width = s->w;
    r.height = s->h;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) r.alpha.push_back(static_cast<std::uint8_t>(row[x] >> 24));
    }
    SDL_FreeSurface(s);
    return r;
}

struct FaceCase {
    const char* face;
    int weight;
};

} // namespace

TEST(GlyphCache, UprightLinesAreSdlTtfsToThePixel) {
    ASSERT_TRUE(TTF_WasInit() > 0 || TTF_Init() == 0);
    // The display face (CFF outlines) and the substitutes' TrueType families.
    const FaceCase faces[] = {{"Yanone Kaffeesatz", 700}, {"DejaVu Sans", 400}, {"Liberation Serif", 400}};
    for (const FaceCase& face : faces) {
        for (const int pixels : {1, 9, 16, 48, 97}) {
            SCOPED_TRACE(std::string(face.face) + " at " + std::to_string(pixels) + " px");
            LogFont description;
            description.height = -pixels;
            description.weight = face.weight;
            description.faceName = face.face;
            const DeviceFontPtr font = CreateDeviceFont(description);
            TTF_Font* reference = TTF_OpenFontDPI(FileOf(*font).c_str(), pixels, 72, 72);
            ASSERT_NE(reference, nullptr) << FileOf(*font);
            TTF_SetFontHinting(reference, TTF_HINTING_LIGHT_SUBPIXEL);
            EXPECT_EQ(detail::LineHeight(*font), TTF_FontHeight(reference));
            int wrong = 0;
            unsigned k = 0;
            for (const std::string& line : Lines(static_cast<unsigned>(pixels))) {
                // Measuring alone walks SDL2_ttf's cache too: every third line is measured before it is drawn.
                if (++k % 3 == 0) {
                    int w = 0, h = 0;
                    const int expected = TTF_SizeUTF8(reference, line.c_str(), &w, &h) == 0 ? w : 0;
                    EXPECT_EQ(detail::MeasureLine(*font, line).width, expected) << "measuring \"" << line << "\"";
                }
                const Reference want = Drawn(reference, line);
                const auto mask = detail::RenderLine(*font, line);
                const bool same = want.width == 0 ? mask->width == 0 && mask->alpha.empty()
                                                  : mask->width == want.width && mask->height == want.height &&
                                                        mask->alpha == want.alpha;
                if (!same && ++wrong <= 5) {
                    ADD_FAILURE() << "\"" << line << "\": " << mask->width << "x" << mask->height << " against "
                                  << want.width << "x" << want.height;
                }
                // Drawn without a background, a row changes nothing outside its span.
                bool inside = true;
                for (int y = 0; same && inside && y < mask->height; ++y) {
                    const detail::TextMask::Span span = mask->covered[static_cast<std::size_t>(y)];
                    for (int x = 0; inside && x < mask->width; ++x)
                        inside = mask->alpha[static_cast<std::size_t>(y * mask->width + x)] == 0 ||
                                 (x >= span.begin && x < span.end);
                }
                EXPECT_TRUE(inside) << "\"" << line << "\" has ink outside a row's span";
            }
            EXPECT_EQ(wrong, 0);
            TTF_CloseFont(reference);
        }
    }
}
