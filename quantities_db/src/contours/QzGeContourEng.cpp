/// \file The contour engine: runs, module-wide results and ring selection.
#include "ZevaQuantitiesDb/QzGeContourEng.h"

#include "QzGeContourTols.h"
#include "QzGeRingSearch.h"
#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "QzGeTolScope.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGePlanGrid.h"
#include "qelbase/QelGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#

bool QzGeContourEng::mDirty = true;
bool QzGeContourEng::mConsiderBSflag = false;
QelGeProfile* QzGeContourEng::mContoursProfile = nullptr;
QelGeProfile* QzGeContourEng::mContoursProfileForRoom = nullptr;
QelGeProfile* QzGeContourEng::mContoursProfileForRoomObjects = nullptr;
std::set<KvDbObjectId> QzGeContourEng::mProfileIds;
std::set<KvDbObjectId> QzGeContourEng::mRoomIds;
KvArray<KvDbObjectId> QzGeContourEng::mRoomIdList;
std::uint64_t QzGeContourEng::mRoomListSerial = 0;

namespace {

// Where the union ran the faces of several objects on in one line (a wall whose end face is in
// line with the side of the wall it butts into) or on one circle (curved walls drawn one after
// the other on the same arc), it made one segment naming the first object only. Each such
// segment is split where an object's own outline starts or ends along it, every piece a copy of
// the outline segment it lies on: the ring keeps its shape and names each object on it. Segments
// no other outline runs along stay as they are.
void splitAtObjects(QelGeProfile& united, const QelGeProfile& outlines, double tol) {
    struct Along {
        double from, to;
        const QelGeSegment2d* seg;
    };
    constexpr double kTurn = 2.0 * M_PI;
    // Only an outline whose box meets the ring's can run along it. The outlines are every
    // object's of the drawing: tested against each segment of each ring, a pick on a large
    // storey tested every wall of the building for every segment of its room.
    // The same holds for the rings of the result: on one connected storey, every room's ring
    // against every wall's outline grew with the square of the storey, so past a few dozen
    // outlines their boxes are found in a plan index and then tested as before.
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> boxes(static_cast<size_t>(outlines.numRings()));
    for (int k = 0; k < outlines.numRings(); ++k) outlines.ringAt(k)->getExtents(boxes[k].first, boxes[k].second);
    const bool indexed = boxes.size() > 32;
    KvGePlanGrid index;
    if (indexed)
        for (size_t k = 0; k < boxes.size(); ++k)
            index.insert(k, {boxes[k].first.x, boxes[k].first.y, boxes[k].second.x, boxes[k].second.y});
    std::vector<int> near;
    for (int r = 0; r < united.numRings(); ++r) {
        const QelGeRing& ring = *united.ringAt(r);
        KvGePoint2d lo, hi;
        ring.getExtents(lo, hi);
        near.clear();
        const auto meets = [&](int k) {
            const auto& [olo, ohi] = boxes[static_cast<size_t>(k)];
            return olo.x <= hi.x + tol && ohi.x >= lo.x - tol && olo.y <= hi.y + tol && ohi.y >= lo.y - tol;
        };
        if (indexed) {
            for (const std::uint64_t key : index.query({lo.x - tol, lo.y - tol, hi.x + tol, hi.y + tol}))
                if (meets(static_cast<int>(key))) near.push_back(static_cast<int>(key));
            std::sort(near.begin(), near.end());
        } else {
            for (int k = 0; k < outlines.numRings(); ++k)
                if (meets(k)) near.push_back(k);
        }
        auto rebuilt = std::make_unique<QelGeRing>();
        rebuilt->setId(ring.id());
        bool split = false;
        for (int i = 0; i < ring.numSegments(); ++i) {
            const QelGeSegment2d* seg = ring.segmentAt(i);
            const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
            const double length = seg->length();
            std::vector<Along> along;
            std::vector<double> cuts{0.0, 1.0};
            const auto keep = [&](double from, double to, const QelGeSegment2d* o) {
                from = std::max(from, 0.0), to = std::min(to, 1.0);
                if ((to - from) * length <= tol) return;
                along.push_back({from, to, o});
                cuts.push_back(from);
                cuts.push_back(to);
            };
            // An arc is walked by its sweep from its start point: the share of the sweep at the
            // angle of p about the centre, in the arc's own sense.
            const KvGeCircArc2d* circle = seg->isArc() ? seg->arc() : nullptr;
            const double sense = seg->bulge() < 0 ? -1.0 : 1.0;
            const double sweep = circle != nullptr ? 4.0 * std::atan(std::fabs(seg->bulge())) : 0.0;
            const auto angleOf = [&](const KvGePoint2d& p) {
                const KvGeVector2d u = a - circle->center(), v = p - circle->center();
                double t = sense * std::atan2(u.crossProduct(v), u.dotProduct(v));
                if (t < 0) t += kTurn;
                return t;
            };
            if (seg->isLine() && length > tol) {
                const KvGeVector2d d = (b - a) / length;
                for (const int k : near)
                    for (int j = 0; j < outlines.ringAt(k)->numSegments(); ++j) {
                        const QelGeSegment2d* o = outlines.ringAt(k)->segmentAt(j);
                        if (!o->isLine()) continue;
                        const KvGePoint2d p = o->startPoint(), q = o->endPoint();
                        if (std::fabs(d.crossProduct(p - a)) > tol || std::fabs(d.crossProduct(q - a)) > tol) continue;
                        double from = d.dotProduct(p - a) / length, to = d.dotProduct(q - a) / length;
                        if (from > to) std::swap(from, to);
                        keep(from, to, o);
                    }
            } else if (circle != nullptr && length > tol && sweep > 0) {
                for (const int k : near)
                    for (int j = 0; j < outlines.ringAt(k)->numSegments(); ++j) {
                        const QelGeSegment2d* o = outlines.ringAt(k)->segmentAt(j);
                        if (!o->isArc()) continue;
                        const KvGeCircArc2d* other = o->arc();
                        if (std::fabs(other->radius() - circle->radius()) > tol ||
                            (other->center() - circle->center()).length() > tol)
                            continue;
                        // The other arc's first point in this arc's sense, and its sweep; a
                        // stretch across this arc's start counts once as it stands and once a
                        // turn back.
                        const bool same = (o->bulge() < 0) == (sense < 0);
                        const double from = angleOf(same ? o->startPoint() : o->endPoint());
                        const double span = 4.0 * std::atan(std::fabs(o->bulge()));
                        for (const double start : {from, from - kTurn}) keep(start / sweep, (start + span) / sweep, o);
                    }
            }
            std::sort(cuts.begin(), cuts.end());
            cuts.erase(
                std::unique(cuts.begin(), cuts.end(), [&](double x, double y) { return (y - x) * length <= tol; }),
                cuts.end());
            cuts.back() = 1.0;
            const auto* own = dynamic_cast<const ZevaGeSegment2d*>(seg);
            if (cuts.size() < 3) {
                (void)rebuilt->appendSegment(seg->clone());
                continue;
            }
            // The source of each piece: the segment's own object where its outline covers the
            // piece, else the first object whose outline does; neighbours of one source stay
            // one piece.
            const auto sourceOf = [&](double mid) {
                const QelGeSegment2d* source = nullptr;
                for (const Along& x : along) {
                    if (mid < x.from || mid > x.to) continue;
                    const auto* z = dynamic_cast<const ZevaGeSegment2d*>(x.seg);
                    if (own != nullptr && z != nullptr && z->crtId() == own->crtId()) return seg;
                    if (source == nullptr) source = x.seg;
                }
                return source != nullptr ? source : seg;
            };
            const auto idOf = [](const QelGeSegment2d* x) {
                const auto* z = dynamic_cast<const ZevaGeSegment2d*>(x);
                return z != nullptr ? z->crtId() : KvDbObjectId();
            };
            // The point at the share t of the segment: along the line, or turned about the
            // centre by that share of the sweep.
            const auto pointAt = [&](double t) {
                if (circle == nullptr) return a + (b - a) * t;
                const KvGeVector2d u = a - circle->center();
                const double w = sense * t * sweep;
                return circle->center() +
                       KvGeVector2d(u.x * std::cos(w) - u.y * std::sin(w), u.x * std::sin(w) + u.y * std::cos(w));
            };
            std::vector<std::pair<double, const QelGeSegment2d*>> pieces; // start, source
            for (size_t c = 0; c + 1 < cuts.size(); ++c) {
                const QelGeSegment2d* source = sourceOf(0.5 * (cuts[c] + cuts[c + 1]));
                if (pieces.empty() || idOf(pieces.back().second) != idOf(source)) pieces.emplace_back(cuts[c], source);
            }
            for (size_t k = 0; k < pieces.size(); ++k) {
                QelGeSegment2d* piece = pieces[k].second->clone();
                const double from = pieces[k].first, to = k + 1 == pieces.size() ? 1.0 : pieces[k + 1].first;
                const KvGePoint2d s = k == 0 ? a : pointAt(from);
                const KvGePoint2d e = k + 1 == pieces.size() ? b : pointAt(to);
                if (circle == nullptr) piece->setCurve(new KvGeLineSeg2d(s, e));
                else piece->setCurve(new KvGeCircArc2d(s, e, sense * std::tan((to - from) * sweep / 4.0)));
                (void)rebuilt->appendSegment(piece);
            }
            split = split || pieces.size() > 1;
        }
        if (!split) continue;
        (void)united.removeRingAt(r);
        (void)united.insertRingAt(r, rebuilt.release());
    }
}
constexpr double kMergeTol = 0.000001;

// Whether the ring crosses itself. Far from the origin (site coordinates) the meeting point of
// two neighbours is found only to the coordinates' last digits, about 1e-9 at several thousand
// kilometres and so coarser than the fine tolerance: an arc's corner with a wall face then counts
// as a crossing and the room is refused. The test takes the tolerance those digits allow.
bool crossesItself(const QelGeRing& ring) {
    KvGePoint2d lo, hi;
    ring.getExtents(lo, hi);
    const double far = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
    const double digits = qzcontour::coordinateTol(far);
    if (digits <= KvGeContext::gTol.equalPoint()) return ring.isSelfIntersecting();
    return ring.isSelfIntersecting(KvGeTol(digits, KvGeContext::gTol.equalVector()));
}

// Removes out-and-back spikes (two segments returning along the same path) from a ring
// that intersects itself at the merge tolerance.
void removeSpikes(QelGeRing& ring) {
    int n = ring.numSegments();
    if (n <= 2) return;
    const QelGeSegment2d* prev = ring.segmentAt(n - 1);
    for (int i = 0; i < n && n > 2;) {
        const QelGeSegment2d* seg = ring.segmentAt(i);
        if (seg->endPoint().isEqualTo(prev->startPoint())) {
            (void)ring.removeSegmentAt(i);
            (void)ring.removeSegmentAt(i == 0 ? ring.numSegments() - 1 : i - 1);
            if (!ring.isSelfIntersecting() || n - 2 <= 2) return;
            n -= 2;
            prev = ring.segmentAt(n - 1);
            i = 0;
            continue;
        }
        prev = seg;
        ++i;
    }
}

// The rings of the profile, taken out of it in their order. Rings change hands this
// way, not copied: on a large storey the rings of the result are the whole plan, and
// copying them at every union made each union cost the plan once more.
std::vector<std::unique_ptr<QelGeRing>> takeRings(QelGeProfile& from) {
    std::vector<std::unique_ptr<QelGeRing>> rings(static_cast<size_t>(from.numRings()));
    for (int i = from.numRings() - 1; i >= 0; --i) rings[static_cast<size_t>(i)].reset(from.detachRingAt(i));
    return rings;
}

void moveRings(QelGeProfile& from, QelGeProfile& to) {
    for (auto& r : takeRings(from)) to.takeRing(r.release());
}

// The drawing the module-wide results were made from. When it goes, the results go with
// it: its rings and identifiers are of no use to another drawing, and freeing them at the
// next drawing's first search would charge that search with the whole old plan.
class ResultsDrawing : public KvDbDatabaseReactor {
public:
    ResultsDrawing() = default;
    ResultsDrawing(const ResultsDrawing&) = delete;
    ResultsDrawing& operator=(const ResultsDrawing&) = delete;
    ~ResultsDrawing() override { forget(); }
    void watch(KvDbDatabase* db) {
        if (db == mDb) return;
        forget();
        mDb = db;
        if (mDb != nullptr) mDb->addReactor(this);
    }
    void forget() {
        if (mDb != nullptr) mDb->removeReactor(this);
        mDb = nullptr;
    }
    void goodbye(const KvDbDatabase* db) override {
        if (db != mDb) return;
        mDb = nullptr; // the drawing drops its reactors itself
        QzGeContourEng::releaseResults();
    }

private:
    KvDbDatabase* mDb = nullptr;
};

ResultsDrawing& resultsDrawing() {
    static ResultsDrawing watch;
    return watch;
}

// The extents of the rings of a module-wide result in a plan index, so that a pick
// tests the few rings whose extents hold the point instead of every ring of the plan.
// Made at the first pick after a run; dropped whenever the result changes.
class RingBoxes {
public:
    void clear() {
        mGrid.clear();
        mRings = -1;
    }
    /// The rings of the profile whose extents hold the point, in ascending order.
    std::vector<int> at(const QelGeProfile& profile, const KvGePoint2d& p) {
        if (mRings != profile.numRings()) make(profile);
        std::vector<int> found;
        for (const std::uint64_t key : mGrid.query(KvGePlanGrid::Box{p.x, p.y, p.x, p.y}))
            found.push_back(static_cast<int>(key));
        std::sort(found.begin(), found.end());
        return found;
    }
    /// The signed area of ring i of the profile last indexed (at).
    double area(int i) const { return mAreas[static_cast<size_t>(i)]; }
    /// The ring of least area among `near` (rings of the profile last indexed) that holds the
    /// point, the first of them in `near` among equal areas, or -1: the one smallestRingHolding
    /// finds. The smallest rings are tried first, so that the outline around a whole storey,
    /// whose box holds every pick and whose corners grow with the storey, is not walked for a
    /// pick inside one of its rooms.
    int smallestHolding(const QelGeProfile& profile, const KvGePoint2d& p, std::vector<int> near) const {
        near.erase(std::remove_if(near.begin(), near.end(), [&](int i) { return !(std::fabs(area(i)) < 1.7e308); }),
                   near.end());
        std::stable_sort(near.begin(), near.end(),
                         [&](int a, int b) { return std::fabs(area(a)) < std::fabs(area(b)); });
        for (const int i : near)
            if (profile.ringAt(i)->pointLocation(p) == QelGeRing::kInside) return i;
        return -1;
    }

private:
    void make(const QelGeProfile& profile) {
        mGrid.clear();
        mAreas.clear();
        for (int i = 0; i < profile.numRings(); ++i) {
            mAreas.push_back(profile.ringAt(i)->area());
            KvGePoint2d lo, hi;
            profile.ringAt(i)->getExtents(lo, hi);
            // Grown far beyond the tolerance a point counts as inside with.
            const double far = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(hi.x), std::fabs(hi.y)});
            mGrid.insert(static_cast<std::uint64_t>(i),
                         KvGePlanGrid::Box{lo.x, lo.y, hi.x, hi.y}.grownBy(1e-6 + far * 1e-9));
        }
        mRings = profile.numRings();
    }

    KvGePlanGrid mGrid;
    std::vector<double> mAreas; ///< of each ring indexed
    int mRings = -1;            ///< rings indexed; -1 before the first pick after a change
};

