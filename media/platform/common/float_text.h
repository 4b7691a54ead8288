// Floats as text and back, where the C++ library may lack the floating-point
// std::to_chars and std::from_chars (libc++ before 14, as Emscripten's).
#pragma once

#include <string>
#include <string_view>

namespace tovra::platform::common {

// The shortest text that reads back as the same float.
std::string shortestText(float number);
// The whole word as a float, as std::from_chars reads it (no leading space
// or plus, no hexadecimal).
bool parseFloat(std::string_view word, float& number);

// The forms of the two made of the C library alone, which the two above are
// where the C++ library lacks them: the same texts, the same words taken.
std::string portableShortestText(float number);
bool portableParseFloat(std::string_view word, float& number);

}  // namespace tovra::platform::common
