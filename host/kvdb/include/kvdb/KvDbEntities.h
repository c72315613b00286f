#pragma once
/// \file The further entity classes: ellipses, splines, 2D and 3D polylines with
/// their vertices, multilines, 3D faces, 2D solids, regions, solids and bodies
/// holding a modeler body, and dimensions; geometric extents.
#include <vector>

#include "kvdb/KvDbEntity.h"
#include "kvge/KvGePlane.h"
#include "volumod/Body.h"

/// An axis-aligned box; empty until a point is added.
class KV_EXPORT KvDbExtents {
public:
    KvDbExtents() = default;
    KvDbExtents(const KvGePoint3d& lo, const KvGePoint3d& hi) : mMin(lo), mMax(hi), mEmpty(false) {}
    const KvGePoint3d& minPoint() const { return mMin; }
    const KvGePoint3d& maxPoint() const { return mMax; }
    bool isEmpty() const { return mEmpty; }
    void addPoint(const KvGePoint3d& p);
    void addExt(const KvDbExtents& e);

private:
    KvGePoint3d mMin, mMax;
    bool mEmpty = true;
};

/// Geometric extents of an entity in world coordinates; 292 (invalid extents)
/// for an entity without geometry (an empty body, a polyline without vertices)
/// and for classes that have no extents.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbGetGeomExtents(const KvDbEntity* entity, KvDbExtents& extents);

class KvDbSpline;
/// A new spline that follows the curve: an independent copy of a spline, the exact rational
/// form of an ellipse or elliptical arc, the geometry only. 3 (null `spline`) for other curves
/// and null input.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus kvdbCurveToSpline(const KvDbCurve* curve, KvDbSpline*& spline);

class KV_EXPORT KvDbEllipse : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbEllipse);
    KvDbEllipse();
    /// Angles are parameters in radians from the major axis (0 .. 2 pi: closed).
    KvDbEllipse(const KvGePoint3d& center, const KvGeVector3d& unitNormal, const KvGeVector3d& majorAxis,
                double radiusRatio, double startAngle = 0.0, double endAngle = 6.283185307179586);
    ~KvDbEllipse() override;
    KvGePoint3d center() const {
        assertReadEnabled();
        return mCenter;
    }
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    KvGeVector3d majorAxis() const {
        assertReadEnabled();
        return mMajor;
    }
    KvGeVector3d minorAxis() const;
    double radiusRatio() const {
        assertReadEnabled();
        return mRatio;
    }
    double startAngle() const {
        assertReadEnabled();
        return mStart;
    }
    double endAngle() const {
        assertReadEnabled();
        return mEnd;
    }
    [[nodiscard]] Korv::ErrorStatus set(const KvGePoint3d& center, const KvGeVector3d& unitNormal,
                                        const KvGeVector3d& majorAxis, double radiusRatio, double startAngle = 0.0,
                                        double endAngle = 6.283185307179586);
    /// The point at a parameter.
    KvGePoint3d pointAt(double param) const;
    bool isClosed() const override;
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    /// Parameters are the angles of the ellipse's parametric form.
    [[nodiscard]] Korv::ErrorStatus getStartParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getEndParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getDistAtParam(double param, double& dist) const override;
    [[nodiscard]] Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const override;
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1}, mMajor{1, 0, 0};
    double mRatio = 1, mStart = 0, mEnd = 6.283185307179586;
};

