/// \file Profiles: ring lists, measures, point location, booleans, clipping by lines.

#include <qelprofile/QelGeProfile.h>

#include "OwnedList.h"
#include "ProfileBoolean.h"

#include <algorithm>
#include <cmath>
#include <memory>

QelGeProfile::QelGeProfile(const QelGeProfile& o) : name_(o.name_) {
    for (auto* r : o.rings_) rings_.append(r->clone());
}
QelGeProfile& QelGeProfile::operator=(const QelGeProfile& o) {
    if (this == &o) return *this;
    removeAllRings();
    for (auto* r : o.rings_) rings_.append(r->clone());
    name_ = o.name_;
    return *this;
}
QelGeProfile::~QelGeProfile() { removeAllRings(); }
using namespace qelprofile_detail;

QelGeRing* QelGeProfile::ringAt(int i) { return ownedAt<QelGeRing>(rings_, i); }
const QelGeRing* QelGeProfile::ringAt(int i) const { return ownedAt<QelGeRing>(rings_, i); }
Korv::ErrorStatus QelGeProfile::appendRing(QelGeRing* r) { return appendOwned(rings_, r); }
Korv::ErrorStatus QelGeProfile::appendRing(const QelGeRing& r) { return appendRing(r.clone()); }
Korv::ErrorStatus QelGeProfile::insertRingAt(int i, QelGeRing* r) { return insertOwnedAt(rings_, i, r); }
void QelGeProfile::appendRings(const QelGeProfile& o) {
    if (&o == this) {
        QelGeProfile copy(o);
        appendRings(copy);
        return;
    }
    for (auto* r : o.rings_) rings_.append(r->clone());
}
QelGeRing* QelGeProfile::detachRingAt(int i) { return detachOwnedAt<QelGeRing>(rings_, i); }
Korv::ErrorStatus QelGeProfile::removeRingAt(int i) { return removeOwnedAt<QelGeRing>(rings_, i); }
void QelGeProfile::removeAllRings() { removeAllOwned(rings_); }
void QelGeProfile::renumberRings() {
    for (int i = 0; i < rings_.length(); ++i) rings_[i]->setId(i);
}
double QelGeProfile::area() const {
    double a = 0;
    for (auto* r : rings_) a += r->area();
    return a;
}
KvGePoint2d QelGeProfile::centroid() const {
    double A = 0, x = 0, y = 0;
    for (auto* r : rings_) {
        double a = r->area();
        KvGePoint2d c = r->centroid();
        A += a;
        x += a * c.x;
        y += a * c.y;
    }
    if (std::fabs(A) < 1e-300) return rings_.isEmpty() ? KvGePoint2d() : rings_.first()->startPoint();
    return {x / A, y / A};
}
void QelGeProfile::getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const {
    extentsOfAll(
        rings_, [](const QelGeRing& r) { return r.numSegments() == 0; }, lo, hi);
}
bool QelGeProfile::isValid(const KvGeTol& tol) const {
    if (rings_.isEmpty()) return false;
    for (auto* r : rings_)
        if (!r->isValid(tol)) return false;
    return true;
}
QelGeProfile::PointLocation QelGeProfile::pointLocation(const KvGePoint2d& p, const KvGeTol& tol) const {
    int w = 0;
    for (auto* r : rings_) {
        if (r->numSegments() == 0) continue;
        if (r->distanceTo(p) <= tol.equalPoint()) return kOnBoundary;
        w += r->windingNumber(p);
    }
    return w != 0 ? kInside : kOutside;
}

