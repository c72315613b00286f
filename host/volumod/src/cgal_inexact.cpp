// Booleans, surface intersection tests and convex hulls with exact predicates
// and inexact constructions. A heavy translation unit: touch it rarely.
#include "CgalImpl.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/box_intersection_d.h>
#include <CGAL/convex_hull_3.h>

#include <algorithm>

namespace Volumod::detail {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

bool corefineInexact(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard) {
    return CgalBoolean<Epick>::run(a, b, op, out, guard);
}

bool surfacesIntersect(const TriMesh& a, const TriMesh& b) {
    using M = CgalBoolean<Epick>::Mesh;
    M ma, mb;
    if (!CgalBoolean<Epick>::toMesh(a, ma) || !CgalBoolean<Epick>::toMesh(b, mb)) return true;
    try {
        return CGAL::Polygon_mesh_processing::do_intersect(ma, mb);
    } catch (...) {
        return true;
    }
}

bool freeOfSelfIntersections(const TriMesh& m, const std::vector<int>& suspects) {
    using M = CgalBoolean<Epick>::Mesh;
    M mesh;
    if (!CgalBoolean<Epick>::toMesh(m, mesh)) return false;
    // A suspect can only cross a triangle whose box meets its own: those and the suspects
    // are the faces asked about (the mesh's face i is triangle i).
    using Box =
        CGAL::Box_intersection_d::Box_with_info_d<double, 3, size_t, CGAL::Box_intersection_d::ID_FROM_BOX_ADDRESS>;
    auto boxOf = [&](size_t t) {
        CGAL::Bbox_3 b;
        for (int k : m.tris[t]) {
            const Point3d& p = m.points[static_cast<size_t>(k)];
            b += CGAL::Bbox_3(p.x, p.y, p.z, p.x, p.y, p.z);
        }
        return Box(b, t);
    };
    std::vector<char> asked(m.tris.size(), 0);
    std::vector<Box> near, all;
    near.reserve(suspects.size());
    for (int t : suspects) {
        if (t < 0 || static_cast<size_t>(t) >= m.tris.size()) return false;
        near.push_back(boxOf(static_cast<size_t>(t)));
        asked[static_cast<size_t>(t)] = 1;
    }
    all.reserve(m.tris.size());
    for (size_t t = 0; t < m.tris.size(); ++t) all.push_back(boxOf(t));
    CGAL::box_intersection_d(near.begin(), near.end(), all.begin(), all.end(),
                             [&](const Box&, const Box& b) { asked[b.info()] = 1; });
    std::vector<M::Face_index> range;
    for (size_t t = 0; t < asked.size(); ++t)
        if (asked[t]) range.emplace_back(static_cast<M::size_type>(t));
    try {
        return !CGAL::Polygon_mesh_processing::does_self_intersect(range, mesh);
    } catch (...) {
        return false;
    }
}

bool coplanarExactly(const std::vector<Point3d>& pts) {
    const auto at = [&](size_t k) { return Epick::Point_3(pts[k].x, pts[k].y, pts[k].z); };
    if (pts.size() < 3) return false;
    // The plane through the first point and two others not in line with it.
    size_t j = 1;
    while (j < pts.size() && at(j) == at(0)) ++j;
    size_t k = j + 1;
    while (k < pts.size() && CGAL::collinear(at(0), at(j), at(k))) ++k;
    if (k >= pts.size()) return false;
    for (size_t i = 1; i < pts.size(); ++i)
        if (CGAL::orientation(at(0), at(j), at(k), at(i)) != CGAL::COPLANAR) return false;
    return true;
}

bool convexHullMesh(const std::vector<Point3d>& pts, TriMesh& out) {
    using M = CGAL::Surface_mesh<Epick::Point_3>;
    std::vector<Epick::Point_3> in;
    in.reserve(pts.size());
    for (const Point3d& p : pts) in.emplace_back(p.x, p.y, p.z);
    M m;
    try {
        CGAL::convex_hull_3(in.begin(), in.end(), m);
    } catch (...) {
        return false;
    }
    if (m.number_of_faces() < 4) return false;
    std::vector<M::Vertex_index> verts(m.vertices().begin(), m.vertices().end());
    auto at = [&](M::Vertex_index v) {
        const auto& p = m.point(v);
        return Point3d(p.x(), p.y(), p.z());
    };
    std::sort(verts.begin(), verts.end(), [&](M::Vertex_index a, M::Vertex_index b) { return lexLess(at(a), at(b)); });
    uint32_t slots = 0;
    for (M::Vertex_index v : verts) slots = std::max(slots, static_cast<uint32_t>(v) + 1);
    std::vector<int> rank(slots, -1);
    out.points.clear();
    out.tris.clear();
    out.src.clear();
    out.across.clear();
    for (M::Vertex_index v : verts) {
        rank[static_cast<uint32_t>(v)] = static_cast<int>(out.points.size());
        out.points.push_back(at(v));
    }
    for (auto f : m.faces()) {
        std::array<int, 3> t{};
        int k = 0;
        for (auto v : CGAL::vertices_around_face(m.halfedge(f), m)) {
            if (k < 3) t[k] = rank[static_cast<uint32_t>(v)];
            ++k;
        }
        if (k != 3) return false;
        std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
        out.tris.push_back(t);
    }
    std::sort(out.tris.begin(), out.tris.end());
    out.src.assign(out.tris.size(), 0);
    return true;
}

} // namespace Volumod::detail
