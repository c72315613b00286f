#pragma once
/// \file Entities: objects with graphics that live in a block (model space,
/// paper space, block definitions), and the basic entity classes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbProxy.h"
#include "kvge/KvArray.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeScale3d.h"
#include "kvge/KvGeVector3d.h"

class KvGeCurve2d;
class KvGeLineSeg2d;
class KvGeCircArc2d;

/// The entity list of explode: KvDbEntity* stored as void*.
typedef KvArray<void*> KvDbVoidPtrArray;

/// Colour index 256 is "by layer", 0 "by block".
#define KVDB_COLOR_BYLAYER 256
#define KVDB_COLOR_BYBLOCK 0

class KV_EXPORT KvDbEntity : public KvDbObject {
public:
    KV_DECLARE_MEMBERS(KvDbEntity);
    ~KvDbEntity() override;

    KvDbObjectId blockId() const { return ownerId(); }
    /// The layer's name ("" when the layer is not known).
    std::wstring layer() const;
    KvDbObjectId layerId() const {
        assertReadEnabled();
        return mLayer;
    }
    /// Sets the layer by name; 22 when the drawing has no such layer.
    [[nodiscard]] Korv::ErrorStatus setLayer(const wchar_t* name, bool doSubents = true);
    [[nodiscard]] Korv::ErrorStatus setLayer(KvDbObjectId layer, bool doSubents = true);
    /// The colour's index (256 by layer, 0 by block, the nearest index of a true colour).
    int colorIndex() const {
        assertReadEnabled();
        return mColor.colorIndex();
    }
    /// 0 to 257; 7 (out of range) otherwise.
    [[nodiscard]] Korv::ErrorStatus setColorIndex(int index, bool doSubents = true);
    const KvCmColor& color() const {
        assertReadEnabled();
        return mColor;
    }
    /// The colour, the linetype scale and the lineweight are taken as given (an entity open for write
    /// refuses none of them): these setters answer nothing.
    void setColor(const KvCmColor& color, bool doSubents = true);
    KvDbObjectId linetypeId() const {
        assertReadEnabled();
        return mLinetype;
    }
    std::wstring linetype() const;
    [[nodiscard]] Korv::ErrorStatus setLinetype(KvDbObjectId id, bool doSubents = true);
    [[nodiscard]] Korv::ErrorStatus setLinetype(const wchar_t* name, bool doSubents = true);
    double linetypeScale() const {
        assertReadEnabled();
        return mLinetypeScale;
    }
    void setLinetypeScale(double scale, bool doSubents = true);
    int lineWeight() const {
        assertReadEnabled();
        return mLineWeight;
    }
    void setLineWeight(int weight, bool doSubents = true);
    /// 0 visible, 1 invisible.
    int visibility() const {
        assertReadEnabled();
        return mVisibility;
    }
    /// Goes through subSetVisibility, so a class can refuse or change the request.
    [[nodiscard]] Korv::ErrorStatus setVisibility(int v, bool doSubents = true);
    /// The render material (null: by layer) and the plot-style name with its kind; both filed
    /// with the entity. The ids are kept as given (another drawing's records included), so that
    /// a copy can be re-linked to the records of the drawing it goes to.
    KvDbObjectId materialId() const {
        assertReadEnabled();
        return mMaterial;
    }
    [[nodiscard]] Korv::ErrorStatus setMaterial(KvDbObjectId material);
    enum PlotStyleNameType {
        kPlotStyleNameByLayer = 0,
        kPlotStyleNameByBlock = 1,
        kPlotStyleNameIsDictDefault = 2,
        kPlotStyleNameById = 3
    };
    KvDbObjectId plotStyleNameId(PlotStyleNameType& type) const {
        assertReadEnabled();
        type = mPlotStyleType;
        return mPlotStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setPlotStyleName(PlotStyleNameType type, KvDbObjectId id = KvDbObjectId());
    /// Layer, colour, linetype of the database's current settings.
    void setDatabaseDefaults(KvDbDatabase* db = nullptr);
    /// Moves the entity; 2 (not applicable) for entities that cannot be moved.
    [[nodiscard]] virtual Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform);
    /// A new entity (outside any database, the caller's) that is this one moved by the matrix: a
    /// copy taking `transformBy`, or where this class cannot hold the image an entity of another
    /// class that can (a circle or an arc under an uneven scale gives an ellipse). 2 with `copy`
    /// null where nothing can.
    [[nodiscard]] virtual Korv::ErrorStatus getTransformedCopy(const KvGeMatrix3d& xform, KvDbEntity*& copy) const;
    /// Tells the display the graphics changed: with `setModified` also marks the
    /// entity modified (needs a write open), without it only notifies (needs a
    /// notify or write open).
    void recordGraphicsModified(bool setModified = true);
    /// Breaks the entity into simpler entities and appends them to `entitySet`
    /// (each a KvDbEntity* stored as void*, new, outside any database, owned by the
    /// caller). The entity itself is not changed. 2 (not applicable) for entities
    /// that cannot be broken down (lines, arcs, circles, ellipses, splines, points,
    /// bodies ...), with `entitySet` unchanged. What each class yields is in the
    /// behaviour register.
    /// The base's explode goes through subExplode; classes with an explode of
    /// their own override explode itself.
    [[nodiscard]] virtual Korv::ErrorStatus explode(KvArray<void*>& entitySet) const;
    /// Object snap: appends the entity's points that `mode` finds for a pick at
    /// `pickPoint` (world coordinates). kOsModeNear: the point of the entity's curves
    /// nearest to the pick (lines, arcs, circles and polylines answer themselves;
    /// other classes through the host's snap hook, the building objects with their
    /// plan outline). 2 (not applicable) when the entity has no such point.
    [[nodiscard]] virtual Korv::ErrorStatus getOsnapPoints(KvDb::OsnapMode mode, const KvGePoint3d& pickPoint,
                                                           KvArray<KvGePoint3d>& snapPoints) const;
    /// The grip-point form with snap modes and geometry ids: appends one point, one snap mode
    /// and one geometry id per grip. The host's own hatches, regions, 2D solids and 3D solids
    /// answer their points (behaviour register); every other entity appends none (eOk).
    [[nodiscard]] virtual Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                          KvArray<int>& geomIds) const;
    /// Appends the points where the entity meets `other` in plan (XY; a point takes its height
    /// from the line), for a line against a line, an arc, a circle or a lightweight polyline (in
    /// either role), ordered along the line. An extended line is endless, an extended arc its
    /// full circle; a polyline's segments are never extended. Parallel lines meet nowhere.
    /// 2 (points unchanged) when neither entity is a line or the other is of another kind.
    [[nodiscard]] Korv::ErrorStatus intersectWith(const KvDbEntity* other, KvDb::Intersect type,
                                                  KvArray<KvGePoint3d>& points) const;
    /// What LIST prints of the entity beyond its class, handle, layer and box: one line per
    /// figure, without indent ("area 40.81"), appended to `lines`. A class that has figures of
    /// its own a user checks overrides it (calling its base's first where that has figures); the
    /// base appends none.
    virtual void list(std::vector<std::wstring>& lines) const;
    /// A listing line of a figure as LIST shows figures: "area 40.81" (two decimals, never "-0.00").
    static std::wstring listFigure(const wchar_t* name, double value);
    /// A listing line of a text: name "text".
    static std::wstring listText(const wchar_t* name, const std::wstring& text);
    /// A listing line of a point: name (x, y, z), each as listFigure gives it.
    static std::wstring listPoint(const wchar_t* name, const KvGePoint3d& point);
    /// A listing line of another object: name h:5B (a null id lists "none").
    static std::wstring listHandle(const wchar_t* name, const KvDbObjectId& id);
    /// A write open (or upgrade) of an entity on a locked layer answers 87.
    [[nodiscard]] Korv::ErrorStatus subOpen(KvDb::OpenMode mode) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    KvDbEntity();
    /// Sets the visibility (needs a write open); the step setVisibility takes.
    [[nodiscard]] virtual Korv::ErrorStatus subSetVisibility(int v, bool doSubents);
    /// What the base explode yields: the host's explode of the entity's graphics
    /// (2 when it has none).
    [[nodiscard]] virtual Korv::ErrorStatus subExplode(KvArray<void*>& entitySet) const;

