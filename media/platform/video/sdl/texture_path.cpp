// Frames as one streaming RGB565 texture, which SDL's renderer scales into
// the window (linear filtering) over a black clear. Only the changed rows
// are uploaded; the whole window is drawn again for each present, since a
// renderer's back buffer holds nothing after a present.
#include <algorithm>
#include <array>
#include <string_view>

#include "platform/video/sdl/present_path.h"
#include "platform/video/viewport.h"

namespace tovra::platform::video::sdl {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

// What the GL context of the renderer, current once it is made, calls
// itself; empty where there is no GL.
std::string glRendererName() {
    if (!SDL_GL_GetCurrentContext()) return "";
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Mesa's rasterisers that run on the CPU, as their renderer strings begin
// or contain them.
bool rasterisesInSoftware(std::string_view glRenderer) {
    constexpr std::array<std::string_view, 4> kNames = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};
    return std::any_of(kNames.begin(), kNames.end(),
                       [&](std::string_view name) { return glRenderer.find(name) != std::string_view::npos; });
}

class TexturePath final : public PresentPath {
public:
    TexturePath(SDL_Window* window, int bufferWidth, int bufferHeight)
        : window_(window), bufferWidth_(bufferWidth), bufferHeight_(bufferHeight) {}
    ~TexturePath() override { destroy(); }

    bool create(std::string& error) {
        renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (renderer_) {
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, bufferWidth_,
                                         bufferHeight_);
        }
        if (!texture_) {
            error = SDL_GetError();
            destroy();
            return false;
        }
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        glRenderer_ = glRendererName();
        return true;
    }

    std::string softwareRasteriser() const {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer_, &info);
        if (info.flags & SDL_RENDERER_SOFTWARE) return std::string("SDL's ") + info.name + " renderer";
        return rasterisesInSoftware(glRenderer_) ? glRenderer_ : "";
    }

    void outputSize(int& width, int& height) const override {
        width = height = 0;
        if (renderer_) SDL_GetRendererOutputSize(renderer_, &width, &height);
    }

    bool show(const compositor::BackBuffer& frame, std::span<const compositor::RowSpan> rows, bool whole) override {
        if (!texture_) return false;
        const compositor::RowSpan all{0, frame.height()};
        bool shown = true;
        for (const compositor::RowSpan& span : whole ? std::span<const compositor::RowSpan>(&all, 1) : rows) {
            const SDL_Rect changed{0, span.first, frame.width(), span.last - span.first};
            shown = SDL_UpdateTexture(texture_, &changed, frame.pixels() + span.first * frame.width(),
                                      frame.strideBytes()) == 0 &&
                    shown;
        }
        int width = 0, height = 0;
        outputSize(width, height);
        const Viewport area = fitViewport(width, height, bufferWidth_, bufferHeight_);
        const SDL_Rect target{area.x, area.y, area.width, area.height};
        shown = shown && SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
                SDL_RenderCopy(renderer_, texture_, nullptr, &target) == 0;
        SDL_RenderPresent(renderer_);
        return shown;
    }

    // After a device reset SDL's renderer itself has to be made anew; after
    // a targets reset the texture alone would do, but one path serves both.
    bool reset(std::string& error) override {
        destroy();
        return create(error);
    }

    std::string describe() const override {
        SDL_RendererInfo info{};
        if (renderer_) SDL_GetRendererInfo(renderer_, &info);
        std::string line = std::string("as a texture on SDL's renderer ") + (info.name ? info.name : "none");
        if (!glRenderer_.empty()) line += " (GL renderer " + glRenderer_ + ")";
        return line;
    }

private:
    void destroy() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        texture_ = nullptr;
        renderer_ = nullptr;
    }

    SDL_Window* window_;
    int bufferWidth_, bufferHeight_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::string glRenderer_;
};

}  // namespace

std::unique_ptr<PresentPath> makeTexturePath(SDL_Window* window, int bufferWidth, int bufferHeight,
                                             std::string& softwareRasteriser, std::string& error) {
    auto path = std::make_unique<TexturePath>(window, bufferWidth, bufferHeight);
    if (!path->create(error)) return nullptr;
    softwareRasteriser = path->softwareRasteriser();
    return path;
}

}  // namespace tovra::platform::video::sdl
