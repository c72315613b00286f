/// \file The selection-criterion dialog.
#include "ZevaQuantitiesUi/JnUiBPQ_SelCritDialog.h"

JnUiBPQ_SelCritDialog::JnUiBPQ_SelCritDialog() : QzUiDialog(L"ZevaQuantitiesUi", kTemplate) {}
JnUiBPQ_SelCritDialog::~JnUiBPQ_SelCritDialog() = default;

void JnUiBPQ_SelCritDialog::setData(const JnDbSelectionData& selection, int criterion) {
    mSelection = selection;
    mCriterion = criterion;
}

void JnUiBPQ_SelCritDialog::getData(JnDbSelectionData& selection, int& criterion) const {
    selection = mSelection;
    criterion = mCriterion;
}
