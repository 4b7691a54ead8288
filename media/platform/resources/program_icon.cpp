#include "platform/resources/program_icon.h"

#include <dlfcn.h>

#include "tovra_media.h"

namespace tovra::platform::resources {

std::span<const unsigned char> findProgramIcon(int id) {
    if (id == 0) id = kDefaultIconId;
    // The program exports its table; a program built without one has none.
    const auto* table =
        static_cast<const struct tovra_program_resources*>(dlsym(RTLD_DEFAULT, TOVRA_PROGRAM_RESOURCES_SYMBOL));
    if (!table) return {};
    for (std::size_t i = 0; i < table->iconCount; ++i) {
        if (table->icons[i].id == id) return {table->icons[i].data, table->icons[i].size};
    }
    return {};
}

}  // namespace tovra::platform::resources
