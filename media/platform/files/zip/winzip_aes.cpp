/*
 * Deciphers a zip entry as it is read, as one layer that pulls stored bytes from the layer below.
 * Making the layer reads the salt and verifier and sets up the cipher and the code. Reads then
 * feed each run of stored bytes to the code, XOR it with the keystream and, once the data ends,
 * compare the code stored there. These steps share the inner layer's position, so their order is
 * fixed. Failures come out as -1, with the reason in the caller's fault.
 */
#include "platform/files/zip/winzip_aes.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace tovra::platform::files {

namespace {

constexpr std::size_t kVerifierLength = 2;
constexpr std::size_t kCodeLength = 10;
constexpr int kIterations = 1000;
constexpr std::size_t kBlock = 16;

struct CipherFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct MacFree {
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

class AesDecipher final : public EntryLayer {
public:
    AesDecipher(std::unique_ptr<EntryLayer> inner, std::size_t keyLength, std::uint64_t storedSize, const char* key,
                EntryFault& fault)
        : inner_(std::move(inner)), keyLength_(keyLength), storedSize_(storedSize), fault_(fault) {
        start(key);
    }

    ~AesDecipher() override { OPENSSL_cleanse(keystream_.data(), keystream_.size()); }
    AesDecipher(const AesDecipher&) = delete;
    AesDecipher& operator=(const AesDecipher&) = delete;

    // Gives the count of bytes deciphered, 0 at the end or -1 on failure. Earlier runs are handed
    // out before the code at the end is checked, so a late -1 also discredits bytes already given.
    std::int64_t readSome(unsigned char* into, std::size_t size) override {
        if (!ready_) return -1;
        if (size == 0 || finished_) return 0;
        // An entry with no data comes here on its first read: 28 stored bytes with a 256-bit key
        // are all salt, verifier and code, and the code is still checked.
        if (dataLeft_ == 0) return verified() ? 0 : -1;
        const std::int64_t got =
            inner_->readSome(into, static_cast<std::size_t>(std::min<std::uint64_t>(size, dataLeft_)));
        if (got < 0) return -1;
        if (got == 0) return fail(EntryFault::Damaged);
        const auto count = static_cast<std::size_t>(got);
        // The code is over the data as stored, before it is deciphered.
        if (EVP_MAC_update(mac_.get(), into, count) != 1) return fail(EntryFault::Damaged);
        for (std::size_t at = 0; at < count; ++at) {
            if (used_ == keystream_.size() && !refillKeystream()) return fail(EntryFault::Damaged);
            into[at] ^= keystream_[used_++];
        }
        dataLeft_ -= count;
        // Checked with the last of the data, before a layer above that stops
        // at its own end could leave the code unread.
        if (dataLeft_ == 0 && !verified()) return -1;
        return got;
    }

private:
    std::size_t saltLength() const { return keyLength_ / 2; }

    // Reads exactly size bytes from the inner layer.
    bool readExactly(unsigned char* into, std::size_t size) {
        std::size_t done = 0;
        while (done < size) {
            const std::int64_t got = inner_->readSome(into + done, size - done);
            if (got < 0) return false;
            if (got == 0) {
                fault_ = EntryFault::Damaged;
                return false;
            }
            done += static_cast<std::size_t>(got);
        }
        return true;
    }

    // The salt and the verifier: derives the keys and checks the key given.
    // Run once, before any read, so that the key is used only while the
    // layers are made.
    void start(const char* key) {
        const std::size_t overhead = saltLength() + kVerifierLength + kCodeLength;
        // Settled before the subtraction, which is unsigned and would wrap to a huge length.
        if (storedSize_ < overhead) {
            fault_ = EntryFault::Damaged;
            return;
        }
        dataLeft_ = storedSize_ - overhead;
        std::array<unsigned char, 16 + kVerifierLength> head{};
        // Read before the key is looked at, so that an entry cut off here counts as damaged even
        // when no key was given.
        if (!readExactly(head.data(), saltLength() + kVerifierLength)) return;
        if (!key) {
            fault_ = EntryFault::WrongKey;
            return;
        }
        // The cipher's key, the code's key and the verifier, in that order.
        std::array<unsigned char, 2 * 32 + kVerifierLength> derived{};
        const std::size_t derivedLength = 2 * keyLength_ + kVerifierLength;
        const bool made =
            PKCS5_PBKDF2_HMAC_SHA1(key, static_cast<int>(std::strlen(key)), head.data(), static_cast<int>(saltLength()),
                                   kIterations, static_cast<int>(derivedLength), derived.data()) == 1;
        // Two bytes let about one wrong key in 65536 through; the code at the end of the entry
        // then catches it.
        const bool verified =
            made && std::memcmp(derived.data() + 2 * keyLength_, head.data() + saltLength(), kVerifierLength) == 0;
        const bool ready = verified && startCipher(derived.data()) && startMac(derived.data() + keyLength_);
        // Wiped before the throw below, so that the keys do not stay on the stack on either path.
        OPENSSL_cleanse(derived.data(), derived.size());
        if (made && !verified) fault_ = EntryFault::WrongKey;
        // OpenSSL fails to set up only when it has no memory.
        if (!made || (verified && !ready)) throw std::bad_alloc();
        ready_ = ready;
    }

