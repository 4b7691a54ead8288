#include "framework/font/TextLine.h"

#include <tovra_media.h>

#include "framework/Blend.h"
#include "framework/font/TextDraw.h"

namespace Tovra::Font {

TextLine::~TextLine() = default;

bool TextLine::draw() {
    if (font == nullptr) {
        return false;
    }
    applyBlendAlpha(alpha);
    const int handle = font->handle;
    const int pixel = pixelOf(color);
    // A font that did not load places the line as if it had no width; a
    // failed measurement does the same.
    int width = 0;
    if (handle != -1) {
        width = dxlib_font_get_width(text.c_str(), static_cast<int>(text.length()), handle);
        if (width < 0) {
            width = 0;
        }
    }
    int start = x;
    if (align == 1) {
        start -= width / 2;
    } else if (align == 2) {
        start -= width;
    }
    return drawText(start, y, text.c_str(), pixel, handle, edge, edgeColor) != -1;
}

}  // namespace Tovra::Font
