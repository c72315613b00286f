/// \file The priority plan stream: plan linework clipped by a profile, the profile's outline
/// drawn once where linework ran along its boundary, hatches cut to the profile.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "disp_reps/ZpStreamSupport.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvrx/KvRxDictionary.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

ZP_DEFINE_STREAM(ZevaDbStreamPriorityPlan, L"ZevaDbStreamForward")

namespace {
constexpr double kPlanParamTol = 1e-6;

bool planStreamIsExactly(const QelStreamKorv* stream, const wchar_t* name) {
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* cls = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(name)) : nullptr;
    return cls != nullptr && stream->isA() == cls;
}

// A point with its parameter along the piece of linework being clipped.
struct PlanParamPoint {
    double param;
    KvGePoint2d point;
};

// Inserts in ascending order; a parameter within the tolerance of one already there is dropped.
void planInsertSorted(std::vector<PlanParamPoint>& sorted, const PlanParamPoint& p) {
    auto at = sorted.begin();
    for (; at != sorted.end(); ++at) {
        if (std::fabs(at->param - p.param) <= kPlanParamTol) return;
        if (at->param > p.param + kPlanParamTol) break;
    }
    sorted.insert(at, p);
}

// The scratch lists of the line and arc outputs, shared by every plan stream (not re-entrant).
std::vector<KvGePoint2d>& planLineScratch() {
    static std::vector<KvGePoint2d> points;
    return points;
}
std::vector<KvGePoint2d>& planArcScratch() {
    static std::vector<KvGePoint2d> points;
    return points;
}

// The crossings of `curve` with every ring of `clip`, rings and segments from last to first;
// `edges`, when given, gets the edge of each crossing.
void planCrossings(const QelGeSegment2d& curve, const QelGeProfile& clip, std::vector<KvGePoint2d>& out,
                   std::vector<const QelGeSegment2d*>* edges = nullptr) {
    for (int r = clip.numRings() - 1; r >= 0; --r) {
        const QelGeRing* ring = clip.ringAt(r);
        if (ring == nullptr) continue;
        for (int i = ring->numSegments() - 1; i >= 0; --i) {
            const QelGeSegment2d* edge = ring->segmentAt(i);
            if (edge == nullptr) continue;
            KvGePoint2d a, b;
            const int n = curve.intersectWith(*edge, a, b);
            if (n >= 1) out.push_back(a);
            if (n >= 2) out.push_back(b);
            if (edges != nullptr)
                for (int k = 0; k < n && k < 2; ++k) edges->push_back(edge);
        }
    }
}
std::vector<const QelGeSegment2d*>& planEdgeScratch() {
    static std::vector<const QelGeSegment2d*> edges;
    return edges;
}

// Whether the straight piece a-b lies on `edge`.
bool planPieceOnEdge(const QelGeSegment2d& edge, const KvGePoint2d& a, const KvGePoint2d& b) {
    KvGeTol fine;
    fine.setEqualPoint(1e-6);
    fine.setEqualVector(1e-6);
    const KvGePoint2d s = edge.startPoint(), e = edge.endPoint();
    if ((s.isEqualTo(a) && e.isEqualTo(b)) || (s.isEqualTo(b) && e.isEqualTo(a))) return true;
    return edge.isLine() && edge.isOn(a, fine) && edge.isOn(b, fine);
}

// The edge of a crossing the line passes cleanly: a straight edge met at a point well away
// from its ends, at an angle; crossing it changes the winding number by one, the sign telling
// the side the edge runs to.
int planCleanStep(const QelGeSegment2d* edge, const KvGePoint2d& at, const KvGeVector2d& along, double margin) {
    if (edge == nullptr || !edge->isLine()) return 0;
    const KvGePoint2d s = edge->startPoint(), e = edge->endPoint();
    if (s.distanceTo(at) <= margin || e.distanceTo(at) <= margin) return 0;
    const KvGeVector2d d = e - s;
    const double lengths = std::sqrt(d.dotProduct(d) * along.dotProduct(along));
    const double cross = along.x * d.y - along.y * d.x;
    if (!(std::fabs(cross) > 1e-6 * lengths)) return 0;
    return cross > 0.0 ? -1 : 1;
}

// The angle of `p` about `centre`, from `from` in the arc's direction, in [0, 2 pi).
double planArcOffset(const KvGePoint2d& centre, const KvGePoint2d& p, double from, bool counterClockwise) {
    const double angle = std::atan2(p.y - centre.y, p.x - centre.x);
    double d = counterClockwise ? angle - from : from - angle;
    while (d < 0.0) d += 2.0 * M_PI;
    while (d >= 2.0 * M_PI) d -= 2.0 * M_PI;
    return d;
}
} // namespace

