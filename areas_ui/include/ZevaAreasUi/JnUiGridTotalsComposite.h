#pragma once
/// \file The current drawing's floor-area grid with its four counters (total,
/// a, b and c areas) for drawings of the older DIN 277 editions; the counters
/// follow the grid.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGridTotalsComposite : public QzUiCompositeProperty {
public:
    JnUiGridTotalsComposite(unsigned int id, unsigned int gridId, unsigned int totalId, unsigned int aId,
                            unsigned int bId, unsigned int cId, int signColumn);
    ~JnUiGridTotalsComposite() override;

    /// Sums the grid's entries ('+' adds, any other sign subtracts; a, b and c
    /// by kind, other kinds in the total only), scales them by the square of
    /// the drawing's length factor in area-scaling mode 1, rounds each once and
    /// shows them. A missing counter with a non-empty list shows nothing.
    void updateTotals();
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    unsigned int mGridId, mTotalId, mAId, mBId, mCId;
    int mSignColumn;
    double mAreaValue = 0.01;
    short mRoundingType = 0;
};
