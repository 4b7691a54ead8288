// The file and archive family.
#include "platform/files/file_layer.h"
#include "platform/handles/handle_table.h"
#include "tovra_media.h"

namespace files = tovra::platform::files;

extern "C" {

int dxlib_file_open(const char* path) { return path ? files::openHandle(path) : 0; }

int64_t dxlib_file_size(const char* path) { return path ? files::fileSize(path) : -1; }

int dxlib_file_read(void* buffer, int size, int handle) {
    if (size < 0 || (!buffer && size > 0)) return -1;
    return files::readHandle(handle, buffer, static_cast<std::size_t>(size));
}

int dxlib_file_close(int handle) { return tovra::platform::handleTable().release(handle); }

int dxlib_file_set_archive_flag(int flag) {
    files::setArchivesEnabled(flag != 0);
    return 0;
}

int dxlib_file_set_archive_extention(const char* extension) {
    files::setArchiveExtension(extension);
    return 0;
}

int dxlib_file_set_password(const char* key) {
    files::setArchiveKey(key);
    return 0;
}

}  // extern "C"