/// NURBS curve by control points (with weights and knots) or by fit points.
class KV_EXPORT KvDbSpline : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbSpline);
    KvDbSpline();
    /// Interpolating spline through fit points.
    KvDbSpline(const KvArray<KvGePoint3d>& fitPoints, int degree = 3, double fitTolerance = 0.0);
    /// Interpolating spline with end tangents; `order` is the degree + 1.
    KvDbSpline(const KvArray<KvGePoint3d>& fitPoints, const KvGeVector3d& startTangent, const KvGeVector3d& endTangent,
               int order, double fitTolerance);
    /// NURBS form; weights empty for a non-rational spline.
    KvDbSpline(int degree, bool rational, bool closed, bool periodic, const KvArray<KvGePoint3d>& controlPoints,
               const KvArray<double>& knots, const KvArray<double>& weights, double controlPtTol = 0.0,
               double knotTol = 0.0);
    ~KvDbSpline() override;
    /// No control points and no fit points.
    bool isNull() const;
    int degree() const {
        assertReadEnabled();
        return mDegree;
    }
    bool isRational() const {
        assertReadEnabled();
        return !mWeights.empty();
    }
    bool isPeriodic() const {
        assertReadEnabled();
        return mPeriodic;
    }
    bool isClosed() const override { return mClosed; }
    bool hasFitData() const {
        assertReadEnabled();
        return !mFit.empty();
    }
    int numControlPoints() const {
        assertReadEnabled();
        return static_cast<int>(mCtrl.size());
    }
    [[nodiscard]] Korv::ErrorStatus getControlPointAt(int index, KvGePoint3d& p) const;
    /// 1 for a non-rational spline.
    double weightAt(int index) const;
    int numFitPoints() const {
        assertReadEnabled();
        return static_cast<int>(mFit.size());
    }
    [[nodiscard]] Korv::ErrorStatus getFitPointAt(int index, KvGePoint3d& p) const;
    double fitTolerance() const {
        assertReadEnabled();
        return mFitTol;
    }
    /// The fit data's end tangents (zero vectors when none were given) and the order (degree + 1).
    KvGeVector3d fitStartTangent() const {
        assertReadEnabled();
        return mStartTangent;
    }
    KvGeVector3d fitEndTangent() const {
        assertReadEnabled();
        return mEndTangent;
    }
    int order() const {
        assertReadEnabled();
        return mDegree + 1;
    }
    /// The fit data: 3 (nothing changed) for a spline without fit points.
    [[nodiscard]] Korv::ErrorStatus getFitData(KvArray<KvGePoint3d>& fitPoints, int& degree, double& fitTolerance,
                                               bool& tangentsExist, KvGeVector3d& startTangent,
                                               KvGeVector3d& endTangent) const;
    [[nodiscard]] Korv::ErrorStatus getNurbsData(int& degree, bool& rational, bool& closed, bool& periodic,
                                                 KvArray<KvGePoint3d>& controlPoints, KvArray<double>& knots,
                                                 KvArray<double>& weights, double& controlPtTol, double& knotTol) const;
    [[nodiscard]] Korv::ErrorStatus setFitData(const KvArray<KvGePoint3d>& fitPoints, int degree, double fitTolerance);
    [[nodiscard]] Korv::ErrorStatus setNurbsData(int degree, bool rational, bool closed, bool periodic,
                                                 const KvArray<KvGePoint3d>& controlPoints,
                                                 const KvArray<double>& knots, const KvArray<double>& weights);
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    /// Points along the curve for drawing and extents (fit points, else the
    /// control polygon evaluated as a B-spline when there are knots).
    void samplePoints(KvArray<KvGePoint3d>& points, int perSpan = 8) const;
    /// Parameter i + t lies t of the way along the i-th chord of samplePoints.
    [[nodiscard]] Korv::ErrorStatus getStartParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getEndParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getDistAtParam(double param, double& dist) const override;
    [[nodiscard]] Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const override;
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mDegree = 3;
    bool mClosed = false, mPeriodic = false;
    std::vector<KvGePoint3d> mCtrl, mFit;
    std::vector<double> mKnots, mWeights;
    double mFitTol = 0;
    friend Korv::ErrorStatus kvdbCurveToSpline(const KvDbCurve* curve, KvDbSpline*& spline);
    // Kept in memory only: the spline entity's own record does not carry them.
    KvGeVector3d mStartTangent{0, 0, 0}, mEndTangent{0, 0, 0};
};


namespace KvDb {
enum Vertex2dType { k2dVertex = 0, k2dSplineCtlVertex = 1, k2dSplineFitVertex = 2, k2dCurveFitVertex = 3 };
enum Vertex3dType { k3dSimpleVertex = 0, k3dControlVertex = 1, k3dFitVertex = 2 };
enum Poly2dType { k2dSimplePoly = 0, k2dFitCurvePoly = 1, k2dQuadSplinePoly = 2, k2dCubicSplinePoly = 3 };
enum Poly3dType { k3dSimplePoly = 0, k3dQuadSplinePoly = 1, k3dCubicSplinePoly = 2 };
} // namespace KvDb

class KV_EXPORT KvDbVertex : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbVertex);
    ~KvDbVertex() override;

protected:
    KvDbVertex();
};

