// The exact path of a boolean the corefinement refuses: Nef polyhedra with exact
// constructions, which hold results that are not manifold (parts touching along an
// edge or at a vertex). Slow to compile and to run: only refused booleans come here.
#include "Internal.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>
#include <CGAL/Nef_polyhedron_3.h>
#include <CGAL/Polygon_mesh_processing/self_intersections.h>
#include <CGAL/Projection_traits_3.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <algorithm>
#include <deque>
#include <numeric>

namespace Volumod::detail {

namespace {

using Epeck = CGAL::Exact_predicates_exact_constructions_kernel;
using Nef = CGAL::Nef_polyhedron_3<Epeck>;
using Mesh = CGAL::Surface_mesh<Epeck::Point_3>;

// The shells of a closed mesh as separate meshes: triangles are joined across their edges,
// and where more than two meet at an edge (lumps touching along it) each is joined to the one
// that closes the same wedge of solid round the edge. A point used by several shells (lumps
// touching at a vertex or along an edge) gets a copy in each. The shells come in the order
// of their first triangles, each with its points in the order they are first used. False
// when the triangles do not close up.
bool splitIntoShells(const TriMesh& in, std::vector<Mesh>& shells) {
    const size_t np = in.points.size(), nt = in.tris.size();
    for (const auto& t : in.tris)
        for (int v : t)
            if (v < 0 || static_cast<size_t>(v) >= np) return false;
    // The directed edges (3 * triangle + k, from t[k] to t[k + 1]) grouped by their two points.
    auto from = [&](int h) { return in.tris[static_cast<size_t>(h / 3)][static_cast<size_t>(h % 3)]; };
    auto to = [&](int h) { return in.tris[static_cast<size_t>(h / 3)][static_cast<size_t>((h % 3 + 1) % 3)]; };
    auto key = [&](int h) {
        const int x = from(h), y = to(h);
        return std::make_pair(std::min(x, y), std::max(x, y));
    };
    std::vector<int> order(nt * 3);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return key(x) < key(y) || (key(x) == key(y) && x < y); });
    UnionFind shellSets(nt);
    auto join = [&](int h, int g) { shellSets.unite(h / 3, g / 3); };
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && key(order[j]) == key(order[i])) ++j;
        if (j - i == 2) {
            if (from(order[i]) == from(order[i + 1])) return false; // the same way twice
            join(order[i], order[i + 1]);
        } else {
            // Round the edge a -> b by angle: a triangle running a -> b has its solid on the
            // side of smaller angles, so it closes a wedge with the one before it, which must
            // run b -> a (the two ways alternate all round).
            const int a = key(order[i]).first, b = key(order[i]).second;
            const Point3d& pa = in.points[static_cast<size_t>(a)];
            const Vector3d d = in.points[static_cast<size_t>(b)] - pa;
            const Vector3d u = std::fabs(d.x) <= std::fabs(d.y) && std::fabs(d.x) <= std::fabs(d.z)
                                   ? d.cross(Vector3d(1, 0, 0))
                               : std::fabs(d.y) <= std::fabs(d.z) ? d.cross(Vector3d(0, 1, 0))
                                                                  : d.cross(Vector3d(0, 0, 1));
            const Vector3d v = d.cross(u);
            std::vector<std::pair<double, int>> round;
            for (size_t k = i; k < j; ++k) {
                const int h = order[k];
                const int c = in.tris[static_cast<size_t>(h / 3)][static_cast<size_t>((h % 3 + 2) % 3)];
                const Vector3d r = in.points[static_cast<size_t>(c)] - pa;
                round.emplace_back(std::atan2(r.dot(v), r.dot(u)), h);
            }
            std::sort(round.begin(), round.end());
            const size_t n = round.size();
            if (n % 2 != 0) return false;
            for (size_t k = 0; k < n; ++k) {
                const auto& [angle, h] = round[k];
                const auto& [prevAngle, g] = round[(k + n - 1) % n];
                if (angle == prevAngle) return false; // faces on each other: no wedge to close
                if ((from(h) == a) == (from(g) == a)) return false;
                if (from(h) == a) join(h, g);
            }
        }
        i = j;
    }
    std::vector<int> shellOf(nt, -1);
    std::vector<std::vector<Mesh::Vertex_index>> vertexOf;
    shells.clear();
    for (size_t i = 0; i < nt; ++i) {
        const size_t root = static_cast<size_t>(shellSets.find(static_cast<int>(i)));
        if (shellOf[root] < 0) {
            shellOf[root] = static_cast<int>(shells.size());
            shells.emplace_back();
            vertexOf.emplace_back(np, Mesh::null_vertex());
        }
        Mesh& m = shells[static_cast<size_t>(shellOf[root])];
        std::vector<Mesh::Vertex_index>& vs = vertexOf[static_cast<size_t>(shellOf[root])];
        std::array<Mesh::Vertex_index, 3> f;
        for (size_t k = 0; k < 3; ++k) {
            const size_t p = static_cast<size_t>(in.tris[i][k]);
            if (vs[p] == Mesh::null_vertex())
                vs[p] = m.add_vertex(Epeck::Point_3(in.points[p].x, in.points[p].y, in.points[p].z));
            f[k] = vs[p];
        }
        if (m.add_face(f[0], f[1], f[2]) == Mesh::null_face()) return false;
    }
    // A shell pinched at a point of its own (its triangles there in more than one fan) is no
    // solid the library can take.
    for (const Mesh& m : shells) {
        std::vector<int> degree(m.number_of_vertices(), 0);
        for (auto h : m.halfedges()) ++degree[static_cast<size_t>(m.target(h))];
        for (auto v : m.vertices())
            if (static_cast<int>(CGAL::halfedges_around_target(v, m).size()) != degree[static_cast<size_t>(v)])
                return false;
    }
    return true;
}

