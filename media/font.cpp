// The font family, and the thickness and type constants.
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

#include "export_constant.h"
#include "export_guard.h"
#include "platform/core/platform.h"

namespace core = tovra::platform::core;
namespace fonts = tovra::platform::fonts;
using tovra::media::guarded;

// Offers the running session's fonts to C callers through int handles, beside the font constants.
// Loading yields a handle, and the draw and width calls turn it back into a shared font through
// findFont, so they fail without a session. Both draw exports end in drawText and differ in the
// edge colour alone.
TOVRA_MEDIA_FONT_CONSTANTS(TOVRA_MEDIA_DEFINE_CONSTANT)

namespace {

// "MSP ゴシック" in code page 932, as callers' face names arrive.
constexpr char kDefaultFace[] = "MSP \x83\x53\x83\x56\x83\x62\x83\x4E";

// Fonts are made within a session; their handles outlive none.
std::shared_ptr<fonts::Font> findFont(int handle) {
    core::Session* running = core::session();
    return running ? running->fonts.find(handle) : nullptr;
}

int drawText(int x, int y, const char* text, int color, int handle, std::optional<std::uint16_t> edgeColor) {
    std::shared_ptr<fonts::Font> font = findFont(handle);
    // The font test must come first: findFont gives null without a session, so a font in hand
    // proves that the session() dereferences here and below are valid.
    if (!font || !text || !core::session()->drawing.screen().valid()) return -1;
    // Draws are kept until the frame is composed, so the font goes along as a shared pointer, not
    // as a handle that may be freed before then.
    core::session()->drawing.drawText(std::move(font), x, y, {text, std::strlen(text)},
                                      static_cast<std::uint16_t>(color), edgeColor);
    return 0;
}

}  // namespace

extern "C" {

int dxlib_font_load(const char* face, int size, int thickness, int type) {
    return guarded(__func__, -1, [&] {
        core::Session* running = core::session();
        if (!face || !running) return -1;
        return running->fonts.load(face, size, thickness, type);
    });
}

int dxlib_font_load_default(int size) {
    // Needs no guard of its own, since dxlib_font_load has one; an exception is logged under that
    // name.
    return dxlib_font_load(kDefaultFace, size, dxlib_font_thick_default, dxlib_font_type_normal);
}

int dxlib_font_draw(int x, int y, const char* text, int color, int handle) {
    // No edge colour is not the same as edge colour 0, which is black.
    return guarded(__func__, -1, [&] { return drawText(x, y, text, color, handle, std::nullopt); });
}

int dxlib_font_draw_edge(int x, int y, const char* text, int color, int handle, int edgeColor) {
    return guarded(__func__, -1,
                   [&] { return drawText(x, y, text, color, handle, static_cast<std::uint16_t>(edgeColor)); });
}

int dxlib_font_get_width(const char* text, int length, int handle) {
    return guarded(__func__, -1, [&] {
        const std::shared_ptr<fonts::Font> font = findFont(handle);
        if (!font) return -1;
        // Tested after the handle, so a bad handle gives -1 even for a null text. A negative
        // length must stop here, as the cast below would make it a huge size.
        if (!text || length <= 0) return 0;
        return font->width(text, static_cast<std::size_t>(length));
    });
}

int dxlib_font_free(int handle) {
    return guarded(__func__, -1, [&] { return core::services().handles.release(handle); });
}

}  // extern "C"
