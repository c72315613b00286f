/// \file The general page of the tender sheet.
#include "ZevaGaebExportUi/JnUiGaebMainPage.h"

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbExtCatalog.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebMatStylePage.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "kvwin/files.h"
#include "mfcx/controls.h"
#include "qelarch/QelStyleSupport.h"

namespace {

// Set while a change of the catalogue file is handled, so that restoring the field does
// not handle it again.
bool gCatalogFileInHand = false;

bool isCatalogFile(const CString& path) {
    const DWORD attributes = ::GetFileAttributesW(path.GetString());
    return !path.IsEmpty() && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

CString catalogStatusText() {
    JnDbExtCatalog* current = JnDbExtCatalogsManager::instance().getCurrentExtCatalog();
    return zeva::gaebui::text(current != nullptr && current->isCatalogInstalled() ? 5298 : 5349);
}

} // namespace

JnUiGaebMainPage::JnUiGaebMainPage(const CString& moduleName, UINT templateId, UINT)
    : QzUiPropertyPage(moduleName, templateId, 0, 1061) {
    addProperty(new QzUiStringComboBox(kCatalogType));
    addProperty(new QzUiStringStatic(kCatalogStatus));
    addProperty(new QzUiStringEdit(kCatalogFile));
    addProperty(new QzUiButton(kBrowse, false));
    addProperty(new QzUiStringComboBox(kCurrency));
    addProperty(new QzUiButton(kAutoConvert, false));
    addProperty(new QzUiButton(kAutoRefresh, false));
}

JnUiGaebPropSheet* JnUiGaebMainPage::sheet() const {
    for (QzUiCompositeProperty* c = getContainer(); c != nullptr; c = c->getContainer())
        if (auto* s = dynamic_cast<JnUiGaebPropSheet*>(c)) return s;
    return nullptr;
}

CString JnUiGaebMainPage::fieldText(unsigned id) const {
    auto* leaf = dynamic_cast<QzUiLeafProperty<CString>*>(getProperty(id));
    return leaf != nullptr ? leaf->getVal() : CString();
}

void JnUiGaebMainPage::setFieldText(unsigned id, const CString& text) {
    if (auto* leaf = dynamic_cast<QzUiLeafProperty<CString>*>(getProperty(id))) leaf->setVal(text);
}

BOOL JnUiGaebMainPage::OnInitDialog() {
    QzUiPropertyPage::OnInitDialog();
    if (auto* types = dynamic_cast<QzUiStringComboBox*>(getProperty(kCatalogType))) {
        QzArray<CString> names;
        for (int type : {0, 2})
            if (const wchar_t* name = JnDbExtCatalogsManager::getExtCatalogName(type, false)) names.Add(name);
        (void)types->AddStrings(names);
    }
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    if (auto* currency = dynamic_cast<QzUiStringComboBox*>(getProperty(kCurrency))) {
        QzArray<CString> currencies = JnDbExtMaterialStyleManager::instance().getDefCurrencies();
        const CString drawing = dialogs->getDrawingCurrency();
        bool listed = false;
        for (INT_PTR i = 0; i < currencies.GetSize(); ++i) listed = listed || currencies[i] == drawing;
        if (!listed) currencies.Add(drawing);
        (void)currency->AddStrings(currencies);
        currency->setVal(drawing);
        QzUiUtils::setComboBoxDropDownSize(*currency, 7);
    }
    if (auto* convert = dynamic_cast<QzUiButton*>(getProperty(kAutoConvert)))
        convert->setVal(dialogs->getAutoConvertCurrency() ? 1 : 0);
    bool refresh = false;
    if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead)) {
        refresh = vars->getAutoRefreshSelection();
        vars->close();
    }
    if (auto* autoRefresh = dynamic_cast<QzUiButton*>(getProperty(kAutoRefresh))) autoRefresh->setVal(refresh ? 1 : 0);
    if (JnUiGaebPropSheet* s = sheet()) s->setAutoRefreshSelection(refresh);
    UpdateData(FALSE);
    return TRUE;
}

