// Paths as data and callers written for Windows name them: code page 932,
// backslashes between names, and any case.
#pragma once

#include <optional>
#include <string>
#include <string_view>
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

// The path itself when it exists as written; otherwise the path that exists
// with each name matched regardless of case, one name at a time (an exact
// name first, then the first of the others in byte order); nothing when
// some name has no match.
std::optional<std::string> findPath(const std::string& path);

}  // namespace tovra::platform::files