// The clip profile's edges in a grid over its extents, each in the cells its box widened by
// `reach` meets, and whether its rings are closed. A point within d <= reach of an edge lies in
// that edge's box widened by d, so the edges filed in its cell are all it can be near.
struct ZevaDbStreamPriorityPlan::EdgeIndex {
    struct Entry {
        const QelGeSegment2d* edge;
        KvGePoint2d lo, hi;
    };
    explicit EdgeIndex(const QelGeProfile& clip) {
        double scale = 0.0;
        for (int r = 0; r < clip.numRings(); ++r) {
            const QelGeRing* ring = clip.ringAt(r);
            if (ring == nullptr || ring->numSegments() == 0) continue;
            closed = closed && ring->isClosed();
            for (int i = 0; i < ring->numSegments(); ++i) {
                const QelGeSegment2d* edge = ring->segmentAt(i);
                if (edge == nullptr) continue;
                if (edge->isEmpty()) {
                    unfiled.push_back(edge);
                    continue;
                }
                Entry entry{edge, {}, {}};
                edge->getExtents(entry.lo, entry.hi);
                finite = finite && std::isfinite(entry.lo.x) && std::isfinite(entry.lo.y) &&
                         std::isfinite(entry.hi.x) && std::isfinite(entry.hi.y);
                scale = std::max({scale, std::fabs(entry.lo.x), std::fabs(entry.lo.y), std::fabs(entry.hi.x),
                                  std::fabs(entry.hi.y)});
                entries.push_back(entry);
            }
        }
        slack = 1e-9 * (1.0 + scale);
        reach = 1e-5 + slack;
        if (!finite || entries.empty()) return;
        lo = entries.front().lo, hi = entries.front().hi;
        for (const Entry& e : entries) {
            lo.set(std::min(lo.x, e.lo.x), std::min(lo.y, e.lo.y));
            hi.set(std::max(hi.x, e.hi.x), std::max(hi.y, e.hi.y));
        }
        const double n = static_cast<double>(entries.size());
        const double wx = std::max(hi.x - lo.x, 1e-9), wy = std::max(hi.y - lo.y, 1e-9);
        side[0] = static_cast<int>(std::max(1.0, std::min(2048.0, std::round(std::sqrt(n * wx / wy)))));
        side[1] = static_cast<int>(std::max(1.0, std::min(2048.0, std::round(n / side[0]))));
        cell[0] = wx / side[0];
        cell[1] = wy / side[1];
        cells.resize(static_cast<size_t>(side[0]) * static_cast<size_t>(side[1]));
        for (size_t k = 0; k < entries.size(); ++k) {
            const Entry& e = entries[k];
            for (int y = cellOf(1, e.lo.y - reach); y <= cellOf(1, e.hi.y + reach); ++y)
                for (int x = cellOf(0, e.lo.x - reach); x <= cellOf(0, e.hi.x + reach); ++x)
                    cells[index(x, y)].push_back(static_cast<int>(k));
        }
    }
    int cellOf(int k, double v) const {
        const double c = std::floor((v - (k == 0 ? lo.x : lo.y)) / cell[k]);
        return static_cast<int>(std::max(0.0, std::min(static_cast<double>(side[k] - 1), c)));
    }
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(side[0]) + static_cast<size_t>(x);
    }
    // Hands every edge that p may lie within `d` of to `visit` until it answers true; false
    // when the index cannot tell (the caller then asks every edge).
    template <class Visit>
    bool near(const KvGePoint2d& p, double d, Visit visit, bool& found) const {
        found = false;
        if (!finite || !(d + slack <= reach) || !std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        for (const QelGeSegment2d* edge : unfiled)
            if (visit(*edge)) return found = true;
        if (cells.empty()) return true;
        const double w = d + slack;
        if (p.x < lo.x - w || p.x > hi.x + w || p.y < lo.y - w || p.y > hi.y + w) return true;
        for (int k : cells[index(cellOf(0, p.x), cellOf(1, p.y))]) {
            const Entry& e = entries[static_cast<size_t>(k)];
            if (p.x < e.lo.x - w || p.x > e.hi.x + w || p.y < e.lo.y - w || p.y > e.hi.y + w) continue;
            if (visit(*e.edge)) return found = true;
        }
        return true;
    }
    std::vector<Entry> entries;
    std::vector<const QelGeSegment2d*> unfiled;
    std::vector<std::vector<int>> cells;
    KvGePoint2d lo, hi;
    double cell[2] = {1.0, 1.0};
    int side[2] = {0, 0};
    double reach = 0.0, slack = 0.0;
    bool closed = true, finite = true;
};

