/// \file The segment graph of the 2D contour engine: identical segments removed,
/// collinear overlaps trimmed, every crossing split, and every node linked to the nodes
/// meeting its two ends.
#include "QzGeContour2dGraph.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "QzGeContourTols.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGePlanGrid.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace qz2d {
namespace {

bool boxesOverlap(const sTree* a, const sTree* b) {
    const double t = KvGeContext::gTol.equalPoint();
    return !(b->box[0] - t > a->box[2] || a->box[0] > b->box[2] + t || b->box[1] - t > a->box[3] ||
             a->box[1] > b->box[3] + t);
}

void setNodePoints(sTree* n) {
    n->ptS = n->seg->startPoint();
    n->ptE = n->seg->endPoint();
    n->kind = std::fabs(n->seg->bulge()) < qzcontour::kMinBulge ? 0 : 1;
    n->setBox();
}

// Cuts the segment at the point: the segment keeps the first part, the second part is
// returned as a new segment with the same source values (null when p is no inner point).
ZevaGeSegment2d* splitSegment(ZevaGeSegment2d* seg, const KvGePoint2d& p) {
    KvGeCurve2d* first = nullptr;
    KvGeCurve2d* second = nullptr;
    if (const KvGeCircArc2d* arc = seg->arc()) {
        arc->getSplitCurves(arc->paramOf(p), first, second);
    } else if (seg->line() != nullptr) {
        first = new KvGeLineSeg2d(seg->startPoint(), p);
        second = new KvGeLineSeg2d(p, seg->endPoint());
    }
    if (first == nullptr || second == nullptr) {
        delete first;
        delete second;
        return nullptr;
    }
    auto* rest = new ZevaGeSegment2d(*seg);
    seg->setCurve(first);
    rest->setCurve(second);
    return rest;
}

// Inserts a node for the segment right after `after`; `last` follows when it was `after`.
sTree* insertAfter(sTree* after, ZevaGeSegment2d* segment, sTree*& last) {
    sTree* tmp = nullptr;
    sTree* node = appendTreeNode(tmp, segment);
    node->next = after->next;
    after->next = node;
    if (last == after) last = node;
    return node;
}

double segmentParamOf(const QelGeSegment2d& seg, const KvGePoint2d& p) {
    return seg.curve() != nullptr ? seg.curve()->paramOf(p, KvGeContext::gTol) : 0.0;
}

bool isParallelOrConcentric(const QelGeSegment2d& a, const QelGeSegment2d& b, const KvGeTol& tol, bool straightOnly) {
    if (a.line() != nullptr && b.line() != nullptr) return a.line()->isParallelTo(*b.line(), tol);
    if (straightOnly || a.arc() == nullptr || b.arc() == nullptr) return false;
    const KvGePoint2d ca = a.arc()->center(), cb = b.arc()->center();
    return std::fabs(ca.x - cb.x) <= tol.equalPoint() && std::fabs(ca.y - cb.y) <= tol.equalPoint();
}

bool onCircle(const KvGeCircArc2d& arc, const KvGePoint2d& p, const KvGeTol& tol) {
    return std::fabs(arc.center().distanceTo(p) - arc.radius()) <= tol.equalPoint();
}

bool intersectLineSegments(const KvGeLineSeg2d& l1, const KvGeLineSeg2d& l2, KvGePoint2d& point, const KvGeTol& tol) {
    const KvGePoint2d p1 = l1.startPoint(), p2 = l1.endPoint(), p3 = l2.startPoint(), p4 = l2.endPoint();
    const KvGeVector2d u = p2 - p1, w = p4 - p3;
    const double eps = tol.equalPoint();
    if (u.length() < eps || w.length() < eps) return false;
    const double cross = u.crossProduct(w);
    if (std::fabs(cross) / (u.length() * w.length()) < tol.equalVector()) {
        // Parallel: the first point of a collinear overlap along the first segment.
        const KvGeVector2d dir = u / u.length();
        if (std::fabs(dir.crossProduct(p3 - p1)) > eps || std::fabs(dir.crossProduct(p4 - p1)) > eps) return false;
        const double len = u.length();
        const double a = std::max(0.0, std::min(dir.dotProduct(p3 - p1), dir.dotProduct(p4 - p1)));
        const double b = std::min(len, std::max(dir.dotProduct(p3 - p1), dir.dotProduct(p4 - p1)));
        if (a > b + eps) return false;
        point = p1 + dir * a;
        return true;
    }
    const double t = u.crossProduct(p1 - p3) / cross;
    point = p3 + w * t;
    auto within = [&](const KvGePoint2d& a, const KvGePoint2d& b) {
        return point.x > std::min(a.x, b.x) - eps && point.x < std::max(a.x, b.x) + eps &&
               point.y > std::min(a.y, b.y) - eps && point.y < std::max(a.y, b.y) + eps;
    };
    return within(p1, p2) && within(p3, p4);
}

int intersectCurves(const KvGeCurve2d& c1, const KvGeCurve2d& c2, KvGePoint2d& p1, KvGePoint2d& p2) {
    const KvGeTol& tol = KvGeContext::gTol;
    int n = 0;
    if (c1.type() == KvGe::kLineSeg2d && c2.type() == KvGe::kLineSeg2d)
        return intersectLineSegments(static_cast<const KvGeLineSeg2d&>(c1), static_cast<const KvGeLineSeg2d&>(c2), p1,
                                     tol)
                   ? 1
                   : 0;
    if (c1.isKindOf(KvGe::kLinearEnt2d)) {
        const auto& l = static_cast<const KvGeLinearEnt2d&>(c1);
        if (c2.isKindOf(KvGe::kLinearEnt2d))
            return l.intersectWith(static_cast<const KvGeLinearEnt2d&>(c2), p1, tol) ? 1 : 0;
        if (c2.type() == KvGe::kCircArc2d) static_cast<const KvGeCircArc2d&>(c2).intersectWith(l, n, p1, p2, tol);
        return n;
    }
    if (c1.type() != KvGe::kCircArc2d) return 0;
    const auto& a = static_cast<const KvGeCircArc2d&>(c1);
    if (c2.isKindOf(KvGe::kLinearEnt2d)) {
        a.intersectWith(static_cast<const KvGeLinearEnt2d&>(c2), n, p1, p2, tol);
        return n;
    }
    if (c2.type() != KvGe::kCircArc2d) return 0;
    const auto& b = static_cast<const KvGeCircArc2d&>(c2);
    if (a.center().isEqualTo(b.center(), tol) && std::fabs(a.radius() - b.radius()) <= tol.equalPoint()) return 0;
    a.intersectWith(b, n, p1, p2, tol);
    return n;
}

int intersectSegments(const QelGeSegment2d& a, const QelGeSegment2d& b, KvGePoint2d& p1, KvGePoint2d& p2) {
    if (a.line() != nullptr && b.line() != nullptr) {
        const KvGePoint2d as = a.startPoint(), ae = a.endPoint(), bs = b.startPoint(), be = b.endPoint();
        const double t = KvGeContext::gTol.equalPoint();
        auto eq = [t](const KvGePoint2d& x, const KvGePoint2d& y) {
            return std::fabs(x.x - y.x) <= t && std::fabs(x.y - y.y) <= t;
        };
        if ((eq(as, bs) && eq(ae, be)) || (eq(as, be) && eq(ae, bs))) {
            p1 = bs;
            return 1;
        }
    }
    if (a.curve() == nullptr || b.curve() == nullptr) return 0;
    return intersectCurves(*a.curve(), *b.curve(), p1, p2);
}

bool trimCollinearOverlap(sTree* s, sTree* t) {
    const KvGeTol& tol = KvGeContext::gTol;
    const KvGePoint2d sS = s->ptS, sE = s->ptE, tS = t->ptS, tE = t->ptE;
    auto inner = [&](const sTree* on, const KvGePoint2d& p) {
        return isOnSegment(*on->seg, p, tol) && !samePoint(p, on->ptS) && !samePoint(p, on->ptE);
    };
    const bool A = inner(s, tS), B = inner(s, tE), C = inner(t, sS), D = inner(t, sE);
    if (A && B) return false;
    if (C && D) {
        s->kind = -1;
        return false;
    }
    KvGePoint2d ns = sS, ne = sE;
    if (A && (C || samePoint(sS, tE))) ns = tS;
    else if (B && (C || samePoint(sS, tS))) ns = tE;
    if (A && (D || samePoint(sE, tE))) ne = tS;
    else if (B && (D || samePoint(sE, tS))) ne = tE;
    if (!samePoint(ns, sS)) s->seg->setStartPoint(ns);
    if (!samePoint(ne, sE)) s->seg->setEndPoint(ne);
    s->ptS = ns;
    s->ptE = ne;
    s->setBox();
    return true;
}

bool splitAtIntersection(sTree* s, sTree* t, sTree*& lastS, sTree*& lastT) {
    KvGePoint2d p1, p2;
    const int count = intersectSegments(*s->seg, *t->seg, p1, p2);
    if (count <= 0) return false;
    auto splitPoint = [&](const sTree* n) {
        const bool p1End = samePoint(p1, n->ptS) || samePoint(p1, n->ptE);
        const bool p2End = samePoint(p2, n->ptS) || samePoint(p2, n->ptE);
        if (count == 2 && !p2End && (p1End || segmentParamOf(*n->seg, p1) > segmentParamOf(*n->seg, p2))) return p2;
        return p1;
    };
    bool split = false;
    for (sTree* n : {s, t}) {
        const KvGePoint2d p = splitPoint(n);
        if (samePoint(p, n->ptS) || samePoint(p, n->ptE)) continue;
        ZevaGeSegment2d* rest = splitSegment(n->seg, p);
        if (rest == nullptr) continue;
        insertAfter(n, rest, n == s ? lastS : lastT);
        n->ptE = p;
        n->setBox();
        split = true;
    }
    return split;
}

// The crossing test of one pair of nodes, shared by the loose segments and the chains.
// False when `s` was removed (the caller goes on with the next `s`).
bool crossPair(sTree* s, sTree* t, bool straightOnly, sTree*& lastS, sTree*& lastT) {
    const KvGeTol& tol = KvGeContext::gTol;
    if (isParallelOrConcentric(*s->seg, *t->seg, tol, straightOnly)) {
        if (isOverlapping(*s->seg, *t->seg, tol, straightOnly) && !trimCollinearOverlap(s, t) && s->removed())
            return false;
    } else {
        (void)splitAtIntersection(s, t, lastS, lastT);
    }
    return true;
}

void unlinkNeighbour(std::vector<sTree*>& list, const sTree* n) {
    list.erase(std::remove(list.begin(), list.end(), n), list.end());
}

struct Chain {
    sTree* first = nullptr;
    sTree* last = nullptr;
    double box[4] = {0, 0, 0, 0};
    void setBox() {
        box[0] = box[1] = 1e308;
        box[2] = box[3] = -1e308;
        for (sTree* n = first; n != nullptr; n = n->next) {
            box[0] = std::min(box[0], n->box[0]);
            box[1] = std::min(box[1], n->box[1]);
            box[2] = std::max(box[2], n->box[2]);
            box[3] = std::max(box[3], n->box[3]);
            if (n == last) break;
        }
    }
    KvGePlanGrid::Box gridBox() const { return {box[0], box[1], box[2], box[3]}; }
    bool overlaps(const Chain& o) const {
        const double t = KvGeContext::gTol.equalPoint();
        return !(o.box[0] - t > box[2] || box[0] > o.box[2] + t || o.box[1] - t > box[3] || box[1] > o.box[3] + t);
    }
};

// Grid of end points: the nodes whose ends may meet a point (a prefilter of the exact
// comparisons; the cell is far larger than the tolerance).
class EndPointGrid {
public:
    explicit EndPointGrid(double cell) : mCell(cell) {}
    void add(const KvGePoint2d& p, int index) { mCells[key(cellOf(p.x), cellOf(p.y))].push_back(index); }
    template <typename F>
    void near(const KvGePoint2d& p, F&& f) const {
        const long long cx = cellOf(p.x), cy = cellOf(p.y);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                auto it = mCells.find(key(cx + dx, cy + dy));
                if (it != mCells.end())
                    for (int i : it->second) f(i);
            }
    }

private:
    long long cellOf(double v) const { return static_cast<long long>(std::floor(v / mCell)); }
    static long long key(long long x, long long y) { return x * 73856093LL ^ y * 19349663LL; }
    double mCell;
    std::unordered_map<long long, std::vector<int>> mCells;
};

} // namespace

