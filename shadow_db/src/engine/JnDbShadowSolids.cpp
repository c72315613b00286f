/// \file The hand-over of a run's bodies and polygons to the shadow geometry library, without
/// the face parts another object's solid buries.
#include "ZevaShadowDb/JnDbShadowSolids.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>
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

// Whether every corner of the body lies on or behind the plane of each of its faces.
bool convex(const Volumod::Body& body, double tolerance) {
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
        for (const Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next())
            if (f->plane().dist(v->point()) > tolerance) return false;
    return true;
}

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

struct SectionScratch {
    struct Cut {
        double u0, v0, u1, v1; // u0 < u1
    };
    struct Crossing {
        double along, u, v;
    };
    std::vector<double> offsets; // each corner's from the plane
    std::vector<Cut> cuts;
    std::vector<Crossing> crossings;
    std::vector<double> ends;
    std::vector<std::pair<double, double>> rows;
};

void makeFacets(const Volumod::Body& solid, JnDbShadowSolids::Facets& facets) {
    // Each corner's number, found by its address.
    std::vector<std::pair<const Volumod::Vertex*, int>> index;
    for (const Volumod::Vertex* v = solid.vertexList(); v != nullptr; v = v->next()) {
        index.emplace_back(v, static_cast<int>(facets.corners.size()));
        facets.corners.push_back(v->point());
    }
    std::sort(index.begin(), index.end());
    const auto number = [&](const Volumod::Vertex* v) {
        const auto it = std::lower_bound(index.begin(), index.end(), std::make_pair(v, -1));
        return it != index.end() && it->first == v ? it->second : -1;
    };
    for (const Volumod::Face* f = solid.faceList(); f != nullptr; f = f->next()) {
        facets.normals.push_back(f->plane().normal());
        const Volumod::Interval3d box = f->interval();
        facets.middles.push_back(box.lower() + (box.upper() - box.lower()) * 0.5);
        facets.halves.push_back((box.upper() - box.lower()) * 0.5);
        facets.firstEdge.push_back(static_cast<int>(facets.edges.size()));
        const Volumod::Edge* e = f->edgeLoop();
        for (int i = 0; i < f->edgeCount() && e != nullptr; ++i, e = e->next()) {
            if (e->isBridge() || e->next() == nullptr) continue;
            int from = number(e->vertex()), to = number(e->next()->vertex());
            if (from < 0 || to < 0) continue;
            // The same crossing point whichever face the edge is taken from.
            const Point3d &p = facets.corners[from], &q = facets.corners[to];
            if (std::tie(q.x, q.y, q.z) < std::tie(p.x, p.y, p.z)) std::swap(from, to);
            facets.edges.emplace_back(from, to);
        }
    }
    facets.firstEdge.push_back(static_cast<int>(facets.edges.size()));
    const Volumod::Interval3d box = solid.interval();
    facets.reach = box.upper().dist(box.lower());
}