    bool startCipher(const unsigned char* key) {
        // Counter mode enciphers counters and XORs the result with the data, so deciphering too
        // needs the encrypting direction; ECB enciphers each counter block on its own.
        const EVP_CIPHER* kind = keyLength_ == 16   ? EVP_aes_128_ecb()
                                 : keyLength_ == 24 ? EVP_aes_192_ecb()
                                                    : EVP_aes_256_ecb();
        cipher_.reset(EVP_CIPHER_CTX_new());
        return cipher_ && EVP_EncryptInit_ex(cipher_.get(), kind, nullptr, key, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(cipher_.get(), 0) == 1;
    }

    bool startMac(const unsigned char* key) {
        EVP_MAC* hmac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        if (!hmac) return false;
        mac_.reset(EVP_MAC_CTX_new(hmac));
        // The context holds its own reference to the algorithm, so the fetched one can go here.
        EVP_MAC_free(hmac);
        char digest[] = "SHA1";
        const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                         OSSL_PARAM_construct_end()};
        return mac_ && EVP_MAC_init(mac_.get(), key, keyLength_, parameters) == 1;
    }

    // Counter mode with a little-endian counter from 1, a run of blocks at
    // a time.
    bool refillKeystream() {
        std::array<unsigned char, 4096> counters{};
        for (std::size_t block = 0; block < counters.size(); block += kBlock) {
            // Adds one with carry from the lowest byte: FF 00 becomes 00 01, and the loop stops at
            // the first byte that does not wrap. Adding before the copy makes the first block 1,
            // not 0.
            for (std::size_t at = 0; at < kBlock && ++counter_[at] == 0; ++at) {
            }
            std::copy(counter_.begin(), counter_.end(), counters.begin() + static_cast<std::ptrdiff_t>(block));
        }
        int written = 0;
        const bool made = EVP_EncryptUpdate(cipher_.get(), keystream_.data(), &written, counters.data(),
                                            static_cast<int>(counters.size())) == 1;
        used_ = 0;
        return made && written == static_cast<int>(keystream_.size());
    }

    // After the data: whether the code stored matches the one computed.
    bool verified() {
        std::array<unsigned char, kCodeLength> stored{};
        if (!readExactly(stored.data(), stored.size())) return false;
        std::array<unsigned char, EVP_MAX_MD_SIZE> computed{};
        std::size_t length = 0;
        // HMAC-SHA1 gives 20 bytes, of which the entry stores the first 10. CRYPTO_memcmp takes
        // the same time wherever the bytes differ.
        if (EVP_MAC_final(mac_.get(), computed.data(), &length, computed.size()) != 1 || length < kCodeLength ||
            CRYPTO_memcmp(computed.data(), stored.data(), kCodeLength) != 0) {
            fault_ = EntryFault::Authentication;
            return false;
        }
        finished_ = true;
        return true;
    }

    std::int64_t fail(EntryFault fault) {
        fault_ = fault;
        return -1;
    }

    std::unique_ptr<EntryLayer> inner_;
    std::size_t keyLength_;
    std::uint64_t storedSize_;
    // The caller's, and written during reads too, so it must outlive the layer.
    EntryFault& fault_;
    bool ready_ = false;
    bool finished_ = false;
    std::uint64_t dataLeft_ = 0;
    std::unique_ptr<EVP_CIPHER_CTX, CipherFree> cipher_;
    std::unique_ptr<EVP_MAC_CTX, MacFree> mac_;
    std::array<unsigned char, kBlock> counter_{};
    std::array<unsigned char, 4096> keystream_{};
    // Starts as if used up, so that the first byte deciphered makes the first keystream.
    std::size_t used_ = keystream_.size();
};

}  // namespace

std::unique_ptr<EntryLayer> aesDecipher(std::unique_ptr<EntryLayer> inner, std::uint16_t cipher,
                                        std::uint64_t storedSize, const char* key, EntryFault& fault) {
    // Whatever is neither the 128 nor the 192-bit constant is taken as 256-bit, so the caller must
    // already know that the entry is AES.
    const std::size_t keyLength = cipher == ZIP_EM_AES_128 ? 16 : cipher == ZIP_EM_AES_192 ? 24 : 32;
    // A refused key still gives a layer: the fault is set at once and each read gives -1.
    return std::make_unique<AesDecipher>(std::move(inner), keyLength, storedSize, key, fault);
}

}  // namespace tovra::platform::files
