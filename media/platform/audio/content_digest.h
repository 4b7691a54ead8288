// What tells the bytes of one file from another's without keeping them: a
// SHA-256 digest, so that sounds of the same bytes share their samples.
#pragma once

#include <array>
#include <span>

namespace tovra::platform::audio {

using ContentDigest = std::array<unsigned char, 32>;

ContentDigest digestOf(std::span<const unsigned char> bytes);

}  // namespace tovra::platform::audio
