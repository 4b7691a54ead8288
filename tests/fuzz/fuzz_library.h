// What the fuzz targets that go through the exports share: the library
// brought up headless once for the whole run.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>

#include "tovra_media.h"

namespace tovra::fuzz {

// Brings the library up headless on a small screen, or ends the run: a
// target without the library would only ever see -1.
inline void startLibraryHeadless() {
    setenv("TOVRA_MEDIA_HEADLESS", "1", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("TOVRA_MEDIA_SCRIPT");
    if (dxlib_window_init(64, 48, "fuzz", -1, 1, 0, 0, 0) != 0) {
        std::fprintf(stderr, "fuzz: the library did not come up headless\n");
        std::exit(1);
    }
}

}  // namespace tovra::fuzz