private:
    // The material and plot style that follow the visibility when its flag says so.
    void readEntityExtras(KvDbDwgFiler* f);
    KvDbObjectId mLayer, mLinetype;
    KvCmColor mColor;
    double mLinetypeScale = 1.0;
    int mLineWeight = -1;
    int mVisibility = 0;
    KvDbObjectId mMaterial, mPlotStyle;
    PlotStyleNameType mPlotStyleType = kPlotStyleNameByLayer;
};

class KV_EXPORT KvDbCurve : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbCurve);
    ~KvDbCurve() override;
    virtual bool isClosed() const { return false; }
    [[nodiscard]] virtual Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const;
    [[nodiscard]] virtual Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const;

    // The curve protocol: a parameter runs from the start to the end parameter along
    // the curve. Every kind answers 1 here; lines, polylines, arcs, circles, ellipses
    // and splines answer for themselves.
    [[nodiscard]] virtual Korv::ErrorStatus getStartParam(double& param) const;
    [[nodiscard]] virtual Korv::ErrorStatus getEndParam(double& param) const;
    /// The length along the curve from its start to `param`; 7 outside the range.
    [[nodiscard]] virtual Korv::ErrorStatus getDistAtParam(double param, double& dist) const;
    /// The point `dist` along the curve from its start (lines, arcs, circles, polylines,
    /// ellipses and splines answer; every other kind 1); 7 for a distance below 0 or beyond
    /// the curve's length.
    [[nodiscard]] virtual Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const;
    /// The parameter of a point within `tol` of the curve; 3 for a point farther away.
    [[nodiscard]] virtual Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                            double tol = 1e-10) const;
    /// The area enclosed by the curve closed by the chord from its end to its start.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(double& area) const;
    /// The curves at `distance` beside this one (kvdbGetOffsetCurves: positive to the right of
    /// the direction of travel), new entities the caller deletes.
    [[nodiscard]] Korv::ErrorStatus getOffsetCurves(double distance, KvArray<void*>& offsetCurves) const;

