/*
 * Loads the background and the cards, then passes each update and draw to the current scene.
 * Scenes ask for a successor through the switch; exit leaves the last scene and releases the
 * pictures.
 */
#include "game/GameWindow.h"

#include "game/Card.h"
#include "game/CardDatabase.h"
#include "game/SceneResources.h"
#include "game/Title.h"
#include "tovra_media.h"

GameWindow& GameWindow::instance() {
    static GameWindow window;
    return window;
}

GameWindow::~GameWindow() = default;

void GameWindow::configure(Tovra::WindowSettings& settings) {
    settings.writeLog = false;
    // The window stays hidden until init has loaded the cards and entered the title.
    settings.visible = false;
    settings.width = 800;
    settings.height = 600;
    settings.iconId = 999;
    settings.title = "ぽむりん カードゲーム";
}

void GameWindow::init() {
    loadImage(backgroundImage, "image/background[800x600].png");
    placeSprite(background, &backgroundImage, 0, 0, 800, 600, 0, 0, 800, 600);
    databaseFailed = !loadCardDatabase();
    if (databaseFailed) {
        // The card draw needs cards: stop before the first frame, through the
        // normal shut-down, instead of playing with an empty table.
        running = false;
        return;
    }
    scenes.request(&Title::instance()).commit();
    dxlib_window_visible(1);
}

void GameWindow::exit() {
    backgroundImage.release();
    // Switching to no scene lets the current one leave before the card pictures go.
    scenes.request(nullptr).commit();
    for (std::int32_t i = 0; i < cardCount; ++i) {
        cardImages[i].release();
    }
}

void GameWindow::update(Tovra::UpdateContext& context) {
    // Committing here, not in the request, keeps a scene from being replaced inside its own
    // update.
    if (scenes.pending) {
        scenes.commit();
    }
    if (scenes.current != nullptr) {
        scenes.current->update(context);
    }
}

void GameWindow::draw(Tovra::DrawContext& context) {
    background.draw();
    if (scenes.current != nullptr) {
        scenes.current->draw(context);
    }
}

int GameWindow::exitStatus() const { return databaseFailed ? 1 : 0; }
