// Text output: transparent text touches only its glyphs' pixels, opaque text fills its cell, DrawText
// centres the text cell and wraps between words, and the sizes follow the logical font's height.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Patterns.h"
#include "platform/drawing/DeviceContext.h"

using namespace platform;
using apoyo::MismaImagen;

namespace {

DeviceFontPtr Dejavu(int height, int weight = 400, bool italic = false, bool underline = false) {
    LogFont description;
    description.height = height;
    description.weight = weight;
    description.italic = italic;
    description.underline = underline;
    description.faceName = "DejaVu Sans";
    return CreateDeviceFont(description);
}

DeviceContext Context(int width, int height, Xrgb fill, const DeviceFontPtr& font) {
    DeviceContext dc(std::make_shared<Bitmap>(width, height, fill));
    dc.SelectFont(font);
    dc.SetBkMode(BackgroundMode::Transparent);
    return dc;
}

struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
    bool Empty() const { return left >= right; }
};

InkBox InkOf(const Bitmap& b, Xrgb paper) {
    InkBox box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (b.Pixel(x, y) != paper) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

bool Between(Xrgb value, Xrgb a, Xrgb b) {
    for (int shift : {0, 8, 16}) {
        const int v = (value >> shift) & 0xFF;
        const int lo = std::min((a >> shift) & 0xFF, (b >> shift) & 0xFF);
        const int hi = std::max((a >> shift) & 0xFF, (b >> shift) & 0xFF);
        if (v < lo || v > hi) return false;
    }
    return true;
}

struct TextCase {
    const char* name;
    const char* text;
    DeviceFontPtr font;
};

std::vector<TextCase> TextCases() {
    return {
        {"clock digits", "12:34", Dejavu(-48)},
        {"small", "Murcielago veloz", Dejavu(-11)},
        {"accents", "¿Ganó? ñandú", Dejavu(-20)},
        {"bold", "Bien", Dejavu(-30, 700)},
        {"italic", "Bien", Dejavu(-30, 400, true)},
        {"underlined", "Bien", Dejavu(-30, 400, false, true)},
    };
}

} // namespace

TEST(Text, TransparentTextBlendsItsCoverageAndLeavesEveryBackgroundPixelUntouched) {
    constexpr int width = 260;
    constexpr int height = 80;
    const COLORREF textColor = Rgb(200, 30, 60);
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.name);
        // White on black shows each pixel's coverage.
        DeviceContext cover = Context(width, height, 0, c.font);
        cover.SetTextColor(Rgb(255, 255, 255));
        cover.TextOut(6, 5, c.text);
        // The same text over a background whose every pixel is different.
        const Bitmap background = drawing_test::Numbered(width, height, 0x00203040);
        DeviceContext dc(std::make_shared<Bitmap>(background));
        dc.SelectFont(c.font);
        dc.SetBkMode(BackgroundMode::Transparent);
        dc.SetTextColor(textColor);
        dc.TextOut(6, 5, c.text);

        int solid = 0;
        int inked = 0;
        Bitmap expectedUntouched = *dc.Target();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Xrgb coverage = cover.Target()->Pixel(x, y);
                const Xrgb drawn = dc.Target()->Pixel(x, y);
                if (coverage == 0)
                    expectedUntouched.SetPixel(x, y, background.Pixel(x, y));
                else
                    ++inked;
                if (coverage == 0x00FFFFFF) {
                    ++solid;
                    EXPECT_EQ(drawn, ToXrgb(textColor)) << "fully covered pixel " << x << "," << y;
                }
                // Each channel the coverage's share of the text over the rest of the background, rounded.
                const Xrgb under = background.Pixel(x, y);
                const Xrgb over = ToXrgb(textColor);
                const unsigned a = coverage & 0xFF;
                Xrgb mixed = 0;
                for (int shift : {0, 8, 16})
                    mixed |= (((over >> shift & 0xFF) * a + (under >> shift & 0xFF) * (255 - a) + 127) / 255) << shift;
                if (drawn != mixed)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << drawn << ", not the blend " << mixed;
            }
        }
        // Glyphs placed between pixels cover few pixels fully at small sizes.
        EXPECT_GT(inked, 100) << "the glyphs were drawn";
        EXPECT_GT(solid, 0);
        EXPECT_TRUE(MismaImagen(*dc.Target(), expectedUntouched, c.name));
    }
}

