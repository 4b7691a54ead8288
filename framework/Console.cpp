/*
 * Passes text to the platform's console as a pointer and a byte count. C strings are measured to
 * their terminator and null becomes empty text; a String supplies its own length.
 */
#include "framework/Console.h"

#include <cstring>

#include "text/console.h"

namespace Tovra::Console {

namespace {

std::size_t byteLength(const char* text) { return text != nullptr ? std::strlen(text) : 0; }

}  // namespace

void write(const char* text) { tovra::console::write(text != nullptr ? text : "", byteLength(text)); }

void write(const String& text) { tovra::console::write(text.data(), text.length()); }

void writeLine(const char* text) { tovra::console::writeLine(text != nullptr ? text : "", byteLength(text)); }

void writeLine(const String& text) { tovra::console::writeLine(text.data(), text.length()); }

}  // namespace Tovra::Console
