/// \file The check of a composite-roof body: volume, clean planar face outlines, and no edge of
/// the body through the inside of a face; Escape cancels the long part of it.
#include <algorithm>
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
            if (edge.intersectWith(KvGeLineSeg3d(p[k], p[(k + 1) % n]), x) && !x.isEqualTo(a) && !x.isEqualTo(b))
                return -4;
        }
    }
    return 0;
}

// The edges of a body filed in a grid over the plan by their boxes, so that a face is tested
// only against the edges whose box comes near its own. An edge can pass the test of a face only
// where its line meets the face's plane at a point x with |x − a| + |x − b| − |b − a| <= 1e-6: x
// lies in the ellipsoid about the edge whose half axis across it is √(2·L·s + s²) / 2 (s the
// slack, with rounding), so within the edge's box widened by that. And pointPositionToDomain
// answers 1 only where its sum of angles comes to 2π: each edge of the outline subtends at most
// its length over the distance of x from it, so x lies nearer to the outline than its length
// over 2π − 1e-6, less the rounding of the angles (taken as 5.5 for the quotient).
class EdgeGrid {
public:
    explicit EdgeGrid(const std::vector<std::pair<KvGePoint3d, KvGePoint3d>>& edges) {
        boxes_.reserve(edges.size());
        bool first = true;
        for (const auto& [a, b] : edges) {
            const double length = a.distanceTo(b);
            const double slack = 1e-6 + 1e-15 * (length + 1.0);
            const double across = 1.01 * std::sqrt(2.0 * length * slack + slack * slack) / 2.0 + 1e-12;
            Box box;
            const double pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
            for (int k = 0; k < 3; ++k) {
                const double scale = 1e-12 * std::max(std::fabs(pa[k]), std::fabs(pb[k]));
                box.lo[k] = std::min(pa[k], pb[k]) - across - scale;
                box.hi[k] = std::max(pa[k], pb[k]) + across + scale;
                finite_ = finite_ && std::isfinite(box.lo[k]) && std::isfinite(box.hi[k]);
            }
            for (int k = 0; k < 2; ++k) {
                low_[k] = first ? box.lo[k] : std::min(low_[k], box.lo[k]);
                high_[k] = first ? box.hi[k] : std::max(high_[k], box.hi[k]);
            }
            first = false;
            boxes_.push_back(box);
        }
        if (!finite_ || boxes_.empty()) return;
        // About one cell per edge, square cells over the plan's extent.
        const double n = static_cast<double>(boxes_.size());
        const double wx = std::max(high_[0] - low_[0], 1e-9), wy = std::max(high_[1] - low_[1], 1e-9);
        side_[0] = static_cast<int>(std::max(1.0, std::min(4096.0, std::round(std::sqrt(n * wx / wy)))));
        side_[1] = static_cast<int>(std::max(1.0, std::min(4096.0, std::round(n / side_[0]))));
        for (int k = 0; k < 2; ++k) cell_[k] = std::max((high_[k] - low_[k]) / side_[k], 1e-9);
        cells_.resize(static_cast<size_t>(side_[0]) * static_cast<size_t>(side_[1]));
        for (size_t i = 0; i < boxes_.size(); ++i) {
            const Range r = rangeOf(boxes_[i]);
            for (int y = r.y0; y <= r.y1; ++y)
                for (int x = r.x0; x <= r.x1; ++x) cells_[index(x, y)].push_back(static_cast<int>(i));
        }
        seen_.assign(boxes_.size(), -1);
    }

