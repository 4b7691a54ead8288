// TOVRA_MEDIA_RECORD: the window's input written down as a script that
// replays it, frame for frame, through TOVRA_MEDIA_SCRIPT.
//
// The first line is the seed init used; then each command on the frame its
// input arrived in, and only what changed, so an idle minute costs nothing.
// Every line is assembled whole and written at once, so a program that
// crashes leaves a script that replays up to its last frame; a write that
// fails (a full disk) cuts the file back to its last whole line and stops
// the recording. Nothing goes in but the input itself: no path, no text.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tovra::platform::script {

class Recorder {
public:
    Recorder() = default;
    ~Recorder() { close(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Starts a recording of a window of that size. False, and the log says
    // why, when the file cannot be made; the program runs on unrecorded.
    bool open(const std::string& path, std::uint32_t seed, int windowWidth, int windowHeight);
    void close();
    bool recording() const { return descriptor_ >= 0; }

    // The update whose input is recorded from now on: input that comes
    // between two updates is replayed by the next one.
    void setFrame(long update);

    // What the input brought, each written as the script command that
    // replays it. Pads are told apart by an id of the device layer's own and
    // written under the number they have while connected.
    void key(int code, bool down);
    void pointer(int x, int y);
    void mouseButton(const char* name, bool down);
    void wheel(float notches);
    // The pads connected now, in the order they are numbered: those gone are
    // written as disconnected, then those new as connected.
    void padsConnected(const std::vector<int>& ids, const std::function<bool(int id)>& isController);
    void padButton(int id, int button, bool down);
    void padDirections(int id, bool up, bool down, bool left, bool right);
    // Unless the window was last recorded at that size: a resize that a
    // replayed command asked for is written when it is asked, and not again
    // when the window system reports it frames later.
    void windowSize(int width, int height);
    void focusLost();
    void quit();

private:
    struct Pad {
        int id;
        std::string directions = "none";
    };

    // The number pads are written under: 1 and up in the order they came,
    // later ones moving up when one goes, as the joypad exports count them.
    int padNumber(int id) const;
    void write(const std::string& command);
    void writeLine(const std::string& line);
    void flushPointer();

    int descriptor_ = -1;
    off_t written_ = 0;  // bytes of whole lines in the file
    long frame_ = 1;
    std::vector<bool> keysDown_;
    int pointerX_ = 0, pointerY_ = 0;  // where the recording last put it
    // The pointer's last move of the frame: only where it came to rest counts.
    int pendingX_ = 0, pendingY_ = 0;
    bool pointerMoved_ = false;
    std::vector<Pad> pads_;
    int windowWidth_ = 0, windowHeight_ = 0;
    bool quit_ = false;
};

}  // namespace tovra::platform::script