ZevaDbStreamPriorityPlan::EdgeIndex& ZevaDbStreamPriorityPlan::edgeIndex() {
    if (mEdges == nullptr) mEdges = std::make_unique<EdgeIndex>(*mClip);
    return *mEdges;
}

ZevaDbStreamPriorityPlan::ZevaDbStreamPriorityPlan() : mClip(new QelGeProfile) {}

ZevaDbStreamPriorityPlan::ZevaDbStreamPriorityPlan(QelStreamKorv* stream, const QelGeProfile& clip)
    : ZevaDbStreamForward(stream), mClip(new QelGeProfile(clip)) {}

ZevaDbStreamPriorityPlan::~ZevaDbStreamPriorityPlan() = default;

const QelGeProfile& ZevaDbStreamPriorityPlan::clipProfile() const { return *mClip; }

void ZevaDbStreamPriorityPlan::streamWcs(const KvGePoint3d& from, const KvGePoint3d& to) {
    QelStreamKorv* target = wrapped();
    if (target == nullptr) return;
    if (mDrawingInternally || mClip->numRings() == 0 || mDirectTarget) {
        if (mDirectTarget) {
            const KvGeMatrix3d& m = target->currentTransform();
            target->streamWcs(KvGePoint3d(from).transformBy(m), KvGePoint3d(to).transformBy(m));
        } else {
            target->streamWcs(from, to);
        }
        return;
    }
    const KvGePoint2d a(from.x, from.y), b(to.x, to.y);
    const KvGeVector2d along = b - a;
    const double length2 = along.dotProduct(along);
    if (length2 <= 0.0) return;
    std::vector<KvGePoint2d>& points = planLineScratch();
    std::vector<const QelGeSegment2d*>& edges = planEdgeScratch();
    points.clear();
    edges.clear();
    planCrossings(QelGeSegment2d(a, b), *mClip, points, &edges);
    points.push_back(a);
    points.push_back(b);
    edges.push_back(nullptr);
    edges.push_back(nullptr);
    // The points in the order they were always taken (the ends first, then the crossings from
    // the last found), each dropped when one taken before lies within the tolerance; sorted by
    // their parameters once, in a tree, instead of inserted into a list walked from its start.
    struct Taken {
        KvGePoint2d point;
        const QelGeSegment2d* edge;
        bool alone; // no other point was dropped for it
    };
    std::vector<Taken> taken;
    std::map<double, size_t> byParam;
    for (size_t r = points.size(); r-- > 0;) {
        const double t = (points[r] - a).dotProduct(along) / length2;
        auto at = byParam.lower_bound(t - 2.0 * kPlanParamTol);
        bool dropped = false;
        for (; at != byParam.end(); ++at) {
            if (std::fabs(at->first - t) <= kPlanParamTol) {
                taken[at->second].alone = false;
                dropped = true;
                break;
            }
            if (at->first > t + kPlanParamTol) break;
        }
        if (dropped) continue;
        byParam.emplace_hint(at, t, taken.size());
        taken.push_back({points[r], edges[r], true});
    }
    std::vector<const Taken*> sorted;
    sorted.reserve(byParam.size());
    for (const auto& entry : byParam) sorted.push_back(&taken[entry.second]);

    // Where each piece lies: the first one, and any after a crossing that is not clean, as the
    // profile locates its middle (on the boundary, else by the winding numbers of the rings);
    // after a clean crossing the winding number steps by one. Both test "on the boundary" only
    // against the edges near the middle, which are all it can be near.
    const EdgeIndex& index = edgeIndex();
    const double tol = KvGeContext::gTol.equalPoint();
    const double margin = std::max(1e-6, 1e3 * tol) + index.slack;
    const auto onBoundary = [&](const KvGePoint2d& p) {
        bool found = false;
        if (index.near(
                p, tol, [&](const QelGeSegment2d& edge) { return edge.distanceTo(p) <= tol; }, found))
            return found;
        return mClip->pointLocation(p) == QelGeProfile::kOnBoundary;
    };
    const auto winding = [&](const KvGePoint2d& p) {
        int w = 0;
        for (int r = 0; r < mClip->numRings(); ++r) {
            const QelGeRing* ring = mClip->ringAt(r);
            if (ring != nullptr && ring->numSegments() > 0) w += ring->windingNumber(p);
        }
        return w;
    };
    const auto pieceOnBoundary = [&](const KvGePoint2d& p, const KvGePoint2d& q) {
        bool found = false;
        const double d = std::max(1e-6, tol);
        if (index.near(
                p, d, [&](const QelGeSegment2d& edge) { return planPieceOnEdge(edge, p, q); }, found))
            return found;
        for (int r = mClip->numRings() - 1; r >= 0; --r) {
            const QelGeRing* ring = mClip->ringAt(r);
            if (ring == nullptr) continue;
            for (int i = ring->numSegments() - 1; i >= 0; --i)
                if (const QelGeSegment2d* edge = ring->segmentAt(i); edge != nullptr && planPieceOnEdge(*edge, p, q))
                    return true;
        }
        return false;
    };
    bool saved = false;
    bool known = false;
    int w = 0;
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const KvGePoint2d& p = sorted[i]->point;
        const KvGePoint2d& q = sorted[i + 1]->point;
        const KvGePoint2d mid(0.5 * (p.x + q.x), 0.5 * (p.y + q.y));
        const int step =
            known && index.closed && sorted[i]->alone ? planCleanStep(sorted[i]->edge, p, along, margin) : 0;
        bool inside = false;
        if (onBoundary(mid)) {
            known = false;
        } else {
            w = step != 0 ? w + step : winding(mid);
            known = true;
            inside = w != 0;
        }
        if (inside) continue;
        if (!pieceOnBoundary(p, q)) {
            target->streamWcs(KvGePoint3d(p.x, p.y, 0.0), KvGePoint3d(q.x, q.y, 0.0));
        } else if (!saved) {
            (void)saveProps(this);
            saved = true;
        }
    }
}

