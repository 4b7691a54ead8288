// Whole files into memory, for the loaders that decode them (pictures,
// sounds), through the file layer: from disk or from an archive.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovra::platform::files {

// The largest file read whole: 256 MB.
constexpr std::int64_t kMaxWholeFileSize = std::int64_t{256} << 20;

// The bytes of the file at a path in code page 932 (the game's text), or
// nothing when it cannot be opened or read, or is larger than
// kMaxWholeFileSize (refused before any of it is read): then failure says
// why, in the words of the log's failed loads.
std::optional<std::vector<unsigned char>> readWholeFile(const char* cp932Path, std::string& failure);

}  // namespace tovra::platform::files
