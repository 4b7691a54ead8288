// Which installed font stands in for a face name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovra::platform::fonts {

struct FontFile {
    std::string path;
    int index = 0;       // face within the file
    std::string family;  // fontconfig's first family name of it
};

// The font for a face name in UTF-8. The well-known Windows Japanese faces
// ("MS Pゴシック", "ＭＳ ゴシック", "MS PGothic", ...) stand for the IPA fonts;
// any name goes through fontconfig, and the result always carries Japanese
// glyphs: a name that fontconfig places on a font without them gets the
// best Japanese font instead. Nothing only when no such font is installed.
std::optional<FontFile> matchFace(std::string_view utf8Face);

}  // namespace tovra::platform::fonts
