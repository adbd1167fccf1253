// Region membership: rectangles hold left..right-1 and top..bottom-1; a polygon holds the pixels whose
// centres it encloses under alternate (even-odd) filling.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Patterns.h"
#include "platform/drawing/Region.h"

using namespace platform;

namespace {

constexpr Xrgb ink = 0x00000000;
constexpr Xrgb paper = 0x00FFFFFF;

struct PolygonCase {
    const char* name;
    std::vector<Point> points;
    std::vector<std::string_view> art; // the area tested, from (-1, -1)
    Rect bounds;
};

Bitmap Art(const std::vector<std::string_view>& rows) {
    Bitmap b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), paper);
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') b.SetPixel(x, y, ink);
    return b;
}

Bitmap MembershipFrom(const Region& region, int width, int height) {
    // Shifted by one so that the row and column before the shape are checked too.
    Bitmap b(width, height, paper);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (region.Contains(x - 1, y - 1)) b.SetPixel(x, y, ink);
    return b;
}

} // namespace

TEST(Regions, PolygonMembershipUnderAlternateFill) {
    const std::vector<PolygonCase> cases{
        {"rectangle: right and bottom edges outside",
         {{1, 1}, {5, 1}, {5, 4}, {1, 4}},
         {"       ", "       ", "  #### ", "  #### ", "  #### ", "       ", "       "},
         {1, 1, 5, 4}},
        {"rectangle counter-clockwise",
         {{1, 1}, {1, 4}, {5, 4}, {5, 1}},
         {"       ", "       ", "  #### ", "  #### ", "  #### ", "       ", "       "},
         {1, 1, 5, 4}},
        {"concave U",
         {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}},
         {"        ", " ###### ", " ###### ", " ##  ## ", " ##  ## ", " ##  ## ", " ##  ## ", "        "},
         {0, 0, 6, 6}},
        // Two triangles meeting at a point; a centre exactly on a slanted edge belongs to the pixel right of
        // it.
        {"self-intersecting bow tie",
         {{0, 0}, {8, 8}, {8, 0}, {0, 8}},
         {"          ",
          "        # ",
          " #     ## ",
          " ##   ### ",
          " ### #### ",
          " ### #### ",
          " ##   ### ",
          " #     ## ",
          "        # ",
          "          "},
         {0, 0, 8, 8}},
        // A square traced twice around its middle: the middle is covered twice, so alternate filling leaves
        // it out.
        {"self-overlapping: inner square traced twice",
         {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}},
         {"        ", " ###### ", " ###### ", " ##  ## ", " ##  ## ", " ###### ", " ###### ", "        "},
         {0, 0, 6, 6}},
    };
    for (const PolygonCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Region region = Region::Polygon(c.points);
        const Bitmap expected = Art(c.art);
        EXPECT_TRUE(apoyo::MismaImagen(MembershipFrom(region, expected.Width(), expected.Height()), expected, c.name));
        EXPECT_EQ(region.Bounds(), c.bounds);
        EXPECT_FALSE(region.IsEmpty());
        // Row by row, the runs hold exactly the member pixels, in order and apart.
        std::vector<Region::Run> runs;
        for (int y = -1; y < expected.Height(); ++y) {
            region.RowRuns(y, runs);
            int previousRight = INT32_MIN;
            for (const Region::Run& run : runs) {
                EXPECT_LT(previousRight, run.left) << "row " << y;
                EXPECT_LT(run.left, run.right) << "row " << y;
                previousRight = run.right;
            }
            for (int x = -1; x < expected.Width(); ++x) {
                const bool inRun = std::any_of(
                    runs.begin(), runs.end(), [x](const Region::Run& r) { return x >= r.left && x < r.right; });
                EXPECT_EQ(inRun, region.Contains(x, y)) << x << "," << y;
            }
        }
    }
}

