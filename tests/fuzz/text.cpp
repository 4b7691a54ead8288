// Text measured and drawn in every font kind: arbitrary code page 932 bytes,
// with a length and a place on the screen taken from the input's first bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_library.h"

namespace {

// A font of each glyph type, in growing sizes.
int fonts[6];

// The input's next bytes as a little-endian number, zero past its end.
std::int32_t take(const std::uint8_t*& data, std::size_t& size, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes && size > 0; ++i, ++data, --size) value |= std::uint32_t{*data} << (8 * i);
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tovra::fuzz::startLibraryHeadless();
    const int types[] = {dxlib_font_type_normal,          dxlib_font_type_edge,       dxlib_font_type_antialias4,
                         dxlib_font_type_antialias4_edge, dxlib_font_type_antialias8, dxlib_font_type_antialias8_edge};
    for (int i = 0; i < 6; ++i) fonts[i] = dxlib_font_load("MS PGothic", 10 + 3 * i, i - 1, types[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int font = fonts[take(data, size, 1) % 6];
    // Lengths past the text's end too: the export stops at its zero byte.
    const int length = take(data, size, 2) - 16;
    const int x = static_cast<std::int8_t>(take(data, size, 1));
    const int y = static_cast<std::int8_t>(take(data, size, 1));
    const std::string text(reinterpret_cast<const char*>(data), size);
    dxlib_font_get_width(text.c_str(), length, font);
    dxlib_font_draw(x, y, text.c_str(), 0xFFFF, font);
    dxlib_font_draw_edge(x, y, text.c_str(), 0xF800, font, 0x001F);
    return 0;
}
