#include "keyboard.h"

#include "platform/script/script.h"
