#include "platform/files/zip/source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/files/file_identity.h"
#include "platform/files/windows_path.h"
#include "platform/files/zip/entry_layers.h"
#include "platform/files/zip/entry_names.h"

namespace tovra::platform::files {

namespace {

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

// An entry delivers exactly the size its directory states, which is what
// dxlib_file_size reports. The read that delivers its last byte also makes
// sure the entry ends there and that its check sum (or authentication code)
// matches, so that a caller reading the stated size in one call learns of
// damage from that call: an entry that holds less or more than it states, or
// does not match its check, gives -1 for it, and for every read after.
class EntryStream : public FileStream {
public:
    EntryStream(std::shared_ptr<void> archive, std::unique_ptr<EntryLayer> layers, std::unique_ptr<EntryFault> fault,
                std::int64_t size, std::string where)
        : archive_(std::move(archive)),
          fault_(std::move(fault)),
          layers_(std::move(layers)),
          size_(size),
          where_(std::move(where)) {}

    std::int64_t read(void* buffer, std::size_t size) override {
        if (!damage_.empty()) return -1;
        if (ended_) return 0;
        const std::size_t within = static_cast<std::size_t>(std::min<std::int64_t>(size, size_ - delivered_));
        const std::int64_t got = readUntilFull(buffer, within, [this](unsigned char* into, std::size_t wanted) {
            return layers_->readSome(into, wanted);
        });
        if (got < 0) return damaged(faultSign(*fault_));
        delivered_ += got;
        if (got < static_cast<std::int64_t>(within)) {
            return damaged("it ends after " + std::to_string(delivered_) + " of the " + std::to_string(size_) +
                           " bytes its directory states");
        }
        if (delivered_ < size_) return got;
        unsigned char beyond = 0;
        const std::int64_t more = layers_->readSome(&beyond, 1);
        if (more < 0) return damaged(faultSign(*fault_));
        if (more > 0) return damaged("it holds more than the " + std::to_string(size_) + " bytes its directory states");
        ended_ = true;
        return got;
    }
    std::int64_t size() const override { return size_; }
    std::string failure() const override { return where_ + ": damaged (" + damage_ + ")"; }

private:
    std::int64_t damaged(std::string damage) {
        damage_ = std::move(damage);
        return -1;
    }

    std::shared_ptr<void> archive_;  // kept open while its entry is
    std::unique_ptr<EntryFault> fault_;
    std::unique_ptr<EntryLayer> layers_;
    std::int64_t size_;
    std::string where_;  // "entry NAME in ARCHIVE", for the log
    std::int64_t delivered_ = 0;
    bool ended_ = false;  // delivered whole and checked
    std::string damage_;  // what the read that failed found
};

// Reads the layers to their end: the fault that stopped them, or None.
EntryFault readToTheEnd(EntryLayer& layers, const EntryFault& fault) {
    std::vector<unsigned char> chunk(64 * 1024);
    for (;;) {
        const std::int64_t got = layers.readSome(chunk.data(), chunk.size());
        if (got < 0) return fault;
        if (got == 0) return EntryFault::None;
    }
}

// The reason for the log when an enciphered entry does not read to its end
// with the key given: past the cipher's own check, a wrong key and damage
// look the same.
std::string keyFailure(EntryFault fault) {
    if (fault == EntryFault::WrongKey) return faultSign(fault);
    return "the key is wrong or the entry is damaged (" + faultSign(fault) + ")";
}

}  // namespace

class ArchiveSource::Archive {
public:
    Archive(zip_t* zip, const FileIdentity& identity, std::string path)
        : zip_(zip), identity_(identity), path_(std::move(path)) {
        const zip_int64_t count = zip_get_num_entries(zip_, 0);
        for (zip_int64_t index = 0; index < count; ++index) {
            const auto at = static_cast<zip_uint64_t>(index);
            EntryNames names = entryNames(zip_, at);
            for (std::string& name : names.preferred) {
                if (!unsafeEntryName(name)) tiers_[0].emplace(std::move(name), at);
            }
            for (std::string& name : names.fallback) {
                if (!unsafeEntryName(name)) tiers_[1].emplace(std::move(name), at);
            }
        }
    }
    ~Archive() { zip_discard(zip_); }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* zip() const { return zip_; }
    const FileIdentity& identity() const { return identity_; }
    // The archive's path as found on disk, for the log.
    const std::string& path() const { return path_; }

