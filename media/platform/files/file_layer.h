// The platform's one file layer: every file the library reads (pictures,
// sounds, the file family's handles) is found here, on disk or inside an
// archive standing in for a folder, from a path written the Windows way.
// It works without the window, and its settings last from one init to the
// next. Whatever fails says why, in the words of the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/archive_key.h"
#include "platform/files/file_source.h"
#include "platform/files/windows_path.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::files {

// The largest file read whole: 256 MB.
constexpr std::int64_t kMaxWholeFileSize = std::int64_t{256} << 20;

class FileLayer {
public:
    // File handles go into that table.
    explicit FileLayer(handles::HandleTable& handles);
    FileLayer(const FileLayer&) = delete;
    FileLayer& operator=(const FileLayer&) = delete;

    // The file at a path in code page 932, from the first source that has
    // it: the disk, then (while archives are looked at) the archives. Null
    // when none can open it, with the reason in failure: that of the first
    // source that has something there, or "not found".
    std::unique_ptr<FileStream> openFile(const char* cp932Path, std::string& failure);
    // The bytes of the file at a path in code page 932 (the game's text), or
    // nothing when it cannot be opened or read, or is larger than
    // kMaxWholeFileSize (refused before any of it is read): then failure
    // says why. With identity given, that of the file read is put there
    // (none for an archive entry).
    std::optional<std::vector<unsigned char>> readWholeFile(const char* cp932Path, std::string& failure,
                                                            std::optional<FileIdentity>* identity = nullptr);
    // The identity of the file that openFile would open at a path, found
    // without opening or reading it: none when it is not on disk (in an
    // archive, or nowhere).
    std::optional<FileIdentity> identify(const char* cp932Path);
    // How many files openFile has opened, for the tests of what is read
    // again and what is not.
    std::uint64_t opens() const { return opens_; }

    // File handles: a new handle at position 0; 0 when the file cannot be
    // opened (the handle is released again, and the log says why); -1 when
    // no handle can be made.
    int openHandle(const char* cp932Path);
    // The bytes read into buffer, or -1 for a handle that is no open file or
    // a failed read.
    int readHandle(int handle, void* buffer, std::size_t size);
    // The size of the file at a path, or -1 (the log says why) when it
    // cannot be measured.
    std::int64_t fileSize(const char* cp932Path);

    // Archive settings. Each change puts in fresh sources, which drops the
    // archives kept open (files already open keep theirs).
    void setArchivesEnabled(bool enabled);
    // Null, empty, or 64 bytes and longer: the default "zip".
    void setArchiveExtension(const char* cp932Extension);
    // Null removes the key; a longer one is cut to its first 12 bytes.
    void setArchiveKey(const char* key);

    // Closes the archives kept open (dxlib_window_exit); the settings stay.
    void closeArchives();

private:
    // The disk first, so that a file on disk wins over one in an archive.
    // Built whole before it replaces the sources in use, so that a failure
    // on the way leaves those working.
    void installSources();
    // Asks each source in turn; the first failure given is the one kept,
    // since the disk, which comes first, says nothing of a name it does not
    // have.
    template <class Result, class Ask>
    Result firstFromSources(const char* cp932Path, std::string& failure, Ask ask);

    handles::HandleTable& handles_;
    bool archivesEnabled_ = true;
    std::string extension_;
    ArchiveKey key_;
    // Before the sources, which look names up in it.
    FolderListings listings_;
    std::vector<std::unique_ptr<FileSource>> sources_;
    std::uint64_t opens_ = 0;
};

}  // namespace tovra::platform::files
