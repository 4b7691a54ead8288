#include "platform/audio/container_header.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace tovra::platform::audio {

namespace {

std::uint64_t little(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int byte = size - 1; byte >= 0; --byte) value = value << 8 | bytes[at + static_cast<std::size_t>(byte)];
    return value;
}

std::uint64_t big(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int byte = 0; byte < size; ++byte) value = value << 8 | bytes[at + static_cast<std::size_t>(byte)];
    return value;
}

bool named(std::span<const unsigned char> bytes, std::size_t at, const char* name) {
    return bytes.size() >= at + 4 && std::memcmp(bytes.data() + at, name, 4) == 0;
}

// How one family of chunked containers lays its chunks out.
struct ChunkForm {
    std::size_t firstChunk;  // where the chunks begin, after the file's own header
    std::size_t idBytes;     // 4, or a GUID's 16 whose first 4 bytes name it
    int lengthBytes;         // 4 or 8
    bool bigEndian;
    bool lengthCountsHeader;  // Wave64's lengths count the chunk's own header
    std::uint64_t alignment;  // chunks start at multiples of it
};

constexpr ChunkForm kRiff{12, 4, 4, false, false, 2};
constexpr ChunkForm kRifx{12, 4, 4, true, false, 2};  // RIFF's big-endian twin
constexpr ChunkForm kWave64{40, 16, 8, false, true, 8};
constexpr ChunkForm kIff{12, 4, 4, true, false, 2};

// RF64 keeps the lengths beyond 4 GiB in its "ds64" chunk, and writes
// 0xFFFFFFFF in the 32-bit field of the chunk that has it.
constexpr std::uint64_t kLengthInDs64 = 0xFFFFFFFF;

ContainerHeader walkChunks(std::span<const unsigned char> file, const ChunkForm& form, bool rf64) {
    ContainerHeader header;
    const auto number = [&](std::size_t at, int size) {
        return form.bigEndian ? big(file, at, size) : little(file, at, size);
    };
    const std::size_t chunkHeader = form.idBytes + static_cast<std::size_t>(form.lengthBytes);
    std::uint64_t end = form.firstChunk;
    std::optional<std::uint64_t> ds64Data;
    // A chunk whose header does not fit in what is left is no chunk: the
    // few bytes some tools leave at the end.
    for (std::uint64_t at = form.firstChunk; at + chunkHeader <= file.size();) {
        const std::size_t start = static_cast<std::size_t>(at);
        const std::size_t lengthAt = start + form.idBytes;
        std::uint64_t length = number(lengthAt, form.lengthBytes);
        if (form.lengthCountsHeader) {
            if (length < chunkHeader) return {};  // no chunk is shorter than its header
            length -= chunkHeader;
        }
        const std::uint64_t body = at + chunkHeader;
        if (rf64 && named(file, start, "ds64") && body + 16 <= file.size()) ds64Data = little(file, body + 8, 8);
        if (rf64 && named(file, start, "data") && length == kLengthInDs64 && ds64Data) length = *ds64Data;
        if (named(file, start, "fact") && length >= 4 && body + 4 <= file.size())
            header.factFrames = static_cast<std::uint32_t>(number(static_cast<std::size_t>(body), 4));
        // WAVEFORMATEX: tag, channels, rate, bytes a second, block size,
        // bits, extension size, then the frames a block.
        if (named(file, start, "fmt ") && length >= 20 && body + 20 <= file.size())
            header.framesPerBlock = static_cast<std::uint32_t>(number(static_cast<std::size_t>(body) + 18, 2));
        // Lengths of up to 2^64 are written by no tool; they stand for a
        // file far longer than this one.
        if (length > UINT64_MAX / 2) length = UINT64_MAX / 2;
        end = body + length;
        at = (end + form.alignment - 1) / form.alignment * form.alignment;
    }
    header.statedEnd = end;
    return header;
}

// Sun's AU: ".snd", the data's offset and its length (all ones: not
// stated), big-endian; "dns." the same in little-endian.
std::optional<std::uint64_t> auEnd(std::span<const unsigned char> file, bool bigEndian) {
    if (file.size() < 12) return std::nullopt;
    const auto field = [&](std::size_t at) { return bigEndian ? big(file, at, 4) : little(file, at, 4); };
    const std::uint64_t length = field(8);
    if (length == 0xFFFFFFFF) return std::nullopt;
    return field(4) + length;
}

// Creative Voice: its blocks, each a type and a 24-bit length, from the
// offset its header gives, to a block of type 0 (no length) or the end.
std::optional<std::uint64_t> vocEnd(std::span<const unsigned char> file) {
    if (file.size() < 26) return std::nullopt;
    std::uint64_t end = little(file, 20, 2);
    for (std::uint64_t at = end; at < file.size() && file[static_cast<std::size_t>(at)] != 0;) {
        if (at + 4 > file.size()) return at + 4;
        end = at + 4 + little(file, static_cast<std::size_t>(at) + 1, 3);
        at = end;
    }
    return end;
}

