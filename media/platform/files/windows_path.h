// Paths as data and callers written for Windows name them: code page 932,
// backslashes between names, and any case.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tovra::platform::files {

// The path in UTF-8 with '/' between names. The text is converted before
// separators are looked for, since 0x5C is also the trail byte of
// characters such as 表 and ソ.
std::string fromWindowsPath(const char* cp932Path);

// The names of a path between its slashes, empty ones left out.
std::vector<std::string_view> pathNames(std::string_view path);

// Whether two names are the same but for the case of ASCII letters.
bool sameNameIgnoringCase(std::string_view a, std::string_view b);

// Paths found regardless of case. A name is looked for among the names of
// its folder, folded to lower case, which are listed once and kept (for
// kMaxFolders folders at most, of kMaxNames names each) until the folder's
// modification time or identity changes, so that a name in another case
// costs a look-up in memory, not a walk through the folder. A folder changed
// within the last kRecentSeconds is listed anew at every look: a change in
// the same tick of the file system's clock (two seconds on FAT) would not
// show in its time.
class FolderListings {
public:
    static constexpr std::size_t kMaxFolders = 256;
    static constexpr std::size_t kMaxNames = 1 << 16;
    static constexpr int kRecentSeconds = 2;

    // The path itself when it exists as written; otherwise the path that
    // exists with each name matched regardless of case, one name at a time
    // (an exact name first, then the first of the others in byte order);
    // nothing when some name has no match. missingAsWritten: the caller has
    // just found nothing at the path as written.
    std::optional<std::string> findPath(const std::string& path, bool missingAsWritten = false);

private:
    struct Listing {
        dev_t device = 0;
        ino_t inode = 0;
        timespec modified{};
        // The names of each folded name, in byte order.
        std::unordered_map<std::string, std::vector<std::string>> byFoldedName;
    };

    // The name in the folder (whose stat is given) as written, else the
    // first in byte order that matches it regardless of case.
    std::optional<std::string> matchInFolder(const std::string& folder, const struct stat& folderInfo,
                                             std::string_view name);

    std::unordered_map<std::string, Listing> listings_;  // by folder
};

}  // namespace tovra::platform::files
