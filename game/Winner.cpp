/*
 * Shows both sides' three heroes in paired rows and requests the title scene on Return. enter
 * loads the picture and fonts that draw needs, and leave gives them up. The names are read through
 * the players' heroes in each frame, so all six must stay set while the scene is drawn.
 */
#include "game/Winner.h"

#include "framework/Input.h"
#include "game/Card.h"
#include "game/GameWindow.h"
#include "game/SceneResources.h"
#include "game/Title.h"

namespace {

constexpr Tovra::Color grey{192, 192, 192};

// One frame object serves several places on the screen: it is moved and drawn again, and keeps the
// last position.
void drawPanelAt(Tovra::Image::Frame& panel, std::int32_t x, std::int32_t y) {
    panel.x = x;
    panel.y = y;
    panel.draw();
}

}  // namespace

Winner& Winner::instance() {
    static Winner scene;
    return scene;
}

Winner::~Winner() = default;

void Winner::enter() {
    loadImage(panelImage, "image/system_frame.png");
    bindPanel(plainPanel, panelImage, 0);
    bindPanel(markedPanel, panelImage, 48);
    for (Tovra::Image::Frame* panel : {&plainPanel, &markedPanel}) {
        panel->x = 0;
        panel->y = 0;
        panel->columns = 16;
        panel->rows = 2;
    }
    loadFont(nameFont, "MS Pゴシック", 16, 2, 5);
    nameLine.font = &nameFont;
    nameLine.edge = true;
    loadFont(headingFont, "MS Pゴシック", 64, 2, 5);
    heading.font = &headingFont;
    heading.edge = true;
    heading.text = "結果発表";
    heading.x = 256;
    heading.y = 32;
}

void Winner::update(Tovra::UpdateContext&) {
    if (Tovra::Input::pressed(Tovra::Key::Return)) {
        Title& title = Title::instance();
        GameWindow::instance().scenes.request(&title);
    }
}

void Winner::draw(Tovra::DrawContext&) {
    heading.draw();
    for (int round = 0; round < 3; ++round) {
        // Rows start at y 160, 256 and 352; each name sits 64 pixels right of its panel's left
        // edge and 24 below its top.
        const std::int32_t y = 160 + 96 * round;
        drawPanelAt(markedPanel, 96, y);
        drawText(nameLine, players[0].heroes[round]->name, 160, y + 24);
        drawPanelAt(plainPanel, 416, y);
        drawText(nameLine, players[1].heroes[round]->name, 480, y + 24, grey);
    }
    drawPanelAt(plainPanel, 256, 448);
    drawText(nameLine, "勝者 : Player", 320, 472);
}

void Winner::leave() {
    // The players are emptied here and not on Return, because draw still dereferences their heroes
    // until the scene is left.
    players[0].reset();
    players[1].reset();
    panelImage.release();
    freeFont(nameFont);
    freeFont(headingFont);
}
