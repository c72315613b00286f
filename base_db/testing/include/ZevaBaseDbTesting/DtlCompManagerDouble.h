#pragma once
/// \file Double of the detail-component manager for the quantity tests: answers
/// scripted texts and counts how many doubles were deleted (the calculation
/// owns the one it is given). Header-only.
#include "ZevaBaseDb/JnDbDtlCompManager.h"

namespace testkit {

class DtlCompManagerDouble : public JnDbDtlCompManager {
public:
    explicit DtlCompManagerDouble(int* deletions = nullptr) : mDeletions(deletions) {}
    ~DtlCompManagerDouble() override {
        if (mDeletions != nullptr) ++*mDeletions;
    }
    CString name = L"Detail", value = L"1";
    int calls = 0;
    void getDetailComponentTexts(const KvDbEntity*, CString& outName, CString& outValue, double) override {
        ++calls;
        outName = name;
        outValue = value;
    }

private:
    int* mDeletions;
};

} // namespace testkit
