/*
 * Limits log lines about refused connections by time, using the caller's clock and a count that
 * refused() raises and flush() writes and clears.
 */
#include "platform/net/refusal_log.h"

#include "platform/log/log.h"

namespace tovra::platform::net {

RefusalLog::RefusalLog(int bound) : bound_(std::to_string(bound)) {
    // Goes from the right, so that a comma put in does not shift the places still to come.
    for (int at = static_cast<int>(bound_.size()) - 3; at > 0; at -= 3)
        bound_.insert(static_cast<std::size_t>(at), ",");
}

void RefusalLog::refused(const std::string& peer, std::uint64_t now) {
    if (counted_ == 0 && (!anyLine_ || now - lastLine_ >= kInterval)) {
        log::write("connection from " + peer + " closed: " + bound_ +
                   " connections are open (those refused after it are counted every 10 s)");
        lastLine_ = now;
        anyLine_ = true;
        return;
    }
    ++counted_;
    flush(now);
}

void RefusalLog::flush(std::uint64_t now, bool final) {
    if (counted_ == 0 || (!final && now - lastLine_ < kInterval)) return;
    // Seconds are rounded up: 2,500 ms is written as 3 s.
    log::write("refused " + std::to_string(counted_) + " connections beyond " + bound_ + " in the last " +
               std::to_string((now - lastLine_ + 999) / 1000) + " s");
    counted_ = 0;
    lastLine_ = now;
}

}  // namespace tovra::platform::net
