/*
 * Reads a script into two tables of ready actions, one keyed by update number and one by render
 * number, and runs those of a given frame. Arguments are checked while parsing, by the parser
 * registered for the verb, so a bad script is refused before any command has run. Verbs therefore
 * have to be registered before load() or parse().
 */
#include "platform/script/script.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/log/log.h"
#include "platform/time/random.h"

namespace tovra::platform::script {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        // Only a '#' at the start of a word begins a comment; one inside a word stays part of it.
        if (word[0] == '#') break;
        result.push_back(std::move(word));
    }
    return result;
}

bool parseFrame(const std::string& word, long& frame) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, frame);
    // The whole word must be the number: "12x" stops at the x and is refused, as is frame 0.
    return fault == std::errc{} && stop == end && frame >= 1;
}

void runAt(const std::multimap<long, Action>& actions, long frame, Context& context) {
    // A multimap keeps equal keys in the order they were inserted, which is the order of the file.
    const auto [first, last] = actions.equal_range(frame);
    for (auto command = first; command != last; ++command) command->second(context);
}

}  // namespace

Player::Player() {
    for (const std::span<const Verb> family : {inputVerbs(), windowVerbs()}) {
        // Assigning by name means that a later verb of the same name replaces the earlier one.
        for (const Verb& verb : family) verbs_[verb.name] = {verb.parse, verb.counts};
    }
}

void Player::registerVerb(const std::string& verb, VerbParser parser, Counts counts) {
    verbs_[verb] = {std::move(parser), counts};
}

std::string quoted(const std::string& word) {
    if (word.size() <= kQuotedLength) return "'" + word + "'";
    return "'" + word.substr(0, kQuotedLength) + "...'";
}

// The range is tested after number is set, so number can hold an out-of-range value when this
// returns false; use it only on true.
bool parseInt(const std::string& word, int low, int high, int& number) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, number);
    return fault == std::errc{} && stop == end && number >= low && number <= high;
}

bool Player::load(const std::string& path, std::string& error) {
    // Cleared here as well as in parse(), so that an unreadable file also leaves the player empty.
    clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    const bool parsed = parse(in, path, error);
    if (parsed && !warning_.empty()) log::tell("script " + warning_);
    return parsed;
}

bool Player::parse(std::istream& in, const std::string& name, std::string& error) {
    clear();
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::vector<std::string> command = words(line);
        if (command.empty()) continue;
        // getline meets the end of the file only on a last line without a
        // line end.
        const bool cutShort = in.eof();
        // Gives the value parse() is to return: true for a cut-short last line, keeping the
        // commands before it, and false otherwise, with the player emptied.
        const auto fail = [&](const std::string& fault) {
            const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
            if (cutShort) {
                warning_ = where + "the last line is cut short (" + fault + "); the script ends before it";
                return true;
            }
            error = where + fault;
            clear();
            return false;
        };
        if (command[0] == "seed") {
            // A seed applies at init, so it cannot follow what happens in frames.
            if (!atUpdate_.empty() || !atRender_.empty()) return fail("seed must come before the first frame command");
            std::uint32_t seed = 0;
            if (command.size() != 2 || !time::parseSeed(command[1], seed)) {
                return fail("expected: seed N (a 32-bit number, signed or not)");
            }
            // A further seed line ahead of the commands replaces the earlier seed.
            seed_ = seed;
            continue;
        }
        long frame = 0;
        if (!parseFrame(command[0], frame)) return fail(quoted(command[0]) + " is not a frame number (1 or more)");
        if (command.size() < 2) return fail("a verb is missing after the frame number");
        const std::string& verb = command[1];
        const Args args(command.begin() + 2, command.end());
        const auto found = verbs_.find(verb);
        if (found == verbs_.end()) return fail("unknown verb " + quoted(verb));
        std::string fault;
        // The parser signals a fault by an empty action; its text may be missing, and "bad
        // arguments" then stands in.
        Action action = found->second.parse(args, fault);
        if (!action) return fail(verb + ": " + (fault.empty() ? "bad arguments" : fault));
        (found->second.counts == Counts::renders ? atRender_ : atUpdate_).emplace(frame, std::move(action));
    }
    // getline also ends the loop on a read error, which must not pass for the end of the script.
    if (in.bad()) {
        error = name + ": cannot be read";
        clear();
        return false;
    }
    return true;
}

void Player::clear() {
    atUpdate_.clear();
    atRender_.clear();
    seed_.reset();
    warning_.clear();
}

// Nothing is removed from the tables, so running the same number twice repeats its commands.
void Player::runUpdate(long update, Context& context) { runAt(atUpdate_, update, context); }
void Player::runRender(long render, Context& context) { runAt(atRender_, render, context); }

}  // namespace tovra::platform::script
