#pragma once

#include <cstdint>

#include "framework/Color.h"
#include "framework/String.h"

namespace Tovra::Image {

// An image file and its platform handle, counted by its users: the first load
// reads the file, the last release frees the handle.
class Loader {
public:
    std::int32_t handle = -1;    // valid exactly while loadCount >= 1
    std::int32_t loadCount = 0;  // acquisitions not yet released
    String fileName;             // looked at only when nothing is loaded
    Color keyColor{0, 0, 255};   // transparent colour

    Loader() = default;
    Loader(const String& fileName, Color keyColor);
    // A copy refers to the same platform image without counting as a user.
    Loader(const Loader& other) = default;
    Loader& operator=(const Loader& other) = default;
    // So does a moved one, which takes the file name over without copying it.
    Loader(Loader&& other) noexcept = default;
    Loader& operator=(Loader&& other) noexcept = default;
    // Reports a loader that is still loaded; does not free the image.
    virtual ~Loader();

    // True when nothing is held; otherwise writes a report to the console.
    virtual bool checkReleased();
    virtual bool load();
    // False when nothing was held or the platform refused the free.
    virtual bool release();
};

}  // namespace Tovra::Image
