/// \file The layers of the layer standard that new composite roofs, freeform
/// roofs and converted roof slabs go on, and the append to the current space.
#include <string>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

const wchar_t* zeva::roofui::layerKeyName(int key) {
    switch (key) {
    case kCompositeRoofLayerKey: return L"ROOF";
    case kRoofSlabLayerKey: return L"ROOFSLAB";
    default: return L"";
    }
}

KvDbObjectId zeva::roofui::keyLayerId(int key, KvDbObject* templ) {
    const std::wstring name = QzDbLayerName(layerKeyName(key), true, true).layerName();
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    KvDbObjectId layer;
    if (layers.getLayerKeyStyleId(layer, name.c_str()) == Korv::eOk && !layer.isNull()) return layer;
    // A layer that cannot be made leaves the entity on its own layer.
    (void)layers.createStandardLayer(name.c_str(), templ);
    if (layers.getLayerKeyStyleId(layer, name.c_str()) != Korv::eOk) return KvDbObjectId();
    return layer;
}

void zeva::roofui::putOnKeyLayer(KvDbEntity* entity, int key) {
    if (entity == nullptr) return;
    const KvDbObjectId layer = keyLayerId(key, entity);
    if (!layer.isNull()) zeva::putOnLayer(entity, layer, true);
}

bool zeva::roofui::appendToCurrentSpace(KvDbEntity* entity, KvDbObjectId& id) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (entity == nullptr || db == nullptr) return false;
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk) return false;
    const bool appended = space->appendKvDbEntity(id, entity) == Korv::eOk;
    space->close();
    return appended;
}