// The centre of a pentagram is enclosed twice and so lies outside; its points are inside.
TEST(Regions, PentagramCentreIsAHole) {
    const std::array<Point, 5> star{{{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}};
    const Region region = Region::Polygon(star);
    EXPECT_FALSE(region.Contains(50, 50));
    EXPECT_FALSE(region.Contains(50, 40));
    EXPECT_TRUE(region.Contains(50, 10));  // top point
    EXPECT_TRUE(region.Contains(10, 37));  // left point
    EXPECT_TRUE(region.Contains(88, 37));  // right point
    EXPECT_TRUE(region.Contains(25, 85));  // lower left point
    EXPECT_FALSE(region.Contains(50, 85)); // between the lower points
    EXPECT_FALSE(region.Contains(0, 0));
}

// Neighbouring polygons that share edges (buttons cut from one picture) claim each pixel exactly once.
TEST(Regions, PolygonsSharingEdgesNeverOverlapNorLeaveGaps) {
    const std::array<Point, 3> upper{{{0, 0}, {13, 0}, {13, 7}}};
    const std::array<Point, 3> lower{{{0, 0}, {13, 7}, {0, 7}}};
    const std::array<Point, 4> right{{{13, 0}, {20, 3}, {20, 7}, {13, 7}}};
    const Region a = Region::Polygon(upper);
    const Region b = Region::Polygon(lower);
    const Region c = Region::Polygon(right);
    for (int y = -1; y <= 8; ++y) {
        for (int x = -1; x <= 21; ++x) {
            const int claims = int{a.Contains(x, y)} + int{b.Contains(x, y)} + int{c.Contains(x, y)};
            SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
            EXPECT_LE(claims, 1);
            if (x >= 0 && x < 13 && y >= 0 && y < 7) {
                EXPECT_EQ(claims, 1);
            }
            if (x < 0 || y < 0 || x >= 20 || y >= 7) {
                EXPECT_EQ(claims, 0);
            }
        }
    }
}

TEST(Regions, RectanglesAndDegenerateShapes) {
    const Region r = Region::Rectangle(2, 3, 5, 7);
    EXPECT_TRUE(r.Contains(2, 3));
    EXPECT_TRUE(r.Contains(4, 6));
    EXPECT_FALSE(r.Contains(5, 6));
    EXPECT_FALSE(r.Contains(4, 7));
    EXPECT_FALSE(r.Contains(1, 3));
    EXPECT_EQ(r.Bounds(), (Rect{2, 3, 5, 7}));
    // Given corners the wrong way round, the rectangle is the same.
    EXPECT_EQ(Region::Rectangle(5, 7, 2, 3).Bounds(), (Rect{2, 3, 5, 7}));

    const std::array<Point, 2> two{{{0, 0}, {9, 9}}};
    const std::array<Point, 3> flat{{{0, 0}, {5, 5}, {10, 10}}};
    const std::array<Point, 3> sliver{{{0, 0}, {10, 0}, {10, 0}}};
    for (const Region& empty : {Region::Rectangle(3, 3, 3, 9),
                                Region::Rectangle(0, 4, 9, 4),
                                Region::Polygon(two),
                                Region::Polygon(flat),
                                Region::Polygon(sliver),
                                Region::Polygon({})}) {
        EXPECT_TRUE(empty.IsEmpty());
        EXPECT_EQ(empty.Bounds(), (Rect{}));
        for (int y = -1; y < 11; ++y)
            for (int x = -1; x < 11; ++x) EXPECT_FALSE(empty.Contains(x, y));
    }
}

// Bounds are the member pixels' extent, not the vertices': a thin triangle's tip holds no pixel centre.
TEST(Regions, PolygonBoundsAreTight) {
    const std::array<Point, 3> thin{{{0, 0}, {10, 1}, {0, 2}}};
    const Region region = Region::Polygon(thin);
    const Rect bounds = region.Bounds();
    EXPECT_EQ(bounds.top, 0);
    EXPECT_EQ(bounds.bottom, 2);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_LT(bounds.right, 10);
    for (int y = -2; y < 4; ++y)
        for (int x = -2; x < 12; ++x)
            if (region.Contains(x, y)) {
                EXPECT_GE(x, bounds.left);
                EXPECT_LT(x, bounds.right);
            }
    EXPECT_TRUE(region.Contains(bounds.right - 1, 0) || region.Contains(bounds.right - 1, 1));
}
