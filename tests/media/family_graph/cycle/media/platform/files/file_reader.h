#pragma once
#include "platform/handles/handle_table.h"