void ZevaDbStreamPriorityPlan::streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                                            const KvGePoint3d& start, const KvGePoint3d& end) {
    QelStreamKorv* target = wrapped();
    if (target == nullptr) return;
    if (mDrawingInternally || mClip->numRings() == 0) {
        target->streamWcsArc(centre, radius, normal, start, end);
        return;
    }
    const bool ccw = normal.z >= 0.0;
    const KvGePoint2d c(centre.x, centre.y), s(start.x, start.y), e(end.x, end.y);
    const double from = std::atan2(s.y - c.y, s.x - c.x);
    double sweep = planArcOffset(c, e, from, ccw);
    if (sweep <= kPlanParamTol) sweep = 2.0 * M_PI; // start and end together: the full circle
    const double bulge = std::tan(sweep / 4.0) * (ccw ? 1.0 : -1.0);
    std::vector<KvGePoint2d>& points = planArcScratch();
    points.clear();
    planCrossings(QelGeSegment2d(s, e, bulge), *mClip, points);
    points.push_back(s);
    points.push_back(e);
    std::vector<PlanParamPoint> sorted;
    for (auto p = points.rbegin(); p != points.rend(); ++p) {
        double t = planArcOffset(c, *p, from, ccw) / sweep;
        if (p->isEqualTo(e)) t = 1.0; // the end of a full circle is not its start
        planInsertSorted(sorted, {t, *p});
    }
    const auto onArc = [&](double t) {
        const double angle = from + (ccw ? 1.0 : -1.0) * t * sweep;
        return KvGePoint2d(c.x + radius * std::cos(angle), c.y + radius * std::sin(angle));
    };
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        const KvGePoint2d mid = onArc(0.5 * (sorted[i].param + sorted[i + 1].param));
        if (mClip->pointLocation(mid) == QelGeProfile::kInside) continue;
        const KvGePoint2d& p = sorted[i].point;
        const KvGePoint2d& q = sorted[i + 1].point;
        target->streamWcsArc(KvGePoint3d(c.x, c.y, 0.0), radius, normal, KvGePoint3d(p.x, p.y, 0.0),
                             KvGePoint3d(q.x, q.y, 0.0));
    }
}

