/// \file The planes manager's connections: which entity counts as connected, and how the
/// connection holds its heights to the planes.
#include <cmath>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbAnchorEntToLayoutNode.h"
#include "qelarch/QelDbDimensionGroup.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "kvcore/KvApDocManager.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelObjRelGraph.h"

namespace {

// The object an opening-to-wall anchor or an anchor to a reference ties the entity to; null
// for any other anchor or none.
KvDbObjectId anchoredTo(const KvDbEntity* entity) {
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr || geo->anchorId().isNull()) return {};
    QelDbAnchor* anchor = nullptr;
    if (geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr) return {};
    KvDbObjectId target;
    if (const auto* toWall = QelDbAnchorOpeningToWall::cast(anchor)) target = toWall->referencedElementId();
    else if (const auto* toRef = QelDbAnchorToRef::cast(anchor)) target = toRef->referenceId();
    geo->closeAnchor(anchor);
    return target;
}

} // namespace

bool ZevaDbPlanesManager::isConnected(const KvDbEntity* entity, bool& viaAnchor) const {
    assertReadEnabled();
    viaAnchor = false;
    if (entity == nullptr || entity->database() == nullptr) return false;
    if (const KvDbObjectId target = anchoredTo(entity); !target.isNull()) {
        EntityViz kind = kWall;
        if (getVizFlagFor(target, kind)) {
            bool ignored = false;
            viaAnchor = true;
            return isConnected(target, ignored);
        }
    }
    return mConnections.count(entity->objectId()) != 0;
}

bool ZevaDbPlanesManager::isConnected(const KvDbObjectId& id, bool& viaAnchor) const {
    viaAnchor = false;
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool connected = isConnected(entity, viaAnchor);
    entity->close();
    return connected;
}

// ---- which planes a kind uses ----

unsigned char ZevaDbPlanesManager::validPlanesFor(EntityViz kind, ConnexType type) {
    switch (kind) {
    case kWall:
    case kColumn:
    case kCurtainWall:
    case kVolumeRoomGroup: return 3;
    case kBeam:
    case kBrace:
    case kSlab: return type == kConnexTop ? 2 : 1;
    case kDoor:
    case kWindow:
    case kOpening:
    case kWindowAssembly:
    case kRoof:
    case kRoofSlab:
    case kCurtainWallUnit:
    case kFloorArea:
    case kColumnGrid:
    case kCeilingGrid:
    case kPolygon:
    case kCamera:
    case kRoofWindow:
    case kSpace:
    case kZone: return 0;
    default: return 1;
    }
}

unsigned char ZevaDbPlanesManager::validPlanesFor(const KvDbEntity* entity, ConnexType type) {
    EntityViz kind = kWall;
    return getVizFlagFor(entity, kind) ? validPlanesFor(kind, type) : 0;
}

unsigned char ZevaDbPlanesManager::validPlanesFor(const KvDbObjectId& id, ConnexType type) {
    EntityViz kind = kWall;
    return getVizFlagFor(id, kind) ? validPlanesFor(kind, type) : 0;
}

// ---- heights in and out of the entities ----

namespace {

bool isClass(const KvDbEntity* entity, const wchar_t* name) {
    return entity->isA() != nullptr && std::wstring(entity->isA()->name()) == name;
}

// The classes that keep only their bottom on a plane: moved by their location.
bool followsByLocation(const KvDbEntity* entity) {
    const KvRxClass* cls = entity->isA();
    if (cls == QelDbStair::desc() || cls == QelDbRailing::desc() || cls == QelDbMvBlockRef::desc() ||
        cls == QelDbDimensionGroup::desc())
        return true;
    for (const wchar_t* name : {L"ZevaDbAreaRoom", L"ZevaDbRoomGroup", L"ZevaDbVB"})
        if (isClass(entity, name)) return true;
    return cls == QelDbMassElem::desc() && !QzDbDefinesManager::isVolumeRoom(QelDbGeo::cast(entity), false);
}

Korv::ErrorStatus moveUp(QelDbGeo* geo, double d) {
    if (d == 0.0) return Korv::eOk;
    return geo->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, d)));
}

