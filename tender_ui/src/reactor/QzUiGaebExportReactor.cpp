/// \file The tender reactor.
#include "ZevaGaebExportUi/QzUiGaebExportReactor.h"

#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbPropertySetManager.h"

void QzUiGaebExportReactor::commandEnded(const wchar_t*) {
    (void)JnDbExtMaterialStyleManager::instance().updateEntitiesMaterialPlies(false);
}

void QzUiGaebExportReactor::commandCancelled(const wchar_t* cmdStr) { commandEnded(cmdStr); }

void QzUiGaebExportReactor::modelessOperationEnded(const wchar_t* contextStr) { commandEnded(contextStr); }

void QzUiGaebExportReactor::beginQuit() { (void)JnDbExtCatalogsManager::instance().releaseExtCatalogs(); }

void QzUiGaebExportReactor::documentBecameCurrent(KvApDocument*) {
    JnDbPropertySetManager::instance().cleanMaterialDefinitionCache();
}