// The indexes of the room result and of the object outlines it was made from.
struct RoomRingBoxes {
    RingBoxes rooms, objects;
    void clear() {
        rooms.clear();
        objects.clear();
    }
};

RoomRingBoxes& roomRingBoxes() {
    static RoomRingBoxes boxes;
    return boxes;
}

// The rings merged so far in a room run, each with its extents in a plan index, so
// that an outline is united with the rings near it alone instead of with the whole
// plan. The result is to be the one of uniting each outline with everything before it:
// - a ring that a union does not change comes out of it as out of any later union, but
//   a ring a union has just made may still change its start the first time it passes
//   another one, so the rings the last union made go into the next one as well;
// - the rings the last unions make may start where the rest of the plan has them
//   start, so the last few unions are undone and made again with the whole result.
//   The clipping library sorts the lowest points of its rings by height alone, with a
//   sort that does not keep the order of equal heights: which of the lowest points at
//   one height comes first depends on every ring passed, and a ring the union makes
//   starts at the corner that order gives it. Rings far away thus move the start of a
//   new room (and, through the pieces that meet there, sometimes the last bits of its
//   corners), so neither a union of the walls near a pick nor fewer unions made again
//   here keep the rooms as they are: with only the last one or two made again, a room
//   in a row of rooms apart starts at another corner.
class LocalRings {
public:
    using Box = KvGePlanGrid::Box;
    static Box boxOf(const QelGeRing& r) {
        KvGePoint2d lo, hi;
        r.getExtents(lo, hi);
        return grown(Box{lo.x, lo.y, hi.x, hi.y});
    }
    static Box boxOf(const QelGeProfile& p) {
        KvGePoint2d lo, hi;
        p.getExtents(lo, hi);
        return grown(Box{lo.x, lo.y, hi.x, hi.y});
    }

