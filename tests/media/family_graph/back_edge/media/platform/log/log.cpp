#include "log.h"

#include "export_guard.h"
