/// \file The settings dialog of the tender output.
#include "ZevaGaebExportUi/JnUiDlgGaebSettings.h"

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOptionsGrid.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaGaebExportUi/QzUiStringEditLimited.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "kvwin/controls.h"
#include "mfcx/module.h"

namespace {

const wchar_t* const kGaebDialogSection = L"Gaeb_Export\\Dialog";

template <class Control>
Control* gaebControl(QzUiCompositeProperty& dialog, unsigned id) {
    return dynamic_cast<Control*>(dialog.getProperty(id));
}

CString trimmed(CString text) {
    text.Trim();
    return text;
}

bool outputRunsOutsideTheSheet() {
    return JnUiGaebDialogManager::instance()->getMode() == JnUiGaebDialogManager::kNone;
}

} // namespace

JnUiDlgGaebSettings::JnUiDlgGaebSettings(CWnd* parent)
    : QzUiDialog(L"ZevaGaebExportUi", kTemplate, parent, 3, false, false, 0, 0, false, kResizeLayout) {
    auto* grid = new JnUiGaebOptionsGrid(kAddressGrid);
    addProperty(grid);
    addProperty(new QzUiStringComboBox(kPhase));
    addProperty(new QzUiStringComboBox(kCurrency));
    addProperty(new QzUiStringEditLimited(kProjectName, kProjectNameLength));
    addProperty(new QzUiButton(kOwnerAddress, false));
    addProperty(new QzUiButton(kWriteFiles, false));
    addProperty(new QzUiButton(kFormatXml, false));
    addProperty(new QzUiButton(kFormat2000, false));
}

JnUiDlgGaebSettings::~JnUiDlgGaebSettings() {
    if (outputRunsOutsideTheSheet()) {
        (void)JnDbExtCatalogsManager::instance().endExtCatalogSesion(true);
        if (ZevaIfAreas* areas = queryIfAreas()) (void)areas->setBodyCachesActive(false);
    }
}

BOOL JnUiDlgGaebSettings::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    loadQZIcon();
    auto* phase = gaebControl<QzUiStringComboBox>(*this, kPhase);
    auto* currency = gaebControl<QzUiStringComboBox>(*this, kCurrency);
    auto* project = gaebControl<QzUiStringEditLimited>(*this, kProjectName);
    auto* owner = gaebControl<QzUiButton>(*this, kOwnerAddress);
    auto* grid = gaebControl<JnUiGaebOptionsGrid>(*this, kAddressGrid);
    auto* xml = gaebControl<QzUiButton>(*this, kFormatXml);
    auto* gaeb2000 = gaebControl<QzUiButton>(*this, kFormat2000);
    if (!phase || !currency || !project || !owner || !grid || !xml || !gaeb2000) return FALSE;

    const CString d81 = zeva::gaebui::text(5276);
    const CString d82 = zeva::gaebui::text(5277);
    QzArray<CString> phases;
    phases.Add(d81);
    phases.Add(d82);
    (void)phase->AddStrings(phases);
    phase->setVal(settings.phase == L"D82" ? d82 : d81);
    QzUiUtils::setComboBoxDropDownSize(*phase, 2);

    project->setVal(settings.projectName.Left(kProjectNameLength));

    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    styles.readDefaults();
    QzArray<CString> currencies = styles.getDefCurrencies();
    bool listed = false;
    for (INT_PTR i = 0; i < currencies.GetSize(); ++i) listed = listed || currencies[i] == settings.currency;
    if (!listed) currencies.Add(settings.currency);
    (void)currency->AddStrings(currencies);
    currency->setVal(settings.currency);
    QzUiUtils::setComboBoxDropDownSize(*currency, 7);

    owner->setVal(settings.ownerAddress ? 1 : 0);
    grid->setVal(settings);
    xml->setVal(settings.format == JnUiGaebOutputSettingsData::kXml ? 1 : 0);
    gaeb2000->setVal(settings.format == JnUiGaebOutputSettingsData::kGaeb2000 ? 1 : 0);

    EnableSaveRestore(kGaebDialogSection, L"GaebSettingsDialog");
    UpdateData(FALSE);
    grid->EnableWindow(settings.ownerAddress ? TRUE : FALSE);

    const bool emptyName = project->getVal().IsEmpty();
    if (emptyName) GotoDlgCtrl(project);
    project->SendMessage(EM_LIMITTEXT, kProjectNameLength, 0);

    if (outputRunsOutsideTheSheet())
        if (ZevaIfAreas* areas = queryIfAreas()) {
            (void)areas->setBodyCachesActive(true);
            mBodyCachesSwitched = true;
        }
    return emptyName ? FALSE : TRUE;
}

