/// \file The hand-over of a run's bodies and polygons to the shadow geometry library, without
/// the face parts another object's solid buries.
#include "ZevaShadowDb/JnDbShadowSolids.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "ZevaShadowDb/JnDbExplodeStream.h"

namespace {

using Volumod::Point3d;
using Volumod::Vector3d;
using Ring = std::vector<Point3d>;

// Twice the area vector of a ring (Newell): its length is twice the area, its direction the
// normal about which the ring turns counter-clockwise.
Vector3d twiceArea(const Ring& ring) {
    Vector3d sum(0, 0, 0);
    for (size_t i = 0; i < ring.size(); ++i) sum += ring[i].asVector().cross(ring[(i + 1) % ring.size()].asVector());
    return sum;
}

// The part of a convex ring on one side of the line through `at` across `towards` in its plane:
// where the offset along `towards` is positive (side 1) or negative (side −1), points within
// `tolerance` of the line on it. The ring's turn is kept.
Ring sideOf(const Ring& ring, const Point3d& at, const Vector3d& towards, int side, double tolerance) {
    Ring kept;
    const size_t n = ring.size();
    std::vector<double> s(n);
    for (size_t i = 0; i < n; ++i) {
        const double v = towards.dot(ring[i] - at) * side;
        s[i] = std::fabs(v) <= tolerance ? 0.0 : v;
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        if (s[i] >= 0.0) kept.push_back(ring[i]);
        if ((s[i] > 0.0 && s[j] < 0.0) || (s[i] < 0.0 && s[j] > 0.0)) {
            const double t = s[i] / (s[i] - s[j]);
            kept.push_back(ring[i] + (ring[j] - ring[i]) * t);
        }
    }
    return kept;
}

// The convex ring less the convex ring `hole` (both in one plane): convex pieces, each cut off
// along one of the hole's edges; what lies inside every edge is the hole's and goes.
void subtract(const Ring& ring, const Ring& hole, double tolerance, std::vector<Ring>& pieces) {
    Vector3d normal = twiceArea(hole);
    if (!(normal.length() > 0.0)) {
        pieces.push_back(ring);
        return;
    }
    normal.normalize();
    const double tiny = tolerance * tolerance;
    Ring rest = ring;
    for (size_t i = 0; i < hole.size(); ++i) {
        const Point3d& a = hole[i];
        Vector3d inward = normal.cross(hole[(i + 1) % hole.size()] - a);
        if (!(inward.length() > 0.0)) continue;
        inward.normalize();
        Ring outside = sideOf(rest, a, inward, -1, tolerance);
        if (outside.size() >= 3 && twiceArea(outside).length() / 2 > tiny) pieces.push_back(std::move(outside));
        rest = sideOf(rest, a, inward, 1, tolerance);
        if (rest.size() < 3 || !(twiceArea(rest).length() / 2 > tiny)) return;
    }
}

// Collects the triangles of a face.
struct Triangles : Volumod::OutputTriangleCallback {
    std::vector<Ring> rings;
    void outputTriangle(Volumod::Edge* edges[], int numEdges) override {
        Ring ring;
        for (int i = 0; i < numEdges; ++i)
            if (edges[i] != nullptr) ring.push_back(edges[i]->point());
        rings.push_back(std::move(ring));
    }
};

void hand(const zs::ShadowMathApi& api, const Ring& ring) {
    std::vector<KvGePoint3d> points;
    points.reserve(ring.size());
    for (const Point3d& p : ring) points.emplace_back(p.x, p.y, p.z);
    zs::handPolygon(api, points.data(), static_cast<int>(points.size()));
}

Volumod::Interval3d boxOf(const Ring& ring) {
    Volumod::Interval3d box;
    for (const Point3d& p : ring) box.extend(p);
    return box;
}

} // namespace

void JnDbShadowSolids::addBody(const Volumod::Body& body, int triangulationType) {
    if (body.isNull()) return;
    Item item;
    item.object = mObject;
    item.body = true;
    item.solid = body.copy();
    item.triangulationType = triangulationType;
    mItems.push_back(std::move(item));
}

void JnDbShadowSolids::addPolygon(const KvGePoint3d* points, int n) {
    if (points == nullptr || n < 3) return;
    Item item;
    item.object = mObject;
    item.polygon.assign(points, points + n);
    mItems.push_back(std::move(item));
}

void JnDbShadowSolids::handOver() {
    mTrimmed = 0;
    // The bodies whose boxes come within the tolerance of each other's, of other objects: found
    // by a sweep along x over the boxes' low ends.
    std::vector<size_t> bodies;
    std::vector<Volumod::Interval3d> boxes(mItems.size());
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].body) {
            boxes[i] = mItems[i].solid.interval();
            bodies.push_back(i);
        }
    std::sort(bodies.begin(), bodies.end(),
              [&](size_t a, size_t b) { return boxes[a].lower().x < boxes[b].lower().x; });
    std::vector<std::vector<const Item*>> neighbours(mItems.size());
    for (size_t k = 0; k < bodies.size(); ++k) {
        const size_t a = bodies[k];
        for (size_t m = k + 1; m < bodies.size(); ++m) {
            const size_t b = bodies[m];
            if (boxes[b].lower().x > boxes[a].upper().x + mTolerance) break;
            if (mItems[a].object == mItems[b].object || !boxes[a].intersects(boxes[b], mTolerance)) continue;
            neighbours[a].push_back(&mItems[b]);
            neighbours[b].push_back(&mItems[a]);
        }
    }
    for (size_t i = 0; i < mItems.size(); ++i) {
        const Item& item = mItems[i];
        if (!item.body) {
            zs::handPolygon(mApi, item.polygon.data(), static_cast<int>(item.polygon.size()));
        } else if (neighbours[i].empty()) {
            zs::handBodyFaces(mApi, item.solid, item.triangulationType);
        } else {
            handBody(item, neighbours[i]);
        }
    }
    mItems.clear();
}

