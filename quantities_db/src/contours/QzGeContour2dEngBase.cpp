/// \file Base contours of the 2D contour engine: every bounding object reduced to its
/// plan outline (rings of contour segments) or, for open 2D elements, to loose segments.
#include <cmath>
#include <memory>

#include "QzGeContour2dGraph.h"
#include "ZevaQuantitiesDb/QzGeContour2dEng.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

using E = QzGeContourEng;
constexpr double kMinLength = 1e-10;

bool finite(const KvGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool finite(const KvGePoint3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

// A new contour segment of a 2D element holding the curve; null (and the curve freed)
// when it is shorter than the minimum length.
ZevaGeSegment2d* elementSegment(KvGeCurve2d* curve, double height) {
    auto* seg = new ZevaGeSegment2d(height, KvDbObjectId());
    seg->setCurve(curve);
    if (seg->length() < kMinLength) {
        delete seg;
        return nullptr;
    }
    return seg;
}

// The polyline's segment from vertex i to the next one in world XY (a downward normal
// mirrors the plane coordinates about the Y axis). Null for coincident vertices.
E::Error polylineSegment(const KvDbPolyline* pline, unsigned i, double height, ZevaGeSegment2d*& out) {
    out = nullptr;
    KvGePoint2d a, b;
    double bulge = 0;
    if (pline->getPointAt(i, a) != Korv::eOk || pline->getPointAt((i + 1) % pline->numVerts(), b) != Korv::eOk ||
        pline->getBulgeAt(i, bulge) != Korv::eOk)
        return E::kInternalError;
    if (!finite(a) || !finite(b) || !std::isfinite(bulge)) return E::kDegenerateGeometry;
    if (a.isEqualTo(b)) return E::kContourOk;
    if (pline->normal().z < 0) {
        a.x = -a.x;
        b.x = -b.x;
        bulge = -bulge;
    }
    QelGeSegment2d shape(a, b, bulge);
    out = elementSegment(shape.releaseCurve(), height);
    return E::kContourOk;
}

// Distance of the plane through the point with the normal from the origin.
double planeDistance(const KvGePoint3d& p, const KvGeVector3d& normal) {
    const KvGeVector3d n = normal.normal();
    return std::fabs(p.x * n.x + p.y * n.y + p.z * n.z);
}

// The full ellipse in XY: centre and the projected axes.
struct PlanEllipse {
    KvGePoint2d c;
    KvGeVector2d major, minor;
    explicit PlanEllipse(const KvDbEllipse* e)
        : c(e->center().x, e->center().y), major(e->majorAxis().x, e->majorAxis().y),
          minor(e->minorAxis().x, e->minorAxis().y) {}
    KvGePoint2d at(double t) const { return c + major * std::cos(t) + minor * std::sin(t); }
    bool paramOf(const KvGePoint2d& p, double& t) const {
        const double det = major.crossProduct(minor);
        if (std::fabs(det) < kMinLength) return false;
        const KvGeVector2d d = p - c;
        t = std::atan2(major.crossProduct(d) / det, d.crossProduct(minor) / det);
        return true;
    }
};

// Chords from `from` through the ellipse points at start + j * step, j = 1 … n.
void appendChords(const PlanEllipse& e, double start, double step, int n, double height,
                  std::vector<ZevaGeSegment2d*>& out) {
    KvGePoint2d prev = e.at(start);
    for (int j = 1; j <= n; ++j) {
        const KvGePoint2d p = e.at(start + j * step);
        if (ZevaGeSegment2d* s = elementSegment(new KvGeLineSeg2d(prev, p), height)) out.push_back(s);
        prev = p;
    }
}

int resolution() { return QzGeContour2dEng::profileResolution() > 0 ? QzGeContour2dEng::profileResolution() : 24; }

} // namespace

QzGeContourEng::Error QzGeContour2dEng::getWallBaseContour(const QelDbWall* wall, QelGeProfile& profile) {
    return QzGeContourEng::getWallBaseContour(wall, profile, mConsiderBSflag);
}

QzGeContourEng::Error QzGeContour2dEng::getStructuralMemberBaseContour(const QelsDbMember*, QelGeProfile&) {
    // Without the structural-member adapter there is no cross-section to take.
    return E::kInvalidContour;
}

QzGeContourEng::Error QzGeContour2dEng::getAssemblyBaseContour(const QelDbGridAssembly*, QelGeProfile&) {
    // Without the assembly adapter there is no plan outline to take.
    return E::kEmptyContour;
}

QzGeContourEng::Error QzGeContour2dEng::getClosed2dElementBaseContour(const KvDbCurve* curve, QelGeProfile& profile) {
    if (curve == nullptr) return E::kInternalError;
    auto ring = std::make_unique<QelGeRing>();
    const KvRxClass* cls = curve->isA();
    if (cls == KvDbPolyline::desc()) {
        const auto* pline = static_cast<const KvDbPolyline*>(curve);
        if (pline->numVerts() < 2) return E::kDegenerateGeometry;
        const unsigned n = pline->isClosed() ? pline->numVerts() : pline->numVerts() - 1;
        for (unsigned i = 0; i < n; ++i) {
            ZevaGeSegment2d* seg = nullptr;
            if (const E::Error es = polylineSegment(pline, i, pline->elevation(), seg); es != E::kContourOk) return es;
            if (seg != nullptr) (void)ring->appendSegment(seg);
        }
        if (ring->numSegments() < 2) return E::kDegenerateGeometry;
    } else if (cls == KvDbCircle::desc()) {
        const auto* circle = static_cast<const KvDbCircle*>(curve);
        const KvGePoint3d c = circle->center();
        if (!finite(c) || !std::isfinite(circle->radius()) || circle->radius() <= 0) return E::kDegenerateGeometry;
        const double h = planeDistance(c, circle->normal());
        const KvGePoint2d c2(c.x, c.y);
        for (double a : {0.0, KvGe::kPi})
            if (ZevaGeSegment2d* s = elementSegment(new KvGeCircArc2d(c2, circle->radius(), a, a + KvGe::kPi), h))
                (void)ring->appendSegment(s);
    } else if (cls == KvDbEllipse::desc()) {
        const auto* ellipse = static_cast<const KvDbEllipse*>(curve);
        if (!finite(ellipse->center())) return E::kDegenerateGeometry;
        const PlanEllipse e(ellipse);
        std::vector<ZevaGeSegment2d*> chords;
        const int n = resolution();
        appendChords(e, 0.0, KvGe::kTwoPi / n, n, planeDistance(ellipse->center(), ellipse->normal()), chords);
        for (ZevaGeSegment2d* s : chords) (void)ring->appendSegment(s);
    } else {
        return E::kInternalError;
    }
    if (profile.appendRing(ring.release()) != Korv::eOk) return E::kInternalError;
    return E::kContourOk;
}

QzGeContourEng::Error QzGeContour2dEng::getNonClosed2dElementSegments(const KvDbCurve* curve,
                                                                      std::vector<ZevaGeSegment2d*>& segments) {
    segments.clear();
    if (curve == nullptr) return E::kUnsupportedObject;
    const KvRxClass* cls = curve->isA();
    if (cls == KvDbPolyline::desc()) {
        const auto* pline = static_cast<const KvDbPolyline*>(curve);
        const unsigned n = pline->isClosed() ? pline->numVerts() : (pline->numVerts() > 0 ? pline->numVerts() - 1 : 0);
        for (unsigned i = 0; i < n; ++i) {
            ZevaGeSegment2d* seg = nullptr;
            if (const E::Error es = polylineSegment(pline, i, 0.0, seg); es == E::kDegenerateGeometry) {
                for (ZevaGeSegment2d* s : segments) delete s;
                segments.clear();
                return es;
            }
            if (seg != nullptr) segments.push_back(seg);
        }
        return E::kContourOk;
    }
    if (cls == KvDbLine::desc()) {
        const auto* line = static_cast<const KvDbLine*>(curve);
        const KvGePoint3d a = line->startPoint(), b = line->endPoint();
        if (!finite(a) || !finite(b)) return E::kDegenerateGeometry;
        if (ZevaGeSegment2d* s = elementSegment(new KvGeLineSeg2d(KvGePoint2d(a.x, a.y), KvGePoint2d(b.x, b.y)), 0.0))
            segments.push_back(s);
        return E::kContourOk;
    }
    if (cls == KvDbArc::desc()) {
        const auto* arc = static_cast<const KvDbArc*>(curve);
        const KvGePoint3d c = arc->center();
        const double r = arc->radius();
        if (!finite(c) || !std::isfinite(r) || r <= 0 || !std::isfinite(arc->startAngle()) ||
            !std::isfinite(arc->endAngle()))
            return E::kDegenerateGeometry;
        KvGePoint3d s3, e3;
        // An arc is bounded: its end points always come.
        (void)arc->getStartPoint(s3);
        (void)arc->getEndPoint(e3);
        double sweep = std::fmod(arc->endAngle() - arc->startAngle(), KvGe::kTwoPi);
        if (sweep <= 0) sweep += KvGe::kTwoPi;
        const double mid = arc->startAngle() + sweep / 2;
        const double sx = arc->normal().z < 0 ? -1.0 : 1.0;
        const KvGePoint2d s(s3.x, s3.y), e(e3.x, e3.y), m(c.x + sx * r * std::cos(mid), c.y + r * std::sin(mid));
        auto* circ = new KvGeCircArc2d();
        KvGeCurve2d* curve2d = circ;
        if (!circ->set(s, m, e) || !circ->startPoint().isEqualTo(s) || !circ->endPoint().isEqualTo(e)) {
            delete circ;
            curve2d = new KvGeLineSeg2d(s, e);
        }
        if (ZevaGeSegment2d* seg = elementSegment(curve2d, 0.0)) segments.push_back(seg);
        return E::kContourOk;
    }
    if (cls == KvDbEllipse::desc()) {
        const auto* ellipse = static_cast<const KvDbEllipse*>(curve);
        if (!finite(ellipse->center())) return E::kDegenerateGeometry;
        const PlanEllipse e(ellipse);
        KvGePoint3d s3, e3;
        // A bounded curve's end points always come; a point off the ellipse is refused below.
        (void)ellipse->getStartPoint(s3);
        (void)ellipse->getEndPoint(e3);
        double ts = 0, te = 0;
        if (!e.paramOf(KvGePoint2d(s3.x, s3.y), ts) || !e.paramOf(KvGePoint2d(e3.x, e3.y), te))
            return E::kDegenerateGeometry;
        double diff = te - ts;
        if (diff < 0) diff += KvGe::kTwoPi;
        if (ellipse->isClosed() && diff < kMinLength) diff = KvGe::kTwoPi;
        const int n = resolution();
        appendChords(e, ts, diff / n, n, 0.0, segments);
        return E::kContourOk;
    }
    return E::kUnsupportedObject;
}

void QzGeContour2dEng::splitSelfIntersectingRing(QelGeProfile& profile) {
    for (int r = profile.numRings() - 1; r >= 0; --r) {
        if (!profile.ringAt(r)->isSelfIntersecting()) continue;
        std::unique_ptr<QelGeRing> ring(profile.detachRingAt(r));
        const bool clockwise = ring->isClockwise();
        qz2d::TreeList list;
        qz2d::sTree* root = list.root;
        qz2d::sTree*& last = list.last;
        while (ring->numSegments() > 0) {
            std::unique_ptr<QelGeSegment2d> seg(ring->detachSegmentAt(0));
            auto* own = dynamic_cast<ZevaGeSegment2d*>(seg.get());
            if (own != nullptr) {
                (void)seg.release();
            } else {
                own = new ZevaGeSegment2d(0.0, KvDbObjectId());
                own->copyFrom(*seg);
            }
            qz2d::appendTreeNode(last, own);
        }
        qz2d::buildSegmentTree(nullptr, root, last);
        qz2d::connectTreeNodes(root);
        qz2d::chooseTreeNeighbours(root);
        qz2d::traceFaces(root, false, [&](QelGeRing* face) {
            std::unique_ptr<QelGeRing> owned(face);
            if (!face->isClockwise()) return;
            face->setOrientation(!clockwise);
            if (profile.appendRing(owned.get()) == Korv::eOk) (void)owned.release();
        });
    }
}
