// The blend and colour family.
#include "export_guard.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
namespace compositor = tovra::platform::compositor;
using tovra::media::guarded;

namespace {

// Before init there is no screen to blend into, and init starts opaque.
int setBlendAlpha(int alpha) {
    if (core::Session* running = core::session()) running->drawing.setBlendAlpha(alpha);
    return 0;
}

}  // namespace

extern "C" {

int dxlib_blend_mode_normal(void) {
    return guarded(__func__, -1, [] { return setBlendAlpha(255); });
}

int dxlib_blend_mode_alpha(int alpha) {
    return guarded(__func__, -1, [&] { return setBlendAlpha(alpha); });
}

// Arithmetic on its arguments alone, which cannot throw: the one export of
// this family without a guard (tools/check_exports_guarded.py lists it).
int dxlib_color(int red, int green, int blue) { return compositor::rgb565(red, green, blue); }

}  // extern "C"
