#pragma once
/// \file The explode stream: a graphics stream that turns what an object draws into new plain
/// entities outside any drawing and files them in an output map under the object they came from.
/// Every produced entity passes one routing step (postEntity): traits of the stream and of the
/// enclosing references, the plan projection, the innermost clip boundary, the key.
#include <memory>
#include <vector>

#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelStreamKorv.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbFace;
class KvDbHatch;
class QelGeProfile;
class KvGiTextStyle;

/// One pushed clip boundary as the profile that clips.
struct KV_EXPORT JnClipBoundaryInfo {
    std::unique_ptr<QelGeProfile> profile;
    JnClipBoundaryInfo();
    explicit JnClipBoundaryInfo(QelGeProfile* p);
    JnClipBoundaryInfo(JnClipBoundaryInfo&&) noexcept;
    JnClipBoundaryInfo& operator=(JnClipBoundaryInfo&&) noexcept;
    ~JnClipBoundaryInfo();
};

class KV_EXPORT ZevaUiExplodeStream : public QelStreamKorv {
public:
    /// Registered by the module as "ZevaUiExplodeStream" with "QelStreamKorv" as parent: nothing to
    /// do while the dictionary holds the class registered before; another class under the name ends
    /// the host with "Class mismatch". rxUninit takes it out while it is still the one registered.
    KV_DECLARE_MEMBERS(ZevaUiExplodeStream);

    /// A stream over `source` filing into `outputMap` (not owned; must outlive the stream). The
    /// fill mode is on while the stream lives; plan view is taken from the current view direction.
    ZevaUiExplodeStream(KvDbDatabase* source, ZevaUiConversionJob* job, ZevaUiOutputMap* outputMap,
                        bool dimensionsCopied, bool facesAsLines, bool keyBySource, bool baseDrawingFlags);
    ~ZevaUiExplodeStream() override;
    ZevaUiExplodeStream(const ZevaUiExplodeStream&) = delete;
    ZevaUiExplodeStream& operator=(const ZevaUiExplodeStream&) = delete;

    /// Takes ownership of `entity` and files it (or deletes it): see the file comment.
    void postEntity(KvDbEntity* entity, KvDbObjectId sourceKey = KvDbObjectId());
    /// Applies the projection `m` to the entity; with `projectCurves` a curve is replaced by its
    /// projection when one can be made (the caller then owns both).
    static void flattenEntity(KvDbEntity*& entity, const KvGeMatrix3d& m, bool projectCurves);
    /// Moves the loops of a hatch by the matrix (nothing for the identity).
    static void transformHatchLoops(KvDbHatch* hatch, const KvGeMatrix3d& m);
    /// Gives `to` the layer, colour, linetype, linetype scale and lineweight of `from`.
    static void takeProperties(KvDbEntity* to, const KvDbEntity* from);
    /// The projection onto the XY plane along Z.
    static KvGeMatrix3d planProjection();
    /// The text style of `name` in `db` (null: the working drawing), else "TrelvoARIAL", made with
    /// "Arial.ttf" and size 200 when missing; the null id when neither can be had.
    static KvDbObjectId textStyleIn(KvDbDatabase* db, const std::wstring& name);

    bool facesAsLines() const { return mFacesAsLines; }
    bool planView() const { return mPlanView; }
    bool dropText() const { return mDropText; }
    bool explodeAfterwards() const { return mExplodeAfterwards; }
    void setSourceId(KvDbObjectId id) { mSourceId = id; }
    KvDbObjectId sourceId() const { return mSourceId; }
    size_t clipBoundaryCount() const { return mClipBoundaries.size(); }
    /// The id of the current object when it is a symbol line or a framework object, else null.
    KvDbObjectId currentSourceId() const;

    // ---- entity-level operations ---------------------------------------------------------
    void stream(const KvDbEntity* entity) override;
    void streamBlockContents(const KvDbEntity* object, const std::vector<const KvDbEntity*>& entities) override;
    void pushClipBoundary(KvGiClipBoundary* boundary) override;
    void popClipBoundary() override;

