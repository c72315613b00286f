#pragma once
/// \file The entity and candidate lists a calculator walks side by side: the entries it takes
/// leave both lists, the others keep their order.
#include <algorithm>

#include "ZevaBaseDb/QzArray.h"

namespace zq::calc {

/// Compacts two parallel lists as a walk over them goes: the same result as removing each
/// taken entry where it stands, without moving the rest of a long list once per entry.
/// Entries beyond the shorter list's end (lists that are not parallel) stay as they are.
template <class First, class Second>
class ParallelLists {
public:
    ParallelLists(First& first, Second& second)
        : mFirst(first), mSecond(second), mCount(std::min(first.GetSize(), second.GetSize())) {}
    ParallelLists(const ParallelLists&) = delete;
    ParallelLists& operator=(const ParallelLists&) = delete;
    /// The entries walked: those both lists have.
    INT_PTR count() const { return mCount; }
    /// Entry i (walked in increasing order) stays.
    void keep(INT_PTR i) {
        if (mKept != i) {
            mFirst[mKept] = mFirst[i];
            mSecond[mKept] = mSecond[i];
        }
        ++mKept;
    }
    /// Closes the gaps the taken entries left; call once after the walk.
    void finish() {
        closeGap(mFirst);
        closeGap(mSecond);
    }

private:
    template <class List>
    void closeGap(List& list) const {
        const INT_PTR size = list.GetSize();
        for (INT_PTR i = mCount; i < size; ++i) list[mKept + (i - mCount)] = list[i];
        list.SetSize(mKept + (size - mCount));
    }
    First& mFirst;
    Second& mSecond;
    const INT_PTR mCount;
    INT_PTR mKept = 0;
};

} // namespace zq::calc