// A volume room's mass group between bottom and top: the group and its body elements stand on
// the bottom and take the new height; an element that follows the room's top (role 1) or
// bottom (role 2) keeps its place relative to the old top or bottom of the first body element.
// An element that does not open for write (or refuses its place or height) stays as it is and the
// others still follow: the first such status is the group's, since the room no longer fills its
// storey.
Korv::ErrorStatus updateVolumeRoomGroup(QelDbMassGroup* group, ZevaIfAreas* areas, double bottom, double top) {
    const double height = top - bottom;
    if (Korv::ErrorStatus es = moveUp(group, bottom - group->location().z); es != Korv::eOk) return es;
    const KvDbObjectIdArray members = group->memberIds();
    Korv::ErrorStatus first = Korv::eOk;
    const auto keepFirst = [&first](Korv::ErrorStatus step) {
        if (first == Korv::eOk) first = step;
    };
    double referenceHeight = 0.0;
    double referenceZ = 0.0; // a role element before the first body element sees 0
    for (int i = 0; i < members.length(); ++i) {
        QelDbMassElem* element = nullptr;
        if (const Korv::ErrorStatus es = kvdbOpenObject(element, members[i], KvDb::kForWrite); es != Korv::eOk) {
            keepFirst(es);
            continue;
        }
        const int role = areas->getVolumePartIndex(element);
        KvGePoint3d at = element->location();
        if (role == 1 || role == 2) {
            at.z += role == 1 ? (bottom + height) - (referenceZ + referenceHeight) : bottom - referenceZ;
            keepFirst(element->setLocation(at));
        } else {
            const double own = element->height();
            if (i == 0) referenceHeight = own;
            if (own == referenceHeight) {
                keepFirst(element->setHeight(height));
                referenceZ = element->location().z;
            }
            keepFirst(moveUp(element, bottom - element->location().z));
        }
        element->recordGraphicsModified();
        element->close();
    }
    // What refers to the moved elements follows them (nothing while the graph is suspended).
    if (kvDocManagerPtr()->curDocument() != nullptr)
        if (QelObjRelGraph* graph = QelObjRelGraph::graphOf(group->database()))
            for (int i = 0; i < members.length(); ++i) (void)graph->notifyRelated(members[i]);
    return first;
}

// Where the line through a and b crosses the height z; false for a line without rise.
bool atHeight(const KvGePoint3d& a, const KvGePoint3d& b, double z, KvGePoint3d& out) {
    const double dz = b.z - a.z;
    if (std::fabs(dz) <= KvGeContext::gTol.equalPoint()) return false;
    const double t = (z - a.z) / dz;
    out = a + (b - a) * t;
    return true;
}

bool isLayoutNodeAnchored(const QelDbGeo* geo) {
    QelDbAnchor* anchor = nullptr;
    if (geo->anchorId().isNull() || geo->openAnchor(anchor, KvDb::kForRead) != Korv::eOk || anchor == nullptr)
        return false;
    const bool onNode = QelDbAnchorEntToLayoutNode::cast(anchor) != nullptr;
    geo->closeAnchor(anchor);
    return onNode;
}

} // namespace

void ZevaDbPlanesManager::writeMarks(KvDbEntity* entity) const {
    resbuf* chain = entity->xData(QzDbUtils::qzAppName());
    if (chain == nullptr) chain = QzDbXdata::createQzChain();
    QzDbXdata::writeString(chain, L"HANDLE", entity->handle().ascii().c_str());
    QzDbXdata::writeString(chain, L"PLAMGR HANDLE", handle().ascii().c_str());
    (void)QzDbUtils::registerQZApp(entity->database());
    (void)entity->setXData(chain);
    QzDbXdata::killChain(chain);
}

