/*
 * Builds the stack of readers that turns a zip entry's stored bytes into its content: the stored
 * bytes at the bottom, then AES deciphering, a decompressor and a check sum test, as the entry's
 * facts call for them. Each layer owns the one beneath and pulls from it through readSome, which
 * gives a count, 0 at the end or -1 on a fault. The layers share one EntryFault by reference, so
 * it must outlive them: the layer that finds a fault writes it, and those above pass the -1 on.
 * The remaining functions put methods, ciphers and faults into words and say which of them can be
 * read.
 */
#include "platform/files/zip/entry_layers.h"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "platform/files/zip/winzip_aes.h"

namespace tovra::platform::files {

namespace {

constexpr std::size_t kInputChunk = 64 * 1024;

// The entry as stored, from libzip. It never reads past the stored size:
// at its end libzip checks a stored entry's CRC over the bytes as stored,
// which for an AES entry never matches.
class StoredBytes final : public EntryLayer {
public:
    // Takes over the entry, which the destructor closes; size is the number of stored bytes that
    // may be read from it.
    StoredBytes(zip_file_t* entry, std::uint64_t size, EntryFault& fault) : entry_(entry), left_(size), fault_(fault) {}
    ~StoredBytes() override { zip_fclose(entry_); }
    StoredBytes(const StoredBytes&) = delete;
    StoredBytes& operator=(const StoredBytes&) = delete;

    std::int64_t readSome(unsigned char* into, std::size_t size) override {
        // With 100 bytes left and 65536 asked for, 100 are requested; the call after that returns
        // 0 without going to libzip.
        const auto wanted = static_cast<zip_uint64_t>(std::min<std::uint64_t>(size, left_));
        if (wanted == 0) return 0;
        const zip_int64_t got = zip_fread(entry_, into, wanted);
        if (got < 0) {
            // libzip gives ZIP_ER_EOF when the data runs out early, which is told apart here from
            // other read errors.
            const bool ended = zip_error_code_zip(zip_file_get_error(entry_)) == ZIP_ER_EOF;
            fault_ = ended ? EntryFault::StoredEnd : EntryFault::Read;
            return -1;
        }
        left_ -= static_cast<std::uint64_t>(got);
        return got;
    }

private:
    zip_file_t* entry_;
    std::uint64_t left_;
    EntryFault& fault_;
};

// A decompressor over the layer beneath it, which it reads a chunk at a
// time. Each method says how one step goes; the stream must reach its own
// end before the input does.
class Decompressor : public EntryLayer {
public:
    Decompressor(std::unique_ptr<EntryLayer> inner, EntryFault& fault)
        : inner_(std::move(inner)), input_(kInputChunk), fault_(fault) {}

    // Repeats steps until one gives output, ends the stream or faults. A step that merely took in
    // input must not return its 0, since the reader above would take that for the end of the
    // entry.
    std::int64_t readSome(unsigned char* into, std::size_t size) override {
        if (ended_ || size == 0) return 0;
        for (;;) {
            // Refilled when the last chunk is used up, so that input not yet taken is not
            // overwritten. Once the input has ended, decompress is still called with nothing left,
            // as it may hold output back.
            if (left_ == 0 && !inputEnded_) {
                const std::int64_t got = inner_->readSome(input_.data(), input_.size());
                if (got < 0) return -1;
                inputEnded_ = got == 0;
                next_ = input_.data();
                left_ = static_cast<std::size_t>(got);
            }
            const std::size_t leftBefore = left_;
            std::size_t produced = 0;
            const Step step = decompress(into, size, produced);
            if (step == Step::Fault || step == Step::BadHeader) {
                return damaged(step == Step::BadHeader ? EntryFault::LzmaHeader : EntryFault::Damaged);
            }
            if (step == Step::End) {
                ended_ = true;
                // The layers beneath reach their own ends, where the AES
                // code over the whole entry is checked.
                if (!drainInner()) return -1;
                return static_cast<std::int64_t>(produced);
            }
            if (produced > 0) return static_cast<std::int64_t>(produced);
            // No output and no input taken: the data stops before its end.
            if (left_ == leftBefore && (inputEnded_ || left_ > 0)) return damaged(EntryFault::Damaged);
        }
    }

protected:
    // Going also covers a step that gave no output yet. BadHeader comes from LzmaDecoder and is
    // reported as LzmaHeader, not as Damaged.
    enum class Step { Going, End, Fault, BadHeader };
    // Decompresses from next_/left_ (advancing them) into `into`.
    virtual Step decompress(unsigned char* into, std::size_t size, std::size_t& produced) = 0;
    bool inputEnded() const { return inputEnded_; }

