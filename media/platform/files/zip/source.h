// Zip archives standing in for folders: with the extension "zip",
// "image/cards/knight.png" is looked for as "knight.png" in
// "image/cards.zip", then as "cards/knight.png" in "image.zip", from the
// innermost folder outward. Entries are read as they are asked for, so one
// that claims gigabytes costs only what is read.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/files/archive_key.h"
#include "platform/files/file_source.h"
#include "platform/files/windows_path.h"

namespace tovra::platform::files {

class ArchiveSource : public FileSource {
public:
    // The key is read at each open of an enciphered entry, never copied;
    // archives named in another case are found through the listings.
    ArchiveSource(std::string extension, const ArchiveKey& key, FolderListings& listings);
    ~ArchiveSource() override;

    std::unique_ptr<FileStream> open(const std::string& path, OpenFor purpose) override;

private:
    class Archive;
    // The archive at a path, opened once and kept while the file on disk
    // stays the same one; null when there is none or it is no zip archive.
    std::shared_ptr<Archive> archiveAt(const std::string& path);
    std::unique_ptr<FileStream> openEntry(const std::shared_ptr<Archive>& archive, const std::string& name,
                                          OpenFor purpose);

    std::string extension_;
    const ArchiveKey& key_;
    FolderListings& listings_;
    std::map<std::string, std::shared_ptr<Archive>> archives_;
};

}  // namespace tovra::platform::files
