#include "platform/files/archive_key.h"

#include <string.h>  // explicit_bzero

namespace tovra::platform::files {

void ArchiveKey::set(const char* key) {
    wipe();
    if (key) ::memcpy(bytes_.data(), key, ::strnlen(key, kMaxLength));
}

// explicit_bzero, unlike memset, is not left out for memory that is about to
// be freed.
void ArchiveKey::wipe() { ::explicit_bzero(bytes_.data(), bytes_.size()); }

}  // namespace tovra::platform::files
