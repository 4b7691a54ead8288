// Frames on a real window, through one of two paths (present_path.h):
// where the machine has a GPU and SDL's renderer draws on it, as a texture;
// where there is none, or the renderer rasterises on the CPU anyway, into
// the window's own surface, which costs a fraction of that. Either way only
// the rows that changed since the last present are shown, and the whole
// frame after anything that may have lost the window's contents. Full
// screen is the same, on a desktop-sized window, whether init asked for it
// or the full-screen keys switched to it.
#include "platform/video/sdl/presenter.h"

#include <SDL.h>

#include <atomic>
#include <filesystem>

#include "platform/compositor/draw_list.h"
#include "platform/log/log.h"
#include "platform/time/frame_pacer.h"
#include "platform/video/sdl/present_path.h"
#include "platform/video/sdl/video_system.h"
#include "platform/video/sdl/window_icon.h"
#include "platform/video/sdl/x11_connection.h"
#include "platform/video/sdl/x11_teardown.h"
#include "platform/video/sdl/x11_title.h"

namespace tovra::platform::video::sdl {

namespace {

constexpr int kFramesPerSecond = 60;

// Events after which the window may show other than the last frame
// presented, or nothing: the next present is whole.
bool losesContents(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    return true;
                default:
                    return false;
            }
        case SDL_DISPLAYEVENT:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            return true;
        default:
            return false;
    }
}

class WindowPresenter final : public Presenter {
public:
    WindowPresenter(const common::WindowSettings& settings, bool fullScreenKeys)
        : system_(nullptr, fullScreenKeys),
          bufferWidth_(settings.width),
          bufferHeight_(settings.height),
          pacer_(time::FramePacer::systemClock(), kFramesPerSecond) {}

    ~WindowPresenter() override {
        if (!window_) return;
        SDL_DelEventWatch(watchEvent, this);
        if (displayLost()) {
            // The path and the window are left to the end of the process:
            // taking them down would speak to the display.
            static_cast<void>(path_.release());
            system_.keepVideoAtStop();
            return;
        }
        path_.reset();
        x11::readyForDestruction(window_);
        SDL_DestroyWindow(window_);
    }

