/// \file Ring segments and open chains.

#include <qelprofile/QelGePolyline2d.h>

#include "OwnedList.h"
#include "ProfileBoolean.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether the arc's angle range holds the direction of v (from the centre).
bool arcHoldsDirection(const KvGeCircArc2d& a, const KvGeVector2d& v) {
    KvGePoint2d p = a.center() + v.normal() * a.radius();
    return a.evalPoint(a.paramOf(p)).distanceTo(p) <= 1e-12 * (1 + a.radius());
}
} // namespace

namespace qelprofile {
double thetaMinusSin(double th) {
    // Below half a radian the direct difference loses digits: sum the series.
    if (std::fabs(th) > 0.5) return th - std::sin(th);
    double th2 = th * th, term = th * th2 / 6.0, sum = 0;
    for (int k = 0; term != 0.0 && k < 12; ++k) {
        sum += term;
        term *= -th2 / ((2.0 * k + 4) * (2.0 * k + 5));
    }
    return sum;
}
double arcSegmentArea(const KvGeCircArc2d& arc) {
    double seg = 0.5 * arc.radius() * arc.radius() * thetaMinusSin(arc.sweep());
    return arc.isClockWise() ? -seg : seg;
}
} // namespace qelprofile

QelGeSegment2d::QelGeSegment2d(const KvGePoint2d& s, const KvGePoint2d& e) : curve_(new KvGeLineSeg2d(s, e)) {}
QelGeSegment2d::QelGeSegment2d(const KvGePoint2d& s, const KvGePoint2d& e, double bulge) {
    if (bulge != 0.0) {
        auto* a = new KvGeCircArc2d();
        if (a->set(s, e, bulge)) {
            curve_ = a;
            return;
        }
        delete a;
    }
    curve_ = new KvGeLineSeg2d(s, e);
}
QelGeSegment2d::QelGeSegment2d(const QelGeSegment2d& o)
    : code_(o.code_), curve_(o.curve_ ? static_cast<KvGeCurve2d*>(o.curve_->copy()) : nullptr) {
    setSourceReference(o.sourceReference());
}
void QelGeSegment2d::setSourceReference(const QelGeSegmentSource* source) {
    source_.reset(source ? new QelGeSegmentSource(*source) : nullptr);
}
QelGeSegment2d& QelGeSegment2d::operator=(const QelGeSegment2d& o) {
    if (this != &o) copyFrom(o);
    return *this;
}
QelGeSegment2d::~QelGeSegment2d() { delete curve_; }
void QelGeSegment2d::copyFrom(const QelGeSegment2d& o) {
    if (this == &o) return;
    setCurve(o.curve_ ? static_cast<KvGeCurve2d*>(o.curve_->copy()) : nullptr);
    setSourceReference(o.sourceReference());
    code_ = o.code_;
}
void QelGeSegment2d::setCurve(KvGeCurve2d* c) {
    if (c == curve_) return;
    delete curve_;
    curve_ = c;
}
KvGeCurve2d* QelGeSegment2d::releaseCurve() {
    KvGeCurve2d* c = curve_;
    curve_ = nullptr;
    return c;
}
bool QelGeSegment2d::isLine() const { return curve_ && curve_->type() == KvGe::kLineSeg2d; }
bool QelGeSegment2d::isArc() const { return curve_ && curve_->type() == KvGe::kCircArc2d; }
const KvGeLineSeg2d* QelGeSegment2d::line() const {
    return isLine() ? static_cast<const KvGeLineSeg2d*>(curve_) : nullptr;
}
const KvGeCircArc2d* QelGeSegment2d::arc() const {
    return isArc() ? static_cast<const KvGeCircArc2d*>(curve_) : nullptr;
}
KvGePoint2d QelGeSegment2d::startPoint() const {
    KvGePoint2d p;
    if (curve_) curve_->hasStartPoint(p);
    return p;
}
KvGePoint2d QelGeSegment2d::endPoint() const {
    KvGePoint2d p;
    if (curve_) curve_->hasEndPoint(p);
    return p;
}
KvGePoint2d QelGeSegment2d::midPoint() const {
    if (!curve_) return {};
    KvGeInterval i;
    curve_->getInterval(i);
    return curve_->evalPoint(0.5 * (i.lowerBound() + i.upperBound()));
}
double QelGeSegment2d::length() const {
    if (auto* l = line()) return l->length();
    if (auto* a = arc()) return a->radius() * a->sweep();
    return curve_ ? curve_->length() : 0.0;
}
double QelGeSegment2d::bulge() const {
    if (auto* a = arc()) return a->bulge();
    return 0.0;
}
void QelGeSegment2d::setStartPoint(const KvGePoint2d& p) {
    if (auto* a = arc()) {
        double b = a->bulge();
        KvGePoint2d e = a->endPoint();
        QelGeSegment2d tmp(p, e, b);
        setCurve(tmp.releaseCurve());
    } else if (curve_) {
        KvGePoint2d e = endPoint();
        setCurve(new KvGeLineSeg2d(p, e));
    }
}
void QelGeSegment2d::setEndPoint(const KvGePoint2d& p) {
    if (auto* a = arc()) {
        double b = a->bulge();
        QelGeSegment2d tmp(a->startPoint(), p, b);
        setCurve(tmp.releaseCurve());
    } else if (curve_) {
        KvGePoint2d s = startPoint();
        setCurve(new KvGeLineSeg2d(s, p));
    }
}
void QelGeSegment2d::reverse() {
    if (curve_) curve_->reverseParam();
}
void QelGeSegment2d::transformBy(const KvGeMatrix2d& m) {
    if (curve_) curve_->transformBy(m);
}
double QelGeSegment2d::areaContribution() const {
    if (!curve_) return 0.0;
    KvGePoint2d s = startPoint(), e = endPoint();
    double a = 0.5 * (s.x * e.y - e.x * s.y);
    if (auto* arc = this->arc()) a += qelprofile::arcSegmentArea(*arc);
    return a;
}
KvGeVector2d QelGeSegment2d::startTangent() const {
    if (!curve_) return {};
    KvGeInterval i;
    curve_->getInterval(i);
    return curve_->tangentAt(i.lowerBound()).normal();
}
KvGeVector2d QelGeSegment2d::endTangent() const {
    if (!curve_) return {};
    KvGeInterval i;
    curve_->getInterval(i);
    return curve_->tangentAt(i.upperBound()).normal();
}
double QelGeSegment2d::distanceTo(const KvGePoint2d& p) const {
    if (!curve_) return 1e300;
    return curve_->closestPointTo(p).distanceTo(p);
}
bool QelGeSegment2d::isOn(const KvGePoint2d& p, const KvGeTol& tol) const { return distanceTo(p) <= tol.equalPoint(); }
bool QelGeSegment2d::contains(const KvGePoint2d& a, const KvGePoint2d& b, const KvGeTol& tol) const {
    return isOn(a, tol) && isOn(b, tol);
}
namespace {
// Overlap of two segments on one carrier (line or circle): the up to two
// distinct ends of each that lie on the other, a's ends first.
int endsOnEachOther(const QelGeSegment2d& a, const QelGeSegment2d& b, const KvGePoint2d& as, const KvGePoint2d& ae,
                    const KvGePoint2d& bs, const KvGePoint2d& be, KvGePoint2d& p1, KvGePoint2d& p2,
                    const KvGeTol& tol) {
    KvGePoint2d cand[4] = {as, ae, bs, be};
    KvGePoint2d out[2];
    int n = 0;
    for (int i = 0; i < 4 && n < 2; ++i) {
        const QelGeSegment2d& other = i < 2 ? b : a;
        if (!other.isOn(cand[i], tol)) continue;
        if (n == 1 && out[0].isEqualTo(cand[i], tol)) continue;
        out[n++] = cand[i];
    }
    p1 = out[0];
    p2 = out[1];
    return n;
}
} // namespace

