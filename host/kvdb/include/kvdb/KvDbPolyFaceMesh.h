#pragma once
// A poly-face mesh: a list of vertices and faces of three or four of them. Explode gives one
// 3D face per face.
#include <array>
#include <vector>

#include "kvdb/KvDbEntities.h"

class KV_EXPORT KvDbPolyFaceMesh : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbPolyFaceMesh);
    KvDbPolyFaceMesh();
    /// See setMesh; a wrong mesh leaves the new one empty.
    KvDbPolyFaceMesh(const KvArray<KvGePoint3d>& vertices, const KvArray<int>& corners);
    ~KvDbPolyFaceMesh() override;
    int numVertices() const {
        assertReadEnabled();
        return static_cast<int>(mVertices.size());
    }
    int numFaces() const {
        assertReadEnabled();
        return static_cast<int>(mFaces.size());
    }
    /// Replaces the mesh. `corners` holds four entries per face: 1-based vertex numbers, the
    /// fourth 0 for a triangle. 3 (nothing changed) for more than 32767 vertices, a corner
    /// count that is no multiple of 4, a number outside the vertices, or a coordinate that is
    /// not finite.
    [[nodiscard]] Korv::ErrorStatus setMesh(const KvArray<KvGePoint3d>& vertices, const KvArray<int>& corners);
    /// 8 outside the vertices (0-based here).
    [[nodiscard]] Korv::ErrorStatus getVertexAt(int index, KvGePoint3d& p) const;
    [[nodiscard]] Korv::ErrorStatus setVertexAt(int index, const KvGePoint3d& p);
    /// The face's four 1-based vertex numbers (the fourth 0 for a triangle); 8 outside.
    [[nodiscard]] Korv::ErrorStatus getFaceAt(int index, std::array<int, 4>& corners) const;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// One KvDbFace per face, in face order (a triangle repeats its third corner).
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<KvGePoint3d> mVertices;
    std::vector<std::array<int, 4>> mFaces;
};
