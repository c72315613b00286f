/// \file The dormer-wall sub-areas of a new area room: the closed contours the
/// dormer walls at the room's height enclose become "-" sub-areas, clipped to
/// the room's outline; walls seen through external references take part as
/// temporary copies, which are erased before the call returns.
#include <cmath>
#include <limits>
#include <memory>

#include "JnDbAreaRoomSearch.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeRing.h"

namespace {

// The call's temporary copies are erased however it ends.
class DormerCopiesEraser {
public:
    DormerCopiesEraser(JnDbAreaRoomManager& manager, const JnDbTempCopyMap& copies)
        : mManager(manager), mCopies(copies) {}
    ~DormerCopiesEraser() {
        mManager.eraseObjects(mCopies);
        mManager.eraseObjects(ZevaDbApp::getIdToTempIdMap());
    }
    DormerCopiesEraser(const DormerCopiesEraser&) = delete;
    DormerCopiesEraser& operator=(const DormerCopiesEraser&) = delete;

private:
    JnDbAreaRoomManager& mManager;
    const JnDbTempCopyMap& mCopies;
};

const QzArray<xref*>* entriesOf(const KvDbObjectId& id) {
    const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap();
    if (seen == nullptr) return nullptr;
    const auto found = seen->find(id);
    return found == seen->end() ? nullptr : &found->second;
}

// The insert ids along a handle path, with the insert the wall is seen through last.
KvArray<KvDbObjectId> insertsAlong(const QzArray<KvDbHandle>& path, const KvDbObjectId& insert) {
    KvArray<KvDbObjectId> inserts;
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR h = 0; h < path.GetSize(); ++h) {
        KvDbObjectId atHandle;
        for (INT_PTR r = 0; r < refs.GetSize(); ++r)
            if (refs[r].refHandle == path[h]) atHandle = refs[r].refId;
        inserts.append(atHandle);
    }
    inserts.append(insert);
    return inserts;
}

int refurbishClassOf(ZevaIfRefurbish* service, const KvArray<KvDbObjectId>& ids, bool considerRfb,
                     bool ignoreDemolished) {
    if (service == nullptr || !considerRfb) return 0;
    bool affecting = false;
    for (int i = 0; i < ids.length() && !affecting; ++i) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, ids[i], KvDb::kForRead) != Korv::eOk) continue;
        const int state = static_cast<short>(service->getRefurbishState(object));
        object->close();
        affecting = state != 1 && state != -1;
    }
    if (!affecting) return 0;
    return ignoreDemolished ? 2 : 1;
}

// Whether the wall's base line, seen through `transform`, lies at or above the elevation.
bool standsAtOrAbove(const KvDbObjectId& id, const KvGeMatrix3d& transform, double elevation) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, id, KvDb::kForRead) != Korv::eOk) return false;
    KvGePoint3d base = wall->startPoint();
    wall->close();
    base.transformBy(transform);
    return !(elevation - base.z > 1e-6);
}

