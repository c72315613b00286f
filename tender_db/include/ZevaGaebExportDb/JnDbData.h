#pragma once
/// \file The base of the tender records: the bits a record has set (modified fields,
/// or the states of a status record) and the mask of all its bits.
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"

class ZEVA_GAEBDB_API JnDbData {
public:
    JnDbData() = default;
    JnDbData(const JnDbData&) = default;
    JnDbData& operator=(const JnDbData&) = default;
    // Records are destroyed through their own type; the destructor is not virtual.
    ~JnDbData() = default;

    /// Equal set bits; the all-fields mask is not compared.
    bool operator==(const JnDbData& o) const { return mModified == o.mModified; }
    bool operator!=(const JnDbData& o) const { return !(*this == o); }

    bool isModified(int mask) const { return (mModified & mask) != 0; }
    void setModified(int mask, bool flag) {
        if (flag) mModified |= mask;
        else mModified &= ~mask;
    }
    /// When any bit of `from` is set: clears the bits of `from`, then sets those of `to`.
    void switchModified(int from, int to) {
        if (!isModified(from)) return;
        mModified &= ~from;
        mModified |= to;
    }
    void setAllModified(int mask) { mAllModified = mask; }
    void setAllModified() { mModified = mAllModified; }
    virtual bool isAllModified() const { return mModified == mAllModified; }
    virtual void setNoneModified() { mModified = 0; }

    int modified() const { return mModified; }
    int allModified() const { return mAllModified; }

private:
    int mModified = 0;
    int mAllModified = 0;
};
