#include "platform/fonts/font_match.h"

#include <strings.h>
#include <sys/stat.h>

#include <string>

namespace tovra::platform::fonts {

namespace {

// Where the page puts the fonts it bundles, in the browser's file system.
constexpr const char* kBundledFolder = "/fonts/";

struct BundledFont {
    const char* family;
    const char* file;
};

// The first is the font of every other name, as fontconfig's default
// Japanese font is on Debian, and of a name whose font the page left out.
constexpr BundledFont kBundled[] = {
    {"IPAGothic", "ipag.ttf"},
    {"IPAPGothic", "ipagp.ttf"},
    {"IPAMincho", "ipam.ttf"},
    {"IPAPMincho", "ipamp.ttf"},
};

bool present(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<FontFile> matchFace(std::string_view utf8Face) {
    const std::string family = familyFor(utf8Face);
    const BundledFont* chosen = &kBundled[0];
    for (const BundledFont& font : kBundled) {
        if (::strcasecmp(family.c_str(), font.family) == 0) chosen = &font;
    }
    for (const BundledFont* font : {chosen, &kBundled[0]}) {
        FontFile file;
        file.path = std::string(kBundledFolder) + font->file;
        file.family = font->family;
        if (present(file.path)) return file;
    }
    return std::nullopt;
}

}  // namespace tovra::platform::fonts
