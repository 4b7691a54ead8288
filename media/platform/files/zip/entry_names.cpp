#include "platform/files/zip/entry_names.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "text/cp932.h"

namespace tovra::platform::files {

namespace {

// The bytes as code page 932 in UTF-8, or nothing when they are not code
// page 932. Separators are looked for only after the conversion, since 0x5C
// is also a trail byte (表, ソ); a backslash between names, as some Windows
// archivers write, is a separator like the slash.
std::optional<std::string> fromCp932(std::string_view bytes) {
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size();) {
        const text::Cp932Character character = text::characterAt(text, bytes.size(), at);
        if (text::toUnicode(character.code) == 0) return std::nullopt;
        at += static_cast<std::size_t>(character.length);
    }
    std::string name = text::toUtf8(bytes.data(), bytes.size());
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

void addOnce(std::vector<std::string>& names, const char* name) {
    if (name && std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

}  // namespace

EntryNames entryNames(zip_t* archive, zip_uint64_t index) {
    EntryNames names;
    const char* rawName = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!rawName) return names;
    const std::string raw(rawName);
    const char* strict = zip_get_name(archive, index, ZIP_FL_ENC_STRICT);
    if (!strict) return names;
    // Read strictly, a flagged name (or an ASCII one) stays as it is, and any
    // other becomes code page 437.
    if (raw == strict) {
        names.preferred.push_back(raw);
        return names;
    }
    if (std::optional<std::string> cp932 = fromCp932(raw)) names.preferred.push_back(std::move(*cp932));
    addOnce(names.fallback, strict);
    addOnce(names.fallback, zip_get_name(archive, index, ZIP_FL_ENC_GUESS));
    return names;
}

}  // namespace tovra::platform::files
