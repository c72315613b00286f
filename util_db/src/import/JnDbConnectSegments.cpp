/// \file Segment connection: near points merged where the lines of their segments cross near
/// both, chains through two-segment points collapsed, dangling branches cut, rings found by a
/// breadth-first search and open chains by a depth-first search with backtracking.
#include "ZevaUtilDb/JnDbConnectSegments.h"

#include <cmath>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>
#include <unordered_map>

#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbObjectId.h"
#include "kvbase/transcript.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLinearEnt2d.h"

struct JnDbConnectSegments::Point {
    KvGePoint3d pt;
    long index = -1;
    bool interior = false;
    std::vector<Segment*> segs;
};

struct JnDbConnectSegments::Segment {
    Point* start = nullptr;
    Point* end = nullptr;
    std::vector<Point*> interior;
    KvDbObjectId source;
    int multiplicity = 1;
    int uses = 0;
    bool onPath = false;
    bool cut = false;
    double bulge = 0;
    // The ends the segment was added with: a shortcut keeps them for its first point pair.
    KvGePoint3d firstStart, firstEnd;
    Point* other(const Point* from) const { return from == start ? end : start; }
};

namespace {

constexpr double kOrderTol = 1e-6;

bool within(double distance, double tolerance) { return QzDbGeometryUtils::compareDouble(distance, tolerance, 0) <= 0; }

// The segment's curve in plan: the infinite line through its ends, or the arc of its bulge.
struct Curve {
    bool arc = false;
    KvGeLine2d line;
    KvGeCircArc2d circle;
};

Curve curveOf(const JnDbConnectSegments::Segment* s) {
    Curve c;
    const KvGePoint2d a(s->start->pt.x, s->start->pt.y), b(s->end->pt.x, s->end->pt.y);
    if (QzDbGeometryUtils::compareDouble(s->bulge, 0, 0) == 0) {
        c.line = KvGeLine2d(a, b);
        return c;
    }
    KvGePoint3d p1 = s->start->pt, p2 = s->end->pt, mid;
    // Its contract: always 0.
    (void)QzDbProfileUtils::getCurvePoint(p1, p2, s->bulge, mid);
    c.arc = true;
    c.circle = KvGeCircArc2d(a, KvGePoint2d(mid.x, mid.y), b);
    return c;
}

bool intersect(const Curve& a, const Curve& b, KvGePoint2d& at) {
    int n = 0;
    KvGePoint2d p1, p2;
    if (!a.arc && !b.arc) return a.line.intersectWith(b.line, at);
    if (a.arc && !b.arc) {
        if (!a.circle.intersectWith(b.line, n, p1, p2) || n == 0) return false;
    } else if (!a.arc && b.arc) {
        if (!b.circle.intersectWith(a.line, n, p1, p2) || n == 0) return false;
    } else if (!a.circle.intersectWith(b.circle, n, p1, p2) || n == 0) {
        return false;
    }
    at = p1;
    return true;
}

} // namespace

bool JnDbConnectSegments::Before::operator()(const Point* a, const Point* b) const {
    // a before b in the point order: x, then y, then z, each within 1e-6 counting as equal.
    const KvGePoint3d &p = a->pt, &q = b->pt;
    if (std::fabs(p.x - q.x) > kOrderTol) return p.x < q.x;
    if (std::fabs(p.y - q.y) > kOrderTol) return p.y < q.y;
    return std::fabs(p.z - q.z) > kOrderTol && p.z < q.z;
}

JnDbConnectSegments::JnDbConnectSegments(double tolerance, double secondTolerance, bool closed)
    : mSecondTolerance(secondTolerance), mTolerance(tolerance), mClosed(closed) {}

JnDbConnectSegments::~JnDbConnectSegments() {
    mSolutions.clear();
    mSegments.clear();
    mPoints.clear();
    mPointStore.clear();
}

