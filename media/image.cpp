// The image family.
#include "platform/compositor/back_buffer.h"
#include "platform/compositor/picture_draw.h"
#include "platform/handles/handle_table.h"
#include "platform/images/picture_store.h"
#include "platform/platform.h"
#include "tovra_media.h"

namespace platform = tovra::platform;
namespace images = tovra::platform::images;

extern "C" {

int dxlib_image_load(const char* path, int red, int green, int blue) {
    images::setColourKey(red, green, blue);
    if (!path || !platform::running()) return -1;
    return images::loadFile(path);
}

int dxlib_image_load_from_memory(const void* data, int size, int red, int green, int blue) {
    images::setColourKey(red, green, blue);
    if (!platform::running()) return -1;
    return images::loadMemory(data, size);
}

int dxlib_image_draw(int x1, int y1, int x2, int y2, int srcX, int srcY, int srcWidth, int srcHeight, int handle) {
    const platform::compositor::Bitmap565* bitmap = images::findBitmap(handle);
    platform::BackBuffer& target = platform::backBuffer();
    if (!bitmap || srcWidth <= 0 || srcHeight <= 0 || !target.valid()) return -1;
    platform::compositor::drawBitmap(target, *bitmap, {x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight});
    return 0;
}

int dxlib_image_get_size(int handle, int* width, int* height) {
    int pictureWidth = 0, pictureHeight = 0;
    if (handle == TOVRA_MEDIA_SCREEN_FRONT || handle == TOVRA_MEDIA_SCREEN_BACK) {
        const platform::BackBuffer& screen = platform::backBuffer();
        if (!screen.valid()) return -1;
        pictureWidth = screen.width();
        pictureHeight = screen.height();
    } else {
        const platform::compositor::Bitmap565* bitmap = images::findBitmap(handle);
        if (!bitmap) return -1;
        pictureWidth = bitmap->width();
        pictureHeight = bitmap->height();
    }
    if (width) *width = pictureWidth;
    if (height) *height = pictureHeight;
    return 0;
}

int dxlib_image_free(int handle) { return platform::handleTable().release(handle); }

}  // extern "C"
