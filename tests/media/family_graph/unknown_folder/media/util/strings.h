// A folder of media/ that no family owns, reaching up to the core.
#pragma once
#include "platform/core/library.h"
