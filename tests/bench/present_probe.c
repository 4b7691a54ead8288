/* The window benchmark's probe: preloaded into tovra_game, it records when
 * each dxlib_window_render returns and the process's CPU time at that
 * moment, counts what reaches the screen (SDL_RenderPresent on the texture
 * path, SDL_UpdateWindowSurface and ...Rects on the window surface), notes
 * when the window is shown and the first frame is presented, and at exit
 * writes all of it, with the peak resident memory, to the file named by
 * TOVRA_BENCH_PROBE_OUT. The frames named in TOVRA_BENCH_MARKS (comma
 * separated) also record the CPU time of the process TOVRA_BENCH_SERVER_PID
 * (the X server), read from its /proc stat. Nothing is written while the
 * game runs, so the probe adds a clock read or two per frame and no I/O,
 * but for the frames named in TOVRA_BENCH_NOTES: as each of those returns,
 * its number is written as a line to TOVRA_BENCH_NOTE_OUT, so that the
 * benchmark can act on the window at that frame (hide it, show it).
 *
 * For the start-up it also notes where the time before the window is shown
 * goes: when the probe's constructor runs (every library loaded), the span
 * of SDL_Init and of dxlib_window_init, and the time spent in picture and
 * font loads until the window is shown. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxFrames = 1 << 16, kMaxMarks = 64 };

typedef struct {
    int64_t wall, cpu;
    long presents;
} FrameRecord;

static FrameRecord frames[kMaxFrames];
static long frameCount;
static long presentCount;
static int64_t shownAt = -1, firstPresentAt = -1;
static int64_t loadedAt = -1, sdlInitStart = -1, sdlInitEnd = -1, windowInitStart = -1, windowInitEnd = -1;
static int64_t pictureLoadsBeforeShown, fontLoadsBeforeShown;

static long marks[kMaxMarks];
static long serverTicksAtMark[kMaxMarks];
static int markCount;
static int serverPid;

static long notes[kMaxMarks];
static int noteCount;

static int64_t nanoseconds(clockid_t which) {
    struct timespec now;
    clock_gettime(which, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

static void *next(const char *name) {
    void *function = dlsym(RTLD_NEXT, name);
    if (!function) {
        fprintf(stderr, "present_probe: no %s to wrap\n", name);
        abort();
    }
    return function;
}

/* utime + stime of the server, in clock ticks; -1 when it cannot be read. */
static long serverTicks(void) {
    char path[64], line[1024];
    snprintf(path, sizeof path, "/proc/%d/stat", serverPid);
    FILE *stat = fopen(path, "r");
    if (!stat) return -1;
    const char *read = fgets(line, sizeof line, stat);
    fclose(stat);
    /* The command name may hold spaces: the fields are counted after its ')'. */
    const char *field = read ? strrchr(line, ')') : NULL;
    if (!field) return -1;
    unsigned long user = 0, system = 0;
    if (sscanf(field + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &user, &system) != 2) return -1;
    return (long)(user + system);
}

static void notePresent(void) {
    if (firstPresentAt < 0) firstPresentAt = nanoseconds(CLOCK_MONOTONIC);
    ++presentCount;
}

int dxlib_window_render(void) {
    static int (*real)(void);
    if (!real) real = (int (*)(void))next("dxlib_window_render");
    const int result = real();
    if (frameCount < kMaxFrames) {
        FrameRecord *record = &frames[frameCount];
        record->wall = nanoseconds(CLOCK_MONOTONIC);
        record->cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
        record->presents = presentCount;
    }
    ++frameCount;
    for (int i = 0; i < markCount; ++i) {
        if (marks[i] == frameCount) serverTicksAtMark[i] = serverTicks();
    }
    for (int i = 0; i < noteCount; ++i) {
        if (notes[i] != frameCount) continue;
        const char *path = getenv("TOVRA_BENCH_NOTE_OUT");
        FILE *out = path ? fopen(path, "a") : NULL;
        if (out) {
            fprintf(out, "%ld\n", frameCount);
            fclose(out);
        }
    }
    return result;
}

void SDL_RenderPresent(void *renderer) {
    static void (*real)(void *);
    if (!real) real = (void (*)(void *))next("SDL_RenderPresent");
    real(renderer);
    notePresent();
}

