#pragma once
/// \file The detach stream: a graphics stream that turns what the selected objects draw into new
/// plain 2D entities projected into the plane of the current view (z = 0). The entities are
/// gathered in groups, one per drawn entity (plain curves share one group); the solid bodies of
/// building objects are kept and drawn once at the end through the modeler's hidden-line removal,
/// grouped by the object they came from. `finish` turns every group into a block of its own and
/// posts one reference per group block into the target block definition.
#include <memory>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "qelbase/QelStreamKorv.h"
#include "volumod/Body.h"
#include "volumod/Geometry.h"

class KvDbBlockReference;
class KvDbBlockTableRecord;
class KvDbDatabase;
class KvDbEntity;
class QelGeRing;
struct resbuf;

class KV_EXPORT ZevaUiStreamDetach : public QelStreamKorv {
public:
    /// Registered by the module as "ZevaUiStreamDetach" with "QelStreamKorv" as parent: nothing to
    /// do while the dictionary holds the class registered before; another class under the name ends
    /// the host with "Class mismatch".
    KV_DECLARE_MEMBERS(ZevaUiStreamDetach);

    using Group = std::vector<KvDbEntity*>;

    /// Only for the class's pseudo-constructor: no database, the identity as view matrix.
    ZevaUiStreamDetach();
    /// A stream over the drawing being detached that posts into `targetBlock` (open for write,
    /// not owned; `finish` closes it).
    ZevaUiStreamDetach(KvDbDatabase* db, KvDbBlockTableRecord* targetBlock);
    /// Deletes every produced entity that no block took.
    ~ZevaUiStreamDetach() override;
    ZevaUiStreamDetach(const ZevaUiStreamDetach&) = delete;
    ZevaUiStreamDetach& operator=(const ZevaUiStreamDetach&) = delete;

    /// Takes `entity` (new, in no database) into the group that receives output now: the curve
    /// group while a plain curve is drawn, else the current group. Texts are deleted while texts
    /// are dropped; an entity without a group to take it is deleted.
    void addOutput(KvDbEntity* entity);
    /// While the hidden-line output arrives: makes the group of `sourceId` the current one.
    void selectSourceGroup();
    /// True for more than two points that make a ring whose signed area is not about 1e-6.
    static bool hasArea(const KvArray<KvGePoint2d>& points);

    /// The groups into blocks, the bodies through the hidden-line removal, the detail centred on
    /// the origin, the references into the target block (which is then closed).
    void finish();
    /// Moves the group's entities into a new group block; the returned reference is in no
    /// database and belongs to the caller (null for an empty group).
    KvDbBlockReference* makeGroupBlock(Group& group);
    /// Midpoint of the box round the grip points of the plain entities among `entities`.
    static KvGePoint2d outputCenter(const Group& entities);

    // ---- local copies of the symbols of external references --------------------------------
    /// prefix + "|" + name; the entity keeps or takes the drawing's current symbol as the table
    /// of each operation says. Each returns the host status (callers may ignore it).
    [[nodiscard]] static Korv::ErrorStatus localizeLayer(const wchar_t* prefix, KvDbEntity* entity);
    [[nodiscard]] static Korv::ErrorStatus localizeLinetype(const wchar_t* prefix, KvDbEntity* entity);
    [[nodiscard]] static Korv::ErrorStatus localizeTextStyle(const wchar_t* prefix, KvDbEntity* entity);
    [[nodiscard]] static Korv::ErrorStatus localizeDimensionStyle(const wchar_t* prefix, KvDbEntity* entity);
    [[nodiscard]] static Korv::ErrorStatus copyDependentLayer(const wchar_t* prefix, KvDbObjectId layer,
                                                              KvDbObjectId& copy);
    [[nodiscard]] static Korv::ErrorStatus copyDependentLinetype(const wchar_t* prefix, KvDbObjectId linetype,
                                                                 KvDbObjectId& copy);
    [[nodiscard]] static Korv::ErrorStatus copyDependentTextStyle(const wchar_t* prefix, KvDbObjectId style,
                                                                  KvDbObjectId& copy);
    [[nodiscard]] static Korv::ErrorStatus copyDependentDimensionStyle(const wchar_t* prefix, KvDbObjectId style,
                                                                       KvDbObjectId& copy);

    // ---- state the hidden-line callback and the tests read ----------------------------------
    void setSourceId(KvDbObjectId id) { mSourceId = id; }
    KvDbObjectId sourceId() const { return mSourceId; }
    bool groupBySource() const { return mGroupBySource; }
    const KvGeMatrix3d& viewMatrix() const { return mViewMatrix; }
    const KvGePoint3d& basePoint() const { return mBasePoint; }
    const Group& allOutput() const { return mAllOutput; }
    const std::vector<KvDbEntity*>& outputBlocks() const { return mOutputBlocks; }
    const Group* currentGroup() const { return mCurrentGroup.get(); }
    const Group* curveGroup() const { return mCurveGroup.get(); }
    size_t sourceGroupCount() const { return mSourceGroups.size(); }
    size_t clipRingCount() const { return mClipRings.size(); }
    bool clipActive() const { return mClipActive; }
    const Volumod::Body& bodies() const { return mBodies; }
    const Volumod::Interval3d& bodyExtents() const { return mBodyExtents; }
    static bool routeToCurveGroup() { return sRouteToCurveGroup; }

