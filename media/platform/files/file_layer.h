// The platform's one file layer: every file the library reads (pictures,
// sounds, the file family's handles) is found here, on disk or inside an
// archive standing in for a folder, from a path written the Windows way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/files/file_source.h"

namespace tovra::platform::files {

// The file at a path in code page 932, from the first source that has it:
// the disk, then (while archives are looked at) the archives. Null when none
// can open it, with the reason in failure in the words of the log: that of
// the first source that has something there, else "not found".
std::unique_ptr<FileStream> openFile(const char* cp932Path, std::string& failure);

// File handles: a new handle at position 0; 0 when the file cannot be opened
// (the handle is released again, and the log says why); -1 when no handle
// can be made.
int openHandle(const char* cp932Path);
// The bytes read into buffer, or -1 for a handle that is no open file or a
// failed read.
int readHandle(int handle, void* buffer, std::size_t size);
// The size of the file at a path, or -1 when it cannot be opened (the log
// says why). An archive entry that cannot be read for its method or cipher
// has the size its directory record gives.
std::int64_t fileSize(const char* cp932Path);

// Archive settings. Each change puts in fresh sources, which drops the
// archives kept open (files already open keep theirs).
void setArchivesEnabled(bool enabled);
// Null, empty, or 64 bytes and longer: the default "zip".
void setArchiveExtension(const char* cp932Extension);
// Null removes the key; a longer one is cut to its first 12 bytes.
void setArchiveKey(const char* key);

// Closes the archives kept open (platform shut-down); the settings stay.
void closeArchives();

}  // namespace tovra::platform::files
