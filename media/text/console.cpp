#include "text/console.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace tovra::console {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// One converter for the program's lifetime; each conversion starts from its
// initial state.
class Converter {
public:
    Converter() : descriptor_(iconv_open("UTF-8", "CP932")) {}
    ~Converter() {
        if (valid()) iconv_close(descriptor_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    std::string convert(const char* text, std::size_t length) {
        std::string out;
        if (!valid()) {
            out.assign(text, length);
            return out;
        }
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(text);  // iconv's signature; it does not write there
        std::size_t inLeft = length;
        char buffer[256];
        while (inLeft > 0) {
            char* outPointer = buffer;
            std::size_t outLeft = sizeof buffer;
            const std::size_t result = iconv(descriptor_, &in, &inLeft, &outPointer, &outLeft);
            out.append(buffer, outPointer);
            if (result != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // A byte that starts no character (EILSEQ), or a lead byte cut
            // off by the end of the text (EINVAL): mark it and go on after it.
            out += kReplacement;
            ++in;
            --inLeft;
        }
        return out;
    }

private:
    iconv_t descriptor_;
};

void put(const char* cp932, std::size_t length, bool lineEnd) {
    std::string text = toUtf8(cp932, length);
    if (lineEnd) text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

std::string toUtf8(const char* cp932, std::size_t length) {
    static Converter converter;
    return converter.convert(cp932, length);
}

void write(const char* cp932, std::size_t length) { put(cp932, length, false); }
void writeLine(const char* cp932, std::size_t length) { put(cp932, length, true); }

}  // namespace tovra::console
