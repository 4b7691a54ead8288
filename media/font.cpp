// The font family, and the thickness and type constants.
#include "platform/fonts/font.h"

#include <cstdint>
#include <optional>

#include "export_constant.h"
#include "platform/compositor/back_buffer.h"
#include "platform/handles/handle_table.h"
#include "platform/platform.h"

namespace platform = tovra::platform;
namespace fonts = tovra::platform::fonts;

TOVRA_MEDIA_FONT_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace {

// "MSP ゴシック" in code page 932, as callers' face names arrive.
constexpr char kDefaultFace[] = "MSP \x83\x53\x83\x56\x83\x62\x83\x4E";

int drawText(int x, int y, const char* text, int color, int handle, std::optional<std::uint16_t> edgeColor) {
    fonts::Font* font = fonts::findFont(handle);
    platform::BackBuffer& target = platform::backBuffer();
    if (!font || !text || !target.valid()) return -1;
    return font->draw(target, x, y, text, static_cast<std::uint16_t>(color), edgeColor) ? 0 : -1;
}

}  // namespace

extern "C" {

int dxlib_font_load(const char* face, int size, int thickness, int type) {
    if (!face || !platform::running()) return -1;
    return fonts::loadFont(face, size, thickness, type);
}

int dxlib_font_load_default(int size) {
    return dxlib_font_load(kDefaultFace, size, dxlib_font_thick_default, dxlib_font_type_normal);
}

int dxlib_font_draw(int x, int y, const char* text, int color, int handle) {
    return drawText(x, y, text, color, handle, std::nullopt);
}

int dxlib_font_draw_edge(int x, int y, const char* text, int color, int handle, int edgeColor) {
    return drawText(x, y, text, color, handle, static_cast<std::uint16_t>(edgeColor));
}

int dxlib_font_get_width(const char* text, int length, int handle) {
    fonts::Font* font = fonts::findFont(handle);
    if (!font) return -1;
    if (!text || length <= 0) return 0;
    return font->width(text, static_cast<std::size_t>(length));
}

int dxlib_font_free(int handle) { return platform::handleTable().release(handle); }

}  // extern "C"
