/* A program run under a file-size limit of its own with SIGXFSZ at its
 * default, as a user's `ulimit -f` or a sandbox's quota leaves it: it sets
 * the limit, starts the library (headless, with whatever capture, recording
 * or script the environment names), runs UPDATES updates and renders, or
 * until an update reports the window closed, and exits. Its status is 0 when
 * all of it went through; a signal that ended it shows in the status.
 *   under_file_size_limit LIMIT_BYTES UPDATES */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

#include "tovra_media.h"

int main(int argc, char** argv) {
    struct rlimit limit;
    long updates, update;
    if (argc != 3) {
        fprintf(stderr, "usage: %s LIMIT_BYTES UPDATES\n", argv[0]);
        return 2;
    }
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
    limit.rlim_cur = (rlim_t)strtoull(argv[1], NULL, 10);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        perror("setrlimit");
        return 2;
    }
    updates = strtol(argv[2], NULL, 10);
    if (dxlib_window_init(32, 24, NULL, -1, 1, 0, 0, 0) != 0) return 3;
    for (update = 0; update < updates; ++update) {
        if (dxlib_window_update() != 0) break;
        if (dxlib_window_render() != 0) return 4;
    }
    return dxlib_window_exit() == 0 ? 0 : 5;
}
