#pragma once
// Comparison of whole bitmaps for pixel tests: on a mismatch the actual and expected images are written
// as PPM files in the working directory, named after the test.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/drawing/Bitmap.h"

namespace drawing_test {

// True when equal; otherwise adds a failure naming the first differing pixel and writes
// <name>.actual.ppm and <name>.expected.ppm.
::testing::AssertionResult SameBitmap(const platform::Bitmap& actual, const platform::Bitmap& expected,
                                      std::string_view name);

// A bitmap whose every pixel differs from its neighbours, so a misplaced copy shows.
platform::Bitmap Numbered(int width, int height, platform::Xrgb base);

// A bitmap from rows of '#' (ink) and '.' (paper).
platform::Bitmap FromArt(std::initializer_list<std::string_view> rows, platform::Xrgb ink, platform::Xrgb paper);

// A name usable as a file name for the current test (and an optional case label).
std::string CaseFile(std::string_view label = {});

} // namespace drawing_test
