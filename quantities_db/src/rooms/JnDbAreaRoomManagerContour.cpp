/// \file Clipping a profile to the room contour around a point of the current
/// story: the roof cuts of an area room's sub-areas are kept to their room.
#include <memory>

#include "JnDbAreaRoomSearch.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelUnit.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
// Structural members never bound this contour, whatever a room's skipColumns says.
QzArray<KvRxClass*> searchedClasses() {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    classes.Add(QelDbCurtainWallLayout::desc());
    classes.Add(QelDbCurtainWallUnit::desc());
    classes.Add(QelDbWindowAssembly::desc());
    classes.Add(ZevaDbVB::desc());
    return classes;
}

// 0.1 mm, in the working drawing's units.
KvGeTol drawingTolerance() {
    double scale = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(kvdbHostApplicationServices()->workingDatabase()));
    if (!(scale > 0.0)) scale = 1.0;
    KvGeTol tol;
    tol.setEqualPoint(1e-4 * scale);
    tol.setEqualVector(1e-4 * scale);
    return tol;
}

bool hasHole(const QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r)
        if (profile.ringAt(r)->isClockwise()) return true;
    return false;
}
} // namespace

void JnDbAreaRoomDataManagerImp::getRoomContourAtPoint(const KvGePoint2d& point, QelGeProfile& profile,
                                                       const bool* considerBoundSpaces) {
    if (kvdbHostApplicationServices()->workingDatabase() == nullptr) return;
    const KvGeTol tol = drawingTolerance();
    const bool consider = considerBoundSpaces != nullptr && *considerBoundSpaces;
    QelGeProfile contour;
    QzGeContourEng::Error result = QzGeContourEng::kNoContour;
    JnDbTempCopyMap copies;
    {
        const JnDbRoomSearch::TempCopiesEraser eraser(*this);
        setTempCopyMap(JnDbTempCopyMap());
        KvDbObjectIdArray ids;
        (void)JnDbRoomSearch::collect(*this, searchedClasses(), JnDbRoomSearch::searchElevation(), consider, ids);
        copies = tempCopyMap();
        removeRoofObjects(ids);
        removeRoofObjectsByMap(ids, copies);
        std::unique_ptr<QzGeContourEng> engine;
        {
            const JnDbRoomSearch::ConsiderBoundSpacesScope scope(&QzGeContourEng::setConsiderBSflag, consider);
            engine = std::make_unique<QzGeContourEng>(ids, false, true, true, false, false, false, true);
        }
        result = engine->isValid();
        if (result == QzGeContourEng::kContourOk)
            result = engine->getInsideRoomContour(contour, KvGePoint3d(point.x, point.y, 0.0), ZevaGeSegment2d::desc());
    }
    if (result != QzGeContourEng::kContourOk || contour.numRings() == 0) return;

    contour.ringAt(0)->setOrientation(true);
    JnDbRoomSearch::BoundingLists unused;
    for (int r = 0; r < contour.numRings(); ++r) {
        QelGeRing* ring = contour.ringAt(r);
        for (int i = 0; i < ring->numSegments(); ++i)
            if (auto* seg = dynamic_cast<ZevaGeSegment2d*>(ring->segmentAt(i)))
                JnDbRoomSearch::traceToSource(*seg, copies, nullptr, unused);
    }

    const bool holes = hasHole(profile);
    std::unique_ptr<QelGeProfile> clipped(profile.intersect(contour, tol));
    profile.removeAllRings();
    if (!clipped) return;
    for (int r = 0; r < clipped->numRings(); ++r) {
        const QelGeRing* ring = clipped->ringAt(r);
        if (holes && !ring->isClockwise() && ring->pointLocation(point, tol) != QelGeRing::kInside) continue;
        profile.takeRing(*ring);
    }
}
