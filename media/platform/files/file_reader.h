// The one place where the platform reads files for pictures: a whole file
// into memory. Archives will plug in here, so that everything read through
// it can come from an archive as well as from the disk.
#pragma once

#include <optional>
#include <vector>

namespace tovra::platform::files {

// The bytes of the file at a path in code page 932 (the game's text), or
// nothing when it cannot be opened or read (a directory among them).
std::optional<std::vector<unsigned char>> readWholeFile(const char* cp932Path);

}  // namespace tovra::platform::files