    // The entry of that name, or else the first in byte order that matches
    // it regardless of case: among the names as the entries give them (or as
    // code page 932), and only then among their code page 437 readings.
    std::optional<zip_uint64_t> find(const std::string& name) const {
        for (const std::unordered_map<std::string, zip_uint64_t>& entries : tiers_) {
            if (const auto exact = entries.find(name); exact != entries.end()) return exact->second;
            const std::string* best = nullptr;
            std::optional<zip_uint64_t> index;
            for (const auto& [candidate, at] : entries) {
                if (sameNameIgnoringCase(candidate, name) && (!best || candidate < *best)) {
                    best = &candidate;
                    index = at;
                }
            }
            if (index) return index;
        }
        return std::nullopt;
    }

private:
    zip_t* zip_;
    FileIdentity identity_;
    std::string path_;
    std::array<std::unordered_map<std::string, zip_uint64_t>, 2> tiers_;
};

struct ArchiveSource::Entry {
    zip_uint64_t index = 0;
    EntryFacts facts;
    std::string where;  // "entry NAME in ARCHIVE", for the log
};

ArchiveSource::ArchiveSource(std::string extension, const ArchiveKey& key, FolderListings& listings)
    : extension_(std::move(extension)), key_(key), listings_(listings) {}

ArchiveSource::~ArchiveSource() = default;

std::shared_ptr<ArchiveSource::Archive> ArchiveSource::archiveAt(const std::string& path, std::string& failure) {
    const std::optional<std::string> found = listings_.findPath(path);
    if (!found) return nullptr;
    struct stat info;
    if (::stat(found->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    const auto cached = archives_.find(*found);
    if (cached != archives_.end() && cached->second->identity() == FileIdentity(info)) return cached->second;
    if (cached != archives_.end()) archives_.erase(cached);

    const int descriptor = ::open(found->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 || ::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (descriptor >= 0) ::close(descriptor);
        failure = "archive " + *found + " cannot be read";
        return nullptr;
    }
    int error = 0;
    zip_t* zip = zip_fdopen(descriptor, 0, &error);
    if (!zip) {
        ::close(descriptor);  // left to us when libzip refuses it
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        failure = "archive " + *found + " is damaged or no zip archive (" + zip_error_strerror(&reason) + ")";
        zip_error_fini(&reason);
        return nullptr;
    }
    auto archive = std::make_shared<Archive>(zip, FileIdentity(info), *found);
    archives_.emplace(*found, archive);
    return archive;
}

std::optional<ArchiveSource::Entry> ArchiveSource::findEntry(const Archive& archive, const std::string& name,
                                                             std::string& failure) const {
    const std::optional<zip_uint64_t> index = archive.find(name);
    if (!index) return std::nullopt;
    Entry entry;
    entry.index = *index;
    entry.where = "entry " + name + " in " + archive.path();
    zip_stat_t facts;
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if (zip_stat_index(archive.zip(), *index, 0, &facts) != 0 || (facts.valid & needed) != needed) {
        failure = entry.where + ": damaged (its directory record does not read)";
        return std::nullopt;
    }
    // Sizes are signed from here on (dxlib_file_size's among them): a zip64
    // record may state up to 2^64 - 1 bytes, which no file holds.
    if (facts.size > static_cast<zip_uint64_t>(INT64_MAX)) {
        failure = entry.where + ": damaged (its directory states " + std::to_string(facts.size) + " bytes)";
        return std::nullopt;
    }
    entry.facts.method = facts.comp_method;
    entry.facts.cipher = (facts.valid & ZIP_STAT_ENCRYPTION_METHOD) ? facts.encryption_method : ZIP_EM_NONE;
    entry.facts.storedSize = facts.comp_size;
    entry.facts.size = facts.size;
    // AE-2 leaves the CRC 0 by its rule (its authentication code stands in
    // for it). libzip keeps the AES extra field that tells AE-1 from AE-2 to
    // itself, but a real CRC of 0 is rare enough, and AES's code checks the
    // entry all the same.
    const bool ae2 = isAesCipher(entry.facts.cipher) && facts.crc == 0;
    if ((facts.valid & ZIP_STAT_CRC) && !ae2) entry.facts.crc = facts.crc;
    return entry;
}

std::unique_ptr<EntryLayer> ArchiveSource::openLayers(const Archive& archive, const Entry& entry, EntryFault& fault,
                                                      std::string& failure) const {
    // libzip undoes the traditional cipher itself, checking its one byte of
    // the key's check there.
    const char* key = entry.facts.cipher == ZIP_EM_TRAD_PKWARE ? key_.text() : nullptr;
    zip_file_t* stored = zip_fopen_index_encrypted(archive.zip(), entry.index, storedBytesFlags(entry.facts), key);
    if (!stored) {
        const int error = zip_error_code_zip(zip_get_error(archive.zip()));
        failure = entry.where + ": " +
                  (error == ZIP_ER_WRONGPASSWD ? std::string("the key is wrong")
                                               : "damaged (" + std::string(zip_strerror(archive.zip())) + ")");
        zip_error_clear(archive.zip());
        return nullptr;
    }
    std::unique_ptr<EntryLayer> layers = entryLayers(stored, entry.facts, key_.text(), fault);
    if (fault == EntryFault::WrongKey) {
        failure = entry.where + ": " + keyFailure(fault);
        return nullptr;
    }
    return layers;
}

std::unique_ptr<FileStream> ArchiveSource::openEntry(const std::shared_ptr<Archive>& archive, const std::string& name,
                                                     std::string& failure) const {
    const std::optional<Entry> entry = findEntry(*archive, name, failure);
    if (!entry) return nullptr;
    const EntryFacts& facts = entry->facts;
    if (!cipherSupported(facts.cipher)) {
        failure = entry->where + ": cipher " + cipherName(facts.cipher) + " is not supported";
        return nullptr;
    }
    if (!compressionSupported(facts.method)) {
        failure = entry->where + ": compression method " + compressionName(facts.method) + " is not supported";
        return nullptr;
    }
    const bool enciphered = facts.cipher != ZIP_EM_NONE;
    if (enciphered && !key_.text()) {
        failure = entry->where + ": enciphered, and no key is set";
        return nullptr;
    }
    auto fault = std::make_unique<EntryFault>(EntryFault::None);
    std::unique_ptr<EntryLayer> layers = openLayers(*archive, *entry, *fault, failure);
    if (!layers) return nullptr;
    // A wrong key passes the cipher's own check now and then (one time in
    // 256 for the traditional cipher, in 65,536 for AES); only the whole
    // entry's check sum or authentication code tells for sure.
    if (enciphered) {
        const EntryFault end = readToTheEnd(*layers, *fault);
        if (end != EntryFault::None) {
            failure = entry->where + ": " + keyFailure(end);
            return nullptr;
        }
        *fault = EntryFault::None;
        layers = openLayers(*archive, *entry, *fault, failure);
        if (!layers) return nullptr;
    }
    return std::make_unique<EntryStream>(archive, std::move(layers), std::move(fault),
                                         static_cast<std::int64_t>(facts.size), entry->where);
}

std::optional<std::int64_t> ArchiveSource::entrySize(const std::shared_ptr<Archive>& archive, const std::string& name,
                                                     std::string& failure) const {
    const std::optional<Entry> entry = findEntry(*archive, name, failure);
    if (!entry) return std::nullopt;
    // An entry that no key could make readable still has its size in the
    // directory. An enciphered one is measured once its key passes the
    // cipher's own check (its header), without deciphering the whole entry
    // as a read must first: a size is the directory's either way.
    const EntryFacts& facts = entry->facts;
    if (!cipherSupported(facts.cipher) || !compressionSupported(facts.method)) {
        return static_cast<std::int64_t>(facts.size);
    }
    if (facts.cipher != ZIP_EM_NONE) {
        if (!key_.text()) {
            failure = entry->where + ": enciphered, and no key is set";
            return std::nullopt;
        }
        EntryFault fault = EntryFault::None;
        if (!openLayers(*archive, *entry, fault, failure)) return std::nullopt;
        return static_cast<std::int64_t>(facts.size);
    }
    const std::unique_ptr<FileStream> file = openEntry(archive, name, failure);
    return file ? std::optional(file->size()) : std::nullopt;
}

template <class Use>
void ArchiveSource::forEachArchive(const std::string& path, std::string& failure, Use use) {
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
        // The innermost archive that has the entry says why it fails.
        std::string reason;
        const std::string archivePath = root + joinedNames(names, 0, split) + "." + extension_;
        const std::shared_ptr<Archive> archive = archiveAt(archivePath, reason);
        if (archive && use(archive, joinedNames(entryNames, 0, entryNames.size()), reason)) return;
        if (failure.empty()) failure = std::move(reason);
    }
}

std::unique_ptr<FileStream> ArchiveSource::open(const std::string& path, std::string& failure) {
    std::unique_ptr<FileStream> file;
    forEachArchive(path, failure,
                   [&](const std::shared_ptr<Archive>& archive, const std::string& name, std::string& reason) {
                       file = openEntry(archive, name, reason);
                       return file != nullptr;
                   });
    return file;
}

std::optional<std::int64_t> ArchiveSource::size(const std::string& path, std::string& failure) {
    std::optional<std::int64_t> size;
    forEachArchive(path, failure,
                   [&](const std::shared_ptr<Archive>& archive, const std::string& name, std::string& reason) {
                       size = entrySize(archive, name, reason);
                       return size.has_value();
                   });
    return size;
}

}  // namespace tovra::platform::files
