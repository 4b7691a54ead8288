/*
 * Gives the tests a scratch directory, starts the platform or the whole game window in it, and
 * steps frames by hand. The constructor builds the directory and enters it, schedule() and seed()
 * store values, and startPlatform() turns them into a script file and environment variables that
 * must exist before the platform starts. Each frame() then advances the counter that runTo()
 * compares with. The card table, pictures, players and window are globals shared between sessions,
 * so the destructor has to undo what a test did to them.
 */
#include "game_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/Input.h"
#include "framework/Module.h"
#include "framework/Window.h"
#include "game/Card.h"
#include "game/GameWindow.h"
#include "tovra_media.h"

namespace fs = std::filesystem;

// The cast is needed because char8_t is a type of its own; the bytes are copied unchanged up to
// the terminating null.
std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string database(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<card>\n" + body + "</card>\n";
}

// Values go into the attributes unescaped, so a text with a quote or an ampersand must already be
// written as XML.
std::string hero(const std::string& name, const std::string& type, int hp, int ap, const std::string& picture,
                 const std::string& salute) {
    return "<hero name=\"" + name + "\" type=\"" + type + "\" hp=\"" + std::to_string(hp) + "\" ap=\"" +
           std::to_string(ap) + "\" dp=\"5\" agl=\"100\">\n" + "  <image file=\"" + picture + "\"/>\n" +
           "  <salute text=\"" + salute + "\"/>\n  <attack text=\"at\"/>\n  <defense text=\"de\"/>\n" +
           "  <shield text=\"sh\"/>\n  <win text=\"wi\"/>\n  <lose text=\"lo\"/>\n</hero>\n";
}

// Five keys with first 3 and gap 2 fall on frames 3, 5, 7, 9 and 11. As a key goes up one frame
// after it goes down, a gap of 2 leaves a released frame between two presses of the same key.
std::vector<Press> presses(const std::vector<std::string>& keys, int first, int gap) {
    std::vector<Press> result;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        result.push_back({keys[i], first + static_cast<int>(i) * gap});
    }
    return result;
}

// Needs a loaded card table with at least four entries from each index; equal indexes give both
// sides copies of the same cards.
void chooseHeroes(std::size_t playerFirst, std::size_t opponentFirst) {
    const std::size_t firsts[] = {playerFirst, opponentFirst};
    for (int side = 0; side < 2; ++side) {
        Player& participant = players[side];
        for (std::size_t i = 0; i < 4; ++i) {
            participant.cards.append(cardTable[firsts[side] + i]);
        }
        // Runs after the hand is complete, because the slots point into the hand itself and not
        // into the card table.
        for (std::size_t round = 0; round < 3; ++round) {
            participant.heroes[round] = &participant.cards[round];
        }
    }
}

GameSession::GameSession(const char* dataXml) {
    previousDirectory = fs::current_path().string();
    // A writable array, since mkdtemp replaces the X characters in place.
    char pattern[] = "/tmp/tovra_game_test.XXXXXX";
    directory = mkdtemp(pattern);
    fs::create_directory_symlink(fs::path(TOVRA_ASSETS_DIR) / "image", fs::path(directory) / "image");
    if (dataXml != nullptr) {
        fs::create_directory(fs::path(directory) / "xml");
        std::ofstream(fs::path(directory) / "xml" / "data.xml", std::ios::binary) << dataXml;
    }
    fs::current_path(directory);
}

GameSession::~GameSession() {
    // A failed ASSERT can leave a test in the middle of a capture; ending it here gives later
    // tests their console back.
    if (capturing) {
        endCapture();
    }
    if (gameUp) {
        GameWindow::instance().exit();
    } else {
        // Without the window's exit() nobody else gives back pictures loaded by
        // loadCardDatabase(). Calling release() until it returns false covers repeated loads, and
        // has to happen before the list is cleared and the platform closed.
        for (std::size_t i = 0; i < cardImages.size(); ++i) {
            while (cardImages[i].release()) {
            }
        }
    }
    cardTable.clear();
    cardImages.clear();
    cardCount = 0;
    players[0].reset();
    players[1].reset();
    Tovra::Window::running = true;
    if (platformUp) {
        dxlib_window_exit();
    }
    unsetenv("TOVRA_MEDIA_SCRIPT");
    // Leave the scratch directory before deleting it. remove_all deletes the image link itself and
    // does not follow it into the real assets.
    fs::current_path(previousDirectory);
    fs::remove_all(directory);
}