class KV_EXPORT KvDb2dVertex : public KvDbVertex {
public:
    KV_DECLARE_MEMBERS(KvDb2dVertex);
    KvDb2dVertex();
    KvDb2dVertex(const KvGePoint3d& position, double bulge = 0, double startWidth = 0, double endWidth = 0);
    ~KvDb2dVertex() override;
    KvDb::Vertex2dType vertexType() const {
        assertReadEnabled();
        return mType;
    }
    [[nodiscard]] Korv::ErrorStatus setVertexType(KvDb::Vertex2dType t);
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPos;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    double bulge() const {
        assertReadEnabled();
        return mBulge;
    }
    [[nodiscard]] Korv::ErrorStatus setBulge(double b);
    double startWidth() const {
        assertReadEnabled();
        return mStartWidth;
    }
    [[nodiscard]] Korv::ErrorStatus setStartWidth(double w);
    double endWidth() const {
        assertReadEnabled();
        return mEndWidth;
    }
    [[nodiscard]] Korv::ErrorStatus setEndWidth(double w);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDb::Vertex2dType mType = KvDb::k2dVertex;
    KvGePoint3d mPos;
    double mBulge = 0, mStartWidth = 0, mEndWidth = 0;
};

class KV_EXPORT KvDb3dPolylineVertex : public KvDbVertex {
public:
    KV_DECLARE_MEMBERS(KvDb3dPolylineVertex);
    KvDb3dPolylineVertex();
    explicit KvDb3dPolylineVertex(const KvGePoint3d& position);
    ~KvDb3dPolylineVertex() override;
    KvDb::Vertex3dType vertexType() const {
        assertReadEnabled();
        return mType;
    }
    [[nodiscard]] Korv::ErrorStatus setVertexType(KvDb::Vertex3dType t);
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPos;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDb::Vertex3dType mType = KvDb::k3dSimpleVertex;
    KvGePoint3d mPos;
};

/// Iterates over the objects a polyline owns (its vertices).
class KV_EXPORT KvDbObjectIterator {
public:
    explicit KvDbObjectIterator(std::vector<KvDbObjectId> ids);
    void start(bool atEnd = false);
    bool done() const;
    void step(bool backwards = false, bool skipErased = true);
    KvDbObjectId objectId() const;

private:
    std::vector<KvDbObjectId> mIds;
    long mPos = 0;
};

/// Base of the polylines whose vertices are objects of their own, owned by the
/// polyline. Vertices can be appended while the polyline is in memory (they
/// join the drawing with it) or to a polyline in a drawing open for write.
class KV_EXPORT KvDbHeavyPolyline : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbHeavyPolyline);
    ~KvDbHeavyPolyline() override;
    /// A new iterator over the vertices in order; the caller deletes it. Vertices
    /// of a polyline in memory have no identifiers: use vertexCount/vertexAt.
    KvDbObjectIterator* vertexIterator() const;
    int vertexCount() const;
    bool isClosed() const override { return mClosed; }
    [[nodiscard]] Korv::ErrorStatus makeClosed();
    [[nodiscard]] Korv::ErrorStatus makeOpen();
    [[nodiscard]] Korv::ErrorStatus setClosed(bool closed) { return closed ? makeClosed() : makeOpen(); }
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    // Host internals: the vertex objects (database-resident or in memory).
    KvDbVertex* vertexAt(int index) const;
    void joinDatabase();

protected:
    KvDbHeavyPolyline();
    [[nodiscard]] Korv::ErrorStatus appendVertexImp(KvDbObjectId& id, KvDbVertex* vertex);
    bool mClosed = false;

private:
    std::vector<KvDbObjectId> mVertexIds;
    std::vector<KvDbVertex*> mLocal;
};

