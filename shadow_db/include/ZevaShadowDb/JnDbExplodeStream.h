#pragma once
/// \file The graphics stream that turns what drawing objects draw into planar polygons for the
/// shadow geometry library: bodies split into faces (faces of more than four edges
/// triangulated), shell faces taken whole, every other primitive dropped. While the accumulate
/// flag is set, the bodies of one object are united first and split when the object is done.
#include "ZevaShadowDb/ZevaShadowMathLibrary.h"
#include "qelbase/QelStreamKorv.h"
#include "volumod/Body.h"

class JnDbShadowSolids;
class KvDbDatabase;

namespace zs {
/// Hands one polygon of `n` points to the library (a node per point, then the whole list); fewer
/// than three points give nothing.
ZEVA_SHADOWDB_API void handPolygon(const ShadowMathApi& api, const KvGePoint3d* points, int n);
/// The polygons of a body's faces: three or four edges as they are (loop order), more edges as
/// the modeler's triangles of `triangulationType`.
ZEVA_SHADOWDB_API void handBodyFaces(const ShadowMathApi& api, const Volumod::Body& body, int triangulationType);
} // namespace zs

class ZEVA_SHADOWDB_API JnDbExplodeStream : public QelStreamKorv {
public:
    /// Hands the triangles of a face to the library, one polygon each.
    class ZEVA_SHADOWDB_API Callback : public Volumod::OutputTriangleCallback {
    public:
        explicit Callback(const zs::ShadowMathApi& api) : mApi(api) {}
        void outputTriangle(Volumod::Edge* edges[], int numEdges) override;

    private:
        const zs::ShadowMathApi& mApi;
    };

    /// A stream drawing from `db` into the library bound by `api`.
    JnDbExplodeStream(KvDbDatabase* db, const zs::ShadowMathApi& api);
    ~JnDbExplodeStream() override;
    JnDbExplodeStream(const JnDbExplodeStream&) = delete;
    JnDbExplodeStream& operator=(const JnDbExplodeStream&) = delete;

    /// Unite the next object's bodies before splitting them (cleared when the object is done).
    void setAccumulate(bool on) { mAccumulate = on; }
    bool accumulate() const { return mAccumulate; }
    /// The modeler's triangulation type for faces of more than four edges (1 by default).
    void setTriangulationType(int type) { mTriangulationType = type; }
    int triangulationType() const { return mTriangulationType; }
    Callback& callback() { return mCallback; }
    /// Bodies and shell faces go to `solids` (held back for the whole run) instead of straight
    /// to the library; null: straight to the library.
    void setSolids(JnDbShadowSolids* solids) { mSolids = solids; }

    /// Draws the object; an accumulating object's united body is split when it is drawn.
    void stream(const KvDbEntity* entity) override;
    using QelStreamKorv::stream;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    /// One shell face: its outer loop (the first faceList[0] points) as one polygon, whole.
    void streamWcs(const KvArray<KvGePoint3d>& points, const KvArray<int>& faceList, int numFaces) override;
    /// Lines, arcs, texts and hatches give nothing.
    void streamWcs(const KvGePoint3d&, const KvGePoint3d&) override {}
    void streamWcsArc(const KvGePoint3d&, double, const KvGeVector3d&, const KvGePoint3d&,
                      const KvGePoint3d&) override {}
    void streamWcsCircle(const KvGePoint3d&, double, const KvGeVector3d&) override {}
    void streamWcsText(const KvGePoint3d&, const wchar_t*, double, const KvGeVector3d&) override {}
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>&, const wchar_t*, double, double) override {}

private:
    const zs::ShadowMathApi& mApi;
    bool mAccumulate = false;
    Volumod::Body mAccumulation;
    int mTriangulationType = 1;
    Callback mCallback;
    JnDbShadowSolids* mSolids = nullptr;
};
