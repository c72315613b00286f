#pragma once
/// \file Leaders: a chain of vertices from a point to an annotation, with or
/// without arrow head, in a plane.
///
/// Host rules (register): new leaders have an arrow head and lie in the world XY
/// plane; the vertices are kept as given (world points); setting the plane moves
/// every vertex onto it along the plane's normal. The annotation is a soft pointer.
#include <vector>

#include "kvdb/KvDbEntity.h"
#include "kvge/KvGePlane.h"

class KV_EXPORT KvDbLeader : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbLeader);
    KvDbLeader();
    ~KvDbLeader() override;
    int numVertices() const {
        assertReadEnabled();
        return static_cast<int>(mVertices.size());
    }
    /// Origin outside the range.
    KvGePoint3d vertexAt(int index) const;
    [[nodiscard]] Korv::ErrorStatus appendVertex(const KvGePoint3d& point);
    /// 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus setVertexAt(int index, const KvGePoint3d& point);
    bool hasArrowHead() const {
        assertReadEnabled();
        return mArrow;
    }
    void enableArrowHead() {
        assertWriteEnabled();
        mArrow = true;
    }
    void disableArrowHead() {
        assertWriteEnabled();
        mArrow = false;
    }
    KvGePlane plane() const {
        assertReadEnabled();
        return mPlane;
    }
    [[nodiscard]] Korv::ErrorStatus setPlane(const KvGePlane& plane);
    KvDbObjectId annotationObjId() const {
        assertReadEnabled();
        return mAnnotation;
    }
    [[nodiscard]] Korv::ErrorStatus attachAnnotation(KvDbObjectId annotation);
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<KvGePoint3d> mVertices;
    bool mArrow = true;
    KvGePlane mPlane;
    KvDbObjectId mAnnotation;
};
