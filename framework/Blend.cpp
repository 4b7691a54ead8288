#include "framework/Blend.h"

#include <tovra_media.h>

namespace Tovra {

void applyBlendAlpha(std::uint8_t alpha) {
    if (alpha == lastBlendAlpha) {
        return;
    }
    // The cache is updated before the platform call, so it always names the
    // alpha last asked for.
    lastBlendAlpha = alpha;
    dxlib_blend_mode_alpha(alpha);
}

}  // namespace Tovra
