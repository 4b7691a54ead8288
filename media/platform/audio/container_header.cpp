#include "platform/audio/container_header.h"

#include <algorithm>
#include <cstring>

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
constexpr ChunkForm kWave64{40, 16, 8, false, true, 8};
constexpr ChunkForm kIff{12, 4, 4, true, false, 2};

// RF64 keeps the lengths beyond 4 GiB in its "ds64" chunk, and writes
// 0xFFFFFFFF in the 32-bit field of the chunk that has it.
constexpr std::uint64_t kLengthInDs64 = 0xFFFFFFFF;

ContainerHeader walkChunks(std::span<const unsigned char> file, const ChunkForm& form, bool rf64) {
    ContainerHeader header;
    const std::size_t chunkHeader = form.idBytes + static_cast<std::size_t>(form.lengthBytes);
    std::uint64_t end = form.firstChunk;
    std::optional<std::uint64_t> ds64Data;
    // A chunk whose header does not fit in what is left is no chunk: the
    // few bytes some tools leave at the end.
    for (std::uint64_t at = form.firstChunk; at + chunkHeader <= file.size();) {
        const std::size_t start = static_cast<std::size_t>(at);
        const std::size_t lengthAt = start + form.idBytes;
        std::uint64_t length =
            form.bigEndian ? big(file, lengthAt, form.lengthBytes) : little(file, lengthAt, form.lengthBytes);
        if (form.lengthCountsHeader) {
            if (length < chunkHeader) return {};  // no chunk is shorter than its header
            length -= chunkHeader;
        }
        const std::uint64_t body = at + chunkHeader;
        if (rf64 && named(file, start, "ds64") && body + 16 <= file.size()) ds64Data = little(file, body + 8, 8);
        if (rf64 && named(file, start, "data") && length == kLengthInDs64 && ds64Data) length = *ds64Data;
        if (named(file, start, "fact") && length >= 4 && body + 4 <= file.size())
            header.factFrames = static_cast<std::uint32_t>(little(file, static_cast<std::size_t>(body), 4));
        // WAVEFORMATEX: tag, channels, rate, bytes a second, block size,
        // bits, extension size, then the frames a block.
        if (named(file, start, "fmt ") && !form.bigEndian && length >= 20 && body + 20 <= file.size())
            header.framesPerBlock = static_cast<std::uint32_t>(little(file, static_cast<std::size_t>(body) + 18, 2));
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

const unsigned char kWave64Riff[16] = {'r',  'i',  'f',  'f',  0x2E, 0x91, 0xCF, 0x11,
                                       0xA5, 0xD6, 0x28, 0xDB, 0x04, 0xC1, 0x00, 0x00};

}  // namespace

ContainerHeader readContainerHeader(std::span<const unsigned char> file) {
    if (named(file, 0, "RIFF") && named(file, 8, "WAVE")) return walkChunks(file, kRiff, false);
    if ((named(file, 0, "RF64") || named(file, 0, "BW64")) && named(file, 8, "WAVE"))
        return walkChunks(file, kRiff, true);
    if (file.size() >= kWave64.firstChunk && std::memcmp(file.data(), kWave64Riff, sizeof kWave64Riff) == 0)
        return walkChunks(file, kWave64, false);
    if (named(file, 0, "FORM") &&
        (named(file, 8, "AIFF") || named(file, 8, "AIFC") || named(file, 8, "8SVX") || named(file, 8, "16SV")))
        return walkChunks(file, kIff, false);
    if (named(file, 0, ".snd")) return {auEnd(file, true), std::nullopt};
    if (named(file, 0, "dns.")) return {auEnd(file, false), std::nullopt};
    return {};
}

}  // namespace tovra::platform::audio
