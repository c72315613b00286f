/// \file Profiles to and from point lists with bulges; operations on whole profiles.

#include "ZevaBaseDb/QzDbProfileUtils.h"

#include "QzGeomInternal.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"

#include <kvge/KvGeCircArc2d.h>
#include <kvge/KvGeLinearEnt2d.h>
#include <qelprofile/QelGeProfile.h>
#include <qelprofile/QelGeRing.h>

#include <cmath>
#include <memory>
#include <new>

namespace {
// Bulge of a circular arc by its sagitta over half chord, negative when the arc's
// middle lies on the left of its chord.
double arcBulge(const KvGeCurve2d& curve) {
    KvGePoint2d s, e;
    curve.hasStartPoint(s);
    curve.hasEndPoint(e);
    KvGePoint2d c = midPoint2d(s, e);
    KvGePoint2d m = curveMidPoint2d(curve);
    double half = c.distanceTo(s);
    if (half == 0.0) return 0.0;
    double bulge = m.distanceTo(c) / half;
    KvGeVector2d d = e - s;
    KvGeVector2d leftNormal = KvGeVector2d(-d.y, d.x).normal();
    if ((m - c).normal().isEqualTo(leftNormal)) bulge = -bulge;
    return bulge;
}
} // namespace

Korv::ErrorStatus QzDbProfileUtils::getBulge(KvGeCurve2d* curve, double& bulge) {
    if (!curve) return Korv::eNothingThere;
    switch (curve->type()) {
    case KvGe::kLineSeg2d: {
        auto* l = static_cast<KvGeLineSeg2d*>(curve);
        bulge = l->midPoint().distanceTo(curveMidPoint2d(*curve));
        return Korv::eOk;
    }
    case KvGe::kCircArc2d:
    case KvGe::kEllipArc2d: bulge = arcBulge(*curve); return Korv::eOk;
    case KvGe::kSplineEnt2d: return Korv::eNotImplemented; // a spline has no bulge
    default: return Korv::eBadInput;
    }
}

