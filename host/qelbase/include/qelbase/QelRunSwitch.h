#pragma once
/// \file The framework's run switch: a calculation that works through many
/// objects sets it (1) for its duration and clears it (0) at the end. The
/// stand-in keeps the value and records every setting, so that tests can see
/// that a run switched it back.
#include <vector>

#include "kvbase/export.h"

namespace QelRunSwitch {
/// Sets the switch (0 off, any other value on).
KV_EXPORT void set(int value);
/// The value last set; 0 at start.
KV_EXPORT int value();
/// Every value set since the last clearHistory, oldest first.
KV_EXPORT std::vector<int> history();
KV_EXPORT void clearHistory();
} // namespace QelRunSwitch
