/*
 * Shows the title picture, button and name, and requests the shop scene on Return. One static
 * object serves each visit, so enter and leave must pair: the font and images loaded by one are
 * given up by the other.
 */
#include "game/Title.h"

#include "framework/Input.h"
#include "game/GameWindow.h"
#include "game/SceneResources.h"
#include "game/Shop.h"

Title& Title::instance() {
    static Title scene;
    return scene;
}

Title::~Title() = default;

void Title::enter() {
    loadFont(font, "MS ゴシック", 64, 10, 5);
    // The line holds a pointer to the member, so font must stay loaded until the last draw.
    titleText.font = &font;
    titleText.edge = true;
    titleText.edgeColor = {64, 64, 64};
    titleText.color = white;
    titleText.text = "ミルトバーン";
    titleText.x = 96;
    titleText.y = 124;

    loadImage(bossImage, "image/boss.png");
    placeSprite(boss, &bossImage, 64, 192, 640, 480, 0, 0, 900, 700);
    boss.alpha = 224;

    loadImage(buttonImage, "image/title_button.png");
    placeSprite(button, &buttonImage, 256, 416, 320, 32, 0, 0, 320, 32);
    button.alpha = 224;
}

void Title::update(Tovra::UpdateContext&) {
    if (Tovra::Input::pressed(Tovra::Key::Return)) {
        Shop& shop = Shop::instance();
        GameWindow::instance().scenes.request(&shop);
    }
}

void Title::draw(Tovra::DrawContext&) {
    // Drawn first, so that the button and title lie over it.
    boss.draw();
    button.draw();
    titleText.draw();
}

void Title::leave() {
    freeFont(font);
    bossImage.release();
    buttonImage.release();
}
