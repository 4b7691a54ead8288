/*
 * Sets up, draws and releases the battle's message panel and its text, in that order: drawing
 * relies on the picture and font that setUp loads.
 */
#include "game/MessageWindow.h"

#include "game/SceneResources.h"

MessageWindow& MessageWindow::instance() {
    static MessageWindow window;
    return window;
}

MessageWindow::~MessageWindow() = default;

void MessageWindow::setUp() {
    loadImage(panelImage, "image/system_frame.png");
    bindPanel(panel, panelImage);
    panel.x = 48;
    panel.y = 416;
    panel.columns = 42;
    panel.rows = 8;
    loadFont(font, "MS Pゴシック", 16, 0, 5);
    textArea.setFont(&font);
    textArea.edge = true;
    // Two 16-pixel cells in from the panel's corner at (48, 416).
    textArea.x = 80;
    textArea.y = 448;
    textArea.setText("");
}

void MessageWindow::draw() {
    panel.draw();
    textArea.draw();
}

void MessageWindow::release() {
    freeFont(font);
    panelImage.release();
}
