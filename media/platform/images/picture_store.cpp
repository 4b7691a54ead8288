#include "platform/images/picture_store.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/file_reader.h"
#include "platform/handles/handle_table.h"
#include "platform/images/image_decoder.h"
#include "platform/images/image_rebuild.h"

namespace tovra::platform::images {

namespace {

std::uint32_t& colourKey() {
    static std::uint32_t key = 0;  // black until a load sets one
    return key;
}

struct Picture : HandleObject {
    compositor::Bitmap565 bitmap;
    // What the default rebuild reads the picture from again; empty for a
    // picture that came from memory.
    std::string file;
    std::uint32_t key = 0;
};

std::optional<compositor::Bitmap565> decode(std::span<const unsigned char> bytes, std::uint32_t key) {
    const std::optional<DecodedImage> image = decodeImage(bytes);
    if (!image) return std::nullopt;
    return compositor::Bitmap565::fromRgba(image->rgba.data(), image->width, image->height, image->hasAlpha, key);
}

std::optional<compositor::Bitmap565> decodeFile(const std::string& path, std::uint32_t key) {
    const std::optional<std::vector<unsigned char>> bytes = files::readWholeFile(path.c_str());
    if (!bytes) return std::nullopt;
    return decode(*bytes, key);
}

std::span<const unsigned char> bytesOf(const void* data, int size) {
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

int addPicture(std::optional<compositor::Bitmap565> bitmap, std::string file) {
    if (!bitmap) return -1;
    auto picture = std::make_unique<Picture>();
    picture->bitmap = std::move(*bitmap);
    picture->file = std::move(file);
    picture->key = colourKey();
    return handleTable().add(HandleKind::Graphics, std::move(picture));
}

}  // namespace

// Each entry point catches what decoding throws (a picture too large for
// memory): the exports above report failures by their result alone.

void setColourKey(int red, int green, int blue) {
    colourKey() = static_cast<std::uint32_t>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

int loadFile(const char* cp932Path) try {
    std::string path(cp932Path);
    return addPicture(decodeFile(path, colourKey()), path);
} catch (const std::exception&) {
    return -1;
}

int loadMemory(const void* data, int size) try {
    if (!data || size <= 0) return -1;
    return addPicture(decode(bytesOf(data, size), colourKey()), {});
} catch (const std::exception&) {
    return -1;
}

const compositor::Bitmap565* findBitmap(int handle) {
    const Picture* picture = handleTable().get<Picture>(handle, HandleKind::Graphics);
    return picture ? &picture->bitmap : nullptr;
}

void rebuildFromFiles() {
    handleTable().forEach(HandleKind::Graphics, [](int, HandleObject& object) {
        auto& picture = static_cast<Picture&>(object);
        if (picture.file.empty()) return;
        // A file that has gone or no longer decodes leaves the picture as it
        // was.
        try {
            if (std::optional<compositor::Bitmap565> bitmap = decodeFile(picture.file, picture.key)) {
                picture.bitmap = std::move(*bitmap);
            }
        } catch (const std::exception&) {
        }
    });
}

int restoreFromMemory(int handle, const void* data, int size, int red, int green, int blue) try {
    setColourKey(red, green, blue);
    auto* picture = handleTable().get<Picture>(handle, HandleKind::Graphics);
    if (!picture || !data || size <= 0) return -1;
    std::optional<compositor::Bitmap565> bitmap = decode(bytesOf(data, size), colourKey());
    if (!bitmap) return -1;
    picture->bitmap = std::move(*bitmap);
    picture->key = colourKey();
    // Its pixels come from memory now: a rebuild from its file would undo
    // what the caller restored.
    picture->file.clear();
    return 0;
} catch (const std::exception&) {
    return -1;
}

}  // namespace tovra::platform::images
