// Frames drawn into the window's own surface: pixman converts the changed
// rows of the RGB565 back buffer to the surface's format, scaling them
// bilinearly (as the texture path's linear filtering does) where the window
// is not the buffer's size (unscaled into 32-bit RGB, the compositor's own
// widening does the same faster), and SDL sends only those rows to the
// window.
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/compositor/pixman_image.h"
#include "platform/compositor/widen_row.h"
#include "platform/video/sdl/present_path.h"
#include "platform/video/viewport.h"

namespace tovra::platform::video::sdl {

namespace {

using compositor::PixmanImage;

// The window surface formats pixman writes; 0 for any other.
pixman_format_code_t pixmanFormat(Uint32 sdlFormat) {
    switch (sdlFormat) {
        case SDL_PIXELFORMAT_RGB888:
            return PIXMAN_x8r8g8b8;
        case SDL_PIXELFORMAT_ARGB8888:
            return PIXMAN_a8r8g8b8;
        case SDL_PIXELFORMAT_BGR888:
            return PIXMAN_x8b8g8r8;
        case SDL_PIXELFORMAT_ABGR8888:
            return PIXMAN_a8b8g8r8;
        case SDL_PIXELFORMAT_RGBX8888:
            return PIXMAN_r8g8b8x8;
        case SDL_PIXELFORMAT_RGBA8888:
            return PIXMAN_r8g8b8a8;
        case SDL_PIXELFORMAT_BGRX8888:
            return PIXMAN_b8g8r8x8;
        case SDL_PIXELFORMAT_BGRA8888:
            return PIXMAN_b8g8r8a8;
        case SDL_PIXELFORMAT_RGB565:
            return PIXMAN_r5g6b5;
        case SDL_PIXELFORMAT_BGR565:
            return PIXMAN_b5g6r5;
        default:
            return static_cast<pixman_format_code_t>(0);
    }
}

// The window rows, counted from the viewport's top, that rows first..last
// of the buffer reach when height buffer rows are scaled to viewportHeight.
// A bilinear sample reads the two source rows about its centre, so a
// window row shows source row r when its centre maps within a row of r;
// one more row each side covers pixman's fixed-point rounding.
compositor::RowSpan windowRows(compositor::RowSpan rows, int height, int viewportHeight) {
    if (height == viewportHeight) return rows;
    const double scale = static_cast<double>(viewportHeight) / height;
    const int first = static_cast<int>(std::floor((rows.first - 0.5) * scale - 0.5)) - 1;
    const int last = static_cast<int>(std::ceil((rows.last + 0.5) * scale - 0.5)) + 1;
    return {std::max(first, 0), std::min(last, viewportHeight)};
}

class SurfacePath final : public PresentPath {
public:
    SurfacePath(SDL_Window* window, int bufferWidth, int bufferHeight)
        : window_(window), bufferWidth_(bufferWidth), bufferHeight_(bufferHeight) {}

    // The surface as SDL has it now: a resize makes a new one, which shows
    // nothing of the old.
    SDL_Surface* surface(std::string& error) {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (!surface) {
            error = SDL_GetError();
            return nullptr;
        }
        if (!pixmanFormat(surface->format->format)) {
            error = std::string("the window's surface is ") + SDL_GetPixelFormatName(surface->format->format) +
                    ", which pixman does not write";
            return nullptr;
        }
        return surface;
    }

    void outputSize(int& width, int& height) const override { SDL_GetWindowSizeInPixels(window_, &width, &height); }

