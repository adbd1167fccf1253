// Coordinates anywhere in the 32-bit range: nothing is written outside the target, what falls on it is
// drawn as it would be with near coordinates, and the work stays bounded by the target's size.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

#include "Patterns.h"
#include "platform/drawing/DeviceContext.h"

using namespace platform;
using apoyo::MismaImagen;

namespace {

// The target is tiny, so a loop that walked the whole coordinate range instead of the visible part
// would stand out by its running time.
constexpr int side = 16;
constexpr Xrgb paper = 0x00FFFFFF;
constexpr COLORREF red = Rgb(255, 0, 0);
// From lo to hi is 2^32 - 1, which doesn't fit in a signed 32-bit number, and neither does hi +
// hi. The cases below are built on such sums and differences.
constexpr std::int32_t lo = INT32_MIN;
constexpr std::int32_t hi = INT32_MAX;

DeviceFontPtr Font() {
    LogFont description;
    description.height = -24;
    description.faceName = "DejaVu Sans";
    return CreateDeviceFont(description);
}

// The cases rely on this setup: a red pen one pixel wide, red text and a font. The transparent
// mode keeps text from painting a background, so only glyph pixels differ from the paper.
DeviceContext Fresh() {
    DeviceContext dc(std::make_shared<Bitmap>(side, side, paper));
    dc.SelectPen(Pen{Pen::Style::Solid, 1, red});
    dc.SelectFont(Font());
    dc.SetBkMode(BackgroundMode::Transparent);
    dc.SetTextColor(red);
    return dc;
}

// The parameter hides the constant of the same name, which is why the colour is spelled out in the
// loop.
Bitmap Art(std::function<bool(int, int)> red) {
    Bitmap b(side, side, paper);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (red(x, y)) b.SetPixel(x, y, ToXrgb(Rgb(255, 0, 0)));
    return b;
}

// Unlike plain function pointers, std::function lets the lambdas capture the source and the
// polygons. They capture by reference, so those have to outlive the list of cases.
struct FarCase {
    const char* name;
    std::function<void(DeviceContext&)> draw;
    std::function<bool(int, int)> red; // the expected picture
};

bool None(int, int) { return false; }
bool All(int, int) { return true; }

} // namespace

