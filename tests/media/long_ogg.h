// A long Ogg Vorbis stream made in a moment: the headers of a short one and
// one of its packets of silence repeated, with the granule positions that a
// stream of that many frames has. Hours of silence take a few megabytes and
// no encoding.
#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <vector>

namespace tovra::test {

// From an Ogg Vorbis file of a few seconds of silence (long blocks in its
// middle), one of about that many frames; empty when it has no such packet.
inline std::vector<unsigned char> lengthenedSilentOgg(const std::vector<unsigned char>& shortOgg, std::int64_t frames) {
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* into = ogg_sync_buffer(&sync, static_cast<long>(shortOgg.size()));
    std::copy(shortOgg.begin(), shortOgg.end(), into);
    ogg_sync_wrote(&sync, static_cast<long>(shortOgg.size()));
    ogg_stream_state in{};
    bool started = false;
    std::vector<std::vector<unsigned char>> packets;
    for (ogg_page page; ogg_sync_pageout(&sync, &page) == 1;) {
        if (!started) ogg_stream_init(&in, ogg_page_serialno(&page));
        started = true;
        ogg_stream_pagein(&in, &page);
        for (ogg_packet packet; ogg_stream_packetout(&in, &packet) == 1;)
            packets.emplace_back(packet.packet, packet.packet + packet.bytes);
    }
    if (started) ogg_stream_clear(&in);
    ogg_sync_clear(&sync);
    if (packets.size() < 16) return {};

    // Between two long blocks of 2048 a packet adds 1024 frames; libvorbis
    // encodes silence at 44.1 kHz in long blocks.
    constexpr std::int64_t kFramesPerPacket = 1024;
    ogg_stream_state out;
    ogg_stream_init(&out, 1);
    std::vector<unsigned char> file;
    const auto write = [&file](const ogg_page& page) {
        file.insert(file.end(), page.header, page.header + page.header_len);
        file.insert(file.end(), page.body, page.body + page.body_len);
    };
    const auto add = [&](std::vector<unsigned char>& bytes, std::int64_t number, std::int64_t granule, bool last) {
        ogg_packet packet{bytes.data(), static_cast<long>(bytes.size()), number == 0, last, granule, number};
        ogg_stream_packetin(&out, &packet);
        ogg_page page;
        // The headers end their own pages, as the format wants.
        if (number < 3) {
            while (ogg_stream_flush(&out, &page)) write(page);
        } else {
            while (last ? ogg_stream_flush(&out, &page) : ogg_stream_pageout(&out, &page)) write(page);
        }
    };
    for (std::int64_t header = 0; header < 3; ++header) add(packets[header], header, 0, false);
    std::vector<unsigned char>& silence = packets[packets.size() / 2];
    const std::int64_t count = frames / kFramesPerPacket + 1;
    for (std::int64_t index = 0; index < count; ++index)
        add(silence, index + 3, index * kFramesPerPacket, index + 1 == count);
    ogg_stream_clear(&out);
    return file;
}

}  // namespace tovra::test
