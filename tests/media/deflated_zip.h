// Zip archives of one deflated entry written by hand, streamed from a
// generator, so that an entry of hundreds of megabytes costs a few hundred
// kilobytes on disk and nothing in memory, and its directory may state a
// size other than what inflates (which libzip will not write).
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tovra::test {

// Fills the buffer with the entry's next bytes; the count, 0 at the end.
using EntryBytes = std::function<std::size_t(unsigned char* into, std::size_t room)>;

// An archive at path with one entry of that name holding what bytes()
// gives, its sizes in both headers as they are, or the uncompressed one as
// statedSize says. False when it cannot be written.
inline bool writeDeflatedZip(const std::string& path, const std::string& name, const EntryBytes& bytes,
                             std::optional<std::uint32_t> statedSize = std::nullopt) {
    std::vector<unsigned char> compressed;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    std::vector<unsigned char> chunk(1 << 20), out(1 << 16);
    std::uint32_t crc = crc32(0, nullptr, 0);
    std::uint64_t size = 0;
    for (bool last = false; !last;) {
        const std::size_t got = bytes(chunk.data(), chunk.size());
        last = got == 0;
        crc = crc32(crc, chunk.data(), static_cast<uInt>(got));
        size += got;
        stream.next_in = chunk.data();
        stream.avail_in = static_cast<uInt>(got);
        do {
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.insert(compressed.end(), out.data(), stream.next_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::vector<unsigned char> archive;
    const auto put = [&archive](std::uint64_t value, int bytesLong) {
        for (int byte = 0; byte < bytesLong; ++byte) archive.push_back(static_cast<unsigned char>(value >> 8 * byte));
    };
    const std::uint32_t stated = statedSize.value_or(static_cast<std::uint32_t>(size));
    // Version 2.0, no flags, deflated, no time; the same facts in the local
    // header and in the directory.
    const auto facts = [&] {
        put(20, 2), put(0, 2), put(8, 2), put(0, 4), put(crc, 4), put(compressed.size(), 4), put(stated, 4);
        put(name.size(), 2), put(0, 2);
    };
    put(0x04034b50, 4);
    facts();
    archive.insert(archive.end(), name.begin(), name.end());
    archive.insert(archive.end(), compressed.begin(), compressed.end());
    const std::size_t directory = archive.size();
    put(0x02014b50, 4);
    put(20, 2);  // made by
    facts();
    put(0, 2), put(0, 2), put(0, 2), put(0, 4), put(0, 4);  // comment, disk, attributes, local header at 0
    archive.insert(archive.end(), name.begin(), name.end());
    const std::size_t directorySize = archive.size() - directory;
    put(0x06054b50, 4), put(0, 2), put(0, 2), put(1, 2), put(1, 2), put(directorySize, 4), put(directory, 4), put(0, 2);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    return static_cast<bool>(file);
}

// That many bytes, the header first and then fill.
inline EntryBytes headerThenFill(std::vector<unsigned char> header, std::uint64_t total, unsigned char fill) {
    return [header = std::move(header), total, fill, at = std::uint64_t{0}](unsigned char* into,
                                                                            std::size_t room) mutable {
        const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(room, total - at));
        for (std::size_t i = 0; i < got; ++i, ++at) into[i] = at < header.size() ? header[at] : fill;
        return got;
    };
}

}  // namespace tovra::test
