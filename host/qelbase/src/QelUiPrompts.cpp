// The framework's distance and text prompts and its resource-bound keyword lists.
#include "qelbase/QelUiPrompts.h"

#include "kvbase/format.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "qelbase/QelResMgr.h"

void QelUiDistancePrompt::setCurrent(double value) {
    mHasCurrent = true;
    mCurrent = value;
}

void QelUiDistancePrompt::setRange(double lower, double upper) {
    mHasRange = true;
    mLower = lower;
    mUpper = upper;
}

int QelUiDistancePrompt::run() {
    std::wstring message = mMessage;
    if (mHasCurrent) message += L" <" + kv::format(L"%g", mCurrent) + L">: ";
    for (;;) {
        // Typed text is the value itself: "2,95" meant as a height is refused, not read as a point.
        (void)kvedInitGet(mFlags | RSG_NUMBERTEXT, nullptr);
        ads_real got = 0.0;
        const int rc = kvedGetDist(nullptr, message.c_str(), &got);
        if (rc == RTCAN) return kCancel;
        if (rc == RTNONE && mHasCurrent) {
            mValue = mCurrent;
            return kValid;
        }
        if (rc != RTNORM) return kEmpty;
        if (mHasRange && (got < mLower || got > mUpper)) {
            // Asked again: a script's value ends the run at its line, named with the range.
            const std::wstring refusal = kv::format(L"The value %g must lie between %g and %g.", got, mLower, mUpper);
            kvutPrintf(L"\n%s\n", refusal.c_str());
            kvedAnswerRefused(refusal.c_str());
            continue;
        }
        mValue = got;
        return kValid;
    }
}

void QelUiStringPrompt::setDefault(const wchar_t* text) {
    mHasDefault = true;
    mDefault = text ? text : L"";
}

int QelUiStringPrompt::run() {
    const std::wstring message = mHasDefault ? mMessage + L" <" + mDefault + L">: " : mMessage;
    wchar_t answer[512] = {0};
    const int rc = kvedGetString(mSpaces ? 1 : 0, message.c_str(), answer, 512);
    if (rc == RTCAN) return kCancel;
    if (rc != RTNORM) return kEmpty;
    const std::wstring typed = kv::trimmed(answer);
    if (typed.empty() && !mHasDefault) return kEmpty;
    mValue = typed.empty() ? mDefault : typed;
    return kValid;
}

void QelUiKeywordList::add(unsigned textId, const wchar_t* global) {
    const std::wstring g = global ? global : L"";
    std::wstring local;
    if (!QelResMgr::loadString(mModule.c_str(), textId, local) || local.empty()) local = g;
    mLocal.push_back(local);
    mGlobal.push_back(g);
}

std::wstring QelUiKeywordList::localOf(const wchar_t* global) const {
    for (size_t i = 0; i < mGlobal.size(); ++i)
        if (global != nullptr && mGlobal[i] == global) return mLocal[i];
    return std::wstring();
}

std::wstring QelUiKeywordList::localString() const {
    std::wstring s;
    for (size_t i = 0; i < mLocal.size(); ++i) s += (i ? L"/" : L"") + mLocal[i];
    return s;
}

void QelUiKeywordList::addTo(QelUiKeywordPrompt& prompt) const {
    for (size_t i = 0; i < mGlobal.size(); ++i) prompt.addKeyword(mLocal[i].c_str(), mGlobal[i].c_str());
}
