// Sample command of the main job: ROOMAT asks for a point and prints the room around it
// found by the contour engine over the walls, virtual boundaries and polylines of the
// model space: area, perimeter and the handles of the bounding objects in ring order.
#include <set>
#include <string>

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
    ring.setOrientation(true);  // the engine hands out the hole of the united outlines
    double perimeter = 0;
    std::wstring sources;
    std::set<KvDbObjectId> seen;
    for (int i = 0; i < ring.numSegments(); ++i) {
        perimeter += ring.segmentAt(i)->length();
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
        if (seg == nullptr || seg->crtId().isNull() || !seen.insert(seg->crtId()).second) continue;
        sources += L" " + seg->crtId().handle().ascii();
    }
    kvutPrintf(L"Room at (%.2f, %.2f): area %.2f, perimeter %.2f, bounded by%s\n", p[0], p[1], ring.area(), perimeter,
               sources.c_str());
}
