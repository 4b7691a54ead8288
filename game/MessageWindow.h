#pragma once

#include "framework/font/Font.h"
#include "framework/font/TextArea.h"
#include "framework/image/Frame.h"
#include "framework/image/Loader.h"

// The battle's message panel and the text typed into it.
class MessageWindow {
public:
    Tovra::Image::Loader panelImage;
    Tovra::Image::Frame panel;
    Tovra::Font::FontSpec font;
    Tovra::Font::TextArea textArea;

    // The battle's companion, a singleton like the scenes: the battle takes
    // it on entering, and the message task types into it through here.
    static MessageWindow& instance();

    virtual ~MessageWindow();
    // Loads the panel and the font and empties the text.
    void setUp();
    void draw();
    void release();
};
