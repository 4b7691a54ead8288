#include "platform/images/picture_store.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/compositor/bitmap565_builder.h"
#include "platform/images/image_decoder.h"
#include "platform/log/load_failure.h"

namespace tovra::platform::images {

// Decoded pixels with what they were decoded from. Handles whose file bytes
// and colour key are the same share one, so that many handles on one picture
// (a card database naming the same file for every hero) cost one picture.
struct PictureStore::SharedPixels {
    std::vector<unsigned char> source;
    std::uint32_t key = 0;
    compositor::Bitmap565 bitmap;
};

namespace {

struct Picture : handles::HandleObject {
    std::shared_ptr<const PictureStore::SharedPixels> pixels;
    // What the default rebuild reads the picture from again; empty for a
    // picture that came from memory.
    std::string file;
};

// Decodes straight into the stored form.
class BitmapSink final : public PixelSink {
public:
    explicit BitmapSink(std::uint32_t key) : key_(key) {}
    void begin(int width, int height, bool hasAlpha) override { builder_.emplace(width, height, hasAlpha, key_); }
    void put(int y, int x, int step, const std::uint8_t* rgba, int count) override {
        builder_->put(y, x, step, rgba, count);
    }
    compositor::Bitmap565 finish() { return builder_->finish(); }

private:
    std::uint32_t key_;
    std::optional<compositor::Bitmap565Builder> builder_;
};

std::span<const unsigned char> bytesOf(const void* data, int size) {
    return {static_cast<const unsigned char*>(data), static_cast<std::size_t>(size)};
}

}  // namespace

PictureStore::PictureStore(handles::HandleTable& handles, files::FileLayer& files) : handles_(handles), files_(files) {}

// The pixels of an image file with a key: those of a handle that holds the
// same bytes with the same key, else newly decoded. Each step that fails
// says why in failure, in the words of the log.
std::shared_ptr<const PictureStore::SharedPixels> PictureStore::decode(std::span<const unsigned char> bytes,
                                                                       std::uint32_t key, std::string& failure) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const SourceKey sourceKey{std::hash<std::string_view>{}(text), key};
    const auto [first, last] = sharedPixels_.equal_range(sourceKey);
    for (auto entry = first; entry != last; ++entry) {
        std::shared_ptr<const SharedPixels> pixels = entry->second.lock();
        if (pixels && std::equal(pixels->source.begin(), pixels->source.end(), bytes.begin(), bytes.end()))
            return pixels;
    }
    if (formatOf(bytes) == ImageFormat::Unknown) {
        failure = "not a picture (neither PNG nor JPEG)";
        return nullptr;
    }
    BitmapSink sink(key);
    DamageReason reason;
    if (!decodeImage(bytes, sink, reason)) {
        failure = reason.empty() ? "damaged" : "damaged (" + reason + ")";
        return nullptr;
    }
    auto pixels = std::make_shared<SharedPixels>();
    pixels->source.assign(bytes.begin(), bytes.end());
    pixels->key = key;
    pixels->bitmap = sink.finish();
    std::erase_if(sharedPixels_, [](const auto& entry) { return entry.second.expired(); });
    sharedPixels_.emplace(sourceKey, pixels);
    return pixels;
}

// The pixels of a file on disk that is as it was when they were decoded
// from it are taken without reading the file again; any other file is read
// and decoded (or found by its bytes). Only a file whose times were settled
// when it was read is remembered, so that a change in the same tick of the
// file system's clock is never missed.
std::shared_ptr<const PictureStore::SharedPixels> PictureStore::decodeFile(const std::string& path, std::uint32_t key,
                                                                           std::string& failure) {
    if (const std::optional<files::FileIdentity> current = files_.identify(path.c_str())) {
        if (std::shared_ptr<const SharedPixels> pixels = decodedFrom(*current, key)) return pixels;
    }
    std::optional<files::FileIdentity> read;
    const std::optional<std::vector<unsigned char>> bytes = files_.readWholeFile(path.c_str(), failure, &read);
    if (!bytes) return nullptr;
    std::shared_ptr<const SharedPixels> pixels = decode(*bytes, key, failure);
    if (pixels && read && read->settled(files::FolderListings::kRecentSeconds)) {
        std::erase_if(decodedFiles_, [](const auto& entry) { return entry.second.pixels.expired(); });
        decodedFiles_.emplace(read->inode, DecodedFile{*read, key, pixels});
    }
    return pixels;
}

