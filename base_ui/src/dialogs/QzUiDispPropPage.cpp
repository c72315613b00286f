/// \file The display-properties page: every read and write goes to the
/// display-properties manager, which keeps the edited tree for the sheet.
#include "ZevaBaseUi/QzUiDispPropPage.h"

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

CString QzUiDispPropPage::getCurrentRepresentation() const {
    auto* reps = dynamic_cast<QzUiDispRepsCombo1*>(getProperty(kRepCombo));
    return reps ? reps->getVal() : CString();
}

QzDispPropSourceData::Source QzUiDispPropPage::getCurrentSource() const {
    auto* source = dynamic_cast<DispSourceCombo*>(getProperty(kSourceCombo));
    return source ? source->getVal() : QzDispPropSourceData::kSysDef;
}

QzDbPropsData* QzUiDispPropPage::getCurrentData() const {
    auto* grid = dynamic_cast<QzUiDispPropGrid*>(getProperty(kGrid));
    return grid ? grid->getVal().get() : nullptr;
}

bool QzUiDispPropPage::initialize() {
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    if (objectClass) {
        // The class's representations from the drawing, and the sheet's working copy of them.
        QzDbTree* node = nullptr;
        (void)manager.readClassFromDwg(const_cast<KvRxClass*>(objectClass), node, false);
        (void)manager.getCurrentContent(objectClass, true);
    }
    changeRepresentation();
    updateOthersButtonState();
    if (!setGridContent() || !setGridVisibility()) return false;
    setInit();
    return true;
}

void QzUiDispPropPage::changeRepresentation() {
    auto* source = dynamic_cast<DispSourceCombo*>(getProperty(kSourceCombo));
    if (!source || !getProperty(kRepCombo)) return;
    source->setVal(QzDbDispPropsManager::instance().getCurrentSource(getCurrentRepresentation(), true));
}

void QzUiDispPropPage::changeSource() {
    auto* source = dynamic_cast<DispSourceCombo*>(getProperty(kSourceCombo));
    if (!source) return;
    const QzDispPropSourceData::Source now = source->getVal(), before = source->getOldVal();
    if (now == before) return;
    setModified(true);
    (void)QzDbDispPropsManager::instance().changeSource(getCurrentRepresentation(), now);
}

bool QzUiDispPropPage::setGridContent() {
    auto* grid = dynamic_cast<QzUiDispPropGrid*>(getProperty(kGrid));
    if (!grid || !getProperty(kRepCombo) || !getProperty(kSourceCombo)) return false;
    QzDbPropsData* data = nullptr;
    QzDbDispPropsManager::instance().getSourceDispProps(getCurrentRepresentation(), getCurrentSource(), data, true);
    // The data belong to the manager's tree: the grid only refers to them.
    grid->setVal(QzDbPropsDataPtr(data));
    return true;
}

bool QzUiDispPropPage::setGridVisibility() {
    auto* grid = dynamic_cast<QzUiDispPropGrid*>(getProperty(kGrid));
    if (!grid || !getProperty(kRepCombo)) return false;
    const bool hatches = QzDbDispPropsManager::instance().hasHatchComponents(getCurrentRepresentation());
    grid->setColumnMask(hatches ? QzUiDispPropGrid::kAllColumns : QzUiDispPropGrid::kEntityColumns);
    return true;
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
    if (auto* grid = dynamic_cast<QzUiDispPropGrid*>(getProperty(kGrid)); grid && grid->isEditControlCreated()) {
        // An open cell edit is committed first; a refused value keeps the page.
        if (!grid->endInPlaceEdit(grid->currentCell(), VK_RETURN)) return FALSE;
    }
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