    // These point into input_. A subclass must move both on by exactly what it took, because the
    // refill and the test for a stream that makes no progress go by left_.
    const unsigned char* next_ = nullptr;
    std::size_t left_ = 0;

private:
    std::int64_t damaged(EntryFault fault) {
        fault_ = fault;
        return -1;
    }

    // Reads what is left beneath the stream's end; false on a fault there.
    bool drainInner() {
        // Bytes after the stream's own end are read into the input buffer and dropped; they do not
        // count as damage.
        while (!inputEnded_) {
            const std::int64_t got = inner_->readSome(input_.data(), input_.size());
            if (got < 0) return false;
            inputEnded_ = got == 0;
        }
        left_ = 0;
        return true;
    }

    std::unique_ptr<EntryLayer> inner_;
    std::vector<unsigned char> input_;
    EntryFault& fault_;
    bool inputEnded_ = false;
    bool ended_ = false;
};

class Inflater final : public Decompressor {
public:
    // If zlib cannot be set up, the destructor does not run, but the base is already built, so the
    // layers beneath and the libzip entry are still released.
    Inflater(std::unique_ptr<EntryLayer> inner, EntryFault& fault) : Decompressor(std::move(inner), fault) {
        // Negative window bits: raw deflate, as zip stores it.
        if (inflateInit2(&stream_, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    }
    ~Inflater() override { inflateEnd(&stream_); }

private:
    Step decompress(unsigned char* into, std::size_t size, std::size_t& produced) override {
        stream_.next_in = const_cast<unsigned char*>(next_);
        // The cast loses nothing, as left_ is at most one chunk of 65536 bytes.
        stream_.avail_in = static_cast<uInt>(left_);
        stream_.next_out = into;
        // zlib counts in 32 bits. A request for 5 GB is offered as 4294967295 bytes, and the short
        // count that results is allowed by readSome.
        stream_.avail_out = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
        const int result = inflate(&stream_, Z_NO_FLUSH);
        produced = static_cast<std::size_t>(stream_.next_out - into);
        next_ = stream_.next_in;
        left_ = stream_.avail_in;
        if (result == Z_STREAM_END) return Step::End;
        // Z_BUF_ERROR means that no progress was possible this time, not that the data is bad.
        // readSome decides: it fetches more input, or reports damage when there is none.
        return result == Z_OK || result == Z_BUF_ERROR ? Step::Going : Step::Fault;
    }

    z_stream stream_{};
};

class Bunzipper final : public Decompressor {
public:
    Bunzipper(std::unique_ptr<EntryLayer> inner, EntryFault& fault) : Decompressor(std::move(inner), fault) {
        // The zeros ask for no diagnostic output and for the faster of the library's two ways to
        // decompress, which takes more memory.
        if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK) throw std::bad_alloc();
    }
    ~Bunzipper() override { BZ2_bzDecompressEnd(&stream_); }

private:
    Step decompress(unsigned char* into, std::size_t size, std::size_t& produced) override {
        stream_.next_in = reinterpret_cast<char*>(const_cast<unsigned char*>(next_));
        stream_.avail_in = static_cast<unsigned>(left_);
        stream_.next_out = reinterpret_cast<char*>(into);
        stream_.avail_out = static_cast<unsigned>(std::min<std::size_t>(size, UINT32_MAX));
        const int result = BZ2_bzDecompress(&stream_);
        produced = static_cast<std::size_t>(reinterpret_cast<unsigned char*>(stream_.next_out) - into);
        next_ = reinterpret_cast<const unsigned char*>(stream_.next_in);
        left_ = stream_.avail_in;
        if (result == BZ_STREAM_END) return Step::End;
        // Running out of input gives BZ_OK here, so a stream cut short is caught by the progress
        // test in readSome and not by this result.
        return result == BZ_OK ? Step::Going : Step::Fault;
    }

    bz_stream stream_{};
};

// Zip's LZMA: a version, the length of the properties (5) and the
// properties, then the raw stream. liblzma's .lzma decoder takes it behind
// a header of its own made from those properties and the entry's size,
// with or without an end marker.
class LzmaDecoder final : public Decompressor {
public:
    LzmaDecoder(std::unique_ptr<EntryLayer> inner, std::uint64_t size, EntryFault& fault)
        : Decompressor(std::move(inner), fault), size_(size) {
        if (lzma_alone_decoder(&stream_, kMemoryLimit) != LZMA_OK) throw std::bad_alloc();
    }
    ~LzmaDecoder() override { lzma_end(&stream_); }

private:
    static constexpr std::size_t kZipHeader = 9;  // version 2, length 2, properties 5
    // The dictionary the properties ask for is allocated whole, up to 4 GB:
    // it is cut to the entry's size (no match reaches further back), and
    // what an entry claiming gigabytes may still ask is bounded.
    static constexpr std::uint64_t kMemoryLimit = std::uint64_t{320} << 20;
    static constexpr std::uint32_t kSmallestDictionary = 4096;