Korv::ErrorStatus QzDbProfileUtils::createProfile(KvArray<KvGePoint2d>& points, KvArray<double>& bulges,
                                                  QelGeProfile*& profile) {
    std::unique_ptr<QelGeRing> ring;
    if (bulges.isEmpty()) {
        profile = new (std::nothrow) QelGeProfile();
        if (!profile) return Korv::eNothingThere;
        ring.reset(new (std::nothrow) QelGeRing(points));
        if (!ring) return Korv::eNothingThere;
    } else {
        ring.reset(new (std::nothrow) QelGeRing());
        if (!ring) return Korv::eNothingThere;
        for (int i = 0; i + 1 < points.length(); ++i) {
            double b = i < bulges.length() ? bulges[i] : 0.0;
            KvGeCurve2d* curve = nullptr;
            if (QzDbGeometryUtils::compareDouble(b, 0.0, 0) == 0) {
                curve = new (std::nothrow) KvGeLineSeg2d(points[i], points[i + 1]);
            } else {
                auto* arc = new (std::nothrow) KvGeCircArc2d();
                if (arc && arc->set(points[i], points[i + 1], b)) {
                    curve = arc;
                } else {
                    delete arc; // a segment whose curve cannot be made is left out
                }
            }
            if (curve) (void)ring->appendSegment(new QelGeSegment2d(curve));
        }
        profile = new (std::nothrow) QelGeProfile();
        if (!profile) return Korv::eNothingThere;
    }
    ring->setOrientation(true);
    profile->takeRing(ring.release());
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileUtils::convertRingToVertices(QelGeRing* ring, KvArray<KvGePoint2d>& points,
                                                          KvArray<double>& bulges) {
    if (!ring) return Korv::eNothingThere;
    points.removeAll();
    bulges.removeAll();
    for (int i = 0; i < ring->numSegments(); ++i) {
        QelGeSegment2d* seg = ring->segmentAt(i);
        KvGeCurve2d* c = seg->curve();
        if (!c) continue;
        double b = 0.0;
        if (c->type() == KvGe::kLineSeg2d) {
            // A line segment's bulge is 0, already set.
            (void)getBulge(c, b);
        } else if (c->type() == KvGe::kCircArc2d) {
            b = arcBulge(*c);
        } else {
            continue;
        }
        points.append(seg->startPoint());
        bulges.append(b);
    }
    if (!points.isEmpty()) {
        points.append(points.first());
        bulges.append(0.0);
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileUtils::convertHatchPathLoopsToPolylineLoops(KvArray<void*>& curves, KvArray<int>& types,
                                                                         KvArray<KvGePoint2d>& points,
                                                                         KvArray<double>& bulges) {
    points.removeAll();
    bulges.removeAll();
    if (curves.length() != types.length()) return Korv::eBadInput;
    for (void* p : curves) {
        auto* c = static_cast<KvGeCurve2d*>(p);
        if (!c) return Korv::eNothingThere;
        double b = 0.0;
        Korv::ErrorStatus es = getBulge(c, b);
        if (es != Korv::eOk) return es;
        bulges.append(b);
        KvGePoint2d s;
        if (!c->hasStartPoint(s)) return Korv::eDataMissing;
        points.append(s);
    }
    if (!points.isEmpty()) {
        points.append(points.first());
        bulges.append(bulges.first());
    }
    return Korv::eOk;
}

Korv::ErrorStatus QzDbProfileUtils::getCurvePoint(KvGePoint3d& p1, KvGePoint3d& p2, double bulge, KvGePoint3d& point) {
    KvGePoint3d c = midPoint3d(p1, p2);
    double h = c.distanceTo(p1);
    if (QzDbGeometryUtils::compareDouble(bulge, 0.0, 0) >= 0) h = -h;
    point = c + (p2 - p1).perpVector() * h;
    return Korv::eOk;
}

// ================================================================ whole profiles
namespace {
// The whole-metre move that takes the outline's lower corner beside the origin; nothing for an
// outline there already.
template <class Outline>
KvGeVector2d homeOf(const Outline& outline) {
    KvGePoint2d lo, hi;
    outline.getExtents(lo, hi);
    const KvGeVector3d home = QzDbBodyUtils::homeShift(KvGePoint3d(lo.x, lo.y, 0.0));
    return KvGeVector2d(home.x, home.y);
}
bool stays(const KvGeVector2d& home) { return home.x == 0.0 && home.y == 0.0; }
template <class Outline>
KvGePoint2d centroidAtHome(const Outline& outline) {
    const KvGeVector2d home = homeOf(outline);
    if (stays(home)) return outline.centroid();
    Outline moved(outline);
    moved.translateBy(home);
    return moved.centroid() - home;
}
} // namespace

KvGePoint2d QzDbProfileUtils::centroid(const QelGeProfile& profile) { return centroidAtHome(profile); }
KvGePoint2d QzDbProfileUtils::centroid(const QelGeRing& ring) { return centroidAtHome(ring); }

bool QzDbProfileUtils::centerPoint(const QelGeProfile& profile, KvGePoint2d& point) {
    const KvGeVector2d home = homeOf(profile);
    if (stays(home)) return profile.centerPoint(point);
    QelGeProfile moved(profile);
    moved.translateBy(home);
    if (!moved.centerPoint(point)) return false;
    point -= home;
    return true;
}

void QzDbProfileUtils::joinRings(QelGeProfile& profile) {
    KvGeTol tol = qzgeom::toleranceForDatabase(qzgeom::workingDatabase(), 1e-5, 1e-6);
    QelGeProfile saved(profile);
    std::unique_ptr<QelGeProfile> acc;
    bool failed = false;
    while (profile.numRings() > 0) {
        std::unique_ptr<QelGeRing> ring(profile.detachRingAt(0));
        auto single = std::make_unique<QelGeProfile>();
        single->takeRing(ring.release());
        if (!acc) {
            acc = std::move(single);
            continue;
        }
        std::unique_ptr<QelGeProfile> u(acc->unite(*single, tol));
        if (!u) {
            failed = true;
            break;
        }
        acc = std::move(u);
    }
    if (failed) {
        profile = saved;
        return;
    }
    if (acc) profile.appendRings(*acc);
}

bool QzDbProfileUtils::splitProfile(const QelGeProfile* profile, QzArray<QelGeProfile*>& profiles) {
    if (!profile) return false;
    for (int i = 0; i < profile->numRings(); ++i) {
        const QelGeRing* outer = profile->ringAt(i);
        if (outer->area() < 0) continue;
        auto* p = new QelGeProfile();
        p->takeRing(*outer);
        for (int j = 0; j < profile->numRings(); ++j) {
            if (j == i) continue;
            if (profile->ringAt(j)->relationTo(*outer) == QelGeRing::kRelInside) p->takeRing(*profile->ringAt(j));
        }
        profiles.Add(p);
    }
    return true;
}

QelGeProfile* QzDbProfileUtils::offsetNonuniform(const QelGeProfile* profile, const QzArray<double>& distances,
                                                 bool negate) {
    if (!profile || !profile->isValid()) return nullptr;
    QelGeProfile* result = nullptr;
    INT_PTR k = 0;
    for (int i = 0; i < profile->numRings(); ++i) {
        const QelGeRing* ring = profile->ringAt(i);
        KvArray<double> d;
        for (int s = 0; s < ring->numSegments(); ++s, ++k) {
            // A list shorter than the segments leaves the rest where they are.
            double v = k < distances.GetSize() ? distances.GetAt(k) : 0.0;
            d.append(negate ? -v : v);
        }
        KvArray<QelGeRing*> out;
        if (!ring->offset(d, out) || out.isEmpty()) continue;
        if (!result) result = new QelGeProfile();
        result->takeRing(out[0]);
        for (int r = 1; r < out.length(); ++r) delete out[r];
    }
    return result;
}
