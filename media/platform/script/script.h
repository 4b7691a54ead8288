// The headless driver's input script: "FRAME VERB ARGS...", one a line.
//
// Frame N is the N-th dxlib_window_update since init, counted from 1; its
// commands run inside that update before its events are processed, in the
// order of the file. Blank lines are skipped, and a word starting with '#'
// comments out the rest of its line.
#pragma once

#include <functional>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace tovra::platform::script {

// What a parsed command does when its frame comes (inside that
// dxlib_window_update, before events are processed).
using Action = std::function<void()>;

// Parses the arguments of one verb; on a fault returns an empty Action and
// sets error to a short description.
using VerbParser = std::function<Action(const std::vector<std::string>& args, std::string& error)>;

// Families register their verbs (the input family: mouse, wheel, joypad-...).
// Registering a verb again replaces its parser.
void registerVerb(const std::string& verb, VerbParser parser);

// The verbs of the window family: key, quit, device-lost (capture is the
// player's own, since it counts presented frames rather than updates).
void registerWindowVerbs();

class Player {
public:
    // Reads a script. False, with "FILE:LINE: fault" (or "FILE: fault" when
    // it cannot be read) in error; the player is then empty.
    bool load(const std::string& path, std::string& error);
    bool parse(std::istream& in, const std::string& name, std::string& error);
    void clear();

    // Runs the commands of that update.
    void runFrame(long frame);
    // The paths to which the frame of that dxlib_window_render is saved.
    std::vector<std::string> capturesAt(long render) const;

private:
    std::multimap<long, Action> actions_;
    std::multimap<long, std::string> captures_;
};

Player& player();

}  // namespace tovra::platform::script
