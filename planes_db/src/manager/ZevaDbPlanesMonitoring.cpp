/// \file The planes manager follows what users do with connected objects: copies, erasures and
/// hand edits, and objects added while the palette holds a connection for them.
#include <cmath>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaPlanesDb/JnPlanesMsgObject.h"
#include "qelbase/QelObjRelGraph.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"

namespace {

std::wstring activeCommand() {
    const auto& active = KvEdCommandStack::instance().activeCommands();
    return active.empty() ? std::wstring() : active.back();
}

bool isMemberOfType(const KvDbEntity* entity, int type) {
    const auto* member = QelsDbMember::cast(entity);
    return member != nullptr && entity->isA() == QelsDbMember::desc() && member->memberType() == type;
}

// The entity's "ZintarelXData" chain with both marks gone, stored back.
void stripMarks(KvDbEntity* entity) {
    if (resbuf* chain = entity->xData(QzDbUtils::qzAppName())) {
        QzDbXdata::removeValue(chain, L"HANDLE");
        QzDbXdata::removeValue(chain, L"PLAMGR HANDLE");
        (void)entity->setXData(chain); // a reactor cannot answer; a mark left is read as stale and dropped
        QzDbXdata::killChain(chain);
    }
}

// The classes the manager follows, in registration order; the first fourteen (the connectable
// kinds) through the priorities service as well, and only while it is there.
struct Monitored {
    const wchar_t* name;
    bool throughPriorities;
};
const Monitored kMonitored[] = {
    {L"QelDbWall", true},
    {L"QelDbCurtainWallLayout", true},
    {L"QelsDbMember", true},
    {L"QelDbMassElem", true},
    {L"QelDbSlab", true},
    {L"QelDbStair", true},
    {L"QelDbRailing", true},
    {L"QelDbMvBlockRef", true},
    {L"ZevaDbAreaRoom", true},
    {L"ZevaDbRoomGroup", true},
    {L"ZevaDbVB", true},
    {L"QelDbMassGroup", true},
    {L"QelDbDimensionGroup", true},
    {L"ZevaDbRoofWindow", true},
    {L"QelDbDoor", false},
    {L"QelDbWindow", false},
    {L"QelDbOpening", false},
    {L"QelDbCurtainWallUnit", false},
    {L"ZevaDbQuantityId", false},
    {L"ZevaDbSurfaceId", false},
    {L"QelDbWindowAssembly", false},
    {L"QelDbRoof", false},
    {L"QelDbRoofSlab", false},
    {L"ZevaDbFloorArea", false},
    {L"QelDbColumnGrid", false},
    {L"QelDbCeilingGrid", false},
    {L"QelDbPolygon", false},
    {L"KvDbCamera", false},
};

// The relation engine's client number of the planes module.
constexpr int kPlanesClient = 2;

ZevaIfPriorities* prioritiesService() { return zevaQueryService<ZevaIfPriorities>(L"ZevaDbVarsPriorities"); }

} // namespace

void JnPlanesMsgObject::onMessage(const KvDbObject* object, int code) {
    if (ZevaDbApp::isNotificationSuppressed()) return;
    ZevaDbPlanesManager* manager = nullptr;
    if (kvdbOpenObject(manager, mManagerId, KvDb::kForRead) != Korv::eOk) return;
    manager->entityAppended(object, code);
    manager->close();
}

void ZevaDbPlanesManager::startMonitoring() {
    if (mMsgObject == nullptr) {
        if (objectId().isNull()) return;
        mMsgObject = new (std::nothrow) JnPlanesMsgObject(objectId());
        if (mMsgObject == nullptr) return;
    }
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(database());
    if (graph == nullptr) return;
    ZevaIfPriorities* priorities = prioritiesService();
    for (const Monitored& m : kMonitored) {
        KvRxClass* cls = kvrxFindKvRxClass(m.name);
        if (cls == nullptr || (m.throughPriorities && priorities == nullptr)) continue;
        if (m.throughPriorities) priorities->registerClassRelation(cls, kPlanesClient);
        (void)graph->addMsgObject(cls, mMsgObject, true); // a class already followed stays followed
    }
}

