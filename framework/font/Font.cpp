/*
 * Turns a font description into a platform handle: load checks both indexes against the tables,
 * translates them to the library's values and keeps what the platform returns. The handle is the
 * only member it changes.
 */
#include "framework/font/Font.h"

#include <tovra_media.h>

#include <iterator>

namespace Tovra::Font {

const std::int32_t thicknessTable[11] = {
    dxlib_font_thick_default, dxlib_font_thick_0, dxlib_font_thick_1, dxlib_font_thick_2,
    dxlib_font_thick_3,       dxlib_font_thick_4, dxlib_font_thick_5, dxlib_font_thick_6,
    dxlib_font_thick_7,       dxlib_font_thick_8, dxlib_font_thick_9,
};

const std::int32_t typeTable[6] = {
    dxlib_font_type_normal,          dxlib_font_type_edge,       dxlib_font_type_antialias4,
    dxlib_font_type_antialias4_edge, dxlib_font_type_antialias8, dxlib_font_type_antialias8_edge,
};

namespace {

bool withinTable(std::int32_t index, std::size_t tableSize) { return index >= 0 && std::size_t(index) < tableSize; }

}  // namespace

FontSpec::FontSpec() = default;

bool FontSpec::load() {
    // An index outside its table would read beyond it; such a font simply
    // does not load.
    if (!withinTable(thicknessIndex, std::size(thicknessTable)) || !withinTable(typeIndex, std::size(typeTable))) {
        handle = -1;
        return false;
    }
    // Thickness index 4 with type index 3 asks for dxlib_font_thick_3 and
    // dxlib_font_type_antialias4_edge. The new handle replaces the old one without freeing it, so
    // the owner frees a loaded font before loading it again.
    handle = dxlib_font_load(face.c_str(), size, thicknessTable[thicknessIndex], typeTable[typeIndex]);
    return handle != -1;
}

}  // namespace Tovra::Font
