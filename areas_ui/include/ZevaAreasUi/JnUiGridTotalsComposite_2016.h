#pragma once
/// \file The current drawing's floor-area grid with its three counters (total,
/// R and S areas) for DIN 277 (2016) drawings; the counters follow the grid.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiGridTotalsComposite_2016 : public QzUiCompositeProperty {
public:
    JnUiGridTotalsComposite_2016(unsigned int id, unsigned int gridId, unsigned int totalId, unsigned int rId,
                                 unsigned int sId, int signColumn);
    ~JnUiGridTotalsComposite_2016() override;

    /// Sums the grid's entries (signed; R and S by kind, other kinds in the total
    /// only), scales them by the square of the drawing's length factor in
    /// area-scaling mode 1, rounds once and shows them.
    void updateTotals();
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    unsigned int mGridId, mTotalId, mRId, mSId;
    int mSignColumn;
    double mAreaValue = 2;
    short mRoundingType = 0;
};