void ZevaDbPlanesManager::stopMonitoring() const {
    QelObjRelGraph* graph = mMsgObject != nullptr ? QelObjRelGraph::graphOf(database()) : nullptr;
    if (graph == nullptr) return;
    ZevaIfPriorities* priorities = prioritiesService();
    for (const Monitored& m : kMonitored) {
        KvRxClass* cls = kvrxFindKvRxClass(m.name);
        if (cls == nullptr || (m.throughPriorities && priorities == nullptr)) continue;
        if (m.throughPriorities) priorities->unRegisterClassRelation(cls, kPlanesClient);
        (void)graph->removeMsgObject(cls, mMsgObject); // one never followed has nothing to remove
    }
}

bool ZevaDbPlanesManager::isMonitoring(const KvRxClass* cls) const {
    QelObjRelGraph* graph = mMsgObject != nullptr ? QelObjRelGraph::graphOf(database()) : nullptr;
    return graph != nullptr && graph->hasMsgObject(cls, mMsgObject);
}

bool ZevaDbPlanesManager::inAnonymousBlock(const KvDbEntity* entity) {
    KvDbBlockTableRecord* block = nullptr;
    const KvDbObjectId owner = entity->ownerId();
    Korv::ErrorStatus es = kvdbOpenObject(block, owner, KvDb::kForRead, true);
    if (es == Korv::eOk) {
        const bool anonymous = block->isAnonymous();
        block->close();
        return anonymous;
    }
    // Open for write elsewhere: read it through a transaction.
    KvDbDatabase* db = entity->database();
    KvDbTransactionManager* tm = db != nullptr ? db->transactionManager() : nullptr;
    if (es != Korv::eNotOpen || tm == nullptr) return false;
    tm->startTransaction();
    KvDbObject* obj = nullptr;
    bool anonymous = false;
    if (tm->getObject(obj, owner, KvDb::kForRead, true) == Korv::eOk)
        if (auto* b = KvDbBlockTableRecord::cast(obj)) anonymous = b->isAnonymous();
    (void)tm->endTransaction(); // it only read: nothing to keep or lose
    return anonymous;
}

void ZevaDbPlanesManager::entityAppended(const KvDbObject* object, int code) {
    auto* entity = const_cast<KvDbEntity*>(KvDbEntity::cast(object));
    if (entity == nullptr || !entity->isWriteEnabled() || inAnonymousBlock(entity)) return;
    resbuf* chain = entity->xData(QzDbUtils::qzAppName());
    if (chain == nullptr) chain = QzDbXdata::createQzChain();
    QzDbXdata::writeInt16(chain, L"PLAMGR", 1);
    (void)QzDbUtils::registerQZApp(entity->database());
    (void)entity->setXData(chain);
    QzDbXdata::killChain(chain);

    // Each further segment of one add-wall command takes the connection again.
    const KvRxClass* cls = entity->isA();
    if (code == 5 && !mPendingActive && mPendingRequested && mPendingSetInCommand &&
        (cls == QelDbWall::desc() || cls == QelDbCurtainWallLayout::desc())) {
        const std::wstring command = activeCommand();
        for (const wchar_t* name : {L"QELWALLADD", L"_QELWALLADD", L"QELCURTAINWALLADD", L"_QELCURTAINWALLADD"})
            if (command == name) mPendingActive = true;
    }
    const bool beam = isMemberOfType(entity, QelsDbMember::kBeam);
    const bool brace = isMemberOfType(entity, QelsDbMember::kBrace);
    if (mPendingActive) {
        if (mPendingRequested && hasPlane(mBottomId) && hasPlane(mTopId)) {
            auto* member = QelsDbMember::cast(entity);
            if (beam) {
                KvGePoint3d start = member->startPoint();
                const KvGePoint3d end = member->endPoint();
                if (std::fabs(start.z - end.z) > 0.001) {
                    const bool joined = !member->memberConnections().empty();
                    start.z = end.z; // a beam added between planes becomes level
                    // The member's own type and shape with two finite points: taken.
                    (void)member->set(start, end, member->memberType(), member->shapeType());
                    if (joined) joinApertureMember(member);
                }
            }
            const double topAt = plane(mTopId).elevation + mPendingTopOffset;
            const double bottomAt = plane(mBottomId).elevation + mPendingBottomOffset;
            const Korv::ErrorStatus applied = applyConnection(entity, mPendingType, bottomAt, topAt);
            // The host takes a curtain wall's new height when its write open is renewed.
            if (cls == QelDbCurtainWallLayout::desc() && entity->downgradeOpen() == Korv::eOk)
                (void)entity->upgradeOpen();
            if (brace && !member->memberConnections().empty()) joinApertureMember(member);
            if (applied == Korv::eOk) {
                ConnexRecord record;
                record.type = mPendingType;
                record.bottomId = mBottomId;
                record.topId = mTopId;
                record.bottomOffset = mPendingBottomOffset;
                record.topOffset = mPendingTopOffset;
                if (mConnections.count(entity->objectId()) == 0) beforeConnectionChange(entity->objectId());
                mConnections.emplace(entity->objectId(), record);
            }
        }
        // Columns and the other kinds take the connection once; beams and braces all.
        if (!beam && !brace) mPendingActive = false;
    }
    refreshVisibility(entity);
}