class KV_EXPORT KvDb2dPolyline : public KvDbHeavyPolyline {
public:
    KV_DECLARE_MEMBERS(KvDb2dPolyline);
    KvDb2dPolyline();
    KvDb2dPolyline(KvDb::Poly2dType type, const KvArray<KvGePoint3d>& vertices, double elevation = 0,
                   bool closed = false, double defStartWidth = 0, double defEndWidth = 0,
                   const KvArray<double>* bulges = nullptr);
    ~KvDb2dPolyline() override;
    KvDb::Poly2dType polyType() const {
        assertReadEnabled();
        return mType;
    }
    [[nodiscard]] Korv::ErrorStatus setPolyType(KvDb::Poly2dType t);
    double elevation() const {
        assertReadEnabled();
        return mElevation;
    }
    [[nodiscard]] Korv::ErrorStatus setElevation(double e);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    double defaultStartWidth() const {
        assertReadEnabled();
        return mStartWidth;
    }
    double defaultEndWidth() const {
        assertReadEnabled();
        return mEndWidth;
    }
    [[nodiscard]] Korv::ErrorStatus setDefaultStartWidth(double w);
    [[nodiscard]] Korv::ErrorStatus setDefaultEndWidth(double w);
    /// Appends a vertex (new, not in a database); the polyline owns it.
    [[nodiscard]] Korv::ErrorStatus appendVertex(KvDb2dVertex* vertex);
    [[nodiscard]] Korv::ErrorStatus appendVertex(KvDbObjectId& id, KvDb2dVertex* vertex);
    /// The vertex position in world coordinates (planes parallel to XY).
    KvGePoint3d vertexPosition(const KvDb2dVertex& vertex) const;
    /// The vertices and the elevation take the matrix; a mirror in plan turns the bulges.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    /// Lines and arcs, one per segment of non-zero length.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDb::Poly2dType mType = KvDb::k2dSimplePoly;
    double mElevation = 0, mThickness = 0, mStartWidth = 0, mEndWidth = 0;
    KvGeVector3d mNormal{0, 0, 1};
};

class KV_EXPORT KvDb3dPolyline : public KvDbHeavyPolyline {
public:
    KV_DECLARE_MEMBERS(KvDb3dPolyline);
    KvDb3dPolyline();
    KvDb3dPolyline(KvDb::Poly3dType type, const KvArray<KvGePoint3d>& vertices, bool closed = false);
    ~KvDb3dPolyline() override;
    KvDb::Poly3dType polyType() const {
        assertReadEnabled();
        return mType;
    }
    [[nodiscard]] Korv::ErrorStatus setPolyType(KvDb::Poly3dType t);
    [[nodiscard]] Korv::ErrorStatus appendVertex(KvDb3dPolylineVertex* vertex);
    [[nodiscard]] Korv::ErrorStatus appendVertex(KvDbObjectId& id, KvDb3dPolylineVertex* vertex);
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    /// Lines, one per segment of non-zero length.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDb::Poly3dType mType = KvDb::k3dSimplePoly;
};

/// Multiline: a style and a chain of vertices.
class KV_EXPORT KvDbMline : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbMline);
    enum MlineJustification { kTop = 0, kZero = 1, kBottom = 2 };
    KvDbMline();
    ~KvDbMline() override;
    KvDbObjectId style() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setStyle(KvDbObjectId style);
    MlineJustification justification() const {
        assertReadEnabled();
        return mJust;
    }
    [[nodiscard]] Korv::ErrorStatus setJustification(MlineJustification j);
    double scale() const {
        assertReadEnabled();
        return mScale;
    }
    [[nodiscard]] Korv::ErrorStatus setScale(double s);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    bool closedMline() const {
        assertReadEnabled();
        return mClosed;
    }
    [[nodiscard]] Korv::ErrorStatus setClosedMline(bool closed);
    [[nodiscard]] Korv::ErrorStatus appendSeg(const KvGePoint3d& p);
    int numVertices() const {
        assertReadEnabled();
        return static_cast<int>(mVerts.size());
    }
    KvGePoint3d vertexAt(int index) const;
    /// Moves one vertex; 8 outside the range.
    [[nodiscard]] Korv::ErrorStatus moveVertexAt(int index, const KvGePoint3d& point);
    /// Lines along the vertex chain (the style's element offsets are not drawn).
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mStyle;
    MlineJustification mJust = kTop;
    double mScale = 1;
    KvGeVector3d mNormal{0, 0, 1};
    bool mClosed = false;
    std::vector<KvGePoint3d> mVerts;
};

/// 3D face: four corners (a triangle repeats its third).
class KV_EXPORT KvDbFace : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbFace);
    KvDbFace();
    KvDbFace(const KvGePoint3d& p0, const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3);
    KvDbFace(const KvGePoint3d& p0, const KvGePoint3d& p1, const KvGePoint3d& p2);
    ~KvDbFace() override;
    [[nodiscard]] Korv::ErrorStatus getVertexAt(int index, KvGePoint3d& p) const;
    [[nodiscard]] Korv::ErrorStatus setVertexAt(int index, const KvGePoint3d& p);
    /// Edges not drawn: bit 0 the first edge (corner 0 to 1) ... bit 3 the fourth; 7 outside 0..15.
    int invisibleEdges() const { return mInvisible; }
    [[nodiscard]] Korv::ErrorStatus setInvisibleEdges(int flags);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mPts[4];
    int mInvisible = 0;
};

