// What a sound file's container says of itself, read from its bytes:
// libsndfile shortens a file whose header claims more than it holds and
// reads what is there, and it pads a block codec's last block out to whole
// samples, so that neither a file cut short nor a sound's stated length can
// be had from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace tovra::platform::audio {

struct ContainerHeader {
    // Where the container's chunks (or its data) end by the lengths its
    // header gives, the pad byte after a last chunk of odd length left out
    // (old tools did not write it). Nothing for a container that does not
    // say, or says that its data runs to the end of the file.
    std::optional<std::uint64_t> statedEnd;
    // The frames a "fact" chunk states (WAVE, RF64 and Wave64).
    std::optional<std::uint32_t> factFrames;
    // The frames in each block of a block codec, from the "fmt " chunk's
    // extension (GSM 6.10, IMA and MS ADPCM write it).
    std::optional<std::uint32_t> framesPerBlock;
};

// For a file that libsndfile took for that container (its SF_FORMAT_*
// type): WAVE (RIFF and RF64), Wave64, AIFF and 8SVX or 16SV (IFF), Sun AU,
// Creative Voice, AVR, NIST SPHERE, Akai MPC 2000 and Psion A-law; any
// other gives an empty header.
ContainerHeader readContainerHeader(std::span<const unsigned char> file, int container);

}  // namespace tovra::platform::audio
