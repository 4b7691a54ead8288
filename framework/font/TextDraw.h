// The one place where the text objects reach the platform's text drawing.
#pragma once

#include "framework/Color.h"

namespace Tovra::Font {

int pixelOf(const Color& color);

// dxlib_font_draw_edge with the outline colour when edge is set, else
// dxlib_font_draw; the platform's result.
int drawText(int x, int y, const char* text, int pixel, int handle, bool edge, const Color& edgeColor);

}  // namespace Tovra::Font
