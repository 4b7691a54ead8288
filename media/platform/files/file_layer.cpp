/*
 * Answers requests for files by asking an ordered list of sources, the disk and then the archives,
 * and hands the result on as a stream, a whole buffer, a size, an identity or a numbered handle.
 * The path look-ups meet in firstFromSources, which converts the code page 932 path once and stops
 * at the first source that answers. The archive setters store their value first and then rebuild
 * the list through installSources. Open handles live in the table given to the constructor, where
 * each OpenFile owns its stream.
 */
#include "platform/files/file_layer.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/files/disk/source.h"
#include "platform/files/windows_path.h"
#include "platform/files/zip/source.h"
#include "platform/log/log.h"
#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

constexpr char kDefaultExtension[] = "zip";
// Counted in code page 932 bytes, before the conversion to UTF-8, so the text kept in extension_
// may be longer than this.
constexpr std::size_t kMaxExtensionLength = 63;
constexpr char kTooLarge[] = "larger than 256 MB";

// The stream is null from the moment openHandle adds the object until the file is open. A handle
// that openHandle returns has one, which is why readHandle uses it unchecked.
struct OpenFile : handles::HandleObject {
    std::unique_ptr<FileStream> stream;
    std::string path;  // as given, for the log
    bool failureLogged = false;
};

}  // namespace

FileLayer::FileLayer(handles::HandleTable& handles) : handles_(handles), extension_(kDefaultExtension) {
    installSources();
}

void FileLayer::installSources() {
    std::vector<std::unique_ptr<FileSource>> sources;
    sources.push_back(std::make_unique<DiskSource>(listings_));
    if (archivesEnabled_) sources.push_back(std::make_unique<ArchiveSource>(extension_, key_, listings_));
    // After the swap the local vector holds the old sources, which are destroyed on return.
    sources_.swap(sources);
}

// Result must test as a bool and be empty by default, as unique_ptr and optional do. An optional
// holding 0 counts as an answer, so the size of an empty file ends the search.
template <class Result, class Ask>
Result FileLayer::firstFromSources(const char* cp932Path, std::string& failure, Ask ask) {
    const std::string path = fromWindowsPath(cp932Path);
    for (const std::unique_ptr<FileSource>& source : sources_) {
        std::string reason;
        if (Result result = ask(*source, path, reason)) return result;
        // The caller's failure must come in empty, or its old text is kept. When the disk gives a
        // reason and an archive then succeeds, that reason stays in failure, so success is told by
        // the result and not by the string.
        if (failure.empty()) failure = std::move(reason);
    }
    if (failure.empty()) failure = "not found";
    return Result{};
}

std::unique_ptr<FileStream> FileLayer::openFile(const char* cp932Path, std::string& failure) {
    std::unique_ptr<FileStream> file = firstFromSources<std::unique_ptr<FileStream>>(
        cp932Path, failure,
        [](FileSource& source, const std::string& path, std::string& reason) { return source.open(path, reason); });
    // Whole reads and handles both come through here and are counted; fileSize and identify ask
    // the sources themselves and are not.
    if (file) ++opens_;
    return file;
}

std::optional<FileIdentity> FileLayer::identify(const char* cp932Path) {
    std::string ignored;
    return firstFromSources<std::optional<FileIdentity>>(
        cp932Path, ignored,
        [](FileSource& source, const std::string& path, std::string&) { return source.identify(path); });
}

std::optional<std::vector<unsigned char>> FileLayer::readWholeFile(const char* cp932Path, std::string& failure,
                                                                   std::optional<FileIdentity>* identity) {
    const std::unique_ptr<FileStream> file = openFile(cp932Path, failure);
    if (!file) return std::nullopt;
    // Set before the size check and the reads, so the caller has it even when the bytes are then
    // refused.
    if (identity) *identity = file->identity();
    if (file->size() > kMaxWholeFileSize) {
        failure = kTooLarge;
        return std::nullopt;
    }
    // Read to the end rather than trusting the size: an archive entry's is
    // only what its header claims, and a file on disk may grow meanwhile.
    // Reserved memory is touched only as the data comes.
    std::vector<unsigned char> bytes;
    bytes.reserve(static_cast<std::size_t>(file->size()));
    unsigned char chunk[64 * 1024];
    for (;;) {
        const std::int64_t got = file->read(chunk, sizeof chunk);
        if (got < 0) {
            failure = file->failure();
            return std::nullopt;
        }
        if (got == 0) break;
        // Tested before the chunk is added, so the buffer stays within the limit: a file of
        // exactly 268435456 bytes passes, and one byte more is refused.
        if (static_cast<std::int64_t>(bytes.size()) + got > kMaxWholeFileSize) {
            failure = kTooLarge;
            return std::nullopt;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

int FileLayer::openHandle(const char* cp932Path) {
    // The handle first: a full table is told apart from a missing file.
    const int handle = handles_.add(handles::HandleKind::File, std::make_unique<OpenFile>());
    if (handle < 0) return -1;
    std::string failure;
    std::unique_ptr<FileStream> stream;
    try {
        stream = openFile(cp932Path, failure);
    } catch (...) {
        handles_.release(handle);  // no handle may be left without its file
        throw;
    }
    if (!stream) {
        log::writeFailure("file " + log::quoted(cp932Path) + " not opened: " + failure);
        handles_.release(handle);
        return 0;
    }
    // The table has owned the object since add, so it is fetched back by its handle to be filled
    // in.
    OpenFile* file = handles_.get<OpenFile>(handle, handles::HandleKind::File);
    file->stream = std::move(stream);
    file->path = cp932Path;
    return handle;
}

int FileLayer::readHandle(int handle, void* buffer, std::size_t size) {
    OpenFile* file = handles_.get<OpenFile>(handle, handles::HandleKind::File);
    if (!file) return -1;
    const std::int64_t got = file->stream->read(buffer, size);
    // Once: every read after a failed one fails the same way.
    if (got < 0 && !file->failureLogged) {
        file->failureLogged = true;
        log::writeFailure("file " + log::quoted(file->path.c_str()) + " not read: " + file->stream->failure());
    }
    return static_cast<int>(got);
}

std::int64_t FileLayer::fileSize(const char* cp932Path) {
    std::string failure;
    const std::optional<std::int64_t> size = firstFromSources<std::optional<std::int64_t>>(
        cp932Path, failure,
        [](FileSource& source, const std::string& path, std::string& reason) { return source.size(path, reason); });
    if (!size) log::writeFailure("file " + log::quoted(cp932Path) + " not measured: " + failure);
    return size.value_or(-1);
}

void FileLayer::setArchivesEnabled(bool enabled) {
    archivesEnabled_ = enabled;
    installSources();
}

void FileLayer::setArchiveExtension(const char* cp932Extension) {
    const std::size_t length = cp932Extension ? std::strlen(cp932Extension) : 0;
    // A null extension was given length 0 above and so takes the default too, without being read.
    extension_ = length == 0 || length > kMaxExtensionLength ? std::string(kDefaultExtension)
                                                             : text::toUtf8(cp932Extension, length);
    installSources();
}

void FileLayer::setArchiveKey(const char* key) {
    key_.set(key);
    installSources();
}

// Replacing the sources is what closes the archives; the extension, the key and the enabled flag
// are members of the layer and carry over.
void FileLayer::closeArchives() { installSources(); }

}  // namespace tovra::platform::files