    bool active() const { return mActive; }
    /// Takes the rings of the profile; those whose extents meet `near` (all without it)
    /// count as just made.
    void take(QelGeProfile& from, const Box* near) {
        mActive = true;
        for (auto& ring : takeRings(from)) {
            const Box b = boxOf(*ring);
            add(std::move(ring), b, near == nullptr || b.meets(*near));
        }
    }
    /// Hands the rings back, in the order they were made.
    void give(QelGeProfile& to) {
        for (auto& r : mRings)
            if (r) to.takeRing(r.release());
        mRings.clear();
        mFresh.clear();
        mGrid.clear();
        mHistory.clear();
        mActive = false;
    }
    /// Unites the outline with the rings near it (and those just made); false, with
    /// nothing changed, when that union gives nothing.
    bool unite(const QelGeProfile& outline, const KvGeTol& tol) {
        const Box near = boxOf(outline);
        std::vector<std::uint64_t> keys = mGrid.query(near);
        for (const std::uint64_t k : mFresh) keys.push_back(k);
        if (keys.empty()) {
            // The outline meets nothing: it still passes a union, with any ring.
            for (std::uint64_t k = 0; k < mRings.size() && keys.empty(); ++k)
                if (mRings[k]) keys.push_back(k);
        }
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
        // The near rings are lent to the union's operand, which hands them back as it goes.
        Lent with;
        for (const std::uint64_t k : keys) with.rings.takeRing(mRings[k].get());
        std::unique_ptr<QelGeProfile> u(with.rings.unite(outline, tol));
        if (!u) return false;
        // What the last unions replaced is kept, so that they can be undone.
        Undo undo;
        undo.outline = outline;
        for (const std::uint64_t k : keys) {
            undo.taken.emplace_back(k, std::move(mRings[k]));
            (void)mGrid.erase(k);
        }
        undo.fresh.swap(mFresh);
        undo.madeFrom = mRings.size();
        for (auto& ring : takeRings(*u)) {
            const Box b = boxOf(*ring);
            add(std::move(ring), b, b.meets(near));
        }
        mHistory.push_back(std::move(undo));
        if (mHistory.size() > kKept) mHistory.pop_front();
        return true;
    }
    /// Undoes the last unions kept and hands back their outlines, the first first.
    std::vector<QelGeProfile> undoKept() {
        std::vector<QelGeProfile> outlines;
        while (!mHistory.empty()) {
            Undo& undo = mHistory.back();
            for (std::uint64_t k = undo.madeFrom; k < mRings.size(); ++k) (void)mGrid.erase(k);
            mRings.resize(undo.madeFrom);
            for (auto& [k, ring] : undo.taken) {
                mGrid.insert(k, boxOf(*ring));
                mRings[k] = std::move(ring);
            }
            mFresh.swap(undo.fresh);
            outlines.insert(outlines.begin(), undo.outline);
            mHistory.pop_back();
        }
        return outlines;
    }

private:
    // A profile of rings owned elsewhere: emptied without freeing them.
    struct Lent {
        QelGeProfile rings;
        Lent() = default;
        Lent(const Lent&) = delete;
        Lent& operator=(const Lent&) = delete;
        ~Lent() {
            for (int i = rings.numRings() - 1; i >= 0; --i) (void)rings.detachRingAt(i);
        }
    };
    static Box grown(const Box& b) {
        const double far = std::max({std::fabs(b.x0), std::fabs(b.y0), std::fabs(b.x1), std::fabs(b.y1)});
        return b.grownBy(1e-4 + far * 1e-9);
    }
    void add(std::unique_ptr<QelGeRing> ring, const Box& b, bool fresh) {
        const std::uint64_t k = mRings.size();
        mRings.push_back(std::move(ring));
        mGrid.insert(k, b);
        if (fresh) mFresh.push_back(k);
    }