BOOL JnUiGaebMainPage::OnKillActive() {
    if (!UpdateData(TRUE)) return FALSE;
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    // The currency settings go to the drawing at once; a later cancel does not undo them.
    dialogs->setDrawingCurrency(fieldText(kCurrency));
    if (auto* convert = dynamic_cast<QzUiButton*>(getProperty(kAutoConvert)))
        dialogs->setAutoConvertCurrency(convert->getVal() != 0);
    if (sheet() == nullptr) return FALSE;
    const CString path = fieldText(kCatalogFile);
    if (path.IsEmpty()) {
        (void)::MessageBoxW(GetParent() ? GetParent()->GetSafeHwnd() : nullptr, zeva::gaebui::text(4044).GetString(),
                            nullptr, MB_OK | MB_ICONWARNING);
        if (CWnd* field = GetDlgItem(kCatalogFile)) field->SetFocus();
        return FALSE;
    }
    if (path != mAcceptedCatalogPath && !isCatalogFile(path)) {
        catalogFileChanged();
        return FALSE;
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiGaebMainPage::catalogOpened() {
    JnUiGaebPropSheet* s = sheet();
    auto* styles = s != nullptr ? dynamic_cast<JnUiGaebMatStylePage*>(s->getProperty(1023)) : nullptr;
    if (styles == nullptr) return;
    styles->setCatalogDatabase(JnDbExtMaterialStyleManager::instance().getExternalMaterialsCatalog());
    if (styles->isInit()) {
        (void)styles->rescanStyles();
        styles->loadStyle(qelarch::standardStyleName(), false);
    }
}

bool JnUiGaebMainPage::switchCatalog(const CString& path) {
    JnDbExtMaterialStyleManager& catalogs = JnDbExtMaterialStyleManager::instance();
    (void)catalogs.closeExternalMaterialsCatalog(true);
    if (catalogs.openExternalMaterialsCatalog(path) == Korv::eOk) {
        mAcceptedCatalogPath = path;
        setFieldText(kCatalogFile, path);
        catalogOpened();
        return true;
    }
    // A file that does not open as a catalogue leaves the previous catalogue in use.
    gCatalogFileInHand = true;
    zeva::gaebui::messageBox(4043, MB_OK | MB_ICONWARNING);
    setFieldText(kCatalogFile, mAcceptedCatalogPath);
    if (!mAcceptedCatalogPath.IsEmpty()) (void)catalogs.openExternalMaterialsCatalog(mAcceptedCatalogPath);
    catalogOpened();
    gCatalogFileInHand = false;
    return false;
}

void JnUiGaebMainPage::catalogFileChanged() {
    if (gCatalogFileInHand) return;
    const CString path = fieldText(kCatalogFile);
    if (path == mAcceptedCatalogPath) return;
    if (!isCatalogFile(path)) {
        gCatalogFileInHand = true;
        zeva::gaebui::messageBox(4043, MB_OK | MB_ICONWARNING);
        setFieldText(kCatalogFile, mAcceptedCatalogPath);
        gCatalogFileInHand = false;
        return;
    }
    (void)switchCatalog(path);
}

void JnUiGaebMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    switch (child->getId()) {
    case kCatalogFile: catalogFileChanged(); break;
    case kCatalogType: {
        JnDbExtCatalogsManager& manager = JnDbExtCatalogsManager::instance();
        const int type = JnDbExtCatalogsManager::getExtCatalogType(fieldText(kCatalogType).GetString());
        if (manager.setExtCatalog(type) != Korv::eOk) {
            setFieldText(kCatalogStatus, zeva::gaebui::text(5349));
            break;
        }
        JnUiGaebPropSheet* s = sheet();
        if (auto* styles = s != nullptr ? dynamic_cast<JnUiGaebMatStylePage*>(s->getProperty(1023)) : nullptr)
            if (styles->isInit()) {
                (void)styles->rescanStyles();
                styles->loadStyle(qelarch::standardStyleName(), false);
            }
        setFieldText(kCatalogStatus, catalogStatusText());
        break;
    }
    case kBrowse: {
        CFileDialog open(TRUE, L"dwg", fieldText(kCatalogFile).GetString(), OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                         zeva::gaebui::baseUiText(10606).GetString(), this);
        if (open.DoModal() != IDOK) break;
        const CString path = open.GetPathName();
        setFieldText(kCatalogFile, path);
        if (path != mAcceptedCatalogPath) (void)switchCatalog(path);
        break;
    }
    case kAutoRefresh:
        if (JnUiGaebPropSheet* s = sheet())
            if (auto* refresh = dynamic_cast<QzUiButton*>(child)) s->setAutoRefreshSelection(refresh->getVal() != 0);
        break;
    default: break;
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, code);
}
