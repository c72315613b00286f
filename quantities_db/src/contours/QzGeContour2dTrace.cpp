/// \file Face tracing of the 2D contour engine: at every node end the segments meeting
/// there are ordered by their turn, walks that always take the sharpest right turn go
/// round one face each, and the nodes of a walk become rings, cut at the vertices where
/// the walk touches itself.
#include <algorithm>
#include <cmath>
#include <memory>

#include "QzGeContour2dGraph.h"
#include "QzGeTolScope.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelprofile/QelGeRing.h"

namespace qz2d {
namespace {

constexpr double kAngleTie = 1e-10;
constexpr double kTouchTol = 0.00001;
constexpr double kLoopTol = 1e-6;

// Counter-clockwise angle from one direction to another in [0, 2π); a value just below
// 2π counts as 0.
double turnAngle(const KvGeVector2d& from, const KvGeVector2d& to) {
    double a = std::atan2(from.crossProduct(to), from.dotProduct(to));
    if (a < 0) a += KvGe::kTwoPi;
    if (a > KvGe::kTwoPi - kAngleTie) a = 0;
    return a;
}

// The first meeting point of a segment with a circle (false when there is none).
bool intersectSegmentWithCircle(const QelGeSegment2d& seg, const KvGeCircArc2d& circle, KvGePoint2d& p) {
    int n = 0;
    KvGePoint2d p1, p2;
    if (const KvGeLineSeg2d* l = seg.line()) circle.intersectWith(*l, n, p1, p2);
    else if (const KvGeCircArc2d* a = seg.arc()) circle.intersectWith(*a, n, p1, p2);
    if (n <= 0) return false;
    p = p1;
    return true;
}

// Orders two candidates that leave a point in the same direction by where they are
// after a short way: 1 with the angles of both candidates' points seen from the
// node's, 3 when a segment misses the small circle (then the second angles decide).
int breakTangentTie(const sTree* T, const KvGePoint2d& at, const sTree* d, const sTree* m, double& a, double& b) {
    a = b = 0;
    double r = 1e308;
    for (const sTree* n : {T, d, m}) r = std::min(r, std::min(n->seg->length(), n->ptS.distanceTo(n->ptE)));
    const KvGeCircArc2d circle(at, r / 2);
    KvGePoint2d pt, pd, pm;
    if (!intersectSegmentWithCircle(*T->seg, circle, pt) || !intersectSegmentWithCircle(*d->seg, circle, pd) ||
        !intersectSegmentWithCircle(*m->seg, circle, pm))
        return 3;
    a = turnAngle(pt - at, pd - at);
    b = turnAngle(pt - at, pm - at);
    return 1;
}

// Which end of N meets the end of T at point X: 0 start, 1 end, -1 both or neither.
int meetingEnd(const sTree* N, const sTree* T, const KvGePoint2d& X) {
    const bool inS = std::find(N->nbS.begin(), N->nbS.end(), T) != N->nbS.end();
    const bool inE = std::find(N->nbE.begin(), N->nbE.end(), T) != N->nbE.end();
    if (inS && inE) {
        const bool s = samePoint(X, N->ptS), e = samePoint(X, N->ptE);
        return s == e ? -1 : (s ? 0 : 1);
    }
    return inS == inE ? -1 : (inS ? 0 : 1);
}

void exclude(sTree* n) { n->markS = n->markE = 1; }

void chooseAtEnd(sTree* T, bool atEnd) {
    std::vector<sTree*>& nb = atEnd ? T->nbE : T->nbS;
    const KvGePoint2d X = atEnd ? T->ptE : T->ptS;
    const KvGeVector2d& ref = atEnd ? T->dirE : T->dirS;
    const KvGeVector2d& ref2 = atEnd ? T->dir2E : T->dir2S;
    if (nb.size() > 1) {
        T->angle = T->angle2 = 0;
        for (int i = static_cast<int>(nb.size()) - 1; i >= 0; --i) {
            sTree* N = nb[static_cast<size_t>(i)];
            const int end = meetingEnd(N, T, X);
            if (end < 0) {
                exclude(N);
                nb.erase(nb.begin() + i);
                continue;
            }
            N->angle = turnAngle(ref, end == 0 ? N->dirS : N->dirE);
            N->angle2 = turnAngle(ref2, end == 0 ? N->dir2S : N->dir2E);
        }
    }
    sTree*& first = atEnd ? T->firstE : T->firstS;
    sTree*& last = atEnd ? T->lastE : T->lastS;
    if (nb.empty()) return;
    first = last = nb[0];
    auto tied = [](double x, double y, double z) {
        return std::fabs(x - y) <= kAngleTie || std::fabs(x - z) <= kAngleTie || std::fabs(y - z) <= kAngleTie;
    };
    for (size_t i = 1; i < nb.size(); ++i) {
        sTree* d = nb[i];
        double a = 0, b = 0;
        int k = T->kind + d->kind + first->kind;
        if (k == 1 || k == 2) {
            if (tied(0.0, d->angle, first->angle)) {
                k = breakTangentTie(T, X, d, first, a, b);
                if (k == 1 && b > a) first = d;
            } else {
                k = 0;
            }
        }
        if ((k == 0 && d->angle < first->angle) || (k == 3 && d->angle2 < first->angle2)) first = d;

        k = T->kind + d->kind + last->kind;
        if (k == 1 || k == 2) {
            if (tied(0.0, d->angle, last->angle)) {
                k = breakTangentTie(T, X, d, last, a, b);
                if (k == 1 && a > b) last = d;
            } else {
                k = 0;
            }
        }
        if ((k == 0 && d->angle > last->angle) || (k == 3 && d->angle2 > last->angle2)) last = d;
    }
}

// One walk: always the sharpest right turn, on as long as the next node takes the
// current one as its sharpest left turn. A loop, not a recursion per node, so that the
// length of a face never limits the stack.
void walkTreeNodes(sTree* T, bool leaveEnd, std::vector<sTree*>& roomNodes, int visitNumber) {
    while (T != nullptr) {
        int& mark = leaveEnd ? T->markE : T->markS;
        if (mark >= 1) return;
        mark = visitNumber;
        roomNodes.push_back(T);
        sTree* next = leaveEnd ? T->firstE : T->firstS;
        if (next == nullptr) return;
        bool entersAtStart = next->lastS == T;
        bool entersAtEnd = next->lastE == T;
        if (entersAtStart && entersAtEnd && (T->kind == 1 || next->kind == 1)) {
            if (!leaveEnd) entersAtStart = false;
            else entersAtEnd = false;
        }
        if (entersAtStart == entersAtEnd) return;
        T = next;
        leaveEnd = entersAtStart; // entered at its start, left through its end
    }
}

bool sameLoopPoint(const KvGePoint2d& a, const KvGePoint2d& b) {
    return std::fabs(a.x - b.x) <= kLoopTol && std::fabs(a.y - b.y) <= kLoopTol;
}

void deleteSegments(std::vector<ZevaGeSegment2d*>& segs) {
    for (ZevaGeSegment2d* s : segs) delete s;
    segs.clear();
}

// Lets the previous segment run on to the end of the next one (same line or circle).
void extendTo(ZevaGeSegment2d* prev, const ZevaGeSegment2d* seg) {
    if (prev->arc() != nullptr) {
        auto* arc = new KvGeCircArc2d();
        if (arc->set(prev->startPoint(), prev->endPoint(), seg->endPoint())) {
            prev->setCurve(arc);
            return;
        }
        delete arc;
    }
    prev->setEndPoint(seg->endPoint());
}

bool makeRingFromSegments(std::vector<ZevaGeSegment2d*>& segs, QelGeRing*& ring) {
    if (segs.size() < 2) return false;
    if (segs.size() > 2) {
        size_t prev = segs.size() - 1;
        for (size_t i = 0; i < segs.size();) {
            ZevaGeSegment2d* seg = segs[i];
            ZevaGeSegment2d* p = segs[prev];
            if (p != seg && p->crtId() == seg->crtId() && isOverlapping(*p, *seg, KvGeContext::gTol, false)) {
                extendTo(p, seg);
                delete seg;
                segs.erase(segs.begin() + static_cast<long>(i));
                if (prev > i) --prev;
                if (segs.size() < 2) return false;
                if (segs.size() == 2 && segs[0]->arc() != nullptr) break;
                continue;
            }
            prev = i;
            ++i;
        }
    }
    auto r = std::make_unique<QelGeRing>();
    for (ZevaGeSegment2d* s : segs) (void)r->appendSegment(s);
    segs.clear();
    ring = r.release();
    return true;
}

void splitIntoSimpleRings(std::vector<ZevaGeSegment2d*>& segs, std::vector<QelGeRing*>& rings) {
    const bool anyArc =
        std::any_of(segs.begin(), segs.end(), [](const ZevaGeSegment2d* s) { return s->arc() != nullptr; });
    if (segs.size() > 2 || (segs.size() == 2 && anyArc)) {
        int repeated = -1;
        for (size_t i = 0; i < segs.size() && repeated < 0; ++i)
            for (size_t j = i + 1; j < segs.size(); ++j)
                if (sameLoopPoint(segs[i]->startPoint(), segs[j]->startPoint())) {
                    repeated = static_cast<int>(i);
                    break;
                }
        if (repeated >= 0) {
            std::rotate(segs.begin(), segs.begin() + repeated, segs.end());
            size_t pos = 0;
            while (pos < segs.size()) {
                const KvGePoint2d v = segs[pos]->startPoint();
                std::vector<ZevaGeSegment2d*> loop;
                do {
                    loop.push_back(segs[pos]);
                    segs[pos++] = nullptr;
                } while (pos < segs.size() && !sameLoopPoint(segs[pos]->startPoint(), v));
                if (loop.size() > 1) loop.back()->setEndPoint(v);
                splitIntoSimpleRings(loop, rings);
            }
            segs.clear();
        } else {
            QelGeRing* ring = nullptr;
            if (makeRingFromSegments(segs, ring)) rings.push_back(ring);
        }
    }
    deleteSegments(segs);
}

void makeRingsFromNodes(const std::vector<sTree*>& roomNodes, std::vector<QelGeRing*>& rings) {
    if (roomNodes.size() < 2) return;
    const sTree* firstNode = roomNodes.front();
    const sTree* lastNode = roomNodes.back();
    KvGePoint2d cur;
    if (samePoint(firstNode->ptS, lastNode->ptS) || samePoint(firstNode->ptS, lastNode->ptE)) cur = firstNode->ptS;
    else if (samePoint(firstNode->ptE, lastNode->ptS) || samePoint(firstNode->ptE, lastNode->ptE)) cur = firstNode->ptE;
    else return;
    std::vector<ZevaGeSegment2d*> segs;
    for (const sTree* n : roomNodes) {
        const KvGePoint2d ptS = cur;
        const KvGePoint2d ptE = samePoint(ptS, n->ptS) ? n->ptE : n->ptS;
        cur = ptE;
        auto* seg = new ZevaGeSegment2d(n->seg->height(), n->seg->crtId());
        KvGeCurve2d* curve = nullptr;
        if (n->kind == 1) {
            auto* arc = new KvGeCircArc2d();
            if (arc->set(ptS, segmentMidPoint(*n->seg), ptE) && samePoint(arc->startPoint(), ptS) &&
                samePoint(arc->endPoint(), ptE))
                curve = arc;
            else delete arc;
        }
        seg->setCurve(curve != nullptr ? curve : new KvGeLineSeg2d(ptS, ptE));
        segs.push_back(seg);
    }
    if (!samePoint(segs.back()->endPoint(), segs.front()->startPoint())) {
        deleteSegments(segs);
        return;
    }
    {
        // Vertices lying on the inside of another segment of the chain: cut it there.
        QzGeTolScope touch(kTouchTol);
        const KvGeTol& tol = KvGeContext::gTol;
        for (size_t i = 0; i < segs.size(); ++i) {
            for (bool again = true; again;) {
                again = false;
                ZevaGeSegment2d* si = segs[i];
                for (size_t j = 0; j < segs.size(); ++j) {
                    if (j == i) continue;
                    const KvGePoint2d p = segs[j]->startPoint();
                    if (samePoint(p, si->startPoint()) || samePoint(p, si->endPoint()) || !isOnSegment(*si, p, tol))
                        continue;
                    const KvGePoint2d q = si->curve()->closestPointTo(p);
                    auto* rest = new ZevaGeSegment2d(*si);
                    if (const KvGeCircArc2d* arc = si->arc()) {
                        KvGeCurve2d *c1 = nullptr, *c2 = nullptr;
                        arc->getSplitCurves(arc->paramOf(q), c1, c2);
                        if (c1 == nullptr || c2 == nullptr) {
                            delete c1;
                            delete c2;
                            delete rest;
                            continue;
                        }
                        si->setCurve(c1);
                        rest->setCurve(c2);
                    } else {
                        rest->setCurve(new KvGeLineSeg2d(q, si->endPoint()));
                        si->setCurve(new KvGeLineSeg2d(si->startPoint(), q));
                    }
                    segs.insert(segs.begin() + static_cast<long>(i) + 1, rest);
                    const size_t jj = j > i ? j + 1 : j;
                    segs[jj]->setStartPoint(q);
                    segs[jj == 0 ? segs.size() - 1 : jj - 1]->setEndPoint(q);
                    again = true;
                    break;
                }
            }
        }
    }
    splitIntoSimpleRings(segs, rings);
}

void resetVisitMarks(int visitNumber, const std::vector<sTree*>& nodes) {
    for (sTree* n : nodes) {
        if (n->markS == visitNumber) n->markS = -1;
        if (n->markE == visitNumber) n->markE = -1;
    }
}

} // namespace

void chooseTreeNeighbours(sTree* root) {
    for (sTree* T = root->next; T != nullptr; T = T->next) {
        chooseAtEnd(T, false);
        chooseAtEnd(T, true);
    }
    for (sTree* T = root->next; T != nullptr; T = T->next) {
        if (T->firstS == nullptr || T->lastS == nullptr || T->firstE == nullptr || T->lastE == nullptr) exclude(T);
        T->nbS.clear();
        T->nbE.clear();
    }
}

void traceFaces(sTree* root, bool repeatGuard, const std::function<void(QelGeRing*)>& accept) {
    int visitNumber = 0;
    const sTree* previous = nullptr;
    int repeats = 0;
    // Nodes before the scan start have no unwalked end; a released walk restarts the scan.
    sTree* scanFrom = root->next;
    std::vector<sTree*> roomNodes;
    std::vector<QelGeRing*> rings;
    while (root->next != nullptr) {
        ++visitNumber;
        sTree* N = scanFrom;
        while (N != nullptr && N->markS != -1 && N->markE != -1) N = N->next;
        scanFrom = N;
        if (N == nullptr) break;
        if (repeatGuard) {
            repeats = N == previous ? repeats + 1 : 0;
            previous = N;
            if (repeats == 4) {
                if (N->markS < 1) N->markS = visitNumber;
                else N->markE = visitNumber;
                continue;
            }
        }
        const bool continueWithEnd = N->markS >= 1;
        roomNodes.clear();
        walkTreeNodes(N, continueWithEnd, roomNodes, visitNumber);
        rings.clear();
        makeRingsFromNodes(roomNodes, rings);
        int kept = 0;
        for (int i = static_cast<int>(rings.size()) - 1; i >= 0; --i) {
            QelGeRing* ring = rings[static_cast<size_t>(i)];
            if (!isPolygonRing(*ring)) {
                delete ring;
                continue;
            }
            ++kept;
            if (roomNodes.size() == 2 && !continueWithEnd) ring->reverse();
            accept(ring);
        }
        if (kept == 0 && !roomNodes.empty()) {
            roomNodes.erase(roomNodes.begin());
            resetVisitMarks(visitNumber, roomNodes);
            if (!roomNodes.empty()) scanFrom = root->next;
        }
    }
}

} // namespace qz2d
