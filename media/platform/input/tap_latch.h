// Taps shorter than a frame. The devices keep the state that the events
// leave (down or up), and reads are of that state; a key, button or
// direction that went down and up again between two updates would then
// never read down. Latched, it reads down through the reads of one update
// and up from the next.
#pragma once

namespace tovra::platform::input {

// Bits: an integer mask or a std::bitset, one bit for each key or button.
template <typename Bits>
class TapLatch {
public:
    // They went down: they read down at least through the next update.
    void press(const Bits& bits) {
        latched_ |= bits;
        shown_ &= ~bits;
    }
    // Before each update's events: what the last update's reads showed is
    // over. What went down after those events (in a pump between updates)
    // is kept for this one.
    void startUpdate() {
        latched_ &= ~shown_;
        shown_ = Bits{};
    }
    // After each update's events: what is latched now, its reads show.
    void endUpdate() { shown_ = latched_; }
    void clear() { latched_ = shown_ = Bits{}; }

    // To be read as down besides what is down.
    const Bits& latched() const { return latched_; }

private:
    Bits latched_{}, shown_{};
};

}  // namespace tovra::platform::input
