// Objects of static storage as the library's sources might hold them: one
// that is listed, constants that hold no state, and three new ones with
// state, which the check must name.
#include <array>

namespace tovra::platform::log {
namespace {
struct State {
    int lines = 0;
};
State& state() {
    static State& log = *new State;
    return log;
}
}  // namespace
int written() { return ++state().lines; }
}  // namespace tovra::platform::log

namespace tovra::platform::audio {
constexpr std::array<int, 3> kRates = {11025, 22050, 44100};
const char* const kNames[] = {"left", "right"};
int mixedFrames = 0;
thread_local int voice = 0;
int frames() {
    static int counted;
    return ++counted + kRates[static_cast<unsigned>(mixedFrames) % 3] + kNames[voice % 2][0];
}
}  // namespace tovra::platform::audio
