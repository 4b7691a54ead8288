#include "platform/fonts/font.h"
