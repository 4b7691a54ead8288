// The script verbs of the window family. Each one pushes the SDL event that
// the real thing would produce, so the pump handles it on the same path.
#include <SDL.h>

#include <charconv>
#include <string_view>

#include "platform/input/input_device.h"
#include "platform/script/script.h"
#include "platform/video/sdl/window.h"
#include "tovra_media.h"

namespace tovra::platform::script {

namespace {

struct KeyName {
    std::string_view name;
    int code;
};

#define TOVRA_KEY_NAME(name, value) {std::string_view(#name).substr(4), value},
constexpr KeyName kKeyNames[] = {TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_KEY_NAME)};
#undef TOVRA_KEY_NAME

// A key export's name without "key_", or a code such as 0x1C or 28.
int keyCode(const std::string& word) {
    for (const KeyName& key : kKeyNames) {
        if (key.name == word) return key.code;
    }
    int code = -1;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* begin = word.data() + (hex ? 2 : 0);
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(begin, end, code, hex ? 16 : 10);
    return fault == std::errc{} && stop == end && code >= 0 && code <= 0xFF ? code : -1;
}

void push(SDL_Event event) { SDL_PushEvent(&event); }

Action parseKey(const std::vector<std::string>& args, std::string& error) {
    if (args.size() != 2 || (args[1] != "down" && args[1] != "up")) {
        error = "expected: key NAME down|up";
        return {};
    }
    const int code = keyCode(args[0]);
    if (code < 0) {
        error = "unknown key '" + args[0] + "'";
        return {};
    }
    const auto scancode = static_cast<SDL_Scancode>(input::scancodeForKeyCode(code));
    if (scancode == SDL_SCANCODE_UNKNOWN) {
        error = "no key of the keyboard has the code of '" + args[0] + "'";
        return {};
    }
    const bool down = args[1] == "down";
    return [scancode, down] {
        SDL_Event event{};
        event.key.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.timestamp = SDL_GetTicks();
        event.key.windowID = sdlWindow() ? SDL_GetWindowID(sdlWindow()) : 0;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        push(event);
    };
}

// A verb without arguments that pushes one event of that type.
VerbParser pushes(SDL_EventType type) {
    return [type](const std::vector<std::string>& args, std::string& error) -> Action {
        if (!args.empty()) {
            error = "takes no arguments";
            return {};
        }
        return [type] {
            SDL_Event event{};
            event.type = type;
            event.common.timestamp = SDL_GetTicks();
            push(event);
        };
    };
}

}  // namespace

void registerWindowVerbs() {
    registerVerb("key", parseKey);
    registerVerb("quit", pushes(SDL_QUIT));
    registerVerb("device-lost", pushes(SDL_RENDER_DEVICE_RESET));
}

}  // namespace tovra::platform::script