protected:
    KvDbCurve();
};

class KV_EXPORT KvDbLine : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbLine);
    KvDbLine();
    KvDbLine(const KvGePoint3d& start, const KvGePoint3d& end);
    ~KvDbLine() override;
    KvGePoint3d startPoint() const {
        assertReadEnabled();
        return mStart;
    }
    [[nodiscard]] Korv::ErrorStatus setStartPoint(const KvGePoint3d& p);
    KvGePoint3d endPoint() const {
        assertReadEnabled();
        return mEnd;
    }
    [[nodiscard]] Korv::ErrorStatus setEndPoint(const KvGePoint3d& p);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override {
        p = mStart;
        return Korv::eOk;
    }
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override {
        p = mEnd;
        return Korv::eOk;
    }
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
    KvGePoint3d mStart, mEnd;
    KvGeVector3d mNormal{0, 0, 1};
    double mThickness = 0;
};

class KV_EXPORT KvDbCircle : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbCircle);
    KvDbCircle();
    KvDbCircle(const KvGePoint3d& center, const KvGeVector3d& normal, double radius);
    ~KvDbCircle() override;
    KvGePoint3d center() const {
        assertReadEnabled();
        return mCenter;
    }
    [[nodiscard]] Korv::ErrorStatus setCenter(const KvGePoint3d& p);
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    [[nodiscard]] Korv::ErrorStatus setRadius(double r);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    bool isClosed() const override { return true; }
    [[nodiscard]] Korv::ErrorStatus getStartParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getEndParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getDistAtParam(double param, double& dist) const override;
    [[nodiscard]] Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const override;
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const override;
    /// Refused (2, unchanged) where the matrix scales the circle's plane unevenly.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// The circle's image: a circle, or an ellipse under an uneven scale.
    [[nodiscard]] Korv::ErrorStatus getTransformedCopy(const KvGeMatrix3d& xform, KvDbEntity*& copy) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    double mRadius = 0, mThickness = 0;
};

class KV_EXPORT KvDbArc : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbArc);
    KvDbArc();
    KvDbArc(const KvGePoint3d& center, double radius, double startAngle, double endAngle);
    KvDbArc(const KvGePoint3d& center, const KvGeVector3d& normal, double radius, double startAngle, double endAngle);
    ~KvDbArc() override;
    KvGePoint3d center() const {
        assertReadEnabled();
        return mCenter;
    }
    [[nodiscard]] Korv::ErrorStatus setCenter(const KvGePoint3d& p);
    double radius() const {
        assertReadEnabled();
        return mRadius;
    }
    [[nodiscard]] Korv::ErrorStatus setRadius(double r);
    double startAngle() const {
        assertReadEnabled();
        return mStart;
    }
    [[nodiscard]] Korv::ErrorStatus setStartAngle(double a);
    double endAngle() const {
        assertReadEnabled();
        return mEnd;
    }
    [[nodiscard]] Korv::ErrorStatus setEndAngle(double a);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    /// Start and end points for arcs in planes parallel to XY (normal ±Z).
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getStartParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getEndParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getDistAtParam(double param, double& dist) const override;
    [[nodiscard]] Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const override;
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const override;
    /// Refused (2, unchanged) where the matrix scales the arc's plane unevenly, or tilts an arc
    /// that lies in plan; an arc in an upright or tilted plane keeps its plane through it.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// The arc's image: an arc, or an elliptical arc under an uneven scale.
    [[nodiscard]] Korv::ErrorStatus getTransformedCopy(const KvGeMatrix3d& xform, KvDbEntity*& copy) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    /// transformBy for an arc out of plan: keeps its plane through the matrix.
    [[nodiscard]] Korv::ErrorStatus transformOutOfPlan(const KvGeMatrix3d& xform);
    KvGePoint3d mCenter;
    KvGeVector3d mNormal{0, 0, 1};
    double mRadius = 0, mStart = 0, mEnd = 0, mThickness = 0;
};

