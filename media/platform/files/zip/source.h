// Zip archives standing in for folders: with the extension "zip",
// "image/cards/knight.png" is looked for as "knight.png" in
// "image/cards.zip", then as "cards/knight.png" in "image.zip", from the
// innermost folder outward. Entries are read as they are asked for, so one
// that claims gigabytes costs only what is read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/files/archive_key.h"
#include "platform/files/file_source.h"
#include "platform/files/windows_path.h"
#include "platform/files/zip/entry_layers.h"

namespace tovra::platform::files {

class ArchiveSource : public FileSource {
public:
    // The key is read at each open of an enciphered entry, never copied;
    // archives named in another case are found through the listings.
    ArchiveSource(std::string extension, const ArchiveKey& key, FolderListings& listings);
    ~ArchiveSource() override;

    // Failures name the entry and the archive, and say why: the key is
    // missing or wrong, the method or cipher is not supported, the entry or
    // the archive is damaged. Never the key.
    std::unique_ptr<FileStream> open(const std::string& path, std::string& failure) override;
    // An entry whose method or cipher is not supported is measured by its
    // directory record all the same.
    std::optional<std::int64_t> size(const std::string& path, std::string& failure) override;

private:
    class Archive;
    struct Entry;
    // The archive at a path, opened once and kept while the file on disk
    // stays the same one; null when there is none or (with the reason in
    // failure) it is no zip archive that libzip reads.
    std::shared_ptr<Archive> archiveAt(const std::string& path, std::string& failure);
    // Calls use(archive, entry name, failure) for each archive that could
    // hold the path, innermost first, until it gives true.
    template <class Use>
    void forEachArchive(const std::string& path, std::string& failure, Use use);
    std::optional<Entry> findEntry(const Archive& archive, const std::string& name, std::string& failure) const;
    std::unique_ptr<EntryLayer> openLayers(const Archive& archive, const Entry& entry, EntryFault& fault,
                                           std::string& failure) const;
    std::unique_ptr<FileStream> openEntry(const std::shared_ptr<Archive>& archive, const std::string& name,
                                          std::string& failure) const;
    std::optional<std::int64_t> entrySize(const std::shared_ptr<Archive>& archive, const std::string& name,
                                          std::string& failure) const;

    std::string extension_;
    const ArchiveKey& key_;
    FolderListings& listings_;
    std::map<std::string, std::shared_ptr<Archive>> archives_;
};

}  // namespace tovra::platform::files