/// 2D solid (filled quadrilateral).
class KV_EXPORT KvDbSolid : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbSolid);
    KvDbSolid();
    KvDbSolid(const KvGePoint3d& p0, const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3);
    ~KvDbSolid() override;
    [[nodiscard]] Korv::ErrorStatus getPointAt(int index, KvGePoint3d& p) const;
    [[nodiscard]] Korv::ErrorStatus setPointAt(int index, const KvGePoint3d& p);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// Its four corners, in order.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                  KvArray<int>& geomIds) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mPts[4];
};

/// Trace: a 2D solid of the oldest form, with the same four corners.
class KV_EXPORT KvDbTrace : public KvDbSolid {
public:
    KV_DECLARE_MEMBERS(KvDbTrace);
    KvDbTrace();
    KvDbTrace(const KvGePoint3d& p0, const KvGePoint3d& p1, const KvGePoint3d& p2, const KvGePoint3d& p3);
    ~KvDbTrace() override;
};

/// Point: a position with thickness, extrusion and the angle of its X axis.
class KV_EXPORT KvDbPoint : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbPoint);
    KvDbPoint();
    explicit KvDbPoint(const KvGePoint3d& position);
    ~KvDbPoint() override;
    KvGePoint3d position() const { return mPosition; }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    double thickness() const { return mThickness; }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    KvGeVector3d normal() const { return mNormal; }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    /// Radians.
    double ecsRotation() const { return mRotation; }
    [[nodiscard]] Korv::ErrorStatus setEcsRotation(double r);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mPosition;
    double mThickness = 0, mRotation = 0;
    KvGeVector3d mNormal{0, 0, 1};
};

/// Multiline text: contents with their formatting codes, placed at a location
/// by an attachment point, in a column of a given width.
class KV_EXPORT KvDbMText : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbMText);
    KvDbMText();
    ~KvDbMText() override;
    KvGePoint3d location() const { return mLocation; }
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p);
    KvGeVector3d normal() const { return mNormal; }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    /// The text's X direction; the zero vector when the rotation gives it.
    KvGeVector3d direction() const { return mDirection; }
    [[nodiscard]] Korv::ErrorStatus setDirection(const KvGeVector3d& d);
    /// Radians (used when there is no direction).
    double rotation() const { return mRotation; }
    [[nodiscard]] Korv::ErrorStatus setRotation(double r);
    double textHeight() const { return mHeight; }
    [[nodiscard]] Korv::ErrorStatus setTextHeight(double h);
    /// The column width; 0 for none.
    double width() const { return mWidth; }
    [[nodiscard]] Korv::ErrorStatus setWidth(double w);
    /// 1 top left ... 9 bottom right; 7 outside 1..9.
    int attachment() const { return mAttachment; }
    [[nodiscard]] Korv::ErrorStatus setAttachment(int a);
    /// 1 left to right, 3 top to bottom, 5 by style.
    int flowDirection() const { return mFlow; }
    [[nodiscard]] Korv::ErrorStatus setFlowDirection(int d);
    /// 1 at least, 2 exactly; the factor of the line spacing.
    int lineSpacingStyle() const { return mSpacingStyle; }
    double lineSpacingFactor() const { return mSpacingFactor; }
    [[nodiscard]] Korv::ErrorStatus setLineSpacing(int style, double factor);
    const std::wstring& contents() const { return mContents; }
    [[nodiscard]] Korv::ErrorStatus setContents(const wchar_t* text);
    KvDbObjectId textStyle() const { return mStyle; }
    [[nodiscard]] Korv::ErrorStatus setTextStyle(KvDbObjectId style);
    /// The corners of the text's box, in the order top left, top right, bottom
    /// left, bottom right (register: the metric font, 0.6 heights per character,
    /// "²" 0.4; one height high, 1.3 with a descender; placed by the attachment
    /// and turned by the rotation about the location).
    void getBoundingPoints(KvArray<KvGePoint3d>& points) const;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mLocation;
    KvGeVector3d mNormal{0, 0, 1}, mDirection{0, 0, 0};
    double mRotation = 0, mHeight = 2.5, mWidth = 0, mSpacingFactor = 1;
    int mAttachment = 1, mFlow = 1, mSpacingStyle = 1;
    std::wstring mContents;
    KvDbObjectId mStyle;
};

