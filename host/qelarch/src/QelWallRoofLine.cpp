// A wall's roof line under a roof's faces.
#include "qelarch/QelWallRoofLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelRoofFaces.h"

namespace {
constexpr double kRoofLineTol = 1e-9;

bool insideFace(const std::vector<KvGePoint2d>& polygon, const KvGePoint2d& p) {
    bool in = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const KvGePoint2d &a = polygon[i], &b = polygon[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// Where the segment p0 -> p1 crosses the polygon's sides, as parameters in (0, 1).
void sideCrossings(const std::vector<KvGePoint2d>& polygon, const KvGePoint2d& p0, const KvGePoint2d& p1,
                   std::vector<double>& ts) {
    const double dx = p1.x - p0.x, dy = p1.y - p0.y;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const KvGePoint2d& a = polygon[i];
        const KvGePoint2d& b = polygon[(i + 1) % polygon.size()];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double den = dx * ey - dy * ex;
        if (std::fabs(den) < 1e-15) continue; // parallel: its ends are crossings of the neighbours
        const double t = ((a.x - p0.x) * ey - (a.y - p0.y) * ex) / den;
        const double u = ((a.x - p0.x) * dy - (a.y - p0.y) * dx) / den;
        if (t > kRoofLineTol && t < 1.0 - kRoofLineTol && u > -kRoofLineTol && u < 1.0 + kRoofLineTol) ts.push_back(t);
    }
}
} // namespace

namespace qelarch {
Korv::ErrorStatus roofLineUnder(const QelDbWall& wall, const QelDbRoof& roof, std::unique_ptr<QelWallCutLine>& line,
                                std::wstring& why) {
    line.reset();
    if (wall.bulge() != 0.0) {
        why = L"a curved wall takes no roof line";
        return Korv::eBadInput;
    }
    const KvGeVector3d up(0, 0, 1);
    if (!wall.normal().isParallelTo(up) || !roof.normal().isParallelTo(up) || wall.normal().z < 0.0 ||
        roof.normal().z < 0.0) {
        why = L"the wall or the roof does not stand upright";
        return Korv::eBadInput;
    }
    const double L = wall.length(), W = wall.width(), H = wall.baseHeight();
    const int j = wall.justification();
    const double middle = (j == 0 ? 0.0 : j == 1 ? -W / 2.0 : -W) + W / 2.0;
    const KvGeMatrix3d wallToWorld = wall.getEcs();
    const KvGeMatrix3d worldToRoof = roof.worldToOwn();
    const KvGeMatrix3d roofToWorld = roof.getEcs();
    const KvGePoint3d s = KvGePoint3d(0, middle, 0).transformBy(wallToWorld);
    const KvGePoint3d e = KvGePoint3d(L, middle, 0).transformBy(wallToWorld);
    const double base = s.z;
    const KvGePoint3d rs = KvGePoint3d(s).transformBy(worldToRoof), re = KvGePoint3d(e).transformBy(worldToRoof);
    const KvGePoint2d p0(rs.x, rs.y), p1(re.x, re.y);
    const std::vector<QelRoofFaceGeometry> faces = roof.roofFaces();
    std::vector<double> ts{0.0, 1.0};
    for (const QelRoofFaceGeometry& f : faces)
        if (f.isValid()) sideCrossings(f.planPolygon(), p0, p1, ts);
    std::sort(ts.begin(), ts.end());
    ts.erase(std::unique(ts.begin(), ts.end(), [](double a, double b) { return b - a < kRoofLineTol; }), ts.end());
    // The underside's height above the wall's base at parameter t under the face, or the wall's
    // own height without one.
    auto height = [&](const QelRoofFaceGeometry* face, double t) {
        if (face == nullptr) return H;
        double a = 0, b = 0, c = 0, d = 0;
        face->section(0)->getPlane(a, b, c, d);
        const KvGePoint2d p(p0.x + (p1.x - p0.x) * t, p0.y + (p1.y - p0.y) * t);
        const KvGePoint3d world = KvGePoint3d(p.x, p.y, -(a * p.x + b * p.y + d) / c).transformBy(roofToWorld);
        return world.z - base;
    };
    std::vector<KvGePoint2d> points; // (distance from the start, height)
    bool covered = false;
    for (size_t i = 0; i + 1 < ts.size(); ++i) {
        const double mid = (ts[i] + ts[i + 1]) / 2.0;
        const KvGePoint2d m(p0.x + (p1.x - p0.x) * mid, p0.y + (p1.y - p0.y) * mid);
        const QelRoofFaceGeometry* over = nullptr;
        for (const QelRoofFaceGeometry& f : faces)
            if (f.isValid() && f.section(0) != nullptr && std::fabs(f.section(0)->normal().z) > 1e-12 &&
                insideFace(f.planPolygon(), m)) {
                over = &f;
                break;
            }
        covered = covered || over != nullptr;
        for (const double t : {ts[i], ts[i + 1]}) {
            const KvGePoint2d p(t * L, height(over, t));
            if (!points.empty() && std::fabs(points.back().x - p.x) < 1e-9 && std::fabs(points.back().y - p.y) < 1e-9)
                continue;
            points.push_back(p);
        }
    }
    if (!covered) {
        why = L"no face of the roof lies above the wall";
        return Korv::eKeyAbsent;
    }
    for (const KvGePoint2d& p : points)
        if (!(p.y > 1e-9)) {
            why = L"the roof comes down to the wall's base";
            return Korv::eBadInput;
        }
    auto made = std::make_unique<QelWallCutLine>(QelWallCutLine::kRoofLine);
    if (made->initialize(H, L) != Korv::eOk) {
        why = L"the wall's height or length make no line";
        return Korv::eBadInput;
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const QelWallCutLineVertex v{points[i].x, QelWallCutLine::kFromStart, points[i].y,
                                     QelWallCutLine::kFromBaseLine};
        const int at = static_cast<int>(i);
        if ((i < 2 ? made->setVertex(at, v) : made->insertVertexAt(at, v)) != Korv::eOk) return Korv::eBadInput;
    }
    line = std::move(made);
    return Korv::eOk;
}
} // namespace qelarch