    // SDL on the display, and the window on it, hidden until it is whole.
    // False, with the reason in error, when either cannot be made.
    bool makeWindow(const common::WindowSettings& settings, std::string& error) {
        if (!system_.start(error)) return false;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
        window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   settings.width, settings.height, flags);
        if (!window_) {
            error = std::string("no window: ") + SDL_GetError();
            return false;
        }
        // Watched as SDL queues them, so that the presenter learns of them
        // however the events are pumped.
        SDL_AddEventWatch(watchEvent, this);
        return true;
    }

    // Chooses the path and says why in describe(); false, with the reason
    // in error, when none can be made.
    bool choosePath(common::RendererChoice renderer, std::string& error) {
        std::string rasteriser;
        switch (renderer) {
            case common::RendererChoice::software:
                path_ = makeSurfacePath(window_, bufferWidth_, bufferHeight_, error);
                reason_ = "as TOVRA_MEDIA_RENDERER=software asks";
                break;
            case common::RendererChoice::gpu:
                path_ = makeTexturePath(window_, bufferWidth_, bufferHeight_, rasteriser, error);
                reason_ = "as TOVRA_MEDIA_RENDERER=gpu asks";
                break;
            case common::RendererChoice::automatic:
                chooseForTheMachine(error);
                break;
        }
        // Only now: SDL makes the window anew for a renderer that needs
        // another kind of window.
        x11::watch(window_);
        geometryStale_ = true;
        return path_ != nullptr;
    }

    // Shown only once whole, so that it maps with its icon and title in place.
    void finish(const common::WindowSettings& settings) {
        x11::setLegacyTitle(window_, settings.title);
        if (settings.iconId != -1) {
            if (SurfacePtr icon = loadProgramIcon(settings.iconId)) SDL_SetWindowIcon(window_, icon.get());
        }
        system_.windowMade();
        if (settings.visible) SDL_ShowWindow(window_);
    }

    void setTitle(const std::string& utf8) override {
        SDL_SetWindowTitle(window_, utf8.c_str());
        x11::setLegacyTitle(window_, utf8);
    }
    // Not once another client destroyed the window: SDL would wait for ever
    // for the server to say it is shown or hidden.
    void setVisible(bool visible) override {
        if (windowGone() || !x11::windowExists(window_)) return;
        visible ? SDL_ShowWindow(window_) : SDL_HideWindow(window_);
    }
    void resize(int width, int height) override {
        SDL_SetWindowSize(window_, width, height);
        geometryStale_ = true;
    }

    void pointerSpace(int& width, int& height) const override {
        const Geometry& now = geometry();
        width = now.pointerWidth;
        height = now.pointerHeight;
    }
    void warpPointer(int x, int y) override { SDL_WarpMouseInWindow(window_, x, y); }
    void showCursor(bool visible) override { system_.showCursor(visible); }
    std::uint32_t windowId() const override { return SDL_GetWindowID(window_); }

    void listen(EventListener listener) override { system_.listen(std::move(listener)); }
    PumpResult pumpEvents() override {
        const PumpResult pumped = showsFrames() ? system_.pumpEvents() : system_.pumpEventsUnseen();
        // Two presses in one pump end where they began.
        if (pumped.fullScreenSwitches % 2 != 0) switchFullScreen();
        return pumped;
    }

    Viewport viewport() const override { return geometry().viewport; }

    bool showsFrames() const override {
        return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) && !x11::windowCovered();
    }

    bool present(compositor::DrawList& frame) override {
        bool shown = true;
        if (!showsFrames()) {
            // The changes wait in the frame, and what the window shows once
            // it is seen again is unknown.
            wholeFrameDue_ = true;
        } else if (const std::vector<compositor::RowSpan>& changed = frame.takeChangedRows();
                   wholeFrameDue_ || !changed.empty()) {
            // Asked as late as can be, as the window may go at any moment.
            if (x11::windowDestroyedSincePump() || x11::displayLost()) return false;
            shown = path_->show(frame.screen(), changed, wholeFrameDue_.exchange(false));
            // What a failed present left in the window is unknown.
            if (!shown) wholeFrameDue_ = true;
        }
        if (windowGone()) return false;
        pacer_.wait();
        return shown;
    }

    void refresh(compositor::DrawList& frames) override {
        if (!wholeFrameDue_ || !showsFrames()) return;
        if (x11::windowDestroyedSincePump() || x11::displayLost()) return;
        // Without it the next present shows its frame whole.
        const compositor::BackBuffer* frame = frames.lastFrame();
        if (!frame) return;
        // Cleared first: an expose that comes in meanwhile asks again.
        wholeFrameDue_ = false;
        if (!path_->show(*frame, {}, true)) wholeFrameDue_ = true;
    }

    bool resetDevice() override {
        wholeFrameDue_ = true;
        geometryStale_ = true;
        std::string error;
        if (path_->reset(error)) return true;
        log::write("the renderer could not be made again: " + error);
        return false;
    }

    std::string describe() const override {
        return std::string("video driver ") + SDL_GetCurrentVideoDriver() + ", frames " + path_->describe() + ", " +
               reason_;
    }

    bool windowGone() const override { return x11::windowDestroyed() || x11::displayLost(); }
    bool displayLost() const override { return x11::displayLost(); }

