#pragma once

#include <cstdint>

#include "framework/Scene.h"
#include "framework/font/Font.h"
#include "framework/font/TextLine.h"

// The announcement before the battle: "第一回戦" fades in, and after a fixed
// number of frames the battle begins. Reads no keys.
class Ready : public Tovra::Scene {
public:
    Tovra::Font::FontSpec font;
    Tovra::Font::TextLine announcement;

    // Counts updates from 64 at entering; doubles as the fade's alpha.
    static inline std::int32_t frameCount = 0;

    // Reached by the card selection.
    static Ready& instance();

    ~Ready() override;
    void update(Tovra::UpdateContext& context) override;
    void draw(Tovra::DrawContext& context) override;
    void enter() override;
    void leave() override;
};
