/// \file Grips and stretch points of area rooms: the stamp, contour and
/// sub-area vertices, sub-area labels and insertion points, dissection labels.
/// Every grip is worked out from the room's data on each call; every move is
/// written straight back into the room.
#include <algorithm>
#include <cmath>

#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaPlanGeometry.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "kvge/KvGeVector2d.h"

namespace {

typedef JnDbAreaRoomData::SubAreaData SubArea;

int vertexCount(const QelGeProfile& profile) {
    int n = 0;
    for (int r = 0; r < profile.numRings(); ++r) n += profile.ringAt(r)->numSegments();
    return n;
}

// The start point of every segment of every ring, in order.
void appendVertices(const QelGeProfile& profile, const KvGeMatrix3d& xform, KvArray<KvGePoint3d>& points) {
    for (int r = 0; r < profile.numRings(); ++r) {
        const QelGeRing* ring = profile.ringAt(r);
        for (int s = 0; s < ring->numSegments(); ++s) points.append(xform * zq::to3d(ring->segmentAt(s)->startPoint()));
    }
}

// The start point of vertex `index` (counted over the rings) of a copy moved
// by d; the segment ending there follows. False for an index past the end.
bool moveVertex(QelGeProfile& profile, int index, const KvGeVector2d& d) {
    for (int r = 0; r < profile.numRings(); ++r) {
        QelGeRing* ring = profile.ringAt(r);
        const int n = ring->numSegments();
        if (index >= n) {
            index -= n;
            continue;
        }
        QelGeSegment2d* seg = ring->segmentAt(index);
        const KvGePoint2d moved = seg->startPoint() + d;
        seg->setStartPoint(moved);
        ring->segmentAt((index + n - 1) % n)->setEndPoint(moved);
        return true;
    }
    return false;
}

bool sharesOrigin(const KvGePoint2d& p) { return p.isEqualTo(KvGePoint2d(0, 0)); }

// The sub-areas whose insertion point is set (not the origin), in list order.
KvArray<int> subAreasWithInsertPoint(const QzArray<SubArea>& subs) {
    KvArray<int> out;
    for (int i = 0; i < static_cast<int>(subs.GetSize()); ++i)
        if (!sharesOrigin(subs[i].insPoint)) out.append(i);
    return out;
}

bool dissectionShown() {
    bool shown = false;
    // A switch that cannot be read counts as off.
    if (JnDbAreaRoomManager::instance().getAreasDissection(shown) != Korv::eOk) return false;
    return shown;
}

// Index ranges of the grip table, worked out from the room's current data.
struct GripRanges {
    int mainVertices = 0;
    KvArray<int> subStart;    // first index (the label) of each sub-area's block
    KvArray<int> subVertices; // vertex count of each sub-area
    int insertStart = 0;      // first insertion-point grip
    KvArray<int> insertSubs;  // the sub-areas having one
    int lineLabelStart = 0;   // first dissection line label
    int lineLabelCount = 0;
    int pieceLabelStart = 0; // first dissection piece label
};

GripRanges rangesOf(const ZevaDbAreaRoom* room) {
    GripRanges g;
    g.mainVertices = vertexCount(room->profile());
    int next = 1 + g.mainVertices;
    const QzArray<SubArea>& subs = room->subAreas();
    for (int i = 0; i < static_cast<int>(subs.GetSize()); ++i) {
        g.subStart.append(next);
        g.subVertices.append(vertexCount(subs[i].profile));
        next += 1 + g.subVertices[i];
    }
    g.insertStart = next;
    g.insertSubs = subAreasWithInsertPoint(subs);
    next += g.insertSubs.length();
    g.lineLabelStart = next;
    const QzArray<KvArray<KvGePoint3d>>& pos = room->disPosArray();
    for (int j = 0; j < static_cast<int>(pos.GetSize()); ++j) g.lineLabelCount += pos[j].length();
    g.pieceLabelStart = next + g.lineLabelCount;
    return g;
}

// The matrix of entry (area, label) of a per-area matrix list; the identity
// when the drawing data has no such entry.
KvGeMatrix3d matrixAt(const QzArray<QzArray<KvGeMatrix3d>>& list, int area, int label) {
    if (area < 0 || area >= static_cast<int>(list.GetSize())) return KvGeMatrix3d();
    const QzArray<KvGeMatrix3d>& m = list[area];
    if (label < 0 || label >= static_cast<int>(m.GetSize())) return KvGeMatrix3d();
    return m[label];
}

// The dissection profile of area position j (0 the room, j the sub-area j - 1).
const QelGeProfile* dissectionOf(const ZevaDbAreaRoom* room, int position) {
    if (position == 0) return &room->dissectProfile();
    const QzArray<SubArea>& subs = room->subAreas();
    return position - 1 < static_cast<int>(subs.GetSize()) ? &subs[position - 1].dissectProfile : nullptr;
}

// The piece labels of area position j: offsets whose ring exists.
int pieceLabelCount(const ZevaDbAreaRoom* room, const QzArray<KvArray<KvGePoint3d>>& offsets, int j) {
    const QelGeProfile* pieces = dissectionOf(room, j);
    return pieces == nullptr ? 0 : std::min(offsets[j].length(), pieces->numRings());
}

// Whether a direction reads upside down: its angle to the X axis about W lies
// in the left half.
bool readsReversed(const KvGeVector2d& dir, const KvGeVector3d& w) {
    const double a = KvGeVector3d(dir.x, dir.y, 0.0).angleTo(KvGeVector3d(1, 0, 0), w);
    return zq::readsUpsideDown(a);
}

KvGeVector2d directionFrom(const KvGePoint2d& from, const KvGePoint2d& to) { return (to - from).normal(); }

// After a vertex move of area entry e: dissection lines ending on a vertex of
// the old rings follow it to the new place, their label matrices become the
// identity, and a line whose reading direction flips gets its label mirrored.
// Entries the drawing data lacks are left alone.
void followDissection(ZevaDbAreaRoom* room, int e, const QelGeProfile& oldProfile, const QelGeProfile& newProfile) {
    QzArray<KvArray<KvGePoint2d>> starts = room->disStartArray(), ends = room->disEndArray();
    QzArray<QzArray<KvGeMatrix3d>> mats = room->disLabelMatArray();
    QzArray<KvArray<KvGePoint3d>> positions = room->disPosArray();
    if (e >= static_cast<int>(starts.GetSize()) || e >= static_cast<int>(ends.GetSize())) return;
    KvArray<KvGePoint2d>& S = starts[e];
    KvArray<KvGePoint2d>& E = ends[e];
    const int lines = std::min(S.length(), E.length());
    const bool haveMats = e < static_cast<int>(mats.GetSize());
    const bool havePos = e < static_cast<int>(positions.GetSize());
    for (int r = 0; r < oldProfile.numRings() && r < newProfile.numRings(); ++r) {
        const QelGeRing* oldRing = oldProfile.ringAt(r);
        const QelGeRing* newRing = newProfile.ringAt(r);
        const KvGeVector3d w = newRing->area() < 0.0 ? KvGeVector3d(0, 0, 1) : KvGeVector3d(0, 0, -1);
        for (int j = 0; j < lines; ++j) {
            for (int k = 0; k < oldRing->numSegments() && k < newRing->numSegments(); ++k) {
                const KvGePoint2d o = oldRing->segmentAt(k)->startPoint();
                const KvGePoint2d n = newRing->segmentAt(k)->startPoint();
                const bool atStart = S[j].isEqualTo(o), atEnd = E[j].isEqualTo(o);
                if (!atStart && !atEnd) continue;
                if (haveMats && j < static_cast<int>(mats[e].GetSize())) mats[e][j] = KvGeMatrix3d();
                // The test runs at each end that is updated, before and after that update.
                auto update = [&](KvGePoint2d& end) {
                    const bool before = readsReversed(directionFrom(S[j], E[j]), w);
                    end = n;
                    const bool after = readsReversed(directionFrom(S[j], E[j]), w);
                    if (before != after && havePos && j < positions[e].length()) {
                        KvGePoint3d& p = positions[e][j];
                        p = KvGePoint3d(-p.x, -p.y, p.z);
                    }
                };
                if (atStart) update(S[j]);
                if (atEnd) update(E[j]);
            }
        }
    }
    room->setDisStartArray(starts);
    room->setDisEndArray(ends);
    room->setDisLabelMatArray(mats);
    room->setDisPosArray(positions);
}

// The profile with vertex `index` moved; false for an index past the end.
bool movedCopy(const QelGeProfile& profile, int index, const KvGeVector2d& d, QelGeProfile& out) {
    out = profile;
    return moveVertex(out, index, d);
}

} // namespace

