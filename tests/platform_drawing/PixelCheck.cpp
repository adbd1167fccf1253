/*
 * Compares two bitmaps for gtest and, when they differ, writes both as PPM files and explains the
 * mismatch in the assertion's message. The files are named after the running test plus a label, so
 * cases of one test need different labels to keep their pictures apart. Two helpers build bitmaps
 * to compare, by formula or from text rows.
 */
#include "PixelCheck.h"
#include "tests/apoyo/Plataforma.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace drawing_test {

namespace {

// Six digits is a minimum: a value with a non-zero top byte prints all eight, which still fits the
// buffer.
std::string Hex(platform::Xrgb value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(value));
    return text;
}

} // namespace

// Must run inside a test, since gtest has no current test info otherwise. The label "one pixel
// long" in Lines.EndPointLeftOut gives "Lines.EndPointLeftOut.one_pixel_long".
std::string CaseFile(std::string_view label) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    if (!label.empty()) {
        name += '.';
        name += label;
    }
    std::replace_if(
        name.begin(),
        name.end(),
        [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-'; },
        '_');
    return name;
}

::testing::AssertionResult SameBitmap(const platform::Bitmap& actual, const platform::Bitmap& expected,
                                      std::string_view name) {
    if (actual == expected) return ::testing::AssertionSuccess();
    const std::string base = CaseFile(name);
    apoyo::EscribirPpm(actual, base + ".actual.ppm");
    apoyo::EscribirPpm(expected, base + ".expected.ppm");
    auto failure = ::testing::AssertionFailure();
    // Sizes are settled first because the loop below reads both bitmaps at coordinates bounded by
    // actual alone.
    if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
        return failure << "size " << actual.Width() << "x" << actual.Height() << ", expected " << expected.Width()
                       << "x" << expected.Height() << " (see " << base << ".*.ppm)";
    }
    int differing = 0;
    int fx = -1;
    int fy = -1;
    for (int y = 0; y < actual.Height(); ++y) {
        for (int x = 0; x < actual.Width(); ++x) {
            if (actual.Pixel(x, y) != expected.Pixel(x, y)) {
                // The count is tested before it increases, so only the first difference, topmost
                // and then leftmost, sets the reported position.
                if (differing++ == 0) {
                    fx = x;
                    fy = y;
                }
            }
        }
    }
    return failure << differing << " pixels differ, first at (" << fx << ", " << fy
                   << "): " << Hex(actual.Pixel(fx, fy)) << " instead of " << Hex(expected.Pixel(fx, fy)) << " (see "
                   << base << ".*.ppm)";
}

// With base 0, pixel (3, 2) becomes 0x000203: row in the second byte, column in the lowest.
platform::Bitmap Numbered(int width, int height, platform::Xrgb base) {
    platform::Bitmap b(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b.SetPixel(x, y, base + static_cast<platform::Xrgb>(y * 256 + x));
    return b;
}

platform::Bitmap FromArt(std::initializer_list<std::string_view> rows, platform::Xrgb ink, platform::Xrgb paper) {
    const int height = static_cast<int>(rows.size());
    // The width comes from the first row; an empty list must not be dereferenced, so it gives
    // width 0.
    const int width = height == 0 ? 0 : static_cast<int>(rows.begin()->size());
    platform::Bitmap b(width, height, paper);
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x)
            if (row[static_cast<std::size_t>(x)] == '#') b.SetPixel(x, y, ink);
        ++y;
    }
    return b;
}

} // namespace drawing_test