void JnDbShadowSolids::handBody(const Item& item, const std::vector<const Item*>& neighbours) {
    // The polygons handBodyFaces makes, each looked at against the neighbours.
    for (const Volumod::Face* face = item.solid.faceList(); face != nullptr; face = face->next()) {
        const int edges = face->edgeCount();
        if (edges < 3) continue;
        if (edges > 4) {
            Triangles triangles;
            face->triangulate(&triangles, item.triangulationType);
            for (const Ring& ring : triangles.rings) handFacePolygon(item, ring, face->plane().normal(), neighbours);
            continue;
        }
        Ring loop;
        const Volumod::Edge* e = face->edgeLoop();
        for (int i = 0; i < edges && e != nullptr; ++i, e = e->next()) loop.push_back(e->point());
        handFacePolygon(item, loop, face->plane().normal(), neighbours);
    }
}

void JnDbShadowSolids::handFacePolygon(const Item& self, const Ring& polygon, const Vector3d& outward,
                                       const std::vector<const Item*>& neighbours) {
    if (polygon.size() < 3) return;
    const double tol = mTolerance;
    const Volumod::Interval3d box = boxOf(polygon);
    const Volumod::Plane plane(polygon[0], outward);
    // A solid covers the polygon where it lies just in front of it, and, where it comes earlier
    // in the hand-over, where its face lies on the polygon facing the same way (two solids that
    // overlap there, as walls that cross, would hand over the same face twice). It can do either
    // only where it reaches the polygon's plane from that side: some of its corners on the plane
    // or beyond, some on that side.
    std::vector<std::pair<const Item*, int>> near;
    for (const Item* other : neighbours) {
        if (!other->solid.interval().intersects(box, tol)) continue;
        bool front = false, notFront = false, behind = false, notBehind = false;
        for (const Volumod::Vertex* v = other->solid.vertexList(); v != nullptr; v = v->next()) {
            const double d = plane.dist(v->point());
            (d > tol ? front : notFront) = true;
            (d < -tol ? behind : notBehind) = true;
        }
        if (front && notFront) near.emplace_back(other, 1);
        if (other < &self && behind && notBehind) near.emplace_back(other, -1);
    }
    if (near.empty()) {
        hand(mApi, polygon);
        return;
    }
    // What of each solid lies in a thin prism on that side of the polygon: its faces on the
    // polygon's plane, facing the polygon (or facing as it does), are what the solid covers of
    // it. Worked out beside the origin, where the modeler's tolerances hold.
    double longest = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i)
        longest = std::max(longest, polygon[i].dist(polygon[(i + 1) % polygon.size()]));
    const Vector3d shift = Volumod::Body::homeShift(box.lower());
    Ring home;
    for (const Point3d& p : polygon) home.push_back(p - shift);
    std::vector<Ring> covered;
    for (const auto& [other, side] : near) {
        try {
            Volumod::Body prism = Volumod::Body::extrusion(home.data(), nullptr, static_cast<int>(home.size()),
                                                           outward * (0.1 * longest * side));
            Volumod::Body solid = other->solid.copy();
            solid.translate(-shift);
            const Volumod::Body common = prism * solid;
            for (const Volumod::Face* f = common.faceList(); f != nullptr; f = f->next()) {
                if (f->plane().normal().dot(outward) * side > -(1.0 - 1e-9)) continue;
                if (std::fabs(plane.dist(f->edgeLoop()->point() + shift)) > tol) continue;
                Triangles triangles;
                f->triangulate(&triangles, 1);
                for (Ring& ring : triangles.rings) {
                    for (Point3d& p : ring) p += shift;
                    covered.push_back(std::move(ring));
                }
            }
        } catch (...) {
            // A solid the modeler cannot meet with the prism covers nothing of the polygon.
        }
    }
    std::vector<Ring> pieces{polygon};
    for (const Ring& hole : covered) {
        std::vector<Ring> next;
        for (const Ring& piece : pieces) subtract(piece, hole, tol, next);
        pieces.swap(next);
    }
    const double whole = twiceArea(polygon).length() / 2;
    double left = 0.0;
    for (const Ring& piece : pieces) left += twiceArea(piece).length() / 2;
    if (whole - left <= tol * longest) {
        hand(mApi, polygon); // touched along an edge or a point: nothing buried
        return;
    }
    ++mTrimmed;
    for (const Ring& piece : pieces) hand(mApi, piece);
}
