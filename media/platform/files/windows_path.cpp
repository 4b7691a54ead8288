#include "platform/files/windows_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

bool exists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

std::string joined(const std::string& folder, std::string_view name) {
    std::string path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
    path += name;
    return path;
}

struct FolderCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// The name in the folder that matches regardless of case, the first in byte
// order when there are several.
std::optional<std::string> matchInFolder(const std::string& folder, std::string_view name) {
    const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!listing) return std::nullopt;
    std::optional<std::string> match;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view candidate(entry->d_name);
        if (sameNameIgnoringCase(candidate, name) && (!match || candidate < *match)) match = std::string(candidate);
    }
    return match;
}

}  // namespace

std::string fromWindowsPath(const char* cp932Path) {
    std::string path = text::toUtf8(cp932Path, std::strlen(cp932Path));
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::optional<std::string> findPath(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (exists(path)) return path;
    std::string found = path.front() == '/' ? "/" : "";
    for (const std::string_view name : pathNames(path)) {
        std::string next = joined(found, name);
        if (!exists(next)) {
            const std::optional<std::string> match = matchInFolder(found, name);
            if (!match) return std::nullopt;
            next = joined(found, *match);
        }
        found = std::move(next);
    }
    return found;
}

}  // namespace tovra::platform::files
