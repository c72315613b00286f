/// \file The cut-plane group: a check box that switches a distance edit and its label.
#include "ZevaBaseUi/QzUiCutPlaneGroup.h"

#include "GroupChildren.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"

QzUiCutPlaneGroup::QzUiCutPlaneGroup(unsigned int id, unsigned int checkBoxId, unsigned int editId,
                                     unsigned int companionId, bool nonNegative)
    : QzUiCompositeProperty(id), mCheckBoxId(checkBoxId), mEditId(editId), mCompanionId(companionId),
      mNonNegative(nonNegative) {
    addProperty(new QzUiButton(checkBoxId, false));
    auto* edit = new QzUiDistEdit(editId, L"");
    edit->setRangeLimits(-zeva::ui::groups::kLimit, zeva::ui::groups::kLimit);
    edit->setIntervalType(QzUiMessenger::kClosedOpen);
    addProperty(edit);
}

bool QzUiCutPlaneGroup::initialize() {
    checkBoxChanged();
    return true;
}

void QzUiCutPlaneGroup::checkBoxChanged() {
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId);
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mEditId);
    if (!isInit() || !box || !edit) return;
    const bool on = box->getVal() != 0;
    CWnd* companion = nullptr;
    if (box->GetSafeHwnd() && box->GetParent())
        companion = box->GetParent()->GetDlgItem(static_cast<int>(mCompanionId));
    if (edit->GetSafeHwnd()) edit->EnableWindow(on);
    if (companion) companion->EnableWindow(on);
    edit->setRangeLimits(mNonNegative && on ? 0.0 : -zeva::ui::groups::kLimit, zeva::ui::groups::kLimit);
}

void QzUiCutPlaneGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (!child) return;
    if (child->getId() == mCheckBoxId) {
        checkBoxChanged();
        if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 1);
    } else if (child->getId() == mEditId) {
        if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 2);
    }
}

void QzUiCutPlaneGroup::getData(int& state, double& distance) const {
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId);
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mEditId);
    if (!box || !edit) return;
    state = box->getVal();
    distance = edit->getVal();
}

void QzUiCutPlaneGroup::setData(int state, double distance) {
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId);
    auto* edit = zeva::ui::groups::child<QzUiDistEdit>(*this, mEditId);
    if (!box || !edit) return;
    box->setVal(state);
    edit->setVal(distance);
    checkBoxChanged();
}
