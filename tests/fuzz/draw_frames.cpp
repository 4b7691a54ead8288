// Frames of draw calls read from the input, run twice through the exports:
// once with frame skipping on and once with it off (every draw composed as
// it is made), byte for byte the same everywhere they can be seen.
// - Every draw export: pictures whole, stretched, mirrored, clipped, at an
//   opacity; text plain and outlined; background fills; the drawing area
//   and the blend modes. Pictures are loaded from files and from memory,
//   released, loaded again and restored (one from memory, all from their
//   files) between and inside frames; fonts are released and loaded again.
// - What is compared: every capture's BMP bytes, and, when the input asks
//   for a shown window (headless, frames presented into memory as a window
//   is shown them), what that window shows after each frame. A row that
//   changed but was not handed to the window leaves the two runs apart.
// - A frame may be played again, whole, moved or without its last step, so
//   that the skipping paths (a repeated frame, a covering frame that
//   differs from the last in a few calls) are reached, not only new frames.
// The first difference aborts with the step where it appeared.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/platform.h"
#include "platform/video/headless/presenter.h"
#include "tovra_media.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr std::size_t kMaxSteps = 1500;
constexpr int kMaxFrames = 120;
// Font types: smoothed, and smoothed with an outline.
constexpr int kSmoothed = 0x02, kSmoothedEdge = 0x03;

// Pictures of every kind the store holds: opaque ones larger and smaller
// than the screen, ones with an alpha channel, keyed ones (loaded with a
// colour key).
const char* const kPictures[] = {"image/system_frame.png", "image/attr.png", "icon/tovra_game_16.png",
                                 "icon/tovra_game_32.png", "image/card_frame.png"};
constexpr int kPictureCount = sizeof kPictures / sizeof *kPictures;
// In code page 932: Latin, kana, kanji, an empty text.
const char* const kTexts[] = {"Ag", "HP 120", "\x82\xa0\x82\xa2\x83\x4a", "\x8d\x55\x8c\x82", ""};

std::vector<char> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Pictures {
    std::vector<std::vector<char>> bytes;
    Pictures() {
        for (const char* name : kPictures) bytes.push_back(readFile(std::string(TOVRA_ASSETS_DIR) + "/" + name));
    }
};
const Pictures& pictures() {
    static const Pictures loaded;
    return loaded;
}

