#include "util/strings.h"
