#pragma once
/// \file The grid of floor-area totals of other drawings with its four counters
/// (total, a, b and c areas) for drawings of the older DIN 277 editions.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiExtFPGridComposite : public QzUiCompositeProperty {
public:
    JnUiExtFPGridComposite(unsigned int id, unsigned int gridId, unsigned int totalId, unsigned int aId,
                           unsigned int bId, unsigned int cId);
    ~JnUiExtFPGridComposite() override;

    /// Reads each entry's drawing (the current one for an empty path; an
    /// unreadable file is left out), scales its a, b and c areas by the square
    /// of that drawing's length factor in its area-scaling mode 1, adds them
    /// and, with area rounding on, rounds the running sums after every entry.
    /// An empty list shows four zeros.
    void updateTotals();
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    unsigned int mGridId, mTotalId, mAId, mBId, mCId;
    double mAreaValue = 0.01;
    short mRoundingType = 0;
};
