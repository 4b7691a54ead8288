#pragma once

#include <cstdint>

#include "framework/Scene.h"
#include "framework/String.h"
#include "framework/font/Font.h"
#include "framework/font/TextArea.h"
#include "framework/font/TextLine.h"
#include "framework/image/Loader.h"
#include "framework/image/Sprite.h"

class Card;
class Player;

// The card draw: four random table cards to the player, then four to the
// opponent, one per Return press, each sliding in from the right under a
// message that is typed out.
class Shop : public Tovra::Scene {
public:
    Tovra::Image::Loader frameImage;
    Tovra::Image::Sprite* shownCard = nullptr;  // the last dealt card's sprite
    Tovra::Image::Sprite frameSprite;
    Tovra::Font::FontSpec textFont;
    Tovra::Font::TextArea messageArea;
    Tovra::Font::FontSpec labelFont;
    Tovra::Font::TextLine ownerLabel;
    Tovra::Font::TextLine nameLine;
    Tovra::Font::TextLine hpLine;
    Tovra::Font::TextLine apLine;

    // The deal's progress, kept beside the one scene object.
    static inline std::int32_t dealStep = 0;     // Return presses that advanced the deal, 0 to 8
    static inline std::int32_t slideFrames = 0;  // updates since the last deal, up to 100
    static inline Player* dealTarget = nullptr;  // receives the next card
    static inline String shopMessage;            // the whole current message
    static inline std::int32_t revealTick = 0;   // paces the typing; kept across visits

    // Reached by the title.
    static Shop& instance();

    ~Shop() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;

private:
    void dealCard();
    void labelCard(const Card& card);
    void showLastCard();
    void startMessage(const String& message);
};