// Audio Visual Research: a header of 128 bytes, whose frames (at 26),
// sample bits (at 14) and stereo flag (at 12) give the data's length.
std::optional<std::uint64_t> avrEnd(std::span<const unsigned char> file) {
    if (file.size() < 128) return std::nullopt;
    const std::uint64_t channels = big(file, 12, 2) ? 2 : 1;
    return 128 + big(file, 26, 4) * (big(file, 14, 2) / 8) * channels;
}

// Akai MPC 2000: a header of 42 bytes, with the stereo flag at 21 and the
// frames at 30 (little-endian), then 16-bit samples.
std::optional<std::uint64_t> mpc2kEnd(std::span<const unsigned char> file) {
    if (file.size() < 42) return std::nullopt;
    return 42 + little(file, 30, 4) * 2 * (file[21] ? 2 : 1);
}

// Psion's A-law: a header of 32 bytes with the samples' count at 18
// (big-endian), a byte each, mono.
std::optional<std::uint64_t> wveEnd(std::span<const unsigned char> file) {
    if (file.size() < 32) return std::nullopt;
    return 32 + big(file, 18, 4);
}

// The decimal number at that place of the text, below 2^32; nothing when
// no digit is there or it is larger.
std::optional<std::uint64_t> numberAt(std::string_view text, std::size_t at) {
    std::uint64_t value = 0;
    const std::size_t first = at;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + static_cast<std::uint64_t>(text[at] - '0');
        if (value > UINT32_MAX) return std::nullopt;
    }
    return at > first ? std::optional(value) : std::nullopt;
}

// NIST SPHERE: "NIST_1A", the header's size on the second line, then lines
// of "name -type value" to "end_head". After the header, sample_count
// frames of channel_count samples of sample_n_bytes bytes, unless the
// samples are compressed (a sample_coding other than pcm).
std::optional<std::uint64_t> nistEnd(std::span<const unsigned char> file) {
    const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
    const std::size_t sizeAt = text.find_first_not_of(' ', 8);
    const std::optional<std::uint64_t> headerSize = numberAt(text, sizeAt == std::string_view::npos ? 8 : sizeAt);
    if (!headerSize) return std::nullopt;
    const std::string_view header = text.substr(0, std::min<std::size_t>(text.size(), *headerSize));
    const auto field = [&](std::string_view name) -> std::optional<std::uint64_t> {
        const std::string key = "\n" + std::string(name) + " -i ";
        const std::size_t at = header.find(key);
        return at == std::string_view::npos ? std::nullopt : numberAt(header, at + key.size());
    };
    if (const std::size_t coding = header.find("\nsample_coding -s"); coding != std::string_view::npos) {
        const std::string_view line = header.substr(coding + 1, header.find('\n', coding + 1) - coding - 1);
        if (line.substr(line.rfind(' ') + 1) != "pcm") return std::nullopt;
    }
    const std::optional<std::uint64_t> frames = field("sample_count"), bytes = field("sample_n_bytes");
    const std::uint64_t channels = field("channel_count").value_or(1);
    if (!frames || !bytes || *bytes > 8 || channels > 64) return std::nullopt;
    return *headerSize + *frames * *bytes * channels;
}

// The header of a container that states only where its data ends.
ContainerHeader endingAt(std::optional<std::uint64_t> end) {
    ContainerHeader header;
    header.statedEnd = end;
    return header;
}

const unsigned char kWave64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

}  // namespace

ContainerHeader readContainerHeader(std::span<const unsigned char> file, int container) {
    switch (container) {
        case SF_FORMAT_WAV:
        case SF_FORMAT_WAVEX:
            if (named(file, 0, "RIFF")) return walkChunks(file, kRiff, false);
            if (named(file, 0, "RIFX")) return walkChunks(file, kRifx, false);
            return {};
        case SF_FORMAT_RF64:
            return named(file, 0, "RF64") || named(file, 0, "BW64") ? walkChunks(file, kRiff, true) : ContainerHeader{};
        case SF_FORMAT_W64:
            return file.size() >= kWave64.firstChunk && std::memcmp(file.data(), kWave64Riff, sizeof kWave64Riff) == 0
                       ? walkChunks(file, kWave64, false)
                       : ContainerHeader{};
        case SF_FORMAT_AIFF:
        case SF_FORMAT_SVX:
            return named(file, 0, "FORM") ? walkChunks(file, kIff, false) : ContainerHeader{};
        case SF_FORMAT_VOC:
            return endingAt(vocEnd(file));
        case SF_FORMAT_AVR:
            return endingAt(avrEnd(file));
        case SF_FORMAT_MPC2K:
            return endingAt(mpc2kEnd(file));
        case SF_FORMAT_WVE:
            return endingAt(wveEnd(file));
        case SF_FORMAT_NIST:
            return endingAt(nistEnd(file));
        case SF_FORMAT_AU:
            if (named(file, 0, ".snd")) return endingAt(auEnd(file, true));
            if (named(file, 0, "dns.")) return endingAt(auEnd(file, false));
            return {};
        default:
            return {};
    }
}

}  // namespace tovra::platform::audio
