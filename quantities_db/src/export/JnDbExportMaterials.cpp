// Room-book surface materials of exported spaces.
#include "JnDbExportManagerImp.h"

void JnDbExportManagerImp::assignCatalogMaterial(KvDbObject*, const CString&) {}

void JnDbExportManagerImp::assignDrawingMaterial(KvDbObject*, const CString&, const CString&) {}

void JnDbExportManagerImp::reportMissingMaterials(uintptr_t) {}

void JnDbExportManagerImp::parseMaterialList(const CString&, KvArray<KvDbObjectId>&) {}

void JnDbExportManagerImp::setSpaceSurfaceMaterialStyle(KvDbObject*, KvDbObjectId) {}

void JnDbExportManagerImp::showMissingMaterials(uint64_t parentWindow) {
    reportMissingMaterials(static_cast<uintptr_t>(parentWindow));
}
