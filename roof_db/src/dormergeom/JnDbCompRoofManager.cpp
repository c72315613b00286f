/// \file The composite-roof manager: the composite-roof mark.
#include "ZevaRoofDb/JnDbCompRoofManager.h"

#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/resbuf.h"

JnDbCompRoofManager& JnDbCompRoofManager::instance() {
    static JnDbCompRoofManager manager;
    return manager;
}

Korv::ErrorStatus JnDbCompRoofManager::applyToEntity(int kind, int type, KvDbEntity* entity) {
    if (entity == nullptr) return Korv::eBadInput;
    // Record version, kind, type: the readers of the mark take the type from the third item.
    resbuf* chain = kvutBuildList(170, 1, 70, kind, 70, type, 0);
    KvDbObject* object = entity;
    const Korv::ErrorStatus es =
        QzVoDRecordManager::instance().setXRecord(object, chain, L"ZINTARELX2000_PROPS");
    kvutRelRb(chain);
    return es;
}
