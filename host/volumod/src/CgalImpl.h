#pragma once
// Corefinement through the geometry library, for one kernel. Included only by
// the cgal_*.cpp translation units.
#include "Internal.h"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <algorithm>
#include <unordered_map>

namespace Volumod::detail {

template <class K>
struct CgalBoolean {
    using Point = typename K::Point_3;
    using Mesh = CGAL::Surface_mesh<Point>;
    using FaceD = typename Mesh::Face_index;
    using VertD = typename Mesh::Vertex_index;
    using SrcMap = typename Mesh::template Property_map<FaceD, int>;

    // The closed triangle mesh of `in`, its halfedges linked directly (the
    // library's face-by-face insertion searches and checks each vertex's fan
    // anew). False when the triangles do not make a closed manifold surface:
    // a degenerate triangle, an edge used twice the same way or not at all
    // the other way, or a vertex whose triangles form more than one fan.
    static bool toMesh(const TriMesh& in, Mesh& m) {
        using HalfD = typename Mesh::Halfedge_index;
        const size_t np = in.points.size(), nt = in.tris.size();
        // The directed edges by start point, counted into one array.
        std::vector<int> start(np + 1, 0);
        for (const auto& t : in.tris) {
            if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2]) return false;
            for (int k = 0; k < 3; ++k) {
                if (t[k] < 0 || static_cast<size_t>(t[k]) >= np) return false;
                ++start[static_cast<size_t>(t[k]) + 1];
            }
        }
        for (size_t i = 0; i < np; ++i) start[i + 1] += start[i];
        // Per start point its directed edges as (end point, 3 * triangle + k): the
        // searches below read one array in order instead of the triangles at random.
        std::vector<std::pair<int, int>> leaving(nt * 3);
        {
            std::vector<int> fill(start.begin(), start.end() - 1);
            for (size_t i = 0; i < nt; ++i)
                for (int k = 0; k < 3; ++k)
                    leaving[static_cast<size_t>(fill[static_cast<size_t>(in.tris[i][static_cast<size_t>(k)])]++)] = {
                        in.tris[i][static_cast<size_t>((k + 1) % 3)], static_cast<int>(3 * i) + k};
        }
        // Points of no triangle are left out.
        std::vector<VertD> vs(np, Mesh::null_vertex());
        size_t used = 0;
        for (size_t i = 0; i < np; ++i) used += start[i + 1] > start[i];
        // Pair the directed edges first (edge e: halfedges 2e and 2e + 1), then size
        // the mesh once and fill it by index (no insertion element by element).
        std::vector<int> half(nt * 3, -1);
        int edges = 0;
        for (size_t a = 0; a < np; ++a)
            for (int k = start[a]; k < start[a + 1]; ++k) {
                const auto [b, d] = leaving[static_cast<size_t>(k)];
                for (int j = start[a]; j < k; ++j)
                    if (leaving[static_cast<size_t>(j)].first == b) return false; // a-b twice
                if (half[static_cast<size_t>(d)] >= 0) continue;
                int opp = -1;
                for (int j = start[static_cast<size_t>(b)]; j < start[static_cast<size_t>(b) + 1]; ++j)
                    if (leaving[static_cast<size_t>(j)].first == static_cast<int>(a)) {
                        if (opp >= 0) return false;
                        opp = leaving[static_cast<size_t>(j)].second;
                    }
                if (opp < 0) return false; // not closed
                half[static_cast<size_t>(d)] = 2 * edges;
                half[static_cast<size_t>(opp)] = 2 * edges + 1;
                ++edges;
            }
        using SizeT = typename Mesh::size_type;
        m.resize(static_cast<SizeT>(used), static_cast<SizeT>(edges), static_cast<SizeT>(nt));
        {
            SizeT next = 0;
            for (size_t i = 0; i < np; ++i)
                if (start[i + 1] > start[i]) {
                    vs[i] = VertD(next++);
                    m.point(vs[i]) = Point(in.points[i].x, in.points[i].y, in.points[i].z);
                }
        }
        SrcMap src = m.template add_property_map<FaceD, int>("f:src", -1).first;
        for (size_t i = 0; i < nt; ++i) {
            const FaceD f(static_cast<SizeT>(i));
            src[f] = in.src[i];
            for (size_t k = 0; k < 3; ++k) {
                const HalfD h(static_cast<SizeT>(half[3 * i + k]));
                const VertD target = vs[static_cast<size_t>(in.tris[i][(k + 1) % 3])];
                m.set_target(h, target);
                m.set_face(h, f);
                m.set_next(h, HalfD(static_cast<SizeT>(half[3 * i + (k + 1) % 3])));
                m.set_halfedge(target, h);
            }
            m.set_halfedge(f, HalfD(static_cast<SizeT>(half[3 * i])));
        }
        // Each vertex's triangles form one fan: turning about it meets all of them.
        for (size_t i = 0; i < np; ++i) {
            if (vs[i] == Mesh::null_vertex()) continue;
            HalfD h0 = m.halfedge(vs[i]), h = h0;
            int n = 0, degree = start[i + 1] - start[i];
            do {
                h = m.opposite(m.next(h));
                ++n;
            } while (h != h0 && n <= degree);
            if (n != degree) return false;
        }
        return true;
    }

    // Carries each face's source id through the corefinement: the three meshes'
    // maps are held directly (no look-up per callback).
    struct Visitor : public CGAL::Polygon_mesh_processing::Corefinement::Default_visitor<Mesh> {
        const Mesh* meshes[3] = {nullptr, nullptr, nullptr};
        SrcMap* maps[3] = {nullptr, nullptr, nullptr};
        int current = -1;
        SrcMap& mapOf(const Mesh& tm) const { return tm_index(tm) >= 0 ? *maps[tm_index(tm)] : *maps[2]; }
        int tm_index(const Mesh& tm) const {
            return &tm == meshes[0] ? 0 : &tm == meshes[1] ? 1 : &tm == meshes[2] ? 2 : -1;
        }
        void before_subface_creations(FaceD f, Mesh& tm) { current = mapOf(tm)[f]; }
        void after_subface_created(FaceD f, Mesh& tm) { mapOf(tm)[f] = current; }
        void after_face_copy(FaceD fOld, const Mesh& tmOld, FaceD fNew, Mesh& tmNew) {
            mapOf(tmNew)[fNew] = mapOf(tmOld)[fOld];
        }
    };

    // `guard`: refuse operands whose faces near the intersection cross each other (the caller
    // then takes the exact path) instead of returning a wrong result.
    static bool run(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out, bool guard) {
        namespace PMP = CGAL::Polygon_mesh_processing;
        // The result goes into the body's own mesh: its kept faces stay where they
        // are with their source ids, and only the tool's kept faces are copied.
        Mesh ma, mb;
        Mesh& mo = ma;
        if (!toMesh(a, ma) || !toMesh(b, mb)) return false;
        SrcMap srcA = ma.template property_map<FaceD, int>("f:src").first;
        SrcMap srcB = mb.template property_map<FaceD, int>("f:src").first;
        SrcMap& srcO = srcA;
        Visitor vis;
        vis.meshes[0] = &ma;
        vis.meshes[1] = &mb;
        vis.meshes[2] = &ma;
        vis.maps[0] = &srcA;
        vis.maps[1] = &srcB;
        vis.maps[2] = &srcO;
        bool ok = false;
        try {
            auto np = CGAL::parameters::visitor(vis).throw_on_self_intersection(guard);
            switch (op) {
            case BoolOp::Union: ok = PMP::corefine_and_compute_union(ma, mb, mo, np); break;
            case BoolOp::Difference: ok = PMP::corefine_and_compute_difference(ma, mb, mo, np); break;
            case BoolOp::Intersection: ok = PMP::corefine_and_compute_intersection(ma, mb, mo, np); break;
            }
        } catch (...) {
            return false;
        }
        if (!ok) return false;
        out.points.clear();
        out.tris.clear();
        out.src.clear();
        // The output mesh is fresh: its vertex indices are dense.
        std::vector<int> vmap(mo.number_of_vertices() + mo.number_of_removed_vertices(), -1);
        out.points.reserve(mo.number_of_vertices());
        for (VertD v : mo.vertices()) {
            const Point& p = mo.point(v);
            vmap[static_cast<uint32_t>(v)] = static_cast<int>(out.points.size());
            out.points.emplace_back(CGAL::to_double(p.x()), CGAL::to_double(p.y()), CGAL::to_double(p.z()));
        }
        out.tris.reserve(mo.number_of_faces());
        out.src.reserve(mo.number_of_faces());
        out.across.clear();
        // The triangle of each face (the face indices may have gaps).
        std::vector<int> tmap(mo.number_of_faces() + mo.number_of_removed_faces(), -1);
        for (FaceD f : mo.faces()) {
            std::array<int, 3> t{};
            int k = 0;
            for (VertD v : CGAL::vertices_around_face(mo.halfedge(f), mo)) {
                if (k < 3) t[k] = vmap[static_cast<uint32_t>(v)];
                ++k;
            }
            if (k != 3) return false;
            tmap[static_cast<uint32_t>(f)] = static_cast<int>(out.tris.size());
            out.tris.push_back(t);
            out.src.push_back(srcO[f]);
        }
        // The neighbours across the edges come with the result's halfedges, unless two
        // edges join the same two points (then which one pairs with which is the
        // caller's rule, not the library's).
        for (VertD v : mo.vertices()) {
            VertD ends[16];
            size_t n = 0;
            for (auto h : CGAL::halfedges_around_source(v, mo)) {
                const VertD w = mo.target(h);
                if (n == 16 || std::find(ends, ends + n, w) != ends + n) return true;
                ends[n++] = w;
            }
        }
        out.across.resize(out.tris.size());
        for (FaceD f : mo.faces()) {
            auto h = mo.halfedge(f);
            std::array<int, 3>& a = out.across[static_cast<size_t>(tmap[static_cast<uint32_t>(f)])];
            // vertices_around_face starts at the target of the face's halfedge, so edge
            // k of the triangle is the (k + 1)-th halfedge after it.
            for (int k = 0; k < 3; ++k) {
                h = mo.next(h);
                const FaceD g = mo.face(mo.opposite(h));
                a[static_cast<size_t>(k)] = g == Mesh::null_face() ? -1 : tmap[static_cast<uint32_t>(g)];
            }
        }
        return true;
    }
};

} // namespace Volumod::detail
