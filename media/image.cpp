// The image family.
#include <memory>

#include "export_guard.h"
#include "platform/compositor/picture_draw.h"
#include "platform/core/platform.h"
#include "tovra_media.h"

namespace core = tovra::platform::core;
namespace compositor = tovra::platform::compositor;
using tovra::media::guarded;

extern "C" {

// Loads, draws, measures and releases pictures for C callers, who hold them as int handles into
// one picture store. Both loads set the store's colour key and then decode; drawing and measuring
// look the handle up again as a shared bitmap. Drawing needs a running session with a valid
// screen, while the size of a picture is read from the store alone.
int dxlib_image_load(const char* path, int red, int green, int blue) {
    return guarded(__func__, -1, [&] {
        tovra::platform::images::PictureStore& pictures = core::services().pictures;
        // The key is set before any check, so a load that returns -1 for a null path or before
        // init still changes the key for later loads.
        pictures.setColourKey(red, green, blue);
        if (!path || !core::running()) return -1;
        return pictures.loadFile(path);
    });
}

int dxlib_image_load_from_memory(const void* data, int size, int red, int green, int blue) {
    return guarded(__func__, -1, [&] {
        tovra::platform::images::PictureStore& pictures = core::services().pictures;
        pictures.setColourKey(red, green, blue);
        if (!core::running()) return -1;
        return pictures.loadMemory(data, size);
    });
}

int dxlib_image_draw(int x1, int y1, int x2, int y2, int srcX, int srcY, int srcWidth, int srcHeight, int handle) {
    return guarded(__func__, -1, [&] {
        core::Session* running = core::session();
        if (!running || !running->drawing.screen().valid()) return -1;
        std::shared_ptr<const compositor::Bitmap565> bitmap = running->services.pictures.findBitmap(handle);
        // Only the source size is checked: a destination with x2 < x1 or y2 < y1 is legal and
        // draws mirrored.
        if (!bitmap || srcWidth <= 0 || srcHeight <= 0) return -1;
        // The bitmap travels with the draw as a shared pointer, because the frame is composed
        // later and the handle may be freed by then.
        running->drawing.drawPicture(std::move(bitmap), {x1, y1, x2, y2, srcX, srcY, srcWidth, srcHeight});
        return 0;
    });
}

int dxlib_image_get_size(int handle, int* width, int* height) {
    return guarded(__func__, -1, [&] {
        int pictureWidth = 0, pictureHeight = 0;
        // The two screen handles name no stored picture, so they are answered from the screen
        // before the store is searched.
        if (handle == TOVRA_MEDIA_SCREEN_FRONT || handle == TOVRA_MEDIA_SCREEN_BACK) {
            const core::Session* running = core::session();
            if (!running || !running->drawing.screen().valid()) return -1;
            pictureWidth = running->drawing.screen().width();
            pictureHeight = running->drawing.screen().height();
        } else {
            const std::shared_ptr<const compositor::Bitmap565> bitmap = core::services().pictures.findBitmap(handle);
            if (!bitmap) return -1;
            pictureWidth = bitmap->width();
            pictureHeight = bitmap->height();
        }
        // Written only once the size is known, so a call that returns -1 leaves the caller's
        // variables as they were.
        if (width) *width = pictureWidth;
        if (height) *height = pictureHeight;
        return 0;
    });
}

int dxlib_image_free(int handle) {
    // The handle table is common to all kinds of object, so this also releases a font or sound
    // handle passed by mistake.
    return guarded(__func__, -1, [&] { return core::services().handles.release(handle); });
}

}  // extern "C"