/// Region: planar loops (outer boundaries and holes) of straight edges.
class KV_EXPORT KvDbRegion : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbRegion);
    KvDbRegion();
    ~KvDbRegion() override;
    int numLoops() const {
        assertReadEnabled();
        return static_cast<int>(mLoops.size());
    }
    const std::vector<KvGePoint3d>& loopAt(int index) const {
        assertReadEnabled();
        return mLoops[static_cast<size_t>(index)];
    }
    [[nodiscard]] Korv::ErrorStatus appendLoop(const KvArray<KvGePoint3d>& points);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    bool isNull() const {
        assertReadEnabled();
        return mLoops.empty();
    }
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const;
    /// Every vertex of every loop; the geometry id is the loop's index.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                  KvArray<int>& geomIds) const override;
    /// Lines along every loop.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::vector<std::vector<KvGePoint3d>> mLoops;
    KvGeVector3d mNormal{0, 0, 1};
};

/// Base of the solids: holds a modeler body (faces and loops are filed).
class KV_EXPORT KvDbModelerEntity : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbModelerEntity);
    ~KvDbModelerEntity() override;
    const Volumod::Body& body() const {
        assertReadEnabled();
        return mBody;
    }
    [[nodiscard]] Korv::ErrorStatus setBody(const Volumod::Body& body);
    bool isNull() const {
        assertReadEnabled();
        return mBody.isNull();
    }
    /// The region where the plane cuts the body (the cap of the part below the
    /// plane); 2 when the plane misses the body. The caller owns the region.
    [[nodiscard]] Korv::ErrorStatus getSection(const KvGePlane& plane, KvDbRegion*& region) const;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    KvDbModelerEntity();

private:
    Volumod::Body mBody;
};

class KV_EXPORT KvDb3dSolid : public KvDbModelerEntity {
public:
    KV_DECLARE_MEMBERS(KvDb3dSolid);
    KvDb3dSolid();
    ~KvDb3dSolid() override;
    /// One grip, the middle of its extents; none for an empty body.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                  KvArray<int>& geomIds) const override;
};

class KV_EXPORT KvDbBody : public KvDbModelerEntity {
public:
    KV_DECLARE_MEMBERS(KvDbBody);
    KvDbBody();
    ~KvDbBody() override;
};

/// Dimensions: the measured points and the anonymous block that draws them.
class KV_EXPORT KvDbDimension : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbDimension);
    ~KvDbDimension() override;
    KvDbObjectId dimBlockId() const {
        assertReadEnabled();
        return mBlock;
    }
    [[nodiscard]] Korv::ErrorStatus setDimBlockId(KvDbObjectId id);
    KvDbObjectId dimensionStyle() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setDimensionStyle(KvDbObjectId id);
    KvGePoint3d textPosition() const {
        assertReadEnabled();
        return mTextPos;
    }
    [[nodiscard]] Korv::ErrorStatus setTextPosition(const KvGePoint3d& p);
    /// "" shows the measurement; "<>" stands for it inside a text.
    const std::wstring& dimensionText() const {
        assertReadEnabled();
        return mText;
    }
    [[nodiscard]] Korv::ErrorStatus setDimensionText(const wchar_t* text);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    /// The dimension's own text style and arrow-head blocks (both ends, first, second, leader),
    /// set on the dimension in place of its style's; null: the style's. Filed after the fields
    /// of each dimension class; a dimension filed before it had them reads null ids.
    KvDbObjectId dimensionTextStyle() const {
        assertReadEnabled();
        return mTextStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setDimensionTextStyle(KvDbObjectId id);
    enum ArrowBlock { kArrowBoth = 0, kArrowFirst = 1, kArrowSecond = 2, kArrowLeader = 3 };
    KvDbObjectId arrowBlock(ArrowBlock which) const;
    [[nodiscard]] Korv::ErrorStatus setArrowBlock(ArrowBlock which, KvDbObjectId block);
    /// The height of the dimension's plane: the text position's distance from the origin along
    /// the normal.
    double elevation() const;
    /// The measured value.
    virtual double measurement() const { return 0.0; }
    /// The dimension block's entities, or, without a block, the lines the
    /// dimension draws (extension lines and dimension line).
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    KvDbDimension();
    /// Lines drawn when there is no block.
    virtual void drawnLines(std::vector<std::pair<KvGePoint3d, KvGePoint3d>>& lines) const;
    /// The text style and arrow blocks, filed by each dimension class after its own fields.
    void dwgOutOverrides(KvDbDwgFiler* filer) const;
    void dwgInOverrides(KvDbDwgFiler* filer);

private:
    KvDbObjectId mTextStyle;
    KvDbObjectId mArrows[4];
    KvDbObjectId mBlock, mStyle;
    KvGePoint3d mTextPos;
    std::wstring mText;
    KvGeVector3d mNormal{0, 0, 1};
};