// The solid of a closed mesh: each shell must be closed and free of self-intersections. A
// shell turned outward bounds a solid, one turned inward a cavity; the shells may touch but
// not overlap (as the lumps of a body, and the cavities within them).
bool toNef(const TriMesh& in, Nef& out) {
    std::vector<Mesh> shells;
    if (!splitIntoShells(in, shells)) return false;
    std::vector<Nef> solids;
    std::vector<std::pair<Epeck::FT, size_t>> bySize; // (enclosed volume, shell)
    bool cavities = false;
    for (const Mesh& m : shells) {
        if (!CGAL::is_closed(m) || CGAL::Polygon_mesh_processing::does_self_intersect(m)) return false;
        solids.emplace_back(m);
        Epeck::FT six = 0;
        for (auto f : m.faces()) {
            std::array<Epeck::Point_3, 3> p;
            int k = 0;
            for (auto v : CGAL::vertices_around_face(m.halfedge(f), m)) p[static_cast<size_t>(k++)] = m.point(v);
            six += CGAL::determinant(p[0] - CGAL::ORIGIN, p[1] - CGAL::ORIGIN, p[2] - CGAL::ORIGIN);
        }
        if (CGAL::is_negative(six)) cavities = true;
        bySize.emplace_back(six, bySize.size());
    }
    // The larger shells first: a cavity goes out of the solid round it before what lies in it
    // comes in.
    if (cavities)
        std::stable_sort(bySize.begin(), bySize.end(),
                         [](const auto& x, const auto& y) { return CGAL::abs(x.first) > CGAL::abs(y.first); });
    out = Nef();
    for (const auto& [six, i] : bySize) {
        if (CGAL::is_negative(six)) {
            if (!(solids[i] - out).regularization().is_empty()) return false;
            out -= solids[i];
        } else {
            if (!(solids[i] * out).regularization().is_empty()) return false;
            out += solids[i];
        }
    }
    return true;
}

// The halffacets of one shell, as the library visits them (only collected: their order
// follows the library's handles, so nothing below depends on it).
struct FacetsOfShell {
    std::vector<Nef::Halffacet_const_handle> facets;
    void visit(Nef::Halffacet_const_handle f) { facets.push_back(f); }
    void visit(Nef::Vertex_const_handle) {}
    void visit(Nef::Halfedge_const_handle) {}
    void visit(Nef::SHalfedge_const_handle) {}
    void visit(Nef::SHalfloop_const_handle) {}
    void visit(Nef::SFace_const_handle) {}
};

bool lessXyz(const Epeck::Point_3& a, const Epeck::Point_3& b) { return CGAL::compare_xyz(a, b) == CGAL::SMALLER; }