// Appends, so several calls add up; startPlatform() writes the list out, so later additions miss
// the script.
void GameSession::schedule(const std::vector<Press>& presses) {
    keys.insert(keys.end(), presses.begin(), presses.end());
}

void GameSession::seed(unsigned value) { randomSeed = value; }

void GameSession::startPlatform() {
    std::ofstream script(fs::path(directory) / "keys.script");
    for (const Press& press : keys) {
        // A press of "return" at frame 3 becomes "3 key return down" and "4 key return up".
        script << press.frame << " key " << press.key << " down\n"
               << press.frame + 1 << " key " << press.key << " up\n";
    }
    // Closing flushes the script to disk before the platform is started with its path.
    script.close();
    setenv("TOVRA_MEDIA_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("TOVRA_MEDIA_SEED", std::to_string(randomSeed).c_str(), 1);
    setenv("TOVRA_MEDIA_SCRIPT", (fs::path(directory) / "keys.script").c_str(), 1);
    GameWindow& window = GameWindow::instance();
    Tovra::Window::active = &window;
    Tovra::WindowSettings settings;
    window.configure(settings);
    // On failure the ASSERT returns here with platformUp still false, so the destructor does not
    // close a platform that never opened.
    ASSERT_EQ(dxlib_window_init(settings.width, settings.height, settings.title.c_str(), settings.iconId,
                                settings.windowed, settings.resizable, settings.visible, settings.writeLog),
              0);
    platformUp = true;
    // As at program start: nothing has been given to the platform yet.
    Tovra::lastBlendAlpha = 0;
    Tovra::applyBlendAlpha(255);
    Tovra::Input::setup();
}

void GameSession::startGame() {
    startPlatform();
    GameWindow::instance().init();
    gameUp = true;
}

// The message pump comes first, so that refresh() sees this frame's script keys and update() can
// act on them before draw() shows the result.
void GameSession::frame() {
    ASSERT_EQ(dxlib_window_update(), 0);
    Tovra::Input::refresh();
    GameWindow& window = GameWindow::instance();
    Tovra::UpdateContext updateContext;
    window.update(updateContext);
    Tovra::DrawContext drawContext;
    window.draw(drawContext);
    dxlib_window_render();
    ++frames;
}

// Takes an absolute frame number: after runTo(2), runTo(3) runs one frame, and a number already
// reached runs none.
void GameSession::runTo(int last) {
    while (frames < last) {
        frame();
    }
}

void GameSession::beginCapture() {
    // Pushes out text buffered earlier so that it does not end up in the capture.
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    capturing = true;
}

std::string GameSession::endCapture() {
    capturing = false;
    return testing::internal::GetCapturedStdout();
}

GameSession::Pixel GameSession::pixel(int x, int y) const {
    const fs::path path = fs::path(directory) / "pixel.bmp";
    EXPECT_EQ(dxlib_window_write_screen_image_bmp(x, y, x + 1, y + 1, path.c_str()), 0);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // One 24-bit pixel needs 57 bytes: 14 for the file header, 40 for the info header and 3 for
    // the colour.
    if (bytes.size() < 57) {
        ADD_FAILURE() << "no capture at " << x << ", " << y;
        return {};
    }
    // The start of the pixel data is stored little-endian from byte 10; its two low bytes suffice
    // for so small a file, for example 54, 0 for offset 54.
    const std::size_t offset = static_cast<unsigned char>(bytes[10]) | static_cast<unsigned char>(bytes[11]) << 8;
    auto byte = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(bytes[offset + at])); };
    // BMP stores blue, green, red, hence the reversed order.
    return {byte(2), byte(1), byte(0)};
}
