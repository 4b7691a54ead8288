#include "platform/common/float_text.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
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

// The fewest significant digits that read back, fixed or exponent as %g
// chooses; nine always do.
std::string shortestText(float number) {
    char text[32];
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(number));
        if (std::strtof(text, nullptr) == number) break;
    }
    return text;
}

bool parseFloat(std::string_view word, float& number) {
    if (word.empty() || word.front() == '+' || word.front() == ' ' || word.front() == '\t') return false;
    if (word.find_first_of("xX") != std::string_view::npos) return false;
    const std::string text(word);
    char* stop = nullptr;
    errno = 0;
    const float value = std::strtof(text.c_str(), &stop);
    if (stop != text.c_str() + text.size() || errno == ERANGE) return false;
    number = value;
    return true;
}

#endif

}  // namespace tovra::platform::common
