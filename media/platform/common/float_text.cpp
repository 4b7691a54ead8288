#include "platform/common/float_text.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace tovra::platform::common {

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string shortestText(float number) {
    char text[32];
    const auto [end, fault] = std::to_chars(text, text + sizeof text, number);
    return fault == std::errc{} ? std::string(text, end) : std::string();
}

bool parseFloat(std::string_view word, float& number) {
    const char* end = word.data() + word.size();
    const auto [stop, fault] = std::from_chars(word.data(), end, number);
    return fault == std::errc{} && stop == end;
}

#else

std::string shortestText(float number) { return portableShortestText(number); }
bool parseFloat(std::string_view word, float& number) { return portableParseFloat(word, number); }

#endif

// As std::to_chars chooses: the fewest significant digits that read back
// (nine always do), in the shorter of the fixed and the exponent form, the
// fixed one when both are as long.
std::string portableShortestText(float number) {
    char text[64];
    if (!std::isfinite(number)) {
        std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
        return text;
    }
    for (int digits = 1;; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(number));
        if (digits < 9 && std::strtof(text, nullptr) != number) continue;
        const std::string exponentForm = text;
        const int exponent = std::atoi(std::strchr(text, 'e') + 1);
        const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
        std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(number));
        return std::strlen(text) <= exponentForm.size() ? std::string(text) : exponentForm;
    }
}

bool portableParseFloat(std::string_view word, float& number) {
    // strtof would skip leading space and take a plus or a hexadecimal form.
    if (word.empty() || word.front() == '+' || std::isspace(static_cast<unsigned char>(word.front()))) return false;
    if (word.find_first_of("xX") != std::string_view::npos) return false;
    const std::string text(word);
    char* stop = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || errno == ERANGE) return false;
    number = value;
    return true;
}

}  // namespace tovra::platform::common
