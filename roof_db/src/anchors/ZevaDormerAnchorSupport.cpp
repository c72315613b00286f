/// \file The pieces the dormer anchors share.
#include "anchors/ZevaDormerAnchorSupport.h"

#include <algorithm>
#include <cmath>
#include <cwctype>

#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaRoofDb/JnDbDormerGeometry.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "core/ZevaHostRefresh.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelEcsData.h"

namespace zr::anchors {

Korv::ErrorStatus commandName(std::wstring& name) {
    name.clear();
    const Korv::ErrorStatus es = kvcore::runningCommandName(name);
    // The editor's "no value" is no failure: no command runs.
    if (es == Korv::eDataMissing) {
        name.clear();
        return Korv::eOk;
    }
    if (es != Korv::eOk) return es;
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return Korv::eOk;
}

bool isCommand(const std::wstring& name, std::initializer_list<const wchar_t*> commands) {
    const std::wstring bare = !name.empty() && name[0] == L'_' ? name.substr(1) : name;
    return std::any_of(commands.begin(), commands.end(), [&](const wchar_t* c) { return bare == c; });
}

bool isSelected(const KvDbObjectId& id) {
    const std::vector<KvDbObjectId>& selected = kvcore::selectedObjects();
    return !id.isNull() && std::find(selected.begin(), selected.end(), id) != selected.end();
}

bool isClassSelected(const KvRxClass* cls) {
    for (const KvDbObjectId& id : kvcore::selectedObjects()) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForNotify) != Korv::eOk) continue;
        const bool same = obj->isA() == cls;
        obj->close();
        if (same) return true;
    }
    return false;
}

KvGePoint3d verticalOnPlane(const KvGePoint3d& p, const KvGePoint3d& on, const KvGeVector3d& n) {
    if (std::fabs(n.z) < 1e-12) return p;
    const double t = (n.x * (on.x - p.x) + n.y * (on.y - p.y) + n.z * (on.z - p.z)) / n.z;
    const KvGePoint3d q(p.x, p.y, p.z + t);
    return p.distanceTo(q) < 1e-10 ? p : q;
}

void orientEdge(ZevaDormerAnchorState& state) {
    if (state.edgeDirection.crossProduct(state.slopeDirection).z < 0.0) state.edgeDirection = -state.edgeDirection;
}

Korv::ErrorStatus readHead(KvDbDwgFiler* filer, const KvDbObject* object, short currentVersion, short& classVersion) {
    short framework = 0;
    return zr::readVersions(filer, object, framework, classVersion, currentVersion);
}

Korv::ErrorStatus writeHead(KvDbDwgFiler* filer, short classVersion) {
    return zeva::writeVersions(filer, classVersion);
}

bool ownerIsDormer(const QelEcsData& ecs) {
    KvDbObject* owner = nullptr;
    if (kvdbOpenObject(owner, ecs.entityId(), KvDb::kForNotify) != Korv::eOk) return false;
    const bool dormer = ZevaDbDormer::cast(owner) != nullptr;
    owner->close();
    return dormer;
}

namespace {
// The dormer being placed: open for notify beside the caller's own open; its insertion height
// is written where it is open for write, else through an open of its own.
void setInsertionHeight(const KvDbObjectId& id, double height) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForNotify) != Korv::eOk) return;
    ZevaDbDormer* dormer = ZevaDbDormer::cast(obj);
    const bool writable = dormer != nullptr && dormer->isWriteEnabled();
    if (writable) (void)dormer->setInsertionHeight(height);
    obj->close();
    if (dormer == nullptr || writable) return;
    if (ZevaDbDormer::open(dormer, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)dormer->setInsertionHeight(height);
    dormer->close();
}

bool insertionHeightOf(const KvDbObjectId& id, double& height) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForNotify) != Korv::eOk) return false;
    const ZevaDbDormer* dormer = ZevaDbDormer::cast(obj);
    if (dormer != nullptr) height = dormer->insertionHeight();
    obj->close();
    return dormer != nullptr;
}
} // namespace

void placeDormer(const QelDbGeo* host, const ZevaDormerAnchorState& state, bool keepHeight, KvGePoint3d d,
                 const KvGeVector3d& x, const KvGeVector3d& y, const KvGeVector3d& z, QelEcsData& ecs, bool inDrawing) {
    double elevation = 0.0;
    const bool hasElevation = JnDbDormerGeometry::getMasterRoofElevation(host, elevation);
    double insertion = 0.0;
    if (keepHeight) {
        if (hasElevation && insertionHeightOf(ecs.entityId(), insertion)) {
            KvGePoint3d onRoof;
            if (JnDbDormerGeometry::getDormerToInsertion(host, elevation + insertion, d, state.anchorPoint,
                                                         state.faceNormal, onRoof) == Korv::eOk)
                d = onRoof;
        }
    } else if (hasElevation) {
        setInsertionHeight(ecs.entityId(), d.z - elevation);
    }
    ecs.setOrigin(d);
    ecs.setAxes(x, y, z);
    if (!inDrawing) return;
    ecs.finishChange();
    // The host shows what is placed on it anew.
    zr::refreshHost(host);
}

