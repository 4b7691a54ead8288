// WinZip's AES cipher for zip entries (AE-1 and AE-2, 128, 192 or 256-bit
// keys), over OpenSSL's AES, PBKDF2 and HMAC-SHA1: a salt and a password
// verifier before the data, deciphered in counter mode, and an
// authentication code over the whole entry after it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/files/zip/entry_layers.h"

namespace tovra::platform::files {

// The deciphered data of an AES entry whose storedSize bytes (salt to
// authentication code) the inner layer gives. The key (null: none) is read
// only here, with the salt and verifier. Faults: WrongKey when the
// verifier does not match the key (or there is none), Authentication when
// the code over the entry does not, Damaged when the entry is too short to
// hold them.
std::unique_ptr<EntryLayer> aesDecipher(std::unique_ptr<EntryLayer> inner, std::uint16_t cipher,
                                        std::uint64_t storedSize, const char* key, EntryFault& fault);

}  // namespace tovra::platform::files
