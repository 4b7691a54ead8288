// The owner of every family's state.
#pragma once