TEST(Text, OpaqueTextFillsItsCellWithTheBackgroundColour) {
    const DeviceFontPtr font = Dejavu(-24);
    DeviceContext dc(std::make_shared<Bitmap>(200, 60, 0x00123456));
    dc.SelectFont(font);
    dc.SetBkMode(BackgroundMode::Opaque);
    dc.SetBkColor(Rgb(0, 255, 0));
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.TextOut(10, 7, "Hola");
    const Size cell = dc.GetTextExtent("Hola");
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool inCell = x >= 10 && x < 10 + cell.width && y >= 7 && y < 7 + cell.height;
            const Xrgb p = dc.Target()->Pixel(x, y);
            if (!inCell) {
                ASSERT_EQ(p, 0x00123456u) << x << "," << y;
            } else {
                ASSERT_TRUE(Between(p, ToXrgb(Rgb(0, 255, 0)), 0)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(dc.Target()->Pixel(10, 7), ToXrgb(Rgb(0, 255, 0)));
}

TEST(Text, CentredOnOneLineWithinOnePixel) {
    struct CentreCase {
        const char* name;
        Rect rect;
        const char* text;
        int height;
    };
    const std::vector<CentreCase> cases{
        {"even rectangle", {20, 10, 220, 90}, "12:34", -36},
        {"odd rectangle", {3, 5, 104, 56}, "Salir", -17},
        {"tight", {50, 30, 130, 60}, "Ok", -20},
        {"off origin", {137, 71, 238, 99}, "Gané", -14},
    };
    for (const CentreCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DeviceFontPtr font = Dejavu(c.height);
        DeviceContext reference = Context(300, 120, 0x00FFFFFF, font);
        reference.TextOut(0, 0, c.text);
        const InkBox atOrigin = InkOf(*reference.Target(), 0x00FFFFFF);
        const Size cell = reference.GetTextExtent(c.text);

        DeviceContext dc = Context(300, 120, 0x00FFFFFF, font);
        const int returned = dc.DrawText(c.text, c.rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        const InkBox ink = InkOf(*dc.Target(), 0x00FFFFFF);
        ASSERT_FALSE(ink.Empty());
        // The ink moved as a whole (nothing cut) by the offset that centres the cell.
        EXPECT_EQ(ink.right - ink.left, atOrigin.right - atOrigin.left);
        EXPECT_EQ(ink.bottom - ink.top, atOrigin.bottom - atOrigin.top);
        const double wantX = c.rect.left + (c.rect.right - c.rect.left - cell.width) / 2.0;
        const double wantY = c.rect.top + (c.rect.bottom - c.rect.top - cell.height) / 2.0;
        EXPECT_LE(std::abs(ink.left - atOrigin.left - wantX), 1.0);
        EXPECT_LE(std::abs(ink.top - atOrigin.top - wantY), 1.0);
        // Centred both ways: the result reaches from the top to the bottom of the text.
        EXPECT_NEAR(returned, wantY - c.rect.top + cell.height, 1.0);
    }
}

TEST(Text, DrawTextIsClippedToItsRectangle) {
    const DeviceFontPtr font = Dejavu(-40);
    const Rect rect{40, 20, 70, 45};
    for (unsigned flags : {DT_CENTER | DT_VCENTER | DT_SINGLELINE, DT_CENTER | DT_WORDBREAK, 0u}) {
        SCOPED_TRACE(flags);
        DeviceContext dc = Context(160, 90, 0x00FFFFFF, font);
        dc.DrawText("Murcielago", rect, flags);
        const InkBox ink = InkOf(*dc.Target(), 0x00FFFFFF);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.left, rect.left);
        EXPECT_GE(ink.top, rect.top);
        EXPECT_LE(ink.right, rect.right);
        EXPECT_LE(ink.bottom, rect.bottom);
    }
}

// Word-wrapped text is the same as its lines, each drawn centred on one line in its own band.
TEST(Text, WordBreakPutsWholeWordsOnCentredLines) {
    const DeviceFontPtr font = Dejavu(-18);
    DeviceContext probe = Context(1, 1, 0, font);
    const int lineHeight = probe.GetTextExtent("x").height;
    const int width = std::max(probe.GetTextExtent("Has ganado").width, probe.GetTextExtent("en 1:05").width) + 2;
    ASSERT_GT(probe.GetTextExtent("Has ganado en").width, width);
    const Rect rect{10, 5, 10 + width, 5 + 4 * lineHeight};

    DeviceContext dc = Context(width + 20, 5 * lineHeight, 0x00FFFFFF, font);
    dc.SetTextColor(Rgb(0, 0, 128));
    EXPECT_EQ(dc.DrawText("Has ganado en 1:05", rect, DT_CENTER | DT_WORDBREAK), 2 * lineHeight);

    DeviceContext lines = Context(width + 20, 5 * lineHeight, 0x00FFFFFF, font);
    lines.SetTextColor(Rgb(0, 0, 128));
    lines.DrawText("Has ganado", {rect.left, rect.top, rect.right, rect.top + lineHeight}, DT_CENTER | DT_SINGLELINE);
    lines.DrawText("en 1:05",
                   {rect.left, rect.top + lineHeight, rect.right, rect.top + 2 * lineHeight},
                   DT_CENTER | DT_SINGLELINE);
    EXPECT_TRUE(MismaImagen(*dc.Target(), *lines.Target(), "wrapped"));

    // Explicit line breaks start new lines; a word wider than the line is cut between characters.
    DeviceContext narrow = Context(100, 200, 0x00FFFFFF, font);
    const int returned = narrow.DrawText("a\nMurcielago", {0, 0, probe.GetTextExtent("Murc").width, 200}, DT_WORDBREAK);
    EXPECT_GE(returned, 3 * lineHeight);
}

// The extent comes from the drawn line and the wrapping measures without drawing: the two must agree,
// or text measured to fit would wrap.
TEST(Text, TextWrapsExactlyWhenItsExtentDoesNotFit) {
    for (const TextCase& c : TextCases()) {
        SCOPED_TRACE(c.name);
        DeviceContext dc = Context(1, 1, 0, c.font);
        const Size extent = dc.GetTextExtent(c.text);
        const std::string twice = std::string(c.text) + " " + c.text;
        const Rect fits{0, 0, dc.GetTextExtent(twice).width, 1000};
        EXPECT_EQ(dc.DrawText(twice, fits, DT_WORDBREAK), extent.height);
        const Rect narrower{0, 0, fits.right - 1, 1000};
        EXPECT_EQ(dc.DrawText(twice, narrower, DT_WORDBREAK), 2 * extent.height);
    }
}

TEST(Text, ExtentAndCellHeightFollowTheLogicalHeight) {
    const DeviceFontPtr em36 = Dejavu(-36);
    DeviceContext dc = Context(1, 1, 0, em36);
    const Size cell36 = dc.GetTextExtent("12:34");
    EXPECT_GT(cell36.height, 36); // the cell holds the em and the leading
    EXPECT_LT(cell36.height, 50);
    EXPECT_EQ(dc.GetTextExtent("").width, 0);
    EXPECT_EQ(dc.GetTextExtent("").height, cell36.height);
    EXPECT_LT(dc.GetTextExtent("12").width, cell36.width);

    // A positive height asks for the cell: asking for the -36 font's cell gives about the same font.
    dc.SelectFont(Dejavu(cell36.height));
    EXPECT_NEAR(dc.GetTextExtent("12:34").height, cell36.height, 1);
    EXPECT_NEAR(dc.GetTextExtent("12:34").width, cell36.width, 2);

    // Height 0 is a readable default.
    dc.SelectFont(Dejavu(0));
    EXPECT_GE(dc.GetTextExtent("x").height, 14);
    EXPECT_LE(dc.GetTextExtent("x").height, 24);

    // With no font selected the context still measures and draws, in the default font.
    DeviceContext bare(std::make_shared<Bitmap>(80, 30, 0x00FFFFFF));
    EXPECT_GT(bare.GetTextExtent("abc").width, 0);
    bare.SetBkMode(BackgroundMode::Transparent);
    bare.TextOut(2, 2, "abc");
    EXPECT_FALSE(InkOf(*bare.Target(), 0x00FFFFFF).Empty());
}

// The font manager decides its size factor on the width of this sample in 14-point Arial (134 pixels
// expected, within 10): the substitute family must keep Arial's metrics.
TEST(Text, ArialSampleMeasuresLikeArial) {
    LogFont arial;
    arial.height = -18; // 14 points at 96 pixels per inch
    arial.faceName = "Arial";
    DeviceContext dc = Context(1, 1, 0, CreateDeviceFont(arial));
    const int width = dc.GetTextExtent("Murcielago veloz").width;
    EXPECT_LT(std::abs(width - 134), 10) << width;
    RecordProperty("width", width);
}

TEST(Text, StandardFontSizeAtResolution) {
    struct SizeCase {
        float points;
        int dpi;
        int height;
    };
    for (const SizeCase c : {SizeCase{36, 96, -48},
                             SizeCase{8.25f, 96, -11},
                             SizeCase{12, 120, -20},
                             SizeCase{13, 96, -17},
                             SizeCase{0, 96, 0}}) {
        StdFont font;
        font.Name = "DejaVu Sans";
        font.Size = c.points;
        font.Bold = true;
        font.Underline = true;
        const DeviceFontPtr device = CreateDeviceFont(font, c.dpi);
        const LogFont& d = DescriptionOf(*device);
        EXPECT_EQ(d.height, c.height) << c.points << " at " << c.dpi;
        EXPECT_EQ(d.weight, 700);
        EXPECT_TRUE(d.underline);
        EXPECT_EQ(d.faceName, "DejaVu Sans");
    }
}