sTree::~sTree() { delete seg; }

TreeList::TreeList() { root = appendTreeNode(last, nullptr); }
TreeList::~TreeList() { deleteTreeNodes(root, last); }

void sTree::setBox() {
    KvGePoint2d lo, hi;
    if (seg != nullptr) seg->getExtents(lo, hi);
    box[0] = lo.x;
    box[1] = lo.y;
    box[2] = hi.x;
    box[3] = hi.y;
}

bool isCurvedSegment(const QelGeSegment2d& seg) { return seg.isArc(); }

KvGePoint2d segmentMidPoint(const QelGeSegment2d& seg) {
    if (seg.line() != nullptr) {
        const KvGePoint2d s = seg.startPoint(), e = seg.endPoint();
        return KvGePoint2d((s.x + e.x) / 2, (s.y + e.y) / 2);
    }
    return seg.midPoint();
}

bool isOnSegment(const QelGeSegment2d& seg, const KvGePoint2d& p, const KvGeTol& tol) {
    if (seg.arc() != nullptr) return seg.arc()->isOn(p, tol);
    if (seg.line() == nullptr) return false;
    const KvGePoint2d s = seg.startPoint(), e = seg.endPoint();
    const double t = tol.equalPoint();
    if (p.x < std::min(s.x, e.x) - t || p.x > std::max(s.x, e.x) + t || p.y < std::min(s.y, e.y) - t ||
        p.y > std::max(s.y, e.y) + t)
        return false;
    const double len = s.distanceTo(e);
    const double f = len > 0 ? std::min(1.0, std::max(0.0, s.distanceTo(p) / len)) : 0.0;
    return (s + (e - s) * f).isEqualTo(p, tol);
}

