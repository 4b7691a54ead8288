// Runs the game's code on the real tovra_media, headless: a scratch working
// directory shaped like assets/ (the real pictures, a fixture card
// database), the platform brought up with an input script, and frames
// stepped one by one as the main loop steps them.
#pragma once

#include <string>
#include <vector>

// Text as the console writes it (UTF-8), from a u8 literal; the tests'
// ordinary literals are code page 932, as the game's are.
std::string utf8(const char8_t* text);

// A card database document: an XML declaration, then the "card" root around body.
std::string database(const std::string& body);
// One complete hero; extra is appended inside the start tag.
std::string hero(const std::string& name, const std::string& type = "A", int hp = 100, int ap = 10,
                 const std::string& picture = "image/attr.png", const std::string& salute = "hello");

// A key press of the input script: down in one frame, up in the next.
struct Press {
    std::string key;  // as in dxlib_key_NAME: "return", "up", ...
    int frame;        // the dxlib_window_update call that sees it down, counted from 1
};

// Presses of one key every gap frames, the first at frame first.
std::vector<Press> presses(const std::vector<std::string>& keys, int first, int gap);

// Hands as the card draw and the card selection leave them: four table cards
// from each index for each side, the first three as the heroes of rounds 1 to 3.
void chooseHeroes(std::size_t playerFirst, std::size_t opponentFirst);

class GameSession {
public:
    // The working directory becomes a scratch copy of assets/ with dataXml
    // (bytes as given) as its card database; null: no card database at all.
    explicit GameSession(const char* dataXml);
    // Shuts down whatever start brought up, resets the shared game data and
    // returns to the previous working directory.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Before start: keys for the script, and the random seed.
    void schedule(const std::vector<Press>& presses);
    void seed(unsigned value);

    // The platform and the input snapshots, as the main loop sets them up.
    void startPlatform();
    // Also the game window's start-up: background, card database, title scene.
    void startGame();

    // One frame: message pump, input, the game window's update and draw, present.
    void frame();
    // Frames until frameNumber() is last.
    void runTo(int last);
    int frameNumber() const { return frames; }

    // The console output of frames run through capture.
    void beginCapture();
    std::string endCapture();

    // The back buffer's pixel at (x, y) as red, green, blue of RGB565 widened
    // to 8 bits (via a capture of the screen).
    struct Pixel {
        int red, green, blue;
    };
    Pixel pixel(int x, int y) const;

private:
    std::string previousDirectory;
    std::string directory;
    std::vector<Press> keys;
    unsigned randomSeed = 1;
    bool platformUp = false;
    bool gameUp = false;
    bool capturing = false;
    int frames = 0;
};
