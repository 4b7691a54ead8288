#include "platform/audio/ogg_pages.h"

#include <cstddef>
#include <cstring>

namespace tovra::platform::audio {

namespace {

// A page: "OggS", version, header type, granule position (8), serial
// number (4), sequence number (4), check sum (4), segment count, then the
// segments' lengths and the segments.
constexpr std::size_t kPageHeader = 27;
constexpr unsigned char kEndOfStream = 0x04;

}  // namespace

bool oggEndsWhole(std::span<const unsigned char> file) {
    std::size_t at = 0;
    bool ended = false;
    while (at < file.size()) {
        if (file.size() - at < kPageHeader || std::memcmp(file.data() + at, "OggS", 4) != 0) return false;
        const std::size_t segments = file[at + 26];
        if (file.size() - at - kPageHeader < segments) return false;
        std::size_t body = 0;
        for (std::size_t segment = 0; segment < segments; ++segment) body += file[at + kPageHeader + segment];
        const std::size_t page = kPageHeader + segments + body;
        if (file.size() - at < page) return false;
        ended = (file[at + 5] & kEndOfStream) != 0;
        at += page;
    }
    return ended;
}

}  // namespace tovra::platform::audio
