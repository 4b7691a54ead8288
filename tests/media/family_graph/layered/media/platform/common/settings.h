#pragma once
#include <string>

#include "settings_file.h"
