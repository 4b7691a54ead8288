#include <cstdio>
#include <cstring>

#include "framework/Console.h"
#include "game/GameWindow.h"
#include "tovra_media.h"

// The game and its library are released together, so the library's version
// is the game's.
#define TOVRA_GAME_TEXT(x) #x
#define TOVRA_GAME_VERSION_TEXT(major, minor, patch) \
    TOVRA_GAME_TEXT(major) "." TOVRA_GAME_TEXT(minor) "." TOVRA_GAME_TEXT(patch)

namespace {

constexpr const char* version =
    TOVRA_GAME_VERSION_TEXT(TOVRA_MEDIA_VERSION_MAJOR, TOVRA_MEDIA_VERSION_MINOR, TOVRA_MEDIA_VERSION_PATCH);

constexpr const char* usage = "usage: tovra_game [--help | --version]\n";

// Plain ASCII: the source's literals are code page 932 in this program, and a
// terminal shows ASCII alike in either.
constexpr const char* help =
    "Pomurin card game: draw four cards, line up three heroes and face the\n"
    "computer. Return goes on, the arrow keys choose (or pad 1's first button and\n"
    "directions); Alt+Return or F11 switches to full screen; close the window to\n"
    "quit.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "See tovra_game(6) for the keys, the files and the exit statuses.\n";

bool isOption(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && isOption(argv[1], "--help")) {
        std::fputs(usage, stdout);
        std::fputs(help, stdout);
        return 0;
    }
    if (argc == 2 && isOption(argv[1], "--version")) {
        std::printf("tovra_game %s\n", version);
        return 0;
    }
    if (argc > 1) {
        // Either option stands alone: after one of them, the next argument is the fault.
        const bool firstKnown = isOption(argv[1], "--help") || isOption(argv[1], "--version");
        std::fprintf(stderr, "tovra_game: unknown argument '%s'\n%s", argv[firstKnown ? 2 : 1], usage);
        return 2;
    }

    Tovra::Console::writeLine("デバッグ情報");
    GameWindow& window = GameWindow::instance();
    // A game whose window could not be made has failed, however its frames went.
    const bool started = window.run();
    return started ? window.exitStatus() : 1;
}