/// Lightweight polyline: 2D vertices with bulges and widths at an elevation.
class KV_EXPORT KvDbPolyline : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbPolyline);
    explicit KvDbPolyline(unsigned int numVerts = 0);
    ~KvDbPolyline() override;
    unsigned int numVerts() const {
        assertReadEnabled();
        return static_cast<unsigned int>(mVerts.size());
    }
    /// Inserts a vertex before `index` (index = numVerts appends); widths -1
    /// take the constant width.
    [[nodiscard]] Korv::ErrorStatus addVertexAt(unsigned int index, const KvGePoint2d& pt, double bulge = 0.0,
                                                double startWidth = -1.0, double endWidth = -1.0);
    [[nodiscard]] Korv::ErrorStatus removeVertexAt(unsigned int index);
    [[nodiscard]] Korv::ErrorStatus getPointAt(unsigned int index, KvGePoint2d& pt) const;
    /// The vertex in world coordinates: ownToWorld of the vertex at the elevation.
    [[nodiscard]] Korv::ErrorStatus getPointAt(unsigned int index, KvGePoint3d& pt) const;
    /// Maps the polyline's own coordinates onto the world: x and y in the plane of its normal
    /// (the normal's arbitrary axes; with the normal up these are world x and y, a downward normal
    /// mirrors x), z along the normal, so a vertex lies at (x, y, elevation). A zero normal counts
    /// as up.
    KvGeMatrix3d ownToWorld() const;
    /// getPointAt for a walk over the vertices: its one refusal, an index past the last vertex,
    /// leaves `pt` as the caller set it (its default), so nothing is answered.
    void getPointOrKeep(unsigned int index, KvGePoint2d& pt) const { (void)getPointAt(index, pt); }
    void getPointOrKeep(unsigned int index, KvGePoint3d& pt) const { (void)getPointAt(index, pt); }
    [[nodiscard]] Korv::ErrorStatus setPointAt(unsigned int index, const KvGePoint2d& pt);
    [[nodiscard]] Korv::ErrorStatus getBulgeAt(unsigned int index, double& bulge) const;
    [[nodiscard]] Korv::ErrorStatus setBulgeAt(unsigned int index, double bulge);
    [[nodiscard]] Korv::ErrorStatus getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const;
    [[nodiscard]] Korv::ErrorStatus setWidthsAt(unsigned int index, double startWidth, double endWidth);
    bool isClosed() const override { return mClosed; }
    void setClosed(bool closed);
    double elevation() const {
        assertReadEnabled();
        return mElevation;
    }
    void setElevation(double e);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    double thickness() const {
        assertReadEnabled();
        return mThickness;
    }
    [[nodiscard]] Korv::ErrorStatus setThickness(double t);
    [[nodiscard]] Korv::ErrorStatus getConstantWidth(double& w) const {
        w = mConstantWidth;
        return Korv::eOk;
    }
    [[nodiscard]] Korv::ErrorStatus setConstantWidth(double w);
    bool hasBulges() const;
    bool hasWidth() const;
    /// Takes over a simple 2D polyline (open for write): vertices (positions in
    /// its plane, bulges, widths), closure, elevation, normal, thickness and
    /// entity properties. With `transferId` this polyline takes its place and
    /// identifier in the drawing (open for write), the old one's vertices are
    /// erased, the old polyline is deleted and `source` points to this one. 3 for
    /// another entity or a fitted or splined polyline, 45 source not open for
    /// write, 34 source not in a drawing (with `transferId`).
    [[nodiscard]] Korv::ErrorStatus convertFrom(KvDbEntity*& source, bool transferId = true);
    void reset(bool reuse, unsigned int numVerts);
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus getEndPoint(KvGePoint3d& p) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// Lines and arcs, one per segment with length.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// Kind of segment `index` (from vertex index to the next one; the closing
    /// segment of a closed polyline has the last vertex's index).
    enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };
    /// kEmpty without vertices or for an index past the last segment, kPoint for a
    /// single vertex, kCoincident when both ends meet exactly, kArc for a bulge.
    SegType segType(unsigned int index) const;
    /// The segment in the polyline's plane. 7 for an index past the last segment,
    /// 2 when the segment is of another kind (the output stays unchanged).
    [[nodiscard]] Korv::ErrorStatus getLineSegAt(unsigned int index, KvGeLineSeg2d& line) const;
    /// The arc of a bulged segment, running from its start vertex to its end vertex
    /// (clockwise for a negative bulge). 7 past the last segment, 2 for another kind.
    [[nodiscard]] Korv::ErrorStatus getArcSegAt(unsigned int index, KvGeCircArc2d& arc) const;
    /// Length of all segments, arcs along their arc.
    [[nodiscard]] Korv::ErrorStatus getLength(double& length) const;
    /// The enclosed area (positive) as if the polyline were closed, arcs with their
    /// circular segments; 0 for fewer than two vertices.
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const override;
    /// Parameter i + t lies on segment i, t of the way (arcs by their angle).
    [[nodiscard]] Korv::ErrorStatus getStartParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getEndParam(double& param) const override;
    [[nodiscard]] Korv::ErrorStatus getDistAtParam(double param, double& dist) const override;
    [[nodiscard]] Korv::ErrorStatus getPointAtDist(double dist, KvGePoint3d& point) const override;
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;

