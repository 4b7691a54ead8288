/* The exports of this fixture. */
int dxlib_color(int red, int green, int blue);
/* In C before C23, empty parentheses would leave the arguments unchecked, hence void. */
int dxlib_random_init_default(void);
int dxlib_font_load_default(int size);
int dxlib_sound_play(int handle, int type);
int dxlib_sound_stop(int handle);
int dxlib_callback_device_lost(void (*callback)(void));
