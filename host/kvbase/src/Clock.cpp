#include "kvbase/Clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kv {

namespace {

std::atomic<int64_t> gVirtualMs{0};
const auto gStart = std::chrono::steady_clock::now();

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

DateTime fromMillis(int64_t ms) {
    int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
    int64_t rem = ms - days * 86400000;
    DateTime t;
    t.hour = static_cast<int>(rem / 3600000);
    t.minute = static_cast<int>(rem / 60000 % 60);
    t.second = static_cast<int>(rem / 1000 % 60);
    t.millisecond = static_cast<int>(rem % 1000);
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7); // 1970-01-01 was a Thursday
    int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (t.month <= 2));
    return t;
}

int64_t toMillis(const DateTime& t) {
    return (daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400 +
            t.hour * 3600 + t.minute * 60 + t.second) *
               1000 +
           t.millisecond;
}

bool fixedMillis(int64_t& ms) {
    const char* f = std::getenv("KORVEX_FIXED_TIME");
    DateTime t;
    if (!f || !*f || !Clock::parse(f, t)) return false;
    ms = toMillis(t);
    return true;
}

int64_t localNowMillis() {
    auto now = std::chrono::system_clock::now();
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::time_t secs = static_cast<std::time_t>(ms / 1000);
    std::tm lt{};
    localtime_r(&secs, &lt);
    return ms + static_cast<int64_t>(lt.tm_gmtoff) * 1000;
}

} // namespace

bool Clock::parse(const char* text, DateTime& out) {
    int y, mo, d, h, mi, s, n = 0;
    if (std::sscanf(text, "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &n) != 6) return false;
    int ms = 0;
    const char* rest = text + n;
    if (*rest == '.') {
        int digits = 0;
        for (++rest; *rest >= '0' && *rest <= '9'; ++rest, ++digits)
            if (digits < 3) ms = ms * 10 + (*rest - '0');
        if (digits == 0) return false;
        for (int k = digits; k < 3; ++k) ms *= 10;
    }
    if (*rest) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
    DateTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minute = mi;
    t.second = s;
    t.millisecond = ms;
    out = fromMillis(toMillis(t));
    return true;
}

DateTime Clock::now() {
    int64_t ms;
    if (fixedMillis(ms)) return fromMillis(ms + gVirtualMs.load());
    return fromMillis(localNowMillis() + gVirtualMs.load());
}

int64_t Clock::unixSeconds() { return toMillis(now()) / 1000; }

void Clock::advance(int64_t milliseconds) { gVirtualMs += milliseconds; }

int64_t processMillis() {
    int64_t ms;
    if (fixedMillis(ms)) return gVirtualMs.load();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - gStart).count() +
           gVirtualMs.load();
}

} // namespace kv