void JnDbConnectSegments::set(long budget, QzProgressMeter* meter, double tolerance, double secondTolerance) {
    mBudget = budget;
    mMeter = meter;
    mTolerance = tolerance;
    mSecondTolerance = secondTolerance;
}

JnDbConnectSegments::Point* JnDbConnectSegments::getPoint(const KvGePoint3d& p) const {
    Point key;
    key.pt = p;
    const auto it = mPoints.lower_bound(&key);
    return it != mPoints.end() && (*it)->pt.isEqualTo(p) ? *it : nullptr;
}

JnDbConnectSegments::Point* JnDbConnectSegments::addPoint(const KvGePoint3d& p) {
    if (Point* found = getPoint(p)) return found;
    auto node = std::make_unique<Point>();
    node->pt = p;
    node->index = mPointCount++;
    Point* raw = node.get();
    mPointStore.push_back(std::move(node));
    mPoints.insert(raw);
    return raw;
}

void JnDbConnectSegments::addSegment(const KvGePoint3d& start, const KvGePoint3d& end, double bulge,
                                     KvDbObjectId source) {
    Point* e = addPoint(end);
    Point* s = addPoint(start);
    addSegment(s, e, bulge, source, false);
}

void JnDbConnectSegments::addSegment(Point* start, Point* end, double bulge, KvDbObjectId source, bool) {
    if (start == nullptr || end == nullptr) return;
    for (Segment* s : start->segs)
        if (s->other(start) == end && QzDbGeometryUtils::compareDouble(s->bulge, bulge, 0) == 0) {
            ++s->multiplicity;
            return;
        }
    auto seg = std::make_unique<Segment>();
    seg->start = start;
    seg->end = end;
    seg->bulge = bulge;
    seg->source = source;
    seg->firstStart = start->pt;
    seg->firstEnd = end->pt;
    start->segs.push_back(seg.get());
    end->segs.push_back(seg.get());
    mSegments.push_back(std::move(seg));
}

void JnDbConnectSegments::addSolution(const std::vector<Segment*>& segments) {
    mSolutions.push_back(segments);
    for (Segment* s : segments) ++s->uses;
}

void JnDbConnectSegments::progress(double units) {
    if (mMeter == nullptr) return;
    mAccumulated += units * mStep;
    const double whole = std::floor(mAccumulated);
    if (whole > 0) {
        mMeter->step(static_cast<int>(whole));
        mAccumulated -= whole;
    }
}

void JnDbConnectSegments::run() {
    mAccumulated = 0;
    mStep = mPointCount > 0 ? static_cast<double>(mBudget) / ((mClosed ? 11.0 : 8.0) * mPointCount) : 0;
    doMergePoints();
    doShortcuts();
    doCutBranches();
    if (mClosed) doClosedPoly();
    doPoly();
}

