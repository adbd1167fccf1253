// Block copies: whatever lies outside the destination, the clip region or the source is left alone.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Patterns.h"
#include "platform/drawing/DeviceContext.h"

using namespace platform;
using apoyo::MismaImagen;
using drawing_test::Numbered;

namespace {

// Destinations start filled with this value and so does the picture that Expected builds, so a
// pixel the copy had to leave alone must still hold it.
constexpr Xrgb paper = 0x00ABCDEF;
constexpr int destWidth = 12;
constexpr int destHeight = 9;
// The source is smaller than the destination both ways, so a block can lie wholly on the
// destination and still run past the source.
constexpr int sourceWidth = 7;
constexpr int sourceHeight = 5;

// The numbers stand in the order BitBlt takes them. An absent clip means no region is selected at
// all, which differs from an empty region, through which nothing is drawn.
struct CopyCase {
    const char* name;
    int x, y, width, height, sourceX, sourceY;
    std::optional<Region> clip;
};

// What a copy should give, pixel by pixel, straight from the rule.
Bitmap Expected(const CopyCase& c, const Bitmap& source) {
    Bitmap out(destWidth, destHeight, paper);
    for (int dy = 0; dy < destHeight; ++dy) {
        for (int dx = 0; dx < destWidth; ++dx) {
            // The block is half-open: x = 2 with width 5 covers columns 2 to 6. A zero or negative
            // size therefore matches no pixel, as height -3 at y = 2 would need dy >= 2 and dy <
            // -1.
            const bool inBlock = dx >= c.x && dx < c.x + c.width && dy >= c.y && dy < c.y + c.height;
            // Source positions count from the block's own corner, not from its first visible
            // pixel. With x = -3 and sourceX = 0, destination column 0 shows source column 3.
            const int sx = c.sourceX + (dx - c.x);
            const int sy = c.sourceY + (dy - c.y);
            // Contains has to come before Pixel, since sx and sy may be negative or past the
            // source. Such pixels keep the paper colour instead of turning into some filler.
            if (inBlock && source.Contains(sx, sy) && (!c.clip || c.clip->Contains(dx, dy)))
                out.SetPixel(dx, dy, source.Pixel(sx, sy));
        }
    }
    return out;
}

std::vector<CopyCase> Cases() {
    const std::array<Point, 3> triangle{{{0, 0}, {12, 0}, {0, 9}}};
    // Two cases worked out: the block larger than the source reads from (-2, -3), so only columns
    // 2 to 8 and rows 3 to 7 receive anything. The clip rectangle past the destination leaves
    // columns 8 to 11 and rows 6 to 8, which show the source from (3, 2) on.
    return {
        {"inside", 2, 2, 5, 3, 1, 1, std::nullopt},
        {"whole source", 3, 2, sourceWidth, sourceHeight, 0, 0, std::nullopt},
        {"past dest left", -3, 1, 6, 4, 0, 0, std::nullopt},
        {"past dest top", 1, -2, 5, 4, 0, 0, std::nullopt},
        {"past dest right", 9, 1, 6, 4, 0, 0, std::nullopt},
        {"past dest bottom", 2, 7, 5, 4, 0, 0, std::nullopt},
        {"past every dest edge", -1, -1, 14, 11, 0, 0, std::nullopt},
        {"source from left of it", 2, 2, 5, 3, -2, 1, std::nullopt},
        {"source from above it", 2, 2, 5, 3, 1, -2, std::nullopt},
        {"source past its right", 2, 2, 5, 3, 4, 0, std::nullopt},
        {"source past its bottom", 2, 2, 5, 4, 0, 3, std::nullopt},
        {"block larger than source both ways", 0, 0, 12, 9, -2, -3, std::nullopt},
        {"both clipped at once", -2, 6, 8, 8, -1, 2, std::nullopt},
        {"clip rectangle", 0, 0, 7, 5, 0, 0, Region::Rectangle(2, 1, 5, 3)},
        {"clip rectangle past dest", 5, 4, 7, 5, 0, 0, Region::Rectangle(8, 6, 40, 40)},
        {"clip polygon", 0, 0, 12, 9, 0, 0, Region::Polygon(triangle)},
        {"clip elsewhere", 0, 0, 7, 5, 0, 0, Region::Rectangle(9, 6, 12, 9)},
        {"empty clip", 0, 0, 7, 5, 0, 0, Region::Rectangle(3, 3, 3, 8)},
        {"zero width", 2, 2, 0, 3, 0, 0, std::nullopt},
        {"negative height", 2, 2, 3, -3, 0, 0, std::nullopt},
        {"all outside dest", 12, 0, 5, 5, 0, 0, std::nullopt},
        {"all outside source", 2, 2, 5, 3, 7, 0, std::nullopt},
    };
}

} // namespace