    // Hands the edges whose box may meet the face's reach to `visit`, each once; all edges
    // when some figure is not finite. `stamp` tells one face from the next.
    template <class Visit>
    void near(const KvArray<KvGePoint3d>& points, int stamp, Visit visit) {
        Box reach;
        double perimeter = 0.0;
        const int n = points.length();
        for (int i = 0; i < n; ++i) perimeter += points[i].distanceTo(points[(i + 1) % n]);
        const double margin = perimeter / 5.5 + 1e-9;
        bool finite = finite_ && std::isfinite(margin);
        for (int i = 0; i < n; ++i) {
            const double p[3] = {points[i].x, points[i].y, points[i].z};
            for (int k = 0; k < 3; ++k) {
                reach.lo[k] = i == 0 ? p[k] - margin : std::min(reach.lo[k], p[k] - margin);
                reach.hi[k] = i == 0 ? p[k] + margin : std::max(reach.hi[k], p[k] + margin);
            }
        }
        for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(reach.lo[k]) && std::isfinite(reach.hi[k]);
        if (!finite || cells_.empty()) {
            for (size_t i = 0; i < boxes_.size(); ++i) visit(static_cast<int>(i));
            return;
        }
        const Range r = rangeOf(reach);
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x)
                for (int i : cells_[index(x, y)]) {
                    if (seen_[static_cast<size_t>(i)] == stamp) continue;
                    seen_[static_cast<size_t>(i)] = stamp;
                    const Box& b = boxes_[static_cast<size_t>(i)];
                    bool meet = true;
                    for (int k = 0; k < 3 && meet; ++k) meet = b.lo[k] <= reach.hi[k] && reach.lo[k] <= b.hi[k];
                    if (meet) visit(i);
                }
    }

private:
    struct Box {
        double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    };
    struct Range {
        int x0, x1, y0, y1;
    };
    int cellOf(int k, double v) const {
        const double c = std::floor((v - low_[k]) / cell_[k]);
        return static_cast<int>(std::max(0.0, std::min(static_cast<double>(side_[k] - 1), c)));
    }
    Range rangeOf(const Box& b) const {
        return {cellOf(0, b.lo[0]), cellOf(0, b.hi[0]), cellOf(1, b.lo[1]), cellOf(1, b.hi[1])};
    }
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(side_[0]) + static_cast<size_t>(x);
    }

    std::vector<Box> boxes_;
    std::vector<std::vector<int>> cells_;
    std::vector<int> seen_;
    double low_[2] = {0, 0}, high_[2] = {0, 0}, cell_[2] = {1, 1};
    int side_[2] = {0, 0};
    bool finite_ = true;
};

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
    EdgeGrid grid(edges);
    int stamp = 0;
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        if (GetAsyncKeyState(VK_ESCAPE) < 0) return -6;
        loopPoints(f, points);
        if (points.length() < 3) continue;
        const KvGeVector3d normal = (points[1] - points[0]).crossProduct(points[2] - points[1]);
        if (!(normal.length() > 0.0)) continue;
        const KvGePlane plane(points[0], normal.normal());
        bool through = false;
        grid.near(points, stamp++, [&](int i) {
            if (through) return;
            const auto& edge = edges[static_cast<size_t>(i)];
            const KvGeVector3d along = edge.second - edge.first;
            const double denominator = plane.normal().dotProduct(along);
            if (std::fabs(denominator) < 1e-12) return;
            const double t = plane.normal().dotProduct(points[0] - edge.first) / denominator;
            const KvGePoint3d x = edge.first + along * t;
            const double slack = x.distanceTo(edge.first) + x.distanceTo(edge.second) - along.length();
            through = std::fabs(slack) <= 1e-6 && manager.pointPositionToDomain(x, points) == 1;
        });
        if (through) return -5;
    }
    return 1;
}

} // namespace zr

int JnDbCompRoofManager::isValid(const Volumod::Body& body, bool full) { return zr::checkRoofBody(body, full, false); }

KvGeVector3d JnDbCompRoofManager::area3d(const KvArray<KvGePoint3d>& points) {
    KvGeVector3d sum(0, 0, 0);
    for (int i = 1; i + 1 < points.length(); ++i)
        sum += (points[i] - points[0]).crossProduct(points[i + 1] - points[i]);
    return sum;
}

int JnDbCompRoofManager::pointPositionToDomain(const KvGePoint3d& point, const KvArray<KvGePoint3d>& polygon) {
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
