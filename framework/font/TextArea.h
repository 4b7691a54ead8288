#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/Array.h"
#include "framework/Color.h"
#include "framework/String.h"
#include "framework/font/Font.h"

namespace Tovra::Font {

// A block of text split into lines at line feeds (byte 0x0A) and, when a wrap
// width is set, at a pixel width, drawn line under line at the font's size.
// The split is redone only when one of the four layout inputs changed, so a
// text typed out character by character is measured once per change, not
// once per frame; position, colours, opacity and outline may change freely.
class TextArea {
private:
    template <typename T>
    struct LayoutInput {
        T value;
        bool unchanged;  // since the last layout
    };

public:
    Array<String> lines;  // rebuilt by layout

private:
    LayoutInput<String> textInput{{}, false};  // a new area lays out at its first draw
    LayoutInput<FontSpec*> fontInput{nullptr, true};
    LayoutInput<std::int32_t> lineLimitInput{0, true};
    LayoutInput<std::int32_t> wrapWidthInput{0, true};

public:
    bool edge = false;  // outlined
    std::uint8_t alpha = 255;
    std::int32_t x = 0;  // top-left of the first line
    std::int32_t y = 0;
    Color color{255, 255, 255};
    Color edgeColor{0, 0, 0};

    virtual ~TextArea();

    void setText(const String& text);
    // Appends bytes to the text; give both bytes of a double-byte character
    // in one call.
    void appendText(const char* bytes, std::size_t length);
    void appendText(const char* text);
    void setFont(FontSpec* font);  // not owned
    // More than 0: at most that many lines are drawn (all are laid out).
    void setLineLimit(std::int32_t limit);
    // More than 0: a line breaks before the first character whose preceding
    // bytes on the line measure more than this many pixels. A double-byte
    // character is never split.
    void setWrapWidth(std::int32_t pixels);

    const String& text() const;
    FontSpec* font() const;
    std::int32_t lineLimit() const;
    std::int32_t wrapWidth() const;

    // Rebuilds lines when an input changed since the last layout.
    void layout();
    // Lays out if needed and draws the lines; always true.
    bool draw();
};

}  // namespace Tovra::Font
