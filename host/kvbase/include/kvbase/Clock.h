#pragma once
// The host's clock. Real local time, unless KORVEX_FIXED_TIME
// (2024-05-01T10:00:00 or 2024-05-01T10:00:00.250) fixes it for reproducible
// runs; the fixed time moves only when the virtual clock is advanced.
#include <cstdint>

#include "kvbase/export.h"

namespace kv {

struct DateTime {
    int year = 1970, month = 1, day = 1; // month 1..12
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 4; // 0 = Sunday
};

class KV_EXPORT Clock {
public:
    // Local time now (the environment is read at every call).
    static DateTime now();
    // Seconds since 1970-01-01 of now() taken as local time.
    static int64_t unixSeconds();
    // Moves the virtual clock forward: the fixed time and processMillis() follow.
    static void advance(int64_t milliseconds);
    // Parses "YYYY-MM-DDTHH:MM:SS[.mmm]"; false for any other text.
    static bool parse(const char* text, DateTime& out);
};

// Milliseconds of wall time since the process started (real time plus the
// virtual advances; only the virtual advances under a fixed time).
KV_EXPORT int64_t processMillis();

} // namespace kv