    Step decompress(unsigned char* into, std::size_t size, std::size_t& produced) override {
        // The nine header bytes are gathered over as many steps as they take, without output,
        // before the decoder sees any of the entry's data.
        if (header_.size() < kZipHeader) return takeHeader();
        // liblzma counts in size_t, so unlike in the other two decompressors neither size needs a
        // cap or a cast.
        stream_.next_in = next_;
        stream_.avail_in = left_;
        stream_.next_out = into;
        stream_.avail_out = size;
        // LZMA_FINISH tells liblzma that no more input will come. It is passed once a read beneath
        // has given 0, when left_ is 0 as well, so the input does not grow after it.
        const lzma_ret result = lzma_code(&stream_, inputEnded() ? LZMA_FINISH : LZMA_RUN);
        produced = static_cast<std::size_t>(stream_.next_out - into);
        next_ = stream_.next_in;
        left_ = stream_.avail_in;
        if (result == LZMA_STREAM_END) return Step::End;
        return result == LZMA_OK || result == LZMA_BUF_ERROR ? Step::Going : Step::Fault;
    }

    Step takeHeader() {
        // If the input comes as 4 bytes and then 60, this takes 4 and then 5, and leaves 55 for
        // the decoder. If it ends before nine, nothing is taken and readSome reports damage.
        const std::size_t taken = std::min(left_, kZipHeader - header_.size());
        header_.insert(header_.end(), next_, next_ + taken);
        next_ += taken;
        left_ -= taken;
        if (header_.size() < kZipHeader) return Step::Going;
        // Bytes 2 and 3 are the length of the properties, low byte first, and must make 5. The
        // version in bytes 0 and 1 is not looked at.
        if (header_[2] != 5 || header_[3] != 0) return Step::BadHeader;
        // The layout of a .lzma header: one byte of coding properties, four of dictionary size and
        // eight of uncompressed size, both low byte first.
        std::array<unsigned char, 13> alone{};
        std::copy(header_.begin() + 4, header_.end(), alone.begin());
        std::uint32_t dictionary = 0;
        // Bytes 00 00 10 00 give 0x00100000, a dictionary of 1 MB.
        for (int at = 0; at < 4; ++at) dictionary |= std::uint32_t{alone[1 + at]} << (8 * at);
        // An entry of 1000000 bytes that asks for 16 MB gets 1000000, and one of 100 bytes gets
        // 4096. A request already below that bound stands as it is.
        dictionary = static_cast<std::uint32_t>(
            std::min<std::uint64_t>(dictionary, std::max<std::uint64_t>(size_, kSmallestDictionary)));
        for (int at = 0; at < 4; ++at) alone[1 + at] = static_cast<unsigned char>(dictionary >> (8 * at));
        for (int at = 0; at < 8; ++at) alone[5 + at] = static_cast<unsigned char>(size_ >> (8 * at));
        // The header gives no output, but liblzma takes input only while
        // there is room for some.
        unsigned char room = 0;
        stream_.next_in = alone.data();
        stream_.avail_in = alone.size();
        stream_.next_out = &room;
        stream_.avail_out = 1;
        const lzma_ret result = lzma_code(&stream_, LZMA_RUN);
        // The whole header must be taken now, because alone is gone after the return and the next
        // step points next_in at the entry's own data.
        return result == LZMA_OK && stream_.avail_in == 0 ? Step::Going : Step::BadHeader;
    }

