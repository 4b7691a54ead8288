// The layers that turn an archive entry's stored bytes into its file: the
// WinZip AES cipher, the decompressor and the check sum. libzip reads the
// directory and hands over the bytes as stored (with the traditional cipher
// already undone); these layers are the project's own because libzip 1.7
// checks the CRC of AE-2 entries, which that format leaves 0, and has no
// LZMA.
#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tovra::platform::files {

// What stopped an entry's read, for the reason in the log.
enum class EntryFault {
    None,
    Read,            // libzip could not read the stored bytes
    StoredEnd,       // the stored bytes end before their stated size
    WrongKey,        // the AES password verifier does not match
    Authentication,  // the AES authentication code over the entry does not match
    Damaged,         // the compressed data does not decompress or ends early
    LzmaHeader,      // the LZMA header before the compressed data is not valid
    Crc,             // the check sum of the data does not match
};

// What a fault says in the log, after the entry's name: "its check sum does
// not match".
std::string faultSign(EntryFault fault);

// One layer of an entry: reads what it can now into `into`, at most size
// bytes: the count, 0 at the end, -1 on a fault (set in the shared fault).
class EntryLayer {
public:
    virtual ~EntryLayer() = default;
    virtual std::int64_t readSome(unsigned char* into, std::size_t size) = 0;
};

// What the directory says of an entry, as far as its layers need it.
struct EntryFacts {
    std::uint16_t method = ZIP_CM_STORE;
    std::uint16_t cipher = ZIP_EM_NONE;
    std::uint64_t storedSize = 0;      // the bytes as stored, cipher and all
    std::uint64_t size = 0;            // the entry's own size
    std::optional<std::uint32_t> crc;  // none for AE-2 entries, whose CRC is 0
};

// The name of a compression method for the log ("LZMA", "Deflate64"), and
// whether these layers decompress it.
std::string compressionName(std::uint16_t method);
bool compressionSupported(std::uint16_t method);
// Whether the cipher is WinZip's AES, of any key length.
bool isAesCipher(std::uint16_t cipher);
// The same as for methods, for a cipher ("AES-256").
std::string cipherName(std::uint16_t cipher);
bool cipherSupported(std::uint16_t cipher);

// libzip's flags for the stored bytes that entryLayers reads from: an AES
// entry raw, any other with the traditional cipher undone by libzip.
zip_flags_t storedBytesFlags(const EntryFacts& facts);

// The layers over an entry opened with storedBytesFlags (taken over and
// closed with them); key is the AES key, or null. Throws std::bad_alloc.
std::unique_ptr<EntryLayer> entryLayers(zip_file_t* stored, const EntryFacts& facts, const char* key,
                                        EntryFault& fault);

}  // namespace tovra::platform::files
