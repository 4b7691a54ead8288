/*
 * Keyboard, mouse and joypads: the window lists what is held down. Esc, or
 * closing the window, quits.
 *
 * Build with pkg-config:
 *   cc input.c $(pkg-config --cflags --libs tovra_media) -o input
 * or with CMake, through this folder's CMakeLists.txt:
 *   cmake -S . -B build && cmake --build build
 */
#include <stdio.h>
#include <string.h>
#include <tovra_media.h>

/* Pairs a label to show on screen with the code that is looked up for it; keys and pad buttons
   share this shape. */
struct named_bit {
    const char* name;
    int value;
};

/* The header's list of keys gives each key code its name. */
#define KEY_NAME(name, NAME, value) {#name + 4, TOVRA_MEDIA_##NAME},
/* The + 4 in KEY_NAME moves past the first four characters of the stringized name, so key_esc
   would be listed as "esc". The pointer still refers to a string literal, so nothing has to be
   freed. */
static const struct named_bit keyNames[] = {TOVRA_MEDIA_KEY_CONSTANTS(KEY_NAME)};

static const struct named_bit padBits[] = {
    {"up", TOVRA_MEDIA_JOYPAD_BUTTON_UP},     {"down", TOVRA_MEDIA_JOYPAD_BUTTON_DOWN},
    {"left", TOVRA_MEDIA_JOYPAD_BUTTON_LEFT}, {"right", TOVRA_MEDIA_JOYPAD_BUTTON_RIGHT},
    {"1", TOVRA_MEDIA_JOYPAD_BUTTON_01},      {"2", TOVRA_MEDIA_JOYPAD_BUTTON_02},
    {"3", TOVRA_MEDIA_JOYPAD_BUTTON_03},      {"4", TOVRA_MEDIA_JOYPAD_BUTTON_04},
};

/* Adds a space and word to line, which must already hold terminated text; size is the whole
   buffer, not the room left. */
static void append(char* line, size_t size, const char* word) {
    /* The 2 covers the space and the terminator: with size 512 and 500 characters held, a word of
       10 just fits and one of 11 is dropped whole. */
    if (strlen(line) + strlen(word) + 2 > size) return;
    strcat(line, " ");
    strcat(line, word);
}

int main(void) {
    char keys[256];
    char line[512];
    int font, white, x, y, wheel = 0;
    size_t i;

    if (dxlib_window_init(640, 480, "tovra_media input", -1, 1, 0, 1, 0) != 0) {
        fprintf(stderr, "the window did not open\n");
        return 1;
    }
    font = dxlib_font_load_default(20);
    if (font == -1) {
        fprintf(stderr, "the default font did not load (the library's log says why)\n");
        dxlib_window_exit();
        return 1;
    }
    white = dxlib_color(255, 255, 255);

    while (dxlib_window_update() == 0) {
        dxlib_keyboard_get_all(keys);
        if (keys[TOVRA_MEDIA_KEY_ESC]) break;
        dxlib_mouse_get_point(&x, &y);
        /* Each frame's reading is added up, so the window shows a running total. */
        wheel += dxlib_mouse_wheel();
        dxlib_window_background_fill();

        /* One buffer serves all three text lines, so each is drawn before the next overwrites it. */
        strcpy(line, "keys:");
        for (i = 0; i < sizeof keyNames / sizeof keyNames[0]; ++i) {
            if (keys[keyNames[i].value]) append(line, sizeof line, keyNames[i].name);
        }
        dxlib_font_draw(16, 16, line, white, font);

        sprintf(line, "mouse: %d, %d  wheel: %d  buttons:", x, y, wheel);
        if (dxlib_mouse_input_left()) append(line, sizeof line, "left");
        if (dxlib_mouse_input_middle()) append(line, sizeof line, "middle");
        if (dxlib_mouse_input_right()) append(line, sizeof line, "right");
        dxlib_font_draw(16, 48, line, white, font);

        sprintf(line, "joypads: %d  pad 1:", dxlib_joypad_get_number());
        for (i = 0; i < sizeof padBits / sizeof padBits[0]; ++i) {
            /* Asks for one button per call; any nonzero answer counts as held. */
            if (dxlib_joypad_get_button(TOVRA_MEDIA_JOYPAD_PLAYER1, padBits[i].value))
                append(line, sizeof line, padBits[i].name);
        }
        dxlib_font_draw(16, 80, line, white, font);

        dxlib_window_render();
    }

    dxlib_font_free(font);
    dxlib_window_exit();
    return 0;
}
