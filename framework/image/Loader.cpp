/*
 * Loads an image for its first user and frees it after its last, with loadCount deciding each
 * step. Two loads and two releases take the count through 1, 2, 1, 0: only the first reads the
 * file and only the last frees the handle.
 */
#include "framework/image/Loader.h"

#include <tovra_media.h>

#include "framework/Console.h"

namespace Tovra::Image {

Loader::Loader(const String& fileName, Color keyColor) : fileName(fileName), keyColor(keyColor) {}

// The image itself is left to the platform, which frees every handle when it
// shuts down.
Loader::~Loader() { checkReleased(); }

bool Loader::checkReleased() {
    if (loadCount <= 0) {
        return true;
    }
    Console::writeLine("Tovra Error");
    Console::writeLine("class Image::Loader");
    Console::writeLine("リソースが開放されていません");
    return false;
}

bool Loader::load() {
    if (loadCount >= 1) {
        ++loadCount;
        return true;
    }
    const int loaded = dxlib_image_load(fileName.c_str(), keyColor.red, keyColor.green, keyColor.blue);
    // loadCount stays 0 here, so a later load tries the file again.
    if (loaded == -1) {
        Console::write("image file error");
        return false;
    }
    handle = loaded;
    loadCount = 1;
    return true;
}

bool Loader::release() {
    if (loadCount < 1) {
        return false;
    }
    --loadCount;
    if (loadCount >= 1) {
        return true;
    }
    const int freed = dxlib_image_free(handle);
    // Cleared even if the platform refused the free, as loadCount is already 0.
    handle = -1;
    return freed != -1;
}

}  // namespace Tovra::Image