private:
    unsigned int numSegs() const;
    struct Vertex {
        KvGePoint2d pt;
        double bulge = 0, startWidth = 0, endWidth = 0;
    };
    std::vector<Vertex> mVerts;
    bool mClosed = false;
    double mElevation = 0, mThickness = 0, mConstantWidth = 0;
    KvGeVector3d mNormal{0, 0, 1};
};

class KV_EXPORT KvDbText : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbText);
    KvDbText();
    KvDbText(const KvGePoint3d& position, const wchar_t* text, KvDbObjectId style = KvDbObjectId(), double height = 0.0,
             double rotation = 0.0);
    ~KvDbText() override;
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPosition;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    KvGePoint3d alignmentPoint() const {
        assertReadEnabled();
        return mAlignment;
    }
    [[nodiscard]] Korv::ErrorStatus setAlignmentPoint(const KvGePoint3d& p);
    double height() const {
        assertReadEnabled();
        return mHeight;
    }
    [[nodiscard]] Korv::ErrorStatus setHeight(double h);
    double widthFactor() const {
        assertReadEnabled();
        return mWidthFactor;
    }
    [[nodiscard]] Korv::ErrorStatus setWidthFactor(double w);
    double rotation() const {
        assertReadEnabled();
        return mRotation;
    }
    [[nodiscard]] Korv::ErrorStatus setRotation(double r);
    double oblique() const {
        assertReadEnabled();
        return mOblique;
    }
    [[nodiscard]] Korv::ErrorStatus setOblique(double o);
    /// A new copy the caller releases with kvutDelString.
    wchar_t* textString() const;
    const wchar_t* textStringConst() const {
        assertReadEnabled();
        return mText.c_str();
    }
    [[nodiscard]] Korv::ErrorStatus setTextString(const wchar_t* text);
    KvDbObjectId textStyle() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setTextStyle(KvDbObjectId style);
    /// 0 left, 1 centre, 2 right, 3 aligned, 4 middle, 5 fit.
    int horizontalMode() const {
        assertReadEnabled();
        return mHorizontal;
    }
    [[nodiscard]] Korv::ErrorStatus setHorizontalMode(int mode);
    /// 0 base line, 1 bottom, 2 middle, 3 top.
    int verticalMode() const {
        assertReadEnabled();
        return mVertical;
    }
    [[nodiscard]] Korv::ErrorStatus setVerticalMode(int mode);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mPosition, mAlignment;
    KvGeVector3d mNormal{0, 0, 1};
    double mHeight = 0, mWidthFactor = 1, mRotation = 0, mOblique = 0;
    std::wstring mText;
    KvDbObjectId mStyle;
    int mHorizontal = 0, mVertical = 0;
};

namespace KvDbHatchDefs {
enum HatchPatternType { kUserDefined = 0, kPreDefined = 1, kCustomDefined = 2 };
enum HatchLoopType { kDefault = 0, kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 16 };
enum HatchEdgeType { kLine = 1, kCirArc = 2, kEllArc = 3, kSpline = 4 };
enum HatchStyle { kNormal = 0, kOuter = 1, kIgnore = 2 };
} // namespace KvDbHatchDefs

namespace kvdb {
/// One line family of a hatch pattern: angle in degrees, base point, offset
/// to the next line (along, across) and dashes (positive drawn, negative
/// gaps, 0 a dot; none for a continuous line).
struct HatchFamily {
    double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
    std::vector<double> dashes;
};
} // namespace kvdb