Korv::ErrorStatus ZevaDbDispRepAreaRoom::getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,
                                                       KvArray<int>&, KvArray<int>&) const {
    const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(entity);
    if (room == nullptr) return Korv::eOk;
    const KvGeMatrix3d toWorld = room->getEcs();
    const KvGePoint3d stamp = toWorld * zq::to3d(room->startPoint() + room->positionOffset());
    points.append(stamp);
    appendVertices(room->profile(), toWorld, points);
    const QzArray<SubArea>& subs = room->subAreas();
    for (int i = 0; i < static_cast<int>(subs.GetSize()); ++i) {
        points.append(toWorld * zq::to3d(ZevaDbAreaRoom::referencePointOf(subs[i].profile) + subs[i].positionOffset));
        appendVertices(subs[i].profile, toWorld, points);
    }
    const KvArray<int> inserts = subAreasWithInsertPoint(subs);
    for (int k = 0; k < inserts.length(); ++k) points.append(toWorld * zq::to3d(subs[inserts[k]].insPoint));
    if (!dissectionShown()) return Korv::eOk;

    const QzArray<KvArray<KvGePoint3d>>& pos = room->disPosArray();
    for (int j = 0; j < static_cast<int>(pos.GetSize()); ++j) {
        for (int l = 0; l < pos[j].length(); ++l) {
            KvGePoint3d p =
                matrixAt(room->disLabelMatArray(), j, l) * (matrixAt(room->disLabelRotArray(), j, l) * pos[j][l]);
            p.z = stamp.z;
            points.append(p);
        }
    }
    const QzArray<KvArray<KvGePoint3d>>& offsets = room->disRPosArray();
    for (int j = 0; j < static_cast<int>(offsets.GetSize()); ++j) {
        const QelGeProfile* pieces = dissectionOf(room, j);
        for (int m = 0; m < pieceLabelCount(room, offsets, j); ++m) {
            KvGePoint3d p = toWorld * zq::to3d(QzDbProfileUtils::centroid(*pieces->ringAt(m)));
            p += offsets[j][m].asVector();
            p.z = stamp.z;
            points.append(p);
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                          const KvGeVector3d& offset) const {
    ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(entity);
    if (room == nullptr || offset.isZeroLength()) return Korv::eOk;
    const KvGeVector3d local = room->getEcs().inverse() * offset;
    const KvGeVector2d d(local.x, local.y);

    for (int n = 0; n < indices.length(); ++n) {
        const int i = indices[n];
        if (i < 0) continue;
        const GripRanges g = rangesOf(room);
        if (i == 0) {
            room->setPositionOffset(room->positionOffset() + d);
            return Korv::eOk;
        }
        if (i <= g.mainVertices) {
            const QelGeProfile before = room->profile();
            QelGeProfile moved;
            if (movedCopy(before, i - 1, d, moved)) {
                room->setProfile(moved);
                room->followOutline(before);
                if (room->disStartArray().GetSize() > 0) followDissection(room, 0, before, moved);
            }
            return Korv::eOk;
        }
        for (int s = 0; s < g.subStart.length(); ++s) {
            const int first = g.subStart[s];
            if (i < first || i > first + g.subVertices[s]) continue;
            const SubArea& sub = room->subAreas()[s];
            if (i == first) {
                room->setPositionOffsetAt(s, sub.positionOffset + d);
                return Korv::eOk;
            }
            const QelGeProfile before = sub.profile;
            QelGeProfile moved;
            if (movedCopy(before, i - first - 1, d, moved)) {
                room->setSubAreaProfile(moved, s);
                if (s + 1 < static_cast<int>(room->disStartArray().GetSize()))
                    followDissection(room, s + 1, before, moved);
            }
            return Korv::eOk;
        }
        if (i < g.lineLabelStart) {
            const int s = g.insertSubs[i - g.insertStart];
            room->setSubAreaInsPointAt(room->subAreas()[s].insPoint + KvGeVector2d(offset.x, offset.y), s);
            continue;
        }
        // Dissection labels are grips only while the dissection is shown.
        if (!dissectionShown()) continue;
        if (i < g.pieceLabelStart) {
            // The n-th label over all areas; its matrices come from the drawing
            // data, where entries may be missing (then the identity).
            QzArray<KvArray<KvGePoint3d>> pos = room->disPosArray();
            int k = i - g.lineLabelStart;
            for (int j = 0; j < static_cast<int>(pos.GetSize()); ++j) {
                if (k >= pos[j].length()) {
                    k -= pos[j].length();
                    continue;
                }
                const KvGeVector3d v = matrixAt(room->disLabelMatArray(), j, k).inverse() *
                                       (matrixAt(room->disLabelRotArray(), j, k).inverse() * offset);
                pos[j][k] += v;
                room->setDisPosArray(pos);
                break;
            }
            continue;
        }
        // The n-th piece label as listed: only pieces whose ring exists have one.
        QzArray<KvArray<KvGePoint3d>> offsets = room->disRPosArray();
        int k = i - g.pieceLabelStart;
        for (int j = 0; j < static_cast<int>(offsets.GetSize()); ++j) {
            const int count = pieceLabelCount(room, offsets, j);
            if (k >= count) {
                k -= count;
                continue;
            }
            offsets[j][k] += offset;
            room->setDisRPosArray(offsets);
            break;
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::getStretchPoints(const QelDbEntity* entity,
                                                          KvArray<KvGePoint3d>& points) const {
    const ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(entity);
    if (room != nullptr) appendVertices(room->profile(), room->getEcs(), points);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbDispRepAreaRoom::moveStretchPointsAt(QelDbEntity* entity, const KvArray<int>& indices,
                                                             const KvGeVector3d& offset) const {
    ZevaDbAreaRoom* room = ZevaDbAreaRoom::cast(entity);
    if (room == nullptr || offset.isZeroLength()) return Korv::eOk;
    const KvGeVector3d local = room->getEcs().inverse() * offset;
    const KvGeVector2d d(local.x, local.y);
    for (int n = 0; n < indices.length(); ++n) {
        const QelGeProfile before = room->profile();
        QelGeProfile moved = before;
        if (indices[n] < 0 || !moveVertex(moved, indices[n], d)) continue;
        room->setProfile(moved);
        room->followOutline(before);
    }
    return Korv::eOk;
}
