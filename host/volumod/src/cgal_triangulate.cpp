// Constrained triangulation of planar faces with holes through the geometry
// library. Faces with holes are where a hand-made bridge can pass through a
// vertex of another loop; the constrained triangulation needs no bridges.
#include "Internal.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <list>

namespace Volumod::detail {

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
struct FaceInfo {
    int nesting = -1;
};
using Vb = CGAL::Triangulation_vertex_base_with_info_2<int, K>;
using Fbb = CGAL::Triangulation_face_base_with_info_2<FaceInfo, K>;
using Fb = CGAL::Constrained_triangulation_face_base_2<K, Fbb>;
using Tds = CGAL::Triangulation_data_structure_2<Vb, Fb>;
// Crossing constraints throw instead of inventing a vertex.
using Cdt =
    CGAL::Constrained_Delaunay_triangulation_2<K, Tds, CGAL::No_constraint_intersection_requiring_constructions_tag>;

// Nesting levels by flood fill across constrained edges; odd levels are inside.
void markDomains(Cdt& cdt) {
    for (auto f : cdt.all_face_handles()) f->info().nesting = -1;
    std::list<Cdt::Edge> border;
    auto fill = [&](Cdt::Face_handle start, int level) {
        std::list<Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            Cdt::Face_handle f = queue.front();
            queue.pop_front();
            if (f->info().nesting != -1) continue;
            f->info().nesting = level;
            for (int i = 0; i < 3; ++i) {
                Cdt::Face_handle n = f->neighbor(i);
                if (n->info().nesting != -1) continue;
                if (cdt.is_constrained(Cdt::Edge(f, i))) border.push_back(Cdt::Edge(f, i));
                else queue.push_back(n);
            }
        }
    };
    fill(cdt.infinite_face(), 0);
    while (!border.empty()) {
        Cdt::Edge e = border.front();
        border.pop_front();
        Cdt::Face_handle n = e.first->neighbor(e.second);
        if (n->info().nesting == -1) fill(n, e.first->info().nesting + 1);
    }
}

} // namespace

bool triangulateConstrained(const std::vector<std::array<double, 2>>& pts, const std::vector<std::vector<int>>& loops,
                            std::vector<std::array<int, 3>>& tris) {
    tris.clear();
    try {
        Cdt cdt;
        std::vector<Cdt::Vertex_handle> vh(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            size_t before = cdt.number_of_vertices();
            vh[i] = cdt.insert(K::Point_2(pts[i][0], pts[i][1]));
            // A point at the position of an earlier one shares its vertex.
            if (cdt.number_of_vertices() > before) vh[i]->info() = static_cast<int>(i);
        }
        for (const auto& l : loops)
            for (size_t k = 0; k < l.size(); ++k) {
                Cdt::Vertex_handle a = vh[l[k]], b = vh[l[(k + 1) % l.size()]];
                if (a != b) cdt.insert_constraint(a, b);
            }
        // Every vertex must be an input point (nothing invented).
        if (cdt.number_of_vertices() > pts.size()) return false;
        markDomains(cdt);
        for (auto f : cdt.finite_face_handles()) {
            if (f->info().nesting % 2 != 1) continue;
            tris.push_back({f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()});
        }
    } catch (...) {
        tris.clear();
        return false;
    }
    return !tris.empty();
}

} // namespace Volumod::detail
