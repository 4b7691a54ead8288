// Exports of which two leave the failure boundary: one does work before its
// guard, one has none; and one listed as unguarded has gained its guard.
extern "C" {

int dxlib_color(int red, int green, int blue) { return red << 11 | green << 5 | blue; }

int dxlib_random_init_default(void) {
    return guarded(__func__, -1, [] { return 0; });
}

int dxlib_font_load_default(int size) { return size; }

int dxlib_sound_play(int handle, int type) {
    prepare(handle);  // may throw past the C interface
    return guarded(__func__, -1, [&] { return play(handle, type); });
}

int dxlib_sound_stop(int handle) { return stop(handle); }

int dxlib_callback_device_lost(void (*callback)(void)) {
    return guarded(__func__, -1, [&] { return keep(callback); });
}

}  // extern "C"
