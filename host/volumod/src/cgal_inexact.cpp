// Booleans, surface intersection tests and convex hulls with exact predicates
// and inexact constructions. A heavy translation unit: touch it rarely.
#include "CgalImpl.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/intersection.h>
#include <CGAL/convex_hull_3.h>

#include <algorithm>

namespace Volumod::detail {

using Epick = CGAL::Exact_predicates_inexact_constructions_kernel;

bool corefineInexact(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard)
{
    return CgalBoolean<Epick>::run(a, b, op, out, guard);
}

bool surfacesIntersect(const TriMesh& a, const TriMesh& b)
{
    using M = CgalBoolean<Epick>::Mesh;
    M ma, mb;
    if (!CgalBoolean<Epick>::toMesh(a, ma) || !CgalBoolean<Epick>::toMesh(b, mb)) return true;
    try {
        return CGAL::Polygon_mesh_processing::do_intersect(ma, mb);
    } catch (...) {
        return true;
    }
}

bool convexHullMesh(const std::vector<Point3d>& pts, TriMesh& out)
{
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
