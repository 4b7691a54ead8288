// The console's converter and the character walk beneath the fonts, on
// arbitrary bytes that claim to be code page 932.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string utf8 = tovra::text::toUtf8(reinterpret_cast<const char*>(data), size);
    // Every byte becomes at least one character of at most three bytes.
    if (utf8.size() > 3 * size) std::abort();
    for (std::size_t at = 0; at < size;) {
        const tovra::text::Cp932Character character = tovra::text::characterAt(data, size, at);
        tovra::text::toUnicode(character.code);
        at += static_cast<std::size_t>(character.length);
    }
    return 0;
}
