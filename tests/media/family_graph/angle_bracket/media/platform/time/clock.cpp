// Angle brackets name the same file as quotes do.
#include <platform/core/library.h>
#include <chrono>
