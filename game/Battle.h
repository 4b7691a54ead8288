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
    Tovra::Sound::Loader music;  // named, never loaded: the game is silent
    Tovra::Sound::Player musicPlayer;
    BattleBoard* board = nullptr;
    MessageWindow* messageWindow = nullptr;
    std::unique_ptr<Task> task;  // a finished task installs its successor here

    static Battle& instance();

    ~Battle() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;
};