int SDL_UpdateWindowSurface(void *window) {
    static int (*real)(void *);
    if (!real) real = (int (*)(void *))next("SDL_UpdateWindowSurface");
    const int result = real(window);
    notePresent();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void *window, const void *rects, int count) {
    static int (*real)(void *, const void *, int);
    if (!real) real = (int (*)(void *, const void *, int))next("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    notePresent();
    return result;
}

int SDL_Init(unsigned flags) {
    static int (*real)(unsigned);
    if (!real) real = (int (*)(unsigned))next("SDL_Init");
    const int64_t start = nanoseconds(CLOCK_MONOTONIC);
    const int result = real(flags);
    if (sdlInitStart < 0) {
        sdlInitStart = start;
        sdlInitEnd = nanoseconds(CLOCK_MONOTONIC);
    }
    return result;
}

int dxlib_window_init(int width, int height, const char *title, int iconId, int windowed, int resizable, int visible,
                      int log) {
    static int (*real)(int, int, const char *, int, int, int, int, int);
    if (!real) real = (int (*)(int, int, const char *, int, int, int, int, int))next("dxlib_window_init");
    const int64_t start = nanoseconds(CLOCK_MONOTONIC);
    const int result = real(width, height, title, iconId, windowed, resizable, visible, log);
    if (windowInitStart < 0) {
        windowInitStart = start;
        windowInitEnd = nanoseconds(CLOCK_MONOTONIC);
    }
    return result;
}

typedef int (*LoadFunction)(const char *, int, int, int);

/* A load of the program's, its time added to *spent until the window is shown. */
static int timedLoad(const char *name, LoadFunction *real, int64_t *spent, const char *text, int a, int b, int c) {
    if (!*real) *real = (LoadFunction)next(name);
    const int64_t start = nanoseconds(CLOCK_MONOTONIC);
    const int result = (*real)(text, a, b, c);
    if (shownAt < 0) *spent += nanoseconds(CLOCK_MONOTONIC) - start;
    return result;
}

int dxlib_image_load(const char *path, int red, int green, int blue) {
    static LoadFunction real;
    return timedLoad("dxlib_image_load", &real, &pictureLoadsBeforeShown, path, red, green, blue);
}

int dxlib_font_load(const char *face, int size, int thickness, int type) {
    static LoadFunction real;
    return timedLoad("dxlib_font_load", &real, &fontLoadsBeforeShown, face, size, thickness, type);
}

void SDL_ShowWindow(void *window) {
    static void (*real)(void *);
    if (!real) real = (void (*)(void *))next("SDL_ShowWindow");
    real(window);
    if (shownAt < 0) shownAt = nanoseconds(CLOCK_MONOTONIC);
}

static long peakResidentKilobytes(void) {
    FILE *status = fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long peak = -1;
    while (fgets(line, sizeof line, status)) {
        if (strncmp(line, "VmHWM:", 6) == 0) sscanf(line + 6, "%ld", &peak);
    }
    fclose(status);
    return peak;
}

/* The comma-separated frame numbers of a variable; how many. */
static int readFrames(const char *variable, long *into) {
    const char *list = getenv(variable);
    int count = 0;
    while (list && *list && count < kMaxMarks) {
        char *end;
        into[count++] = strtol(list, &end, 10);
        list = *end == ',' ? end + 1 : "";
    }
    return count;
}

__attribute__((constructor)) static void readSettings(void) {
    loadedAt = nanoseconds(CLOCK_MONOTONIC);
    const char *pid = getenv("TOVRA_BENCH_SERVER_PID");
    serverPid = pid ? atoi(pid) : 0;
    markCount = readFrames("TOVRA_BENCH_MARKS", marks);
    for (int i = 0; i < markCount; ++i) serverTicksAtMark[i] = -1;
    noteCount = readFrames("TOVRA_BENCH_NOTES", notes);
}

__attribute__((destructor)) static void writeRecords(void) {
    const char *path = getenv("TOVRA_BENCH_PROBE_OUT");
    FILE *out = path ? fopen(path, "w") : NULL;
    if (!out) return;
    fprintf(out, "peak-kb %ld\nshown %lld\nfirst-present %lld\nticks-per-second %ld\n", peakResidentKilobytes(),
            (long long)shownAt, (long long)firstPresentAt, sysconf(_SC_CLK_TCK));
    fprintf(out, "loaded %lld\nsdl-init-start %lld\nsdl-init-end %lld\nwindow-init-start %lld\nwindow-init-end %lld\n",
            (long long)loadedAt, (long long)sdlInitStart, (long long)sdlInitEnd, (long long)windowInitStart,
            (long long)windowInitEnd);
    fprintf(out, "picture-loads-before-shown %lld\nfont-loads-before-shown %lld\n", (long long)pictureLoadsBeforeShown,
            (long long)fontLoadsBeforeShown);
    for (int i = 0; i < markCount; ++i) fprintf(out, "server-ticks %ld %ld\n", marks[i], serverTicksAtMark[i]);
    const long recorded = frameCount < kMaxFrames ? frameCount : kMaxFrames;
    for (long i = 0; i < recorded; ++i) {
        fprintf(out, "frame %ld %lld %lld %ld\n", i + 1, (long long)frames[i].wall, (long long)frames[i].cpu,
                frames[i].presents);
    }
    fclose(out);
}
