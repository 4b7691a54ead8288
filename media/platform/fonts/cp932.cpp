/*
 * Splits code page 932 text into characters of one or two bytes and turns their codes into
 * Unicode. The splitting goes by byte ranges alone, so a code it accepts may still stand for no
 * character. The conversion finds that out through iconv and gives 0, as it does for
 * kInvalidCharacter.
 */
#include "platform/fonts/cp932.h"

#include <iconv.h>

namespace tovra::platform::fonts {

namespace {

bool isLeadByte(unsigned byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }
bool isTrailByte(unsigned byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

// glibc's "CP932" is Microsoft's table (its "SHIFT_JIS" differs at 0x5C,
// 0x7E and in the NEC and IBM extensions).
class Converter {
public:
    Converter() : descriptor_(iconv_open("UTF-32LE", "CP932")) {}
    ~Converter() {
        if (valid()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    char32_t convert(const char* bytes, std::size_t length) {
        if (!valid()) return 0;
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes);  // iconv's signature; it does not write there
        unsigned char out[8];
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = length, outLeft = sizeof out;
        // One character must make exactly one code point, four bytes; two code points would leave
        // outLeft at 0 and are refused.
        if (iconv(descriptor_, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0 ||
            outLeft != sizeof out - 4) {
            return 0;
        }
        return static_cast<char32_t>(out[0] | out[1] << 8 | out[2] << 16 | out[3] << 24);
    }

private:
    iconv_t descriptor_;
};

}  // namespace

Cp932Character characterAt(const unsigned char* text, std::size_t length, std::size_t at) {
    const unsigned byte = text[at];
    if (!isLeadByte(byte)) return {static_cast<std::uint16_t>(byte), 1};
    // A bad or missing second byte costs one byte only, so the next is read as a character of its
    // own.
    if (at + 1 >= length || !isTrailByte(text[at + 1])) return {kInvalidCharacter, 1};
    return {static_cast<std::uint16_t>(byte << 8 | text[at + 1]), 2};
}

char32_t toUnicode(std::uint16_t code) {
    if (code == kInvalidCharacter) return 0;
    // One descriptor with its own state serves every call, so two threads must not convert at
    // once.
    static Converter converter;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    return code > 0xFF ? converter.convert(bytes, 2) : converter.convert(bytes + 1, 1);
}

}  // namespace tovra::platform::fonts
