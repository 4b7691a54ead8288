#pragma once

#include "framework/String.h"

namespace Tovra::Console {

// Developer text on the program's console: code page 932 bytes, converted for
// the terminal by the platform and flushed at once.
void write(const char* text);
void write(const String& text);
void writeLine(const char* text);
void writeLine(const String& text);

}  // namespace Tovra::Console