TEST(BlockCopy, ClippedToDestinationClipAndSource) {
    const Bitmap source = Numbered(sourceWidth, sourceHeight, 0x00100000);
    for (const CopyCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh destination and context, so neither pixels nor a clip carry over
        // to the next.
        DeviceContext dc(std::make_shared<Bitmap>(destWidth, destHeight, paper));
        if (c.clip) dc.SelectClipRegion(&*c.clip);
        dc.BitBlt(c.x, c.y, c.width, c.height, source, c.sourceX, c.sourceY);
        EXPECT_TRUE(MismaImagen(*dc.Target(), Expected(c, source), c.name));
    }
}

TEST(BlockCopy, FromAnotherContextAndBackAfterRemovingTheClip) {
    DeviceContext screen(std::make_shared<Bitmap>(destWidth, destHeight, paper));
    DeviceContext memory = DeviceContext::CreateCompatible(screen);
    // A compatible context starts with a 1x1 bitmap of its own, so the picture has to be selected
    // before there is anything to copy from it.
    memory.SelectBitmap(std::make_shared<Bitmap>(Numbered(sourceWidth, sourceHeight, 0x00200000)));
    // This clip would let only pixel (1, 1) of the block through, so a clip that outlived the null
    // selection would spoil the comparison.
    const Region clip = Region::Rectangle(0, 0, 2, 2);
    screen.SelectClipRegion(&clip);
    screen.SelectClipRegion(nullptr);
    screen.BitBlt(1, 1, sourceWidth, sourceHeight, memory, 0, 0);
    const CopyCase whole{"whole", 1, 1, sourceWidth, sourceHeight, 0, 0, std::nullopt};
    EXPECT_TRUE(MismaImagen(*screen.Target(), Expected(whole, *memory.Target()), "whole"));
}

// Copies inside one bitmap read the block as it was before the copy, whichever way the blocks overlap.
TEST(BlockCopy, OverlappingWithinOneBitmap) {
    struct Shift {
        const char* name;
        int dx, dy;
    };
    // Each shift is smaller than the 5x4 block, so the two always overlap, and both stay inside
    // the bitmap, so no clipping interferes. Opposite directions are needed: going right by 2, a
    // copy from left to right would overwrite column 5 before reading it for column 7.
    for (const Shift s : {Shift{"right", 2, 0},
                          Shift{"left", -2, 0},
                          Shift{"down", 0, 1},
                          Shift{"up", 0, -1},
                          Shift{"diagonal", 1, 1},
                          Shift{"back diagonal", -1, -1}}) {
        SCOPED_TRACE(s.name);
        const Bitmap before = Numbered(destWidth, destHeight, 0x00300000);
        DeviceContext dc(std::make_shared<Bitmap>(before));
        dc.BitBlt(3 + s.dx, 3 + s.dy, 5, 4, dc, 3, 3);
        // The expected picture is read from the untouched original, so its own writes can't feed
        // back into later reads.
        Bitmap expected = before;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) expected.SetPixel(3 + s.dx + x, 3 + s.dy + y, before.Pixel(3 + x, 3 + y));
        EXPECT_TRUE(MismaImagen(*dc.Target(), expected, s.name));
    }
}
