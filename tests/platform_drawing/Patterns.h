#pragma once
// Pictures for the drawing's pixel tests, which compare them through apoyo::MismaImagen.

#include <initializer_list>
#include <string_view>

#include "platform/drawing/Bitmap.h"
#include "tests/apoyo/Plataforma.h"

namespace drawing_test {

// A bitmap whose every pixel differs from its neighbours, so a misplaced copy shows.
platform::Bitmap Numbered(int width, int height, platform::Xrgb base);

// A bitmap from rows of '#' (ink) and '.' (paper).
platform::Bitmap FromArt(std::initializer_list<std::string_view> rows, platform::Xrgb ink, platform::Xrgb paper);

} // namespace drawing_test
