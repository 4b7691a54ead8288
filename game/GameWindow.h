#pragma once

#include "framework/Scene.h"
#include "framework/Window.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

// The game's one window: the background behind every scene, the card
// database, and the scene switch through which scenes hand over to each other.
//
// Nothing in the game adds a child module or sets the link, so the children
// and link passes it inherits do nothing. They stay: the main loop runs every
// window through each kind of pass in the order self, children, link, a
// sequence the framework's window tests hold. The restore passes keep their
// default false as well, which is what ends the game after a display-device
// restore.
class GameWindow : public Tovra::Window {
public:
    // Holds the scenes without owning them, so every scene is a singleton
    // behind its instance(), made on first use and destroyed after main
    // returns: scenes reach each other with no owner to ask, the pointers
    // here stay valid through the last leave in exit, and at that destruction
    // each scene's loaders report a picture that was never released.
    Tovra::SceneSwitch scenes;
    Tovra::Image::Loader backgroundImage;
    Tovra::Image::Sprite background;

    // A singleton like the scenes: main runs it, every scene reaches the
    // switch through it, and the device-restore callback finds it as
    // Window::active.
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
