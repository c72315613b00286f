#pragma once
/// \file The grid of floor-area totals of other drawings with its three
/// counters (total, R and S areas) for DIN 277 (2016) drawings.
#include "ZevaBaseUi/QzUiProperty.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiExtFPGridComposite_2016 : public QzUiCompositeProperty {
public:
    JnUiExtFPGridComposite_2016(unsigned int id, unsigned int gridId, unsigned int totalId, unsigned int rId,
                                unsigned int sId);
    ~JnUiExtFPGridComposite_2016() override;

    /// Reads each entry's drawing (the current one for an empty path; an
    /// unreadable file is left out), scales its R and S areas by the square of
    /// that drawing's length factor in its area-scaling mode 1, adds them and,
    /// with area rounding on, rounds the running sums after every entry. An
    /// empty list shows 0.
    void updateTotals();
    bool initialize() override;
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override;

private:
    unsigned int mGridId, mTotalId, mRId, mSId;
    double mAreaValue = 2;
    short mRoundingType = 0;
};
