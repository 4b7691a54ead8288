// Fonts behind font handles: a FreeType face at a pixel size, with every
// glyph it has drawn kept as coverage bitmaps, so that drawing a line costs
// no rasterisation once its characters were seen.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_STROKER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/compositor/back_buffer.h"
#include "platform/compositor/draw_list.h"
#include "platform/fonts/font_match.h"
#include "platform/handles/handle_table.h"

namespace tovra::platform::fonts {

class FreeTypeLibrary;

struct GlyphImage {
    int left = 0, top = 0;               // top-left of the bitmap from the pen on the baseline; top counts upwards
    int width = 0, height = 0;           // width padded with empty coverage to whole eights
    std::vector<std::uint8_t> coverage;  // rows of width bytes
};

struct Glyph {
    int advance = 0;
    GlyphImage fill;
    GlyphImage outline;  // empty unless the font has an outlined type
};

class Font : public compositor::TextPainter {
public:
    // thickness: -1 the face's own weight, 0 (thin) to 9 (heavy); type: the
    // bits of the dxlib_font_type constants. Null when the face cannot be
    // opened at that size.
    static std::unique_ptr<Font> open(std::shared_ptr<FreeTypeLibrary> library, const FontFile& file, int size,
                                      int thickness, int type);
    ~Font() override;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // The width of the first length bytes of the text, up to a zero byte:
    // the sum of the advances that draw() uses.
    int width(const char* text, std::size_t length);
    // The text (up to a zero byte) with its top-left at (x, y), at the
    // target's blend alpha; outlined first in outlineColour when one is
    // given and the font has an outlined type.
    void paint(compositor::BackBuffer& target, int x, int y, std::string_view text, std::uint16_t colour,
               std::optional<std::uint16_t> outlineColour) override;
    compositor::ClipRect extent(int x, int y, std::string_view text, bool outlined) override;

private:
    struct PlacedGlyph {
        const Glyph* glyph;
        std::int64_t pen;
    };

    explicit Font(std::shared_ptr<FreeTypeLibrary> library);
    // The face's file as FreeType reads it.
    static unsigned long readFile(FT_Stream file, unsigned long offset, unsigned char* buffer, unsigned long count);
    static void closeFile(FT_Stream file);
    const Glyph& glyph(std::uint16_t code);
    // The glyph of that index with that hinting (an FT_LOAD_TARGET_ value).
    Glyph render(FT_UInt index, FT_Int32 hinting) const;
    // Places the characters of the text in placed_; the total advance.
    std::int64_t layOut(const char* text, std::size_t length);

    std::shared_ptr<FreeTypeLibrary> library_;  // outlives the face and the stroker
    FT_StreamRec file_{};                       // outlives the face, which reads it
    FT_Face face_ = nullptr;
    FT_Stroker stroker_ = nullptr;
    bool smoothed_ = false;
    FT_Pos emboldening_ = 0;  // 1/64 pixel
    int baseline_ = 0;
    FT_UInt replacement_ = 0;  // glyph for bytes that are no code page 932 character
    std::unordered_map<std::uint16_t, Glyph> glyphs_;
    std::vector<PlacedGlyph> placed_;
    // A program places the same line by its width every frame. A face's
    // advances never change, so the width of the last text measured is
    // kept for the next measure of the same bytes.
    std::string measuredText_;
    int measuredWidth_ = 0;
};

// Opens fonts into font handles, on one FreeType library started at the
// first load.
class FontLoader {
public:
    explicit FontLoader(handles::HandleTable& handles);

    // A new font handle for a face name in code page 932, or -1.
    int load(const char* cp932Face, int size, int thickness, int type);
    // The font of a live font handle, else null; shared by what draws with
    // it, which keeps it for as long as it needs it.
    std::shared_ptr<Font> find(int handle) const;

private:
    handles::HandleTable& handles_;
    std::shared_ptr<FreeTypeLibrary> freeType_;
};

}  // namespace tovra::platform::fonts
