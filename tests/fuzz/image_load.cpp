// PNG and JPEG decoding through the in-memory load, and a draw of what
// loaded so that its pixels are read.
#include <cstddef>
#include <cstdint>

#include "fuzz_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int handle = dxlib_image_load_from_memory(data, static_cast<int>(size), 255, 255, 255);
    if (handle == -1) return 0;
    int width = 0, height = 0;
    dxlib_image_get_size(handle, &width, &height);
    dxlib_image_draw(0, 0, 64, 48, 0, 0, width, height, handle);
    dxlib_image_free(handle);
    return 0;
}
