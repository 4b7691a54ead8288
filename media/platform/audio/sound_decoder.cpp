#include "platform/audio/sound_decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/container_header.h"
#include "platform/audio/ogg_pages.h"

namespace tovra::platform::audio {

namespace {

// libsndfile's virtual I/O over the bytes of a file, so that a file read by
// the platform's file layer and an image in memory take the same path.
struct Source {
    std::span<const unsigned char> bytes;
    sf_count_t at = 0;
};

sf_count_t sourceLength(void* user) { return static_cast<sf_count_t>(static_cast<Source*>(user)->bytes.size()); }

// As a file's: a position past the end is one, where reads find nothing.
// libsndfile seeks over the pad byte after a chunk of odd length, which a
// file whose last chunk has none does not hold; refused, it would read on
// from where it stood.
sf_count_t sourceSeek(sf_count_t offset, int whence, void* user) {
    auto* source = static_cast<Source*>(user);
    const sf_count_t length = static_cast<sf_count_t>(source->bytes.size());
    const sf_count_t base = whence == SEEK_CUR ? source->at : whence == SEEK_END ? length : 0;
    if (offset < -base || offset > SF_COUNT_MAX - base) return -1;
    source->at = base + offset;
    return source->at;
}

sf_count_t sourceRead(void* out, sf_count_t count, void* user) {
    auto* source = static_cast<Source*>(user);
    const sf_count_t length = static_cast<sf_count_t>(source->bytes.size());
    const sf_count_t got = std::clamp<sf_count_t>(count, 0, std::max<sf_count_t>(length - source->at, 0));
    // An empty file has no bytes to copy from.
    if (got > 0) std::memcpy(out, source->bytes.data() + source->at, static_cast<std::size_t>(got));
    source->at += got;
    return got;
}

sf_count_t sourceTell(void* user) { return static_cast<Source*>(user)->at; }

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

// Codecs whose last block is padded out to whole samples: their "fact"
// chunk, where there is one, says where the sound ends in it.
bool padsBlocks(const SF_INFO& info) {
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    return subtype == SF_FORMAT_GSM610 || subtype == SF_FORMAT_IMA_ADPCM || subtype == SF_FORMAT_MS_ADPCM;
}

// The padding of the last block is no part of the sound, and a fact chunk
// that ends the sound in that block says where. One that ends it anywhere
// else is a tool's mistake (libsndfile writes half the frames for stereo
// IMA ADPCM): the blocks then play whole.
bool endsInLastBlock(const ContainerHeader& header, sf_count_t paddedFrames) {
    if (!header.factFrames || !header.framesPerBlock || *header.framesPerBlock == 0) return false;
    const sf_count_t fact = *header.factFrames;
    return fact > 0 && fact <= paddedFrames && fact > paddedFrames - static_cast<sf_count_t>(*header.framesPerBlock);
}

}  // namespace

std::optional<std::int64_t> decodeSound(std::span<const unsigned char> file, FrameSink& sink, std::string& failure) {
    const auto failed = [&](std::string reason) {
        failure = std::move(reason);
        return std::nullopt;
    };
    SF_VIRTUAL_IO io{sourceLength, sourceSeek, sourceRead, nullptr, sourceTell};
    Source source{file};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileCloser> sndfile(sf_open_virtual(&io, SFM_READ, &info, &source));
    if (!sndfile) {
        return failed(sf_error(nullptr) == SF_ERR_UNRECOGNISED_FORMAT ? "not a sound (no form that libsndfile reads)"
                                                                      : "damaged");
    }
    if (info.samplerate <= 0) return failed("damaged (no sample rate)");
    if (info.channels != 1 && info.channels != 2) {
        return failed(std::to_string(info.channels) + " channels, where mono and stereo play");
    }
    const int container = info.format & SF_FORMAT_TYPEMASK;
    const ContainerHeader header = readContainerHeader(file, container);
    if (header.statedEnd && *header.statedEnd > file.size()) {
        return failed("damaged (cut short: its header claims " + std::to_string(*header.statedEnd) +
                      " bytes, the file holds " + std::to_string(file.size()) + ")");
    }
    if (container == SF_FORMAT_OGG && !oggEndsWhole(file)) return failed("damaged (cut short)");
    // libsndfile only estimates an MPEG stream's frames from its first
    // frames and the file's size: such a stream is taken as one of no
    // stated length, and keeps the length that decodes.
    const bool claimed = container != SF_FORMAT_MPEG && info.frames > 0 && info.frames < SF_COUNT_MAX;
    const bool factEnds = claimed && padsBlocks(info) && endsInLastBlock(header, info.frames);
    const sf_count_t sounding = factEnds ? *header.factFrames : info.frames;
    if (!sink.begin(info.samplerate, info.channels, claimed ? sounding : kUnknownFrames, failure)) return std::nullopt;
    constexpr sf_count_t kChunkFrames = 16384;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    const bool floatingPoint = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    std::vector<float> floats(floatingPoint ? static_cast<std::size_t>(kChunkFrames * info.channels) : 0);
    std::vector<std::int16_t> chunk(static_cast<std::size_t>(kChunkFrames * info.channels));
    std::int64_t frames = 0;
    for (;;) {
        // libsndfile reads a floating-point file as 16 bits without scaling
        // it: those files are read as floats, from -1 to 1, and scaled here.
        const sf_count_t wanted = factEnds ? std::min<sf_count_t>(kChunkFrames, sounding - frames) : kChunkFrames;
        const sf_count_t got = floatingPoint ? sf_readf_float(sndfile.get(), floats.data(), wanted)
                                             : sf_readf_short(sndfile.get(), chunk.data(), wanted);
        const std::size_t samples = static_cast<std::size_t>(std::max<sf_count_t>(got, 0) * info.channels);
        if (floatingPoint) {
            std::transform(
                floats.begin(), floats.begin() + static_cast<std::ptrdiff_t>(samples), chunk.begin(), [](float sample) {
                    return static_cast<std::int16_t>(std::lrint(std::clamp(sample * 32768.0f, -32768.0f, 32767.0f)));
                });
        }
        if (samples > 0 && !sink.take({chunk.data(), samples}, failure)) return std::nullopt;
        frames += std::max<sf_count_t>(got, 0);
        if (got < wanted || (factEnds && frames == sounding)) break;
    }
    if (sf_error(sndfile.get()) != SF_ERR_NO_ERROR) return failed("damaged");
    if (frames == 0) return failed("empty");
    // A stream that ends before the frames its header announced is cut short.
    if (claimed && frames < sounding) return failed("damaged (cut short)");
    return frames;
}

}  // namespace tovra::platform::audio
