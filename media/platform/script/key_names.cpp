/*
 * Translates between a script's key words and key codes through one table, searched front to back
 * in both directions. For codes 0 to 0xFF, what keyWord writes is a word keyCode reads.
 */
#include "platform/script/key_names.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "tovra_media.h"

namespace tovra::platform::script {

namespace {

struct KeyName {
    std::string_view name;
    int code;
};

// The first four characters, the constant's "key_", are cut off at compile time.
#define TOVRA_KEY_NAME(name, NAME, value) {std::string_view(#name).substr(4), value},
constexpr KeyName kKeyNames[] = {TOVRA_MEDIA_KEY_CONSTANTS(TOVRA_KEY_NAME)};
#undef TOVRA_KEY_NAME

}  // namespace

int keyCode(const std::string& word) {
    // Names come first, so a word that is both a name and a number means the named key.
    for (const KeyName& key : kKeyNames) {
        if (key.name == word) return key.code;
    }
    int code = -1;
    const bool hex = word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X');
    const char* begin = word.data() + (hex ? 2 : 0);
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(begin, end, code, hex ? 16 : 10);
    // Trailing characters refuse the word: 0x1C gives 28, while 0x1CG, a bare 0x and 0x100 give
    // -1.
    return fault == std::errc{} && stop == end && code >= 0 && code <= 0xFF ? code : -1;
}

std::string keyWord(int code) {
    for (const KeyName& key : kKeyNames) {
        if (key.code == code) return std::string(key.name);
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(code));
    return hex;
}

}  // namespace tovra::platform::script
