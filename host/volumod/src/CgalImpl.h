#pragma once
// Corefinement through the geometry library, for one kernel. Included only by
// the cgal_*.cpp translation units.
#include "Internal.h"

#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <unordered_map>

namespace Volumod::detail {

template <class K>
struct CgalBoolean {
    using Point = typename K::Point_3;
    using Mesh = CGAL::Surface_mesh<Point>;
    using FaceD = typename Mesh::Face_index;
    using VertD = typename Mesh::Vertex_index;
    using SrcMap = typename Mesh::template Property_map<FaceD, int>;

    static bool toMesh(const TriMesh& in, Mesh& m)
    {
        std::vector<VertD> vs;
        vs.reserve(in.points.size());
        m.reserve(static_cast<typename Mesh::size_type>(in.points.size()),
                  static_cast<typename Mesh::size_type>(in.tris.size() * 3 / 2),
                  static_cast<typename Mesh::size_type>(in.tris.size()));
        for (const Point3d& p : in.points) vs.push_back(m.add_vertex(Point(p.x, p.y, p.z)));
        SrcMap src = m.template add_property_map<FaceD, int>("f:src", -1).first;
        for (size_t i = 0; i < in.tris.size(); ++i) {
            const auto& t = in.tris[i];
            FaceD f = m.add_face(vs[t[0]], vs[t[1]], vs[t[2]]);
            if (f == Mesh::null_face()) return false;
            src[f] = in.src[i];
        }
        // Unused points (vertices of no triangle) would make the mesh invalid.
        bool removed = false;
        for (VertD v : vs)
            if (m.is_isolated(v)) {
                m.remove_vertex(v);
                removed = true;
            }
        if (removed) m.collect_garbage();
        return CGAL::is_closed(m);
    }

    // Carries each face's source id through the corefinement: the three meshes'
    // maps are held directly (no look-up per callback).
    struct Visitor : public CGAL::Polygon_mesh_processing::Corefinement::Default_visitor<Mesh> {
        const Mesh* meshes[3] = {nullptr, nullptr, nullptr};
        SrcMap* maps[3] = {nullptr, nullptr, nullptr};
        int current = -1;
        SrcMap& mapOf(const Mesh& tm) const { return tm_index(tm) >= 0 ? *maps[tm_index(tm)] : *maps[2]; }
        int tm_index(const Mesh& tm) const { return &tm == meshes[0] ? 0 : &tm == meshes[1] ? 1 : &tm == meshes[2] ? 2 : -1; }
        void before_subface_creations(FaceD f, Mesh& tm) { current = mapOf(tm)[f]; }
        void after_subface_created(FaceD f, Mesh& tm) { mapOf(tm)[f] = current; }
        void after_face_copy(FaceD fOld, const Mesh& tmOld, FaceD fNew, Mesh& tmNew)
        {
            mapOf(tmNew)[fNew] = mapOf(tmOld)[fOld];
        }
    };

    static bool run(const TriMesh& a, const TriMesh& b, BoolOp op, TriMesh& out)
    {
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
            auto np = CGAL::parameters::visitor(vis).throw_on_self_intersection(true);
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
        for (FaceD f : mo.faces()) {
            std::array<int, 3> t{};
            int k = 0;
            for (VertD v : CGAL::vertices_around_face(mo.halfedge(f), mo)) {
                if (k < 3) t[k] = vmap[static_cast<uint32_t>(v)];
                ++k;
            }
            if (k != 3) return false;
            out.tris.push_back(t);
            out.src.push_back(srcO[f]);
        }
        return true;
    }
};

} // namespace Volumod::detail
