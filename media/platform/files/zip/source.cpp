#include "platform/files/zip/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/windows_path.h"

namespace tovra::platform::files {

namespace {

// What tells a file replaced on disk from the one that was opened.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};

    explicit FileIdentity(const struct stat& info)
        : device(info.st_dev), inode(info.st_ino), size(info.st_size), modified(info.st_mtim), changed(info.st_ctim) {}

    bool operator==(const FileIdentity& other) const {
        const auto same = [](const timespec& a, const timespec& b) {
            return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
        };
        return device == other.device && inode == other.inode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }
};

// An entry name that could reach outside the archive's folder, or a folder
// entry, which is no file.
bool unsafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/') return true;
    for (const std::string_view part : pathNames(name)) {
        if (part == "..") return true;
    }
    return false;
}

std::string joinedNames(const std::vector<std::string_view>& names, std::size_t from, std::size_t to) {
    std::string joined;
    for (std::size_t at = from; at < to; ++at) {
        if (!joined.empty()) joined += '/';
        joined += names[at];
    }
    return joined;
}

class EntryStream : public FileStream {
public:
    EntryStream(std::shared_ptr<void> archive, zip_file_t* entry, std::int64_t size)
        : archive_(std::move(archive)), entry_(entry), size_(size) {}
    ~EntryStream() override { zip_fclose(entry_); }
    EntryStream(const EntryStream&) = delete;
    EntryStream& operator=(const EntryStream&) = delete;

    std::int64_t read(void* buffer, std::size_t size) override {
        return readUntilFull(buffer, size, [this](unsigned char* into, std::size_t wanted) {
            return static_cast<std::int64_t>(zip_fread(entry_, into, wanted));
        });
    }
    std::int64_t size() const override { return size_; }

private:
    std::shared_ptr<void> archive_;  // kept open while its entry is
    zip_file_t* entry_;
    std::int64_t size_;
};

// Whether an entry decrypts and decompresses to its end without a fault.
bool readsToTheEnd(zip_file_t* entry) {
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        const zip_int64_t got = zip_fread(entry, chunk.data(), chunk.size());
        if (got < 0) return false;
        if (got == 0) return true;
    }
}

}  // namespace

class ArchiveSource::Archive {
public:
    Archive(zip_t* zip, const FileIdentity& identity) : zip_(zip), identity_(identity) {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        for (zip_int64_t index = 0; index < count; ++index) {
            const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(index), 0);
            if (name && !unsafeEntryName(name)) entries_.emplace(name, static_cast<zip_uint64_t>(index));
        }
    }
    ~Archive() { zip_discard(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* zip() const { return zip_; }
    const FileIdentity& identity() const { return identity_; }

    // The entry of that name, or else the first in byte order that matches
    // it regardless of case.
    std::optional<zip_uint64_t> find(const std::string& name) const {
        if (const auto exact = entries_.find(name); exact != entries_.end()) return exact->second;
        const std::string* best = nullptr;
        std::optional<zip_uint64_t> index;
        for (const auto& [candidate, at] : entries_) {
            if (sameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
                best = &candidate;
                index = at;
            }
        }
        return index;
    }

private:
    zip_t* zip_;
    FileIdentity identity_;
    std::unordered_map<std::string, zip_uint64_t> entries_;
};

ArchiveSource::ArchiveSource(std::string extension, const ArchiveKey& key, FolderListings& listings)
    : extension_(std::move(extension)), key_(key), listings_(listings) {}

ArchiveSource::~ArchiveSource() = default;

std::shared_ptr<ArchiveSource::Archive> ArchiveSource::archiveAt(const std::string& path) {
    const std::optional<std::string> found = listings_.findPath(path);
    if (!found) return nullptr;
    struct stat info;
    if (::stat(found->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const auto cached = archives_.find(*found);
    if (cached != archives_.end() && cached->second->identity() == FileIdentity(info)) return cached->second;
    if (cached != archives_.end()) archives_.erase(cached);

    const int descriptor = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return nullptr;
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(descriptor);
        return nullptr;
    }
    int error = 0;
    zip_t* zip = zip_fdopen(descriptor, 0, &error);
    if (!zip) {
        ::close(descriptor);  // left to us when libzip refuses it
        return nullptr;
    }
    auto archive = std::make_shared<Archive>(zip, FileIdentity(info));
    archives_.emplace(*found, archive);
    return archive;
}

std::unique_ptr<FileStream> ArchiveSource::openEntry(const std::shared_ptr<Archive>& archive, const std::string& name,
                                                     OpenFor purpose) {
    const std::optional<zip_uint64_t> index = archive->find(name);
    if (!index) return nullptr;
    zip_stat_t facts;
    if (zip_stat_index(archive->zip(), *index, 0, &facts) != 0 || !(facts.valid & ZIP_STAT_SIZE)) return nullptr;
    const bool enciphered = (facts.valid & ZIP_STAT_ENCRYPTION_METHOD) && facts.encryption_method != ZIP_EM_NONE;
    if (enciphered && !key_.text()) return nullptr;
    // Asked first, since libzip 1.7 loses the layers it built for an entry
    // whose method it then refuses (a few hundred bytes each time).
    const bool readable =
        (!enciphered || zip_encryption_method_supported(facts.encryption_method, 0)) &&
        (!(facts.valid & ZIP_STAT_COMP_METHOD) || zip_compression_method_supported(facts.comp_method, 0));
    if (!readable) return nullptr;

    zip_file_t* entry = zip_fopen_index_encrypted(archive->zip(), *index, 0, key_.text());
    if (!entry) return nullptr;
    // A wrong key passes the cipher's own check now and then (one time in
    // 256 for the traditional cipher); only the whole entry's check sum or
    // authentication code tells for sure. A size is the directory's either
    // way, and is not worth deciphering the whole entry for.
    if (enciphered && purpose == OpenFor::reading) {
        const bool sound = readsToTheEnd(entry);
        zip_fclose(entry);
        if (!sound) return nullptr;
        entry = zip_fopen_index_encrypted(archive->zip(), *index, 0, key_.text());
        if (!entry) return nullptr;
    }
    return std::make_unique<EntryStream>(archive, entry, static_cast<std::int64_t>(facts.size));
}

std::unique_ptr<FileStream> ArchiveSource::open(const std::string& path, OpenFor purpose) {
    const std::vector<std::string_view> names = pathNames(path);
    const std::string root = !path.empty() && path.front() == '/' ? "/" : "";
    for (std::size_t split = names.size(); split-- > 1;) {
        // "." and ".." name no folder an archive could stand in for, and an
        // entry name with them is never matched.
        if (names[split - 1] == "." || names[split - 1] == "..") continue;
        std::vector<std::string_view> entryNames;
        bool leavesFolder = false;
        for (std::size_t at = split; at < names.size(); ++at) {
            if (names[at] == "..") leavesFolder = true;
            if (names[at] != ".") entryNames.push_back(names[at]);
        }
        if (leavesFolder || entryNames.empty()) continue;
        const std::string archivePath = root + joinedNames(names, 0, split) + "." + extension_;
        if (const std::shared_ptr<Archive> archive = archiveAt(archivePath)) {
            if (std::unique_ptr<FileStream> file =
                    openEntry(archive, joinedNames(entryNames, 0, entryNames.size()), purpose)) {
                return file;
            }
        }
    }
    return nullptr;
}

}  // namespace tovra::platform::files
