#pragma once
/// \file What room creation and the contour search at a point share: collecting
/// the objects of the current story (with temporary copies of objects seen
/// through external references), the scopes that undo the copies and the
/// engines' consider-bounding-spaces switch, tracing a contour segment found on a
/// copy back to the referenced object, and the name of dormer sub-areas.
#include <cstdint>

#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"

namespace JnDbRoomSearch {

// The resource text that names the dormer sub-areas of a room (before their number).
constexpr unsigned kDormerSubAreaName = 8305;

// The search's temporary copies are erased however the search ends.
class TempCopiesEraser {
public:
    explicit TempCopiesEraser(JnDbAreaRoomManager& manager) : mManager(manager) {}
    ~TempCopiesEraser() {
        mManager.eraseObjects(mManager.tempCopyMap());
        mManager.eraseObjects(ZevaDbApp::getIdToTempIdMap());
    }
    TempCopiesEraser(const TempCopiesEraser&) = delete;
    TempCopiesEraser& operator=(const TempCopiesEraser&) = delete;

private:
    JnDbAreaRoomManager& mManager;
};

// The engines' consider-bounding-spaces switches are on only while an engine is built.
class ConsiderBoundSpacesScope {
public:
    ConsiderBoundSpacesScope(void (*set)(bool), bool value) : mSet(set) { mSet(value); }
    ~ConsiderBoundSpacesScope() { mSet(false); }
    ConsiderBoundSpacesScope(const ConsiderBoundSpacesScope&) = delete;
    ConsiderBoundSpacesScope& operator=(const ConsiderBoundSpacesScope&) = delete;

private:
    void (*mSet)(bool);
};

// The bounding-object lists a room takes from the segments of its outline.
struct BoundingLists {
    KvArray<KvDbObjectId> walls, xrefs;
    QzArray<KvDbHandle> xrefHandles;
    QzArray<QzArray<KvDbHandle>> paths;

    void add(const KvDbObjectId& id, const KvDbObjectId& xref, const KvDbHandle& handle,
             const QzArray<KvDbHandle>& path) {
        walls.append(id);
        xrefs.append(xref);
        xrefHandles.Add(handle);
        paths.Add(path);
    }
    void storeIn(ZevaDbAreaRoom* room) const {
        room->setRoomWalls(walls, xrefHandles, paths);
        room->setRoomWallsHandles();
        room->setWallsXRefs(xrefs);
        room->setWallsXRefHandles(xrefHandles);
        room->setWallsRefPathArray(paths);
        room->recordGraphicsModified(true);
    }
};

/// The elevation a search works at: the z of the picked point where the user gave one
/// (any z but 0), else the working drawing's elevation (its ELEVATION setting), so that
/// a room picked on an upper storey is bounded by that storey's objects.
double searchElevation(double pickedZ = 0.0);

/// The objects of the classes on the current story at an elevation, plus a
/// temporary copy (recorded in the manager's map) of every occurrence of such an
/// object seen through an external reference.
Korv::ErrorStatus collect(JnDbAreaRoomManager& manager, const QzArray<KvRxClass*>& classes, double elevation,
                          bool considerBoundSpaces, KvDbObjectIdArray& ids);
/// As collect, and `serial` is the kept story search's number when the objects are its list
/// with nothing added (0 otherwise). With no reference copies to add, a kept list is handed
/// out in `kept` instead of copied into `ids` (valid until the next search or change).
Korv::ErrorStatus collect(JnDbAreaRoomManager& manager, const QzArray<KvRxClass*>& classes, double elevation,
                          bool considerBoundSpaces, KvDbObjectIdArray& ids, const KvDbObjectIdArray*& kept,
                          std::uint64_t& serial);

/// Some of the objects are walls of a dormer (those removeRoofObjects takes out).
bool holdsRoofObjects(const KvDbObjectIdArray& ids);

/// Each piece of the room's ring named after the wall whose outline it runs along. A union
/// of walls drawn in a row may carry one wall's name along the whole row, or lose the name
/// of a piece, so that a room would name a wall it does not touch and miss its own; a
/// piece on its wall's outline keeps its name, and one on no wall's outline stays as it is.
void nameByOutlines(QelGeRing& ring);

/// A segment found on a temporary copy (in copies, else in remembered) is made
/// to name the copied object and the reference it is seen through; every
/// segment's object goes into lists.
void traceToSource(ZevaGeSegment2d& seg, const JnDbTempCopyMap& copies, const JnDbTempCopyMap* remembered,
                   BoundingLists& lists);

/// The per-edge reductions `e` of `oldRing` re-mapped onto the edges of
/// `newRing`, which replaced it; new edges take `newEdge`.
QzArray<double> remapEdgeReductions(QzArray<double> e, const QelGeRing& oldRing, const QelGeRing& newRing,
                                    double newEdge);

/// `own` clipped to the room outline: what lies beyond the room is cut off;
/// `own` itself when nothing lies beyond or nothing would be left.
QelGeProfile clippedTo(const QelGeProfile& own, const QelGeProfile& room, const KvGeTol& tol);

} // namespace JnDbRoomSearch