TEST(FarCoordinates, NothingWrittenOutsideAndTheVisiblePartRight) {
    // The source is a single colour, so a picture depends only on which pixels a copy reaches, not
    // on which source pixel lands there.
    const Bitmap source(4, 3, ToXrgb(red));
    const std::array<Point, 4> hugeSquare{{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}};
    const std::array<Point, 3> hugeTriangle{{{lo, lo}, {hi, hi}, {lo, hi}}};
    const std::array<Point, 3> farTriangle{{{hi, hi}, {hi - 5, hi}, {hi, hi - 5}}};
    // The copy reaching in from far left shows the arithmetic: its right edge is lo + 3 + hi = 2,
    // so only columns 0 and 1 are visible. The source column for dx is lo + 3 + (dx - (lo + 3)) =
    // dx, so both find red, in rows 2 to 4. Starting at lo with width hi, a block ends at -1 and
    // never reaches the target.
    const std::vector<FarCase> cases{
        {"copy from the far corner", [&](DeviceContext& dc) { dc.BitBlt(lo, lo, hi, hi, source, 0, 0); }, None},
        {"copy to the far corner", [&](DeviceContext& dc) { dc.BitBlt(hi, hi, hi, hi, source, lo, lo); }, None},
        {"copy of a huge block",
         [&](DeviceContext& dc) { dc.BitBlt(0, 0, hi, hi, source, 0, 0); },
         [](int x, int y) { return x < 4 && y < 3; }},
        {"copy from far outside the source", [&](DeviceContext& dc) { dc.BitBlt(0, 0, hi, hi, source, lo, hi); }, None},
        {"copy whose source offset is huge",
         [&](DeviceContext& dc) { dc.BitBlt(lo, lo, hi, hi, source, hi, hi); },
         None},
        {"copy reaching in from far left",
         [&](DeviceContext& dc) { dc.BitBlt(lo + 3, 2, hi, 3, source, lo + 3, 0); },
         [](int x, int y) { return x < 2 && y >= 2 && y < 5; }},
        {"copy of negative size", [&](DeviceContext& dc) { dc.BitBlt(0, 0, lo, lo, source, 0, 0); }, None},
        {"horizontal line across everything",
         [](DeviceContext& dc) {
             dc.MoveTo(lo, 5);
             dc.LineTo(hi, 5);
         },
         [](int, int y) { return y == 5; }},
        {"vertical line across everything, upwards",
         [](DeviceContext& dc) {
             dc.MoveTo(7, hi);
             dc.LineTo(7, lo);
         },
         [](int x, int) { return x == 7; }},
        {"diagonal from corner to corner",
         [](DeviceContext& dc) {
             // Both differences are 2^32 - 1, so the slope is exactly 1 and the visible part must
             // be x = y. Any rounding on the way in from the far corner would shift it.
             dc.MoveTo(lo, lo);
             dc.LineTo(hi, hi);
         },
         [](int x, int y) { return x == y; }},
        {"wide pen across everything",
         [](DeviceContext& dc) {
             // Width 3 gives one row on each side of the centre: rows 4, 5 and 6.
             dc.SelectPen(Pen{Pen::Style::Solid, 3, red});
             dc.MoveTo(hi, 5);
             dc.LineTo(lo, 5);
         },
         [](int, int y) { return y >= 4 && y <= 6; }},
        {"pen of absurd width far away",
         [](DeviceContext& dc) {
             // Half of this width reaches right from lo only to about -1073741825, still far left
             // of the target, so even this pen leaves it blank.
             dc.SelectPen(Pen{Pen::Style::Solid, hi, red});
             dc.MoveTo(lo, lo);
             dc.LineTo(lo, hi);
         },
         None},
        {"line far away",
         [](DeviceContext& dc) {
             dc.MoveTo(hi, lo);
             dc.LineTo(hi, hi);
         },
         None},
        {"line ending at the far corner",
         [](DeviceContext& dc) {
             dc.MoveTo(hi - 3, hi - 3);
             dc.LineTo(hi, hi);
         },
         None},
        {"fill of everything",
         [](DeviceContext& dc) {
             dc.FillRect({lo, lo, hi, hi}, Rgb(255, 0, 0));
         },
         All},
        {"fill turned inside out",
         [](DeviceContext& dc) {
             // FillRect takes a rectangle with its edges reversed as empty and doesn't swap them,
             // whereas Region::Rectangle does.
             dc.FillRect({hi, hi, lo, lo}, Rgb(255, 0, 0));
         },
         None},
        {"text at the far corners",
         [](DeviceContext& dc) {
             dc.TextOut(lo, lo, "12:34");
             dc.TextOut(hi, hi, "12:34");
             // The text starts three short of hi, so its end no longer fits in 32 bits while its
             // row is a visible one.
             dc.TextOut(hi - 3, 0, "12:34");
             dc.TextOut(lo, 0, "12:34");
             dc.TextOut(0, hi, "12:34");
         },
         None},
        {"text in a huge rectangle far away",
         [](DeviceContext& dc) {
             // Centring in this box involves edges whose sum doesn't fit in 32 bits; the next box
             // is as tall as the whole range.
             dc.DrawText("12:34", {hi - 10, hi - 10, hi, hi}, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
             dc.DrawText("12:34 56", {lo, lo, lo + 30, hi}, DT_CENTER | DT_WORDBREAK);
             dc.DrawText("12 34", {hi, 0, lo, side}, DT_CENTER | DT_WORDBREAK); // negative width
         },
         None},
        {"fill through a huge square clip",
         [&](DeviceContext& dc) {
             const Region clip = Region::Polygon(hugeSquare);
             dc.SelectClipRegion(&clip);
             dc.FillRect({0, 0, side, side}, Rgb(255, 0, 0));
         },
         All},
        {"fill through a huge triangle clip",
         [&](DeviceContext& dc) {
             // The long edge runs along x = y and the region lies below it. At the centre of row y
             // the edge is at y + 0.5, exactly the centre of pixel x = y, which counts as outside;
             // so the picture is x < y without the diagonal.
             const Region clip = Region::Polygon(hugeTriangle);
             dc.SelectClipRegion(&clip);
             dc.FillRect({lo, lo, hi, hi}, Rgb(255, 0, 0));
         },
         [](int x, int y) { return x < y; }},
        {"copy and line through a far clip",
         [&](DeviceContext& dc) {
             // The clip is a small triangle next to hi. Without it, the copy, the line in row 1
             // and the text would all mark the target.
             const Region clip = Region::Polygon(farTriangle);
             dc.SelectClipRegion(&clip);
             dc.BitBlt(0, 0, side, side, source, 0, 0);
             dc.MoveTo(lo, 1);
             dc.LineTo(hi, 1);
             dc.TextOut(0, 0, "12:34");
         },
         None},
        {"far rectangle clip",
         [&](DeviceContext& dc) {
             const Region clip = Region::Rectangle(lo, lo, lo + 5, hi);
             dc.SelectClipRegion(&clip);
             dc.FillRect({lo, lo, hi, hi}, Rgb(255, 0, 0));
         },
         None},
    };
    for (const FarCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new context per case keeps the clips and pens that some cases select from reaching the
        // next one.
        DeviceContext dc = Fresh();
        c.draw(dc);
        EXPECT_TRUE(MismaImagen(*dc.Target(), Art(c.red), c.name));
    }
}

// Text cut by the target's edges shows exactly the part that a larger target would show there.
TEST(FarCoordinates, TextCutAtTheEdgesIsTheVisiblePartOfTheWhole) {
    struct Place {
        int x, y;
    };
    // Each place makes the text run over at least one edge of the 16-pixel target, with starts
    // both before and inside it.
    for (const Place p : {Place{-20, -8}, Place{-40, 3}, Place{9, 9}, Place{-5, -20}, Place{12, -3}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        DeviceContext dc = Fresh();
        dc.TextOut(p.x, p.y, "W8@");
        // The offset of 100 puts even the start at -40 well inside the large bitmap, so nothing is
        // cut there.
        DeviceContext large(std::make_shared<Bitmap>(200, 200, paper));
        // Font, mode and colour have to match what Fresh selects, or the two pictures would differ
        // for reasons other than the cut.
        large.SelectFont(Font());
        large.SetBkMode(BackgroundMode::Transparent);
        large.SetTextColor(red);
        large.TextOut(p.x + 100, p.y + 100, "W8@");
        DeviceContext window = Fresh();
        // Pixel (100, 100) of the large bitmap lands on (0, 0), which undoes the offset and leaves
        // the part that the small target should show.
        window.BitBlt(0, 0, side, side, large, 100, 100);
        EXPECT_TRUE(MismaImagen(*dc.Target(), *window.Target(), "cut"));
    }
}

TEST(FarCoordinates, RegionsAtTheLimits) {
    const std::array<Point, 4> hugeSquare{{{lo, lo}, {hi, lo}, {hi, hi}, {lo, hi}}};
    const Region square = Region::Polygon(hugeSquare);
    EXPECT_TRUE(square.Contains(0, 0));
    EXPECT_TRUE(square.Contains(lo, lo));
    // Polygons are half-open like rectangles: hi - 1 is the last column and row inside, and hi
    // itself is out on both axes. Bounds uses the same exclusive right and bottom.
    EXPECT_TRUE(square.Contains(hi - 1, hi - 1));
    EXPECT_FALSE(square.Contains(hi, 0));
    EXPECT_FALSE(square.Contains(0, hi));
    EXPECT_EQ(square.Bounds(), (Rect{lo, lo, hi, hi}));

    // The corners come in reverse and are put in order, so this is the same area as from (lo, lo)
    // to (hi, hi).
    const Region rect = Region::Rectangle(hi, hi, lo, lo);
    EXPECT_TRUE(rect.Contains(lo, lo));
    EXPECT_TRUE(rect.Contains(hi - 1, 0));
    EXPECT_FALSE(rect.Contains(hi, 0));

    // A sliver whose edges have the largest slopes there are.
    const std::array<Point, 3> sliver{{{lo, lo}, {hi, lo + 1}, {lo, lo + 2}}};
    // The upper edge falls by one row over the full width and the lower edge comes back over the
    // next, so the region is two rows tall. Finding where a row's centre meets an edge multiplies
    // by a width of 2^32 - 1, where lost precision would move the result.
    const Region thin = Region::Polygon(sliver);
    EXPECT_TRUE(thin.Contains(lo, lo));
    // The first row's centre line meets the upper edge halfway along: at x = -0.5.
    EXPECT_TRUE(thin.Contains(-2, lo));
    // The centre of pixel 0 is at 0.5, right of the crossing at -0.5, while that of pixel -2 is at
    // -1.5, left of it.
    EXPECT_FALSE(thin.Contains(0, lo));
    EXPECT_FALSE(thin.Contains(hi - 1, lo));
    EXPECT_FALSE(thin.Contains(0, lo + 2));
    EXPECT_EQ(thin.Bounds().top, lo);
    // The bottom is exclusive, so it agrees with row lo + 2 holding nothing.
    EXPECT_EQ(thin.Bounds().bottom, lo + 2);
}
