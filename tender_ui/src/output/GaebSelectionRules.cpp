/// \file The tender database's selection rules the output needs.
#include "output/GaebSelectionRules.h"

#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportDb/JnDbSelectionDataObjectType.h"

bool zeva::gaebui::filterOutBlock(const CString& blockName) {
    return JnDbSelectionDataObjectType::filterOutBlockTableRecord(blockName.GetString());
}

void zeva::gaebui::clearRoomsCache() { JnDbExtMatSelectionManager::instance().clearRoomsCache(); }
