/*
 * Prints code page 932 text on stdout: both entry points share one helper that converts it, adds
 * the line end if asked, then writes and flushes.
 */
#include "text/console.h"

#include <cstdio>
#include <string>

#include "text/cp932.h"

namespace tovra::console {

namespace {

void put(const char* cp932, std::size_t length, bool lineEnd) {
    std::string line = text::toUtf8(cp932, length);
    if (lineEnd) line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

void write(const char* cp932, std::size_t length) { put(cp932, length, false); }
void writeLine(const char* cp932, std::size_t length) { put(cp932, length, true); }

}  // namespace tovra::console
