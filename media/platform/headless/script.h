// The headless driver's input script: "FRAME VERB ARGS...", one a line.
#pragma once

#include <functional>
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
void registerVerb(const std::string& verb, VerbParser parser);

}  // namespace tovra::platform::script
