// The page structure of an Ogg file, which libsndfile does not hold against
// the file: an Ogg stream cut short decodes to the pages that are left
// without complaint.
#pragma once

#include <span>

namespace tovra::platform::audio {

// Whether the file is whole Ogg pages from its start to its end, the last of
// them marked as a stream's end. A file cut short fails on one or the
// other: it ends inside a page, or at a page before the last.
bool oggEndsWhole(std::span<const unsigned char> file);

}  // namespace tovra::platform::audio