void ZevaDbStreamPriorityPlan::streamHatch(const QelGeProfile& profile, const wchar_t* pattern, double scale,
                                           double angle, double elevation) {
    // The clip profile is in world coordinates, the hatch in those of the current matrix.
    QelGeProfile clip(*mClip);
    clip.transformBy(currentTransform().inverse());
    std::unique_ptr<QelGeProfile> cut(profile.intersect(clip));
    if (cut == nullptr || cut->numRings() == 0) {
        KvGeTol fine;
        fine.setEqualPoint(1e-16);
        fine.setEqualVector(1e-16);
        cut.reset(profile.intersect(clip, fine));
    }
    mDrawingInternally = true;
    QelStreamKorv::streamHatch(cut != nullptr && cut->numRings() > 0 ? *cut : clip, pattern, scale, angle, elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::streamProfile(const QelGeProfile& profile, double elevation) {
    mDrawingInternally = true;
    ZevaDbStreamForward::streamProfile(profile, elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::streamProfileShell(const QelGeProfile& profile, KvGiVisibility edges, double elevation) {
    mDrawingInternally = true;
    ZevaDbStreamForward::streamProfileShell(profile, edges, elevation);
    mDrawingInternally = false;
}

void ZevaDbStreamPriorityPlan::popObject() {
    QelStreamKorv* target = wrapped();
    if (mSaved.isSet && target != nullptr) {
        (void)pushProps(target);
        target->pushTransform(target->currentTransform().inverse());
        mDrawingInternally = true;
        target->streamProfile(*mClip, 0.0);
        mDrawingInternally = false;
        target->popTransform();
        (void)popProps(target);
        mSaved.isSet = false;
    }
    ZevaDbStreamForward::popObject();
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::saveProps(const QelStreamKorv* from) {
    if (from == nullptr) return Korv::eNothingThere;
    mSaved.colorIndex = from->currentColor();
    mSaved.layerId = from->currentLayer();
    mSaved.linetypeId = from->currentLinetype();
    mSaved.lineweight = from->currentLineweight();
    mSaved.linetypeScale = from->currentLinetypeScale();
    mSaved.isSet = true;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::pushProps(QelStreamKorv* onto) const {
    if (onto == nullptr) return Korv::eNothingThere;
    onto->pushColor(mSaved.colorIndex);
    onto->pushLayer(mSaved.layerId);
    onto->pushLinetype(mSaved.linetypeId);
    onto->pushLineweight(mSaved.lineweight);
    onto->pushLinetypeScale(mSaved.linetypeScale);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbStreamPriorityPlan::popProps(QelStreamKorv* onto) const {
    if (onto == nullptr) return Korv::eNothingThere;
    onto->popColor();
    onto->popLayer();
    onto->popLinetype();
    onto->popLineweight();
    onto->popLinetypeScale();
    return Korv::eOk;
}

QelStreamKorv* createPriorityPlanStream(QelStreamKorv* stream, const QelGeProfile& clip) {
    if (stream == nullptr) return nullptr;
    const bool copyLinetype = !planStreamIsExactly(stream, L"QelStreamExtent");
    if (stream->isSpecialPurpose() || planStreamIsExactly(stream, L"QelStreamIntersect") ||
        planStreamIsExactly(stream, L"QelStreamOSnapCache"))
        return stream;
    auto* plan = new ZevaDbStreamPriorityPlan(stream, clip);
    // The plan stream draws in the context of the stream it wraps: taken over with forwarding off
    // so that nothing is pushed back onto that stream.
    plan->setForwarding(false);
    plan->setStreamMode(stream->streamMode());
    plan->pushDisplaySet(stream->currentDisplaySet());
    plan->setCurrentDisplayRep(stream->currentDisplayRep());
    plan->pushDrawingMode(stream->currentDrawingMode());
    plan->pushObject(stream->currentObject());
    if (copyLinetype) {
        plan->pushLinetype(stream->currentLinetype());
        plan->linetypePushed = true;
    }
    plan->setForwarding(true);
    plan->mDirectTarget =
        planStreamIsExactly(stream, L"ZevaDbGDIStream") || planStreamIsExactly(stream, L"QelStreamExtent");
    return plan;
}

QelStreamKorv* endPriorityPlanStream(QelStreamKorv* stream) {
    if (stream == nullptr || stream->isA() != ZevaDbStreamPriorityPlan::desc()) return stream;
    auto* plan = static_cast<ZevaDbStreamPriorityPlan*>(stream);
    plan->setForwarding(false);
    plan->popDrawingMode();
    plan->popDisplaySet();
    plan->popObject(); // draws a saved outline into the wrapped stream
    if (plan->linetypePushed) plan->popLinetype();
    QelStreamKorv* wrapped = plan->wrapped();
    delete plan;
    return wrapped;
}
