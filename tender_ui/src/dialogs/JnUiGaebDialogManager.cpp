/// \file The tender dialog manager: mode, handed-in data, sheet settings, message boxes
/// and the drawing's currency settings.
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"

#include <memory>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebPropSheet.h"
#include "ZevaGaebExportUi/ZevaUiAppGaebExport.h"
#include "kvbase/WriteFailure.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "mfcx/CWnd.h"
#include "qelarch/QelStyleSupport.h"

namespace {

std::unique_ptr<JnUiGaebDialogManager>& dialogManagerHolder() {
    static std::unique_ptr<JnUiGaebDialogManager> holder;
    return holder;
}

const wchar_t* const kSheetGeneralArea = L"General";
const wchar_t* const kSheetStyleValues[] = {L"MaterialSelStyle", L"ObjectsSelStyle", L"ObjectsSelStyleApply"};
const wchar_t* const kSheetFilterValues[] = {L"ApplyObjectFilter", L"AppliedObjectFilter"};

CString catalogDisplayName(int type) {
    const wchar_t* name = JnDbExtCatalogsManager::getExtCatalogName(type, false);
    return CString(name != nullptr ? name : L"");
}

CString gaebUiModuleFolder() {
    ZevaUiAppGaebExport* app = ZevaUiAppGaebExport::getApp();
    return app != nullptr ? CString(app->appFolder().c_str()) : CString();
}

int gaebMessage(HWND parent, unsigned text, const CString& caption, unsigned type) {
    return ::MessageBoxW(parent, zeva::gaebui::text(text).GetString(), caption.GetString(), type);
}

// Writes the tender-information list of the working drawing through `edit`, then
// migrates the settings to their older object (also when they cannot be opened).
template <class Edit>
void editGaebInfo(Edit edit) {
    if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForWrite)) {
        QzArray<CString> info = vars->getGAOgaebInfo();
        edit(info);
        vars->setGAOgaebInfo(info);
        vars->close();
    }
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    ZevaDbVarsGaebExport::migrateToOldVars(services ? services->workingDatabase() : nullptr);
}

} // namespace

JnUiGaebDialogManager::JnUiGaebDialogManager() = default;
JnUiGaebDialogManager::~JnUiGaebDialogManager() = default;

JnUiGaebDialogManager* JnUiGaebDialogManager::instance() {
    std::unique_ptr<JnUiGaebDialogManager>& holder = dialogManagerHolder();
    if (!holder) holder = std::make_unique<JnUiGaebDialogManager>();
    return holder.get();
}

void JnUiGaebDialogManager::setData(void* data) {
    if (data == nullptr) {
        mBuildingPartData = nullptr;
        mRoomData = nullptr;
        return;
    }
    if (mMode == kBuildingParts) mBuildingPartData = static_cast<QzArray<QzQntEntityData>*>(data);
    if (mMode == kRooms) mRoomData = static_cast<JnDbQntRoomCalculationData*>(data);
}

bool JnUiGaebDialogManager::runTenderSheet(JnUiGaebSheetSettings& settings) {
    mMode = kFullSheet;
    CString caption = zeva::gaebui::text(9000);
    const int refusedBefore = kv::refusedCommandCount();
    JnUiGaebPropSheet sheet(kvedGetKorvFrame(), 0, 0, false, caption);
    (void)sheet.initFromSettings(settings);
    sheet.setUseButtonBar(false);
    const bool ok = sheet.DoModal() == IDOK;
    // The pages listed every position they could read; the sets they could not are named.
    zeva::gaebui::nameUnreadableSets(zeva::gaebui::kUnreadableSetOnSheet, refusedBefore);
    if (ok) (void)sheet.storeSettings(settings);
    return ok;
}

bool JnUiGaebDialogManager::runTenderSheetForSelection() {
    mMode = kSelectionSheet;
    JnUiGaebSheetSettings settings;
    (void)loadSettings(settings);
    CString caption = zeva::gaebui::text(9000);
    bool ok = false;
    const int refusedBefore = kv::refusedCommandCount();
    {
        JnUiGaebPropSheet sheet(kvedGetKorvFrame(), 0, 0, true, caption);
        sheet.setUseButtonBar(false);
        (void)sheet.initFromSettings(settings);
        ok = sheet.DoModal() == IDOK;
        zeva::gaebui::nameUnreadableSets(zeva::gaebui::kUnreadableSetOnSheet, refusedBefore);
        if (ok) (void)sheet.storeSettings(settings);
    }
    if (ok) (void)saveSettings(settings);
    return ok;
}