bool isOverlapping(const QelGeSegment2d& a, const QelGeSegment2d& b, const KvGeTol& tol, bool straightOnly) {
    if (a.line() != nullptr && b.line() != nullptr) return a.line()->isColinearTo(*b.line(), tol);
    if (straightOnly || a.arc() == nullptr || b.arc() == nullptr) return false;
    const KvGeCircArc2d &ca = *a.arc(), &cb = *b.arc();
    return onCircle(ca, b.startPoint(), tol) && onCircle(ca, b.endPoint(), tol) && onCircle(ca, b.midPoint(), tol) &&
           onCircle(cb, a.startPoint(), tol) && onCircle(cb, a.endPoint(), tol) && onCircle(cb, a.midPoint(), tol);
}

sTree* appendTreeNode(sTree*& last, ZevaGeSegment2d* segment) {
    auto* node = new sTree;
    if (last != nullptr) {
        node->next = last->next;
        last->next = node;
    }
    last = node;
    if (segment != nullptr) {
        node->seg = segment;
        setNodePoints(node);
    }
    return node;
}

void buildSegmentTree(const QelGeProfile* profile, sTree* root, sTree*& last) {
    Chain loose;
    if (root->next != nullptr) {
        for (sTree* s = root->next; s != nullptr; s = s->next) {
            if (s->kind != 0) continue;
            for (sTree* t = root->next; t != nullptr; t = t->next) {
                if (t == s || t->kind != 0 || !boxesOverlap(s, t)) continue;
                if ((samePoint(s->ptS, t->ptS) && samePoint(s->ptE, t->ptE)) ||
                    (samePoint(s->ptS, t->ptE) && samePoint(s->ptE, t->ptS)))
                    t->kind = -1;
            }
        }
        for (sTree* s = root->next; s != nullptr; s = s->next) {
            if (s->removed()) continue;
            for (sTree* t = root->next; t != nullptr; t = t->next) {
                if (t == s || t->removed() || !boxesOverlap(s, t)) continue;
                if (!crossPair(s, t, true, last, last)) break;
            }
        }
        loose.first = root->next;
        loose.last = last;
    }
    if (profile == nullptr) return;

    std::vector<Chain> chains;
    for (int r = 0; r < profile->numRings(); ++r) {
        const QelGeRing* ring = profile->ringAt(r);
        if (ring->numSegments() < 2) continue;
        Chain c;
        sTree* head = nullptr;
        sTree* tail = appendTreeNode(head, nullptr);
        std::unique_ptr<sTree> headOwner(head);
        for (int i = 0; i < ring->numSegments(); ++i) {
            auto* seg = new ZevaGeSegment2d(0.0, KvDbObjectId());
            seg->copyFrom(*ring->segmentAt(i));
            appendTreeNode(tail, seg);
        }
        c.first = head->next;
        c.last = tail;
        head->next = nullptr;
        chains.push_back(c);
    }
    if (loose.first != nullptr) {
        root->next = nullptr;
        auto pos =
            std::find_if(chains.begin(), chains.end(), [](const Chain& c) { return c.first->seg->crtId().isNull(); });
        chains.insert(pos, loose);
    }
    // The chains' boxes do not change while they are split: an index of them names, for
    // each chain, the chains it can cross, taken in list order.
    KvGePlanGrid chainGrid;
    for (size_t l = 0; l < chains.size(); ++l) {
        chains[l].setBox();
        chainGrid.insert(l, chains[l].gridBox());
    }
    const double tol = KvGeContext::gTol.equalPoint();
    for (size_t l = 0; l < chains.size(); ++l) {
        std::vector<std::uint64_t> crossable = chainGrid.query(chains[l].gridBox().grownBy(tol));
        std::sort(crossable.begin(), crossable.end());
        for (const std::uint64_t j : crossable) {
            if (l == j || !chains[l].overlaps(chains[j])) continue;
            for (sTree* s = chains[l].first; s != nullptr; s = s->next) {
                if (s->removed()) continue;
                for (sTree* t = chains[j].first; t != nullptr; t = t->next) {
                    if (t->removed() || !boxesOverlap(s, t)) continue;
                    if (!crossPair(s, t, false, chains[l].last, chains[j].last)) break;
                }
            }
        }
    }
    sTree* tail = root;
    for (Chain& c : chains) {
        tail->next = c.first;
        tail = c.last;
    }
    last = tail;
}

