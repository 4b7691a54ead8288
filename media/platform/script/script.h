// The input script of TOVRA_MEDIA_SCRIPT, headless or with a real window:
// "FRAME VERB ARGS...", one a line.
//
// Frame N is the N-th dxlib_window_update since init, counted from 1 (for
// capture the N-th dxlib_window_render); its commands run inside that call,
// in the order of the file. Blank lines are skipped, and a word starting
// with '#' comments out the rest of its line. A line "seed N" before the
// first frame command seeds the random generator at init, as a recording
// starts, unless TOVRA_MEDIA_SEED names a seed of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tovra::platform::compositor {
class DrawList;
}
namespace tovra::platform::input {
class Devices;
}
namespace tovra::platform::video {
class Presenter;
}

namespace tovra::platform::script {

class Recorder;

// What the commands drive: the running platform's devices, its frames and
// its recording. Parsing needs none of them.
struct Context {
    input::Devices* input = nullptr;
    video::Presenter* window = nullptr;
    compositor::DrawList* drawing = nullptr;
    Recorder* recorder = nullptr;
};

using Args = std::vector<std::string>;

// What a parsed command does when its frame comes.
using Action = std::function<void(Context&)>;

// Parses the arguments of one verb; on a fault returns an empty Action and
// sets error to a short description.
using VerbParser = std::function<Action(const Args& args, std::string& error)>;

// Which calls a verb's frame numbers count: updates (its commands run inside
// that dxlib_window_update, before events are processed) or renders (inside
// that dxlib_window_render, before the frame is presented).
enum class Counts { updates, renders };

struct Verb {
    const char* name;
    Action (*parse)(const Args& args, std::string& error);
    Counts counts = Counts::updates;
};

// The verbs of each family they drive, in a table each, so that a new verb
// is one line there: keys, mouse and pads in sdl/input_verbs.cpp; the
// window's size, focus, quit, capture and device loss in
// sdl/window_verbs.cpp. A player knows every verb of these tables.
std::span<const Verb> inputVerbs();
std::span<const Verb> windowVerbs();
// A word of the script in quotes for a fault message: at most its first
// kQuotedLength bytes, then "..." when there was more, so that a huge word
// does not flood standard error.
constexpr std::size_t kQuotedLength = 40;
std::string quoted(const std::string& word);

// Parses a whole number within low..high, as verbs take their arguments.
bool parseInt(const std::string& word, int low, int high, int& number);

class Player {
public:
    Player();

    // Adds a verb beside the tables' (or replaces one of the same name).
    void registerVerb(const std::string& verb, VerbParser parser, Counts counts = Counts::updates);

    // Reads a script. False, with "FILE:LINE: fault" (or "FILE: fault" when
    // it cannot be read) in error; the player is then empty. A last line
    // without a line end that does not parse was cut short (a recording on
    // a full disk): it is left out, with "FILE:LINE: ..." in warning, which
    // load() also tells on stderr.
    bool load(const std::string& path, std::string& error);
    bool parse(std::istream& in, const std::string& name, std::string& error);
    const std::string& warning() const { return warning_; }
    void clear();

    // Runs the commands of that update, or of that render.
    void runUpdate(long update, Context& context);
    void runRender(long render, Context& context);
    // The seed of the script's seed line, if it has one.
    std::optional<std::uint32_t> seed() const { return seed_; }

private:
    struct Registered {
        VerbParser parse;
        Counts counts;
    };

    std::unordered_map<std::string, Registered> verbs_;
    std::multimap<long, Action> atUpdate_, atRender_;
    std::optional<std::uint32_t> seed_;
    std::string warning_;
};

}  // namespace tovra::platform::script