    // ---- entity-level operations ------------------------------------------------------------
    void stream(const KvDbEntity* entity) override;
    void streamBlockContents(const KvDbEntity* object, const std::vector<const KvDbEntity*>& entities) override;

    // ---- primitives --------------------------------------------------------------------------
    void stream(const KvGePoint3d& start, const KvGePoint3d& end) override;
    void streamWcs(const KvGePoint3d& start, const KvGePoint3d& end) override;
    /// A closed outline (kind 4) of a polygon object becomes a solid hatch; everything else is
    /// drawn by the base (its segments come back through the line operations).
    void streamPolyline(const KvArray<KvGePoint3d>& points, bool closed, int kind = 0) override;
    void streamShellWcs(int numVertices, const KvGePoint3d* vertices, int faceListSize, const int* faceList,
                        const KvGiEdgeData* edgeData = nullptr, const KvGiFaceData* faceData = nullptr,
                        const KvGiVertexData* vertexData = nullptr, const resbuf* xdata = nullptr,
                        bool flag = false) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamWcsCircle(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal) override;
    void streamWcsStyledText(const KvGePoint3d& position, const KvGeVector3d& normal, const KvGeVector3d& direction,
                             const wchar_t* text, bool raw, const KvGiTextStyle& style) override;
    /// A plain world text is made like a styled one in the style of its height.
    void streamWcsText(const KvGePoint3d& position, const wchar_t* text, double height,
                       const KvGeVector3d& direction) override;
    void stream(const Volumod::Body& body, QelStreamColorToPropsMap* map = nullptr) override;
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    void pushClipBoundary(KvGiClipBoundary* boundary) override;
    void popClipBoundary() override;
    using QelStreamKorv::stream;
    using QelStreamKorv::streamWcs;

private:
    /// The box round the grip points of produced entities.
    struct GripBox {
        double minX = 1.7e308, minY = 1.7e308, maxX = -1.7e308, maxY = -1.7e308;
        bool any = false;
        KvGePoint2d centre() const;
    };
    static void extendGripBox(const KvDbEntity* entity, GripBox& box);
    enum class Clip { kDropped, kKeep, kCut };
    /// Clips a world segment at the innermost ring; kCut when the inner pieces were streamed again.
    Clip clipSegment(const KvGePoint3d& p1, const KvGePoint3d& p2, bool objectCoordinates);
    void addLine(const KvGePoint3d& a, const KvGePoint3d& b);
    void setLineTraits(KvDbEntity* entity) const;
    void setFillTraits(KvDbEntity* entity) const;
    /// The colour index and true colour of produced entities: "by block" takes the colour pushed
    /// beneath it (an escarpment's reference), else the stream's current colours.
    void setColourTraits(KvDbEntity* entity) const;
    KvDbEntity* makeHatch(const std::vector<KvArray<KvGePoint2d>>& loops) const;
    /// Hands a solid hatch of a polygon on cut at the innermost clip ring (in plan view), as
    /// lines are; `shifted` says its points are already relative to the base point.
    void addClippedFill(KvDbEntity* hatch, bool shifted);
    void streamArcInPlane(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal,
                          const KvGeVector3d& reference, double startAngle, double endAngle, bool closed);
    void streamChords(const KvGePoint3d& centre, double radius, const KvGeVector3d& x, const KvGeVector3d& y,
                      double sweep);
    void closeGroup(std::unique_ptr<Group>& group);
    bool isSourceGroup(const Group* group) const;
    resbuf* faceAttributeChain() const;
    void releaseBodies();

    KvDbObjectId mSourceId;
    KvDbBlockTableRecord* mTargetBlock = nullptr;
    Volumod::Interval3d mBodyExtents;
    Volumod::Body mBodies;
    Volumod::Body* mLastBody = &mBodies;
    bool mGroupBySource = false;
    bool mInMultiViewBlock = false;
    bool mDistortedBlock = false;
    bool mDropText = false;
    KvGeMatrix3d mViewMatrix;
    KvGePoint3d mBasePoint;
    QelStreamColorToPropsMap* mColorMap = nullptr;
    std::vector<KvDbEntity*> mOutputBlocks;
    std::unique_ptr<Group> mCurrentGroup;
    Group mAllOutput;
    std::unique_ptr<Group> mCurveGroup;
    std::vector<std::unique_ptr<Group>> mSourceGroups;
    std::vector<KvDbObjectId> mSourceGroupIds;
    int mGroupBlockNumber = 1;
    std::vector<std::unique_ptr<QelGeRing>> mClipRings;
    bool mClipActive = false;
    bool mPushedBase = false;
    GripBox mOutputBox;
    bool mFinished = false;
    static bool sRouteToCurveGroup;
};
