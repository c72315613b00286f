/// \file The selection pages of the building-part sheet.
#include "ZevaQuantitiesUi/JnUiBPQPages.h"

JnUiBPQSelCritPage::JnUiBPQSelCritPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1002) {}
JnUiBPQSelCritPage::~JnUiBPQSelCritPage() = default;

void JnUiBPQSelCritPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    setModified(true);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

JnUiBPQSelGraphPage::JnUiBPQSelGraphPage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1016) {}
JnUiBPQSelGraphPage::~JnUiBPQSelGraphPage() = default;

void JnUiBPQSelGraphPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
}

void JnUiBPQSelGraphPage::getPickedParts(KvArray<KvDbObjectId>& ids, bool& manual, QzArray<KvDbHandle>& xrefHandles,
                                         QzArray<QzArray<KvDbHandle>>& paths) const {
    manual = mManual;
    ids = mManual ? mManualIds : mOtherIds;
    xrefHandles.Copy(mXRefHandles);
    paths.Copy(mPaths);
}

void JnUiBPQSelGraphPage::setPickedParts(const KvArray<KvDbObjectId>& ids, bool manual,
                                         const QzArray<KvDbHandle>& xrefHandles,
                                         const QzArray<QzArray<KvDbHandle>>& paths) {
    mManual = manual;
    (manual ? mManualIds : mOtherIds) = ids;
    mXRefHandles.Copy(xrefHandles);
    mPaths.Copy(paths);
}
