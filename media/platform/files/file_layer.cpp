#include "platform/files/file_layer.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/archive_key.h"
#include "platform/files/disk/disk_source.h"
#include "platform/files/windows_path.h"
#include "platform/files/zip/zip_source.h"
#include "platform/handles/handle_table.h"
#include "platform/log/log.h"
#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

constexpr char kDefaultExtension[] = "zip";
constexpr std::size_t kMaxExtensionLength = 63;

struct Layer {
    bool archivesEnabled = true;
    std::string extension = kDefaultExtension;
    ArchiveKey key;
    std::vector<std::unique_ptr<FileSource>> sources;

    Layer() { installSources(); }

    // The disk always comes first, so that a file on disk wins over one in
    // an archive.
    void installSources() {
        sources.clear();
        sources.push_back(std::make_unique<DiskSource>());
        if (archivesEnabled) sources.push_back(std::make_unique<ArchiveSource>(extension, key));
    }
};

Layer& layer() {
    static Layer files;
    return files;
}

struct OpenFile : HandleObject {
    std::unique_ptr<FileStream> stream;
};

// Each entry point catches what the sources throw (memory running out): the
// exports above report failures by their result alone.

// Asks each source in turn; the first failure given is the one kept, since
// the disk, which comes first, says nothing of a name it does not have.
template <class Result, class Ask>
Result firstFromSources(const char* cp932Path, std::string& failure, Ask ask) try {
    const std::string path = fromWindowsPath(cp932Path);
    for (const std::unique_ptr<FileSource>& source : layer().sources) {
        std::string reason;
        if (Result result = ask(*source, path, reason)) return result;
        if (failure.empty()) failure = std::move(reason);
    }
    if (failure.empty()) failure = "not found";
    return Result{};
} catch (const std::exception&) {
    failure = "too large for memory";
    return Result{};
}

}  // namespace

std::unique_ptr<FileStream> openFile(const char* cp932Path, std::string& failure) {
    return firstFromSources<std::unique_ptr<FileStream>>(
        cp932Path, failure,
        [](FileSource& source, const std::string& path, std::string& reason) { return source.open(path, reason); });
}

int openHandle(const char* cp932Path) try {
    const int handle = handleTable().add(HandleKind::File, std::make_unique<OpenFile>());
    if (handle < 0) return -1;
    std::string failure;
    std::unique_ptr<FileStream> stream = openFile(cp932Path, failure);
    if (!stream) {
        log::write("file " + log::quoted(cp932Path) + " not opened: " + failure);
        handleTable().release(handle);
        return 0;
    }
    handleTable().get<OpenFile>(handle, HandleKind::File)->stream = std::move(stream);
    return handle;
} catch (const std::exception&) {
    return -1;
}

int readHandle(int handle, void* buffer, std::size_t size) {
    OpenFile* file = handleTable().get<OpenFile>(handle, HandleKind::File);
    if (!file) return -1;
    return static_cast<int>(file->stream->read(buffer, size));
}

std::int64_t fileSize(const char* cp932Path) try {
    std::string failure;
    const std::optional<std::int64_t> size = firstFromSources<std::optional<std::int64_t>>(
        cp932Path, failure,
        [](FileSource& source, const std::string& path, std::string& reason) { return source.size(path, reason); });
    if (!size) log::write("file " + log::quoted(cp932Path) + " not measured: " + failure);
    return size.value_or(-1);
} catch (const std::exception&) {
    return -1;
}

void setArchivesEnabled(bool enabled) try {
    layer().archivesEnabled = enabled;
    layer().installSources();
} catch (const std::exception&) {
}

void setArchiveExtension(const char* cp932Extension) try {
    const std::size_t length = cp932Extension ? std::strlen(cp932Extension) : 0;
    layer().extension = length == 0 || length > kMaxExtensionLength ? std::string(kDefaultExtension)
                                                                    : text::toUtf8(cp932Extension, length);
    layer().installSources();
} catch (const std::exception&) {
}

void setArchiveKey(const char* key) try {
    layer().key.set(key);
    layer().installSources();
} catch (const std::exception&) {
}

void closeArchives() try { layer().installSources(); } catch (const std::exception&) {
}

}  // namespace tovra::platform::files
