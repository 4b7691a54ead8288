#include "platform/resources/program_icon.h"

#include <dlfcn.h>

#include <cstring>
#include <new>
#include <optional>

#include "platform/images/image_decoder.h"
#include "platform/resources/program_resources.h"

namespace tovra::platform::resources {

std::span<const unsigned char> findProgramIcon(int id) {
    if (id == 0) id = kDefaultIconId;
    // The program exports its table; a program built without one has none.
    const auto* table =
        static_cast<const tovra_program_resources*>(dlsym(RTLD_DEFAULT, TOVRA_PROGRAM_RESOURCES_SYMBOL));
    if (!table) return {};
    for (std::size_t i = 0; i < table->iconCount; ++i) {
        if (table->icons[i].id == id) return {table->icons[i].data, table->icons[i].size};
    }
    return {};
}

SurfacePtr loadProgramIcon(int id) {
    const std::span<const unsigned char> file = findProgramIcon(id);
    if (file.empty()) return nullptr;
    try {
        const std::optional<images::DecodedImage> image = images::decodePng(file);
        if (!image) return nullptr;
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, image->width, image->height, 32, SDL_PIXELFORMAT_RGBA32));
        if (!surface) return nullptr;
        const std::size_t rowBytes = static_cast<std::size_t>(image->width) * 4;
        for (int y = 0; y < image->height; ++y) {
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                        image->rgba.data() + rowBytes * y, rowBytes);
        }
        return surface;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace tovra::platform::resources
