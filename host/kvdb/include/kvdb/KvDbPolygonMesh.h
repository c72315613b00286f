#pragma once
// A polygon mesh: a grid of M x N vertices whose neighbours span four-sided
// faces, optionally closed in either direction. Explode gives one 3D face per
// cell.
#include <vector>

#include "kvdb/KvDbEntities.h"

class KV_EXPORT KvDbPolygonMesh : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbPolygonMesh);
    KvDbPolygonMesh();
    /// A mesh of `mSize` rows of `nSize` vertices, row after row; see setVertices.
    KvDbPolygonMesh(int mSize, int nSize, const KvArray<KvGePoint3d>& vertices, bool mClosed = false,
                    bool nClosed = false);
    ~KvDbPolygonMesh() override;
    int mSize() const {
        assertReadEnabled();
        return mM;
    }
    int nSize() const {
        assertReadEnabled();
        return mN;
    }
    bool isMClosed() const {
        assertReadEnabled();
        return mMClosed;
    }
    bool isNClosed() const {
        assertReadEnabled();
        return mNClosed;
    }
    [[nodiscard]] Korv::ErrorStatus setMClosed(bool closed);
    [[nodiscard]] Korv::ErrorStatus setNClosed(bool closed);
    /// Replaces the grid: `mSize` rows of `nSize` vertices, row after row. 3 (nothing
    /// changed) for fewer than 2 rows or columns, more than 32767 of either, a count that
    /// is not mSize x nSize, or a coordinate that is not finite.
    [[nodiscard]] Korv::ErrorStatus setVertices(int mSize, int nSize, const KvArray<KvGePoint3d>& vertices);
    /// 8 outside the grid.
    [[nodiscard]] Korv::ErrorStatus getVertexAt(int m, int n, KvGePoint3d& p) const;
    [[nodiscard]] Korv::ErrorStatus setVertexAt(int m, int n, const KvGePoint3d& p);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// One KvDbFace per cell, row by row: corners (m, n), (m+1, n), (m+1, n+1), (m, n+1);
    /// a closed direction adds the cells from the last row (column) back to the first.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mM = 0, mN = 0;
    bool mMClosed = false, mNClosed = false;
    std::vector<KvGePoint3d> mVertices;
};
