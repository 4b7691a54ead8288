// Every data export of the library, looked up by its name in the loaded
// library and compared with the value it must have. The table is written
// out by hand on purpose: it must not share a source with the library.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Loads the library at run time and reads each listed symbol through its address, so what is
// tested is the name and the stored value as the dynamic linker sees them. The single test walks
// the table once, from row to library; an export without a row here is not noticed by it. A
// missing symbol or a wrong value fails softly and the walk goes on, so one run reports them all.
// Only a library that does not load ends the test early.
struct Constant {
    // The test puts the prefix in front, so key_esc is looked up as dxlib_key_esc; a row that
    // already carried it would be looked up with the prefix doubled.
    const char* name;  // without the "dxlib_" prefix
    // Signed, because font_thick_default is -1, and of the width that the test reads at the
    // symbol's address.
    std::int32_t value;
};

// The order of rows does not matter and values may repeat between groups: key_esc,
// key_ctrl_code_all and joypad_player1 are all 1. An example of a prefixed key is key_rctrl, 0x80
// + 0x1D = 0x9D, where 0x1D alone is key_lctrl. For the joypad, button 20 is bit 23, 0x800000.
constexpr Constant kConstants[] = {
    // Keys: set-1 scan codes, 0xE0-prefixed keys at 0x80 plus their code.
    {"key_esc", 0x01},
    {"key_1", 0x02},
    {"key_2", 0x03},
    {"key_3", 0x04},
    {"key_4", 0x05},
    {"key_5", 0x06},
    {"key_6", 0x07},
    {"key_7", 0x08},
    {"key_8", 0x09},
    {"key_9", 0x0A},
    {"key_0", 0x0B},
    {"key_minus", 0x0C},
    {"key_back", 0x0E},
    {"key_tab", 0x0F},
    {"key_q", 0x10},
    {"key_w", 0x11},
    {"key_e", 0x12},
    {"key_r", 0x13},
    {"key_t", 0x14},
    {"key_y", 0x15},
    {"key_u", 0x16},
    {"key_i", 0x17},
    {"key_o", 0x18},
    {"key_p", 0x19},
    {"key_lbracket", 0x1A},
    {"key_rbracket", 0x1B},
    {"key_return", 0x1C},
    {"key_lctrl", 0x1D},
    {"key_a", 0x1E},
    {"key_s", 0x1F},
    {"key_d", 0x20},
    {"key_f", 0x21},
    {"key_g", 0x22},
    {"key_h", 0x23},
    {"key_j", 0x24},
    {"key_k", 0x25},
    {"key_l", 0x26},
    {"key_semicolon", 0x27},
    {"key_lshift", 0x2A},
    {"key_backslash", 0x2B},
    {"key_z", 0x2C},
    {"key_x", 0x2D},
    {"key_c", 0x2E},
    {"key_v", 0x2F},
    {"key_b", 0x30},
    {"key_n", 0x31},
    {"key_m", 0x32},
    {"key_comma", 0x33},
    {"key_period", 0x34},
    {"key_slash", 0x35},
    {"key_rshift", 0x36},
    {"key_numpad_multiply", 0x37},
    {"key_lalt", 0x38},
    {"key_space", 0x39},
    {"key_capslock", 0x3A},
    {"key_f1", 0x3B},
    {"key_f2", 0x3C},
    {"key_f3", 0x3D},
    {"key_f4", 0x3E},
    {"key_f5", 0x3F},
    {"key_f6", 0x40},
    {"key_f7", 0x41},
    {"key_f8", 0x42},
    {"key_f9", 0x43},
    {"key_f10", 0x44},
    {"key_numpad_lock", 0x45},
    {"key_scroll", 0x46},
    {"key_numpad_7", 0x47},
    {"key_numpad_8", 0x48},
    {"key_numpad_9", 0x49},
    {"key_numpad_subtract", 0x4A},
    {"key_numpad_4", 0x4B},
    {"key_numpad_5", 0x4C},
    {"key_numpad_6", 0x4D},
    {"key_numpad_add", 0x4E},
    {"key_numpad_1", 0x4F},
    {"key_numpad_2", 0x50},
    {"key_numpad_3", 0x51},
    {"key_numpad_0", 0x52},
    {"key_numpad_decimal", 0x53},
    {"key_f11", 0x57},
    {"key_f12", 0x58},
    {"key_kana", 0x70},
    {"key_convert", 0x79},
    {"key_noconvert", 0x7B},
    {"key_yen", 0x7D},
    {"key_prevrack", 0x90},
    {"key_at", 0x91},
    {"key_colon", 0x92},
    {"key_kanji", 0x94},
    {"key_numpad_enter", 0x9C},
    {"key_rctrl", 0x9D},
    {"key_numpad_divide", 0xB5},
    {"key_sysrq", 0xB7},
    {"key_ralt", 0xB8},
    {"key_pause", 0xC5},
    {"key_home", 0xC7},
    {"key_up", 0xC8},
    {"key_pgup", 0xC9},
    {"key_left", 0xCB},
    {"key_right", 0xCD},
    {"key_end", 0xCF},
    {"key_down", 0xD0},
    {"key_pgdown", 0xD1},
    {"key_insert", 0xD2},
    {"key_delete", 0xD3},
    {"key_lwin", 0xDB},
    {"key_rwin", 0xDC},
    {"key_apps", 0xDD},

    // Control codes of text input.
    {"key_ctrl_code_all", 1},
    {"key_ctrl_code_copy", 3},
    {"key_ctrl_code_bs", 8},
    {"key_ctrl_code_tab", 9},
    {"key_ctrl_code_cr", 13},
    {"key_ctrl_code_del", 16},
    {"key_ctrl_code_pgdown", 21},
    {"key_ctrl_code_paste", 22},
    {"key_ctrl_code_pgup", 23},
    {"key_ctrl_code_cut", 24},
    {"key_ctrl_code_end", 25},
    {"key_ctrl_code_home", 26},
    {"key_ctrl_code_esc", 27},
    {"key_ctrl_code_left", 29},
    {"key_ctrl_code_up", 30},
    {"key_ctrl_code_down", 31},
    {"key_ctrl_code_cmp", 32},

    // Joypads: identifiers, directions, and button n at bit n + 3.
    {"joypad_player1", 1},
    {"joypad_player2", 2},
    {"joypad_player3", 3},
    {"joypad_player4", 4},
    {"joypad_button_down", 1},
    {"joypad_button_left", 2},
    {"joypad_button_right", 4},
    {"joypad_button_up", 8},
    {"joypad_button_01", 0x10},
    {"joypad_button_02", 0x20},
    {"joypad_button_03", 0x40},
    {"joypad_button_04", 0x80},
    {"joypad_button_05", 0x100},
    {"joypad_button_06", 0x200},
    {"joypad_button_07", 0x400},
    {"joypad_button_08", 0x800},
    {"joypad_button_09", 0x1000},
    {"joypad_button_10", 0x2000},
    {"joypad_button_11", 0x4000},
    {"joypad_button_12", 0x8000},
    {"joypad_button_13", 0x10000},
    {"joypad_button_14", 0x20000},
    {"joypad_button_15", 0x40000},
    {"joypad_button_16", 0x80000},
    {"joypad_button_17", 0x100000},
    {"joypad_button_18", 0x200000},
    {"joypad_button_19", 0x400000},
    {"joypad_button_20", 0x800000},

    // Font thickness and glyph types.
    {"font_thick_default", -1},
    {"font_thick_0", 0},
    {"font_thick_1", 1},
    {"font_thick_2", 2},
    {"font_thick_3", 3},
    {"font_thick_4", 4},
    {"font_thick_5", 5},
    {"font_thick_6", 6},
    {"font_thick_7", 7},
    {"font_thick_8", 8},
    {"font_thick_9", 9},
    {"font_type_normal", 0},
    {"font_type_edge", 1},
    {"font_type_antialias4", 18},
    {"font_type_antialias4_edge", 19},
    {"font_type_antialias8", 34},
    {"font_type_antialias8_edge", 35},

    // Sound play types.
    {"sound_type_normal", 0},
    {"sound_type_background", 1},
    {"sound_type_loop", 3},
};