// Where a closed solid lies in the plane through `at` across `normal`, as convex pieces in that
// plane: the solid's faces are cut by the plane (a corner on it counts as in front, so that a face
// touching the plane in a corner or an edge cuts nothing), and the cuts, taken across a
// direction of the plane in slabs between their ends, bound trapezoids inside the solid in
// pairs. It serves any solid, convex or not (a wall with openings, a faceted curved wall). The
// plane is the polygon's moved `lift` along its normal; the pieces are laid back on the
// polygon's plane, and only those across the polygon are made.
void section(const JnDbShadowSolids::Facets& solid, const Ring& polygon, const Vector3d& normal, double lift,
             double tolerance, std::vector<Ring>& pieces) {
    // Kept from call to call: a run cuts solids for many thousands of faces.
    thread_local SectionScratch scratch;
    const Point3d at = polygon[0] + normal * lift;
    std::vector<double>& offsets = scratch.offsets;
    offsets.resize(solid.corners.size());
    bool front = false, behind = false;
    for (size_t i = 0; i < offsets.size(); ++i) {
        offsets[i] = normal.dot(solid.corners[i] - at);
        (offsets[i] >= 0.0 ? front : behind) = true;
    }
    if (!front || !behind) return;
    Vector3d across = normal.perpVector();
    across.normalize();
    const Vector3d up = normal.cross(across);
    double from = 0.0, to = 0.0, low = 0.0, high = 0.0;
    for (const Point3d& p : polygon) {
        from = std::min(from, across.dot(p - at));
        to = std::max(to, across.dot(p - at));
        low = std::min(low, up.dot(p - at));
        high = std::max(high, up.dot(p - at));
    }
    std::vector<SectionScratch::Cut>& cuts = scratch.cuts;
    std::vector<SectionScratch::Crossing>& crossings = scratch.crossings;
    cuts.clear();
    // The cuts of face f, appended.
    const auto cutFace = [&](size_t f) {
        crossings.clear();
        for (int k = solid.firstEdge[f]; k < solid.firstEdge[f + 1]; ++k) {
            const int a = solid.edges[k].first, b = solid.edges[k].second;
            const double da = offsets[a], db = offsets[b];
            if ((da >= 0.0) == (db >= 0.0)) continue;
            const Point3d& pa = solid.corners[a];
            const Vector3d p = (pa - at) + (solid.corners[b] - pa) * (da / (da - db));
            crossings.push_back({0.0, p.dot(across), p.dot(up)});
        }
        if (crossings.size() < 2 || crossings.size() % 2 != 0) return;
        if (crossings.size() > 2) {
            // A face that is not convex crosses the plane more than once: its cuts pair up along
            // the line it meets the plane on.
            const Vector3d line = normal.cross(solid.normals[f]);
            const double lu = line.dot(across), lv = line.dot(up);
            for (SectionScratch::Crossing& c : crossings) c.along = c.u * lu + c.v * lv;
            std::sort(
                crossings.begin(), crossings.end(),
                [](const SectionScratch::Crossing& l, const SectionScratch::Crossing& r) { return l.along < r.along; });
        }
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            const SectionScratch::Crossing &l = crossings[i], &r = crossings[i + 1];
            if (std::fabs(l.u - r.u) <= tolerance) continue; // across the slabs: bounds none
            if (l.u < r.u) cuts.push_back({l.u, l.v, r.u, r.v});
            else cuts.push_back({r.u, r.v, l.u, l.v});
        }
    };
    const Vector3d reach(std::fabs(normal.x), std::fabs(normal.y), std::fabs(normal.z));
    // A face whose box lies on one side of the plane does not cross it.
    const auto crossesPlane = [&](size_t f) {
        const double middle = normal.dot(solid.middles[f] - at), half = reach.dot(solid.halves[f]);
        return middle - half < 0.0 && middle + half >= 0.0;
    };
    const auto meets = [&](size_t f, const Volumod::Interval3d& box) {
        const Point3d& m = solid.middles[f];
        const Vector3d& h = solid.halves[f];
        return m.x + h.x >= box.lower().x - tolerance && m.x - h.x <= box.upper().x + tolerance &&
               m.y + h.y >= box.lower().y - tolerance && m.y - h.y <= box.upper().y + tolerance &&
               m.z + h.z >= box.lower().z - tolerance && m.z - h.z <= box.upper().z + tolerance;
    };
    const size_t faces = solid.firstEdge.size() - 1;
    Volumod::Interval3d box;
    for (const Point3d& p : polygon) box.extend(p + normal * lift);
    bool near = false;
    for (size_t f = 0; f < faces && !near; ++f) near = crossesPlane(f) && meets(f, box);
    if (!near) {
        // No face of the solid comes near the polygon: the solid holds all of it or none, as the
        // cuts above its middle, along `up` in the plane, are odd or even in number (a cut
        // counts from its low end up to, not with, its high end, so that a chain of cuts
        // crosses the line once where two of them meet on it).
        Point3d middle(0, 0, 0);
        for (const Point3d& p : polygon) middle += (p + normal * lift).asVector();
        middle = Point3d(middle.x / polygon.size(), middle.y / polygon.size(), middle.z / polygon.size());
        const double u = across.dot(middle - at), v = up.dot(middle - at);
        Volumod::Interval3d ray;
        ray.extend(middle);
        ray.extend(middle + up * (2.0 * solid.reach));
        for (size_t f = 0; f < faces; ++f)
            if (crossesPlane(f) && meets(f, ray)) cutFace(f);
        int above = 0;
        for (const SectionScratch::Cut& c : cuts)
            if (c.u0 <= u && u < c.u1 && c.v0 + (c.v1 - c.v0) * ((u - c.u0) / (c.u1 - c.u0)) > v) ++above;
        if (above % 2 == 1) pieces.push_back(polygon);
        return;
    }
    for (size_t f = 0; f < faces; ++f)
        if (crossesPlane(f)) cutFace(f);
    if (cuts.empty()) return;
    std::vector<double>& ends = scratch.ends;
    ends.assign({from, to});
    for (const SectionScratch::Cut& c : cuts) {
        if (c.u0 > from && c.u0 < to) ends.push_back(c.u0);
        if (c.u1 > from && c.u1 < to) ends.push_back(c.u1);
    }
    std::sort(ends.begin(), ends.end());
    std::vector<std::pair<double, double>>& rows = scratch.rows; // each cut's v at the slab's two ends
    const auto point = [&](double u, double v) { return at + across * u + up * v - normal * lift; };
    for (size_t k = 0; k + 1 < ends.size(); ++k) {
        const double u0 = ends[k], u1 = ends[k + 1];
        if (u1 - u0 <= tolerance) continue;
        const double mid = (u0 + u1) / 2;
        rows.clear();
        for (const SectionScratch::Cut& c : cuts) {
            if (!(c.u0 < mid && c.u1 > mid)) continue;
            const auto v = [&](double u) { return c.v0 + (c.v1 - c.v0) * ((u - c.u0) / (c.u1 - c.u0)); };
            rows.emplace_back(v(u0), v(u1));
        }
        std::sort(rows.begin(), rows.end(),
                  [](const auto& l, const auto& r) { return l.first + l.second < r.first + r.second; });
        for (size_t i = 0; i + 1 < rows.size(); i += 2) {
            // A piece beside the polygon covers nothing of it.
            if (std::min(rows[i].first, rows[i].second) >= high - tolerance ||
                std::max(rows[i + 1].first, rows[i + 1].second) <= low + tolerance)
                continue;
            pieces.push_back({point(u0, rows[i].first), point(u1, rows[i].second), point(u1, rows[i + 1].second),
                              point(u0, rows[i + 1].first)});
        }
    }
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
            boxes[i] = mItems[i].box = mItems[i].solid.interval();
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
    // A solid covers the polygon where it lies just in front of it: where a face of it lies on
    // the polygon facing it, and, where the solid runs through the polygon's plane, where it
    // cuts the plane. Where it comes earlier in the hand-over, it also covers what of its faces
    // lies on the polygon facing the same way (two solids that overlap there, as walls that
    // cross, would hand over that face twice).
    std::vector<Ring> covered;
    const auto cover = [&](const Volumod::Face* f) {
        Triangles triangles;
        f->triangulate(&triangles, 1);
        for (Ring& ring : triangles.rings) covered.push_back(std::move(ring));
    };
    double longest = 0.0;
    for (size_t i = 0; i < polygon.size(); ++i)
        longest = std::max(longest, polygon[i].dist(polygon[(i + 1) % polygon.size()]));
    for (const Item* other : neighbours) {
        if (!other->box.intersects(box, tol)) continue;
        bool front = false, behind = false;
        for (const Volumod::Vertex* v = other->solid.vertexList(); v != nullptr && !(front && behind); v = v->next()) {
            const double d = plane.dist(v->point());
            front = front || d > tol;
            behind = behind || d < -tol;
        }
        const bool earlier = other < &self;
        for (const Volumod::Face* f = other->solid.faceList(); f != nullptr; f = f->next()) {
            const double along = f->plane().normal().dot(outward);
            if (!(along < -(1.0 - 1e-9) || (earlier && along > 1.0 - 1e-9))) continue;
            if (!f->interval(tol).intersects(box, tol)) continue;
            bool on = true;
            const Volumod::Edge* e = f->edgeLoop();
            for (int i = 0; i < f->edgeCount() && e != nullptr && on; ++i, e = e->next())
                on = std::fabs(plane.dist(e->point())) <= tol;
            if (on) cover(f);
        }
        if (!(front && behind)) continue;
        if (other->convex < 0) other->convex = convex(other->solid, tol) ? 1 : 0;
        if (other->convex == 0) {
            // Cut just in front of the polygon, so that a solid lying behind it and touching
            // its plane covers nothing.
            if (other->facets.firstEdge.empty()) makeFacets(other->solid, other->facets);
            section(other->facets, polygon, outward, tol, tol, covered);
            continue;
        }
        // Through the plane: what of the solid lies in a thin prism on the polygon's front, its
        // faces on the plane facing the polygon. Worked out beside the origin, where the
        // modeler's tolerances hold.
        try {
            const Vector3d shift = Volumod::Body::homeShift(box.lower());
            Ring home;
            for (const Point3d& p : polygon) home.push_back(p - shift);
            Volumod::Body prism = Volumod::Body::extrusion(home.data(), nullptr, static_cast<int>(home.size()),
                                                           outward * (0.1 * longest));
            Volumod::Body solid = other->solid.copy();
            solid.translate(-shift);
            const Volumod::Body common = prism * solid;
            for (const Volumod::Face* f = common.faceList(); f != nullptr; f = f->next()) {
                if (f->plane().normal().dot(outward) > -(1.0 - 1e-9)) continue;
                if (std::fabs(plane.dist(f->edgeLoop()->point() + shift)) > tol) continue;
                const size_t from = covered.size();
                cover(f);
                for (size_t k = from; k < covered.size(); ++k)
                    for (Point3d& p : covered[k]) p += shift;
            }
        } catch (...) {
            // A solid the modeler cannot meet with the prism covers nothing of the polygon there.
        }
    }
    if (covered.empty()) {
        hand(mApi, polygon);
        return;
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
