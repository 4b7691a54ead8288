#include "platform/script/script.h"

#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace tovra::platform::script {

namespace {

std::unordered_map<std::string, VerbParser>& verbs() {
    static std::unordered_map<std::string, VerbParser> registry;
    return registry;
}

std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        if (word[0] == '#') break;
        result.push_back(std::move(word));
    }
    return result;
}

bool parseFrame(const std::string& word, long& frame) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, frame);
    return fault == std::errc{} && stop == end && frame >= 1;
}

}  // namespace

void registerVerb(const std::string& verb, VerbParser parser) { verbs()[verb] = std::move(parser); }

bool Player::load(const std::string& path, std::string& error) {
    clear();
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    return parse(in, path, error);
}

bool Player::parse(std::istream& in, const std::string& name, std::string& error) {
    clear();
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::vector<std::string> command = words(line);
        if (command.empty()) continue;
        const auto fail = [&](const std::string& fault) {
            error = name + ":" + std::to_string(lineNumber) + ": " + fault;
            clear();
            return false;
        };
        long frame = 0;
        if (!parseFrame(command[0], frame)) return fail("'" + command[0] + "' is not a frame number (1 or more)");
        if (command.size() < 2) return fail("a verb is missing after the frame number");
        const std::string& verb = command[1];
        const std::vector<std::string> args(command.begin() + 2, command.end());
        if (verb == "capture") {
            if (args.size() != 1) return fail("capture takes one path");
            captures_.emplace(frame, args[0]);
            continue;
        }
        const auto found = verbs().find(verb);
        if (found == verbs().end()) return fail("unknown verb '" + verb + "'");
        std::string fault;
        Action action = found->second(args, fault);
        if (!action) return fail(verb + ": " + (fault.empty() ? "bad arguments" : fault));
        actions_.emplace(frame, std::move(action));
    }
    if (in.bad()) {
        error = name + ": cannot be read";
        clear();
        return false;
    }
    return true;
}

void Player::clear() {
    actions_.clear();
    captures_.clear();
}

void Player::runFrame(long frame) {
    const auto [first, last] = actions_.equal_range(frame);
    for (auto command = first; command != last; ++command) command->second();
}

std::vector<std::string> Player::capturesAt(long render) const {
    std::vector<std::string> paths;
    const auto [first, last] = captures_.equal_range(render);
    for (auto capture = first; capture != last; ++capture) paths.push_back(capture->second);
    return paths;
}

Player& player() {
    static Player instance;
    return instance;
}

}  // namespace tovra::platform::script