TEST(DataConstants, EachExportHasItsValue) {
    // RTLD_NOW resolves the library's undefined symbols at once, so one that cannot be resolved
    // fails here, with a message, and not at a later call.
    void* library = dlopen(TOVRA_MEDIA_LIBRARY, RTLD_NOW);
    // This must end the test: with glibc a null handle equals RTLD_DEFAULT, and dlsym would then
    // search the whole process instead of this library.
    ASSERT_NE(library, nullptr) << dlerror();
    for (const Constant& constant : kConstants) {
        const std::string name = std::string("dxlib_") + constant.name;
        // Adds the full export name to a failure in this round of the loop; the value comparison
        // alone would not say which row it belongs to.
        SCOPED_TRACE(name);
        const void* symbol = dlsym(library, name.c_str());
        // EXPECT and not ASSERT, so that the remaining rows are still checked; the test for null
        // below then keeps the missing symbol from being dereferenced.
        EXPECT_NE(symbol, nullptr) << "not exported by the library";
        if (symbol) {
            // dlsym gives the address of the variable, not its value, and knows nothing of its
            // type; the cast is what states that the export is a 32-bit integer.
            EXPECT_EQ(*static_cast<const std::int32_t*>(symbol), constant.value);
        }
    }
    // Comes after the last read, since the symbol addresses point into the loaded library and may
    // not outlive it.
    dlclose(library);
}

}  // namespace
