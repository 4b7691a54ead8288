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
#include <vector>

namespace tovra::platform::script {

using Args = std::vector<std::string>;

// What a parsed command does when its frame comes.
using Action = std::function<void()>;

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

// Each family's verbs, in a table kept in the file of the family they drive,
// so that a new verb is one line there: keys, mouse and pads in
// input/input_verbs.cpp; the window's size, focus, quit, capture and device
// loss in video/window_verbs.cpp. The player knows every verb of these tables.
std::span<const Verb> inputVerbs();
std::span<const Verb> windowVerbs();

// Adds a verb beside the tables' (or replaces one of the same name).
void registerVerb(const std::string& verb, VerbParser parser, Counts counts = Counts::updates);

// The word the key verb takes for that key code: the key's name as in
// dxlib_key_NAME, or the code in hex where no key is named.
std::string keyWord(int code);
// A word of the script in quotes for a fault message: at most its first
// kQuotedLength bytes, then "..." when there was more, so that a huge word
// does not flood standard error.
constexpr std::size_t kQuotedLength = 40;
std::string quoted(const std::string& word);

// Parses a whole number within low..high, as verbs take their arguments.
bool parseInt(const std::string& word, int low, int high, int& number);

class Player {
public:
    // Reads a script. False, with "FILE:LINE: fault" (or "FILE: fault" when
    // it cannot be read) in error; the player is then empty.
    bool load(const std::string& path, std::string& error);
    bool parse(std::istream& in, const std::string& name, std::string& error);
    void clear();

    // Runs the commands of that update, or of that render.
    void runUpdate(long update);
    void runRender(long render);
    // The seed of the script's seed line, if it has one.
    std::optional<std::uint32_t> seed() const { return seed_; }

private:
    std::multimap<long, Action> atUpdate_, atRender_;
    std::optional<std::uint32_t> seed_;
};

Player& player();

}  // namespace tovra::platform::script