void JnDbConnectSegments::doMergePoints() {
    // The points nearer than the tolerance to a point are found in the plan cells of the
    // tolerance's size around it, not by walking every later point of about the same x (a column
    // of points on one x), and are taken in the points' order, as that walk met them.
    std::vector<Point*> ordered(mPoints.begin(), mPoints.end());
    const bool merging = mTolerance > 0;
    auto cellOf = [&](const KvGePoint3d& p) {
        auto index = [&](double v) {
            return static_cast<long long>(std::clamp(std::floor(v / mTolerance), -4.0e18, 4.0e18));
        };
        return std::make_pair(index(p.x), index(p.y));
    };
    struct CellHash {
        size_t operator()(const std::pair<long long, long long>& c) const {
            return std::hash<long long>()(
                static_cast<long long>(static_cast<unsigned long long>(c.first) * 0x9E3779B97F4A7C15ULL) ^ c.second);
        }
    };
    std::unordered_map<std::pair<long long, long long>, std::vector<size_t>, CellHash> cells;
    if (merging)
        for (size_t i = 0; i < ordered.size(); ++i) cells[cellOf(ordered[i]->pt)].push_back(i);
    std::vector<std::pair<Point*, Point*>> bridges;
    std::vector<size_t> near;
    for (size_t i = 0; i < ordered.size(); ++i) {
        progress(1);
        if (!merging) continue;
        Point* P = ordered[i];
        const auto c = cellOf(P->pt);
        near.clear();
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                const auto found = cells.find({c.first + dx, c.second + dy});
                if (found == cells.end()) continue;
                for (const size_t j : found->second)
                    if (j > i) near.push_back(j);
            }
        std::sort(near.begin(), near.end());
        for (const size_t j : near) {
            Point* Q = ordered[j];
            if (!(P->pt.distanceTo(Q->pt) < mTolerance)) continue;
            bool bridge = false;
            for (Segment* a : Q->segs)
                for (Segment* b : P->segs) {
                    KvGePoint2d at;
                    if (!intersect(curveOf(a), curveOf(b), at)) continue;
                    const KvGePoint3d cross(at.x, at.y, P->pt.z);
                    const KvGePoint3d crossQ(at.x, at.y, Q->pt.z);
                    bridge =
                        within(cross.distanceTo(P->pt), mTolerance) && within(crossQ.distanceTo(Q->pt), mTolerance);
                }
            if (bridge) bridges.emplace_back(Q, P);
        }
    }
    for (const auto& [q, p] : bridges) addSegment(q, p, 0, KvDbObjectId(), true);
}

JnDbConnectSegments::Point* JnDbConnectSegments::get2SegPointsChainHead(Point* start, Segment* s0, bool shortcut,
                                                                        bool cut) {
    if (cut) s0->cut = true;
    Point* current = start;
    Segment* segment = s0;
    Point* q = segment->other(current);
    Point* lastAbsorbed = nullptr;
    while (true) {
        q = segment->other(current);
        if (q->segs.size() != 2 || q == start) break;
        Segment* next = q->segs[0]->other(q) == current ? q->segs[1] : q->segs[0];
        if (shortcut) {
            if (q->interior) break;
            q->interior = true;
            s0->interior.push_back(q);
            lastAbsorbed = q;
        }
        if (cut) next->cut = true;
        current = q;
        segment = next;
    }
    if (shortcut && lastAbsorbed != nullptr) {
        for (Segment*& entry : q->segs)
            if (entry->other(q) == lastAbsorbed) {
                entry = s0;
                break;
            }
        s0->start = start;
        s0->end = q;
        s0->multiplicity = 1;
        s0->uses = 0;
        s0->onPath = false;
    }
    return q;
}

void JnDbConnectSegments::doShortcuts() {
    for (Point* p : mPoints) {
        progress(1);
        if (p->segs.size() == 2) continue;
        const std::vector<Segment*> incident = p->segs;
        for (Segment* s : incident) {
            // For the chain it absorbs; its head is not wanted here.
            if (s->interior.empty() && s->start != s->end) (void)get2SegPointsChainHead(p, s, true, false);
        }
    }
}

namespace {
// The number of a point's segments without cut mark, counted to two; with one, `only` is it.
int uncutCount(const JnDbConnectSegments::Point* p, bool singleEntryRule, JnDbConnectSegments::Segment*& only) {
    only = nullptr;
    if (singleEntryRule && p->segs.size() == 1) {
        only = p->segs[0];
        return 1;
    }
    int n = 0;
    for (JnDbConnectSegments::Segment* s : p->segs)
        if (!s->cut) {
            if (++n == 1) only = s;
            if (n == 2) break;
        }
    return n;
}
} // namespace

void JnDbConnectSegments::doCutBranches() {
    std::deque<Point*> queue;
    for (Point* p : mPoints) {
        progress(1);
        Segment* only = nullptr;
        if (uncutCount(p, true, only) == 1) queue.push_back(get2SegPointsChainHead(p, only, false, true));
    }
    while (!queue.empty()) {
        Point* p = queue.front();
        Segment* only = nullptr;
        if (uncutCount(p, false, only) == 1) queue.push_back(get2SegPointsChainHead(p, only, false, true));
        queue.pop_front();
    }
}