    // ---- primitives ------------------------------------------------------------------------
    /// Counter-clockwise about the normal from `startAngle` to `endAngle`; under a mirroring Z
    /// scale the arc ends at the start angle instead of beginning there.
    void streamArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, double startAngle,
                   double endAngle) override;
    /// The arc through the three points as they lie under the model transform (rotations and
    /// mirrors included); three points on one line give the line from the first to the last.
    void streamArc(const KvGePoint3d& start, const KvGePoint3d& through, const KvGePoint3d& end) override;
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    /// A closed arc (start = end) becomes a circle.
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    /// By the point list's type: 0 one polyline (a line for two points), 1 a closed chain of
    /// lines (an open one for an open list of a corner window), 2 to 4 the base's drawing; other
    /// types are ignored.
    void streamWcsPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind) override;
    /// A closed point list of type 4 drawn by a polygon is its solid hatch (nothing for fewer
    /// than three distinct points); every other list goes to the base.
    void streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind = 0) override;
    /// A polygon's shell is one solid hatch (the first face the outer loop, the others its holes)
    /// when a representation the current configuration uses for polygons fills them, else
    /// nothing. The visible edges of any other shell with edge data as lines (without edge data
    /// nothing).
    void streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize, const int* faceList,
                        const KvGiEdgeData* edgeData = nullptr, const KvGiFaceData* faceData = nullptr,
                        const KvGiVertexData* vertexData = nullptr, const resbuf* xdata = nullptr,
                        bool flag = false) override;
    /// The visible edges of a mesh with edge data: the row edges, then the column edges, one edge
    /// index each (without edge data nothing).
    void streamMeshWcs(int rows, int columns, const KvGePoint3d* vertices, const KvGiEdgeData* edgeData = nullptr,
                       const KvGiFaceData* faceData = nullptr, const KvGiVertexData* vertexData = nullptr) override;
    /// The host's hatch of a plan (rings in world coordinates, first point not repeated) as one
    /// hatch of its pattern, scale and angle in the plane of its first point: the first ring
    /// the outer loop, the others further loops; repeated points (closer than 1e-5) are left
    /// out, and a ring of fewer than three points, or a hatch without any ring, gives nothing.
    void streamWcsHatch(const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* pattern, double scale,
                        double angle) override;
    /// Texts are made only while an object is drawn, in the drawing's style of the style's name,
    /// else in "TrelvoARIAL" (made when missing).
    void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                       const KvGeVector3d& direction) override;
    void streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal, const KvGeVector3d& direction,
                             const wchar_t* text, bool raw, const KvGiTextStyle& style) override;
    void streamWcsEllipse(const KvGePoint3d& centre, const KvGeVector3d& normal, const KvGeVector3d& majorAxis,
                          double radiusRatio, double startAngle, double endAngle) override;
    /// A construction line or ray from the first point towards the second (nothing when they meet).
    void streamXlineWcs(const KvGePoint3d& first, const KvGePoint3d& second) override;
    void streamRayWcs(const KvGePoint3d& first, const KvGePoint3d& second) override;
    /// Faces of fewer than five edges as one face (or its visible edges as lines with
    /// facesAsLines); larger faces through their triangulation.
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    using QelStreamKorv::stream;
    using QelStreamKorv::streamWcs;

    /// Receives the triangulation of a large body face: real face edges are visible, the
    /// triangulation's diagonals and bridges are not.
    class KV_EXPORT Callback : public Volumod::OutputTriangleCallback {
    public:
        Callback(ZevaUiExplodeStream* stream, unsigned short colorIndex);
        ~Callback() override;
        void outputTriangle(Volumod::Edge* edges[], int numEdges) override;
        void outputTriStrip(Volumod::Vertex*[], int) override {}

    private:
        ZevaUiExplodeStream* mStream;
        int mColorIndex;
    };
    /// A face of three or four corners: its visible edges as lines with facesAsLines, else one
    /// face with the hidden edges marked. `props` (when given) lends its traits to the lines.
    void postFacePoints(const KvGePoint3d* corners, const bool* visible, int count, const KvDbEntity* props);

private:
    /// The key of a produced entity: the current object's source id, the outermost nesting entry
    /// when nested, then the given key, then the stream's own source id.
    KvDbObjectId keyFor(KvDbObjectId given) const;
    void resolveTraits(KvDbEntity* entity);
    void fileEntity(KvDbObjectId key, KvDbEntity* entity);
    /// The texts of an entity's explode (attribute definitions left out), posted under its id.
    void postExplodedTexts(const KvDbEntity* entity);
    void streamClone(const KvDbEntity* entity);
    /// A cloned 3D face while faces are drawn as lines: its visible edges (the face is deleted).
    void postFace(KvDbFace* face);
    void postBodyFace(const Volumod::Face* face);
    void outputPolyline(const KvArray<KvGePoint3d>& points, bool closed);
    void outputSegments(const KvArray<KvGePoint3d>& points, bool closed);
    void postEdgeLine(const KvGiEdgeData* edgeData, const KvGePoint3d* vertices, int from, int to, int edge);
    KvDbObjectId textStyleFor(const std::wstring& name);

    std::vector<JnClipBoundaryInfo> mClipBoundaries;
    ZevaUiOutputMap* mOutputMap;
    bool mDimensionsCopied;
    bool mPlanView = false;
    bool mFacesAsLines;
    bool mKeyBySource;
    KvDbObjectId mSourceId;
    KvDbObjectId mForcedLayerId;
    bool mBaseDrawingFlags;
    bool mExplodeAfterwards = false;
    bool mDropText = false;
    ZevaUiConversionJob* mJob;
};
