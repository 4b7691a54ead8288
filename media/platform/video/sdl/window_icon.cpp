/*
 * Turns a PNG carried in the program into an SDL surface that the caller owns. A missing icon, a
 * failed decode and a failed allocation all give null, so the window can go on without an icon.
 */
#include "platform/video/sdl/window_icon.h"

#include <cstring>
#include <exception>
#include <optional>

#include "platform/images/image_decoder.h"
#include "platform/resources/program_icon.h"

namespace tovra::platform::video::sdl {

SurfacePtr loadProgramIcon(int id) {
    const std::span<const unsigned char> file = resources::findProgramIcon(id);
    if (file.empty()) return nullptr;
    try {
        const std::optional<images::DecodedImage> image = images::decodePng(file);
        if (!image) return nullptr;
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) return nullptr;
        const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4;
        // Copied row by row because the surface's pitch, not the image's width, sets where each
        // row begins; the decoded rows lie packed, 12 bytes apiece at width 3.
        for (int y = 0; y < image->height; ++y) {
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                        image->rgba.data() + rowBytes * y, rowBytes);
        }
        return surface;
    } catch (const std::exception&) {
        // Too large for memory, or larger than any picture may be.
        return nullptr;
    }
}

}  // namespace tovra::platform::video::sdl