/// Hatch with loops of line and arc edges or polyline loops with bulges.
class KV_EXPORT KvDbHatch : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbHatch);
    KvDbHatch();
    ~KvDbHatch() override;
    int numLoops() const {
        assertReadEnabled();
        return static_cast<int>(mLoops.size());
    }
    /// A polyline loop (loopType includes kPolyline); bulges empty or one per vertex.
    [[nodiscard]] Korv::ErrorStatus appendLoop(int loopType, const KvArray<KvGePoint2d>& vertices,
                                               const KvArray<double>& bulges);
    /// A loop of edges; `edges` are KvGeLineSeg2d*, KvGeCircArc2d*, KvGeEllipArc2d* or
    /// KvGeSpline2d* (by edgeTypes kLine, kCirArc, kEllArc, kSpline), copied; eBadInput for a
    /// spline that is not valid.
    [[nodiscard]] Korv::ErrorStatus appendLoop(int loopType, const KvArray<void*>& edges,
                                               const KvArray<int>& edgeTypes);
    [[nodiscard]] Korv::ErrorStatus insertLoopAt(int index, int loopType, const KvArray<KvGePoint2d>& vertices,
                                                 const KvArray<double>& bulges);
    [[nodiscard]] Korv::ErrorStatus removeLoopAt(int index);
    int loopTypeAt(int index) const;
    [[nodiscard]] Korv::ErrorStatus getLoopAt(int index, int& loopType, KvArray<KvGePoint2d>& vertices,
                                              KvArray<double>& bulges) const;
    /// Edges stay owned by the hatch (valid until the loop changes).
    [[nodiscard]] Korv::ErrorStatus getLoopAt(int index, int& loopType, KvArray<void*>& edges,
                                              KvArray<int>& edgeTypes) const;
    /// The hatched area in the hatch's plane: each loop with its arcs (polyline loops' bulges,
    /// edges' circular and elliptical arcs exactly), a loop that lies inside an odd number of
    /// others a hole (even-odd rule), spline edges by their exact curve; 0 area for a hatch
    /// without loops.
    [[nodiscard]] Korv::ErrorStatus getArea(double& area) const;
    int patternType() const {
        assertReadEnabled();
        return mPatternType;
    }
    const wchar_t* patternName() const {
        assertReadEnabled();
        return mPatternName.c_str();
    }
    [[nodiscard]] Korv::ErrorStatus setPattern(int type, const wchar_t* name);
    double patternAngle() const {
        assertReadEnabled();
        return mPatternAngle;
    }
    [[nodiscard]] Korv::ErrorStatus setPatternAngle(double a);
    double patternScale() const {
        assertReadEnabled();
        return mPatternScale;
    }
    [[nodiscard]] Korv::ErrorStatus setPatternScale(double s);
    double patternSpace() const {
        assertReadEnabled();
        return mPatternSpace;
    }
    [[nodiscard]] Korv::ErrorStatus setPatternSpace(double s);
    bool patternDouble() const {
        assertReadEnabled();
        return mPatternDouble;
    }
    [[nodiscard]] Korv::ErrorStatus setPatternDouble(bool d);
    int hatchStyle() const {
        assertReadEnabled();
        return mStyle;
    }
    [[nodiscard]] Korv::ErrorStatus setHatchStyle(int style);
    bool associative() const {
        assertReadEnabled();
        return mAssociative;
    }
    [[nodiscard]] Korv::ErrorStatus setAssociative(bool a);
    bool isSolidFill() const {
        assertReadEnabled();
        return mPatternName == L"SOLID";
    }
    double elevation() const {
        assertReadEnabled();
        return mElevation;
    }
    [[nodiscard]] Korv::ErrorStatus setElevation(double e);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    /// Moves, turns, mirrors or scales (uniformly in the hatch's plane) the loops, elevation,
    /// normal and the pattern's origin, angle and scale (a user-defined hatch: its spacing), and
    /// evaluates an evaluated hatch again. A mirror turns the loops' arcs and mirrors the pattern
    /// angle; the normal keeps the side the matrix gives it. eNotApplicable (hatch unchanged)
    /// for a matrix that would distort the loops: non-uniform in the plane, shear, projection.
    /// A matrix that keeps the plane but not the shapes in it (a scaling that differs along
    /// the plane's axes, a shear) moves a hatch whose loops are all straight exactly: the loops'
    /// points are carried, and the pattern's lines are carried as the lines they draw would be
    /// (each family turned, spaced and dashed as the matrix gives it), kept as the hatch's own
    /// pattern lines. An arc's image is then an elliptical arc: a polyline loop with bulges
    /// becomes a loop of edges (lines and kEllArc edges), a circular arc edge an elliptical one,
    /// and a spline edge the spline of its control points' images (knots and weights kept).
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// The image under any matrix transformBy takes; the pattern is looked up in this hatch's
    /// drawing before the copy is moved.
    [[nodiscard]] Korv::ErrorStatus getTransformedCopy(const KvGeMatrix3d& xform, KvDbEntity*& copy) const override;
    /// The lines the pattern draws with in hatch coordinates: angle in degrees, base point, offset
    /// (along, across the line) and dashes in drawing units, with the pattern's angle, scale
    /// (a user-defined hatch: its spacing) and origin applied; the hatch's own lines when it
    /// carries them. None for a solid fill; the failures of evaluateHatch's pattern look-up
    /// (eNotFound, eBadInput).
    [[nodiscard]] Korv::ErrorStatus patternLines(std::vector<kvdb::HatchFamily>& lines) const;
    /// The pattern lines the hatch carries itself (hatch coordinates, as patternLines gives
    /// them), instead of its pattern's by name, angle and scale; none by default.
    const std::vector<kvdb::HatchFamily>& ownPatternLines() const {
        assertReadEnabled();
        return mOwnLines;
    }
    /// eBadInput (unchanged) for a value that is not finite.
    [[nodiscard]] Korv::ErrorStatus setOwnPatternLines(const std::vector<kvdb::HatchFamily>& lines);
    /// One grip: the middle of the loops' vertices (edge loops: their edges' start points) in
    /// the hatch's plane; none without a loop.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& gripPoints, KvArray<int>& osnapModes,
                                                  KvArray<int>& geomIds) const override;
    /// Where the pattern's families start (hatch coordinates); (0, 0) by default.
    KvGePoint2d originPoint() const;
    [[nodiscard]] Korv::ErrorStatus setOriginPoint(const KvGePoint2d& origin);
    /// Computes the pattern's line pieces inside the loops (even-odd over all
    /// loops; arcs and bulges follow their chords in 16 steps). Predefined and
    /// custom names are looked up in the standard pattern file and then as
    /// "<name>.pat" (kvdb::findHatchPattern); user-defined hatches use angle,
    /// spacing and the doubled flag. eOk, also for a solid fill (no lines);
    /// eNotFound for an unknown pattern name, eInvalidExtents without a loop,
    /// eBadInput for a user-defined spacing or a pattern scale that is not
    /// positive, eOutOfRange when the pattern would give more than
    /// kMaxHatchLines pieces (the lines are then empty). On failure no lines.
    [[nodiscard]] Korv::ErrorStatus evaluateHatch(bool underEstimateNumLines = false);
    static constexpr int kMaxHatchLines = 1000000;
    /// An associative hatch that is a persistent reactor of a lightweight polyline takes the
    /// changed polyline as its only loop and is evaluated again; a hatch open elsewhere, or
    /// not associative, stays as it is.
    void modified(const KvDbObject* dbObj) override;
    /// Pieces of the last evaluation (a dot has equal start and end points).
    int numHatchLines() const;
    [[nodiscard]] Korv::ErrorStatus getHatchLineDataAt(int index, KvGePoint2d& start, KvGePoint2d& end) const;
    /// The boundary: lines and arcs of the loops.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct Loop {
        int type = 0;
        std::vector<KvGePoint2d> vertices;
        std::vector<double> bulges;
        std::vector<std::unique_ptr<KvGeCurve2d>> edges;
        std::vector<int> edgeTypes;
    };
    std::vector<Loop> mLoops;
    int mPatternType = KvDbHatchDefs::kPreDefined;
    std::wstring mPatternName = L"SOLID";
    double mPatternAngle = 0, mPatternScale = 1, mPatternSpace = 1, mElevation = 0;
    bool mPatternDouble = false, mAssociative = false;
    int mStyle = KvDbHatchDefs::kNormal;
    KvGeVector3d mNormal{0, 0, 1};
    // Filed in the pattern type: pattern lines of its own follow the loops.
    static constexpr int kOwnLinesFlag = 0x100;
    // Filed in a spline edge's type: its periodic flag and fit data follow its weights.
    static constexpr int kSplineDataFlag = 0x100;
    [[nodiscard]] Korv::ErrorStatus transformAffine(const KvGeMatrix3d& m);
    KvGePoint2d mOrigin{0, 0};
    std::vector<kvdb::HatchFamily> mOwnLines;
    std::vector<std::pair<KvGePoint2d, KvGePoint2d>> mHatchLines; // computed, not filed
};

