#pragma once
/// \file The selection-criterion dialog: edits one criterion of a take-off
/// selection on a copy, which OK hands back.
#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "kvbase/export.h"

class KV_EXPORT JnUiBPQ_SelCritDialog : public QzUiDialog {
public:
    static constexpr UINT kTemplate = 39600;

    JnUiBPQ_SelCritDialog();
    ~JnUiBPQ_SelCritDialog() override;
    unsigned getHelpId() override { return kTemplate + 20000; }

    void setData(const JnDbSelectionData& selection, int criterion);
    void getData(JnDbSelectionData& selection, int& criterion) const;

private:
    JnDbSelectionData mSelection;
    int mCriterion = 0;
};
