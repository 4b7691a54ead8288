#include "platform/compositor/back_buffer.h"

#include <algorithm>

namespace tovra::platform {

bool BackBuffer::create(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * height, 0);
    clip_ = {0, 0, width, height};
    blendAlpha_ = 255;
    return true;
}

void BackBuffer::destroy() {
    width_ = height_ = 0;
    pixels_ = {};
    clip_ = {};
    blendAlpha_ = 255;
    background_ = 0;
}

bool BackBuffer::valid() const { return !pixels_.empty(); }
int BackBuffer::width() const { return width_; }
int BackBuffer::height() const { return height_; }
std::uint16_t* BackBuffer::pixels() { return pixels_.data(); }
const std::uint16_t* BackBuffer::pixels() const { return pixels_.data(); }
int BackBuffer::strideBytes() const { return width_ * static_cast<int>(sizeof(std::uint16_t)); }

void BackBuffer::setClip(const ClipRect& clip) { clip_ = clip; }
const ClipRect& BackBuffer::clip() const { return clip_; }

void BackBuffer::setBlendAlpha(int alpha) { blendAlpha_ = std::clamp(alpha, 0, 255); }
int BackBuffer::blendAlpha() const { return blendAlpha_; }

void BackBuffer::fill(std::uint16_t colour) { std::fill(pixels_.begin(), pixels_.end(), colour); }
void BackBuffer::setBackgroundColour(std::uint16_t colour) { background_ = colour; }
std::uint16_t BackBuffer::backgroundColour() const { return background_; }

BackBuffer& backBuffer() {
    static BackBuffer buffer;
    return buffer;
}

}  // namespace tovra::platform
