#include "platform/resources/program_icon.h"

#include <dlfcn.h>
#include <png.h>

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
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return nullptr;
    image.format = PNG_FORMAT_RGBA;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width), static_cast<int>(image.height),
                                                      32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) {
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr)) return nullptr;
    return surface;
}

}  // namespace tovra::platform::resources