std::shared_ptr<const PictureStore::SharedPixels> PictureStore::decodedFrom(const files::FileIdentity& identity,
                                                                            std::uint32_t key) const {
    const auto [first, last] = decodedFiles_.equal_range(identity.inode);
    for (auto entry = first; entry != last; ++entry) {
        if (entry->second.identity == identity && entry->second.key == key) {
            if (std::shared_ptr<const SharedPixels> pixels = entry->second.pixels.lock()) return pixels;
        }
    }
    return nullptr;
}

// A new handle for decoded pixels, or -1 with the reason in failure.
int PictureStore::addPicture(std::shared_ptr<const SharedPixels> pixels, std::string file, std::string& failure) {
    if (!pixels) return -1;
    auto picture = std::make_unique<Picture>();
    picture->pixels = std::move(pixels);
    picture->file = std::move(file);
    const int handle = handles_.add(handles::HandleKind::Graphics, std::move(picture));
    if (handle == -1) failure = "no handle left";
    return handle;
}

void PictureStore::setColourKey(int red, int green, int blue) {
    colourKey_ = static_cast<std::uint32_t>((red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF));
}

int PictureStore::loadFile(const char* cp932Path) {
    const auto what = [cp932Path] { return "picture " + log::quoted(cp932Path); };
    return log::loggedLoad(what, [&](std::string& failure) {
        std::string path(cp932Path);
        std::shared_ptr<const SharedPixels> pixels = decodeFile(path, colourKey_, failure);
        return addPicture(std::move(pixels), std::move(path), failure);
    });
}

int PictureStore::loadMemory(const void* data, int size) {
    return log::loggedLoad("picture from memory (" + std::to_string(size) + " bytes)", [&](std::string& failure) {
        if (!data || size <= 0) {
            failure = "no data";
            return -1;
        }
        return addPicture(decode(bytesOf(data, size), colourKey_, failure), {}, failure);
    });
}

std::shared_ptr<const compositor::Bitmap565> PictureStore::findBitmap(int handle) const {
    const Picture* picture = handles_.get<Picture>(handle, handles::HandleKind::Graphics);
    if (!picture) return nullptr;
    return {picture->pixels, &picture->pixels->bitmap};
}

void PictureStore::rebuildFromFiles() {
    handles_.forEach(handles::HandleKind::Graphics, [this](int, handles::HandleObject& object) {
        auto& picture = static_cast<Picture&>(object);
        if (picture.file.empty()) return;
        // A file that has gone or no longer decodes leaves the picture as it
        // was, and the others are rebuilt still.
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

int PictureStore::restoreFromMemory(int handle, const void* data, int size, int red, int green, int blue) {
    setColourKey(red, green, blue);
    auto* picture = handles_.get<Picture>(handle, handles::HandleKind::Graphics);
    if (!picture || !data || size <= 0) return -1;
    std::string failure;
    // Only this handle takes the new pixels; others that shared its old ones
    // keep them.
    std::shared_ptr<const SharedPixels> pixels = decode(bytesOf(data, size), colourKey_, failure);
    if (!pixels) {
        log::writeFailure("picture from memory (" + std::to_string(size) + " bytes) not restored: " + failure);
        return -1;
    }
    picture->pixels = std::move(pixels);
    // Its pixels come from memory now: a rebuild from its file would undo
    // what the caller restored.
    picture->file.clear();
    return 0;
}

}  // namespace tovra::platform::images