namespace kvdb {
struct HatchPatternDef {
    std::wstring name, description;
    std::vector<HatchFamily> families;
};
/// Reads the pattern definitions of a file ("*NAME, description" headers and
/// "angle, x, y, dx, dy [, dashes]" lines; ";" comments). eFileNotFound or
/// eInvalidFormat (a definition line before any header, or a line that is not
/// numbers); the patterns read before a bad line are kept.
KV_EXPORT Korv::ErrorStatus readHatchPatternFile(const std::wstring& windowsPath, std::vector<HatchPatternDef>& out);
/// The standard pattern file name, "korviso.pat" for metric drawings (or no
/// drawing) and "korv.pat" for imperial ones.
KV_EXPORT const wchar_t* standardHatchPatternFile(const KvDbDatabase* db);
/// A pattern by name, without regard to case: from the standard file in the
/// product's Support folder, else from "<name>.pat" found by findFile whose
/// header names it. eNotFound when neither has it.
KV_EXPORT Korv::ErrorStatus findHatchPattern(const wchar_t* name, const KvDbDatabase* db, HatchPatternDef& out);
} // namespace kvdb

class KvDbAttribute;
class KvDbObjectIterator;

class KV_EXPORT KvDbBlockReference : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbBlockReference);
    KvDbBlockReference();
    KvDbBlockReference(const KvGePoint3d& position, KvDbObjectId blockTableRecord);
    ~KvDbBlockReference() override;
    KvDbObjectId blockTableRecord() const {
        assertReadEnabled();
        return mBlock;
    }
    [[nodiscard]] Korv::ErrorStatus setBlockTableRecord(KvDbObjectId id);
    KvGePoint3d position() const {
        assertReadEnabled();
        return mPosition;
    }
    [[nodiscard]] Korv::ErrorStatus setPosition(const KvGePoint3d& p);
    KvGeScale3d scaleFactors() const {
        assertReadEnabled();
        return mScale;
    }
    [[nodiscard]] Korv::ErrorStatus setScaleFactors(const KvGeScale3d& s);
    double rotation() const {
        assertReadEnabled();
        return mRotation;
    }
    [[nodiscard]] Korv::ErrorStatus setRotation(double r);
    KvGeVector3d normal() const {
        assertReadEnabled();
        return mNormal;
    }
    [[nodiscard]] Korv::ErrorStatus setNormal(const KvGeVector3d& v);
    /// Block coordinates to world: translation · rotation about Z · scaling
    /// (for normal +Z).
    KvGeMatrix3d blockTransform() const;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    /// Copies of the block's entities carried by the block transformation.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    // Attributes (kvdb/KvDbAttribute.h), owned by the reference: appended while
    // the reference is in memory they join its drawing with it.
    /// Appends a new attribute (not in a drawing) to a reference open for write;
    /// `id` is null while the reference is in memory. 3 for a null attribute or
    /// one already in a drawing (the caller keeps it), 45 reference not open for write.
    [[nodiscard]] Korv::ErrorStatus appendAttribute(KvDbObjectId& id, KvDbAttribute* attribute);
    [[nodiscard]] Korv::ErrorStatus appendAttribute(KvDbAttribute* attribute);
    /// A new iterator over the attributes in order (not erased ones); the caller
    /// deletes it. Attributes of a reference in memory: attributeCount/attributeAt.
    KvDbObjectIterator* attributeIterator() const;
    int attributeCount() const;
    /// An attribute of a reference in memory; null outside the range and for a
    /// reference in a drawing (open the ids of attributeIterator there).
    KvDbAttribute* attributeAt(int index) const;
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    // Host internal: attributes appended in memory join the reference's drawing.
    void joinDatabase();

