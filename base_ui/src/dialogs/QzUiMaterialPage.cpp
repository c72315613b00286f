/// \file The material page: the grid holds the material assignments; the page
/// only opens the material definition sheet for the selected component.
#include "ZevaBaseUi/QzUiMaterialPage.h"

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiBaseUiDialogManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

QzUiMaterialAssignGrid* gridOf(const QzUiCompositeProperty& page) {
    return dynamic_cast<QzUiMaterialAssignGrid*>(page.getProperty(QzUiMaterialPage::kGrid));
}

} // namespace

QzUiMaterialPage::QzUiMaterialPage(const KvRxClass* objectClass)
    : QzUiPropertyPage(zeva::ui::kResourceModule, kTemplate, 0, kResizeLayout), objectClass(objectClass) {
    addProperty(new QzUiMaterialAssignGrid(kGrid));
    addProperty(new QzUiButton(kDefinitionButton, false));
}

QzUiMaterialPage::~QzUiMaterialPage() = default;

QzDbMaterialData* QzUiMaterialPage::GetData() {
    QzUiMaterialAssignGrid* grid = gridOf(*this);
    return grid ? &grid->getVal() : nullptr;
}

void QzUiMaterialPage::SetData(const QzDbMaterialData* data) {
    QzUiMaterialAssignGrid* grid = gridOf(*this);
    if (!grid || !data) return;
    grid->setVal(*data);
    grid->setObjectSourceAllowed(data->sourceEditable);
}

bool QzUiMaterialPage::setGridVisibility() {
    QzUiMaterialAssignGrid* grid = gridOf(*this);
    if (!grid) return false;
    grid->setColumnMask(getGridFlags());
    return true;
}

bool QzUiMaterialPage::initialize() {
    if (!setGridVisibility()) return false;
    setInit();
    return true;
}

void QzUiMaterialPage::callDialog() {
    QzUiMaterialAssignGrid* grid = gridOf(*this);
    if (!grid) return;
    QzDbMaterialData copy = grid->getVal();
    const QzCellRange range = grid->selectedCellRange();
    const bool rowSelected = range.maxRow >= range.minRow;
    QzUiStyleManager& styles = QzUiStyleManager::instance();
    QzUiBaseUiDialogManager& dialogs = QzUiBaseUiDialogManager::instance();
    KvDbObjectId id;
    QzDbMaterialCompData comp;
    // Grid row r shows component r - 1 (row 0 holds the heads).
    const int index = range.minRow - 1;
    if (!rowSelected) {
        // The standard definition comes back when the stored one is gone: the id is the answer.
        (void)dialogs.getLastMaterialDefinition(id);
    } else {
        copy.getComponent(index, comp);
        // A vanished name gives a null id: the sheet opens on the standard definition.
        (void)styles.getStyleId(QelDbMaterialDef::desc(), comp.materialName, id, nullptr);
    }
    if (!dialogs.editMaterialDefinition(this, id) || !rowSelected || index < 0 || index >= copy.length()) return;
    CString name;
    if (!styles.getStyleName(QelDbMaterialDef::desc(), id, name, nullptr)) return;
    comp.materialName = name;
    copy.setComponent(index, comp);
    grid->setVal(copy);
}

void QzUiMaterialPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child && child->getId() == kDefinitionButton) callDialog();
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}

BOOL QzUiMaterialPage::OnKillActive() {
    if (QzUiMaterialAssignGrid* grid = gridOf(*this); grid && grid->isEditControlCreated()) {
        // A cell edit that cannot be finished keeps the page.
        if (!grid->endInPlaceEdit(grid->currentCell(), VK_RETURN)) return FALSE;
    }
    (void)QzUiPropertyPage::OnKillActive();
    saveCurrentContent();
    return TRUE;
}
