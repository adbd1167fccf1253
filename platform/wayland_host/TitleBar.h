#pragma once
// The title bar that the Wayland host draws itself where the compositor draws none: the caption centred
// on a bar in the game's colours, and a close button at its right end. The bar is part of the window's
// outer size, above the client area.

#include <cstdint>
#include <string>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Geometry.h"

namespace platform {

constexpr std::int32_t kTitleBarHeight = 24;

enum class BarPart { None, Move, Close };

// What a point of the window (its outer pixels, the bar at the top) is over.
BarPart BarPartAt(std::int32_t width, float x, float y);

// The close button's place in a bar of this width.
Rect CloseButtonOf(std::int32_t width);

// Draws the bar over the first kTitleBarHeight rows of `window`; `closeLit` while the pointer is over the
// close button.
void DrawTitleBar(Bitmap& window, const std::string& caption, bool closeLit);

} // namespace platform
