/// \file The material definition sheet's main page. It repeats the controls of
/// the display-properties page against the material display manager's own
/// tree, and decides when edits of the definition being left are saved.
#include "ZevaBaseUi/QzUiMaterialMainPage.h"

#include "DispPropsControls.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiDispPropGrid.h"
#include "ZevaBaseUi/QzUiDispRepsCombo1.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMaterialDefPropSheet.h"
#include "ZevaBaseUi/QzUiMaterialOtherPage.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvwin/msgbox.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

using MainPageSourceCombo = QzUiEnumCombo<QzDispPropSourceData::Source>;
enum : unsigned {
    kMainPageSaveQuestion = 10429,
    kMainPageSheetCaption = 10598,
    kMainPageDrawingDefault = 10549,
    kMainPageStyleLevel = 10599
};
const wchar_t* const kMainPageSection = L"BaseUi\\Dialog";

zeva::ui::detail::DispPropsControls mainPageControls(const QzUiMaterialMainPage& page) {
    return zeva::ui::detail::DispPropsControls(page, QzDbMaterialDisplayManager::baseInstance());
}

} // namespace

QzUiMaterialMainPage::QzUiMaterialMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                           UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, resizeLayoutId) {
    setModified(false);
    addProperty(new QzUiCatalogGroup(kCatalogGroup, kStyleCombo, kDescription, kSaveAs, kDelete, kImportExport,
                                     kKeynote, QelDbMaterialDef::desc(), nullptr, false));
    auto* reps = new QzUiDispRepsCombo1(kRepCombo);
    reps->prepareComboContent(QelDbMaterialDef::desc());
    addProperty(reps);
    auto* source = new MainPageSourceCombo(kSourceCombo);
    source->registerString(zeva::ui::text(kMainPageDrawingDefault), QzDispPropSourceData::kSysDef);
    source->registerString(zeva::ui::text(kMainPageStyleLevel), QzDispPropSourceData::kStyle);
    source->setVal(QzDispPropSourceData::kSysDef);
    addProperty(source);
    auto* grid = new QzUiDispPropGrid(static_cast<int>(kGrid));
    grid->setColumnMask(QzUiDispPropGrid::kNoMaterialColumns);
    addProperty(grid);
}

QzUiMaterialMainPage::~QzUiMaterialMainPage() = default;

QzUiCatalogGroup* QzUiMaterialMainPage::catalogGroup() const {
    return dynamic_cast<QzUiCatalogGroup*>(getProperty(kCatalogGroup));
}

QzDbPropsData* QzUiMaterialMainPage::getCurrentData() const { return mainPageControls(*this).data(); }
CString QzUiMaterialMainPage::getCurrentRepresentation() const { return mainPageControls(*this).representation(); }
QzDispPropSourceData::Source QzUiMaterialMainPage::getCurrentSource() const { return mainPageControls(*this).source(); }
void QzUiMaterialMainPage::changeRepresentation() { mainPageControls(*this).changeRepresentation(); }

void QzUiMaterialMainPage::changeSource() {
    if (mainPageControls(*this).changeSource()) setModified(true);
}

bool QzUiMaterialMainPage::setGridContent() { return mainPageControls(*this).setGridContent(); }

bool QzUiMaterialMainPage::setGridVisibility() {
    // Material definitions have no optional-flag column.
    return mainPageControls(*this).setGridVisibility(
        QzUiDispPropGrid::kEntityColumns & QzUiDispPropGrid::kNoMaterialColumns, QzUiDispPropGrid::kNoMaterialColumns);
}

void QzUiMaterialMainPage::saveCurrentContent() {
    (void)QzDbMaterialDisplayManager::baseInstance().saveCurrentContent();
}

bool QzUiMaterialMainPage::initialize() {
    QzDbDispPropsManager& base = QzDbMaterialDisplayManager::baseInstance();
    int64_t index = -1;
    // The launcher prepared the definitions' tree; a page used without it reads them here.
    if (base.findClassNode(QelDbMaterialDef::desc(), index) == nullptr)
        (void)QzDbMaterialDisplayManager::instance().readMaterialDefs();
    // Made here so that the page finds the working copy; the pointer is not needed.
    (void)base.getCurrentContent(QelDbMaterialDef::desc(), true);
    changeRepresentation();
    if (!setGridContent() || !setGridVisibility()) return false;
    setInit();
    return true;
}

void QzUiMaterialMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    QzUiCatalogGroup* group = catalogGroup();
    if (!group) return;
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
        break;
    case kSourceCombo:
        changeSource();
        (void)setGridContent();
        break;
    case kCatalogGroup:
        switch (code) {
        case QzUiCatalogGroup::kSelectionChanged: switchingStyle = true; break;
        case QzUiCatalogGroup::kSavedAs: {
            const CString name = applyChanges();
            if (!name.IsEmpty()) setModified(false);
            (void)group->selectStyle(name, true);
            break;
        }
        case QzUiCatalogGroup::kDeleted: setModified(false); break;
        case QzUiCatalogGroup::kKeynote: setModified(true); break;
        default: break;
        }
        break;
    default: break;
    }
    UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
    switchingStyle = false;
}

void QzUiMaterialMainPage::editedDefinition(CString& name, CString& description) const {
    name.Empty();
    description.Empty();
    if (QzUiCatalogGroup* group = catalogGroup()) {
        name = switchingStyle ? group->getOldName() : group->getSelectedName();
        description = switchingStyle ? group->getOldDescription() : group->getSelectedDescription();
    }
    (void)QzUiStyleManager::instance().removeNamePrefix(name);
}

CString QzUiMaterialMainPage::applyChanges() {
    CString name, description;
    editedDefinition(name, description);
    if (auto* sheet = dynamic_cast<QzUiPropertySheet*>(getContainer())) {
        QzDbMaterialDefInfo info;
        info.name = name;
        info.description = description;
        (void)QzDbMaterialManager::instance().saveMaterialDef(info);
        if (QzUiAbstractProperty* other = sheet->getProperty(QzUiMaterialOtherPage::kTemplate))
            other->setModified(false);
        setModified(false);
    }
    if (QzUiCatalogGroup* group = catalogGroup()) group->setKeynoteToCurrentStyle(name);
    return name;
}

void QzUiMaterialMainPage::discardChanges() {
    // The edited properties stay in the tree only until the next selection
    // with refresh reads the definition's stored ones over them.
    if (QzUiCatalogGroup* group = catalogGroup()) group->getKeynoteFromCurrentStyle();
}

bool QzUiMaterialMainPage::askSaveChanges() {
    QzUiCompositeProperty* container = getContainer();
    QzUiAbstractProperty* other = container ? container->getProperty(QzUiMaterialOtherPage::kTemplate) : nullptr;
    if (!isModified() && other && !other->isModified()) return true;
    CWnd* owner = GetParent() ? GetParent() : this;
    const int answer =
        ::MessageBoxW(owner->GetSafeHwnd(), zeva::ui::text(kMainPageSaveQuestion).GetString(),
                      zeva::ui::text(kMainPageSheetCaption).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    if (answer == IDYES) (void)applyChanges();
    setModified(false);
    if (other) other->setModified(false);
    discardChanges();
    return true;
}

bool QzUiMaterialMainPage::selectStyle(const CString& name, bool ask) {
    QzUiCatalogGroup* group = catalogGroup();
    if (!group) return false;
    if (ask && !askSaveChanges()) {
        if (dynamic_cast<QzUiMaterialDefPropSheet*>(getContainer())) {
            // Back to the style shown before; false only for a name the list lacks.
            (void)group->selectStyle(group->getOldName(), false);
        }
        return false;
    }
    (void)group->selectStyle(name, true);
    group->getKeynoteFromCurrentStyle();
    if (!isInit()) return true;
    saveCurrentContent();
    (void)QzDbMaterialDisplayManager::baseInstance().selectStyle(name);
    changeRepresentation();
    return setGridContent();
}

bool QzUiMaterialMainPage::saveDialogSettings() {
    if (QzUiDispPropGrid* grid = mainPageControls(*this).grid()) {
        grid->saveColumnSizesToReg(kGrid, kMainPageSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kGrid, kMainPageSection);
    }
    return true;
}

bool QzUiMaterialMainPage::restoreDialogSettings() {
    if (QzUiDispPropGrid* grid = mainPageControls(*this).grid()) {
        grid->restoreColumnSizesFromReg(kGrid, kMainPageSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kGrid, kMainPageSection);
    }
    return true;
}
