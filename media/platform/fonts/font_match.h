// Which installed font stands in for a face name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovra::platform::fonts {

struct FontFile {
    std::string path;
    int index = 0;       // face within the file
    std::string family;  // the font's first family name
};

// The font for a face name in UTF-8. The well-known Windows Japanese faces
// ("MS Pゴシック", "ＭＳ ゴシック", "MS PGothic", ...) stand for the IPA fonts;
// any name goes through fontconfig, and the result always carries Japanese
// glyphs: a name that fontconfig places on a font without them gets the
// best Japanese font instead. Nothing only when no such font is installed.
// Where fontconfig is not there (in a web browser), only the fonts bundled
// with the program: the stand-ins as above, and the fixed-width IPA Gothic
// for any other name.
std::optional<FontFile> matchFace(std::string_view utf8Face);

// The family that draws like the face: its IPA stand-in for a well-known
// Windows face, else the name itself.
std::string familyFor(std::string_view utf8Face);

}  // namespace tovra::platform::fonts
