/// \file The tender command group: the command table, the registration and the two handlers.
#include "ZevaGaebExportUi/JnUiCmdGaebExport.h"
#include "ZevaBaseUi/ZevaUiCommandTable.h"

#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaGaebExportDb/JnDbDataCacheObjects.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "output/GaebSelectionRules.h"
#include "kvwin/files.h"
#include "kvwin/user.h"

namespace {


const zeva::ui::CommandRow kGaebCommands[] = {
    {L"ZEVA_GAEB_OUTPUT", 1005, 0, &JnUiCmdGaebExport::gaebOutput},
    {L"ZEVA_GAEB_EXTERNAL_CATALOGS", 1004, 0, &JnUiCmdGaebExport::externalCatalogs},
};

bool gaebFileExists(const CString& path) {
    const DWORD attributes = ::GetFileAttributesW(path.GetString());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Ends the catalogue session, closes the catalogue and clears the rooms cache however
// the tender sheet ends, also when an exception leaves it.
class CatalogueSessionGuard {
public:
    CatalogueSessionGuard() = default;
    CatalogueSessionGuard(const CatalogueSessionGuard&) = delete;
    CatalogueSessionGuard& operator=(const CatalogueSessionGuard&) = delete;
    ~CatalogueSessionGuard() {
        JnDbDataCacheObject::setGetName(false);
        (void)JnDbExtCatalogsManager::instance().endExtCatalogSesion(true);
        JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
        if (styles.closeExternalMaterialsCatalog(true) != Korv::eOk) (void)styles.closeExternalMaterialsCatalog(false);
        zeva::gaebui::clearRoomsCache();
    }
};

} // namespace

JnUiCmdGaebExport::~JnUiCmdGaebExport() = default;

void JnUiCmdGaebExport::registerCommands() {
    // The host gives registerCommands no status to return: the first refused row stays with the
    // table (zeva::ui::registeredCommandTables), where the plug-in's tests look for it.
    (void)zeva::ui::registerCommandRows(*this, L"ZevaGaebExportUi", kGaebCommands, &zeva::gaebui::text);
}

void JnUiCmdGaebExport::unRegisterCommands() {
    removeCommands();
    zeva::ui::forgetCommandRows(L"ZevaGaebExportUi");
}

void JnUiCmdGaebExport::gaebOutput() { (void)JnUiGaebOutputManager::instance()->runOutput(); }

void JnUiCmdGaebExport::externalCatalogs() {
    JnUiGaebDialogManager* dialogs = JnUiGaebDialogManager::instance();
    JnUiGaebSheetSettings settings;
    (void)dialogs->loadSettings(settings);

    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    const int type = JnDbExtCatalogsManager::getExtCatalogType(settings.catalogName.GetString());
    Korv::ErrorStatus status = catalogs.startExtCatalogSesion(type);
    CatalogueSessionGuard guard;

    if (!settings.catalogPath.IsEmpty() && !gaebFileExists(settings.catalogPath))
        zeva::gaebui::messageBox(10013, MB_OK | MB_ICONINFORMATION, nullptr, settings.catalogPath);
    JnDbExtMaterialStyleManager& styles = JnDbExtMaterialStyleManager::instance();
    if (!settings.catalogPath.IsEmpty()) status = styles.openExternalMaterialsCatalog(settings.catalogPath);
    styles.readDefaults();
    JnDbDataCacheObject::setGetName(true);
    if (status != Korv::eOk || settings.catalogPath.IsEmpty()) zeva::gaebui::messageBox(4043, MB_OK | MB_ICONWARNING);

    if (dialogs->runTenderSheet(settings)) (void)dialogs->saveSettings(settings);
}
