// Part of the main job's sample command ROOMAT: the room around the point found by the
// 2D contour engine over the same objects (area, perimeter and the handles of the
// bounding objects in ring order), printed before the body engine's line.
#include <set>
#include <string>

#include "KvDemoRoomContour2d.h"

#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvbase/transcript.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

void kvDemoRoomAt2d(const KvArray<KvDbObjectId>& ids, double x, double y) {
    QzGeContour2dEng::setDirty(true);
    QzGeContour2dEng eng(ids, true);
    QelGeProfile room;
    QzGeContourEng::Error err = eng.isValid();
    if (err == QzGeContourEng::kContourOk)
        err = eng.getInsideRoomContour(room, KvGePoint3d(x, y, 0), ZevaGeSegment2d::desc());
    if (err != QzGeContourEng::kContourOk || room.numRings() == 0) {
        kvutPrintf(L"2D engine at (%.2f, %.2f): no contour (%d).\n", x, y, static_cast<int>(err));
        return;
    }
    QelGeRing& ring = *room.ringAt(0);
    ring.setOrientation(true); // faces between the objects come out clockwise
    kvDemoPrintRoomRing(L"2D engine", x, y, ring);
}

void kvDemoPrintRoomRing(const wchar_t* label, double x, double y, const QelGeRing& ring) {
    double perimeter = 0;
    std::wstring sources;
    std::set<KvDbObjectId> seen;
    for (int i = 0; i < ring.numSegments(); ++i) {
        perimeter += ring.segmentAt(i)->length();
        auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring.segmentAt(i));
        if (seg == nullptr || seg->crtId().isNull() || !seen.insert(seg->crtId()).second) continue;
        sources += L" " + seg->crtId().handle().ascii();
    }
    kvutPrintf(L"%s at (%.2f, %.2f): area %.2f, perimeter %.2f, bounded by%s\n", label, x, y, ring.area(), perimeter,
               sources.c_str());
}