namespace {
double boundaryDistance(const QelGeProfile& pr, const KvGePoint2d& p) {
    double d = 1e300;
    for (int i = 0; i < pr.numRings(); ++i) d = std::min(d, pr.ringAt(i)->distanceTo(p));
    return d;
}

// Whether a search point beats the best found so far: inside and farther than `bestD` from the
// boundary (its distance in `d`). The distance comes first, as it rules out most points, and the
// winding number is summed only for those it leaves: the answer is the one of pointLocation
// followed by boundaryDistance, each ring's distance found once.
bool beatsBest(const QelGeProfile& pr, const KvGePoint2d& p, double onBoundary, double bestD, double& d) {
    d = boundaryDistance(pr, p);
    if (!(d > bestD) || d <= onBoundary) return false;
    int w = 0;
    for (int i = 0; i < pr.numRings(); ++i)
        if (pr.ringAt(i)->numSegments() != 0) w += pr.ringAt(i)->windingNumber(p);
    return w != 0;
}
} // namespace

bool QelGeProfile::centerPoint(KvGePoint2d& out, const KvGeTol& tol) const {
    if (rings_.isEmpty()) return false;
    KvGePoint2d lo, hi;
    getExtents(lo, hi);
    KvGePoint2d c = centroid();
    // Search the fixed grid for the point farthest from the boundary.
    const int N = 64;
    double w = hi.x - lo.x, h = hi.y - lo.y;
    KvGePoint2d best = c;
    double bestD = -1;
    for (int iy = 0; iy < N; ++iy)
        for (int ix = 0; ix < N; ++ix) {
            KvGePoint2d p(lo.x + w * (ix + 0.5) / N, lo.y + h * (iy + 0.5) / N);
            double d = 0;
            if (beatsBest(*this, p, tol.equalPoint(), bestD, d)) {
                bestD = d;
                best = p;
            }
        }
    if (bestD < 0) {
        out = c;
        return true;
    }
    // Two refinements on finer grids around the best cell.
    double cw = w / N, ch = h / N;
    for (int level = 0; level < 2; ++level) {
        KvGePoint2d centre = best;
        const int M = 8;
        for (int iy = 0; iy < M; ++iy)
            for (int ix = 0; ix < M; ++ix) {
                KvGePoint2d p(centre.x - cw / 2 + cw * (ix + 0.5) / M, centre.y - ch / 2 + ch * (iy + 0.5) / M);
                double d = 0;
                if (beatsBest(*this, p, tol.equalPoint(), bestD, d)) {
                    bestD = d;
                    best = p;
                }
            }
        cw /= M;
        ch /= M;
    }
    // The centroid wins when it lies inside with a margin: it moves little under small edits.
    if (pointLocation(c, tol) == kInside && boundaryDistance(*this, c) >= 0.5 * bestD) {
        out = c;
        return true;
    }
    out = best;
    return true;
}
void QelGeProfile::reverse() {
    for (auto* r : rings_) r->reverse();
}
void QelGeProfile::transformBy(const KvGeMatrix3d& m) {
    for (auto* r : rings_) r->transformBy(m);
}
void QelGeProfile::transformBy(const KvGeMatrix2d& m) {
    for (auto* r : rings_) r->transformBy(m);
}
void QelGeProfile::translateBy(const KvGeVector2d& v) {
    for (auto* r : rings_) r->translateBy(v);
}
void QelGeProfile::scaleBy(double sx, double sy, const KvGeTol& tol) {
    for (auto* r : rings_) r->scaleBy(sx, sy, tol);
}
Korv::ErrorStatus QelGeProfile::resize(double width, double depth) {
    if (isEmpty() || !std::isfinite(width) || !std::isfinite(depth) || width <= 0.0 || depth <= 0.0)
        return Korv::eBadInput;
    KvGePoint2d lo, hi;
    getExtents(lo, hi);
    const double w = hi.x - lo.x, d = hi.y - lo.y;
    if (!(w > 0.0) || !(d > 0.0)) return Korv::eBadInput;
    translateBy(KvGeVector2d(-lo.x, -lo.y));
    scaleBy(width / w, depth / d);
    translateBy(KvGeVector2d(lo.x, lo.y));
    return Korv::eOk;
}

