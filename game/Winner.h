#pragma once

#include "framework/Scene.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"
#include "framework/image/Frame.h"
#include "framework/image/Loader.h"

// The result: the three pairings and the winner line. Leaving it empties both
// participants for the next game.
class Winner : public Tovra::Scene {
public:
    Tovra::Image::Loader panelImage;
    Tovra::Image::Frame plainPanel;
    Tovra::Image::Frame markedPanel;
    Tovra::Font::FontSpec nameFont;
    Tovra::Font::TextLine nameLine;
    Tovra::Font::FontSpec headingFont;
    Tovra::Font::TextLine heading;

    // Reached by the battle.
    static Winner& instance();

    ~Winner() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;
};
