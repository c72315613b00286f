#pragma once
// A local date and time of the host database. It reads the host clock, so a
// fixed KORVEX_FIXED_TIME fixes it as well.
#include "kvbase/Clock.h"

class KvDbDate {
public:
    KvDbDate() = default;
    // Takes the local date and time now.
    void getLocalTime() { mTime = kv::Clock::now(); }
    short year() const { return static_cast<short>(mTime.year); }
    short month() const { return static_cast<short>(mTime.month); }
    short day() const { return static_cast<short>(mTime.day); }
    short hour() const { return static_cast<short>(mTime.hour); }
    short minute() const { return static_cast<short>(mTime.minute); }
    short second() const { return static_cast<short>(mTime.second); }
    short millisecond() const { return static_cast<short>(mTime.millisecond); }
    // The values are kept as given (no calendar check), like the clock's own.
    void setDate(short month, short day, short year) {
        mTime.month = month;
        mTime.day = day;
        mTime.year = year;
    }
    void setTime(short hour, short minute, short second, short millisecond) {
        mTime.hour = hour;
        mTime.minute = minute;
        mTime.second = second;
        mTime.millisecond = millisecond;
    }

private:
    kv::DateTime mTime;
};
