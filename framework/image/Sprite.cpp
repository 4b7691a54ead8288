#include "framework/image/Sprite.h"

#include <tovra_media.h>

#include "framework/Blend.h"

namespace Tovra::Image {

Sprite::~Sprite() = default;

bool Sprite::draw() {
    // An unloaded picture leaves the blend state alone as well.
    if (image == nullptr || image->handle == -1) {
        return false;
    }
    applyBlendAlpha(alpha);
    return dxlib_image_draw(x, y, x + width, y + height, srcX, srcY, srcWidth, srcHeight, image->handle) != -1;
}

}  // namespace Tovra::Image
