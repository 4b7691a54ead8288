#pragma once

#include <cstdint>

#include "framework/Scene.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"
#include "framework/image/Frame.h"
#include "framework/image/Loader.h"

// The card selection: the player places three cards of the hand as the heroes
// of rounds 1 to 3 and confirms; the choice lives in players[0].
class Strategy : public Tovra::Scene {
public:
    Tovra::Image::Loader panelImage;
    Tovra::Image::Frame panel;
    Tovra::Font::FontSpec font;
    Tovra::Font::TextLine label;

    // Which list has the keyboard: 0 the rows, 1 the cards, 2 the buttons.
    static inline std::int32_t mode = 0;
    // The row being edited: row 3k is round k + 1's hero row, 3k + 1 and
    // 3k + 2 its item rows.
    static inline std::int32_t row = 0;
    // The highlighted row, hand index or button (0 "決定", 1 "キャンセル").
    static inline std::int32_t cursor = 0;

    // Reached by the card draw.
    static Strategy& instance();

    ~Strategy() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;

private:
    void pressReturn();
    void backToRows();
    void drawBar(std::int32_t srcX, std::int32_t x, std::int32_t y, std::int32_t width);
};