void noteGripStretch() {
    if (!kvcore::isGripDragInProgress()) return;
    KvArray<KvDbObjectId> ids;
    for (const KvDbObjectId& id : kvcore::selectedObjects()) ids.append(id);
    JnDbDormerManager::instance().addGripStretchedEntities(ids);
}

bool followMirror(ZevaDormerAnchorState& state, const std::wstring& command) {
    state.mirrored = false;
    if (command.empty() && state.movedAlone) {
        state.lastTranslation = KvGeVector3d();
    } else if (isCommand(command, {L"MIRROR"})) {
        state.mirrored = true;
        // Mirrored together with its roof: the dormer keeps what the mirror gave it.
        if (JnDbDormerGeometry::isRoofSelected()) return false;
    }
    return true;
}

void placeOnFace(const QelDbGeo* host, ZevaDormerAnchorState& state, bool turnOffset, QelEcsData& ecs, bool inDrawing) {
    state.standsOnNoFace = false;
    const KvGeVector3d x = state.edgeDirection.normalize();
    const KvGeVector3d y = state.slopeDirection.normalize();
    if (turnOffset) state.lastOffset.transformBy(host->getEcs());
    const ZevaDbDormer::DormerContext context = ZevaDbDormer::dormerContext();
    const bool keepHeight = ((context == ZevaDbDormer::kContextNotifying && ownerIsDormer(ecs)) ||
                             context == ZevaDbDormer::kContextRegenerating || state.mirrored || state.copiedAlone) &&
                            !state.scaledAlone;
    state.scaledAlone = false;
    KvGeVector3d hostX, hostY, hostZ;
    host->getAxes(hostX, hostY, hostZ);
    placeDormer(host, state, keepHeight, state.anchorPoint + state.lastOffset, x, y, hostZ, ecs, inDrawing);
}

Korv::ErrorStatus transformWithRoof(KvDbObject* anchor, ZevaDormerAnchorState& s, const KvDbObjectId& host,
                                    const KvGeMatrix3d& m, QelEcsData& ecs,
                                    const std::function<Korv::ErrorStatus()>& base) {
    std::wstring command;
    if (Korv::ErrorStatus es = commandName(command); es != Korv::eOk) return es;
    const bool roofSelected = JnDbDormerGeometry::isRoofSelected();
    const bool hostInSelection = isSelected(host);
    if (!makeWritable(anchor)) return Korv::eNeedsWriteOpen;
    if (isCommand(command, {L"MOVE", L"GRIP_MOVE", L"SCALE", L"EXPLODE", L"DROPGEOM"})) {
        s.movedAlone = !hostInSelection;
        s.scaledAlone = isCommand(command, {L"SCALE"}) && !hostInSelection;
    } else if (isCommand(command, {L"COPY"})) {
        s.movedAlone = !roofSelected;
    } else if (isCommand(command, {L"MIRROR"})) {
        s.movedAlone = !roofSelected;
        if (roofSelected) s.mirrored = true;
    }
    // Where the transformation takes the dormer's own point, not the matrix's translation: a
    // SCALE about a base point moves it by f x (point - base) - (point - base).
    const KvGePoint3d before = ecs.origin();
    // The framework's transformation moves the record's origin and turns its axes.
    if (Korv::ErrorStatus es = base(); es != Korv::eOk) return es;
    s.lastTranslation = KvGePoint3d(before).transformBy(m) - before;
    if (s.mirrored) s.offset.transformBy(m);
    ecs.setUpdatePending(true);
    return Korv::eOk;
}

Korv::ErrorStatus moveLocation(KvDbObject* anchor, const KvDbObjectId& hostId, const KvGePoint3d& p, QelEcsData& ecs,
                               const std::function<bool(const QelDbGeo*)>& search) {
    if (!makeWritable(anchor)) return Korv::eNeedsWriteOpen;
    QelDbGeo* host = nullptr;
    if (kvdbOpenObject(host, hostId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const bool placed = search(host);
    host->close();
    if (!placed) return zr::eNoFaceAtPoint;
    ecs.beginChange();
    ecs.setOrigin(p);
    ecs.finishChange();
    ecs.setUpdatePending(true);
    return Korv::eOk;
}

void appendReference(KvDbObjectIdArray& ids, const KvDbObjectId& reference) {
    if (!reference.isNull() && !ids.contains(reference)) ids.append(reference);
}

bool makeWritable(KvDbObject* anchor) {
    if (anchor->isWriteEnabled()) return true;
    return anchor->upgradeOpen() == Korv::eOk;
}

} // namespace zr::anchors