// Appends the triangles of a facet given by its loops (indices into pts; rotated and ordered
// by the caller, so the points go in in an order of the geometry alone, and so does the
// triangulation of a region with several equally good ones, such as a rectangle's two
// diagonals). The triangles turn against `normal` where `solid` (the facet bounds the solid),
// about it where it bounds a void. False when the loops cross.
bool triangulateFacet(const std::vector<Epeck::Point_3>& pts, const std::vector<std::vector<int>>& loops,
                      const Epeck::Vector_3& normal, bool solid, std::vector<std::array<int, 3>>& tris) {
    using Traits = CGAL::Projection_traits_3<Epeck>;
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<int, Traits>;
    using Fb =
        CGAL::Constrained_triangulation_face_base_2<Traits, CGAL::Triangulation_face_base_with_info_2<int, Traits>>;
    using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Traits, CGAL::Triangulation_data_structure_2<Vb, Fb>,
                                                           CGAL::Exact_predicates_tag>;
    Cdt cdt{Traits(normal)};
    for (const std::vector<int>& loop : loops) {
        std::vector<Cdt::Vertex_handle> vs;
        for (int i : loop) {
            vs.push_back(cdt.insert(pts[static_cast<size_t>(i)]));
            vs.back()->info() = i;
        }
        for (size_t k = 0; k < vs.size(); ++k) cdt.insert_constraint(vs[k], vs[(k + 1) % vs.size()]);
    }
    // Loops that cross would have their crossings added as vertices of no point of ours.
    std::vector<int> used;
    for (const std::vector<int>& loop : loops) used.insert(used.end(), loop.begin(), loop.end());
    std::sort(used.begin(), used.end());
    if (cdt.number_of_vertices() != static_cast<size_t>(std::unique(used.begin(), used.end()) - used.begin()))
        return false;
    // Each triangle's depth: how many loops lie between it and the outside, region by region
    // outward in (odd: inside the facet).
    for (auto f : cdt.all_face_handles()) f->info() = -1;
    std::deque<std::pair<Cdt::Face_handle, int>> regions{{cdt.infinite_face(), 0}};
    while (!regions.empty()) {
        const auto [seed, depth] = regions.front();
        regions.pop_front();
        if (seed->info() >= 0) continue;
        std::vector<Cdt::Face_handle> todo{seed};
        seed->info() = depth;
        while (!todo.empty()) {
            Cdt::Face_handle f = todo.back();
            todo.pop_back();
            for (int k = 0; k < 3; ++k) {
                Cdt::Face_handle g = f->neighbor(k);
                if (g->info() >= 0) continue;
                if (cdt.is_constrained(Cdt::Edge(f, k))) {
                    regions.emplace_back(g, depth + 1);
                } else {
                    g->info() = depth;
                    todo.push_back(g);
                }
            }
        }
    }
    for (auto f : cdt.finite_face_handles()) {
        if (f->info() % 2 == 0) continue;
        const int a = f->vertex(0)->info(), b = f->vertex(1)->info(), c = f->vertex(2)->info();
        tris.push_back(solid ? std::array<int, 3>{c, b, a} : std::array<int, 3>{a, b, c});
    }
    return true;
}

// The triangles of one shell of the result in an order of its geometry alone: its points
// sorted (exactly) by x, y, z; every facet's loops from their smallest point, the loops by
// their point sequences; the triangles from their smallest point, sorted.
bool shellTriangles(const Nef& nef, Nef::SFace_const_handle shell, std::vector<Epeck::Point_3>& pts,
                    std::vector<std::array<int, 3>>& tris) {
    FacetsOfShell visited;
    nef.visit_shell_objects(shell, visited);
    struct Facet {
        std::vector<std::vector<Epeck::Point_3>> loops;
        Epeck::Vector_3 normal;
        bool solid;
    };
    std::vector<Facet> facets;
    pts.clear();
    for (Nef::Halffacet_const_handle seen : visited.facets) {
        // The facet's loops as its other side runs them, which faces the shell's volume.
        Facet facet{{}, seen->plane().orthogonal_vector(), seen->incident_volume()->mark()};
        Nef::Halffacet_const_handle f = seen->twin();
        for (auto c = f->facet_cycles_begin(); c != f->facet_cycles_end(); ++c) {
            if (!c.is_shalfedge()) return false;
            const Nef::SHalfedge_const_handle first(c);
            Nef::SHalfedge_around_facet_const_circulator h(first), end(h);
            std::vector<Epeck::Point_3> loop;
            CGAL_For_all(h, end) loop.push_back(h->source()->center_vertex()->point());
            if (loop.size() < 3) return false;
            pts.insert(pts.end(), loop.begin(), loop.end());
            facet.loops.push_back(std::move(loop));
        }
        facets.push_back(std::move(facet));
    }
    // A vertex of the shell is its point: no two have the same one.
    std::sort(pts.begin(), pts.end(), lessXyz);
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    auto rankOf = [&](const Epeck::Point_3& p) {
        return static_cast<int>(std::lower_bound(pts.begin(), pts.end(), p, lessXyz) - pts.begin());
    };
    tris.clear();
    for (const Facet& facet : facets) {
        std::vector<std::vector<int>> loops;
        for (const auto& loop : facet.loops) {
            std::vector<int> l;
            for (const Epeck::Point_3& p : loop) l.push_back(rankOf(p));
            std::rotate(l.begin(), std::min_element(l.begin(), l.end()), l.end());
            loops.push_back(std::move(l));
        }
        std::sort(loops.begin(), loops.end());
        if (loops.size() == 1 && loops[0].size() == 3) {
            const std::vector<int>& l = loops[0];
            tris.push_back(facet.solid ? std::array<int, 3>{l[0], l[1], l[2]} : std::array<int, 3>{l[0], l[2], l[1]});
            continue;
        }
        if (!triangulateFacet(pts, loops, facet.normal, facet.solid, tris)) return false;
    }
    for (auto& t : tris) std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    std::sort(tris.begin(), tris.end());
    return true;
}