Korv::ErrorStatus ZevaDbPlanesManager::applyConnection(KvDbEntity* entity, ConnexType type, double bottom, double top) {
    if (entity == nullptr || !entity->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    writeMarks(entity);
    QelDbGeo* geo = QelDbGeo::cast(entity);
    const KvRxClass* cls = entity->isA();
    if (geo == nullptr) return Korv::eNotApplicable;
    if (cls == QelDbWall::desc()) {
        auto* wall = QelDbWall::cast(entity);
        if (Korv::ErrorStatus es = moveUp(geo, bottom - geo->location().z); es != Korv::eOk) return es;
        return wall->setBaseHeight(top - bottom);
    }
    if (cls == QelDbCurtainWallLayout::desc()) {
        if (Korv::ErrorStatus es = moveUp(geo, bottom - geo->location().z); es != Korv::eOk) return es;
        return QelDbCurtainWallLayout::cast(entity)->setHeight(top - bottom);
    }
    if (cls == QelsDbMember::desc()) {
        auto* member = QelsDbMember::cast(entity);
        const KvGePoint3d start = member->startPoint(), end = member->endPoint();
        if (member->memberType() == QelsDbMember::kColumn) {
            if (isLayoutNodeAnchored(geo)) return Korv::eOk;
            KvGePoint3d low, high;
            if (!atHeight(start, end, bottom, low) || !atHeight(start, end, top, high)) return Korv::eNotApplicable;
            return member->set(low, high, member->memberType(), member->shapeType());
        }
        if (type != kConnexTop && type != kConnexBottom) return Korv::eNotApplicable;
        const double d = (type == kConnexTop ? top : bottom) - start.z;
        // A brace being added from a member keeps its end on that member: only its start
        // goes to the plane.
        if (member->memberType() == QelsDbMember::kBrace && mPendingActive && !mApertureId.isNull() &&
            !member->memberConnections().empty())
            return member->set(start + KvGeVector3d(0, 0, d), end, member->memberType(), member->shapeType());
        return moveUp(geo, d);
    }
    if (cls == QelDbSlab::desc()) {
        if (type != kConnexTop && type != kConnexBottom) return Korv::eNotApplicable;
        return moveUp(geo, (type == kConnexTop ? top : bottom) - geo->location().z);
    }
    if (followsByLocation(entity)) return moveUp(geo, bottom - geo->location().z);
    if (cls == QelDbMassGroup::desc() && QzDbDefinesManager::isVolumeRoom(geo, false)) {
        // Only a group the areas service flags as a volume room follows; without the service
        // nothing changes.
        auto* areas = zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities");
        if (areas != nullptr && areas->getTakeFromStory(entity))
            return updateVolumeRoomGroup(QelDbMassGroup::cast(entity), areas, bottom, top);
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZevaDbPlanesManager::applyConnection(const KvDbObjectId& id, ConnexType type, double bottom,
                                                       double top) {
    KvDbEntity* entity = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(entity, id, KvDb::kForWrite); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = applyConnection(entity, type, bottom, top);
    entity->close();
    return es;
}

Korv::ErrorStatus ZevaDbPlanesManager::readConnection(const KvDbEntity* entity, ConnexType type, double& bottom,
                                                      double& top) {
    if (entity == nullptr) return Korv::eNothingThere;
    bottom = top = 0.0;
    const QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr) return Korv::eNotApplicable;
    const KvRxClass* cls = entity->isA();
    if (cls == QelDbWall::desc()) {
        bottom = geo->location().z;
        top = bottom + QelDbWall::cast(entity)->baseHeight();
        return Korv::eOk;
    }
    if (cls == QelDbCurtainWallLayout::desc()) {
        bottom = geo->location().z;
        top = bottom + QelDbCurtainWallLayout::cast(entity)->height();
        return Korv::eOk;
    }
    if (cls == QelsDbMember::desc()) {
        const auto* member = QelsDbMember::cast(entity);
        if (member->memberType() == QelsDbMember::kColumn) {
            bottom = member->startPoint().z;
            top = member->endPoint().z;
            return Korv::eOk;
        }
        if (type == kConnexTop) top = member->startPoint().z;
        else if (type == kConnexBottom) bottom = member->startPoint().z;
        else return Korv::eNotApplicable;
        return Korv::eOk;
    }
    if (cls == QelDbSlab::desc()) {
        if (type == kConnexTop) top = geo->location().z;
        else if (type == kConnexBottom) bottom = geo->location().z;
        else return Korv::eNotApplicable;
        return Korv::eOk;
    }
    if (cls == QelDbMassGroup::desc() && QzDbDefinesManager::isVolumeRoom(geo, false)) {
        bottom = geo->location().z;
        // The room reaches as high as the volume its marked members make.
        Volumod::Body volume;
        QzDbBodyUtils::getGRVBody(QelDbMassGroup::cast(entity), volume);
        if (!volume.isNull()) top = volume.interval(10 * Volumod::gEpsAbs).upper().z;
        return Korv::eOk;
    }
    if (followsByLocation(entity)) {
        bottom = geo->location().z;
        return Korv::eOk;
    }
    return Korv::eNotApplicable;
}

Korv::ErrorStatus ZevaDbPlanesManager::readConnection(const KvDbObjectId& id, ConnexType type, double& bottom,
                                                      double& top) {
    KvDbEntity* entity = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(entity, id, KvDb::kForRead); es != Korv::eOk) return es;
    const Korv::ErrorStatus es = readConnection(entity, type, bottom, top);
    entity->close();
    return es;
}

// ---- records ----

bool ZevaDbPlanesManager::connect(KvDbEntity* entity, ConnexType type) { return connect(entity, type, 0.0, 0.0); }

bool ZevaDbPlanesManager::connect(const KvDbObjectId& id, ConnexType type) { return connect(id, type, 0.0, 0.0); }

bool ZevaDbPlanesManager::connect(KvDbEntity* entity, ConnexType type, double bottomOffset, double topOffset) {
    assertWriteEnabled();
    if (entity == nullptr || entity->database() == nullptr || mConnections.count(entity->objectId()) != 0) return false;
    const double bottomAt = plane(bottom()).elevation + bottomOffset;
    const double topAt = plane(top()).elevation + topOffset;
    if (applyConnection(entity, type, bottomAt, topAt) != Korv::eOk) return false;
    ConnexRecord record;
    record.type = type;
    record.bottomId = mBottomId;
    record.topId = mTopId;
    record.bottomOffset = bottomOffset;
    record.topOffset = topOffset;
    beforeConnectionChange(entity->objectId());
    mConnections[entity->objectId()] = record;
    return true;
}

bool ZevaDbPlanesManager::connect(const KvDbObjectId& id, ConnexType type, double bottomOffset, double topOffset) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) return false;
    const bool connected = connect(entity, type, bottomOffset, topOffset);
    entity->close();
    return connected;
}

