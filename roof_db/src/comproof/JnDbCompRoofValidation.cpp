/// \file The check of a composite-roof body: volume, clean planar face outlines, and no edge of
/// the body through the inside of a face; Escape cancels the long part of it.
#include <cmath>
#include <utility>
#include <vector>

#include "ZevaRoofDb/JnDbCompRoofManager.h"
#include "comproof/JnCompRoofSupport.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePolyline3d.h"
#include "kvwin/user.h"

namespace {

KvGePoint3d toKv(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }

void loopPoints(const Volumod::Face* face, KvArray<KvGePoint3d>& points) {
    points.setLogicalLength(0);
    zr::forEachLoopPoint(face, [&](const Volumod::Point3d& p) { points.append(toKv(p)); });
}

// The face's outline as the first pass checks it: 0 when clean, else the failure code.
int checkFaceOutline(const KvArray<KvGePoint3d>& p, bool strictPlanarity) {
    const int n = p.length();
    KvGePlane plane;
    if (!KvGePolyline3d(p).isPlanar(plane)) {
        if (strictPlanarity) return -2;
        if (n > 3) {
            const KvGeVector3d normal = (p[1] - p[0]).crossProduct(p[2] - p[1]);
            if (normal.length() > 0.0) {
                const KvGePlane through(p[0], normal.normal());
                for (int k = 3; k < n; ++k)
                    if (through.distanceTo(p[k]) > 1e-5) return -2;
            }
        }
    }
    for (int i = 0; i < n; ++i)
        if (p[i].distanceTo(p[(i + 1) % n]) < 1e-6) return -3;
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d& a = p[i];
        const KvGePoint3d& b = p[(i + 1) % n];
        const KvGeLineSeg3d edge(a, b);
        for (int k = 0; k < n; ++k) {
            KvGePoint3d x;
            if (edge.intersectWith(KvGeLineSeg3d(p[k], p[(k + 1) % n]), x) && !x.isEqualTo(a) &&
                !x.isEqualTo(b))
                return -4;
        }
    }
    return 0;
}

} // namespace

namespace zr {

int checkRoofBody(const Volumod::Body& body, bool full, bool strictPlanarity) {
    if (body.volume() < 1e-6) return -1;
    const QzTolerance tolerance(nullptr, 1e-6, 1e-6, 1e-6);
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    KvArray<KvGePoint3d> points;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Edge* first = f->edgeLoop();
        if (first == nullptr) continue;
        const Volumod::Edge* e = first;
        do {
            // The body's real edges: the modeler counts only its bridges as topological edges.
            if (!e->isBridge()) edges.emplace_back(toKv(e->point()), toKv(e->next()->point()));
            e = e->next();
        } while (e != nullptr && e != first);
        loopPoints(f, points);
        if (const int code = checkFaceOutline(points, strictPlanarity); code != 0) return code;
    }
    if (!full) return 1;
    JnDbCompRoofManager& manager = JnDbCompRoofManager::instance();
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (GetAsyncKeyState(VK_ESCAPE) < 0) return -6;
        loopPoints(f, points);
        if (points.length() < 3) continue;
        const KvGeVector3d normal = (points[1] - points[0]).crossProduct(points[2] - points[1]);
        if (!(normal.length() > 0.0)) continue;
        const KvGePlane plane(points[0], normal.normal());
        for (const auto& edge : edges) {
            const KvGeVector3d along = edge.second - edge.first;
            const double denominator = plane.normal().dotProduct(along);
            if (std::fabs(denominator) < 1e-12) continue;
            const double t = plane.normal().dotProduct(points[0] - edge.first) / denominator;
            const KvGePoint3d x = edge.first + along * t;
            const double slack = x.distanceTo(edge.first) + x.distanceTo(edge.second) - along.length();
            if (std::fabs(slack) <= 1e-6 && manager.pointPositionToDomain(x, points) == 1) return -5;
        }
    }
    return 1;
}

} // namespace zr

int JnDbCompRoofManager::isValid(const Volumod::Body& body, bool full) {
    return zr::checkRoofBody(body, full, false);
}

KvGeVector3d JnDbCompRoofManager::area3d(const KvArray<KvGePoint3d>& points) {
    KvGeVector3d sum(0, 0, 0);
    for (int i = 1; i + 1 < points.length(); ++i)
        sum += (points[i] - points[0]).crossProduct(points[i + 1] - points[i]);
    return sum;
}

int JnDbCompRoofManager::pointPositionToDomain(const KvGePoint3d& point,
                                               const KvArray<KvGePoint3d>& polygon) {
    const int n = polygon.length();
    KvGeVector3d sum(0, 0, 0);
    KvArray<KvGePoint3d> triangle;
    for (int i = 0; i < n; ++i) {
        const KvGePoint3d& q = polygon[i];
        const KvGePoint3d& r = polygon[(i + 1) % n];
        const double a = point.distanceTo(q), b = point.distanceTo(r), c = q.distanceTo(r);
        if (std::fabs(a * b) < 1e-6) return 0;
        triangle.setLogicalLength(0);
        triangle.append(point);
        triangle.append(q);
        triangle.append(r);
        KvGeVector3d u = area3d(triangle);
        if (u.length() > 0.0) u.normalize();
        const double cosine = (a * a + b * b - c * c) / (2.0 * a * b);
        const double theta = std::atan2(std::sqrt(std::fabs(1.0 - cosine * cosine)), cosine);
        sum += u * theta;
    }
    const double s = sum.length();
    constexpr double kPi = 3.14159265358979323846;
    if (std::fabs(s - kPi) < 1e-6) return 0;
    if (std::fabs(s - 2.0 * kPi) < 1e-6) return 1;
    return 2;
}