    std::uint64_t size_;
    std::vector<unsigned char> header_;
    lzma_stream stream_ = LZMA_STREAM_INIT;
};

// The check sum of everything the layer beneath gives, compared at its end.
class CrcCheck final : public EntryLayer {
public:
    CrcCheck(std::unique_ptr<EntryLayer> inner, std::uint32_t expected, EntryFault& fault)
        : inner_(std::move(inner)), expected_(expected), fault_(fault) {}

    std::int64_t readSome(unsigned char* into, std::size_t size) override {
        const std::int64_t got = inner_->readSome(into, size);
        // Summed over what this layer hands out, in the order it is read; crc32_z takes a size_t,
        // so a large read needs no splitting.
        if (got > 0) crc_ = crc32_z(crc_, into, static_cast<std::size_t>(got));
        // The comparison is made by the read that finds the end, so a caller that stops after the
        // last byte, without reading on to the 0, does not get it. A request for no bytes also
        // gives 0 and must not pass for the end.
        if (got == 0 && size > 0 && crc_ != expected_) {
            fault_ = EntryFault::Crc;
            return -1;
        }
        return got;
    }

private:
    std::unique_ptr<EntryLayer> inner_;
    std::uint32_t expected_;
    EntryFault& fault_;
    // The starting value of zlib's sum, which is 0, so an empty entry passes when 0 is expected.
    uLong crc_ = crc32_z(0, nullptr, 0);
};

}  // namespace

std::string faultSign(EntryFault fault) {
    switch (fault) {
        case EntryFault::Read:
            return "its stored bytes do not read";
        case EntryFault::StoredEnd:
            return "its stored bytes end before the size its directory states";
        case EntryFault::WrongKey:
            return "the key is wrong";
        case EntryFault::Authentication:
            return "its authentication code does not match";
        case EntryFault::Damaged:
            return "its data does not decompress";
        case EntryFault::LzmaHeader:
            return "its LZMA header is not valid";
        case EntryFault::Crc:
            return "its check sum does not match";
        // None leaves the switch for the general sentence below, which serves when no layer has
        // set a fault. With no default label, compilers can warn about a new fault that has no
        // text.
        case EntryFault::None:
            break;
    }
    return "it does not read to its end";
}

// storedBytesFlags and entryLayers both go by this test and must agree: bytes fetched still
// enciphered need the deciphering layer, and bytes libzip has deciphered must not get it.
bool isAesCipher(std::uint16_t cipher) {
    return cipher == ZIP_EM_AES_128 || cipher == ZIP_EM_AES_192 || cipher == ZIP_EM_AES_256;
}

// Also names methods that compressionSupported refuses. One not listed, such as 200, gives "number
// 200".
std::string compressionName(std::uint16_t method) {
    switch (method) {
        case ZIP_CM_STORE:
            return "Store";
        case ZIP_CM_SHRINK:
            return "Shrink";
        case ZIP_CM_REDUCE_1:
        case ZIP_CM_REDUCE_2:
        case ZIP_CM_REDUCE_3:
        case ZIP_CM_REDUCE_4:
            return "Reduce";
        case ZIP_CM_IMPLODE:
            return "Implode";
        case ZIP_CM_DEFLATE:
            return "Deflate";
        case ZIP_CM_DEFLATE64:
            return "Deflate64";
        case ZIP_CM_PKWARE_IMPLODE:
            return "PKWARE DCL Implode";
        case ZIP_CM_BZIP2:
            return "BZip2";
        case ZIP_CM_LZMA:
            return "LZMA";
        case ZIP_CM_TERSE:
            return "IBM TERSE";
        case ZIP_CM_LZ77:
            return "IBM LZ77";
        case ZIP_CM_LZMA2:
            return "LZMA2";
        case 93:
            return "Zstandard";
        case 94:
            return "MP3";
        case ZIP_CM_XZ:
            return "XZ";
        case ZIP_CM_JPEG:
            return "JPEG";
        case ZIP_CM_WAVPACK:
            return "WavPack";
        case ZIP_CM_PPMD:
            return "PPMd";
        default:
            return "number " + std::to_string(method);
    }
}

// Keep in step with the switch in entryLayers: a method accepted here without a case there would
// be handed out still compressed.
bool compressionSupported(std::uint16_t method) {
    return method == ZIP_CM_STORE || method == ZIP_CM_DEFLATE || method == ZIP_CM_BZIP2 || method == ZIP_CM_LZMA;
}

std::string cipherName(std::uint16_t cipher) {
    switch (cipher) {
        case ZIP_EM_TRAD_PKWARE:
            return "traditional PKWARE";
        case ZIP_EM_AES_128:
            return "AES-128";
        case ZIP_EM_AES_192:
            return "AES-192";
        case ZIP_EM_AES_256:
            return "AES-256";
        // libzip tells no other cipher apart, PKWARE's strong encryption
        // among them.
        case ZIP_EM_UNKNOWN:
            return "unknown to libzip";
        default:
            return "number " + std::to_string(cipher);
    }
}

// AES is deciphered by aesDecipher, so it does not depend on how libzip was built. The traditional
// cipher does, and the 0 asks libzip about decrypting rather than encrypting.
bool cipherSupported(std::uint16_t cipher) {
    // The traditional cipher is libzip's.
    return cipher == ZIP_EM_NONE || isAesCipher(cipher) ||
           (cipher == ZIP_EM_TRAD_PKWARE && zip_encryption_method_supported(cipher, 0));
}

// The flags with which the entry given to entryLayers must be opened. ZIP_FL_ENCRYPTED leaves the
// bytes both enciphered and compressed; ZIP_FL_COMPRESSED skips libzip's decompression but not its
// deciphering, so a traditional cipher is undone before StoredBytes reads.
zip_flags_t storedBytesFlags(const EntryFacts& facts) {
    return isAesCipher(facts.cipher) ? ZIP_FL_ENCRYPTED : ZIP_FL_COMPRESSED;
}

// Takes over stored, which is closed when the returned stack is destroyed. The method and cipher
// should have passed compressionSupported and cipherSupported, as nothing here refuses one.
std::unique_ptr<EntryLayer> entryLayers(zip_file_t* stored, const EntryFacts& facts, const char* key,
                                        EntryFault& fault) {
    std::unique_ptr<EntryLayer> layers = std::make_unique<StoredBytes>(stored, facts.storedSize, fault);
    // Zip enciphers data after compressing it, so deciphering has to sit beneath the decompressor.
    if (isAesCipher(facts.cipher)) layers = aesDecipher(std::move(layers), facts.cipher, facts.storedSize, key, fault);
    switch (facts.method) {
        case ZIP_CM_DEFLATE:
            layers = std::make_unique<Inflater>(std::move(layers), fault);
            break;
        case ZIP_CM_BZIP2:
            layers = std::make_unique<Bunzipper>(std::move(layers), fault);
            break;
        case ZIP_CM_LZMA:
            // LZMA alone needs the uncompressed size, which goes into the header made for liblzma
            // and bounds the dictionary.
            layers = std::make_unique<LzmaDecoder>(std::move(layers), facts.size, fault);
            break;
        default:
            break;  // stored
    }
    // Outermost, since a zip entry's check sum is that of its uncompressed content. Without one in
    // the facts, the content is handed out with no such test.
    if (facts.crc) layers = std::make_unique<CrcCheck>(std::move(layers), *facts.crc, fault);
    return layers;
}

}  // namespace tovra::platform::files