// The input, read a byte at a time; zeros once it is used up.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool done() const { return at_ >= size_; }
    int byte() { return at_ < size_ ? data_[at_++] : 0; }
    // A coordinate from a little outside the screen to a little beyond.
    int coordinate(int extent) { return byte() * (extent + 32) / 256 - 16; }
    std::size_t position() const { return at_; }
    void seek(std::size_t position) { at_ = position; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// What one run leaves to compare: each export's result, each capture's
// bytes and each shown frame, in order, with the step each came from.
struct Trace {
    std::vector<std::string> steps;
    void add(const std::string& what) { steps.push_back(what); }
};

class Run {
public:
    Run(const std::string& scratch, bool skip, bool shown, Trace& trace)
        : scratch_(scratch), shown_(shown), trace_(trace) {
        setenv("TOVRA_MEDIA_FRAME_SKIP", skip ? "1" : "0", 1);
        setenv("TOVRA_MEDIA_HEADLESS", shown ? "shown" : "1", 1);
    }

    void play(const std::uint8_t* data, std::size_t size) {
        if (dxlib_window_init(kWidth, kHeight, "fuzz", -1, 1, 0, 0, 0) != 0) {
            std::fprintf(stderr, "draw_frames: the library did not come up headless\n");
            std::abort();
        }
        for (int slot = 0; slot < kPictureCount; ++slot) load(slot, slot % 3);
        fonts_[0] = dxlib_font_load("IPAGothic", 12, -1, kSmoothed);
        fonts_[1] = dxlib_font_load("IPAGothic", 14, -1, kSmoothedEdge);
        Input input(data, size);
        // Where the steps of the frame being drawn begin, and of the frame
        // rendered last.
        std::vector<std::size_t> current, last;
        for (std::size_t step = 0; step < kMaxSteps && !input.done() && frames_ < kMaxFrames; ++step) {
            const int op = input.byte();
            if (op >= 0xF0) {
                // The last frame's steps again, on top of those drawn since,
                // as often as asked: moved, or without its last step.
                const std::size_t resume = input.position();
                const int times = 1 + (op & 0x3);
                const bool moved = op & 0x4;
                const std::size_t count = op & 0x8 && !last.empty() ? last.size() - 1 : last.size();
                for (int again = 0; again < times && frames_ < kMaxFrames; ++again) {
                    for (std::size_t at = 0; at < count; ++at) {
                        input.seek(last[at]);
                        drawStep(input, moved);
                    }
                    render();
                }
                input.seek(resume);
                current.clear();
            } else if (op >= 0xE0) {
                render();
                last = std::move(current);
                current.clear();
            } else {
                input.seek(input.position() - 1);
                current.push_back(input.position());
                drawStep(input, false);
            }
        }
        render();
        capture();
        dxlib_window_exit();
    }

private:
    // One step that is not a render, as the input spells it; moved, its
    // pictures and text land one pixel to the right.
    void drawStep(Input& input, bool moved) {
        const int op = input.byte() % 16;
        const int shift = moved ? 1 : 0;
        switch (op) {
            case 0:
            case 1:
            case 2: {
                const int slot = input.byte() % kPictureCount;
                const int x1 = input.coordinate(kWidth) + shift, y1 = input.coordinate(kHeight);
                int x2 = input.coordinate(kWidth) + shift, y2 = input.coordinate(kHeight);
                const int srcX = input.byte() % 40 - 4, srcY = input.byte() % 40 - 4;
                int srcWidth = 1 + input.byte() % 80, srcHeight = 1 + input.byte() % 60;
                if (op == 0) {  // unscaled from the picture's corner
                    srcWidth = x2 - x1 > 0 ? x2 - x1 : 1;
                    srcHeight = y2 - y1 > 0 ? y2 - y1 : 1;
                }
                if (op == 2) {  // the whole screen, as a background
                    x2 = kWidth;
                    y2 = kHeight;
                    note("draw", dxlib_image_draw(0, 0, x2, y2, 0, 0, kWidth, kHeight, handles_[slot]));
                    break;
                }
                note("draw", dxlib_image_draw(x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight, handles_[slot]));
                break;
            }
            case 3:
            case 4: {
                const int font = fonts_[input.byte() % 2];
                const int x = input.coordinate(kWidth) + shift, y = input.coordinate(kHeight);
                const char* text = kTexts[input.byte() % 5];
                const int colour = input.byte() << 8 | input.byte();
                if (op == 3) {
                    note("text", dxlib_font_draw(x, y, text, colour, font));
                } else {
                    note("outlined text", dxlib_font_draw_edge(x, y, text, colour, font, colour ^ 0xFFFF));
                }
                break;
            }
            case 5:
                note("fill", dxlib_window_background_fill());
                break;
            case 6:
                note("background", dxlib_window_background_color(input.byte(), input.byte(), input.byte()));
                break;
            case 7: {
                const int x1 = input.coordinate(kWidth), y1 = input.coordinate(kHeight);
                note("view", dxlib_window_view(x1, y1, input.coordinate(kWidth), input.coordinate(kHeight)));
                break;
            }
            case 8:
                note("view", dxlib_window_view(0, 0, kWidth, kHeight));
                break;
            case 9:
                note("alpha", dxlib_blend_mode_alpha(input.byte()));
                break;
            case 10:
                note("normal", dxlib_blend_mode_normal());
                break;
            case 11: {
                const int slot = input.byte() % kPictureCount;
                note("free", dxlib_image_free(handles_[slot]));
                load(slot, input.byte() % 3);
                break;
            }
            case 12: {
                // Another picture's bytes into this handle, at its size or not.
                const int slot = input.byte() % kPictureCount;
                const std::vector<char>& bytes = pictures().bytes[input.byte() % kPictureCount];
                note("restore", dxlib_restore_image_from_memory(handles_[slot], bytes.data(),
                                                                static_cast<int>(bytes.size()), 0, 0, 0));
                break;
            }
            case 13:
                note("restore all", dxlib_restore_image_from_file_all());
                break;
            case 14: {
                const int which = input.byte() % 2;
                note("font free", dxlib_font_free(fonts_[which]));
                fonts_[which] =
                    dxlib_font_load("IPAGothic", 10 + input.byte() % 8, -1, which ? kSmoothedEdge : kSmoothed);
                break;
            }
            default:
                capture();
        }
    }

    // A picture into its slot: from its file or from memory, keyed on white
    // or on black.
    void load(int slot, int how) {
        const std::string path = std::string(TOVRA_ASSETS_DIR) + "/" + kPictures[slot];
        const int key = how == 2 ? 0 : -1;
        if (how == 1) {
            const std::vector<char>& bytes = pictures().bytes[slot];
            handles_[slot] = dxlib_image_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), key, key, key);
        } else {
            handles_[slot] = dxlib_image_load(path.c_str(), key, key, key);
        }
        note("load", handles_[slot] >= 0);
    }

    void render() {
        note("render", dxlib_window_render());
        ++frames_;
        if (!shown_) return;
        const tovra::platform::core::Session* running = tovra::platform::core::session();
        const std::vector<std::uint16_t>* shown =
            running ? tovra::platform::video::headless::shownPixels(*running->window) : nullptr;
        if (!shown) {
            std::fprintf(stderr, "draw_frames: the headless window shows no frames\n");
            std::abort();
        }
        trace_.add("shown " + std::to_string(frames_) + ": " +
                   std::string(reinterpret_cast<const char*>(shown->data()), shown->size() * sizeof(std::uint16_t)));
    }

    void capture() {
        const std::string path = scratch_ + "/capture.bmp";
        const int result = dxlib_window_write_screen_image_bmp(0, 0, kWidth, kHeight, path.c_str());
        const std::vector<char> bytes = readFile(path);
        trace_.add("capture after frame " + std::to_string(frames_) + " (" + std::to_string(result) +
                   "): " + std::string(bytes.begin(), bytes.end()));
    }

    void note(const char* what, int result) {
        trace_.add(std::string(what) + " in frame " + std::to_string(frames_) + ": " + std::to_string(result));
    }

    std::string scratch_;
    bool shown_;
    Trace& trace_;
    int handles_[kPictureCount] = {};
    int fonts_[2] = {};
    int frames_ = 0;
};

