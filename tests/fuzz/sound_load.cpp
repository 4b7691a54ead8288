// Sound decoding through the in-memory load, and a play of what loaded so
// that its samples reach the device.
#include <cstddef>
#include <cstdint>

#include "fuzz_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int handle = dxlib_sound_load_from_memory(data, static_cast<int>(size));
    if (handle == -1) return 0;
    dxlib_sound_play(handle, dxlib_sound_type_background);
    dxlib_sound_stop(handle);
    dxlib_sound_free(handle);
    return 0;
}
