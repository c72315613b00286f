/// \file The display-properties page: every read and write goes to the
/// display-properties manager, which keeps the edited tree for the sheet.
#include "ZevaBaseUi/QzUiDispPropPage.h"

#include "DispPropsControls.h"

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiResources.h"

namespace {

using DispSourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;

} // namespace

QzUiDispPropPage::QzUiDispPropPage(const wchar_t* layerKey, const KvRxClass* objectClass)
    : QzUiPropertyPage(zeva::ui::kResourceModule, kTemplate, 0, kResizeLayout), objectClass(objectClass) {
    auto* reps = new QzUiDispRepsCombo1(kRepCombo);
    reps->prepareComboContent(objectClass);
    addProperty(reps);
    addProperty(new DispSourceCombo(kSourceCombo));
    addProperty(new QzUiDispPropGrid(static_cast<int>(kGrid)));
    addProperty(new QzUiButton(kOthersButton, false));
    addProperty(new QzUiLayerGroup(kLayerGroup, kLayerCombo, kCurrentLayerCheck, layerKey));
}

QzUiDispPropPage::~QzUiDispPropPage() = default;

namespace {

zeva::ui::detail::DispPropsControls controls(const QzUiDispPropPage& page) {
    return zeva::ui::detail::DispPropsControls(page, QzDbDispPropsManager::instance());
}

} // namespace

CString QzUiDispPropPage::getCurrentRepresentation() const { return controls(*this).representation(); }

QzDispPropSourceData::Source QzUiDispPropPage::getCurrentSource() const { return controls(*this).source(); }

QzDbPropsData* QzUiDispPropPage::getCurrentData() const { return controls(*this).data(); }

bool QzUiDispPropPage::initialize() {
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    if (objectClass) {
        // The class's representations from the drawing, and the sheet's working copy of them.
        QzDbTree* node = nullptr;
        (void)manager.readClassFromDwg(const_cast<KvRxClass*>(objectClass), node, false);
        // Made here so that the page finds the working copy; the pointer is not needed.
        (void)manager.getCurrentContent(objectClass, true);
    }
    changeRepresentation();
    updateOthersButtonState();
    if (!setGridContent() || !setGridVisibility()) return false;
    setInit();
    return true;
}

void QzUiDispPropPage::changeRepresentation() { controls(*this).changeRepresentation(); }

void QzUiDispPropPage::changeSource() {
    if (controls(*this).changeSource()) setModified(true);
}

bool QzUiDispPropPage::setGridContent() { return controls(*this).setGridContent(); }

bool QzUiDispPropPage::setGridVisibility() {
    return controls(*this).setGridVisibility(QzUiDispPropGrid::kEntityColumns, QzUiDispPropGrid::kAllColumns);
}

void QzUiDispPropPage::updateOthersButtonState() {
    auto* button = dynamic_cast<QzUiButton*>(getProperty(kOthersButton));
    if (!button || !button->GetSafeHwnd()) return;
    button->EnableWindow(hasOthers(getCurrentRepresentation()) ? TRUE : FALSE);
}

void QzUiDispPropPage::callDialog() {
    QzDbPropsData* data = getCurrentData();
    const CString representation = getCurrentRepresentation();
    if (representation.IsEmpty() || !data) return;
    if (showOthersDialog(representation, data) && getCurrentSource() != QzDispPropSourceData::kSysDef)
        setModified(true);
}

void QzUiDispPropPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    switch (child ? child->getId() : 0u) {
    case kGrid:
        // Edits of the drawing defaults leave the flag as it was.
        if (getCurrentSource() == QzDispPropSourceData::kStyle || getCurrentSource() == QzDispPropSourceData::kEntity)
            setModified(true);
        break;
    case kRepCombo:
        changeRepresentation();
        (void)setGridContent();
        (void)setGridVisibility();
        updateOthersButtonState();
        break;
    case kOthersButton:
        callDialog();
        (void)setGridContent();
        break;
    case kSourceCombo:
        changeSource();
        (void)setGridContent();
        break;
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

bool QzUiDispPropPage::selectStyle(const CString& style) {
    saveCurrentContent();
    (void)QzDbDispPropsManager::instance().selectStyle(style);
    changeRepresentation();
    return setGridContent();
}

BOOL QzUiDispPropPage::OnKillActive() {
    // An open cell edit is committed first; a refused value keeps the page.
    if (!controls(*this).commitOpenEdit()) return FALSE;
    (void)QzUiPropertyPage::OnKillActive();
    saveCurrentContent();
    return TRUE;
}

void QzUiDispPropPage::saveCurrentContent() { (void)QzDbDispPropsManager::instance().saveCurrentContent(); }
void QzUiDispPropPage::restoreContent() { (void)QzDbDispPropsManager::instance().restoreContent(); }

void QzUiDispPropPage::insertComponent(const int& index) {
    (void)QzDbDispPropsManager::instance().insertComponent(static_cast<int64_t>(index));
}

void QzUiDispPropPage::deleteComponent(const int& index) {
    (void)QzDbDispPropsManager::instance().deleteComponent(static_cast<int64_t>(index));
}

void QzUiDispPropPage::getLayerName(CString& layer) const {
    if (auto* group = dynamic_cast<QzUiLayerGroup*>(getProperty(kLayerGroup))) layer = group->getSelectedLayer();
}

void QzUiDispPropPage::setLayerName(const CString& layer) {
    if (auto* group = dynamic_cast<QzUiLayerGroup*>(getProperty(kLayerGroup))) group->setToLayer(layer);
}
