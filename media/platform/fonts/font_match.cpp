#include "platform/fonts/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "platform/common/leak_check.h"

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

std::string familyFor(std::string_view face) {
    const std::string key = normalised(face);
    for (const StandIn& standIn : kStandIns) {
        if (key == standIn.face) return standIn.family;
    }
    return std::string(face);
}

bool coversJapanese(FcPattern* font) {
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch) return false;
    // Hiragana, a kanji and katakana.
    for (FcChar32 c : {0x3042u, 0x6F22u, 0x30A2u}) {
        if (!FcCharSetHasChar(characters, c)) return false;
    }
    return true;
}

bool scalable(FcPattern* font) {
    FcBool outline = FcFalse;
    return FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline;
}

std::string stringOf(FcPattern* font, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, 0, &value) != FcResultMatch) return {};
    return reinterpret_cast<const char*>(value);
}

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// fontconfig's start loses about 300 bytes of its configuration's parse in
// the process's one FcInit.
bool startFontconfig() {
    const common::OneTimeLibraryState once;
    return FcInit();
}

}  // namespace

std::optional<FontFile> matchFace(std::string_view utf8Face) {
    static const bool initialised = startFontconfig();
    if (!initialised) return std::nullopt;
    const std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    const std::string family = familyFor(utf8Face);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Ranks Japanese fonts before the generic fallbacks of an unknown name.
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    // The best candidate can still lack Japanese glyphs (a Latin font of
    // that name, or a default family that ranks high): walk the sorted list
    // to the first one that has them.
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FontSetDeleter> candidates(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!candidates) return std::nullopt;
    for (int i = 0; i < candidates->nfont; ++i) {
        FcPattern* font = candidates->fonts[i];
        if (!scalable(font) || !coversJapanese(font)) continue;
        FontFile file;
        file.path = stringOf(font, FC_FILE);
        if (file.path.empty()) continue;
        int index = 0;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) file.index = index;
        file.family = stringOf(font, FC_FAMILY);
        return file;
    }
    return std::nullopt;
}

}  // namespace tovra::platform::fonts
