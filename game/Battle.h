#pragma once

#include <memory>

#include "framework/Scene.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"
#include "framework/sound/Loader.h"
#include "framework/sound/Player.h"
#include "game/Task.h"

class BattleBoard;
class MessageWindow;

// The first round's pairing, face to face, with the heroes' salutes typed
// out below, over and over. No fight is computed; Return shows the result.
class Battle : public Tovra::Scene {
public:
    Tovra::Font::FontSpec font;
    Tovra::Font::TextLine label;
    Tovra::Image::Loader cardFrameImage;
    Tovra::Image::Sprite cardFrame;
    // Named and wired to its player, never loaded: the game is silent by
    // design, and no music folder ships with it. Keep the pair and leave's
    // free of its -1 handle (which frees nothing) as they are; the battle
    // tests hold the name, the wiring and the handle that stays -1.
    Tovra::Sound::Loader music;
    Tovra::Sound::Player musicPlayer;
    BattleBoard* board = nullptr;
    MessageWindow* messageWindow = nullptr;
    std::unique_ptr<Task> task;  // a finished task installs its successor here

    // Reached by the announcement, and by a finished task to install its
    // successor in task.
    static Battle& instance();

    ~Battle() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;
};