KvGePoint2d QelGeProfile::referencePoint() const {
    if (isEmpty()) return KvGePoint2d();
    KvGePoint2d lo, hi;
    getExtents(lo, hi);
    return KvGePoint2d((lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0);
}

void QelGeProfile::mergeCollinear(const KvGeTol& tol) {
    for (auto* r : rings_) r->mergeCollinear(tol);
}
void QelGeProfile::cleanUp(const KvGeTol& tol) {
    for (int i = rings_.length() - 1; i >= 0; --i) {
        rings_[i]->cleanUp(tol);
        if (rings_[i]->numSegments() < 2 || std::fabs(rings_[i]->area()) <= tol.equalPoint() * tol.equalPoint())
            (void)removeRingAt(i); // a valid index: cannot fail
    }
}

void QelGeProfile::normalize(bool clean, const KvGeTol& tol) {
    if (clean) cleanUp(tol);
    if (rings_.isEmpty()) return;
    int largest = 0;
    for (int i = 1; i < rings_.length(); ++i)
        if (std::fabs(rings_[i]->area()) > std::fabs(rings_[largest]->area())) largest = i;
    if (largest != 0) {
        QelGeRing* first = rings_[largest];
        rings_[largest] = rings_[0];
        rings_[0] = first;
    }
    for (int i = 0; i < rings_.length(); ++i)
        if ((i == 0) == rings_[i]->isClockwise()) rings_[i]->reverse();
}

namespace {
std::vector<const QelGeRing*> ringList(const QelGeProfile& p) {
    std::vector<const QelGeRing*> v;
    for (int i = 0; i < p.numRings(); ++i) v.push_back(p.ringAt(i));
    return v;
}
} // namespace

QelGeProfile* QelGeProfile::booleanOp(const QelGeProfile& other, BoolOp op, const KvGeTol& tol) const {
    qelprofile::Op o = op == kUnion      ? qelprofile::Op::kUnion
                       : op == kSubtract ? qelprofile::Op::kDifference
                                         : qelprofile::Op::kIntersection;
    return qelprofile::ringBoolean(ringList(*this), ringList(other), o, qelprofile::Fill::kNonZero, tol.equalPoint());
}
QelGeProfile* QelGeProfile::clipByLine(const KvGePoint2d& a, const KvGePoint2d& b, const KvGeTol& tol) const {
    if (a.isEqualTo(b, tol) || rings_.isEmpty()) return nullptr;
    KvGePoint2d lo, hi;
    getExtents(lo, hi);
    double big = 4.0 * (std::max(hi.x - lo.x, hi.y - lo.y) + a.distanceTo(lo) + b.distanceTo(lo)) + 1.0;
    KvGeVector2d d = (b - a).normal();
    KvGeVector2d right(d.y, -d.x);
    KvArray<KvGePoint2d> box;
    box.append(a - d * big);
    box.append(a - d * big + right * big);
    box.append(a + d * big + right * big);
    box.append(a + d * big);
    QelGeRing half(box);
    half.setOrientation(true);
    QelGeProfile hp;
    hp.takeRing(half);
    return intersect(hp, tol);
}
bool QelGeProfile::splitByLine(const KvGePoint2d& a, const KvGePoint2d& b, QelGeProfile*& right, QelGeProfile*& left,
                               const KvGeTol& tol) const {
    right = left = nullptr;
    if (a.isEqualTo(b, tol)) return false;
    right = clipByLine(a, b, tol);
    left = clipByLine(b, a, tol);
    return true;
}
QelGeProfile* QelGeProfile::offset(double d, const KvGeTol& tol) const {
    auto* out = new QelGeProfile();
    for (auto* r : rings_) {
        KvArray<QelGeRing*> pieces;
        r->offset(d, pieces, tol);
        // Offset pieces are closed rings; one the profile refused would be left out anyway.
        for (auto* p : pieces) out->takeRing(p);
    }
    if (out->isEmpty()) {
        delete out;
        return nullptr;
    }
    return out;
}
