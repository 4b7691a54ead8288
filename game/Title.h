#pragma once

#include "framework/Scene.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

// The title screen, first at start-up and again after every match; Return
// starts a game.
class Title : public Tovra::Scene {
public:
    Tovra::Image::Loader buttonImage;
    Tovra::Image::Sprite button;
    Tovra::Image::Loader bossImage;
    Tovra::Image::Sprite boss;
    Tovra::Font::FontSpec font;
    Tovra::Font::TextLine titleText;

    // Reached by the window's init and by the result scene.
    static Title& instance();

    ~Title() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;
};
