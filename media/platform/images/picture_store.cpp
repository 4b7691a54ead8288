#include "platform/images/picture_store.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

// Decoded pixels with what they were decoded from. Handles whose file bytes
// and colour key are the same share one, so that many handles on one picture
// (a card database naming the same file for every hero) cost one picture.
struct SharedPixels {
    std::vector<unsigned char> source;
    std::uint32_t key = 0;
    compositor::Bitmap565 bitmap;
};

struct SourceKey {
    std::size_t hash;
    std::uint32_t key;
    bool operator==(const SourceKey&) const = default;
};
struct SourceKeyHash {
    std::size_t operator()(const SourceKey& source) const { return source.hash ^ source.key; }
};

// The live pixels by what they were decoded from. Entries of pixels that no
// handle holds any more are dropped at the next decode.
std::unordered_multimap<SourceKey, std::weak_ptr<const SharedPixels>, SourceKeyHash>& sharedPixels() {
    static std::unordered_multimap<SourceKey, std::weak_ptr<const SharedPixels>, SourceKeyHash> pixels;
    return pixels;
}

SourceKey sourceKeyOf(std::span<const unsigned char> bytes, std::uint32_t key) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return {std::hash<std::string_view>{}(text), key};
}

struct Picture : HandleObject {
    std::shared_ptr<const SharedPixels> pixels;
    // What the default rebuild reads the picture from again; empty for a
    // picture that came from memory.
    std::string file;
};

// The pixels of an image file with a key: those of a handle that holds the
// same bytes with the same key, else newly decoded. Each step that fails
// says why in failure, in the words of the log.
std::shared_ptr<const SharedPixels> decode(std::span<const unsigned char> bytes, std::uint32_t key,
                                           std::string& failure) {
    auto& registry = sharedPixels();
    const SourceKey sourceKey = sourceKeyOf(bytes, key);
    const auto [first, last] = registry.equal_range(sourceKey);
    for (auto entry = first; entry != last; ++entry) {
        std::shared_ptr<const SharedPixels> pixels = entry->second.lock();
        if (pixels && std::ranges::equal(pixels->source, bytes)) return pixels;
    }
    if (formatOf(bytes) == ImageFormat::Unknown) {
        failure = "not a picture (neither PNG nor JPEG)";
        return nullptr;
    }
    const std::optional<DecodedImage> image = decodeImage(bytes);
    if (!image) {
        failure = "damaged";
        return nullptr;
    }
    auto pixels = std::make_shared<SharedPixels>();
    pixels->source.assign(bytes.begin(), bytes.end());
    pixels->key = key;
    pixels->bitmap =
        compositor::Bitmap565::fromRgba(image->rgba.data(), image->width, image->height, image->hasAlpha, key);
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    registry.emplace(sourceKey, pixels);
    return pixels;
}

std::shared_ptr<const SharedPixels> decodeFile(const std::string& path, std::uint32_t key, std::string& failure) {
    const std::optional<std::vector<unsigned char>> bytes = files::readWholeFile(path.c_str(), failure);
    if (!bytes) return nullptr;
    return decode(*bytes, key, failure);
}

std::span<const unsigned char> bytesOf(const void* data, int size) {
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

// A new handle for decoded pixels, or -1 with the reason in failure.
int addPicture(std::shared_ptr<const SharedPixels> pixels, std::string file, std::string& failure) {
    if (!pixels) return -1;
    auto picture = std::make_unique<Picture>();
    picture->pixels = std::move(pixels);
    picture->file = std::move(file);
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
    return picture ? &picture->pixels->bitmap : nullptr;
}

void rebuildFromFiles() {
    handleTable().forEach(HandleKind::Graphics, [](int, HandleObject& object) {
        auto& picture = static_cast<Picture&>(object);
        if (picture.file.empty()) return;
        // A file that has gone or no longer decodes leaves the picture as it
        // was.
        std::string failure;
        std::shared_ptr<const SharedPixels> pixels =
            log::withoutThrowing(std::shared_ptr<const SharedPixels>{}, failure,
                                 [&] { return decodeFile(picture.file, picture.pixels->key, failure); });
        if (pixels) {
            picture.pixels = std::move(pixels);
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
    // Only this handle takes the new pixels; others that shared its old ones
    // keep them.
    std::shared_ptr<const SharedPixels> pixels = decode(bytesOf(data, size), colourKey(), failure);
    if (!pixels) return -1;
    picture->pixels = std::move(pixels);
    // Its pixels come from memory now: a rebuild from its file would undo
    // what the caller restored.
    picture->file.clear();
    return 0;
} catch (const std::exception&) {
    return -1;
}

}  // namespace tovra::platform::images