    bool show(const compositor::BackBuffer& frame, std::span<const compositor::RowSpan> rows, bool whole) override {
        std::string error;
        SDL_Surface* target = surface(error);
        if (!target) return false;
        if (target != shownSurface_ || target->w != shownWidth_ || target->h != shownHeight_) whole = true;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
        const PixmanImage source(compositor::wrapRgb565(frame.pixels(), frame.width(), frame.height(), frame.width()));
        const PixmanImage destination(pixman_image_create_bits(pixmanFormat(target->format->format), target->w,
                                                               target->h, static_cast<std::uint32_t*>(target->pixels),
                                                               target->pitch));
        const Viewport area = fitViewport(target->w, target->h, bufferWidth_, bufferHeight_);
        const bool drawn = source.image && destination.image;
        windowSpans_.clear();
        changedRects_.clear();
        if (drawn && whole) SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
        // A window too narrow or too low for a row of the picture shows the bands alone.
        if (drawn && area.width > 0 && area.height > 0) {
            scaleInto(source.image, area);
            const compositor::RowSpan all{0, frame.height()};
            for (const compositor::RowSpan& span : whole ? std::span<const compositor::RowSpan>(&all, 1) : rows) {
                const compositor::RowSpan reached = windowRows(span, frame.height(), area.height);
                if (!windowSpans_.empty() && reached.first <= windowSpans_.back().last) {
                    windowSpans_.back().last = std::max(windowSpans_.back().last, reached.last);
                } else if (reached.first < reached.last) {
                    windowSpans_.push_back(reached);
                }
            }
            for (const compositor::RowSpan& span : windowSpans_) {
                if (widensItself(target->format->format, area)) {
                    widenRows(frame, *target, area, span);
                } else {
                    pixman_image_composite32(PIXMAN_OP_SRC, source.image, nullptr, destination.image, 0, span.first, 0,
                                             0, area.x, area.y + span.first, area.width, span.last - span.first);
                }
                changedRects_.push_back({area.x, area.y + span.first, area.width, span.last - span.first});
            }
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (!drawn) return false;
        const bool shown = whole ? SDL_UpdateWindowSurface(window_) == 0
                                 : SDL_UpdateWindowSurfaceRects(window_, changedRects_.data(),
                                                                static_cast<int>(changedRects_.size())) == 0;
        if (shown) {
            shownSurface_ = target;
            shownWidth_ = target->w;
            shownHeight_ = target->h;
        }
        return shown;
    }

    // The surface lives outside any display device: the next whole frame
    // is all it needs.
    bool reset(std::string&) override {
        shownSurface_ = nullptr;
        return true;
    }

    std::string describe() const override {
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        return std::string("into the window's surface (") +
               (shown ? SDL_GetPixelFormatName(shown->format->format) : "none") + ", converted by pixman)";
    }

private:
    // Unscaled into a surface of 32-bit RGB the rows are widened here, as
    // pixman would widen them but in a third of the time.
    bool widensItself(Uint32 format, const Viewport& area) const {
        return (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) && area.width == bufferWidth_ &&
               area.height == bufferHeight_;
    }
    static void widenRows(const compositor::BackBuffer& frame, SDL_Surface& target, const Viewport& area,
                          compositor::RowSpan rows) {
        for (int row = rows.first; row < rows.last; ++row) {
            auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(target.pixels) +
                                                         static_cast<std::ptrdiff_t>(area.y + row) * target.pitch) +
                        area.x;
            compositor::widenRow(out, frame.pixels() + static_cast<std::ptrdiff_t>(row) * frame.width(), frame.width());
        }
    }

    // The buffer's pixels sampled for each window pixel of the viewport: at
    // the same size one for one, else bilinearly with the edges repeated
    // outwards (not faded into black).
    void scaleInto(pixman_image_t* source, const Viewport& area) const {
        if (area.width == bufferWidth_ && area.height == bufferHeight_) return;
        pixman_f_transform scale;
        pixman_f_transform_init_scale(&scale, static_cast<double>(bufferWidth_) / area.width,
                                      static_cast<double>(bufferHeight_) / area.height);
        pixman_transform transform;
        pixman_transform_from_pixman_f_transform(&transform, &scale);
        pixman_image_set_transform(source, &transform);
        pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);
    }

    SDL_Window* window_;
    int bufferWidth_, bufferHeight_;
    // The surface of the last frame shown, and its size.
    const SDL_Surface* shownSurface_ = nullptr;
    int shownWidth_ = 0, shownHeight_ = 0;
    std::vector<compositor::RowSpan> windowSpans_;
    std::vector<SDL_Rect> changedRects_;
};

}  // namespace

std::unique_ptr<PresentPath> makeSurfacePath(SDL_Window* window, int bufferWidth, int bufferHeight,
                                             std::string& error) {
    if (bufferWidth % 2 != 0 || bufferWidth > compositor::kPixmanExtent || bufferHeight > compositor::kPixmanExtent) {
        error = "pixman reads no back buffer of " + std::to_string(bufferWidth) + " by " + std::to_string(bufferHeight);
        return nullptr;
    }
    // SDL would otherwise put the surface itself on a GL texture where it
    // can, which is what this path is to avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    auto path = std::make_unique<SurfacePath>(window, bufferWidth, bufferHeight);
    if (!path->surface(error)) return nullptr;
    return path;
}

}  // namespace tovra::platform::video::sdl