void JnDbConnectSegments::doClosedPoly() {
    struct Record {
        Point* point;
        Segment* via; // the segment by which the point was reached (the root: its first segment)
        Record* parent;
    };
    for (Point* v : mPoints) {
        progress(3);
        for (Segment* s : v->segs)
            if (s->start == s->end && s->uses < s->multiplicity) {
                mSolutions.push_back({s});
                s->uses = s->multiplicity;
            }
        if (v->interior) continue;
        bool anyUncut = false;
        for (Segment* s : v->segs) anyUncut = anyUncut || !s->cut;
        if (!anyUncut) continue;
        std::unordered_map<Point*, std::unique_ptr<Record>> records;
        records[v] = std::make_unique<Record>(Record{v, v->segs.empty() ? nullptr : v->segs[0], nullptr});
        std::deque<Point*> queue{v};
        bool found = false;
        while (!queue.empty() && !found) {
            Point* x = queue.front();
            Record* rx = records[x].get();
            for (Segment* s : x->segs) {
                if (s->cut || s->onPath || s->uses >= s->multiplicity) continue;
                Point* y = s->other(x);
                const auto ry = records.find(y);
                if (ry != records.end()) {
                    std::vector<Record*> ancestors;
                    for (Record* r = rx; r != nullptr; r = r->parent) ancestors.push_back(r);
                    auto isAncestor = [&](Record* r) {
                        return std::find(ancestors.begin(), ancestors.end(), r) != ancestors.end();
                    };
                    std::deque<Segment*> ring{s};
                    Record* r = ry->second.get();
                    while (r != nullptr && !isAncestor(r)) {
                        ring.push_back(r->via);
                        r = r->parent;
                    }
                    Record* meeting = r;
                    for (Record* a : ancestors) {
                        if (a == meeting) break;
                        ring.push_front(a->via);
                    }
                    bool full = false;
                    for (Segment* seg : ring) full = full || seg == nullptr || seg->uses >= seg->multiplicity;
                    if (full) continue;
                    addSolution(std::vector<Segment*>(ring.begin(), ring.end()));
                    found = true;
                    break;
                }
                queue.push_back(y);
                records[y] = std::make_unique<Record>(Record{y, s, rx});
                s->onPath = true;
            }
            queue.pop_front();
        }
        if (found)
            for (auto& [point, record] : records)
                if (record->via != nullptr) record->via->onPath = false;
    }
}

void JnDbConnectSegments::doPoly() {
    for (Point* p : mPoints)
        for (Segment* s : p->segs) s->onPath = false;
    struct Step {
        Point* point;
        size_t position;
    };
    for (Point* v : mPoints) {
        progress(3);
        Point* current = v;
        size_t position = 0;
        std::vector<Step> path;
        while (!current->interior) {
            size_t at = position;
            while (at < current->segs.size() &&
                   (current->segs[at]->onPath || current->segs[at]->uses >= current->segs[at]->multiplicity))
                ++at;
            if (at < current->segs.size()) {
                Segment* s = current->segs[at];
                path.push_back({current, at});
                s->onPath = true;
                current = s->other(current);
                position = 0;
                continue;
            }
            if (path.empty()) break;
            std::vector<Segment*> solution;
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                Segment* s = it->point->segs[it->position];
                if (s->uses >= s->multiplicity) break;
                solution.push_back(s);
            }
            if (!solution.empty()) addSolution(solution);
            const Step top = path.back();
            current = top.point;
            current->segs[top.position]->onPath = false;
            position = top.position + 1;
            path.pop_back();
            if (path.empty()) break;
        }
    }
}