void connectTreeNodes(sTree* root) {
    // Degenerate and removed nodes leave the list before any contact is recorded.
    std::vector<sTree*> nodes;
    for (sTree* prev = root; prev->next != nullptr;) {
        sTree* t = prev->next;
        if (t->seg != nullptr && !t->removed() && samePoint(t->ptS, t->ptE)) t->kind = -1;
        if (t->seg == nullptr || t->removed()) {
            prev->next = t->next;
            delete t;
            continue;
        }
        nodes.push_back(t);
        prev = t;
    }
    for (sTree* t : nodes) {
        t->dirS = (t->ptE - t->ptS).normal();
        t->dirE = (t->ptS - t->ptE).normal();
        t->dir2S = t->dirS;
        t->dir2E = t->dirE;
        const KvGeCircArc2d* arc = t->seg->arc();
        if (t->kind != 1 || arc == nullptr) continue;
        const bool cw = arc->isClockWise();
        const KvGePoint2d c = arc->center();
        const KvGePoint2d A = cw ? t->ptS : t->ptE, B = cw ? t->ptE : t->ptS;
        double sweep = std::atan2(A.y - c.y, A.x - c.x) - std::atan2(B.y - c.y, B.x - c.x);
        if (sweep < 0) sweep += KvGe::kTwoPi;
        const double half = sweep * (cw ? 0.5 : -0.5);
        t->dirE.rotateBy(-half);
        t->dirS.rotateBy(half);
        t->dir2S = t->dirS;
        t->dir2E = t->dirE;
        const double g = (KvGe::kHalfPi - std::atan(arc->radius())) * (cw ? 1.0 : -1.0);
        t->dir2E.rotateBy(g);
        t->dir2S.rotateBy(-g);
    }
    // Contacts between ends; candidates come from a grid of end points, compared in list
    // order so that every neighbour array keeps the order of the list.
    double extent = 1.0;
    for (sTree* t : nodes)
        extent =
            std::max({extent, std::fabs(t->box[0]), std::fabs(t->box[1]), std::fabs(t->box[2]), std::fabs(t->box[3])});
    EndPointGrid grid(std::max(extent * 1e-6, KvGeContext::gTol.equalPoint() * 4));
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        grid.add(nodes[i]->ptS, i);
        grid.add(nodes[i]->ptE, i);
    }
    std::vector<char> dead(nodes.size(), 0);
    std::vector<int> cand;
    for (int i = 0; i < static_cast<int>(nodes.size()); ++i) {
        if (dead[i]) continue;
        sTree* T = nodes[i];
        cand.clear();
        auto collect = [&](int k) {
            if (k > i && !dead[k]) cand.push_back(k);
        };
        grid.near(T->ptS, collect);
        grid.near(T->ptE, collect);
        std::sort(cand.begin(), cand.end());
        cand.erase(std::unique(cand.begin(), cand.end()), cand.end());
        for (int k : cand) {
            sTree* C = nodes[k];
            const bool ss = samePoint(T->ptS, C->ptS), ee = samePoint(T->ptE, C->ptE);
            const bool se = samePoint(T->ptS, C->ptE), es = samePoint(T->ptE, C->ptS);
            const double bt = T->seg->bulge(), bc = C->seg->bulge();
            const bool sameCurve = (T->kind == 0 && C->kind == 0) ||
                                   (ss && ee && std::fabs(bt - bc) < qzcontour::kMinBulge) ||
                                   (se && es && std::fabs(bt + bc) < qzcontour::kMinBulge);
            if (((ss && ee) || (se && es)) && sameCurve) {
                dead[k] = 1;
                continue;
            }
            if (ss || se) T->nbS.push_back(C);
            if (ee || es) T->nbE.push_back(C);
            if (ss || es) C->nbS.push_back(T);
            if (ee || se) C->nbE.push_back(T);
        }
    }
    sTree* prev = root;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (dead[i]) {
            // A duplicate may have been recorded by earlier nodes before it was found.
            for (sTree* n : nodes[i]->nbS) {
                unlinkNeighbour(n->nbS, nodes[i]);
                unlinkNeighbour(n->nbE, nodes[i]);
            }
            for (sTree* n : nodes[i]->nbE) {
                unlinkNeighbour(n->nbS, nodes[i]);
                unlinkNeighbour(n->nbE, nodes[i]);
            }
            delete nodes[i];
            continue;
        }
        prev->next = nodes[i];
        prev = nodes[i];
    }
    prev->next = nullptr;
}

bool removeOpenTreeNodes(sTree* root) {
    bool any = false;
    for (sTree* prev = root; prev->next != nullptr;) {
        sTree* t = prev->next;
        if (!t->nbS.empty() && !t->nbE.empty() && !t->removed()) {
            prev = t;
            continue;
        }
        for (auto* list : {&t->nbS, &t->nbE})
            for (sTree* n : *list) {
                unlinkNeighbour(n->nbS, t);
                unlinkNeighbour(n->nbE, t);
            }
        prev->next = t->next;
        delete t;
        any = true;
    }
    return any;
}

void deleteTreeNodes(sTree*& root, sTree*& last) {
    while (root != nullptr) {
        sTree* next = root->next;
        delete root;
        root = next;
    }
    last = nullptr;
}

} // namespace qz2d
