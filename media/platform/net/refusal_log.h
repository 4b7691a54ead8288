// Connections refused beyond the bound, told to the log without letting a
// client that reconnects in a loop grow it: the first refusal a line of
// its own, later ones counted in a line every 10 s at the most.
#pragma once

#include <cstdint>
#include <string>

namespace tovra::platform::net {

class RefusalLog {
public:
    // Refusals beyond that many open connections.
    explicit RefusalLog(int bound);

    // A connection from that peer closed at once, at now (milliseconds).
    void refused(const std::string& peer, std::uint64_t now);
    // Writes the count of refusals since the last line once 10 s have
    // passed, or at once when the network stops (final).
    void flush(std::uint64_t now, bool final = false);

private:
    static constexpr std::uint64_t kInterval = 10'000;

    std::string bound_;  // as the log writes it: "1,024"
    std::uint64_t lastLine_ = 0;
    bool anyLine_ = false;
    long counted_ = 0;  // refusals since the last line
};

}  // namespace tovra::platform::net
