#include "platform/fonts/font_match.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <string>

#include "platform/common/leak_check.h"

namespace tovra::platform::fonts {

namespace {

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
