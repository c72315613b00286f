// The geometry utilities that work on modeler faces, bodies and vertex records.
#include "ZevaBaseDb/QzDbGeometryUtils.h"

#include <cmath>

#include "BodyUtilsInternal.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "volumod/Body.h"

using QzBodyInternal::loopEdges;
using QzBodyInternal::toKv;

bool QzDbGeometryUtils::getIntersectionPnts(const Volumod::Face* face, const KvGePlane& plane, const KvGeTol& tol,
                                            KvArray<KvGePoint3d>& pts) {
    pts.removeAll();
    if (!face) return false;
    KvGeVector3d n = toKv(face->plane().normal());
    KvGeVector3d pn = plane.normal();
    if (pn.isEqualTo(n, tol) || pn.isEqualTo(-n, tol) || pn.isPerpendicularTo(n, tol)) return false;
    for (Volumod::Edge* e : loopEdges(face)) {
        KvGePoint3d a = toKv(e->point());
        KvGePoint3d b = toKv(e->next()->point());
        bool aOn = plane.isOn(a, tol), bOn = plane.isOn(b, tol);
        if (aOn) pts.append(a);
        if (bOn) pts.append(b);
        if (aOn || bOn) continue;
        double da = plane.signedDistanceTo(a), db = plane.signedDistanceTo(b);
        if ((da < 0) != (db < 0)) pts.append(a + (b - a) * (da / (da - db)));
    }
    for (int i = 0; i < pts.length(); ++i)
        for (int j = pts.length() - 1; j > i; --j)
            if (pts[j].isEqualTo(pts[i], tol)) pts.removeAt(j);
    if (pts.length() < 2) {
        pts.removeAll();
        return false;
    }
    if (pts.length() == 2) return true;
    KvGePoint3d b0 = pts[0];
    KvGeVector3d d = (pts[1] - b0).normal();
    KvArray<KvGePoint3d> along, other;
    along.append(pts[1]);
    for (int i = 2; i < pts.length(); ++i) {
        KvGeVector3d di = (pts[i] - b0).normal();
        if (di.isEqualTo(d, tol)) along.append(pts[i]);
        else other.append(pts[i]);
    }
    sortPnts(b0, false, along);
    sortPnts(b0, true, other);
    pts.removeAll();
    pts.append(along);
    pts.append(b0);
    pts.append(other);
    return true;
}

void QzDbGeometryUtils::ringToVertexData(const QelGeRing& ring, KvArray<KvGePoint3d>& points,
                                         QzArray<Volumod::PolygonVertexData*>& vertexData, int& count,
                                         KvGePoint3d& lastEnd, int approximation) {
    QzTolerance scope(nullptr, 1e-5, 1e-6, 1e-5);
    int n = ring.numSegments();
    bool closed = n > 0 && ring.segmentAt(0)->startPoint().isEqualTo(ring.segmentAt(n - 1)->endPoint());
    count = n;
    std::vector<double> bulges;
    for (int i = 0; i < n; ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        bulges.push_back(s->bulge());
        points.append(KvGePoint3d(s->startPoint().x, s->startPoint().y, 0.0));
    }
    checkEps(points, 1e-5);
    if (n > 0) lastEnd = KvGePoint3d(ring.segmentAt(n - 1)->endPoint().x, ring.segmentAt(n - 1)->endPoint().y, 0.0);
    auto arcRecord = [&](const KvGePoint3d& s, const KvGePoint3d& e, double bulge) {
        double radius = std::fabs(circleRadiusFromBulge(s, e, bulge));
        bool side = (bulge > 0 && bulge < 1) || bulge < -1;
        Volumod::Circle3d c(Volumod::Point3d(s), Volumod::Point3d(e), Volumod::Vector3d(0, 0, 1), radius, side);
        auto* rec = new Volumod::PolygonVertexData(Volumod::PolygonVertexData::kArc3d, c, approximation);
        rec->bulge = bulge;
        return rec;
    };
    for (int i = 0; i < n; ++i) {
        double b = bulges[i];
        if (b == 0.0 || (!closed && i == n - 1)) {
            if (n == 1 && std::fabs(b - 1e-6) > 1e-6) {
                const QelGeSegment2d* s = ring.segmentAt(i);
                vertexData.Add(arcRecord(KvGePoint3d(s->startPoint().x, s->startPoint().y, 0.0),
                                         KvGePoint3d(s->endPoint().x, s->endPoint().y, 0.0), b));
            } else {
                vertexData.Add(nullptr);
            }
            continue;
        }
        vertexData.Add(arcRecord(points[i], points[(i + 1) % count], b));
    }
}

void QzDbGeometryUtils::transformBy(Volumod::Body*& body, const KvGeMatrix3d& m) {
    Volumod::Transf3d t(m);
    for (Volumod::Body* b = body; b; b = b->next()) b->transform(t);
}

void QzDbGeometryUtils::transformBy(KvArray<void*>& bodies, const KvGeMatrix3d& m) {
    for (int i = 0; i < bodies.length(); ++i) {
        auto* b = static_cast<Volumod::Body*>(bodies[i]);
        if (b) transformBy(b, m);
    }
}

void QzDbGeometryUtils::cleanUpVertexDataPtrArray(QzArray<Volumod::PolygonVertexData*>& records) {
    for (INT_PTR i = records.GetSize() - 1; i >= 0; --i) delete records.GetAt(i);
}
