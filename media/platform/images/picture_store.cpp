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
#include "platform/log/load_failure.h"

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

// Each step that fails says why in failure, in the words of the log.
std::optional<compositor::Bitmap565> decode(std::span<const unsigned char> bytes, std::uint32_t key,
                                            std::string& failure) {
    if (formatOf(bytes) == ImageFormat::Unknown) {
        failure = "not a picture (neither PNG nor JPEG)";
        return std::nullopt;
    }
    const std::optional<DecodedImage> image = decodeImage(bytes);
    if (!image) {
        failure = "damaged";
        return std::nullopt;
    }
    return compositor::Bitmap565::fromRgba(image->rgba.data(), image->width, image->height, image->hasAlpha, key);
}

std::optional<compositor::Bitmap565> decodeFile(const std::string& path, std::uint32_t key, std::string& failure) {
    const std::optional<std::vector<unsigned char>> bytes = files::readWholeFile(path.c_str());
    if (!bytes) {
        failure = "not found, or not readable";
        return std::nullopt;
    }
    return decode(*bytes, key, failure);
}

std::span<const unsigned char> bytesOf(const void* data, int size) {
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

// A new handle for a decoded picture, or -1 with the reason in failure.
int addPicture(std::optional<compositor::Bitmap565> bitmap, std::string file, std::string& failure) {
    if (!bitmap) return -1;
    auto picture = std::make_unique<Picture>();
    picture->bitmap = std::move(*bitmap);
    picture->file = std::move(file);
    picture->key = colourKey();
    const int handle = handleTable().add(HandleKind::Graphics, std::move(picture));
    if (handle == -1) failure = "no handle left";
    return handle;
}

}  // namespace

void setColourKey(int red, int green, int blue) {
    colourKey() = static_cast<std::uint32_t>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

int loadFile(const char* cp932Path) {
    return log::loggedLoad("picture " + log::quoted(cp932Path), [&](std::string& failure) {
        std::string path(cp932Path);
        return addPicture(decodeFile(path, colourKey(), failure), path, failure);
    });
}

int loadMemory(const void* data, int size) {
    return log::loggedLoad("picture from memory (" + std::to_string(size) + " bytes)", [&](std::string& failure) {
        if (!data || size <= 0) {
            failure = "no data";
            return -1;
        }
        return addPicture(decode(bytesOf(data, size), colourKey(), failure), {}, failure);
    });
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
        std::string failure;
        std::optional<compositor::Bitmap565> bitmap =
            log::withoutThrowing(std::optional<compositor::Bitmap565>{}, failure,
                                 [&] { return decodeFile(picture.file, picture.key, failure); });
        if (bitmap) {
            picture.bitmap = std::move(*bitmap);
        } else {
            log::write("picture " + log::quoted(picture.file.c_str()) + " not rebuilt: " + failure);
        }
    });
}

int restoreFromMemory(int handle, const void* data, int size, int red, int green, int blue) try {
    setColourKey(red, green, blue);
    auto* picture = handleTable().get<Picture>(handle, HandleKind::Graphics);
    if (!picture || !data || size <= 0) return -1;
    std::string failure;
    std::optional<compositor::Bitmap565> bitmap = decode(bytesOf(data, size), colourKey(), failure);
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
