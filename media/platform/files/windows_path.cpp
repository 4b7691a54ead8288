/*
 * Turns Windows-style paths into ones the file system accepts, first by converting encoding and
 * separators, then by matching names regardless of case. findPath starts from the deepest folder
 * that exists as written and resolves the remaining names one by one through matchInFolder. That
 * answers from a kept listing while the folder's stat data still agrees, and otherwise reads the
 * folder again. The listings are changed without a lock, so calls on one FolderListings must not
 * overlap.
 */
#include "platform/files/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

// stat follows links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// An empty folder means the working directory and adds no slash, so "" and "a" give "a", while "/"
// and "a" give "/a".
std::string joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// Only ASCII letters change. The bytes of longer UTF-8 characters are all 0x80 or above, so they
// pass through whole.
std::string folded(std::string_view name) {
    std::string lower(name);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

std::string fromWindowsPath(const char* cp932Path) {
    std::string path = text::toUtf8(cp932Path, std::strlen(cp932Path));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The views point into the caller's text, which must outlive them. "/a//b/" gives "a" and "b"; the
// leading slash is lost, and findPath puts it back through root.
std::vector<std::string_view> pathNames(std::string_view path) {
    std::vector<std::string_view> names;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        if (!name.empty()) names.push_back(name);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return names;
}

bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> FolderListings::matchInFolder(const std::string& folder, const struct stat& folderInfo,
                                                         std::string_view name) {
    // Device and inode show a different folder now standing at the same path; the modification
    // time shows names added, removed or renamed.
    const auto sameFolder = [&](const Listing& listing) {
        return listing.device == folderInfo.st_dev && listing.inode == folderInfo.st_ino &&
               listing.modified.tv_sec == folderInfo.st_mtim.tv_sec &&
               listing.modified.tv_nsec == folderInfo.st_mtim.tv_nsec;
    };
    const auto matchIn = [&](const Listing& listing) -> std::optional<std::string> {
        const auto match = listing.byFoldedName.find(folded(name));
        if (match == listing.byFoldedName.end()) return std::nullopt;
        // The name as written when it is there (a dangling link is not), else
        // the first of all that match, as a walk through the folder finds it.
        const std::vector<std::string>& names = match->second;
        // With "A.png" and "a.PNG" in the folder, "a.PNG" gives itself, while "a.png" is not
        // listed and gives "A.png", the first in byte order.
        const bool listed = std::find(names.begin(), names.end(), name) != names.end();
        return listed && exists(joined(folder, name)) ? std::string(name) : names.front();
    };
    if (const auto kept = listings_.find(folder); kept != listings_.end() && sameFolder(kept->second)) {
        return matchIn(kept->second);
    }
    listings_.erase(folder);
    // Taken before the walk, so that a slow walk cannot make a recent change look settled.
    timespec listedAt{};
    clock_gettime(CLOCK_REALTIME, &listedAt);
    const std::unique_ptr<DIR, FolderCloser> folderStream(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!folderStream) return std::nullopt;
    Listing listing{folderInfo.st_dev, folderInfo.st_ino, folderInfo.st_mtim, {}};
    std::size_t count = 0;
    while (const dirent* entry = ::readdir(folderStream.get())) {
        listing.byFoldedName[folded(entry->d_name)].emplace_back(entry->d_name);
        ++count;
    }
    // readdir gives names in no set order, and matchIn relies on front() being the first in byte
    // order.
    for (auto& [key, names] : listing.byFoldedName) std::sort(names.begin(), names.end());
    std::optional<std::string> match = matchIn(listing);
    // A folder changed at second 100 and listed at 101 is not kept, since 102 is past 101; listed
    // at 102 it is.
    const bool settled = folderInfo.st_mtim.tv_sec + kRecentSeconds <= listedAt.tv_sec;
    if (settled && count <= kMaxNames) {
        // A full table is emptied whole; the folders still in use are listed again at their next
        // look.
        if (listings_.size() >= kMaxFolders) listings_.clear();
        listings_.emplace(folder, std::move(listing));
    }
    return match;
}

std::optional<std::string> FolderListings::findPath(const std::string& path, bool missingAsWritten) {
    if (path.empty()) return std::nullopt;
    if (!missingAsWritten && exists(path)) return path;
    const std::vector<std::string_view> names = pathNames(path);
    const std::string root = path.front() == '/' ? "/" : "";
    const auto prefix = [&](std::size_t count) {
        std::string joinedNames = root;
        for (std::size_t at = 0; at < count; ++at) joinedNames = joined(joinedNames, names[at]);
        return joinedNames;
    };
    // The deepest folder on the way that is there as written; the names
    // after it are looked up, each in the folder the one before matched.
    std::size_t known = names.empty() ? 0 : names.size() - 1;
    std::string found;
    struct stat info;
    // For "Data/BG/a.png" stored as "data/bg/A.png", "Data/BG" and "Data" both fail and the
    // working directory is reached with known at 0. The loop below then matches "data", "bg" and
    // "A.png" in turn. Stopping at 0 also keeps the unsigned count from wrapping.
    for (;; --known) {
        found = prefix(known);
        if (::stat(found.empty() ? "." : found.c_str(), &info) == 0) break;
        if (known == 0) return std::nullopt;
    }
    for (std::size_t at = known; at < names.size(); ++at) {
        if (!S_ISDIR(info.st_mode)) return std::nullopt;
        const std::optional<std::string> match = matchInFolder(found, info, names[at]);
        if (!match) return std::nullopt;
        found = joined(found, *match);
        // info must describe the folder the next name is looked up in. The last match needs no
        // stat, as nothing is looked up inside it.
        if (at + 1 < names.size() && ::stat(found.c_str(), &info) != 0) return std::nullopt;
    }
    return found;
}

}  // namespace tovra::platform::files
