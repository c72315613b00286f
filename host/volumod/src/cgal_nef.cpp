// The exact path of a boolean the corefinement refuses: Nef polyhedra with exact
// constructions, which hold results that are not manifold (parts touching along an
// edge or at a vertex). Slow to compile and to run: only refused booleans come here.
#include "Internal.h"

#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/boost/graph/convert_nef_polyhedron_to_polygon_mesh.h>

#include <numeric>

namespace Volumod::detail {

namespace {

using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;
using Nef = CGAL::Nef_polyhedron_3<Epeck>;
using Mesh = CGAL::Surface_mesh<Epeck::Point_3>;

int findRoot(std::vector<int>& p, int x)
{
    while (p[x] != x) x = p[x] = p[p[x]];
    return x;
}

// The solid of a closed mesh: each connected part must be closed and free of
// self-intersections, and parts may touch but not overlap (as the lumps of a
// body); the solid is the union of the parts.
bool toNef(const TriMesh& in, Nef& out)
{
    std::vector<int> parent(in.points.size());
    std::iota(parent.begin(), parent.end(), 0);
    for (const auto& t : in.tris)
        for (int k = 1; k < 3; ++k) {
            int x = findRoot(parent, t[0]), y = findRoot(parent, t[k]);
            if (x != y) parent[std::max(x, y)] = std::min(x, y);
        }
    // Each point belongs to one part: one vertex handle per point serves all parts.
    std::vector<int> partOf(in.points.size(), -1);
    std::vector<Mesh> parts;
    std::vector<Mesh::Vertex_index> vertexOf(in.points.size(), Mesh::null_vertex());
    for (const auto& t : in.tris) {
        int root = findRoot(parent, t[0]);
        if (partOf[root] < 0) {
            partOf[root] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
        Mesh& m = parts[partOf[root]];
        std::array<Mesh::Vertex_index, 3> f;
        for (int k = 0; k < 3; ++k) {
            if (vertexOf[t[k]] == Mesh::null_vertex()) {
                const Point3d& p = in.points[t[k]];
                vertexOf[t[k]] = m.add_vertex(Epeck::Point_3(p.x, p.y, p.z));
            }
            f[k] = vertexOf[t[k]];
        }
        if (m.add_face(f[0], f[1], f[2]) == Mesh::null_face()) return false;
    }
    std::vector<Nef> solids;
    for (const Mesh& m : parts) {
        if (!CGAL::is_closed(m) || CGAL::Polygon_mesh_processing::does_self_intersect(m)) return false;
        solids.emplace_back(m);
    }
    out = Nef();
    for (size_t i = 0; i < solids.size(); ++i) {
        for (size_t j = 0; j < i; ++j)
            if (!(solids[i] * solids[j]).regularization().is_empty()) return false;
        out += solids[i];
    }
    return true;
}

} // namespace

bool booleanNef(const TriMesh& a, const TriMesh& b, BoolOp op, std::vector<TriMesh>& shells)
{
    shells.clear();
    try {
        Nef na, nb;
        if (!toNef(a, na) || !toNef(b, nb)) return false;
        Nef r = op == BoolOp::Union ? (na + nb) : op == BoolOp::Difference ? (na - nb) : (na * nb);
        r = r.regularization();
        std::vector<Epeck::Point_3> pts;
        std::vector<std::vector<std::size_t>> polys;
        CGAL::convert_nef_polyhedron_to_polygon_soup(r, pts, polys, true);
        // Each shell of the result keeps its own copies of the points, so shells
        // that touch stay apart: split the soup at them.
        std::vector<int> parent(pts.size());
        std::iota(parent.begin(), parent.end(), 0);
        for (const auto& poly : polys) {
            if (poly.size() != 3) return false;
            for (size_t k = 1; k < 3; ++k) {
                int x = findRoot(parent, static_cast<int>(poly[0])), y = findRoot(parent, static_cast<int>(poly[k]));
                if (x != y) parent[std::max(x, y)] = std::min(x, y);
            }
        }
        std::vector<int> shellOf(pts.size(), -1), localIndex(pts.size(), -1);
        for (const auto& poly : polys) {
            int root = findRoot(parent, static_cast<int>(poly[0]));
            if (shellOf[root] < 0) {
                shellOf[root] = static_cast<int>(shells.size());
                shells.emplace_back();
            }
            TriMesh& s = shells[shellOf[root]];
            std::array<int, 3> t{};
            for (size_t k = 0; k < 3; ++k) {
                size_t v = poly[k];
                if (localIndex[v] < 0) {
                    localIndex[v] = static_cast<int>(s.points.size());
                    const Epeck::Point_3& p = pts[v];
                    s.points.emplace_back(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z()));
                }
                t[k] = localIndex[v];
            }
            s.tris.push_back(t);
            s.src.push_back(-1);
        }
    } catch (...) {
        shells.clear();
        return false;
    }
    return true;
}

} // namespace Volumod::detail