bool ZevaDbPlanesManager::disconnect(KvDbEntity* entity) {
    assertWriteEnabled();
    if (entity == nullptr || !entity->isWriteEnabled() || entity->database() == nullptr) return false;
    auto it = mConnections.find(entity->objectId());
    if (it == mConnections.end()) return false;
    beforeConnectionChange(it->first);
    mConnections.erase(it);
    if (resbuf* chain = entity->xData(QzDbUtils::qzAppName())) {
        QzDbXdata::removeValue(chain, L"HANDLE");
        QzDbXdata::removeValue(chain, L"PLAMGR HANDLE");
        (void)entity->setXData(chain);
        QzDbXdata::killChain(chain);
    }
    refreshVisibility(entity);
    return true;
}

bool ZevaDbPlanesManager::disconnect(const KvDbObjectId& id) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForWrite) != Korv::eOk) return false;
    const bool done = disconnect(entity);
    entity->close();
    return done;
}

void ZevaDbPlanesManager::disconnect(unsigned long planeId) {
    assertWriteEnabled();
    for (auto it = mConnections.begin(); it != mConnections.end();) {
        const KvDbObjectId id = it->first;
        const ConnexRecord& record = it->second;
        EntityViz kind = kWall;
        const bool known = getVizFlagFor(id, kind);
        const unsigned char bits = known ? validPlanesFor(kind, record.type) : 0;
        const bool uses =
            ((bits & 1) != 0 && record.bottomId == planeId) || ((bits & 2) != 0 && record.topId == planeId);
        ++it; // before the record goes
        if (!known || (uses && !disconnect(id))) {
            beforeConnectionChange(id);
            mConnections.erase(id);
        }
    }
}