const JnDbConnectSegments::Segment* JnDbConnectSegments::pairSegment(const KvGePoint3d& a, const KvGePoint3d& b,
                                                                     double& bulge) const {
    auto test = [&](const Segment* s) {
        if (s->firstStart.distanceTo(a) <= mTolerance && s->firstEnd.distanceTo(b) <= mTolerance) {
            bulge = s->bulge;
            return true;
        }
        if (s->firstEnd.distanceTo(a) <= mTolerance && s->firstStart.distanceTo(b) <= mTolerance) {
            bulge = -s->bulge;
            return true;
        }
        return false;
    };
    // The segments at the pair's first point, else any (the point may have moved).
    if (const Point* p = getPoint(a))
        for (const Segment* s : p->segs)
            if (test(s)) return s;
    for (const auto& s : mSegments)
        if (test(s.get())) return s.get();
    return nullptr;
}

bool JnDbConnectSegments::getNextSolution(KvArray<KvGePoint3d>& points, QzArray<double>& bulges,
                                          KvArray<KvDbObjectId>& ids, bool first) {
    if (first) mCursor = 0;
    points.removeAll();
    bulges.RemoveAll();
    ids.removeAll();
    if (mCursor >= mSolutions.size()) return false;
    const std::vector<Segment*>& solution = mSolutions[mCursor];
    Point* entry = solution[0]->start;
    if (solution.size() > 1) {
        const Segment* s0 = solution[0];
        const Segment* s1 = solution[1];
        entry = (s1->start == s0->end || s1->end == s0->end) ? s0->start : s0->end;
    }
    for (Segment* s : solution) {
        points.append(entry->pt);
        if (s->start == entry) {
            for (Point* p : s->interior) points.append(p->pt);
        } else {
            for (auto it = s->interior.rbegin(); it != s->interior.rend(); ++it) points.append((*it)->pt);
        }
        entry = s->other(entry);
        progress(2.0 * (s->interior.size() + 1));
    }
    points.append(entry->pt);
    removeUntoleratedSegments(points);
    ++mCursor;
    // One bulge and source id per point pair: the segment each pair came from.
    for (int i = 0; i + 1 < points.length(); ++i) {
        double bulge = 0;
        if (const Segment* s = pairSegment(points[i], points[i + 1], bulge)) {
            bulges.Add(bulge);
            ids.append(s->source);
        } else {
            bulges.Add(0);
            ids.append(KvDbObjectId());
        }
    }
    return mCursor < mSolutions.size();
}

void JnDbConnectSegments::removeUntoleratedSegments(KvArray<KvGePoint3d>& points) const {
    int n = points.length();
    if (n < 2) return;
    const bool closed = points[0].isEqualTo(points[n - 1]);
    int i = 0;
    while (i < n - 1) {
        if (QzDbGeometryUtils::compareDouble(points[i].distanceTo(points[i + 1]), mTolerance, 0) > 0) {
            ++i;
            continue;
        }
        const int previous = i > 0 ? i - 1 : (closed ? n - 2 : n - 1);
        const int next = i + 2 < n ? i + 2 : (closed ? 1 : 0);
        const KvGeLine2d before(KvGePoint2d(points[previous].x, points[previous].y),
                                KvGePoint2d(points[i].x, points[i].y));
        const KvGeLine2d after(KvGePoint2d(points[i + 1].x, points[i + 1].y),
                               KvGePoint2d(points[next].x, points[next].y));
        KvGePoint2d at;
        if (previous != i && next != i + 1 && before.intersectWith(after, at))
            points[i] = KvGePoint3d(at.x, at.y, points[i].z);
        points.removeAt(i + 1);
        --n;
    }
    if (closed && n > 0) points[n - 1] = points[0];
}

void JnDbConnectSegments::list() const {
    long total = 0;
    for (const Point* p : mPoints) {
        kvutPrintf(L"\n %ld, nr segs= %d", p->index, static_cast<int>(p->segs.size()));
        for (const Segment* s : p->segs) kvutPrintf(L"; %d", static_cast<int>(s->other(p)->index));
        total += static_cast<long>(p->segs.size());
    }
    kvutPrintf(L"\n nr points=%ld, nr segs = %ld", mPointCount, total);
}
