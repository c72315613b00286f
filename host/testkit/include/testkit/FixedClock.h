#pragma once
// Fixes the host's clock (kv::Clock) for the life of the object: "YYYY-MM-DDTHH:MM:SS"
// or with milliseconds ".mmm". The clock runs freely again afterwards (a fixed time set
// before is put back).
#include <cstdlib>
#include <string>

namespace testkit {

class FixedClock {
public:
    explicit FixedClock(const char* time) {
        if (const char* before = std::getenv("KORVEX_FIXED_TIME")) mBefore = before, mHadBefore = true;
        ::setenv("KORVEX_FIXED_TIME", time, 1);
    }
    ~FixedClock() {
        if (mHadBefore) ::setenv("KORVEX_FIXED_TIME", mBefore.c_str(), 1);
        else ::unsetenv("KORVEX_FIXED_TIME");
    }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    std::string mBefore;
    bool mHadBefore = false;
};

} // namespace testkit
