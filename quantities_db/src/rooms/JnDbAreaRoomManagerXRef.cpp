/// \file Temporary copies of objects seen through external references: made
/// in the working drawing where the reference shows them, so that the contour
/// searches can work on them, and erased again; and the removal of dormer
/// walls from the lists a search works on.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "JnDbAreaRoomSearch.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace {
// One notification suppression for the life of the object, popped on every path.
class SuppressionScope {
public:
    SuppressionScope() { ZevaDbApp::pushSuppressNotification(true); }
    ~SuppressionScope() { ZevaDbApp::popSuppressNotification(); }
    SuppressionScope(const SuppressionScope&) = delete;
    SuppressionScope& operator=(const SuppressionScope&) = delete;
};

enum class Prep { kNone, kDefaults };

// The classes that are copied, tested on the exact class in this order.
struct CopyKind {
    KvRxClass* (*cls)();
    Prep prep;
};
const CopyKind kCopyKinds[] = {
    {&KvDbPolyline::desc, Prep::kNone},
    {&KvDbLine::desc, Prep::kNone},
    {&KvDbCircle::desc, Prep::kNone},
    {&KvDbArc::desc, Prep::kNone},
    {&KvDbEllipse::desc, Prep::kNone},
    {&QelDbWall::desc, Prep::kDefaults},
    {&QelDbCurtainWallLayout::desc, Prep::kDefaults},
    {&QelDbWindowAssembly::desc, Prep::kDefaults},
    {&QelDbCurtainWallUnit::desc, Prep::kDefaults},
    {&ZevaDbVB::desc, Prep::kDefaults},
    {&QelsDbMember::desc, Prep::kDefaults},
    {&QelDbSlab::desc, Prep::kDefaults},
    {&QelDbRoof::desc, Prep::kDefaults},
    {&QelDbMassElem::desc, Prep::kDefaults},
    {&QelDbRoofSlab::desc, Prep::kDefaults},
};

const CopyKind* copyKindOf(const KvRxClass* cls) {
    for (const CopyKind& k : kCopyKinds)
        if (k.cls() == cls) return &k;
    return nullptr;
}

void eraseId(const KvDbObjectId& id) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)object->erase();
    object->close();
}

bool isDormerWall(ZevaIfDormex* service, const KvDbObjectId& id) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool dormer = service->isDormerWall(wall);
    wall->close();
    return dormer;
}

JnDbTempCopyMap gTempCopyMap;
} // namespace

void JnDbAreaRoomDataManagerImp::createTemporaryXRefCopy(const KvDbObjectId& sourceId,
                                                         const KvGeMatrix3d& transformation, KvDbObjectId& copy) {
    copy = KvDbObjectId();
    const SuppressionScope suppressed;
    KvDbEntity* source = nullptr;
    if (kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return;
    const CopyKind* kind = copyKindOf(source->isA());
    KvDbEntity* made = kind != nullptr ? KvDbEntity::cast(source->isA()->create()) : nullptr;
    if (made != nullptr) {
        if (kind->prep == Prep::kDefaults) made->setDatabaseDefaults(source->database());
        if (made->copyFrom(source) != Korv::eOk) {
            delete made;
            made = nullptr;
        }
    }
    // A roof slab keeps its overhang and the other values of its application data.
    if (made != nullptr && source->isA() == QelDbRoofSlab::desc()) {
        if (resbuf* xdata = source->xData(L"ZintarelXData")) {
            (void)made->setXData(xdata);
            kvutRelRb(xdata);
        }
    }
    source->close();
    if (made == nullptr) return;
    // A copy stands free: the anchor object lies in the reference's drawing.
    if (auto* geo = QelDbGeo::cast(made);
        geo != nullptr && (made->isA() == QelDbWall::desc() || made->isA() == QelDbMassElem::desc())) {
        if (!geo->anchorId().isNull()) (void)geo->setAnchorId(KvDbObjectId());
    }
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    if (made->transformBy(transformation) != Korv::eOk || db == nullptr ||
        kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) {
        delete made;
        return;
    }
    KvDbObjectId added;
    const Korv::ErrorStatus es = space->appendKvDbEntity(added, made);
    space->close();
    if (es != Korv::eOk) {
        delete made;
        return;
    }
    made->close();
    copy = added;
}

void JnDbAreaRoomDataManagerImp::eraseObject(const KvArray<KvDbObjectId>& ids) {
    if (ids.length() == 0) return;
    const SuppressionScope suppressed;
    for (int i = 0; i < ids.length(); ++i) eraseId(ids[i]);
}

void JnDbAreaRoomDataManagerImp::eraseObjects(const JnDbTempCopyMap& copies) {
    if (copies.empty()) return;
    const SuppressionScope suppressed;
    for (const auto& entry : copies) eraseId(entry.first);
}

void JnDbAreaRoomDataManagerImp::eraseObjects(const JnDbTempIdMap& copies) {
    if (copies.empty()) return;
    const SuppressionScope suppressed;
    for (const auto& entry : copies) eraseId(entry.first);
}

void JnDbAreaRoomDataManagerImp::setTempCopyMap(JnDbTempCopyMap copies) { gTempCopyMap = std::move(copies); }
JnDbTempCopyMap JnDbAreaRoomDataManagerImp::tempCopyMap() { return gTempCopyMap; }

void JnDbAreaRoomDataManagerImp::removeRoofObjects(KvArray<KvDbObjectId>& ids) {
    ZevaIfDormex* service = ::queryIfDormex();
    if (service == nullptr) return;
    for (int i = ids.length() - 1; i >= 0; --i)
        if (isDormerWall(service, ids[i])) ids.removeAt(i);
}

bool JnDbRoomSearch::holdsRoofObjects(const KvDbObjectIdArray& ids) {
    ZevaIfDormex* service = ::queryIfDormex();
    if (service == nullptr) return false;
    for (int i = 0; i < ids.length(); ++i)
        if (isDormerWall(service, ids[i])) return true;
    return false;
}

void JnDbAreaRoomDataManagerImp::removeRoofObjectsByMap(KvArray<KvDbObjectId>& ids, const JnDbTempCopyMap& copies) {
    ZevaIfDormex* service = ::queryIfDormex();
    if (service == nullptr) return;
    for (int i = ids.length() - 1; i >= 0; --i) {
        const auto found = copies.find(ids[i]);
        if (found != copies.end() && isDormerWall(service, found->second.id)) ids.removeAt(i);
    }
}