std::string& scratchFolder() {
    static std::string folder = [] {
        // In memory where the system has a folder for it: a capture written
        // over on a disk is flushed at every close.
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            std::filesystem::is_directory(memory) ? memory : std::filesystem::temp_directory_path();
        std::string pattern = (base / "draw_frames.XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

// What a step's trace line says, without the pixels that follow its colon.
std::string stepOf(const std::string& line) { return line.substr(0, line.find(':')); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("TOVRA_MEDIA_SCRIPT");
    unsetenv("TOVRA_MEDIA_RECORD");
    pictures();
    // Made before the handler that removes it is registered, so that it is
    // destroyed after that handler has run.
    scratchFolder();
    std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte chooses a shown window or none; the rest are the steps.
    const bool shown = data[0] & 1;
    Trace skipping, everyDraw;
    Run(scratchFolder(), true, shown, skipping).play(data + 1, size - 1);
    Run(scratchFolder(), false, shown, everyDraw).play(data + 1, size - 1);
    for (std::size_t at = 0; at < skipping.steps.size() || at < everyDraw.steps.size(); ++at) {
        const std::string kept = at < skipping.steps.size() ? skipping.steps[at] : "(nothing)";
        const std::string drawn = at < everyDraw.steps.size() ? everyDraw.steps[at] : "(nothing)";
        if (kept != drawn) {
            std::fprintf(stderr,
                         "draw_frames: frame skipping changed what was seen at step %zu: \"%s\", drawn "
                         "draw by draw \"%s\"\n",
                         at, stepOf(kept).c_str(), stepOf(drawn).c_str());
            std::abort();
        }
    }
    return 0;
}