bool ZevaDbPlanesManager::getConnexInfo(const KvDbEntity* entity, ConnexInfo& info, bool anchorAnswer) const {
    assertReadEnabled();
    if (entity == nullptr || entity->database() == nullptr) return false;
    const bool connected = isConnected(entity, info.viaAnchor);
    if (anchorAnswer && info.viaAnchor) return connected;
    auto it = mConnections.find(entity->objectId());
    if (it == mConnections.end()) return false;
    const ConnexRecord& record = it->second;
    info.viaAnchor = false;
    info.type = record.type;
    info.bottomPlaneId = record.bottomId;
    validatePlane(info.bottomPlaneId, 1);
    info.topPlaneId = record.topId;
    validatePlane(info.topPlaneId, 2);
    info.bottomElevation = plane(info.bottomPlaneId).elevation;
    info.topElevation = plane(info.topPlaneId).elevation;
    info.bottomOffset = record.bottomOffset;
    info.topOffset = record.topOffset;
    return true;
}

bool ZevaDbPlanesManager::getConnexInfo(const KvDbObjectId& id, ConnexInfo& info, bool anchorAnswer) const {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool found = getConnexInfo(entity, info, anchorAnswer);
    entity->close();
    return found;
}

bool ZevaDbPlanesManager::setConnexInfo(KvDbEntity* entity, ConnexInfo& info) {
    assertWriteEnabled();
    if (entity == nullptr) return false;
    auto it = mConnections.find(entity->objectId());
    if (it == mConnections.end()) return false;
    beforeConnectionChange(it->first);
    ConnexRecord& record = it->second;
    record.bottomId = info.bottomPlaneId;
    validatePlane(record.bottomId, 1);
    record.topId = info.topPlaneId;
    validatePlane(record.topId, 2);
    record.type = info.type;
    record.bottomOffset = info.bottomOffset;
    record.topOffset = info.topOffset;
    return applyConnection(entity, record.type, plane(record.bottomId).elevation + record.bottomOffset,
                           plane(record.topId).elevation + record.topOffset) == Korv::eOk;
}

bool ZevaDbPlanesManager::setConnexInfo(const KvDbObjectId& id, ConnexInfo& info) {
    assertWriteEnabled();
    auto it = mConnections.find(id);
    if (it == mConnections.end()) return false;
    ConnexRecord& record = it->second;
    validatePlane(record.bottomId, 1);
    validatePlane(record.topId, 2);
    record.type = info.type;
    record.bottomOffset = info.bottomOffset;
    record.topOffset = info.topOffset;
    return applyConnection(id, record.type, plane(record.bottomId).elevation + record.bottomOffset,
                           plane(record.topId).elevation + record.topOffset) == Korv::eOk;
}

// ---- following the planes ----

void ZevaDbPlanesManager::initUpdate() {
    assertReadEnabled();
    for (auto& [id, record] : mConnections) record.flags &= static_cast<unsigned char>(~1u);
}

Korv::ErrorStatus ZevaDbPlanesManager::updateEntitiesConnectedTo(unsigned long planeId) {
    assertReadEnabled();
    mUpdating = true;
    Korv::ErrorStatus first = Korv::eOk;
    const double e = plane(planeId).elevation;
    for (auto& [id, record] : mConnections) {
        if ((record.flags & 1) != 0) continue;
        const unsigned char bits = validPlanesFor(id, record.type);
        double bottomAt = 0.0, topAt = 0.0;
        if ((bits & 2) != 0 && record.topId == planeId) {
            topAt = e + record.topOffset;
            bottomAt = ((bits & 1) != 0 ? plane(record.bottomId).elevation : 0.0) + record.bottomOffset;
        } else if ((bits & 1) != 0 && record.bottomId == planeId) {
            bottomAt = e + record.bottomOffset;
            topAt = ((bits & 2) != 0 ? plane(record.topId).elevation : 0.0) + record.topOffset;
        } else {
            continue;
        }
        // An entity that cannot follow (held open elsewhere, refusing its new place) stays where
        // it is; the others still follow, and the first such status is the update's.
        const Korv::ErrorStatus es = applyConnection(id, record.type, bottomAt, topAt);
        if (first == Korv::eOk) first = es;
        record.flags |= 1;
    }
    mUpdating = false;
    return first;
}

void ZevaDbPlanesManager::refreshEntityXdata() {
    assertReadEnabled();
    ZevaDbApp::pushSuppressNotification(true);
    for (const auto& entry : mConnections) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, entry.first, KvDb::kForWrite) != Korv::eOk) continue;
        writeMarks(entity);
        entity->close();
    }
    ZevaDbApp::popSuppressNotification();
}
