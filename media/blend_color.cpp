// The blend and colour family.
#include "platform/compositor/back_buffer.h"
#include "tovra_media.h"

namespace platform = tovra::platform;

extern "C" {

int dxlib_blend_mode_normal(void) {
    platform::backBuffer().setBlendAlpha(255);
    return 0;
}

int dxlib_blend_mode_alpha(int alpha) {
    platform::backBuffer().setBlendAlpha(alpha);
    return 0;
}

int dxlib_color(int red, int green, int blue) { return platform::rgb565(red, green, blue); }

}  // extern "C"