// The dormer-wall sub-areas of a room. A new room (`newRoom`) gets a fresh list
// numbered from 1; a recalculated room keeps its sub-areas, leaves out the walls
// they list, appends the new ones and goes on numbering after every sub-area
// whose name begins with the dormer-wall text.
void makeDormerSubAreas(JnDbAreaRoomManager& manager, ZevaDbAreaRoom* room, bool newRoom) {
    if (room == nullptr || room->profile().numRings() == 0) return;
    // Looked up on every call: a kept pointer would outlive a module unloaded meanwhile.
    ZevaIfDormex* const dormex = ::queryIfDormex();
    if (dormex == nullptr) return;
    ZevaIfRefurbish* const refurbish = ::queryIfRefurbish();

    KvArray<KvDbObjectId> walls;
    QzArray<KvGeMatrix3d> transforms;
    double height = room->location().z;
    dormex->getDormerWallsAtHeight(room->profile(), height, walls, transforms, true);
    // A dormer's walls may reach down through the storeys below (a wall elevation under the
    // roof's storey), yet they stand where the dormer stands: a room of a lower storey, below
    // the floor their base lies on or above, keeps its floor under them.
    // (The drawing's walls are walked only where the room has dormer walls at all.)
    const double nextFloor = walls.length() > 0 ? JnDbAreaStoryManager::nextStoreyFloor(room->location().z)
                                                : std::numeric_limits<double>::infinity();
    for (int i = walls.length() - 1; i >= 0 && std::isfinite(nextFloor); --i)
        if (standsAtOrAbove(walls[i], i < transforms.GetSize() ? transforms[i] : KvGeMatrix3d(), nextFloor)) {
            walls.removeAt(i);
            if (i < transforms.GetSize()) transforms.RemoveAt(i);
        }
    KvArray<KvDbObjectId> bounding;
    room->getRoomWalls(bounding);
    const QzArray<JnDbAreaRoomData::SubAreaData>& existing = room->subAreas();
    if (!newRoom)
        for (INT_PTR k = 0; k < existing.GetSize(); ++k) bounding.append(existing[k].ids);
    for (int i = walls.length() - 1; i >= 0; --i) {
        if (!bounding.contains(walls[i])) continue;
        walls.removeAt(i);
        if (i < transforms.GetSize()) transforms.RemoveAt(i);
    }
    if (walls.length() == 0) return;

    JnDbTempCopyMap copies;
    const DormerCopiesEraser eraser(manager, copies);
    const bool considerBoundSpaces = room->considerBoundSpaces();
    KvArray<KvDbObjectId> search;
    for (int i = 0; i < walls.length(); ++i) {
        const KvGeMatrix3d transform = i < transforms.GetSize() ? transforms[i] : KvGeMatrix3d();
        const QzArray<xref*>* entries = entriesOf(walls[i]);
        if (entries == nullptr) {
            if (!considerBoundSpaces || QzGeContourEng::canBoundSpaces(walls[i])) search.append(walls[i]);
            continue;
        }
        xrefIds origin{walls[i], KvDbObjectId(), {}};
        for (INT_PTR k = 0; k < entries->GetSize(); ++k) {
            const xref* x = entries->GetAt(k);
            if (x == nullptr || !x->mat.isEqualTo(transform)) continue;
            origin.xrefId = x->refId;
            origin.path = x->path;
            break;
        }
        if (considerBoundSpaces) {
            const KvArray<KvDbObjectId> inserts = insertsAlong(origin.path, origin.xrefId);
            if (!QzGeContourEng::canBoundSpaces(walls[i], &inserts)) continue;
        }
        KvDbObjectId copy;
        manager.createTemporaryXRefCopy(walls[i], transform, copy);
        if (copy.isNull()) continue;
        copies[copy] = origin;
        search.append(copy);
    }
    if (search.length() == 0) return;

    QzGeContourEng::setConsiderBSflag(considerBoundSpaces);
    const QzGeContourEng engine(search, false, true, true, false, false, false, false);
    QzGeContourEng::setConsiderBSflag(false);
    const QelGeProfile* found = QzGeContourEng::contoursProfile();
    if (found == nullptr || found->numRings() == 0) return;
    const QelGeProfile contours(*found);

    bool considerRfb = false, ignoreDemolished = false;
    if (refurbish != nullptr) {
        if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead)) {
            considerRfb = vars->considerRFBToContour();
            ignoreDemolished = vars->ignoreDemolishedToContour();
            vars->close();
        }
    }
    double reduction = room->fixedReduction();
    (void)QzDbUtils::round(3, room->fixedReduction(), reduction);
    const KvGeTol tol(1e-6, 1e-6);
    const CString baseName(qnt::moduleText(JnDbRoomSearch::kDormerSubAreaName).c_str());

    QzArray<JnDbAreaRoomData::SubAreaData> subAreas;
    int number = 1;
    if (!newRoom) {
        subAreas = existing;
        for (INT_PTR k = 0; k < existing.GetSize(); ++k)
            if (!baseName.IsEmpty() && existing[k].name.Find(baseName.GetString()) == 0) ++number;
    }
    for (int r = 0; r < contours.numRings(); ++r) {
        const QelGeRing* ring = contours.ringAt(r);
        if (ring == nullptr || ring->isClockwise()) continue;
        JnDbAreaRoomData::SubAreaData sub;
        sub.name.Format(L"%s %d", baseName.GetString(), number);
        sub.sign = '-';
        sub.accountability = 100;
        sub.heightLimit = JnDbAreaRoomData::SubAreaData::kAbove150;
        for (int s = 0; s < ring->numSegments(); ++s) {
            const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(s));
            if (seg == nullptr) continue;
            KvDbObjectId c = seg->crtId();
            KvDbObjectId insert;
            QzArray<KvDbHandle> path;
            if (const auto copy = copies.find(c); copy != copies.end()) {
                c = copy->second.id;
                insert = copy->second.xrefId;
                path = copy->second.path;
            }
            if (c.isNull() || sub.ids.contains(c)) continue;
            // The reference lists stay parallel to the ids: an entry that
            // cannot be matched is recorded as a null reference.
            KvDbObjectId defId;
            KvDbHandle refHandle;
            QzArray<KvDbHandle> refPath;
            if (const QzArray<xref*>* entries = entriesOf(c)) {
                for (INT_PTR k = 0; k < entries->GetSize(); ++k) {
                    const xref* x = entries->GetAt(k);
                    // A new room compares the path too; a recalculated one the insert alone.
                    if (x == nullptr || x->refId != insert || (newRoom && !(x->path == path))) continue;
                    defId = x->defId;
                    refHandle = x->refHandle;
                    refPath = x->path;
                    break;
                }
            }
            sub.ids.append(c);
            sub.xRefIds.append(defId);
            sub.xRefHandles.Add(refHandle);
            sub.refPathArray.Add(refPath);
        }
        sub.setHandles();
        QelGeProfile own;
        own.takeRing(*ring);
        sub.profile = JnDbRoomSearch::clippedTo(own, room->profile(), tol);
        const QelGeRing* first = sub.profile.ringAt(0);
        for (int e = 0; first != nullptr && e < first->numSegments(); ++e)
            sub.fixedReductionByEdgesArray.Add(reduction);
        sub.isDormerSubArea = true;
        sub.refurbishClassification = refurbishClassOf(refurbish, sub.ids, considerRfb, ignoreDemolished);
        subAreas.Add(sub);
        ++number;
    }
    room->setSubAreas(subAreas);
}
} // namespace

void JnDbAreaRoomDataManagerImp::updateAreaRoom(ZevaDbAreaRoom* room) { makeDormerSubAreas(*this, room, true); }

void ZevaDbAreaRoom::updateDormerWallsSubArea() {
    assertWriteEnabled();
    makeDormerSubAreas(JnDbAreaRoomManager::instance(), this, false);
}
