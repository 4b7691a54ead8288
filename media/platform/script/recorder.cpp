/*
 * Turns live input into script lines, keeping just enough state (keys held, pads in their numbered
 * order, last pointer place, window size) to write changes alone. A command goes through write,
 * which puts any waiting pointer move in front of it and adds the frame number, and then through
 * writeLine to the file. Pointer moves wait in the pending fields until another command, a new
 * frame or close flushes them. Once a write fails the descriptor is -1, and later calls write
 * nothing until open starts afresh.
 */
#include "platform/script/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/common/float_text.h"
#include "platform/log/log.h"
#include "platform/script/key_names.h"

namespace tovra::platform::script {

namespace {

constexpr int kKeyCodes = 256;

}  // namespace

// Resets every piece of remembered state, so a second recording compares against a fresh start and
// not against the end of the one before.
bool Recorder::open(const std::string& path, std::uint32_t seed, int windowWidth, int windowHeight) {
    close();
    descriptor_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    written_ = 0;
    if (descriptor_ < 0) {
        log::write("recording to " + path + " not started: " + std::strerror(errno));
        return false;
    }
    frame_ = 1;
    keysDown_.assign(kKeyCodes, false);
    pointerX_ = pointerY_ = pendingX_ = pendingY_ = 0;
    pointerMoved_ = false;
    pads_.clear();
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    quit_ = false;
    writeLine("seed " + std::to_string(seed));
    // Asked again because writing the seed line may itself have failed and closed the file.
    if (recording()) log::write("recording to " + path);
    return recording();
}

void Recorder::close() {
    if (descriptor_ < 0) return;
    flushPointer();
    // Tested a second time, since the flush above closes the descriptor itself when its write
    // fails.
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
}

void Recorder::setFrame(long update) {
    // The waiting move belongs to the old frame, so it has to be written before frame_ changes.
    if (update != frame_) flushPointer();
    frame_ = update;
}

void Recorder::key(int code, bool down) {
    // The order matters: keysDown_ is empty until open sizes it, and the range check keeps the
    // index within 1 to 255. A repeated down for a held key ends here too.
    if (!recording() || code <= 0 || code >= kKeyCodes || keysDown_[code] == down) return;
    keysDown_[code] = down;
    write("key " + keyWord(code) + (down ? " down" : " up"));
}

void Recorder::pointer(int x, int y) {
    // Against the place last written: a pointer that moves away and back
    // within a frame has not moved.
    pointerMoved_ = recording() && (x != pointerX_ || y != pointerY_);
    pendingX_ = x;
    pendingY_ = y;
}

void Recorder::mouseButton(const char* name, bool down) {
    write(std::string("mouse-button ") + name + (down ? " down" : " up"));
}

void Recorder::wheel(float notches) {
    if (const std::string text = common::shortestText(notches); !text.empty()) write("wheel " + text);
}

void Recorder::padsConnected(const std::vector<int>& ids, const std::function<bool(int id)>& isController) {
    if (!recording()) return;
    // Backwards, so that erasing leaves the indexes still to visit alone and each number is right
    // when the replay reaches it. With pads 1 and 3 of three gone, it writes disconnect 3, then
    // disconnect 1.
    for (std::size_t index = pads_.size(); index-- > 0;) {
        if (std::find(ids.begin(), ids.end(), pads_[index].id) != ids.end()) continue;
        write("joypad-disconnect " + std::to_string(index + 1));
        pads_.erase(pads_.begin() + static_cast<long>(index));
    }
    for (const int id : ids) {
        if (padNumber(id)) continue;
        pads_.push_back({id});
        write(isController(id) ? "joypad-connect controller" : "joypad-connect");
    }
}

void Recorder::padButton(int id, int button, bool down) {
    if (const int pad = padNumber(id)) {
        write("joypad-button " + std::to_string(pad) + " " + std::to_string(button) + (down ? " down" : " up"));
    }
}

void Recorder::padDirections(int id, bool up, bool down, bool left, bool right) {
    // 0 for an id that padsConnected has not numbered, which is then ignored.
    const int pad = padNumber(id);
    // A pad the script pushes two opposite ways at once cannot be replayed;
    // its state is written when it makes sense again.
    if (!pad || (up && down) || (left && right)) return;
    std::string directions;
    // The fixed order gives one text per state, so the comparison below works on strings: up and
    // right held is "up,right", however they were pressed.
    for (const auto& [pushed, word] : {std::pair{up, "up"}, {down, "down"}, {left, "left"}, {right, "right"}}) {
        if (pushed) directions += (directions.empty() ? "" : ",") + std::string(word);
    }
    if (directions.empty()) directions = "none";
    if (directions == pads_[pad - 1].directions) return;
    pads_[pad - 1].directions = directions;
    write("joypad-direction " + std::to_string(pad) + " " + directions);
}

void Recorder::windowSize(int width, int height) {
    if (width == windowWidth_ && height == windowHeight_) return;
    windowWidth_ = width;
    windowHeight_ = height;
    write("window-size " + std::to_string(width) + " " + std::to_string(height));
}

void Recorder::focusLost() {
    // The platform lets go of every key when the focus goes; so does the replay.
    std::fill(keysDown_.begin(), keysDown_.end(), false);
    write("focus-lost");
}

void Recorder::quit() {
    if (quit_) return;
    quit_ = true;
    write("quit");
}

int Recorder::padNumber(int id) const {
    const auto found = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& pad) { return pad.id == id; });
    return found == pads_.end() ? 0 : static_cast<int>(found - pads_.begin()) + 1;
}

void Recorder::write(const std::string& command) {
    if (!recording()) return;
    // The pointer goes first, so that a click in the same frame is replayed where the pointer had
    // moved to.
    flushPointer();
    writeLine(std::to_string(frame_) + " " + command);
}

void Recorder::flushPointer() {
    if (!pointerMoved_) return;
    pointerMoved_ = false;
    pointerX_ = pendingX_;
    pointerY_ = pendingY_;
    writeLine(std::to_string(frame_) + " mouse " + std::to_string(pointerX_) + " " + std::to_string(pointerY_));
}

void Recorder::writeLine(const std::string& line) {
    if (descriptor_ < 0) return;
    const std::string whole = line + "\n";
    std::size_t done = 0;
    // A write may take only part of the line, so the loop goes on from done until the rest is out.
    while (done < whole.size()) {
        const ssize_t wrote = ::write(descriptor_, whole.data() + done, whole.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
        } else {
            // A full disk must not stop the game, nor leave the start of a
            // line that would make the whole script refused: the file ends
            // on its last whole line, and the game goes on unrecorded.
            log::write(std::string("recording stopped: ") + std::strerror(wrote < 0 ? errno : ENOSPC) +
                       "; the script ends at its last whole line");
            // written_ still counts whole lines only: with 40 bytes there and 6 of the next line
            // out, the file is cut back to 40.
            if (::ftruncate(descriptor_, written_) != 0) log::write("the recording's last line cannot be cut off");
            ::close(descriptor_);
            descriptor_ = -1;
            return;
        }
    }
    written_ += static_cast<off_t>(whole.size());
}

}  // namespace tovra::platform::script
