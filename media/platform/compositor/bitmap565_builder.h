// A Bitmap565 built from 8-bit RGBA a row (or part of a row) at a time, as a
// decoder delivers it, so that no whole RGBA picture is held on the way.
#pragma once

#include <cstdint>

#include "platform/compositor/bitmap565.h"

namespace tovra::platform::compositor {

class Bitmap565Builder {
public:
    // A picture with alpha of its own keeps it; any other becomes
    // transparent exactly where its colour is the key (0xRRGGBB).
    Bitmap565Builder(int width, int height, bool hasAlpha, std::uint32_t key);

    // count pixels of row y from column x on, step columns apart (an
    // interlaced file's pass), each four bytes of RGBA.
    void put(int y, int x, int step, const std::uint8_t* rgba, int count);
    // Once every pixel was put.
    Bitmap565 finish();

private:
    Bitmap565 bitmap_;
    bool hasAlpha_;
    std::uint32_t key_;
};

}  // namespace tovra::platform::compositor