void ZevaDbPlanesManager::joinApertureMember(QelsDbMember* member) {
    if (mApertureId.isNull()) return;
    QelsDbMember* aperture = nullptr;
    if (kvdbOpenObject(aperture, mApertureId, KvDb::kForRead) == Korv::eOk) {
        (void)member->connectToMember(aperture); // an unjoinable pair stays apart, as drawn by hand
        aperture->close();
    }
    mApertureId = KvDbObjectId();
}

void ZevaDbPlanesManager::message(const KvDbObject* object) {
    const auto* entity = KvDbEntity::cast(object);
    if (mUpdating || entity == nullptr || inAnonymousBlock(entity)) return;
    auto it = mConnections.find(entity->objectId());
    if (it != mConnections.end()) {
        if (entity->isErased()) {
            beforeConnectionChange(it->first);
            mConnections.erase(it);
            return;
        }
        if (entity->isUndoing()) return;
        ConnexRecord& record = it->second;
        double bottomAt = 0.0, topAt = 0.0;
        if (readConnection(entity, record.type, bottomAt, topAt) != Korv::eOk) return;
        const unsigned char bits = validPlanesFor(entity, record.type);
        Korv::UInt32 bottomId = record.bottomId, topId = record.topId;
        validatePlane(bottomId, 1);
        validatePlane(topId, 2);
        // A hand edit of the heights becomes the offsets.
        if ((bits & 1) != 0) {
            if (!hasPlane(bottomId)) return;
            bottomAt -= plane(bottomId).elevation;
        }
        if ((bits & 2) != 0 && hasPlane(topId)) topAt -= plane(topId).elevation;
        beforeConnectionChange(it->first);
        record.bottomOffset = bottomAt;
        record.topOffset = topAt;
        return;
    }
    if (entity->isErased()) return;
    resbuf* chain = entity->xData(QzDbUtils::qzAppName());
    if (chain == nullptr) return;
    CString handleText, managerText;
    if (QzDbXdata::readString(chain, L"HANDLE", handleText)) {
        KvDbObjectId source;
        KvDbDatabase* db = entity->database();
        if (db == nullptr || db->getKvDbObjectId(source, false, KvDbHandle(handleText.GetString())) != Korv::eOk)
            source = KvDbObjectId();
        if (source != entity->objectId()) {
            // A copy: of an object of this drawing, or from elsewhere (no source then).
            const bool here = QzDbXdata::readString(chain, L"PLAMGR HANDLE", managerText) &&
                              std::wstring(managerText.GetString()) == handle().ascii() && !source.isNull();
            mPendingAppended.emplace(entity->objectId(), here ? source : KvDbObjectId());
        }
    }
    QzDbXdata::killChain(chain);
}

