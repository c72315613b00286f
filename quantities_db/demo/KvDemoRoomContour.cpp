// Sample command of the main job: ROOMAT asks for a point and prints the room around it
// found by the contour engine over the walls, virtual boundaries and polylines of the
// model space: area, perimeter and the handles of the bounding objects in ring order, then
// the figures of the room's dissection with their area formulas.

#include "ZevaQuantitiesDb/JnDbAreaDissection.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvbase/transcript.h"
#include "KvDemoRoomContour2d.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
const wchar_t* figureName(JnDbAreaDissection::JnDissectShape shape) {
    using namespace JnDbAreaDissection;
    switch (shape) {
    case kShapeTriangle: return L"triangle";
    case kShapeRightTriangle: return L"right triangle";
    case kShapeSquare: return L"square";
    case kShapeRectangle: return L"rectangle";
    case kShapeParallelogram: return L"parallelogram";
    case kShapeRhombus: return L"rhombus";
    case kShapeTrapezoid: return L"trapezoid";
    case kShapeCircleSegment: return L"circle segment";
    case kShapeNone: break;
    }
    return L"no figure";
}

// The figures of the room's outline, one line each: figure, formula, signed area. Like the
// room's area they are in drawing units: no drawing is named to the formulas, so that no
// unit conversion of the drawing setup applies (the sample house is drawn in metre values).
void printDissection(const QelGeRing& outline) {
    using namespace JnDbAreaDissection;
    QelGeProfile room, figures;
    (void)room.appendRing(outline); // a copy: never refused
    const JnDissectRet result = dissectCopy(room, figures, false);
    if (result != kDissectOk) {
        kvutPrintf(L"  no dissection (%d)\n", static_cast<int>(result));
        return;
    }
    for (int i = 0; i < figures.numRings(); ++i) {
        const QelGeRing& figure = *figures.ringAt(i);
        JnDissectShape shape = kShapeNone;
        double first = 0, second = 0, third = 0;
        KvGeLineSeg2d unused1, unused2, unused3;
        (void)shapeDetector(figure, shape, first, second, third, unused1, unused2, unused3);
        CString formula;
        double area = 0;
        if (getShapeFormula(nullptr, figure, formula, area))
            kvutPrintf(L"  %s: %s = %.2f\n", figureName(shape), formula.GetString(), area);
        else kvutPrintf(L"  %s\n", figureName(shape));
    }
}
} // namespace

void kvDemoRoomAt() {
    ads_point p;
    if (kvedGetPoint(nullptr, L"\nPoint in the room: ", p) != RTNORM) return;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* ms = nullptr;
    if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) {
        kvutPrintf(L"ROOMAT: no drawing.\n");
        return;
    }
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    kvDemoRoomAt2d(ids, p[0], p[1]);
    QzGeContourEng::setDirty(true);
    QzGeContourEng eng(ids, false, true, true, false, false, false, true);
    QelGeProfile room;
    QzGeContourEng::Error err = eng.isValid();
    if (err == QzGeContourEng::kContourOk)
        err = eng.getInsideRoomContour(room, KvGePoint3d(p[0], p[1], 0), ZevaGeSegment2d::desc());
    if (err != QzGeContourEng::kContourOk || room.numRings() == 0) {
        kvutPrintf(L"Room at (%.2f, %.2f): no contour (%d).\n", p[0], p[1], static_cast<int>(err));
        return;
    }
    QelGeRing& ring = *room.ringAt(0);
    ring.setOrientation(true); // the engine hands out the hole of the united outlines
    kvDemoPrintRoomRing(L"Room", p[0], p[1], ring);
    printDissection(ring);
}
