/// \file What an area room remembers of the objects its outline came from:
/// dropping the references of external references that went away, forgetting
/// the bounding objects, and the profiles roof objects cut out of sub-areas.
#include <memory>

#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelGeTol.h"
#include "qelprofile/QelGeRing.h"

namespace {
void clearReference(ZevaGeSegment2d& seg) {
    seg.setCrtId(KvDbObjectId());
    seg.setXRefId(KvDbObjectId());
    seg.setHandle(KvDbHandle());
    seg.setXRefHandle(KvDbHandle());
    seg.setRefPath(QzArray<KvDbHandle>());
}

// Clears the reference of every contour segment of the profile the test picks.
template <class Test>
void clearSegments(QelGeProfile& profile, const Test& test) {
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i)
            if (auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i)); seg != nullptr && test(*seg))
                clearReference(*seg);
    }
}

// Two paths match when they are equally long and every handle of `path` is in `entry`.
bool pathsMatch(const QzArray<KvDbHandle>& entry, const QzArray<KvDbHandle>& path) {
    if (entry.GetSize() != path.GetSize()) return false;
    for (INT_PTR i = 0; i < path.GetSize(); ++i)
        if (!entry.contains(path[i])) return false;
    return true;
}

// The five parallel lists of bounding objects, of the room or of a sub-area.
struct ParallelLists {
    KvArray<KvDbObjectId>& ids;
    QzArray<KvDbHandle>& handles;
    KvArray<KvDbObjectId>& xrefs;
    QzArray<KvDbHandle>& xrefHandles;
    QzArray<QzArray<KvDbHandle>>& paths;

    // Removes every entry i the test picks, from the last to the first.
    template <class Test>
    void removeWhere(const Test& test) {
        for (int i = ids.length() - 1; i >= 0; --i) {
            if (!test(i)) continue;
            ids.removeAt(i);
            if (i < handles.GetSize()) handles.RemoveAt(i);
            if (i < xrefs.length()) xrefs.removeAt(i);
            if (i < xrefHandles.GetSize()) xrefHandles.RemoveAt(i);
            if (i < paths.GetSize()) paths.RemoveAt(i);
        }
    }
};
} // namespace

// One routine serves both forms: `inReference` says whether an entry (external-
// reference id, insert handle, path) or a segment lies in what went away.
template <class EntryTest, class SegmentTest>
static void forgetReferences(ZevaDbAreaRoom::Fields& f, const EntryTest& entryTest, const SegmentTest& segmentTest) {
    ParallelLists room{f.walls, f.wallHandles, f.wallXRefs, f.wallXRefHandles, f.wallPaths};
    room.removeWhere([&](int i) {
        return i < f.wallXRefs.length() && !f.wallXRefs[i].isNull() &&
               entryTest(f.wallXRefs[i], i < f.wallXRefHandles.GetSize() ? f.wallXRefHandles[i] : KvDbHandle(),
                         i < f.wallPaths.GetSize() ? f.wallPaths[i] : QzArray<KvDbHandle>());
    });
    clearSegments(f.profile, segmentTest);
    for (INT_PTR k = 0; k < f.subAreas.GetSize(); ++k) {
        JnDbAreaRoomData::SubAreaData& sub = f.subAreas[k];
        ParallelLists lists{sub.ids, sub.handles, sub.xRefIds, sub.xRefHandles, sub.refPathArray};
        lists.removeWhere([&](int i) {
            return i < sub.xRefIds.length() && !sub.xRefIds[i].isNull() &&
                   entryTest(sub.xRefIds[i], i < sub.xRefHandles.GetSize() ? sub.xRefHandles[i] : KvDbHandle(),
                             i < sub.refPathArray.GetSize() ? sub.refPathArray[i] : QzArray<KvDbHandle>());
        });
        clearSegments(sub.profile, segmentTest);
    }
}

void ZevaDbAreaRoom::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& xrefs) {
    assertWriteEnabled();
    forgetReferences(
        mF,
        [&](const KvDbObjectId& xref, const KvDbHandle&, const QzArray<KvDbHandle>&) { return xrefs.contains(xref); },
        [&](const ZevaGeSegment2d& seg) { return !seg.xRefId().isNull() && xrefs.contains(seg.xRefId()); });
}

void ZevaDbAreaRoom::deleteRefToErasedXRefReference(const KvDbHandle& insert, const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    forgetReferences(
        mF,
        [&](const KvDbObjectId&, const KvDbHandle& handle, const QzArray<KvDbHandle>& entryPath) {
            return handle == insert && pathsMatch(entryPath, path);
        },
        [&](const ZevaGeSegment2d& seg) {
            return !seg.xRefId().isNull() && seg.xRefHandle() == insert && pathsMatch(seg.refPath(), path);
        });
}

void ZevaDbAreaRoom::resetContourObjects() {
    if (database() != kvdbHostApplicationServices()->workingDatabase()) return;
    assertWriteEnabled();
    mF.walls.setLogicalLength(0);
    mF.wallHandles.RemoveAll();
    mF.wallXRefs.setLogicalLength(0);
    mF.wallXRefHandles.RemoveAll();
    mF.wallPaths.RemoveAll();
    clearSegments(mF.profile, [](const ZevaGeSegment2d&) { return true; });
}

void ZevaDbAreaRoom::appendRoofCuttingLinesProfile(const QelGeProfile& profile, const KvGePoint2d& point) {
    mRoofCuttingLines.emplace_back(point, profile);
}

void ZevaDbAreaRoom::resetRoofCuttingLinesProfile() { mRoofCuttingLines.clear(); }

void ZevaDbAreaRoom::updateCuttingLinesProfile(const KvDbObject* roof) {
    if (roof == nullptr || QelDbRoof::cast(roof) == nullptr) return;
    const QelGeTol tol(KvGeContext::gTol.equalPoint(), KvGeContext::gTol.equalVector(),
                       kvdbHostApplicationServices()->workingDatabase());
    resetRoofCuttingLinesProfile();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    const KvDbObjectId roofId = roof->objectId();
    const QzArray<SubAreaData> subs = subAreas();
    const KvGeMatrix3d toRoom = getEcs().inverse();
    const bool considerBoundSpaces = this->considerBoundSpaces();
    for (INT_PTR k = 0; k < subs.GetSize(); ++k) {
        const SubAreaData& sub = subs[k];
        if (sub.ids.length() == 0 || !sub.ids.contains(roofId)) continue;
        QelGeProfile cut;
        if (!manager.getRoofEdgeContour(sub.insPoint, roof, cut, KvGeMatrix3d()) || cut.numRings() == 0) continue;
        cut.transformBy(toRoom);
        manager.getRoomContourAtPoint(sub.insPoint, cut, &considerBoundSpaces);
        std::unique_ptr<QelGeProfile> inside(cut.intersect(profile(), tol));
        if (inside != nullptr) appendRoofCuttingLinesProfile(*inside, sub.insPoint);
    }
}
