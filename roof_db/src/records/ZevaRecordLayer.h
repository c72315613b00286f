#pragma once
// The layer a record names, as the roof module's managers put their entities on it.
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "kvdb/KvDbEntity.h"

namespace zr {
/// Puts the entity (and its sub-entities) on the layer the record names, made through the layer
/// manager for the entity when the drawing has none of that name; false when no layer results.
inline bool applyRecordLayer(KvDbEntity* entity, const QzDbData& data) {
    const CString name(data.layer().GetString());
    KvDbObjectId layer;
    if (QzDbLayerManager_::instance().getLayerKeyStyleId(layer, name) != Korv::eOk || layer.isNull()) {
        (void)QzDbLayerManager_::instance().createStandardLayer(name, entity);
        (void)QzDbLayerManager_::instance().getLayerKeyStyleId(layer, name); // null id when there is none
    }
    return !layer.isNull() && entity->setLayer(layer, true) == Korv::eOk;
}
} // namespace zr