void ZevaDbPlanesManager::reset() {
    assertReadEnabled();
    mPendingAppended.clear();
    mPendingActive = false;
    mPendingSetInCommand = false;
}

void ZevaDbPlanesManager::flush() {
    assertReadEnabled();
    mPendingActive = false;
    mPendingSetInCommand = false;
    if (mPendingAppended.empty()) return;
    const bool wasWritable = isWriteEnabled();
    if (!wasWritable && upgradeOpen() != Korv::eOk) return;
    ZevaDbApp::pushSuppressNotification(true);
    for (const auto& [id, source] : mPendingAppended) {
        KvDbEntity* entity = nullptr;
        if (source.isNull()) {
            if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) continue;
            stripMarks(entity);
            entity->close();
            continue;
        }
        auto from = mConnections.find(source);
        if (from == mConnections.end()) continue;
        // A copy keeps the heights it was copied with and takes its source's record.
        if (!id.isErased() && mConnections.count(id) == 0) {
            beforeConnectionChange(id);
            mConnections.emplace(id, from->second);
        }
        if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) continue;
        writeMarks(entity);
        entity->close();
    }
    mPendingAppended.clear();
    ZevaDbApp::popSuppressNotification();
    if (!wasWritable) downgradeOpen();
}

void ZevaDbPlanesManager::setJigglerInfo(QelDbEntity* entity, bool requested, ConnexType type, double bottomOffset,
                                         double topOffset) {
    assertReadEnabled();
    mPendingActive = true;
    mPendingSetInCommand = true;
    resbuf* chain = entity != nullptr ? entity->xData(QzDbUtils::qzAppName()) : nullptr;
    short marked = 0;
    if (chain != nullptr && QzDbXdata::readInt16(chain, L"PLAMGR", marked)) {
        CString handleText;
        if (!QzDbXdata::readString(chain, L"HANDLE", handleText)) {
            requested = false;
        } else {
            KvDbObjectId source;
            KvDbDatabase* db = database();
            if (entity->database() == nullptr && db != nullptr &&
                db->getKvDbObjectId(source, false, KvDbHandle(handleText.GetString())) == Korv::eOk &&
                !source.isNull()) {
                const bool writable = entity->isWriteEnabled() || entity->upgradeOpen() == Korv::eOk;
                if (writable) stripMarks(entity);
                ConnexInfo info;
                if (getConnexInfo(source, info, true)) {
                    QzDbXdata::killChain(chain);
                    mPendingRequested = true;
                    // Connected only through its anchor, the source fills nothing: type 0.
                    mPendingType = info.viaAnchor ? kConnexTop : info.type;
                    mPendingBottomOffset = info.bottomOffset;
                    mPendingTopOffset = info.topOffset;
                    return;
                }
            }
        }
    }
    QzDbXdata::killChain(chain);
    mPendingRequested = requested;
    mPendingType = type;
    mPendingBottomOffset = bottomOffset;
    mPendingTopOffset = topOffset;
}

void ZevaDbPlanesManager::getJigglerInfo(bool& requested, ConnexType& type, double& bottomOffset,
                                         double& topOffset) const {
    assertReadEnabled();
    requested = mPendingRequested;
    type = mPendingType;
    bottomOffset = mPendingBottomOffset;
    topOffset = mPendingTopOffset;
}

bool ZevaDbPlanesManager::isJigglerActive() const {
    assertReadEnabled();
    return mPendingActive;
}

void ZevaDbPlanesManager::setWasClonedFlag(bool cloned) {
    assertReadEnabled();
    mWasCloned = cloned;
}
