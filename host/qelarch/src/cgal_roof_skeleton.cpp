// The straight skeleton of a roof's outline: the faces of a roof whose planes all rise at one
// pitch from the outline's edges. The geometry library stays inside this file.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <vector>

#include "QelArchInternal.h"

namespace qelarch {

bool straightSkeletonFaces(const std::vector<KvGePoint2d>& outline, std::vector<std::vector<KvGePoint2d>>& faces) {
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    faces.assign(outline.size(), {});
    if (outline.size() < 3) return false;
    std::vector<K::Point_2> pts;
    pts.reserve(outline.size());
    for (const KvGePoint2d& p : outline) pts.emplace_back(p.x, p.y);
    try {
        const auto skeleton = CGAL::create_interior_straight_skeleton_2(pts.begin(), pts.end(), K());
        if (!skeleton) return false;
        for (auto f = skeleton->faces_begin(); f != skeleton->faces_end(); ++f) {
            // The face's one contour halfedge runs along its outline edge, the face on its left.
            auto start = f->halfedge();
            auto h = start;
            bool found = false;
            do {
                if (h->opposite()->is_border()) {
                    found = true;
                    break;
                }
                h = h->next();
            } while (h != start);
            if (!found) return false;
            const K::Point_2& a = h->opposite()->vertex()->point();
            size_t edge = outline.size();
            for (size_t i = 0; i < pts.size(); ++i)
                if (pts[i] == a) edge = i;
            if (edge == outline.size() || !faces[edge].empty()) return false;
            std::vector<KvGePoint2d>& loop = faces[edge];
            loop.emplace_back(a.x(), a.y());
            for (auto g = h; g->next() != h; g = g->next())
                loop.emplace_back(g->vertex()->point().x(), g->vertex()->point().y());
        }
    } catch (...) {
        return false;
    }
    for (const std::vector<KvGePoint2d>& loop : faces)
        if (loop.size() < 3) return false;
    return true;
}

} // namespace qelarch
