// The names an archive entry answers to. Its bytes are UTF-8 when the entry
// says so (flag bit 11); otherwise they are in whatever code page the tool
// that wrote them used: code page 932 from Japanese Windows archivers, which
// the program's own paths are in, or code page 437 from Western ones.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

namespace tovra::platform::files {

struct EntryNames {
    // UTF-8 with '/' between names: the flagged name, or the bytes read as
    // code page 932 when they are valid code page 932. Matched first.
    std::vector<std::string> preferred;
    // How libzip reads an unflagged name (UTF-8 when the bytes are, else
    // code page 437), and code page 437 itself: matched when no preferred
    // name of the archive is.
    std::vector<std::string> fallback;
};

EntryNames entryNames(zip_t* archive, zip_uint64_t index);

}  // namespace tovra::platform::files
