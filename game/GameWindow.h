#pragma once

#include "framework/Scene.h"
#include "framework/Window.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

// The game's one window: the background behind every scene, the card
// database, and the scene switch through which scenes hand over to each other.
class GameWindow : public Tovra::Window {
public:
    Tovra::SceneSwitch scenes;
    Tovra::Image::Loader backgroundImage;
    Tovra::Image::Sprite background;

    static GameWindow& instance();

    ~GameWindow() override;
    void draw(Tovra::DrawContext& context) override;
    void update(Tovra::UpdateContext& context) override;
    void init() override;
    void exit() override;
    void configure(Tovra::WindowSettings& settings) override;

    // The program's exit status: 0, or 1 when the game could not start
    // because the card database is missing or unusable.
    int exitStatus() const;

private:
    bool databaseFailed = false;
};
