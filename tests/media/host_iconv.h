// The host's own iconv converter for code page 932 (glibc's "CP932"), which
// the library's conversion table was made from: the reference that the
// table's test compares with, and the rival its benchmark times.
#pragma once

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace tovra::test {

class HostIconv {
public:
    HostIconv(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
    ~HostIconv() {
        if (valid()) iconv_close(descriptor_);
    }
    HostIconv(const HostIconv&) = delete;
    HostIconv& operator=(const HostIconv&) = delete;

    bool valid() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // All of input converted, or nothing where iconv refuses any of it.
    std::optional<std::string> whole(std::string_view input) { return convert(input, false); }

    // input converted with each byte that iconv stops at (a byte that
    // starts no character, a lead byte cut off by the end) written as U+FFFD
    // in UTF-8 and stepped over.
    std::string replacingFailures(std::string_view input) { return *convert(input, true); }

private:
    std::optional<std::string> convert(std::string_view input, bool replaceFailures) {
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
        const char* in = input.data();
        std::size_t inLeft = input.size();
        std::string out;
        char buffer[256];
        while (inLeft > 0) {
            char* outPointer = buffer;
            std::size_t outLeft = sizeof buffer;
            const bool converted = step(in, inLeft, outPointer, outLeft);
            out.append(buffer, outPointer);
            if (converted || errno == E2BIG) continue;
            if (!replaceFailures) return std::nullopt;
            out += "\xEF\xBF\xBD";
            ++in;
            --inLeft;
        }
        return out;
    }

    bool step(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
        char* input = const_cast<char*>(in);  // iconv's signature; it does not write there
        const bool converted = iconv(descriptor_, &input, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1);
        in = input;
        return converted;
    }

    iconv_t descriptor_;
};

}  // namespace tovra::test
