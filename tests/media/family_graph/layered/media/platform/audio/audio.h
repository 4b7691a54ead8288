#pragma once
#include "platform/common/settings.h"
