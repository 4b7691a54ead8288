// A recording stand-in for the dxlib_* interface, for the framework's tests:
// every call the framework makes is recorded with its arguments in order, and
// results come from the settings below.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace dxlib_double {

struct Call {
    std::string name;       // the export's name without "dxlib_"
    std::vector<int> args;  // integer arguments in order
    std::string text;       // the text argument, as bytes, where there is one
};

struct Settings {
    int windowInitResult = 0;
    // Result of the n-th call of dxlib_window_update, counted from 1.
    std::function<int(int)> windowUpdate = [](int) { return 0; };
    std::map<std::string, int> imageHandles;  // by path; a path not listed loads as -1
    int imageFreeResult = 0;
    int imageDrawResult = 0;
    int fontHandle = 1;
    int fontWidthPerByte = 10;  // dxlib_font_get_width: length times this, -1 for handle -1
    std::array<char, 256> keys{};
    int mouseX = 0;
    int mouseY = 0;
    int mouseLeft = 0;
    int mouseMiddle = 0;
    int mouseRight = 0;
    int joypadCount = 0;
    std::function<int(int, int)> joypadButton = [](int, int) { return 0; };
};

extern Settings settings;
extern std::vector<Call> calls;
extern void (*deviceLostCallback)();

// Clears the record and the registered callback and restores default settings.
void reset();

// The names of the recorded calls, in order, without the ones listed in skip.
std::vector<std::string> names(const std::vector<std::string>& skip = {});
std::vector<Call> callsNamed(const std::string& name);

// Records an event of the test's own (a module's pass, a scene's enter)
// among the calls, so that orders across both can be checked.
void note(const std::string& name);

// window_update reports 0 for the first frames calls, then -1.
void quitAfter(int frames);

}  // namespace dxlib_double
