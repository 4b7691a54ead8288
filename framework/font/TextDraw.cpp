/*
 * Draws one text through the platform's outlined or plain call; the text colour arrives already
 * converted by pixelOf, the outline colour is converted only when used.
 */
#include "framework/font/TextDraw.h"

#include <tovra_media.h>

namespace Tovra::Font {

int pixelOf(const Color& color) { return dxlib_color(color.red, color.green, color.blue); }

int drawText(int x, int y, const char* text, int pixel, int handle, bool edge, const Color& edgeColor) {
    if (edge) {
        return dxlib_font_draw_edge(x, y, text, pixel, handle, pixelOf(edgeColor));
    }
    return dxlib_font_draw(x, y, text, pixel, handle);
}

}  // namespace Tovra::Font
