/*
 * Preloaded into the game, holds its exit where SDL's window destruction
 * would wait on the display: SDL_DestroyWindow announces itself with a line
 * on stderr and then never returns, whatever signal handlers run. Only a
 * signal whose action ends the process gets the program out.
 */
#include <unistd.h>

struct SDL_Window;

void SDL_DestroyWindow(struct SDL_Window* window) {
    (void)window;
    static const char held[] = "hold_exit: the window's destruction is held\n";
    if (write(STDERR_FILENO, held, sizeof held - 1) < 0) _exit(3);
    for (;;) pause();
}
