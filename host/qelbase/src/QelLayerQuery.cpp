/// \file The framework's layer query.
#include "qelbase/QelLayerQuery.h"

#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/kvdb.h"

Korv::ErrorStatus qelQueryLayer(const KvDbObjectId& layer, bool* off, bool* frozen, bool* locked, bool) {
    KvDbLayerTableRecord* record = nullptr;
    const Korv::ErrorStatus es = kvdbOpenObject(record, layer, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (off) *off = record->isOff();
    if (frozen) *frozen = record->isFrozen();
    if (locked) *locked = record->isLocked();
    record->close();
    return Korv::eOk;
}
