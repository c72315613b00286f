/// \file The material page of the roof-window sheet.
#include "ZevaRoofUi/JnUiRWMaterialPage.h"

#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "qelarch/QelDbOpeningStyles.h"

JnUiRWMaterialPage::JnUiRWMaterialPage() : QzUiMaterialPage(ZevaDbRoofWindow::desc()) {
    (void)QzUiMaterialPage::initialize();
    // Initialised for real only once the framework gives the page its window.
    resetInit();
}

JnUiRWMaterialPage::~JnUiRWMaterialPage() = default;

bool JnUiRWMaterialPage::selectStyle(const CString& style) {
    auto* grid = zeva::roofui::rw::child<QzUiMaterialAssignGrid>(this, kGrid);
    if (style.IsEmpty() || grid == nullptr) return false;
    QzDbMaterialData copy = grid->getVal();
    const bool sourceEditable = copy.sourceEditable;
    QelDbWindowStyle* host = nullptr;
    const KvDbObjectId id = zeva::roofui::rw::windowStyleId(style);
    const bool opened = !id.isNull() && kvdbOpenObject(host, id, KvDb::kForRead) == Korv::eOk;
    // A style that did not open is refused (3) and leaves the grid's own values.
    (void)QzDbMaterialManager::instance().getMaterialData(nullptr, opened ? host : nullptr, copy);
    copy.sourceEditable = sourceEditable;
    if (opened) host->close();
    grid->setVal(copy);
    return true;
}

bool JnUiRWMaterialPage::saveDialogSettings() {
    zeva::roofui::rw::saveGridLayout(zeva::roofui::rw::child<QzUiGridCtrl>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWMaterialPage::restoreDialogSettings() {
    zeva::roofui::rw::restoreGridLayout(zeva::roofui::rw::child<QzUiGridCtrl>(this, kGrid), kGrid);
    return true;
}
