/*
 * Keeps a text as one run of bytes and splits it into the lines that are drawn. The setters store
 * a value and lower its unchanged flag; layout rebuilds lines when at least one of the four flags
 * is down, and raises them all. draw calls layout itself, so inputs may be set in any order
 * between frames.
 */
#include "framework/font/TextArea.h"

#include <tovra_media.h>

#include <cstring>

#include "framework/Blend.h"
#include "framework/font/TextDraw.h"
#include "text/cp932.h"

namespace Tovra::Font {

namespace {

constexpr char lineFeed = 0x0A;

// Bytes of the code page 932 character at index: 2 for a lead byte with its
// trail byte, else 1 (a stray lead byte counts alone).
std::size_t characterLength(const char* bytes, std::size_t index, std::size_t length) {
    return tovra::text::characterAt(reinterpret_cast<const unsigned char*>(bytes), length, index).length;
}

}  // namespace

TextArea::~TextArea() = default;

void TextArea::setText(const String& text) {
    textInput.value = text;
    textInput.unchanged = false;
}

void TextArea::appendText(const char* bytes, std::size_t length) {
    textInput.value.append(bytes, length);
    textInput.unchanged = false;
}

// Null counts as length 0, because strlen must not be given null; the flag is lowered all the
// same.
void TextArea::appendText(const char* text) { appendText(text, text != nullptr ? std::strlen(text) : 0); }

// The flag follows the pointer, not the FontSpec behind it: after changing or loading the same
// font, call setFont again to have the text measured anew.
void TextArea::setFont(FontSpec* font) {
    fontInput.value = font;
    fontInput.unchanged = false;
}

void TextArea::setLineLimit(std::int32_t limit) {
    lineLimitInput.value = limit;
    lineLimitInput.unchanged = false;
}

void TextArea::setWrapWidth(std::int32_t pixels) {
    wrapWidthInput.value = pixels;
    wrapWidthInput.unchanged = false;
}

const String& TextArea::text() const { return textInput.value; }

FontSpec* TextArea::font() const { return fontInput.value; }

std::int32_t TextArea::lineLimit() const { return lineLimitInput.value; }

std::int32_t TextArea::wrapWidth() const { return wrapWidthInput.value; }

void TextArea::layout() {
    if (textInput.unchanged && fontInput.unchanged && lineLimitInput.unchanged && wrapWidthInput.unchanged) {
        return;
    }
    textInput.unchanged = true;
    fontInput.unchanged = true;
    lineLimitInput.unchanged = true;
    wrapWidthInput.unchanged = true;

    lines.clear();
    // lines needs an entry from here on, since each piece is added to lines.last(). An empty text
    // therefore gives one empty line.
    lines.append(String());
    const char* bytes = textInput.value.data();
    const std::size_t length = textInput.value.length();
    const FontSpec* font = fontInput.value;
    const std::int32_t wrapWidth = wrapWidthInput.value;
    // Measuring needs a font; without one only line feeds break.
    const bool wrapping = wrapWidth > 0 && font != nullptr;
    std::size_t lineStart = 0;

    // Closes the current line at end and starts the next at nextStart. A line feed passes i and i
    // + 1 and so vanishes from the text; a wrap passes i twice and keeps the character.
    auto breakAt = [&](std::size_t end, std::size_t nextStart) {
        lines.last().append(bytes + lineStart, end - lineStart);
        lines.append(String());
        lineStart = nextStart;
    };

    // Breaks are tried only at character starts, so a double-byte character
    // is never split across two lines.
    for (std::size_t i = 0; i < length; i += characterLength(bytes, i, length)) {
        if (bytes[i] == lineFeed) {
            breakAt(i, i + 1);
        } else if (wrapping &&
                   dxlib_font_get_width(bytes + lineStart, static_cast<int>(i - lineStart), font->handle) > wrapWidth) {
            // With a wrap width of 40 and characters 16 pixels wide, the bytes before the third
            // character measure 32 and those before the fourth 48, so the break comes before the
            // fourth and the line is 48 wide.
            breakAt(i, i);
        }
    }
    lines.last().append(bytes + lineStart, length - lineStart);
}

bool TextArea::draw() {
    const FontSpec* font = fontInput.value;
    if (font != nullptr) {
        applyBlendAlpha(alpha);
    }
    // Comes before the font check so that lines is up to date even when nothing can be drawn.
    layout();
    if (font == nullptr) {
        return true;
    }
    const int handle = font->handle;
    const int lineHeight = font->size;
    const int pixel = pixelOf(color);
    std::size_t count = lines.size();
    if (lineLimitInput.value > 0 && count > std::size_t(lineLimitInput.value)) {
        count = std::size_t(lineLimitInput.value);
    }
    for (std::size_t k = 0; k < count; ++k) {
        drawText(x, y + static_cast<int>(k) * lineHeight, lines[k].c_str(), pixel, handle, edge, edgeColor);
    }
    return true;
}

}  // namespace Tovra::Font
