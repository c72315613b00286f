/// \file Geometry and bookkeeping of the area room plan drawing.
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"

#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntGraphBracket.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "qelprofile/QelGeSegment2d.h"

namespace zq {

KvArray<CString> stampFieldLines(const CString& text, bool cut) {
    KvArray<CString> lines;
    int start = 0;
    if (cut)
        for (int bar = text.Find(L'|'); bar >= 0; bar = text.Find(L'|', start)) {
            lines.append(text.Mid(start, bar - start));
            start = bar + 1;
        }
    lines.append(text.Mid(start));
    return lines;
}

void finishStampLayout(double& width, double& height, KvArray<int>& orders) {
    width *= 1.1;
    height *= 1.1;
    std::vector<int> sorted;
    for (int i = 0; i < orders.length(); ++i) sorted.push_back(orders[i]);
    std::sort(sorted.begin(), sorted.end());
    orders.removeAll();
    for (int order : sorted) orders.append(order);
}

StampFrame stampFrame(double width, double height, const KvGePoint2d& stampPoint, bool centred) {
    StampFrame frame;
    frame.width = width;
    frame.height = height;
    const KvGePoint2d topLeft(stampPoint.x - (centred ? width / 2.0 : 0.0), stampPoint.y + height / 2.0);
    KvArray<KvGePoint2d> pts;
    pts.append(topLeft);
    pts.append(KvGePoint2d(topLeft.x + width, topLeft.y));
    pts.append(KvGePoint2d(topLeft.x + width, topLeft.y - height));
    pts.append(KvGePoint2d(topLeft.x, topLeft.y - height));
    frame.ring = QelGeRing(pts);
    frame.origin = KvGePoint3d(topLeft.x + 0.05 * width, topLeft.y - 0.05 * height, 0.0);
    return frame;
}

bool nearestCrossing(const QelGeRing& ring, const KvGePoint2d& from, const KvGePoint2d& to, KvGePoint2d& crossing) {
    if (from.isEqualTo(to)) return false;
    KvArray<KvGePoint2d> points;
    if (ring.crossings(QelGeSegment2d(from, to), points) <= 0) return false;
    // A segment that starts on the ring (a room's start point is its first
    // vertex) does not cross it there.
    int best = -1;
    for (int i = 0; i < points.length(); ++i) {
        if (points[i].isEqualTo(from)) continue;
        if (best < 0 || points[i].distanceTo(from) < points[best].distanceTo(from)) best = i;
    }
    if (best < 0) return false;
    crossing = points[best];
    return true;
}

bool connectionLine(const QelGeRing& outer, const QelGeRing& frame, const KvGePoint2d& anchor,
                    const KvGePoint2d& stampPoint, KvGePoint2d& end) {
    KvGePoint2d unused;
    if (!nearestCrossing(outer, anchor, stampPoint, unused)) return false;
    end = stampPoint;
    KvGePoint2d atFrame;
    if (nearestCrossing(frame, anchor, stampPoint, atFrame)) end = atFrame;
    return true;
}

bool sameOutline(const QelGeRing& a, const QelGeRing& b) {
    if (a.numSegments() != b.numSegments()) return false;
    KvGePoint2d lo, hi;
    a.getExtents(lo, hi);
    const double tol = 1e-9 * std::max(1.0, std::max(hi.x - lo.x, hi.y - lo.y));
    for (int i = 0; i < a.numSegments(); ++i) {
        const QelGeSegment2d* sa = a.segmentAt(i);
        const QelGeSegment2d* sb = b.segmentAt(i);
        if (sa->startPoint().distanceTo(sb->startPoint()) > tol || sa->endPoint().distanceTo(sb->endPoint()) > tol ||
            std::fabs(sa->bulge() - sb->bulge()) > 1e-9)
            return false;
    }
    return true;
}

bool keepStampOutline(const KvDbObjectId& roomId, const QelGeRing& drawnRing, const KvGeMatrix3d& streamTransform,
                      KvDbDatabase* db) {
    if (roomId.isNull()) return false;
    QelGeRing ring(drawnRing);
    KvDbObjectId insert;
    QzArray<KvDbHandle> path;
    const QzXRefObjMap* xrefs = ZevaDbApp::getObjFromXRefsMap();
    const auto found = xrefs->find(roomId);
    if (found != xrefs->end()) {
        for (INT_PTR i = 0; i < found->second.GetSize(); ++i) {
            const xref* entry = found->second[i];
            if (entry == nullptr || !entry->mat.isEqualTo(streamTransform)) continue;
            ring.transformBy(entry->mat);
            insert = entry->refId;
            path = entry->path;
            break;
        }
    }
    GraphBracket bracket(db);
    ZevaDbAreasGroupingManager* groupings = nullptr;
    // Read first: an unchanged outline leaves the drawing untouched. A drawing
    // without the manager gets it on the first write.
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    if (manager.openGroupingManager(groupings, KvDb::kForRead) != Korv::eOk &&
        (JnDbAreaRoomManager::instance().createGlobalAreasRecord() != Korv::eOk ||
         manager.openGroupingManager(groupings, KvDb::kForWrite) != Korv::eOk))
        return false;
    QelGeRing kept;
    bool written = false;
    if (!groupings->findGrouping(roomId, insert, path, kept) || !sameOutline(kept, ring)) {
        if (groupings->isWriteEnabled() || groupings->upgradeOpen() == Korv::eOk) {
            groupings->setGrouping(roomId, insert, path, ring);
            written = true;
        }
    }
    groupings->close();
    return written;
}

double warningMarkRadius(const KvGePoint2d& lo, const KvGePoint2d& hi) {
    const double dx = std::fabs(hi.x - lo.x), dy = std::fabs(hi.y - lo.y);
    const double r = (dx + dy) / 16.0;
    // A degenerate area still gets a mark that can be seen.
    return std::isfinite(r) && r > 0.0 ? r : 1.0;
}

EdgeLabelLists storedEdgeLabels(const ZevaDbAreaRoom& room, int position) {
    EdgeLabelLists lists;
    const auto& pos = room.disPosArray();
    const auto& mats = room.disLabelMatArray();
    const auto& rots = room.disLabelRotArray();
    const auto& starts = room.disStartArray();
    const auto& ends = room.disEndArray();
    if (position < 0 || position >= pos.GetSize() || position >= mats.GetSize() || position >= rots.GetSize() ||
        position >= starts.GetSize() || position >= ends.GetSize())
        return lists;
    const int n = pos[position].length();
    if (mats[position].GetSize() != n || rots[position].GetSize() != n || starts[position].length() != n ||
        ends[position].length() != n)
        return lists;
    lists.positions = pos[position];
    lists.placements = mats[position];
    lists.rotations = rots[position];
    lists.starts = starts[position];
    lists.ends = ends[position];
    return lists;
}

FaceOffsets faceLabelOffsets(const QzArray<KvArray<KvGePoint3d>>& stored, const KvArray<int>& faceCounts,
                             const std::vector<bool>& notDissected) {
    FaceOffsets result;
    result.lists = stored;
    for (int position = 0; position < faceCounts.length(); ++position) {
        const bool hasStored = position < stored.GetSize();
        KvArray<KvGePoint3d> current;
        if (hasStored) current = stored[position];
        else if (position < static_cast<int>(notDissected.size()) && !notDissected[position]) result.write = true;
        bool changed = false;
        for (int face = 0; face < faceCounts[position]; ++face) {
            if (face < current.length()) continue;
            current.append(KvGePoint3d::kOrigin);
            changed = true;
        }
        if (!changed) continue;
        while (result.lists.GetSize() < position) result.lists.Add(KvArray<KvGePoint3d>());
        if (position < result.lists.GetSize()) result.lists[position] = current;
        else result.lists.Add(current);
        result.write = true;
    }
    return result;
}

} // namespace zq
