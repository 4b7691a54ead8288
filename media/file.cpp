// The file and archive family.
#include "export_guard.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
using tovra::media::guarded;

extern "C" {

int dxlib_file_open(const char* path) {
    // A null path gives 0, like a file that cannot be opened; -1 is left for an exception.
    return guarded(__func__, -1, [&] { return path ? core::services().files.openHandle(path) : 0; });
}

int64_t dxlib_file_size(const char* path) {
    // The failure value sets the return type of guarded: a plain -1 would make it int and cut
    // sizes beyond 2 GB.
    return guarded(__func__, int64_t{-1}, [&] { return path ? core::services().files.fileSize(path) : int64_t{-1}; });
}

int dxlib_file_read(void* buffer, int size, int handle) {
    return guarded(__func__, -1, [&] {
        // Negative sizes must be turned away before the cast, which would make them huge. A null
        // buffer passes only with size 0.
        if (size < 0 || (!buffer && size > 0)) return -1;
        return core::services().files.readHandle(handle, buffer, static_cast<std::size_t>(size));
    });
}

int dxlib_file_close(int handle) {
    return guarded(__func__, -1, [&] { return core::services().handles.release(handle); });
}

int dxlib_file_set_archive_flag(int flag) {
    return guarded(__func__, -1, [&] {
        // Any non-zero flag counts as on, negative ones included.
        core::services().files.setArchivesEnabled(flag != 0);
        return 0;
    });
}

int dxlib_file_set_archive_extention(const char* extension) {
    return guarded(__func__, -1, [&] {
        core::services().files.setArchiveExtension(extension);
        return 0;
    });
}

int dxlib_file_set_password(const char* key) {
    return guarded(__func__, -1, [&] {
        core::services().files.setArchiveKey(key);
        return 0;
    });
}

}  // extern "C"
