// The input script parser on arbitrary text, with every verb of the
// families' tables; what parses is never run (a capture would write to any
// path the input names).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/script/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    tovra::platform::script::Player player;
    std::string error;
    player.parse(in, "fuzz.script", error);
    return 0;
}