// A coordinate of the result rounded from its exact value (the library's approximation of it
// is tighter or looser depending on what was computed before).
double rounded(const Epeck::FT& x) {
    x.exact();
    return CGAL::to_double(x);
}

// Appends the parts of one shell's triangles that share no point, in the order of their first
// triangles, each with its points in the shell's order and its triangles as sorted there. Each
// shell keeps its own copies of the points, so shells that touch stay apart.
void splitShell(const std::vector<Epeck::Point_3>& pts, const std::vector<std::array<int, 3>>& tris,
                std::vector<TriMesh>& parts) {
    UnionFind partSets(pts.size());
    for (const auto& t : tris)
        for (size_t k = 1; k < 3; ++k) partSets.unite(t[0], t[k]);
    std::vector<int> partOf(pts.size(), -1);
    for (const auto& t : tris) {
        int root = partSets.find(t[0]);
        if (partOf[root] < 0) {
            partOf[root] = static_cast<int>(parts.size());
            parts.emplace_back();
        }
    }
    std::vector<int> localIndex(pts.size(), -1);
    for (size_t v = 0; v < pts.size(); ++v) {
        const int part = partOf[partSets.find(static_cast<int>(v))];
        if (part < 0) continue; // on no triangle
        TriMesh& s = parts[static_cast<size_t>(part)];
        localIndex[v] = static_cast<int>(s.points.size());
        s.points.emplace_back(rounded(pts[v].x()), rounded(pts[v].y()), rounded(pts[v].z()));
    }
    for (const auto& t : tris) {
        TriMesh& s = parts[static_cast<size_t>(partOf[partSets.find(t[0])])];
        s.tris.push_back({localIndex[t[0]], localIndex[t[1]], localIndex[t[2]]});
        s.src.push_back(-1);
    }
}

} // namespace

bool booleanNef(const TriMesh& a, const TriMesh& b, BoolOp op, std::vector<TriMesh>& shells) {
    shells.clear();
    try {
        Nef na, nb;
        if (!toNef(a, na) || !toNef(b, nb)) return false;
        Nef r = op == BoolOp::Union ? (na + nb) : op == BoolOp::Difference ? (na - nb) : (na * nb);
        r = r.regularization();
        // The library keeps its vertices, facets and volumes in the order its handles were
        // made in, which follows the heap: the result is read out in an order of its geometry
        // alone, so the same operands give the same body to the bit. Each volume but the
        // outer one gives its first shell: a solid's outside, a cavity's inside (turned inward).
        Nef::Volume_const_iterator vol = r.volumes_begin();
        if (vol == r.volumes_end()) return false;
        std::vector<Epeck::Point_3> pts;
        std::vector<std::array<int, 3>> tris;
        for (++vol; vol != r.volumes_end(); ++vol) {
            if (vol->shells_begin() == vol->shells_end()) continue;
            if (!shellTriangles(r, Nef::SFace_const_handle(vol->shells_begin()), pts, tris)) {
                shells.clear();
                return false;
            }
            splitShell(pts, tris, shells);
        }
        std::sort(shells.begin(), shells.end(), [](const TriMesh& x, const TriMesh& y) {
            if (std::lexicographical_compare(x.points.begin(), x.points.end(), y.points.begin(), y.points.end(),
                                             lexLess))
                return true;
            if (std::lexicographical_compare(y.points.begin(), y.points.end(), x.points.begin(), x.points.end(),
                                             lexLess))
                return false;
            return x.tris < y.tris;
        });
    } catch (...) {
        shells.clear();
        return false;
    }
    return true;
}

} // namespace Volumod::detail
