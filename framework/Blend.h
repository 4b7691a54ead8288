#pragma once

#include <cstdint>

namespace Tovra {

// The alpha most recently given to dxlib_blend_mode_alpha. Many draws of equal
// opacity happen each frame, so the platform is called only when it changes.
inline std::uint8_t lastBlendAlpha = 0;

// Every draw with an opacity goes through here: stores alpha and calls
// dxlib_blend_mode_alpha(alpha) only when it differs from lastBlendAlpha.
void applyBlendAlpha(std::uint8_t alpha);

}  // namespace Tovra
