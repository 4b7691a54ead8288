#include "platform/audio/content_digest.h"

#include <openssl/evp.h>

#include <new>

namespace tovra::platform::audio {

ContentDigest digestOf(std::span<const unsigned char> bytes) {
    ContentDigest digest{};
    // Fails only when OpenSSL cannot allocate its context.
    if (!EVP_Digest(bytes.data(), bytes.size(), digest.data(), nullptr, EVP_sha256(), nullptr)) throw std::bad_alloc();
    return digest;
}

}  // namespace tovra::platform::audio