bool JnUiGaebDialogManager::loadSettings(JnUiGaebSheetSettings& settings) {
    const CString gaebArea = JnDbUtils::getDefaultsIniKey(JnDbUtils::kGaebExport);
    const QzRegistry_ general(kSheetGeneralArea, KvDb::kForRead, L"GAEB_EXPORT", false);
    const QzRegistry_ gaeb(gaebArea, KvDb::kForRead, L"GAEB_EXPORT", false);

    general.getString(JnDbUtils::getDefaultsIniKey(JnDbUtils::kGAEBExtCatalogPath), settings.catalogPath,
                      zeva::gaebui::dbText(1022));
    // A bare file name lies in the catalogue folder beside the plug-in; an empty value names
    // no file and stays empty, so that the sheet asks for one.
    if (!settings.catalogPath.IsEmpty() && settings.catalogPath.Find(L'\\') < 0)
        settings.catalogPath = gaebUiModuleFolder() + L"Catalog\\" + settings.catalogPath;

    const CString dbd = catalogDisplayName(0);
    general.getString(JnDbUtils::getDefaultsIniKey(JnDbUtils::kExtCatalogName), settings.catalogName, dbd);
    if (settings.catalogName != dbd && settings.catalogName != catalogDisplayName(2)) settings.catalogName = dbd;

    const CString standard = qelarch::standardStyleName();
    CString* styles[] = {&settings.materialSelStyle, &settings.objectsSelStyle, &settings.objectsSelStyleApply};
    for (int i = 0; i < 3; ++i) gaeb.getString(kSheetStyleValues[i], *styles[i], standard);
    const CString filter = zeva::gaebui::text(5372);
    gaeb.getString(kSheetFilterValues[0], settings.applyObjectFilter, filter);
    gaeb.getString(kSheetFilterValues[1], settings.appliedObjectFilter, filter);
    return true;
}

bool JnUiGaebDialogManager::saveSettings(const JnUiGaebSheetSettings& settings) {
    QzRegistry_ general(kSheetGeneralArea, KvDb::kForWrite, CString(), false);
    QzRegistry_ gaeb(JnDbUtils::getDefaultsIniKey(JnDbUtils::kGaebExport), KvDb::kForWrite, CString(), false);
    zeva::remembered(
        general.setString(JnDbUtils::getDefaultsIniKey(JnDbUtils::kGAEBExtCatalogPath), settings.catalogPath));
    zeva::remembered(general.setString(JnDbUtils::getDefaultsIniKey(JnDbUtils::kExtCatalogName), settings.catalogName));
    zeva::remembered(gaeb.setString(kSheetStyleValues[0], settings.materialSelStyle));
    zeva::remembered(gaeb.setString(kSheetStyleValues[1], settings.objectsSelStyle));
    zeva::remembered(gaeb.setString(kSheetStyleValues[2], settings.objectsSelStyleApply));
    zeva::remembered(gaeb.setString(kSheetFilterValues[0], settings.applyObjectFilter));
    zeva::remembered(gaeb.setString(kSheetFilterValues[1], settings.appliedObjectFilter));
    return true;
}

void JnUiGaebDialogManager::informCurrencyUnchanged(HWND parent) {
    (void)gaebMessage(parent, 5346, zeva::gaebui::text(5336), MB_OK | MB_ICONINFORMATION);
}

bool JnUiGaebDialogManager::askConvertCurrency(HWND parent) {
    return gaebMessage(parent, 5345, zeva::gaebui::text(5336), MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

bool JnUiGaebDialogManager::confirmChange(HWND parent) {
    return gaebMessage(parent, 5337, zeva::gaebui::text(5336), MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

void JnUiGaebDialogManager::warnEmptyEntry(HWND parent) {
    (void)gaebMessage(parent, 5350, zeva::gaebui::baseUiText(10611), MB_OK | MB_ICONWARNING);
}

bool JnUiGaebDialogManager::getAutoConvertCurrency() const {
    return JnDbExtMaterialStyleManager::instance().getAutoConvertCurrency();
}

CString JnUiGaebDialogManager::getDrawingCurrency() const {
    return JnDbExtMaterialStyleManager::instance().getDrawingCurrency();
}

void JnUiGaebDialogManager::setAutoConvertCurrency(bool flag) {
    editGaebInfo([flag](QzArray<CString>& info) {
        while (info.GetSize() < 6) info.Add(CString());
        info[5] = flag ? L"1" : L"0";
    });
}

void JnUiGaebDialogManager::setDrawingCurrency(const CString& currency) {
    editGaebInfo([&currency](QzArray<CString>& info) {
        if (info.GetSize() > 2) info[2] = currency;
    });
}