bool JnUiDlgGaebSettings::readControls(JnUiGaebOutputSettingsData& record) {
    auto* phase = gaebControl<QzUiStringComboBox>(*this, kPhase);
    auto* currency = gaebControl<QzUiStringComboBox>(*this, kCurrency);
    auto* project = gaebControl<QzUiStringEditLimited>(*this, kProjectName);
    auto* owner = gaebControl<QzUiButton>(*this, kOwnerAddress);
    auto* gaeb2000 = gaebControl<QzUiButton>(*this, kFormat2000);
    auto* grid = gaebControl<JnUiGaebOptionsGrid>(*this, kAddressGrid);
    if (!phase || !currency || !project || !owner || !gaeb2000 || !grid || GetSafeHwnd() == nullptr) return false;

    CString projectName, currencyText, phaseText;
    GetDlgItemText(kProjectName, projectName);
    GetDlgItemText(kCurrency, currencyText);
    GetDlgItemText(kPhase, phaseText);
    if (trimmed(projectName).IsEmpty()) {
        AfxMessageBox(zeva::gaebui::text(4045).GetString(), MB_OK);
        GotoDlgCtrl(project);
        return false;
    }
    if (trimmed(currencyText).IsEmpty()) {
        AfxMessageBox(zeva::gaebui::text(4046).GetString(), MB_OK);
        GotoDlgCtrl(currency);
        return false;
    }
    // An address cell still being edited counts as typed.
    if (grid->isEditControlCreated()) (void)grid->endInPlaceEdit(grid->currentCell(), 13);
    record = grid->getVal();
    const bool withAddress = IsDlgButtonChecked(kOwnerAddress) == BST_CHECKED;
    if (withAddress && (record.name1.IsEmpty() || record.postCode.IsEmpty())) {
        AfxMessageBox(zeva::gaebui::text(4047).GetString(), MB_OK);
        GotoDlgCtrl(grid);
        return false;
    }
    record.phase = phaseText == zeva::gaebui::text(5277) ? L"D82" : L"D81";
    record.projectName = projectName;
    record.currency = currencyText;
    record.ownerAddress = withAddress;
    record.format = IsDlgButtonChecked(kFormat2000) == BST_CHECKED ? JnUiGaebOutputSettingsData::kGaeb2000
                                                                   : JnUiGaebOutputSettingsData::kXml;
    return true;
}

void JnUiDlgGaebSettings::OnOK() {
    JnUiGaebOutputSettingsData record;
    if (!readControls(record)) return;
    settings = record;
    QzUiDialog::OnOK();
}

void JnUiDlgGaebSettings::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr) return;
    if (child->getId() == kOwnerAddress) {
        if (auto* grid = gaebControl<JnUiGaebOptionsGrid>(*this, kAddressGrid)) {
            grid->EnableWindow(IsDlgButtonChecked(kOwnerAddress) == BST_CHECKED ? TRUE : FALSE);
            grid->Invalidate(TRUE);
        }
        return;
    }
    if (child->getId() == kWriteFiles) {
        JnUiGaebOutputSettingsData record;
        if (!readControls(record)) return;
        JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
        output->setParentWindow(GetSafeHwnd());
        // Exactly one of the two acts, by the dialog manager's mode.
        (void)output->writeOutputFiles(record);
        (void)output->writeOutputFileAs(record);
    }
}

QelRmCString JnUiDlgGaebSettings::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

bool JnUiDlgGaebSettings::saveDialogSettings() {
    if (auto* grid = gaebControl<JnUiGaebOptionsGrid>(*this, kAddressGrid)) {
        grid->saveColumnSizesToReg(kAddressGrid, kGaebDialogSection);
        if (grid->allowSorting()) grid->saveSortOrderToReg(kAddressGrid, kGaebDialogSection);
    }
    return true;
}

bool JnUiDlgGaebSettings::restoreDialogSettings() {
    if (auto* grid = gaebControl<JnUiGaebOptionsGrid>(*this, kAddressGrid)) {
        grid->restoreColumnSizesFromReg(kAddressGrid, kGaebDialogSection);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kAddressGrid, kGaebDialogSection);
    }
    return true;
}