int QelGeSegment2d::intersectWith(const QelGeSegment2d& o, KvGePoint2d& p1, KvGePoint2d& p2, const KvGeTol& tol) const {
    if (!curve_ || !o.curve_) return 0;
    int n = 0;
    if (auto* l1 = line()) {
        if (auto* l2 = o.line()) {
            if (l1->isParallelTo(*l2, tol) || l1->length() <= tol.equalPoint() || l2->length() <= tol.equalPoint()) {
                // Overlap of collinear segments: the ends lying on the other one.
                if (!l1->isColinearTo(*l2, tol) &&
                    !(l1->length() <= tol.equalPoint() || l2->length() <= tol.equalPoint()))
                    return 0;
                return endsOnEachOther(*this, o, l1->startPoint(), l1->endPoint(), l2->startPoint(), l2->endPoint(), p1,
                                       p2, tol);
            }
            return l1->intersectWith(*l2, p1, tol) ? 1 : 0;
        }
        o.arc()->intersectWith(*l1, n, p1, p2, tol);
        return n;
    }
    const KvGeCircArc2d* a1 = arc();
    if (auto* l2 = o.line()) {
        a1->intersectWith(*l2, n, p1, p2, tol);
        return n;
    }
    const KvGeCircArc2d* a2 = o.arc();
    if (!a1 || !a2) return 0;
    if (a1->center().isEqualTo(a2->center(), tol) && std::fabs(a1->radius() - a2->radius()) <= tol.equalPoint()) {
        // Same circle: the ends lying on the other arc.
        return endsOnEachOther(*this, o, a1->startPoint(), a1->endPoint(), a2->startPoint(), a2->endPoint(), p1, p2,
                               tol);
    }
    a1->intersectWith(*a2, n, p1, p2, tol);
    return n;
}
void QelGeSegment2d::getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const {
    KvGePoint2d s = startPoint(), e = endPoint();
    lo.set(std::min(s.x, e.x), std::min(s.y, e.y));
    hi.set(std::max(s.x, e.x), std::max(s.y, e.y));
    if (auto* a = arc()) {
        const KvGeVector2d dirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& d : dirs) {
            if (!arcHoldsDirection(*a, d)) continue;
            KvGePoint2d p = a->center() + d * a->radius();
            lo.set(std::min(lo.x, p.x), std::min(lo.y, p.y));
            hi.set(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
    }
}

// ---------------------------------------------------------------- chains
QelGePolyline2d::QelGePolyline2d(const QelGePolyline2d& o) {
    for (auto* s : o.segs_) segs_.append(s ? s->clone() : nullptr);
}
QelGePolyline2d& QelGePolyline2d::operator=(const QelGePolyline2d& o) {
    if (this == &o) return *this;
    removeAllSegments();
    for (auto* s : o.segs_) segs_.append(s ? s->clone() : nullptr);
    return *this;
}
QelGePolyline2d::~QelGePolyline2d() { removeAllSegments(); }
QelGeSegment2d* QelGePolyline2d::segmentAt(int i) { return qelprofile_detail::ownedAt<QelGeSegment2d>(segs_, i); }
const QelGeSegment2d* QelGePolyline2d::segmentAt(int i) const {
    return qelprofile_detail::ownedAt<QelGeSegment2d>(segs_, i);
}
Korv::ErrorStatus QelGePolyline2d::appendSegment(QelGeSegment2d* s) { return qelprofile_detail::appendOwned(segs_, s); }
Korv::ErrorStatus QelGePolyline2d::appendSegment(const QelGeSegment2d& s) { return appendSegment(s.clone()); }
Korv::ErrorStatus QelGePolyline2d::insertSegmentAt(int i, QelGeSegment2d* s) {
    return qelprofile_detail::insertOwnedAt(segs_, i, s);
}
Korv::ErrorStatus QelGePolyline2d::removeSegmentAt(int i) {
    return qelprofile_detail::removeOwnedAt<QelGeSegment2d>(segs_, i);
}
QelGeSegment2d* QelGePolyline2d::detachSegmentAt(int i) {
    return qelprofile_detail::detachOwnedAt<QelGeSegment2d>(segs_, i);
}
void QelGePolyline2d::removeAllSegments() { qelprofile_detail::removeAllOwned(segs_); }
KvGePoint2d QelGePolyline2d::startPoint() const {
    return segs_.isEmpty() ? KvGePoint2d() : segs_.first()->startPoint();
}
KvGePoint2d QelGePolyline2d::endPoint() const { return segs_.isEmpty() ? KvGePoint2d() : segs_.last()->endPoint(); }
double QelGePolyline2d::length() const {
    double l = 0;
    for (auto* s : segs_) l += s->length();
    return l;
}
void QelGePolyline2d::getExtents(KvGePoint2d& lo, KvGePoint2d& hi) const {
    qelprofile_detail::extentsOfAll(
        segs_, [](const QelGeSegment2d& s) { return s.isEmpty(); }, lo, hi);
}
void QelGePolyline2d::getVertices(KvArray<KvGePoint2d>& pts, KvArray<double>& bulges) const {
    pts.removeAll();
    bulges.removeAll();
    for (auto* s : segs_) {
        pts.append(s->startPoint());
        bulges.append(s->bulge());
    }
    if (!segs_.isEmpty()) {
        pts.append(segs_.last()->endPoint());
        bulges.append(0.0);
    }
}
void QelGePolyline2d::transformBy(const KvGeMatrix2d& m) {
    for (auto* s : segs_) s->transformBy(m);
}
void QelGePolyline2d::transformBy(const KvGeMatrix3d& m) { transformBy(m.convertToLocal2d()); }
void QelGePolyline2d::translateBy(const KvGeVector2d& v) { transformBy(KvGeMatrix2d::translation(v)); }
