// Zip archive reading through the file exports: the input is an archive
// standing in for a folder, and the entries that the seeds hold are
// measured, opened and read to their end, without a key and with one.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz_library.h"

namespace {

std::filesystem::path folder;

// An entry that claims gigabytes is streamed; a run reads this much of it.
constexpr int kMostBytesRead = 1 << 20;

void readEntry(const std::string& path) {
    dxlib_file_size(path.c_str());
    const int handle = dxlib_file_open(path.c_str());
    if (handle <= 0) return;
    char buffer[4096];
    for (int total = 0, got; total < kMostBytesRead && (got = dxlib_file_read(buffer, sizeof buffer, handle)) > 0;) {
        total += got;
    }
    dxlib_file_close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    std::string pattern = (std::filesystem::temp_directory_path() / "tovra_fuzz_zip_XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "fuzz: no scratch folder\n");
        std::exit(1);
    }
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Written aside and renamed into place, so that each input is a file of
    // its own that the archive cache opens afresh.
    const std::filesystem::path written = folder / "pack.zip.new";
    std::ofstream(written, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    std::filesystem::rename(written, folder / "pack.zip");
    for (const char* key : {static_cast<const char*>(nullptr), "fuzzkey"}) {
        dxlib_file_set_password(key);
        for (const char* entry : {"stored.txt", "dir/deflated.txt", "enciphered.txt"}) {
            readEntry((folder / "pack" / entry).string());
        }
    }
    return 0;
}