/// Linear dimensions: two measured points and a point on the dimension line.
#define KVDB_LINEAR_DIMENSION_MEMBERS                                                                                  \
public:                                                                                                                \
    KvGePoint3d xLine1Point() const {                                                                                  \
        assertReadEnabled();                                                                                           \
        return mP1;                                                                                                    \
    }                                                                                                                  \
    KvGePoint3d xLine2Point() const {                                                                                  \
        assertReadEnabled();                                                                                           \
        return mP2;                                                                                                    \
    }                                                                                                                  \
    KvGePoint3d dimLinePoint() const {                                                                                 \
        assertReadEnabled();                                                                                           \
        return mDim;                                                                                                   \
    }                                                                                                                  \
    [[nodiscard]] Korv::ErrorStatus setXLine1Point(const KvGePoint3d& p);                                              \
    [[nodiscard]] Korv::ErrorStatus setXLine2Point(const KvGePoint3d& p);                                              \
    [[nodiscard]] Korv::ErrorStatus setDimLinePoint(const KvGePoint3d& p);                                             \
    double measurement() const override;                                                                               \
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;                                   \
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                         \
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                                  \
                                                                                                                       \
protected:                                                                                                             \
    void drawnLines(std::vector<std::pair<KvGePoint3d, KvGePoint3d>>& lines) const override;                           \
    double direction() const;                                                                                          \
    KvGePoint3d mP1, mP2, mDim;                                                                                        \
    double mRotation = 0;                                                                                              \
                                                                                                                       \
public:

/// Linear dimension measured along a rotation angle.
class KV_EXPORT KvDbRotatedDimension : public KvDbDimension {
    KVDB_LINEAR_DIMENSION_MEMBERS
    KV_DECLARE_MEMBERS(KvDbRotatedDimension);
    KvDbRotatedDimension();
    KvDbRotatedDimension(double rotation, const KvGePoint3d& xLine1Point, const KvGePoint3d& xLine2Point,
                         const KvGePoint3d& dimLinePoint, const wchar_t* dimText = nullptr,
                         KvDbObjectId dimStyle = KvDbObjectId());
    ~KvDbRotatedDimension() override;
    double rotation() const {
        assertReadEnabled();
        return mRotation;
    }
    [[nodiscard]] Korv::ErrorStatus setRotation(double r);
};

/// Linear dimension measured along the line through the two points.
class KV_EXPORT KvDbAlignedDimension : public KvDbDimension {
    KVDB_LINEAR_DIMENSION_MEMBERS
    KV_DECLARE_MEMBERS(KvDbAlignedDimension);
    KvDbAlignedDimension();
    KvDbAlignedDimension(const KvGePoint3d& xLine1Point, const KvGePoint3d& xLine2Point,
                         const KvGePoint3d& dimLinePoint, const wchar_t* dimText = nullptr,
                         KvDbObjectId dimStyle = KvDbObjectId());
    ~KvDbAlignedDimension() override;
};

