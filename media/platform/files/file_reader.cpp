#include "platform/files/file_reader.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

std::optional<std::vector<unsigned char>> readWholeFile(const char* cp932Path) {
    // Linux names files in UTF-8.
    const std::string path = text::toUtf8(cp932Path, std::strlen(cp932Path));
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    // Read to the end rather than trusting a size taken beforehand: the
    // file may be a pipe, or change while it is read.
    std::vector<unsigned char> bytes;
    unsigned char chunk[64 * 1024];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    // A directory opens, and fails on the first read.
    if (std::ferror(file.get())) return std::nullopt;
    return bytes;
}

}  // namespace tovra::platform::files
