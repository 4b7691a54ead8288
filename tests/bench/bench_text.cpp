// Code page 932 conversion: the library's table against the host's iconv
// (glibc's "CP932", the converter the table was made from), on the card
// database's text as a whole (paths, titles, the console's lines) and
// character by character (each glyph's code point).
//
//   tovra_bench_text [ROUNDS]
//
// Each figure is the minimum, median and maximum of ROUNDS rounds (default 15).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host_iconv.h"
#include "text/cp932.h"

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per item of min, median and max over the rounds.
void report(const char* what, int rounds, int items, const std::function<void()>& round) {
    std::vector<double> times;
    for (int at = 0; at < rounds; ++at) {
        const Clock::time_point start = Clock::now();
        round();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count() / items);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-44s %10.4f %10.4f %10.4f us\n", what, times.front(), times[times.size() / 2], times.back());
}

// Keeps the compiler from dropping a result.
volatile std::size_t sink;

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    std::ifstream file(TOVRA_ASSETS_DIR "/xml/data.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (text.empty()) {
        std::fprintf(stderr, "tovra_bench_text: no card database in " TOVRA_ASSETS_DIR "\n");
        return 1;
    }
    std::vector<std::uint16_t> codes;
    for (std::size_t at = 0; at < text.size();) {
        const auto character =
            tovra::text::characterAt(reinterpret_cast<const unsigned char*>(text.data()), text.size(), at);
        codes.push_back(character.code);
        at += static_cast<std::size_t>(character.length);
    }
    tovra::test::HostIconv toUtf8("UTF-8", "CP932");
    tovra::test::HostIconv toCodePoints("UTF-32LE", "CP932");
    std::printf("code page 932, %zu bytes, %zu characters; min, median, max of %d rounds\n", text.size(), codes.size(),
                rounds);
    std::printf("  %-44s %10s %10s %10s\n", "", "min", "median", "max");

    report("whole text to UTF-8, table (per KB)", rounds, static_cast<int>(text.size() / 1024),
           [&] { sink = tovra::text::toUtf8(text.data(), text.size()).size(); });
    report("whole text to UTF-8, iconv (per KB)", rounds, static_cast<int>(text.size() / 1024),
           [&] { sink = toUtf8.replacingFailures(text).size(); });
    report("one character to a code point, table", rounds, static_cast<int>(codes.size()), [&] {
        std::size_t sum = 0;
        for (const std::uint16_t code : codes) sum += tovra::text::toUnicode(code);
        sink = sum;
    });
    report("one character to a code point, iconv", rounds, static_cast<int>(codes.size()), [&] {
        std::size_t sum = 0;
        for (const std::uint16_t code : codes) {
            const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            sum += toCodePoints.whole(code > 0xFF ? std::string_view(bytes, 2) : std::string_view(bytes + 1, 1))
                       .value_or("")
                       .size();
        }
        sink = sum;
    });
    return 0;
}
