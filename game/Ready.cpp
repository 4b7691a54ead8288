/*
 * Shows the round's announcement for a fixed time, using one counter both to fade it in and to
 * request the battle.
 */
#include "game/Ready.h"

#include "game/Battle.h"
#include "game/GameWindow.h"
#include "game/SceneResources.h"

Ready& Ready::instance() {
    static Ready scene;
    return scene;
}

Ready::~Ready() = default;

void Ready::enter() {
    frameCount = 64;
    loadFont(font, "MS Pゴシック", 64, 0, 5);
    announcement.font = &font;
    announcement.edge = true;
    announcement.edgeColor = {64, 64, 200};
    announcement.color = white;
    announcement.alpha = 255;
    announcement.text = "第一回戦";
    announcement.x = 256;
    announcement.y = 256;
}

void Ready::update(Tovra::UpdateContext&) {
    ++frameCount;
    // Starting from 64, this is reached on the 237th update.
    if (frameCount > 300) {
        Battle& battle = Battle::instance();
        GameWindow::instance().scenes.request(&battle);
    }
    // Capped, since 256 would wrap to 0 in eight bits and hide the text.
    announcement.alpha = static_cast<std::uint8_t>(frameCount <= 255 ? frameCount : 255);
}

void Ready::draw(Tovra::DrawContext&) { announcement.draw(); }

void Ready::leave() { freeFont(font); }