/// Shape: a symbol of a shape file placed at a position, with its size (height), rotation,
/// width factor, oblique angle (radians), thickness and normal; the shape is named by its
/// number in the file of its text style.
class KV_EXPORT KvDbShape : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbShape);
    KvDbShape();
    KvDbShape(const KvGePoint3d& position, double size, double rotation = 0, double widthFactor = 1);
    ~KvDbShape() override;
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPosition;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    double size() const {
        assertReadEnabled();
        return mSize;
    }
    [[nodiscard]] Korv::ErrorStatus setSize(double size);
    double rotation() const {
        assertReadEnabled();
        return mRotation;
    }
    [[nodiscard]] Korv::ErrorStatus setRotation(double r);
    double widthFactor() const {
        assertReadEnabled();
        return mWidth;
    }
    [[nodiscard]] Korv::ErrorStatus setWidthFactor(double w);
    double oblique() const {
        assertReadEnabled();
        return mOblique;
    }
    [[nodiscard]] Korv::ErrorStatus setOblique(double o);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    /// 3 for a zero vector.
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& n);
    Korv::Int16 shapeNumber() const {
        assertReadEnabled();
        return mNumber;
    }
    [[nodiscard]] Korv::ErrorStatus setShapeNumber(Korv::Int16 number);
    KvDbObjectId styleId() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setStyleId(KvDbObjectId style);
    /// Moves the position and turns the normal; the size scales with the matrix.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mPosition;
    double mSize = 1, mRotation = 0, mWidth = 1, mOblique = 0, mThickness = 0;
    KvGeVector3d mNormal{0, 0, 1};
    Korv::Int16 mNumber = 0;
    KvDbObjectId mStyle;
};

/// Feature control frame: a geometric tolerance text at a location, its X direction and
/// normal, in a dimension style.
class KV_EXPORT KvDbFcf : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbFcf);
    KvDbFcf();
    KvDbFcf(const wchar_t* text, const KvGePoint3d& location, const KvGeVector3d& normal = KvGeVector3d(0, 0, 1),
            const KvGeVector3d& direction = KvGeVector3d(1, 0, 0));
    ~KvDbFcf() override;
    const wchar_t* text() const {
        assertReadEnabled();
        return mText.c_str();
    }
    [[nodiscard]] Korv::ErrorStatus setText(const wchar_t* text);
    KvGePoint3d location() const {
        assertReadEnabled();
        return mLocation;
    }
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    KvGeVector3d direction() const {
        assertReadEnabled();
        return mDirection;
    }
    /// 3 for a zero vector or a direction along the normal.
    [[nodiscard]] Korv::ErrorStatus setOrientation(const KvGeVector3d& normal, const KvGeVector3d& direction);
    KvDbObjectId dimensionStyle() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setDimensionStyle(KvDbObjectId style);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    std::wstring mText;
    KvGePoint3d mLocation;
    KvGeVector3d mNormal{0, 0, 1}, mDirection{1, 0, 0};
    KvDbObjectId mStyle;
};

/// Images placed in a drawing: the base of raster images.
class KV_EXPORT KvDbImage : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbImage);
    ~KvDbImage() override;

protected:
    KvDbImage();
};

/// Raster image: a picture of its image definition in the frame spanned by an origin and the
/// vectors along its bottom (u) and left (v) edges, optionally clipped by a polygon of image
/// coordinates (0..1 of each edge).
class KV_EXPORT KvDbRasterImage : public KvDbImage {
public:
    KV_DECLARE_MEMBERS(KvDbRasterImage);
    KvDbRasterImage();
    ~KvDbRasterImage() override;
    KvDbObjectId imageDefId() const {
        assertReadEnabled();
        return mDef;
    }
    [[nodiscard]] Korv::ErrorStatus setImageDefId(KvDbObjectId def);
    void getOrientation(KvGePoint3d& origin, KvGeVector3d& u, KvGeVector3d& v) const;
    /// 3 for parallel or zero edge vectors.
    [[nodiscard]] Korv::ErrorStatus setOrientation(const KvGePoint3d& origin, const KvGeVector3d& u,
                                                   const KvGeVector3d& v);
    /// The clip polygon (image coordinates); empty: the whole frame.
    const std::vector<KvGePoint2d>& clipBoundary() const {
        assertReadEnabled();
        return mClip;
    }
    /// 3 for fewer than 3 points.
    [[nodiscard]] Korv::ErrorStatus setClipBoundary(const KvArray<KvGePoint2d>& points);
    /// The world points of the boundary shown, closed (the first point again at the end): the
    /// frame's corners from the origin counter-clockwise, or the clip polygon.
    [[nodiscard]] Korv::ErrorStatus getVertices(KvArray<KvGePoint3d>& vertices) const;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mDef;
    KvGePoint3d mOrigin;
    KvGeVector3d mU{1, 0, 0}, mV{0, 1, 0};
    std::vector<KvGePoint2d> mClip;
};
