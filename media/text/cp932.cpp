#include "text/cp932.h"

#include <iconv.h>

#include <cerrno>

namespace tovra::text {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One iconv conversion from code page 932 for the program's lifetime; each
// conversion starts from its initial state. glibc's "CP932" is Microsoft's
// table (its "SHIFT_JIS" differs at 0x5C, 0x7E and in the NEC and IBM
// extensions).
//
// Each converter is made on first use and never destroyed, its descriptor
// left to the end of the process: the destructors of other static objects
// (the game's image loaders report through the console) run at exit in an
// order nobody chooses, and may convert after any destructor of ours.
class Converter {
public:
    explicit Converter(const char* to) : descriptor_(iconv_open(to, "CP932")) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    void restart() { iconv(descriptor_, nullptr, nullptr, nullptr, nullptr); }

    // iconv's own call: false with errno set where it stopped.
    bool convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        char* input = const_cast<char*>(in);  // iconv's signature; it does not write there
        const bool converted = iconv(descriptor_, &input, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
        in = input;
        return converted;
    }

private:
    iconv_t descriptor_;
};

}  // namespace

char32_t toUnicode(std::uint16_t code) {
    if (code == kInvalidCharacter) return 0;
    static Converter& toCodePoints = *new Converter("UTF-32LE");
    // Without a converter the bytes pass as they are, as toUtf8 passes them.
    if (!toCodePoints.valid()) return code < 0x80 ? code : 0;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const char* in = code > 0xFF ? bytes : bytes + 1;
    std::size_t inLeft = code > 0xFF ? 2 : 1;
    unsigned char codePoint[8];
    char* out = reinterpret_cast<char*>(codePoint);
    std::size_t outLeft = sizeof codePoint;
    toCodePoints.restart();
    // Anything but exactly one character out of the whole code is none.
    if (!toCodePoints.convert(in, inLeft, out, outLeft) || inLeft != 0 || outLeft != sizeof codePoint - 4) return 0;
    return char32_t{codePoint[0]} | char32_t{codePoint[1]} << 8 | char32_t{codePoint[2]} << 16 |
           char32_t{codePoint[3]} << 24;
}

std::string toUtf8(const char* cp932, std::size_t length) {
    static Converter& toUtf8 = *new Converter("UTF-8");
    std::string out;
    if (!toUtf8.valid()) {
        out.assign(cp932, length);
        return out;
    }
    toUtf8.restart();
    const char* in = cp932;
    std::size_t inLeft = length;
    char buffer[256];
    while (inLeft > 0) {
        char* outPointer = buffer;
        std::size_t outLeft = sizeof buffer;
        const bool converted = toUtf8.convert(in, inLeft, outPointer, outLeft);
        out.append(buffer, outPointer);
        if (converted || errno == E2BIG) continue;
        // A byte that starts no character (EILSEQ), or a lead byte cut off
        // by the end of the text (EINVAL): mark it and go on after it.
        out += kReplacement;
        ++in;
        --inLeft;
    }
    return out;
}

}  // namespace tovra::text