private:
    void transformAttributes(const KvGeMatrix3d& m);
    void deleteLocalAttributes();
    void attributesOut(KvDbDwgFiler* filer) const;
    [[nodiscard]] Korv::ErrorStatus attributesIn(KvDbDwgFiler* filer);
    std::vector<KvDbObjectId> mAttributeIds;
    std::vector<KvDbAttribute*> mLocalAttributes;
    KvDbObjectId mBlock;
    KvGePoint3d mPosition;
    KvGeScale3d mScale;
    double mRotation = 0;
    KvGeVector3d mNormal{0, 0, 1};
};

class KV_EXPORT KvDbProxyEntity : public KvDbEntity {
public:
    KV_DECLARE_MEMBERS(KvDbProxyEntity);
    KvDbProxyEntity();
    ~KvDbProxyEntity() override;
    int proxyFlags() const {
        assertReadEnabled();
        return mData.proxyFlags;
    }
    const wchar_t* originalClassName() const {
        assertReadEnabled();
        return mData.className.c_str();
    }
    const wchar_t* originalDxfName() const {
        assertReadEnabled();
        return mData.dxfName.c_str();
    }
    const wchar_t* applicationDescription() const {
        assertReadEnabled();
        return mData.appName.c_str();
    }
    const wchar_t* filedClassName() const override { return mData.className.c_str(); }
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    KvDbProxyData& proxyData() { return mData; }
    const KvDbProxyData& proxyData() const { return mData; }

private:
    KvDbProxyData mData;
};