    bool mActive = false;
    std::vector<std::unique_ptr<QelGeRing>> mRings; ///< null where a union took the ring
    // The last unions of a run, made again with the whole result: a room's walls and a
    // few more.
    static constexpr size_t kKept = 8;
    struct Undo {
        QelGeProfile outline;
        std::vector<std::pair<std::uint64_t, std::unique_ptr<QelGeRing>>> taken;
        std::vector<std::uint64_t> fresh; ///< the rings just made before this union
        std::uint64_t madeFrom = 0;       ///< the first ring this union made
    };
    std::vector<std::uint64_t> mFresh; ///< the rings the last union made
    KvGePlanGrid mGrid;
    std::deque<Undo> mHistory;
};

// The same identifiers in the same order.
bool sameIds(const KvArray<KvDbObjectId>& a, const KvArray<KvDbObjectId>& b) {
    if (a.length() != b.length()) return false;
    for (int i = 0; i < a.length(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}
} // namespace

int zq::smallestRingHolding(const QelGeProfile& profile, const KvGePoint2d& p, const std::vector<int>* candidates) {
    int best = -1;
    double bestArea = 1.7e308;
    const int n = candidates != nullptr ? static_cast<int>(candidates->size()) : profile.numRings();
    for (int k = 0; k < n; ++k) {
        const int i = candidates != nullptr ? (*candidates)[static_cast<size_t>(k)] : k;
        const QelGeRing* r = profile.ringAt(i);
        if (r->pointLocation(p) != QelGeRing::kInside) continue;
        const double a = std::fabs(r->area());
        if (a < bestArea) {
            bestArea = a;
            best = i;
        }
    }
    return best;
}

QzGeContourEng::QzGeContourEng(const KvArray<KvDbObjectId>& ids, bool collectConnected, bool closePolylines,
                               bool counterClockwise, bool cleanup, bool wallsOnly, bool noAssemblyConnections,
                               bool forRoom, std::uint64_t listSerial)
    : mCleanup(cleanup) {
    if (forRoom && holdsRoomList(listSerial)) return;
    if (forRoom && !mDirty && sameIds(ids, mRoomIdList)) {
        mRoomListSerial = listSerial;
        return;
    }
    std::set<KvDbObjectId> set;
    for (int i = 0; i < ids.length(); ++i) set.insert(ids[i]);
    if (forRoom && !mDirty && set == mRoomIds) {
        mRoomIdList = ids;
        mRoomListSerial = listSerial;
        return;
    }
    if (forRoom) {
        mRoomIdList = ids;
        mRoomListSerial = listSerial;
        if (mContoursProfileForRoom) mContoursProfileForRoom->removeAllRings();
        if (mContoursProfileForRoomObjects) mContoursProfileForRoomObjects->removeAllRings();
    } else if (mContoursProfile) {
        mContoursProfile->removeAllRings();
    }
    (forRoom ? mRoomIds : mProfileIds) = set;
    mError = processContours(set, collectConnected, closePolylines, counterClockwise, wallsOnly, noAssemblyConnections,
                             false, KvDbObjectId(), forRoom);
}

QzGeContourEng::QzGeContourEng(const KvArray<KvDbObjectId>& ids, bool collectConnected, bool closePolylines,
                               bool counterClockwise, bool cleanup, bool wallsOnly, bool noAssemblyConnections,
                               bool forRoom)
    : QzGeContourEng(ids, collectConnected, closePolylines, counterClockwise, cleanup, wallsOnly, noAssemblyConnections,
                     forRoom, 0) {}

QzGeContourEng::QzGeContourEng(KvDbObjectId id, bool collectConnected, bool cleanup, bool wallsOnly,
                               bool noAssemblyConnections, bool considerXRefs, KvDbObjectId xrefSourceId)
    : mCleanup(cleanup) {
    std::set<KvDbObjectId> set{id};
    if (!mDirty && set == mProfileIds) return;
    if (mContoursProfile) mContoursProfile->removeAllRings();
    mProfileIds = set;
    mError = processContours(set, collectConnected, true, true, wallsOnly, noAssemblyConnections, considerXRefs,
                             xrefSourceId, false);
}

QzGeContourEng::~QzGeContourEng() = default;

void QzGeContourEng::initContourEng(bool create) {
    delete mContoursProfile;
    delete mContoursProfileForRoom;
    delete mContoursProfileForRoomObjects;
    mContoursProfile = create ? new QelGeProfile() : nullptr;
    mContoursProfileForRoom = create ? new QelGeProfile() : nullptr;
    mContoursProfileForRoomObjects = create ? new QelGeProfile() : nullptr;
    mProfileIds.clear();
    mRoomIds.clear();
    mRoomIdList.setLogicalLength(0);
    mRoomListSerial = 0;
    roomRingBoxes().clear();
    // Also when the module goes: no drawing may call into it afterwards.
    resultsDrawing().forget();
}

void QzGeContourEng::releaseResults() {
    roomRingBoxes().clear();
    for (QelGeProfile* p : {mContoursProfile, mContoursProfileForRoom, mContoursProfileForRoomObjects})
        if (p != nullptr) p->removeAllRings();
    mProfileIds.clear();
    mRoomIds.clear();
    mRoomIdList.setLogicalLength(0);
    mRoomListSerial = 0;
    mDirty = true;
}

void QzGeContourEng::setDirty(bool dirty) {
    mDirty = dirty;
    QzGeContour2dEng::setDirty(dirty);
}

QzGeContourEng::Error QzGeContourEng::processContours(std::set<KvDbObjectId>& ids, bool collectConnected,
                                                      bool closePolylines, bool counterClockwise, bool wallsOnly,
                                                      bool noAssemblyConnections, bool considerXRefs,
                                                      KvDbObjectId xrefSourceId, bool forRoom) {
    if (!mContoursProfile || !mContoursProfileForRoom || !mContoursProfileForRoomObjects) return kInternalError;
    resultsDrawing().watch(zq::workingDrawing());
    const bool removeDegenerate = collectConnected && mCleanup && !forRoom;
    // The contour of a picked chain of objects, its runs not merged, names every object on it; so
    // does a room's ring, whose faces are taken wall by wall.
    const bool nameEveryObject = (collectConnected && !mCleanup) || forRoom;
    QelGeProfile outlines;
    const QelGeTol tol(kMergeTol, kMergeTol, zq::workingDrawing());
    const KvGeTol fine(qzcontour::kFineTol, qzcontour::kFineTol);
    QelGeProfile& target = forRoom ? *mContoursProfileForRoom : *mContoursProfile;
    if (forRoom) roomRingBoxes().clear();
    std::set<KvDbObjectId> processedWalls;
    LocalRings local;
    bool useLocal = true;
    QelGeProfile profile;
    while (!ids.empty()) {
        const KvDbObjectId id = *ids.begin();
        ids.erase(ids.begin());
        if (id.isNull() || processedWalls.count(id)) continue;
        profile.removeAllRings();
        KvDbEntity* ent = nullptr;
        Error status = kOpenFailed;
        bool isBoundary = false;
        if (kvdbOpenObject(ent, id, KvDb::kForRead) == Korv::eOk) {
            const KvGeVector3d z(0, 0, 1);
            bool checkEmpty = false;
            if (auto* pline = KvDbPolyline::cast(ent)) {
                status = pline->normal().isParallelTo(z)
                             ? getPolylineBaseContour(pline, profile, closePolylines, counterClockwise)
                             : kNotInPlanView;
                checkEmpty = true;
            } else if (QelDbWall::cast(ent) != nullptr || QelDbGridAssembly::cast(ent) != nullptr) {
                auto* geo = static_cast<QelDbGeo*>(ent);
                // The first wall or grid assembly pulls in everything connected to it.
                if (collectConnected) {
                    if (!getConnectedObjects(geo, ids, wallsOnly, noAssemblyConnections, considerXRefs, xrefSourceId)) {
                        ent->close();
                        if (local.active()) local.give(target);
                        return kInvalidContour;
                    }
                    collectConnected = false;
                }
                if (auto* wall = QelDbWall::cast(ent)) {
                    status = getWallBaseContour(wall, profile);
                } else {
                    status = getAssemblyBaseContour(QelDbGridAssembly::cast(ent), profile);
                }
                processedWalls.insert(id);
                checkEmpty = true;
            } else if (auto* member = QelsDbMember::cast(ent)) {
                status = getColumnContour(member, profile);
            } else if (ent->isA() == ZevaDbVB::desc()) {
                status = getBoundaryContour(static_cast<ZevaDbVB*>(ent), profile);
                isBoundary = true;
            } else {
                status = kUnsupportedObject;
            }
            if (checkEmpty && status == kContourOk &&
                (profile.numRings() == 0 || profile.ringAt(0)->numSegments() == 0))
                status = kEmptyContour;
            ent->close();
        }
        if (status != kContourOk) continue; // an object without outline is skipped

        if (forRoom) mContoursProfileForRoomObjects->appendRings(profile);
        if (nameEveryObject && !forRoom) outlines.appendRings(profile);
        if (target.numRings() == 0 && !local.active()) {
            moveRings(profile, target);
            // A room run unites outline by outline with the rings near each (see
            // LocalRings); other runs with the whole result.
            if (forRoom && useLocal) local.take(target, nullptr);
            continue;
        }
        if (profile.numRings() == 0) continue;
        const auto* first = dynamic_cast<const ZevaGeSegment2d*>(profile.ringAt(0)->segmentAt(0));
        if (first == nullptr || first->crtId().isNull()) {
            // Polyline outlines stand as drawn: never united with the others.
            if (local.active()) local.give(target);
            useLocal = false;
            moveRings(profile, target);
            continue;
        }
        if (local.active() && !isBoundary && local.unite(profile, tol)) {
            profile.removeAllRings();
            continue;
        }
        const bool wasLocal = local.active();
        if (wasLocal) local.give(target);
        std::unique_ptr<QelGeProfile> u(target.unite(profile, tol));
        if (u && isBoundary && profile.numRings() == 1) {
            // A boundary strip is united again at the fine tolerance when its middle
            // lies inside the coarse union.
            KvGePoint2d c;
            if (QzDbProfileUtils::centerPoint(profile, c) && u->pointLocation(c) == QelGeProfile::kInside) u.reset();
        }
        if (!u) u.reset(target.unite(profile, fine));
        const LocalRings::Box near = LocalRings::boxOf(profile);
        profile.removeAllRings();
        if (!u) return kUnionFailed;
        target.removeAllRings();
        moveRings(*u, target);
        if (wasLocal) local.take(target, &near);
    }
    if (local.active()) {
        // The last outlines are united with the whole result again, one after the other.
        const std::vector<QelGeProfile> last = local.undoKept();
        local.give(target);
        for (const QelGeProfile& outline : last) {
            std::unique_ptr<QelGeProfile> u(target.unite(outline, tol));
            if (!u) u.reset(target.unite(outline, fine));
            if (!u) return kUnionFailed;
            target.removeAllRings();
            moveRings(*u, target);
        }
    }

    if (mCleanup) target.mergeCollinear();
    target.cleanUp();
    if (nameEveryObject) splitAtObjects(target, forRoom ? *mContoursProfileForRoomObjects : outlines, tol.equalPoint());
    double minLength = qzcontour::kMinSegmentMetres;
    QzDbUtils::transfFromMetersInDWGUnit(minLength);
    QzDbGeometryUtils::killZeroLengthSegments(target, minLength);
    if (target.numRings() == 0) return kInvalidContour;
    if (removeDegenerate) {
        for (int i = target.numRings() - 1; i >= 0; --i) {
            const QelGeRing* r = target.ringAt(i);
            if (r->numSegments() < 2 || (r->numSegments() == 2 && r->isSelfIntersecting()))
                (void)target.removeRingAt(i);
        }
    }
    for (int i = 0; i < target.numRings(); ++i) {
        const QelGeRing* r = target.ringAt(i);
        if (r->numSegments() < 2 || crossesItself(*r)) return kInvalidContour;
    }
    QzGeTolScope scope(kMergeTol);
    for (int i = 0; i < target.numRings(); ++i) {
        QelGeRing* r = target.ringAt(i);
        if (r->numSegments() <= 2 || !r->isSelfIntersecting()) continue;
        removeSpikes(*r);
        scope.restore();
        r->cleanUp();
        scope.set(kMergeTol);
    }
    return kContourOk;
}

// ---- ring selection ----

QzGeContourEng::Error QzGeContourEng::copyRing(const QelGeProfile* from, int index, QelGeProfile& out,
                                               const KvRxClass* segmentClass) const {
    if (index < 0) return kNoContour;
    if (from == nullptr || from->ringAt(index) == nullptr) return kInternalError;
    const QelGeRing* src = from->ringAt(index);
    auto ring = std::make_unique<QelGeRing>();
    for (int i = 0; i < src->numSegments(); ++i) {
        QelGeSegment2d* seg = nullptr;
        if (segmentClass != nullptr) {
            KvRxObject* obj = segmentClass->create();
            seg = dynamic_cast<QelGeSegment2d*>(obj);
            if (seg == nullptr) {
                delete obj;
                return kInternalError;
            }
        } else {
            seg = new QelGeSegment2d();
        }
        seg->copyFrom(*src->segmentAt(i));
        if (ring->appendSegment(seg) != Korv::eOk) return kInternalError;
    }
    if (out.appendRing(ring.release()) != Korv::eOk) return kInternalError;
    if (mCleanup) out.mergeCollinear();
    return kContourOk;
}

int QzGeContourEng::extContour(const QelGeProfile* profile) {
    if (profile == nullptr) return -1;
    int best = -1;
    double bestArea = 0;
    for (int i = 0; i < profile->numRings(); ++i) {
        const double a = std::fabs(profile->ringAt(i)->area());
        if (a > bestArea) {
            bestArea = a;
            best = i;
        }
    }
    return best;
}

int QzGeContourEng::inContour(const QelGeProfile* profile, const KvGePoint3d& pt) {
    if (profile == nullptr) return -1;
    return zq::smallestRingHolding(*profile, KvGePoint2d(pt.x, pt.y), nullptr);
}

int QzGeContourEng::inRoomContour(const KvGePoint3d& pt) {
    const KvGePoint2d p(pt.x, pt.y);
    RoomRingBoxes& boxes = roomRingBoxes();
    if (const QelGeProfile* objects = mContoursProfileForRoomObjects) {
        // A ring that holds the point holds it within its extents.
        // In the solid area of an object: inside an outer ring and in none of the holes. The
        // holes (a storey's rooms in the outline of its walls) are tried first: one holding
        // the point settles it before the outer ring around the whole storey is walked.
        const std::vector<int> near = boxes.objects.at(*objects, p);
        bool inHole = false;
        for (size_t k = 0; k < near.size() && !inHole; ++k)
            inHole =
                boxes.objects.area(near[k]) < 0 && objects->ringAt(near[k])->pointLocation(p) == QelGeRing::kInside;
        if (!inHole)
            for (const int i : near)
                if (!(boxes.objects.area(i) < 0) && objects->ringAt(i)->pointLocation(p) == QelGeRing::kInside)
                    return -1;
    }
    if (mContoursProfileForRoom == nullptr) return -1;
    std::vector<int> near = boxes.rooms.at(*mContoursProfileForRoom, p);
    return boxes.rooms.smallestHolding(*mContoursProfileForRoom, p, std::move(near));
}

int QzGeContourEng::onContour(const KvGePoint3d& pt) {
    const QelGeProfile* profile = mContoursProfile;
    if (profile == nullptr) return -1;
    const KvGePoint2d p(pt.x, pt.y);
    for (int i = 0; i < profile->numRings(); ++i) {
        const auto loc = profile->ringAt(i)->pointLocation(p);
        if (loc == QelGeRing::kOnVertex || loc == QelGeRing::kOnSegment) return i;
    }
    int best = -1;
    double bestDist = 1.7e308;
    for (int i = 0; i < profile->numRings(); ++i) {
        const double d = profile->ringAt(i)->distanceTo(p);
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

QzGeContourEng::Error QzGeContourEng::getExteriorContour(QelGeProfile& out, const KvRxClass* cls) const {
    return copyRing(mContoursProfile, extContour(mContoursProfile), out, cls);
}
QzGeContourEng::Error QzGeContourEng::getInsideContour(QelGeProfile& out, const KvGePoint3d& pt,
                                                       const KvRxClass* cls) const {
    return copyRing(mContoursProfile, inContour(mContoursProfile, pt), out, cls);
}
QzGeContourEng::Error QzGeContourEng::getInsideRoomContour(QelGeProfile& out, const KvGePoint3d& pt,
                                                           const KvRxClass* cls) const {
    return copyRing(mContoursProfileForRoom, inRoomContour(pt), out, cls);
}
QzGeContourEng::Error QzGeContourEng::getNearestContour(QelGeProfile& out, const KvGePoint3d& pt,
                                                        const KvRxClass* cls) const {
    return copyRing(mContoursProfile, onContour(pt), out, cls);
}
QzGeContourEng::Error QzGeContourEng::getExtContourForProfile(const QelGeProfile& in, QelGeProfile& out,
                                                              const KvRxClass* cls) const {
    return copyRing(&in, extContour(&in), out, cls);
}
