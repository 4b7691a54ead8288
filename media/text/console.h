// The program's console: whole lines of code page 932 text.
#pragma once

#include <cstddef>

namespace tovra::console {

// Writes the bytes converted for the terminal (UTF-8 here), then flushes.
void write(const char* cp932, std::size_t length);
// As write, followed by a line end.
void writeLine(const char* cp932, std::size_t length);

}  // namespace tovra::console