private:
    // To the desktop's full screen, the frame scaled and letterboxed as in
    // any other size, or back to the window at the size and place it had,
    // which SDL keeps.
    void switchFullScreen() {
        const bool toFullScreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
        if (SDL_SetWindowFullscreen(window_, toFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            log::write(std::string("no switch to ") + (toFullScreen ? "full screen: " : "a window: ") + SDL_GetError());
            return;
        }
        wholeFrameDue_ = true;
        geometryStale_ = true;
        log::write(toFullScreen ? "switched to full screen" : "switched to a window");
    }

    static int watchEvent(void* presenter, SDL_Event* event) {
        auto* watching = static_cast<WindowPresenter*>(presenter);
        if (losesContents(*event)) watching->wholeFrameDue_ = true;
        if (mayResize(*event)) watching->geometryStale_ = true;
        return 0;
    }

    // SDL updates the window's sizes just before it queues the event that
    // tells of them.
    static bool mayResize(const SDL_Event& event) {
        return event.type == SDL_WINDOWEVENT || event.type == SDL_DISPLAYEVENT ||
               event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET;
    }

    // Read every frame for the pointer, and changed only by the events and
    // calls that set geometryStale_: asked of SDL again only after those.
    struct Geometry {
        Viewport viewport;
        int pointerWidth = 0, pointerHeight = 0;
    };
    const Geometry& geometry() const {
        // Cleared before SDL is asked, so that a change noticed meanwhile
        // is asked again at the next read.
        if (geometryStale_.exchange(false)) {
            int width = 0, height = 0;
            path_->outputSize(width, height);
            geometry_.viewport = fitViewport(width, height, bufferWidth_, bufferHeight_);
            SDL_GetWindowSize(window_, &geometry_.pointerWidth, &geometry_.pointerHeight);
        }
        return geometry_;
    }

    // Without a GPU there is no renderer that would not rasterise on the
    // CPU, and making one to ask would cost the GL driver's start-up and
    // memory: the surface at once. With one, the texture path unless its
    // renderer says it draws in software after all. The other path where
    // the first cannot be made.
    void chooseForTheMachine(std::string& error) {
        std::string rasteriser, reason;
        if (!hasGpuDevice()) {
            reason_ = "as the machine has no GPU";
        } else if (path_ = makeTexturePath(window_, bufferWidth_, bufferHeight_, rasteriser, reason); !path_) {
            reason_ = "as there is no renderer: " + reason;
        } else if (!rasteriser.empty()) {
            path_.reset();
            reason_ = "as the renderer is " + rasteriser + ", which draws on the CPU";
        } else {
            reason_ = "as the renderer draws on a GPU";
            return;
        }
        if (path_ = makeSurfacePath(window_, bufferWidth_, bufferHeight_, reason); path_) return;
        reason_ = "as the window's surface cannot be used: " + reason;
        path_ = makeTexturePath(window_, bufferWidth_, bufferHeight_, rasteriser, error);
    }

    // A device a GPU driver would open: a DRM render or card node, or
    // NVIDIA's own control device.
    static bool hasGpuDevice() {
        std::error_code fault;
        for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", fault)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("renderD") || name.starts_with("card")) return true;
        }
        return std::filesystem::exists("/dev/nvidiactl", fault);
    }

    // First, so that SDL goes last.
    VideoSystem system_;
    SDL_Window* window_ = nullptr;
    int bufferWidth_, bufferHeight_;
    std::unique_ptr<PresentPath> path_;
    std::string reason_;  // why path_ was chosen
    time::FramePacer pacer_;
    // Set from SDL's event watch, which may run on another thread.
    std::atomic<bool> wholeFrameDue_ = true;
    mutable std::atomic<bool> geometryStale_ = true;
    mutable Geometry geometry_;
};

}  // namespace

std::unique_ptr<Presenter> openWindowPresenter(const common::WindowSettings& settings, common::RendererChoice renderer,
                                               bool fullScreenKeys, std::string& error) {
    auto presenter = std::make_unique<WindowPresenter>(settings, fullScreenKeys);
    if (!presenter->makeWindow(settings, error)) return nullptr;
    std::string reason;
    if (!presenter->choosePath(renderer, reason)) {
        error = "no window: " + reason;
        return nullptr;
    }
    presenter->finish(settings);
    return presenter;
}

}  // namespace tovra::platform::video::sdl
