// Writes the zip archives that the file tests read, with libzip, so that
// every entry can be enciphered with either cipher under a key of the
// test's choosing.
#pragma once

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace tovra::test {

struct ZipEntry {
    ZipEntry(std::string name, std::string data, int cipher = ZIP_EM_NONE, std::string key = {})
        : name(std::move(name)), data(std::move(data)), cipher(cipher), key(std::move(key)) {}

    std::string name;
    std::string data;
    int cipher = ZIP_EM_NONE;  // ZIP_EM_AES_256, ZIP_EM_TRAD_PKWARE, ...
    std::string key;           // what the entry is enciphered with
};

// A new archive at path holding the entries (deflated), replacing any file
// there. False when libzip refuses.
inline bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const ZipEntry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        const zip_int64_t index = data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(data);
            zip_discard(archive);
            return false;
        }
        if (entry.cipher != ZIP_EM_NONE &&
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), static_cast<zip_uint16_t>(entry.cipher),
                                    entry.key.c_str()) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace tovra::test
