#include "game/Shop.h"

#include <iterator>

#include "framework/Input.h"
#include "game/Card.h"
#include "game/CardLayout.h"
#include "game/GameWindow.h"
#include "game/SceneResources.h"
#include "game/Strategy.h"
#include "game/Text.h"

namespace {

constexpr const char* messageTail = "枚目)\nEnterキーを押してください";
constexpr const char* playerDraw = "あなたのカードを引きます(";
constexpr const char* opponentDraw = "対戦相手のカードを引きます(";
constexpr const char* closingMessage = "カードダスは終了です\nEnterキーを押してください";

// What an accepted Return press does, by the deal step it finds. The press
// after the last step goes on to the card selection.
struct DealStep {
    const char* ownerLabel;   // the label naming whose card is shown, from this press on
    const char* message;      // the whole message, or its start before cardNumber
    std::int32_t cardNumber;  // the dealt card's place in its owner's hand; 0: no card is dealt
    Player* nextTarget;       // receives the card of the next step
};

constexpr DealStep dealSteps[] = {
    {"プレイヤー", playerDraw, 2, &players[0]},
    {"プレイヤー", playerDraw, 3, &players[0]},
    {"プレイヤー", playerDraw, 4, &players[1]},
    // The label changes one press late: the opponent's first card shows under the player's label.
    {"プレイヤー", opponentDraw, 1, &players[1]},
    {"対戦相手", opponentDraw, 2, &players[1]},
    {"対戦相手", opponentDraw, 3, &players[1]},
    {"対戦相手", opponentDraw, 4, &players[1]},
    // The card on display slides in once more under the closing message.
    {"対戦相手", closingMessage, 0, &players[1]},
};
constexpr auto dealStepCount = static_cast<std::int32_t>(std::size(dealSteps));

void drawAt(Tovra::Font::TextLine& line, CardLayout::Place place) {
    line.x = place.x;
    line.y = place.y;
    line.draw();
}

}  // namespace

Shop& Shop::instance() {
    static Shop scene;
    return scene;
}

Shop::~Shop() = default;

void Shop::dealCard() { dealTarget->cards.append(*randomCard()); }

void Shop::labelCard(const Card& card) {
    for (Tovra::Font::TextLine* line : {&nameLine, &hpLine, &apLine}) {
        line->font = &textFont;
        line->color = white;
    }
    nameLine.text = card.name;
    hpLine.text = card.hp;
    apLine.text = card.ap;
}

// Taken after the append, which may have moved the hand's cards.
void Shop::showLastCard() {
    Card& card = dealTarget->cards.last();
    shownCard = &card.sprite;
    shownCard->x = 800;
    shownCard->y = 140;
    frameSprite.x = 800;
    labelCard(card);
}

// The message is typed out again from the start, once no card slides.
void Shop::startMessage(const String& message) {
    shopMessage = message;
    messageArea.setText("");
}

void Shop::enter() {
    dealTarget = &players[0];
    dealStep = 0;
    slideFrames = 100;

    loadFont(labelFont, "MS Pゴシック", 32, 0, 5);
    ownerLabel.font = &labelFont;
    ownerLabel.x = 96;
    ownerLabel.y = 64;
    ownerLabel.color = white;
    ownerLabel.text = "プレイヤー";

    loadFont(textFont, "MS Pゴシック", 16, 9, 3);
    messageArea.setFont(&textFont);
    messageArea.x = 256;
    messageArea.y = 432;
    messageArea.setText("");
    messageArea.color = white;

    // The first card is dealt but not shown: the first accepted press deals
    // and shows the second.
    dealCard();
    Card& first = players[0].cards.last();
    shownCard = &first.sprite;
    placeSprite(*shownCard, shownCard->image, 0, 140, 320, 240, 0, 0, 320, 240);

    loadImage(frameImage, "image/card_frame.png");
    placeSprite(frameSprite, &frameImage, 0, 140, 320, 240, 0, 0, 320, 240);

    labelCard(first);
    nameLine.align = CardLayout::nameAlign;
    hpLine.align = CardLayout::numberAlign;
    apLine.align = CardLayout::numberAlign;

    shopMessage = "あなたのカードを引きます。(1枚目)\nEnterキーを押してください";
}

void Shop::update(Tovra::UpdateContext&) {
    if (++slideFrames <= 100) {
        return;
    }
    slideFrames = 100;
    if (!Tovra::Input::pressed(Tovra::Key::Return)) {
        return;
    }
    // A press while the message is typed completes it and deals nothing.
    if (messageArea.text().length() != shopMessage.length()) {
        messageArea.setText(shopMessage);
        return;
    }
    if (dealStep >= dealStepCount) {
        Strategy& strategy = Strategy::instance();
        GameWindow::instance().scenes.request(&strategy);
        return;
    }
    const DealStep& step = dealSteps[dealStep];
    ownerLabel.text = step.ownerLabel;
    const bool dealsCard = step.cardNumber > 0;
    startMessage(dealsCard ? joined(step.message, step.cardNumber, messageTail) : String(step.message));
    ++dealStep;
    slideFrames = 0;
    if (dealsCard) {
        dealCard();
        showLastCard();
    }
    dealTarget = step.nextTarget;
}

void Shop::draw(Tovra::DrawContext&) {
    if (dealStep >= 1) {
        const std::int32_t x = 800 - (560 * slideFrames) / 100;
        frameSprite.x = x;
        shownCard->x = x;
        shownCard->draw();
        frameSprite.draw();
        const CardLayout layout = CardLayout::at(frameSprite.x, frameSprite.y);
        drawAt(nameLine, layout.name);
        drawAt(hpLine, layout.hp);
        drawAt(apLine, layout.ap);
    }
    if (slideFrames == 100) {
        if (revealTick++ > 2) {
            revealTick = 0;
            const std::size_t typed = messageArea.text().length();
            if (typed < shopMessage.length()) {
                messageArea.appendText(shopMessage.data() + typed, characterLength(shopMessage, typed));
            }
        }
        messageArea.draw();
    }
    ownerLabel.align = 0;
    ownerLabel.draw();
}

void Shop::leave() {
    freeFont(labelFont);
    freeFont(textFont);
    frameImage.release();
}
