// Frames on a real window: the back buffer goes into one streaming RGB565
// texture, which SDL's renderer (on the GPU where there is one) scales into
// the window with the aspect ratio kept. Full screen is the same, on a
// desktop-sized window.
#include <SDL.h>

#include "platform/compositor/back_buffer.h"
#include "platform/log/log.h"
#include "platform/time/frame_pacer.h"
#include "platform/video/presenter.h"
#include "platform/video/sdl/window.h"
#include "platform/video/sdl/window_icon.h"

namespace tovra::platform {

namespace {

constexpr int kFramesPerSecond = 60;

class WindowPresenter final : public Presenter {
public:
    WindowPresenter(const WindowSettings& settings, SDL_Window* window)
        : window_(window),
          width_(settings.width),
          height_(settings.height),
          pacer_(FramePacer::systemClock(), kFramesPerSecond) {}

    ~WindowPresenter() override {
        destroyRenderer();
        SDL_DestroyWindow(window_);
    }

    bool createRenderer(std::string& error) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_) {
            texture_ =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        }
        if (!texture_) {
            error = SDL_GetError();
            destroyRenderer();
            return false;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        return true;
    }

    SDL_Window* window() const { return window_; }
    void setTitle(const std::string& utf8) override { SDL_SetWindowTitle(window_, utf8.c_str()); }
    void setVisible(bool visible) override { visible ? SDL_ShowWindow(window_) : SDL_HideWindow(window_); }
    void resize(int width, int height) override { SDL_SetWindowSize(window_, width, height); }

    Viewport viewport() const override {
        int width = 0, height = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
        return fitViewport(width, height, width_, height_);
    }

    bool present(const BackBuffer& frame) override {
        if (!texture_) return false;
        const Viewport area = viewport();
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        const bool shown = SDL_UpdateTexture(texture_, nullptr, frame.pixels(), frame.strideBytes()) == 0 &&
                           SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
                           SDL_RenderCopy(renderer_, texture_, nullptr, &target) == 0;
        SDL_RenderPresent(renderer_);
        pacer_.wait();
        return shown;
    }

    // After a device reset SDL's renderer itself has to be made anew; after
    // a targets reset the texture alone would do, but one path serves both.
    bool resetDevice() override {
        destroyRenderer();
        std::string error;
        if (createRenderer(error)) return true;
        log::write("the renderer could not be made again: " + error);
        return false;
    }

    std::string describe() const override {
        SDL_RendererInfo info{};
        if (renderer_) SDL_GetRendererInfo(renderer_, &info);
        return std::string("video driver ") + SDL_GetCurrentVideoDriver() + ", renderer " +
               (info.name ? info.name : "none");
    }

private:
    void destroyRenderer() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    SDL_Window* window_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_, height_;  // the back buffer's
    FramePacer pacer_;
};

}  // namespace

std::unique_ptr<Presenter> makeWindowPresenter(const WindowSettings& settings, std::string& error) {
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (!settings.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    auto presenter = std::make_unique<WindowPresenter>(settings, window);
    if (!presenter->createRenderer(error)) return nullptr;
    if (settings.iconId != -1) {
        if (SurfacePtr icon = loadProgramIcon(settings.iconId)) SDL_SetWindowIcon(window, icon.get());
    }
    // Shown only now, so that it maps with its icon and title in place.
    if (settings.visible) SDL_ShowWindow(window);
    return presenter;
}

SDL_Window* sdlWindow() {
    const auto* shown = dynamic_cast<const WindowPresenter*>(presenter().get());
    return shown ? shown->window() : nullptr;
}

}  // namespace tovra::platform
