// The pictures behind graphics handles, the colour key that loads attach to
// them, and the pixels that handles of the same file share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/compositor/bitmap565.h"
#include "platform/files/file_layer.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::images {

class PictureStore {
public:
    // Pictures are read through that file layer into that table.
    PictureStore(handles::HandleTable& handles, files::FileLayer& files);
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;

    // The key (each component masked to 8 bits) that every later load
    // attaches to its picture, until the next call changes it.
    void setColourKey(int red, int green, int blue);

    // A new graphics handle for a picture file (path in code page 932), or
    // -1 when it cannot be read or decoded.
    int loadFile(const char* cp932Path);
    // The same for a picture file held in memory.
    int loadMemory(const void* data, int size);

    // The picture of a live graphics handle, else null; shared by what draws
    // it, which keeps those pixels whatever becomes of the handle.
    std::shared_ptr<const compositor::Bitmap565> findBitmap(int handle) const;

    // Re-reads every picture that was loaded from a file into its existing
    // handle.
    void rebuildFromFiles();
    // Sets the colour key, then decodes an in-memory image file into an
    // existing picture handle. 0 or -1.
    int restoreFromMemory(int handle, const void* data, int size, int red, int green, int blue);

    struct SharedPixels;

private:
    struct SourceKey {
        std::size_t hash;
        std::uint32_t key;
        bool operator==(const SourceKey&) const = default;
    };
    struct SourceKeyHash {
        std::size_t operator()(const SourceKey& source) const { return source.hash ^ source.key; }
    };

    std::shared_ptr<const SharedPixels> decode(std::span<const unsigned char> bytes, std::uint32_t key,
                                               std::string& failure);
    std::shared_ptr<const SharedPixels> decodeFile(const std::string& path, std::uint32_t key, std::string& failure);
    // The live pixels decoded with that key from the file of that identity.
    std::shared_ptr<const SharedPixels> decodedFrom(const files::FileIdentity& identity, std::uint32_t key) const;
    int addPicture(std::shared_ptr<const SharedPixels> pixels, std::string file, std::string& failure);

    handles::HandleTable& handles_;
    files::FileLayer& files_;
    std::uint32_t colourKey_ = 0;  // black until a load sets one
    // The live pixels by what they were decoded from. Entries of pixels that
    // no handle holds any more are dropped at the next decode.
    std::unordered_multimap<SourceKey, std::weak_ptr<const SharedPixels>, SourceKeyHash> sharedPixels_;
    // The same pixels by the file on disk they were read from, as it was
    // then, by its inode; dropped as those are.
    struct DecodedFile {
        files::FileIdentity identity;
        std::uint32_t key;
        std::weak_ptr<const SharedPixels> pixels;
    };
    std::unordered_multimap<ino_t, DecodedFile> decodedFiles_;
};

}  // namespace tovra::platform::images
