#include "platform/fonts/font_match.h"

#include <memory>
#include <string>

namespace tovra::platform::fonts {

namespace {

// Face names compare without spaces, with full-width Latin letters and
// digits as plain ones and ASCII in lower case: Windows spells its faces
// "ＭＳ Ｐゴシック", programs write "MS Pゴシック" or "MSP ゴシック".
std::string normalised(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(utf8[k]); };
        // U+FF01..U+FF5E: EF BC 81..BF and EF BD 80..9E.
        if (i + 2 < utf8.size() && byte(i) == 0xEF && (byte(i + 1) == 0xBC || byte(i + 1) == 0xBD)) {
            const unsigned codePoint = 0xF000 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F);
            if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
                out += static_cast<char>(codePoint - 0xFEE0);
                i += 3;
                continue;
            }
        }
        if (i + 2 < utf8.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {  // U+3000
            i += 3;
            continue;
        }
        if (utf8[i] != ' ') out += utf8[i];
        ++i;
    }
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

struct StandIn {
    const char* face;  // normalised
    const char* family;
};

// The Windows faces that Japanese programs name, and the IPA fonts that
// draw like them: the P faces are proportional, the others fixed-width.
constexpr StandIn kStandIns[] = {
    {"mspゴシック", "IPAPGothic"}, {"mspgothic", "IPAPGothic"}, {"msuigothic", "IPAPGothic"},
    {"メイリオ", "IPAPGothic"},    {"meiryo", "IPAPGothic"},    {"msゴシック", "IPAGothic"},
    {"msgothic", "IPAGothic"},     {"msp明朝", "IPAPMincho"},   {"mspmincho", "IPAPMincho"},
    {"ms明朝", "IPAMincho"},       {"msmincho", "IPAMincho"},
};

}  // namespace

std::string familyFor(std::string_view face) {
    const std::string key = normalised(face);
    for (const StandIn& standIn : kStandIns) {
        if (key == standIn.face) return standIn.family;
    }
    return std::string(face);
}

}  // namespace tovra::platform::fonts
