/// \file The tender sheet: its pages and the transfer of the sheet settings.
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebPages.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelStyleSupport.h"

namespace {

enum : unsigned {
    kMainPage = 1013,
    kMatStylePage = 1023,
    kObjSelStylePage = 1024,
    kApplyPage = 1025,
    kAppliedPage = 1027,
    kMaterialStyleCombo = 2066,
    kObjectStyleCombo = 1009,
    kApplyStyleCombo = 1016
};

// The text of a bound control anywhere in the sheet; false when it has none.
bool sheetText(const QzUiCompositeProperty& sheet, unsigned id, CString& text) {
    auto* leaf = dynamic_cast<QzUiLeafProperty<CString>*>(sheet.getProperty(id));
    if (leaf == nullptr) return false;
    text = leaf->getVal();
    return true;
}

bool setSheetText(QzUiCompositeProperty& sheet, unsigned id, const CString& text) {
    auto* leaf = dynamic_cast<QzUiLeafProperty<CString>*>(sheet.getProperty(id));
    if (leaf == nullptr) return false;
    leaf->setVal(text);
    return true;
}

bool objectSelectionStyleExists(const CString& name) {
    KvDbObjectId id;
    return QzUiStyleManager::instance().getStyleId(ZevaDictExtMatSelection::desc(), name, id, nullptr);
}

} // namespace

JnUiGaebPropSheet::JnUiGaebPropSheet(CWnd* parent, UINT selectPage, UINT childId, bool selectionOnly,
                                     const CString& caption)
    : QzUiPropertySheet(parent, selectPage, childId, 3), mSelectionOnly(selectionOnly), mCaption(caption) {
    auto add = [this](QzUiPropertyPage* page) {
        if (!addProperty(page)) {
            delete page;
            return;
        }
        AddPage(page);
    };
    const CString module = L"ZevaGaebExportUi";
    if (!selectionOnly) {
        add(new JnUiGaebMainPage(module, kMainPage, 0));
        add(new JnUiGaebMatStylePage(module, kMatStylePage));
        add(new JnUiGaebObjSelStylePage(module, kObjSelStylePage, 0));
        add(new JnUiGaebApplyPage(module, kApplyPage));
    }
    add(new JnUiGaebAppliedMaterialsPage(module, kAppliedPage, 1065));
}

JnUiGaebPropSheet::~JnUiGaebPropSheet() = default;

bool JnUiGaebPropSheet::initFromSettings(const JnUiGaebSheetSettings& settings) {
    bool complete = setSheetText(*this, JnUiGaebMainPage::kCatalogFile, settings.catalogPath);
    JnDbExtCatalog* current = JnDbExtCatalogsManager::instance().getCurrentExtCatalog();
    complete = setSheetText(*this, JnUiGaebMainPage::kCatalogStatus,
                            zeva::gaebui::text(current != nullptr && current->isCatalogInstalled() ? 5298 : 5349)) &&
               complete;
    if (auto* main = dynamic_cast<JnUiGaebMainPage*>(getProperty(kMainPage)))
        main->setAcceptedCatalogPath(settings.catalogPath);
    else complete = false;
    complete = setSheetText(*this, JnUiGaebMainPage::kCatalogType, settings.catalogName) && complete;

    const CString standard = qelarch::standardStyleName();
    JnDbExtMaterialStyleData style;
    const bool materialStyle =
        JnDbExtMaterialStyleManager::instance().getStyleData(settings.materialSelStyle.GetString(), style) == Korv::eOk;
    complete =
        setSheetText(*this, kMaterialStyleCombo, materialStyle ? settings.materialSelStyle : standard) && complete;
    complete =
        setSheetText(*this, kObjectStyleCombo,
                     objectSelectionStyleExists(settings.objectsSelStyle) ? settings.objectsSelStyle : standard) &&
        complete;
    if (auto* apply = dynamic_cast<JnUiGaebApplyPage*>(getProperty(kApplyPage)))
        apply->setObjectFilter(settings.applyObjectFilter);
    else complete = false;
    complete = setSheetText(*this, kApplyStyleCombo,
                            objectSelectionStyleExists(settings.objectsSelStyleApply) ? settings.objectsSelStyleApply
                                                                                      : standard) &&
               complete;
    if (auto* applied = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(getProperty(kAppliedPage)))
        applied->setObjectFilter(settings.appliedObjectFilter);
    else complete = false;
    return complete;
}

bool JnUiGaebPropSheet::storeSettings(JnUiGaebSheetSettings& settings) {
    // A control the sheet does not have leaves its field of the record as it was.
    bool complete = sheetText(*this, JnUiGaebMainPage::kCatalogFile, settings.catalogPath);
    complete = sheetText(*this, JnUiGaebMainPage::kCatalogType, settings.catalogName) && complete;
    complete = sheetText(*this, kMaterialStyleCombo, settings.materialSelStyle) && complete;
    complete = sheetText(*this, kObjectStyleCombo, settings.objectsSelStyle) && complete;
    complete = sheetText(*this, kApplyStyleCombo, settings.objectsSelStyleApply) && complete;
    if (auto* refresh = dynamic_cast<QzUiButton*>(getProperty(JnUiGaebMainPage::kAutoRefresh))) {
        if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite)) {
            vars->setAutoRefreshSelection(refresh->getVal() != 0);
            vars->close();
        }
        KvDbHostApplicationServices* services = kvdbHostApplicationServices();
        ZevaDbVarsGaebExport::migrateToOldVars(services != nullptr ? services->workingDatabase() : nullptr);
    } else {
        complete = false;
    }
    if (auto* apply = dynamic_cast<JnUiGaebApplyPage*>(getProperty(kApplyPage)))
        settings.applyObjectFilter = apply->getObjectFilter();
    else complete = false;
    if (auto* applied = dynamic_cast<JnUiGaebAppliedMaterialsPage*>(getProperty(kAppliedPage)))
        settings.appliedObjectFilter = applied->getObjectFilter();
    else complete = false;
    return complete;
}

BOOL JnUiGaebPropSheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    const bool fullSheet = JnUiGaebDialogManager::instance()->getMode() == JnUiGaebDialogManager::kFullSheet;
    EnableSaveRestore(L"Gaeb_Export\\Dialog", L"GaebExportPropSheet Position", fullSheet ? 1 : 0);
    SetWindowText(zeva::gaebui::text(5070).GetString());
    return result;
}

void JnUiGaebPropSheet::childWasChanged(QzUiAbstractProperty*, unsigned int) {
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

QelRmCString JnUiGaebPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }
