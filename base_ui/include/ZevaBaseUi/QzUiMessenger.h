#pragma once
/// \file Warning texts that a bound control shows when the data exchange of
/// its dialog finds an invalid value. The control decides validity and fails
/// the exchange; the messenger only shows the message.
#include <functional>

#include "kvbase/export.h"
#include "mfcx/CString.h"

class CDataExchange;

class KV_EXPORT QzUiMessenger {
public:
    // Which bounds of the leaf's range are accepted.
    enum IntervalType {
        kClosed = 0,       // low <= value <= high
        kClosedOpen = 1,   // low <= value < high
        kOpenClosed = 2,   // low < value <= high
        kOpen = 3,         // low < value < high
        kNotLow = 4,       // every value except low
        kNotLowNorHigh = 5 // every value except low and high
    };

    QzUiMessenger();
    virtual ~QzUiMessenger();

    IntervalType getIntervalType() const { return mIntervalType; }
    void setIntervalType(IntervalType type) { mIntervalType = type; }

    // Replace a text for this object only.
    void setInvalidFormatMessage(const CString& text) { mInvalidFormat = text; }
    void setNoNullMessage(const CString& text) { mNoNull = text; }
    void setNoNegativeMessage(const CString& text) { mNoNegative = text; }
    void setRangeUnderflowMessage(const CString& text) { mRangeUnderflow = text; }
    void setRangeOverflowMessage(const CString& text) { mRangeOverflow = text; }

protected:
    void invalidFormatMessage(CDataExchange* pDX);
    // The format message, then the exchange fails (it does not come back).
    [[noreturn]] void failFormat(CDataExchange* pDX);
    void invalidContextMessage(CDataExchange* pDX);
    void noNullMessage(CDataExchange* pDX);
    void noNegativeMessage(CDataExchange* pDX);
    void invalidValueMessage(CDataExchange* pDX, const CString& value);
    void rangeUnderflowMessage(CDataExchange* pDX, const CString& low);
    void closedRangeUnderflowMessage(CDataExchange* pDX, const CString& low);
    void rangeOverflowMessage(CDataExchange* pDX, const CString& high);
    void closedRangeOverflowMessage(CDataExchange* pDX, const CString& high);
    void rangeMessage(CDataExchange* pDX, const CString& low, const CString& high);
    // The range test of the numeric edits by `type`, the lower bound first: a
    // failing test shows its message (the bound, or the refused value, through
    // `format`) and answers false. A closed bound missed by at most its tolerance
    // passes; types outside 0-5 test nothing.
    [[nodiscard]] bool passesInterval(CDataExchange* pDX, IntervalType type, double value, double low, double high,
                                      double lowTolerance, double highTolerance,
                                      const std::function<CString(double)>& format);

private:
    void showMessage(const CString& text, CDataExchange* pDX);

    CString mCaption;
    CString mInvalidFormat;
    CString mInvalidContext;
    CString mNoNull;
    CString mNoNegative;
    CString mInvalidValue;
    CString mRangeUnderflow;
    CString mClosedRangeUnderflow;
    CString mRangeOverflow;
    CString mClosedRangeOverflow;
    CString mRange;
    IntervalType mIntervalType = kClosed;
};
