#pragma once

#include <cstdint>

#include "framework/image/Loader.h"

namespace Tovra::Image {

// One source rectangle of a picture, stretched onto a destination rectangle.
class Sprite {
public:
    Loader* image = nullptr;  // not owned
    std::uint8_t alpha = 255;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t srcX = 0;
    std::int32_t srcY = 0;
    std::int32_t srcWidth = 0;
    std::int32_t srcHeight = 0;

    virtual ~Sprite();

    // False, drawing nothing, when there is no loaded image or the platform
    // rejects the draw.
    bool draw();
};

}  // namespace Tovra::Image
