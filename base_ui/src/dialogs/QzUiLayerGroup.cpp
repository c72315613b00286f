/// \file The layer group: a layer list and a check box for the current layer.
#include "ZevaBaseUi/QzUiLayerGroup.h"

#include "GroupChildren.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiLayerCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"

QzUiLayerGroup::QzUiLayerGroup(unsigned int id, unsigned int comboId, unsigned int checkBoxId, const wchar_t* layerKey)
    : QzUiCompositeProperty(id), mComboId(comboId), mCheckBoxId(checkBoxId) {
    addProperty(new QzUiLayerCombo(comboId, CString(layerKey ? layerKey : L"")));
    addProperty(new QzUiButton(checkBoxId, false));
}

CString QzUiLayerGroup::getSelectedLayer() const {
    auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId);
    return combo ? combo->getVal() : CString();
}

bool QzUiLayerGroup::initialize() {
    CString current;
    if (QzDbLayerManager_::instance().getCurrentLayerName(current) == Korv::eOk && !current.IsEmpty() &&
        getSelectedLayer() == current)
        setToCurrentLayer(0);
    if (auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId))
        if (combo->GetSafeHwnd()) QzUiUtils::setComboBoxDropDownSize(*combo, 7);
    return true;
}

void QzUiLayerGroup::setToCurrentLayer(unsigned int id) {
    auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId);
    auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId);
    if (id != mCheckBoxId && box) box->setVal(1);
    if (!combo) return;
    combo->setToCurrentLayer();
    if (combo->GetSafeHwnd()) combo->EnableWindow(FALSE);
}

void QzUiLayerGroup::setToLayer(const CString& layer) {
    if (auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId)) box->setVal(0);
    auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId);
    if (!combo) return;
    if (combo->isMultiSelectModeEnabled() && layer == QzUiUtils::getMultipleSelectionString()) combo->setMultiSelect();
    combo->setVal(layer);
}

bool QzUiLayerGroup::isLayerControlMultiSelect() const {
    auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId);
    return combo && combo->isMultiSelectModeEnabled() && combo->isMultiSelect();
}

void QzUiLayerGroup::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child && child->getId() == mCheckBoxId) {
        auto* box = zeva::ui::groups::child<QzUiButton>(*this, mCheckBoxId);
        if (box && box->getVal() == 1) {
            setToCurrentLayer(mCheckBoxId);
        } else if (auto* combo = zeva::ui::groups::child<QzUiLayerCombo>(*this, mComboId)) {
            if (combo->GetSafeHwnd()) combo->EnableWindow(TRUE);
        }
    }
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}
