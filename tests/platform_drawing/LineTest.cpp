// Lines with 1-pixel solid pens: every pixel from the start up to, but not including, the end point.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Patterns.h"
#include "platform/drawing/DeviceContext.h"

using namespace platform;
using apoyo::MismaImagen;

namespace {

constexpr Xrgb paper = 0x00FFFFFF;
// Pens take a COLORREF while SetPixel takes an Xrgb, so red goes through ToXrgb wherever an
// expected picture is built.
constexpr COLORREF red = Rgb(255, 0, 0);

struct LineCase {
    const char* name;
    Point from, to;
    // Listed in drawing order for the reader only: the finished pictures are compared, so the
    // order plays no part.
    std::vector<Point> pixels;
};

} // namespace

// The longer axis advances one pixel per step and the other is rounded to the nearest. In
// "shallow", y is x / 3: x = 1 gives 0.33 and stays on row 0, x = 2 gives 0.67 and moves to row 1,
// x = 5 gives 1.67 and reaches row 2. "steep" is the same line with the axes swapped.
TEST(Lines, EndPointLeftOut) {
    const std::vector<LineCase> cases{
        {"horizontal right", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"horizontal left", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {"vertical down", {3, 1}, {3, 5}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
        {"vertical up", {3, 5}, {3, 1}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}}},
        {"diagonal down right", {1, 1}, {5, 5}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"diagonal up left", {5, 5}, {1, 1}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {"diagonal down left", {5, 1}, {1, 5}, {{5, 1}, {4, 2}, {3, 3}, {2, 4}}},
        {"diagonal up right", {1, 5}, {5, 1}, {{1, 5}, {2, 4}, {3, 3}, {4, 2}}},
        {"one pixel long", {2, 2}, {3, 2}, {{2, 2}}},
        {"no length", {2, 2}, {2, 2}, {}},
        {"shallow", {0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}},
        {"steep", {0, 0}, {2, 6}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}}},
        {"starting outside", {-3, 3}, {3, 3}, {{0, 3}, {1, 3}, {2, 3}}},
        {"ending outside", {4, 6}, {4, 20}, {{4, 6}, {4, 7}}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceContext dc(std::make_shared<Bitmap>(8, 8, paper));
        dc.SelectPen(Pen{Pen::Style::Solid, 1, red});
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        // The whole bitmap is compared, so a stray pixel fails as surely as a missing one; "no
        // length" expects blank paper.
        Bitmap expected(8, 8, paper);
        for (const Point& p : c.pixels) expected.SetPixel(p.x, p.y, ToXrgb(red));
        EXPECT_TRUE(MismaImagen(*dc.Target(), expected, c.name));
        // The position becomes the end point although its pixel is not drawn, even when it lies
        // outside the bitmap, as (4, 20) does.
        EXPECT_EQ(dc.CurrentPosition(), c.to);
    }
}

// A closed outline drawn with LineTo gets every corner exactly once: each segment supplies its start.
TEST(Lines, OutlineOfASquareHasAllCorners) {
    DeviceContext dc(std::make_shared<Bitmap>(6, 6, paper));
    dc.SelectPen(Pen{Pen::Style::Solid, 1, red});
    dc.MoveTo(1, 1);
    dc.LineTo(4, 1);
    dc.LineTo(4, 4);
    dc.LineTo(1, 4);
    // Four segments of three pixels make the twelve of the ring; this last one supplies the corner
    // (1, 4) and stops short of (1, 1), which the first segment drew.
    dc.LineTo(1, 1);
    const Bitmap expected =
        drawing_test::FromArt({"......", ".####.", ".#..#.", ".#..#.", ".####.", "......"}, ToXrgb(red), paper);
    EXPECT_TRUE(MismaImagen(*dc.Target(), expected, "square"));
}

TEST(Lines, NullPenMovesWithoutDrawingAndClipHolds) {
    DeviceContext dc(std::make_shared<Bitmap>(6, 3, paper));
    dc.SelectPen(Pen{Pen::Style::Null, 1, red});
    dc.MoveTo(0, 0);
    dc.LineTo(6, 0);
    EXPECT_EQ(dc.CurrentPosition(), (Point{6, 0}));
    dc.SelectPen(Pen{Pen::Style::Solid, 1, red});
    // The right edge is exclusive: of the line's columns 0 to 5, only 2 and 3 may change.
    const Region clip = Region::Rectangle(2, 0, 4, 3);
    dc.SelectClipRegion(&clip);
    dc.MoveTo(0, 1);
    dc.LineTo(6, 1);
    const Bitmap expected = drawing_test::FromArt({"......", "..##..", "......"}, ToXrgb(red), paper);
    EXPECT_TRUE(MismaImagen(*dc.Target(), expected, "clipped"));
}
