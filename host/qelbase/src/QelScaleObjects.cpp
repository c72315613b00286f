// Scaling objects for a unit change: the framework's list scaling and the
// base scaling of framework objects.
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelScaleInfo.h"

Korv::ErrorStatus QelDbObject::scaleBy(const QelScaleInfo&) { return Korv::eOk; }

Korv::ErrorStatus QelDbGeo::scaleBy(const QelScaleInfo& scale) {
    assertWriteEnabled();
    const double f = scale.scaleFactor();
    for (int row = 0; row < 3; ++row) mEcs(row, 3) *= f;
    return Korv::eOk;
}

namespace {
void scaleLinetype(KvDbLinetypeTableRecord* lt, double f) {
    lt->setPatternLength(lt->patternLength() * f);
    for (int i = 0; i < lt->numDashes(); ++i) lt->setDashLengthAt(i, lt->dashLengthAt(i) * f);
}

} // namespace

namespace qelbase {
Korv::ErrorStatus scaleObject(KvDbObject* obj, const QelScaleInfo& scale) {
    if (!obj || !scale.isValid()) return Korv::eBadInput;
    if (!obj->isWriteEnabled()) return Korv::eNeedsWriteOpen; // read access only: nothing is changed
    if (QelDbGeo* geo = QelDbGeo::cast(obj)) return geo->scaleBy(scale);
    if (QelDbObject* framework = QelDbObject::cast(obj)) return framework->scaleBy(scale);
    if (auto* lt = KvDbLinetypeTableRecord::cast(obj)) {
        scaleLinetype(lt, scale.scaleFactor());
        return Korv::eOk;
    }
    if (KvDbEntity* ent = KvDbEntity::cast(obj)) return ent->transformBy(scale.matrix());
    return Korv::eOk; // records whose lengths their callers scale
}

Korv::ErrorStatus scaleObjects(const KvDbObjectIdArray& ids, const QelScaleInfo& scale, KvDbDatabase* db, int mode,
                               bool notify) {
    (void)mode;
    (void)notify;
    if (!scale.isValid()) return Korv::eBadInput;
    for (int i = 0; i < ids.length(); ++i) {
        if (db && ids[i].database() != db) continue;
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)scaleObject(obj, scale); // one object that cannot scale does not stop the rest
        obj->close();
    }
    return Korv::eOk;
}
} // namespace qelbase
