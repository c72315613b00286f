// Clean-up groups of walls.
#include "qelarch/QelDbCleanupGroup.h"

#include "qelarch/QelDbWall.h"
#include "qelbase/QelDict.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbCleanupGroupDef, QelDbDictRecord, 0, 0, 0, nullptr, nullptr)

QelDbCleanupGroupDef::QelDbCleanupGroupDef() = default;
QelDbCleanupGroupDef::~QelDbCleanupGroupDef() = default;

Korv::ErrorStatus QelDbCleanupGroupDef::cleanupWall(QelDbWall* wall, const QelDbWallStyle* style) const {
    if (wall == nullptr) return Korv::eBadInput;
    if (wall->cleanupGroupId() != objectId()) return Korv::eNotApplicable;
    return wall->recomputeCleanup(style);
}

Korv::ErrorStatus QelDbCleanupGroupDef::create(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    id = KvDbObjectId();
    if (db == nullptr) return Korv::eNoDrawing;
    auto* group = new QelDbCleanupGroupDef;
    const Korv::ErrorStatus es = add(db, name, group, id);
    if (es != Korv::eOk) delete group;
    return es;
}

Korv::ErrorStatus QelDbCleanupGroupDef::add(KvDbDatabase* db, const wchar_t* name, QelDbCleanupGroupDef* group,
                                            KvDbObjectId& id) {
    id = KvDbObjectId();
    if (db == nullptr) return Korv::eNoDrawing;
    if (group == nullptr) return Korv::eBadInput;
    QelDict dict(dictionaryKey(), desc(), db);
    return dict.addNewRecord(name, group, id);
}

KvDbObjectId QelDbCleanupGroupDef::defaultGroupId(KvDbDatabase* db) {
    if (db == nullptr) return KvDbObjectId();
    const QelDict dict(dictionaryKey(), desc(), db);
    return dict.getAt(QelDict::standardEntryName());
}
