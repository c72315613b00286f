#pragma once
/// \file The progress meter a long calculation steps: started with a text and
/// bounds, stepped, stopped. This base only keeps the position; a plug-in
/// derives one that shows it.
#include "mfcx/CString.h"

class QzProgressMeter {
public:
    QzProgressMeter() = default;
    QzProgressMeter(const QzProgressMeter&) = delete;
    QzProgressMeter& operator=(const QzProgressMeter&) = delete;
    virtual ~QzProgressMeter() = default;

    virtual void start(const CString& text, int lower, int upper) {
        mText = text;
        mLower = mPosition = lower;
        mUpper = upper;
        mRunning = true;
    }
    virtual void step(int by = 1) { mPosition += by; }
    /// Moves the meter to `position`; 0, or the host's result of a meter that shows it.
    virtual int setPosition(int position) {
        mPosition = position;
        return 0;
    }
    virtual void stop() { mRunning = false; }

    bool isRunning() const { return mRunning; }
    int position() const { return mPosition; }
    int lower() const { return mLower; }
    int upper() const { return mUpper; }
    const CString& text() const { return mText; }

private:
    CString mText;
    int mLower = 0, mUpper = 0, mPosition = 0;
    bool mRunning = false;
};
