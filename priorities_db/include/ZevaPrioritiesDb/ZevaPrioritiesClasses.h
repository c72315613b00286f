#pragma once
/// \file The display classes of the priorities module: the plan and model representations that
/// draw plans after German drawing rules (each derived from the host representation it stands
/// beside), the display properties with cut plane and height lines, the representations'
/// transient data and the module's graphics streams. Plan representations are named by text
/// 8223 of the module's resources, model representations by text 8224, until a name is set.
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDoorDisplay.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelStreamKvGi.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"

class QelDbDispRepConfig;
class QelDbWall;
class QelObjRelGraph;
class KvDbTransaction;

/// Declares a filed class with its run-time members, default constructor and the version head
/// of the module's filing (framework version 80, then `VERSION`).
class KvDbAuditInfo;

#define ZP_FILED_CLASS(CLASS_NAME, CPP_PARENT, VERSION, ...)                                                           \
    class ZEVA_PRIORITIESDB_API CLASS_NAME : public CPP_PARENT {                                                       \
    public:                                                                                                            \
        ZP_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        static constexpr short kVersion = VERSION;                                                                     \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
        [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                              \
        /** The host's audit, then that of the class's own display components. */                                      \
        [[nodiscard]] Korv::ErrorStatus audit(KvDbAuditInfo* info);                                                    \
        __VA_ARGS__                                                                                                    \
    }

/// Declares one of the module's display representations: filed with the framework version 80
/// after its host base's fields (no fields of its own unless it adds them), read through the
/// DXF filer only into an existing object, named by a fixed text (or the host's) and by the
/// module's plan or model view text.
#define ZP_REP_CLASS(CLASS_NAME, CPP_PARENT, ...)                                                                      \
    class ZEVA_PRIORITIESDB_API CLASS_NAME : public CPP_PARENT {                                                       \
    public:                                                                                                            \
        ZP_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
        [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;                              \
        [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;                                     \
        [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;                              \
        short QelBirthVersion() const override { return 20; }                                                          \
        short QelCurrentVersion() const override { return 80; }                                                        \
        const wchar_t* displayName() const override;                                                                   \
        const wchar_t* viewTypeDisplayName() const override;                                                           \
        bool hostFlagQuery() const override;                                                                           \
        __VA_ARGS__                                                                                                    \
    }

// ---- model representations ----
/// Model representations that cut by priority draw the host's drawing through a priority model
/// stream (only when something cuts the object; a dormer wall also by its roof's planes).
#define ZP_PRIORITY_MODEL_EXTRA(CPP_PARENT)                                                                            \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using CPP_PARENT::draw;
ZP_REP_CLASS(ZevaDbDispRepWallModel, QelDbDispRepWallModel, ZP_PRIORITY_MODEL_EXTRA(QelDbDispRepWallModel));
/// The mass-element model representation draws mass elements cut by priority; a composite roof
/// as one solid without the bodies of its dormers and roof windows.
ZP_REP_CLASS(ZevaDbDispRepMassElemModel, QelDbDispRepMassElemModel, ZP_PRIORITY_MODEL_EXTRA(QelDbDispRepMassElemModel));
/// The roof in model views: each face as a body without the dormers' and roof windows' cut
/// bodies, through the priority model stream, then the roof's edges; grip moves that would
/// leave an invalid roof are refused.
#define ZP_ROOF_MODEL_EXTRA                                                                                            \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    /** Without component A the outline curves, then with component B the roof's edges. */                             \
    void drawRoofOutline(QelDispRepTData* data) const override;                                                        \
    using QelDbDispRepRoofModel::preDraw;                                                                              \
    using QelDbDispRepRoofModel::draw;                                                                                 \
    [[nodiscard]] Korv::ErrorStatus getGripPoints(const QelDbEntity* entity, KvArray<KvGePoint3d>& points,             \
                                                  KvArray<int>& osnapModes, KvArray<int>& geomIds) const override;     \
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(QelDbEntity* entity, const KvArray<int>& indices,                 \
                                                     const KvGeVector3d& offset) const override;
ZP_REP_CLASS(ZevaDbDispRepRoofModel, QelDbDispRepRoofModel, ZP_ROOF_MODEL_EXTRA);
/// The roof slab in model views: its component bodies without the dormers' and roof windows'
/// cut bodies, through the priority model stream (horizontal top faces marked 1, bottom faces
/// 2), then its auxiliary bodies and base features; only with roof-slab model properties.
#define ZP_ROOF_SLAB_MODEL_EXTRA                                                                                       \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepRoofSlabModel::draw;
ZP_REP_CLASS(ZevaDbDispRepRoofSlabModel, QelDbDispRepRoofSlabModel, ZP_ROOF_SLAB_MODEL_EXTRA);
ZP_REP_CLASS(ZevaDbDispRepSlabModel, QelDbDispRepSlabModel, ZP_PRIORITY_MODEL_EXTRA(QelDbDispRepSlabModel));
/// The structural-member model representation draws members cut by priority and tells the
/// host's member drawing the shape detail level it keeps (filed; 1 new, 2 for the 1:50 one).
#define ZP_MEMBER_MODEL_EXTRA                                                                                          \
    int detailLevel() const {                                                                                          \
        assertReadEnabled();                                                                                           \
        return mDetailLevel;                                                                                           \
    }                                                                                                                  \
    [[nodiscard]] Korv::ErrorStatus setDetailLevel(int level);                                                         \
    int shapeDetailLevel() const override { return mDetailLevel; }                                                     \
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;                                        \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelsDbDispRepMemberModel::draw;                                                                              \
                                                                                                                       \
private:                                                                                                               \
    int mDetailLevel = 1;
ZP_REP_CLASS(ZevaDbDispRepMemberModel, QelsDbDispRepMemberModel, ZP_MEMBER_MODEL_EXTRA);

// ---- plan representations ----
/// The slab plan representation draws like the slab model (cut by priority) and, while the
/// drawing's switch hides plan hatching, with its hatches 1 to 20 invisible for the call.
#define ZP_SLAB_PLAN_EXTRA                                                                                             \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    using QelDbDispRepSlabPlan::draw;
ZP_REP_CLASS(ZevaDbDispRepSlabPlan, QelDbDispRepSlabPlan, ZP_SLAB_PLAN_EXTRA);
/// The mass-element plan after German drawing rules: the section at the cut plane (hatch and
/// cut lines), the outline, the parts below and above the cut plane; composite roofs lose their
/// dormer openings, show only their upward faces' edges (each piece once) and follow the German
/// roof representation region by region; volume rooms are not drawn.
#define ZP_MASS_ELEM_PLAN_EXTRA                                                                                        \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
    using QelDbDispRepMassElemSchem::preDraw;                                                                          \
    using QelDbDispRepMassElemSchem::draw;                                                                             \
    using QelDbDispRepMassElemSchem::postDraw;                                                                         \
    KvRxClass* transientDataType() const override;                                                                     \
    /** The answer the host's drawing step does not pass on: false only for properties of another                      \
        class. */                                                                                                      \
    bool drawWithData(QelStreamKorv* stream, QelDispRepTData* data) const;                                             \
    [[nodiscard]] Korv::ErrorStatus drawProjection(QelStreamKorv* stream, const KvGePlane& plane,                      \
                                                   QelDispRepTData* data) const override;                              \
    [[nodiscard]] Korv::ErrorStatus drawCutPlane(QelStreamKorv* stream, QelDispRepTData* data, bool hatchOnly)         \
        const override;                                                                                                \
    /** One clip region's drawing: false for display properties of another class. */                                   \
    bool drawPlan(QelDispRepTData* data) const;                                                                        \
                                                                                                                       \
private:                                                                                                               \
    void drawSegment(QelStreamKorv* stream, const KvGeLineSeg2d& segment) const;                                       \
    void drawPart(QelStreamKorv* stream, const Volumod::Body& part) const;                                             \
    mutable QzArray<KvGeLineSeg2d> mDrawnSegments;                                                                     \
    mutable bool mMergeSegments = false;                                                                               \
    mutable bool mComplexRoof = false;                                                                                 \
                                                                                                                       \
public:
ZP_REP_CLASS(ZevaDbDispRepMassElemPlan, QelDbDispRepMassElemSchem, ZP_MASS_ELEM_PLAN_EXTRA);
/// The mass-element plan with its own display properties (cut plane, parts above and below it,
/// two height lines) and the height lines of composite roofs that are no dormer roofs.
#define ZP_MASS_ELEM_PLAN_X_EXTRA                                                                                      \
    KvRxClass* displayPropsClass() const override;                                                                     \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
    using ZevaDbDispRepMassElemPlan::preDraw;                                                                          \
    using ZevaDbDispRepMassElemPlan::draw;                                                                             \
    using ZevaDbDispRepMassElemPlan::postDraw;                                                                         \
    /** The drawing's answer: false when the base's drawing or the height lines failed. */                             \
    bool drawWithDataX(QelStreamKorv* stream, QelDispRepTData* data) const;
ZP_REP_CLASS(ZevaDbDispRepMassElemPlanX, ZevaDbDispRepMassElemPlan, ZP_MASS_ELEM_PLAN_X_EXTRA);
/// The structural-member plan representation draws members through a priority plan stream
/// clipped by the outline of their solid, always with the finest shape detail, and without
/// hatches while the drawing hides plan hatching.
#define ZP_MEMBER_PLAN_EXTRA                                                                                           \
    int shapeDetailLevel() const override { return 2; }                                                                \
    /** New properties show every component's hatch and the whole-member lines, and take                               \
        the component lines from the material. */                                                                      \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    /** The host's defaults, cut at the display configuration's cut plane. */                                          \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelsDbDispRepMemberPlan::draw;                                                                               \
    /** The positive rings united, then the negative ones united. */                                                   \
    static void normalizeProjection(QelGeProfile& profile);
ZP_REP_CLASS(ZevaDbDispRepMemberPlan, QelsDbDispRepMemberPlan, ZP_MEMBER_PLAN_EXTRA);
/// The wall plan representation draws with the host's wall plan display properties; its own
/// default ones have the hatch at cleanups off and the outline over cuts on.
/// In plan a wall is cut by the objects of higher priority: preDraw adds a cutting reference to
/// the wall for each of them, postDraw takes exactly those away again; the wall stays open for
/// write in between, so that no reference outlives the drawing.
#define ZP_WALL_PLAN_EXTRA                                                                                             \
    KvRxClass* displayPropsClass() const override;                                                                     \
    QelDbDispProps* createNewDispProps() const override;                                                               \
    /** The host's defaults with the cut edges drawn. */                                                               \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    KvRxClass* transientDataType() const override;                                                                     \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
    using QelDbDispRepWallPlan::preDraw;                                                                               \
    using QelDbDispRepWallPlan::postDraw;                                                                              \
    /** Without hatches while the drawing hides plan hatching; under roofs of the German roof  */                      \
    /** representation region by region, with the roofs' wall components. */                                           \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepWallPlan::draw;                                                                                  \
    /** Drops the objects that never cut a wall in plan and those it references already. */                            \
    static void filterCutters(const QelDbWall* wall, KvDbObjectIdArray& ids);
ZP_REP_CLASS(ZevaDbDispRepWallPlan, QelDbDispRepWallPlan, ZP_WALL_PLAN_EXTRA);
/// The roof plan after German drawing rules: the host's roof drawing with each face's outline
/// drawn edge by edge (shared edges once, dormer openings cut out), region by region after the
/// German roof representation, the two height lines, and for the roof-line collector the
/// regions below each height line instead of the plan.
#define ZP_ROOF_PLAN_EXTRA                                                                                             \
    KvRxClass* displayPropsClass() const override;                                                                     \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    KvRxClass* transientDataType() const override;                                                                     \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
    using QelDbDispRepRoof::preDraw;                                                                                   \
    using QelDbDispRepRoof::postDraw;                                                                                  \
    void drawRoofOutline(QelDispRepTData* data) const override;                                                        \
    void drawRoofPlan(QelDispRepTData* data) const override;                                                           \
    /** The face outlines (with the dormers' cuts and overlaps when there are any); with                               \
        `eavesDrawn` the edges on the roof's outline, which the host's roof drawing drew, are left out. */             \
    void drawFaces(QelDispRepTData* data, bool eavesDrawn = false) const;                                              \
    /** The height lines: 335 without stream, properties or roof, 46 other properties, 153 an                          \
        empty roof body, else 0. */                                                                                    \
    [[nodiscard]] Korv::ErrorStatus drawHeightLines(QelDispRepTData* data) const;                                      \
    /** For the roof-line collector: the height markers, then per sloped face and line the region                      \
        below the line. */                                                                                             \
    void drawRoofLinesForCollector(QelDispRepTData* data) const;                                                       \
                                                                                                                       \
private:                                                                                                               \
    void drawFacesPlain(QelDispRepTData* data, bool eavesDrawn) const;                                                 \
    void drawOverlapFaces(QelDispRepTData* data) const;                                                                \
    void drawCutFaces(QelDispRepTData* data) const;                                                                    \
    void drawNewEdges(std::vector<KvGePoint3d> points, const QelDispComp* component, QelStreamKorv* stream,            \
                      long marker) const;                                                                              \
    mutable std::vector<KvGePoint3d> mDrawnEdges;                                                                      \
                                                                                                                       \
public:
ZP_REP_CLASS(ZevaDbDispRepRoofPlan, QelDbDispRepRoof, ZP_ROOF_PLAN_EXTRA);
/// The window plan representation draws the host's window plan; under roofs of the German
/// roof representation the parts inside each roof region take that roof's opening component,
/// drawn in mode 1 (the window's mode is back afterwards).
#define ZP_WINDOW_PLAN_EXTRA                                                                                           \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepWindowPlan::draw;
ZP_REP_CLASS(ZevaDbDispRepWindowPlan, QelDbDispRepWindowPlan, ZP_WINDOW_PLAN_EXTRA);
/// The door plan representation draws the host's door plan; under roofs of the German roof
/// representation the parts inside each roof region take that roof's opening component.
#define ZP_DOOR_PLAN_EXTRA                                                                                             \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepDoorPlan::draw;
ZP_REP_CLASS(ZevaDbDispRepDoorPlan, QelDbDispRepDoorPlan, ZP_DOOR_PLAN_EXTRA);
/// The opening representation draws the host's opening plan, without its hatch while the
/// drawing hides plan hatching; under roofs of the German roof representation the parts inside
/// each roof region take that roof's opening component.
#define ZP_OPENING_EXTRA                                                                                               \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepOpening::draw;
ZP_REP_CLASS(ZevaDbDispRepOpening, QelDbDispRepOpening, ZP_OPENING_EXTRA);
/// The window assembly plan representation draws the host's assembly plan, without its three
/// hatches while the drawing hides plan hatching; under roofs of the German roof representation
/// the parts inside each roof region take that roof's opening component.
#define ZP_WINDOW_ASSEMBLY_PLAN_EXTRA                                                                                  \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    using QelDbDispRepWindowAssemblyPlan::draw;
ZP_REP_CLASS(ZevaDbDispRepWindowAssemblyPlan, QelDbDispRepWindowAssemblyPlan, ZP_WINDOW_ASSEMBLY_PLAN_EXTRA);
/// The roof slab in plan after German drawing rules: its component bodies with their cut faces
/// and hatches, the parts below and above the cut plane with their outlines, the cut contour
/// and hatch, an invalid slab's marker; region by region after the German roof representation.
#define ZP_ROOF_SLAB_PLAN_EXTRA                                                                                        \
    KvRxClass* displayPropsClass() const override;                                                                     \
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;              \
    KvRxClass* transientDataType() const override;                                                                     \
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;              \
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                            \
    void postDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;                                        \
    using QelDbDispRepRoofSlabPlan::preDraw;                                                                           \
    using QelDbDispRepRoofSlabPlan::draw;                                                                              \
    using QelDbDispRepRoofSlabPlan::postDraw;                                                                          \
    /** The drawing's answer: false for an invalid slab or display properties of another class. */                     \
    bool drawWithData(QelStreamKorv* stream, QelDispRepTData* data) const;                                             \
    bool drawPlanRepresentation(QelDispRepTData* data) const override;                                                 \
    bool drawComponentBodies(QelDispRepTData* data) const override;                                                    \
    bool drawBelowCutPlane(const Volumod::Body& body, QelDispRepTData* data) const override;                           \
    bool drawAboveCutPlane(const Volumod::Body& body, QelDispRepTData* data) const override;                           \
    bool drawBelowCutPlaneTopOutline(const Volumod::Body& body, QelDispRepTData* data) const override;                 \
    bool drawAboveCutPlaneBottomOutline(const Volumod::Body& body, QelDispRepTData* data) const override;              \
    bool drawCutContour(const Volumod::Body& body, QelDispRepTData* data) const override;                              \
    bool drawInvalidSlabMarker(QelDispRepTData* data) const override;                                                  \
    bool drawFirstBaseFeature(QelDispRepTData* data) const override;                                                   \
    bool drawFirstAuxiliaryBodies(QelDispRepTData* data) const override;                                               \
    bool drawSecondAuxiliaryBodies(QelDispRepTData* data) const override;                                              \
    /** The height lines on the underside (slab and height-line bodies in slab coordinates): 335                       \
        without stream, properties or roof slab, 46 other properties, 153 an empty body, else 0. */                    \
    [[nodiscard]] Korv::ErrorStatus drawHeightLines(const Volumod::Body& slabBody,                                     \
                                                    const Volumod::Body& heightLineBody, QelDispRepTData* data) const; \
    /** For the roof-line collector: the height markers, then per line the underside's region below                    \
        it. */                                                                                                         \
    [[nodiscard]] Korv::ErrorStatus streamHeightLineRegions(QelDispRepTData* data) const;                              \
                                                                                                                       \
private:                                                                                                               \
    bool drawPart(const Volumod::Body& body, QelDispRepTData* data, bool below) const;                                 \
    bool drawPlaneOutline(const Volumod::Body& body, QelDispRepTData* data, bool top) const;                           \
    bool drawAuxiliaryBodies(QelDispRepTData* data, int list) const;                                                   \
    void drawLinework(QelStreamKorv* stream, const Volumod::Body& body) const;                                         \
    void drawMerged(QelStreamKorv* stream, const KvGeLineSeg2d& segment) const;                                        \
    mutable QzArray<KvGeLineSeg2d> mDrawnSegments;                                                                     \
    mutable bool mMergeSegments = false;                                                                               \
                                                                                                                       \
public:
ZP_REP_CLASS(ZevaDbDispRepRoofSlabPlan, QelDbDispRepRoofSlabPlan, ZP_ROOF_SLAB_PLAN_EXTRA);

namespace zp {
/// The standard values of the display properties with height lines: first and second height
/// line and cut-plane height from the registry section "Priorities\DispProps" ("FirstHeightLine",
/// "SecondHeightLine", "CutPlaneHeight"; 1000, 2000 and 1400 millimetres by default, in the
/// drawing's units), and `components` components when the list is empty.
/// Lists what the base listed without the object's own list, then the own list (when it holds
/// exactly `count`) under the module's names: the two height lines (only while the roof module is
/// loaded when `heightLinesNeedRoofModule`), then cut plane, above and below it.
ZEVA_PRIORITIESDB_API void listHeightLineComponents(const QelDbDispProps* props, int count,
                                                    bool heightLinesNeedRoofModule,
                                                    const std::vector<std::wstring>& baseNames,
                                                    const std::vector<QelDispComp*>& baseComps,
                                                    std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps);
/// A length in millimetres in the drawing's units: inches in an imperial drawing, else the
/// drawing's metric unit.
ZEVA_PRIORITIESDB_API double millimetresInDrawingUnits(KvDbDatabase* db, double millimetres);
[[nodiscard]] ZEVA_PRIORITIESDB_API Korv::ErrorStatus
heightLineStandard(QelDbDispProps* props, KvDbDatabase* db, int components, double& first, double& second, double& cut);
} // namespace zp

// ---- display properties ----
/// Fetches the object from its drawing's top transaction (16 null identifier, 3 without a
/// transaction manager, 46 another class); `open` comes with the class's run-time members.
#define ZP_OPEN_TRANS(CLASS_NAME)                                                                                      \
    [[nodiscard]] static Korv::ErrorStatus openTrans(CLASS_NAME*& out, KvDbObjectId id, KvDb::OpenMode mode,           \
                                                     bool openErased = false) {                                        \
        return zeva::openTransAs(out, id, mode, openErased);                                                           \
    }
/// The components of the roof plan after German drawing rules, by index: walls and their hatch
/// under the roof, openings, roof hatch and its contour, and above the cut plane walls, wall
/// hatch, roof lines and dormer roof lines. The object owns its nine components from
/// construction on; it also serves as a plain container of these settings.
#define ZP_GERMAN_ROOF_PLAN_EXTRA                                                                                      \
    ZP_OPEN_TRANS(ZevaDbDispPropsGermanRoofPlan)                                                                       \
    static constexpr int kComponentCount = 9;                                                                          \
    ZevaDbDispPropsGermanRoofPlan(const ZevaDbDispPropsGermanRoofPlan& other);                                         \
    ZevaDbDispPropsGermanRoofPlan& operator=(const ZevaDbDispPropsGermanRoofPlan& other);                              \
    QelDispCompEnt* wallEntProps() { return entity(0); }                                                               \
    const QelDispCompEnt* wallEntProps() const { return entity(0); }                                                   \
    QelDispCompHatch* wallHatchProps() { return hatch(1); }                                                            \
    const QelDispCompHatch* wallHatchProps() const { return hatch(1); }                                                \
    QelDispCompEnt* openingProps() { return entity(2); }                                                               \
    const QelDispCompEnt* openingProps() const { return entity(2); }                                                   \
    QelDispCompHatch* roofHatchProps() { return hatch(3); }                                                            \
    const QelDispCompHatch* roofHatchProps() const { return hatch(3); }                                                \
    QelDispCompEnt* roofHatchContourProps() { return entity(4); }                                                      \
    const QelDispCompEnt* roofHatchContourProps() const { return entity(4); }                                          \
    QelDispCompEnt* wallAboveProps() { return entity(5); }                                                             \
    const QelDispCompEnt* wallAboveProps() const { return entity(5); }                                                 \
    QelDispCompHatch* wallHatchAboveProps() { return hatch(6); }                                                       \
    const QelDispCompHatch* wallHatchAboveProps() const { return hatch(6); }                                           \
    QelDispCompEnt* roofLinesAboveProps() { return entity(7); }                                                        \
    const QelDispCompEnt* roofLinesAboveProps() const { return entity(7); }                                            \
    QelDispCompEnt* dormerRoofLinesAboveProps() { return entity(8); }                                                  \
    const QelDispCompEnt* dormerRoofLinesAboveProps() const { return entity(8); }                                      \
    /** The component's name (module texts) for 0 to 8; empty otherwise. */                                            \
    std::wstring getCompNameAt(int index) const;                                                                       \
    /** True with the component for 0 to 8 when it exists; false (out untouched) otherwise. */                         \
    bool getDataAt(int index, QelDispComp*& out) const;                                                                \
    /** A component of the member's kind (hatch or line work) replaces it and is owned from then on;                   \
        false for the wrong kind, null or an index outside 0 to 8. */                                                  \
    bool setDataAt(int index, QelDispComp* component);                                                                 \
    /** 3 for another class, else each component from the source's of the same index. */                               \
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;                                        \
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;                                          \
    /** Open for write: the components' defaults; above the cut plane dotted line work. */                             \
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;                                 \
    /** The nine components with their names (the base's list is not shown). */                                        \
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;      \
    void displayName(QelRmCString& name) const override;                                                               \
    short QelBirthVersion() const override { return 20; }                                                              \
    short QelCurrentVersion() const override { return 80; }                                                            \
                                                                                                                       \
private:                                                                                                               \
    QelDispCompEnt* entity(int index) const { return dynamic_cast<QelDispCompEnt*>(mComps[index].get()); }             \
    QelDispCompHatch* hatch(int index) const { return dynamic_cast<QelDispCompHatch*>(mComps[index].get()); }          \
    std::unique_ptr<QelDispComp> mComps[kComponentCount];                                                              \
                                                                                                                       \
public:
ZP_FILED_CLASS(ZevaDbDispPropsGermanRoofPlan, QelDbDispProps, 3, ZP_GERMAN_ROOF_PLAN_EXTRA);
/// The roof plan's display properties: the two height lines as cut-plane elevations, the second
/// height-line component (the first is the host's height-line component) and the
/// elevation-from-slab switch.
#define ZP_ROOF_PROPS_EXTRA                                                                                            \
    ZP_OPEN_TRANS(ZevaDbDispPropsRoof)                                                                                 \
    double cutPlaneElevation() const {                                                                                 \
        assertReadEnabled();                                                                                           \
        return mCut;                                                                                                   \
    }                                                                                                                  \
    double secondCutPlaneElevation() const {                                                                           \
        assertReadEnabled();                                                                                           \
        return mSecondCut;                                                                                             \
    }                                                                                                                  \
    bool elevationFromSlab() const {                                                                                   \
        assertReadEnabled();                                                                                           \
        return mFromSlab;                                                                                              \
    }                                                                                                                  \
    void setCutPlaneElevation(double v) {                                                                              \
        assertWriteEnabled();                                                                                          \
        mCut = v;                                                                                                      \
    }                                                                                                                  \
    void setSecondCutPlaneElevation(double v) {                                                                        \
        assertWriteEnabled();                                                                                          \
        mSecondCut = v;                                                                                                \
    }                                                                                                                  \
    void setElevationFromSlab(bool v) {                                                                                \
        assertWriteEnabled();                                                                                          \
        mFromSlab = v;                                                                                                 \
    }                                                                                                                  \
    QelDispCompEnt* secondHeightLineProps() const { return mSecondLine.get(); }                                        \
    /** The elevation-from-slab switch from "QEL_TrelvoEXTENSION_EXTENDED_DATA1" when it exists. */                    \
    [[nodiscard]] Korv::ErrorStatus readExtendedData();                                                                \
    /** 3 for another class, else the values and the second component of the source. */                                \
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;                                        \
    /** The second height line from the host's, both elevations from "Priorities\\DispProps". */                       \
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;                                          \
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;                                 \
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;                                       \
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;      \
    void displayName(QelRmCString& name) const override { name = L"Jn Roof Display Props"; }                           \
    short QelBirthVersion() const override { return 20; }                                                              \
    short QelCurrentVersion() const override { return 80; }                                                            \
                                                                                                                       \
private:                                                                                                               \
    std::unique_ptr<QelDispCompEnt> mSecondLine;                                                                       \
    double mCut = 1.0, mSecondCut = 2.0;                                                                               \
    bool mFromSlab = false;                                                                                            \
                                                                                                                       \
public:
ZP_FILED_CLASS(ZevaDbDispPropsRoof, QelDbDispPropsRoof, 2, ZP_ROOF_PROPS_EXTRA);

/// Height lines and the own cut plane of mass elements and roof slabs (the same set on both).
#define ZP_HEIGHT_LINE_EXTRA(COUNT, CLASS_NAME)                                                                        \
    ZP_OPEN_TRANS(CLASS_NAME)                                                                                          \
    static constexpr int kComponentCount = COUNT;                                                                      \
    const double& firstHeightLine() const {                                                                            \
        assertReadEnabled();                                                                                           \
        return mFirst;                                                                                                 \
    }                                                                                                                  \
    const double& secondHeightLine() const {                                                                           \
        assertReadEnabled();                                                                                           \
        return mSecond;                                                                                                \
    }                                                                                                                  \
    void setFirstHeightLine(const double& v) {                                                                         \
        assertWriteEnabled();                                                                                          \
        mFirst = v;                                                                                                    \
    }                                                                                                                  \
    void setSecondHeightLine(const double& v) {                                                                        \
        assertWriteEnabled();                                                                                          \
        mSecond = v;                                                                                                   \
    }                                                                                                                  \
    const bool& elevationFromSlab() const {                                                                            \
        assertReadEnabled();                                                                                           \
        return mFromSlab;                                                                                              \
    }                                                                                                                  \
    void setElevationFromSlab(const bool& v) {                                                                         \
        assertWriteEnabled();                                                                                          \
        mFromSlab = v;                                                                                                 \
    }                                                                                                                  \
    const double& cutPlaneHeight() const {                                                                             \
        assertReadEnabled();                                                                                           \
        return mCut;                                                                                                   \
    }                                                                                                                  \
    void setCutPlaneHeight(const double& v) {                                                                          \
        assertWriteEnabled();                                                                                          \
        mCut = v;                                                                                                      \
    }                                                                                                                  \
    const bool& overrideConfigCutPlane() const {                                                                       \
        assertReadEnabled();                                                                                           \
        return mOverride;                                                                                              \
    }                                                                                                                  \
    void setOverrideConfigCutPlane(const bool& v) {                                                                    \
        assertWriteEnabled();                                                                                          \
        mOverride = v;                                                                                                 \
    }                                                                                                                  \
    /** Component 0 and 1 (null unless the list holds exactly kComponentCount). */                                     \
    QelDispCompEnt* firstHeightLineProps() {                                                                           \
        assertWriteEnabled();                                                                                          \
        return component(0);                                                                                           \
    }                                                                                                                  \
    const QelDispCompEnt* firstHeightLineProps() const {                                                               \
        assertReadEnabled();                                                                                           \
        return component(0);                                                                                           \
    }                                                                                                                  \
    QelDispCompEnt* secondHeightLineProps() {                                                                          \
        assertWriteEnabled();                                                                                          \
        return component(1);                                                                                           \
    }                                                                                                                  \
    const QelDispCompEnt* secondHeightLineProps() const {                                                              \
        assertReadEnabled();                                                                                           \
        return component(1);                                                                                           \
    }                                                                                                                  \
    /** Height lines and cut plane from "Priorities\\DispProps" (1000, 2000, 1400 mm by default),                      \
        and the components when the list is empty. */                                                                  \
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;                                          \
    /** Height lines and cut-plane height times the length factor (only when open for write). */                       \
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;                                       \
    /** 3 null, 46 another class, else values and components of the source. */                                         \
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;                                        \
    /** The elevation-from-slab switch from "QEL_TrelvoEXTENSION_EXTENDED_DATA1" when it exists. */                    \
    [[nodiscard]] Korv::ErrorStatus readExtendedData();                                                                \
    /** Open for write: the components when the list is empty, each at the drawing's standard. */                      \
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db) override;                                 \
    /** The base's components, then the own ones under their names (see zp::listHeightLineComponents). */              \
    void getDisplayComponents(std::vector<std::wstring>& names, std::vector<QelDispComp*>& comps) const override;      \
    short QelBirthVersion() const override { return 20; }                                                              \
    short QelCurrentVersion() const override { return 80; }                                                            \
                                                                                                                       \
protected:                                                                                                             \
    QelDispCompEnt* component(int index) const {                                                                       \
        return numComponents() == kComponentCount ? dynamic_cast<QelDispCompEnt*>(componentAt(index)) : nullptr;       \
    }                                                                                                                  \
                                                                                                                       \
private:                                                                                                               \
    double mFirst = 1.0, mSecond = 2.0, mCut = 20.0;                                                                   \
    bool mFromSlab = false, mOverride = true;                                                                          \
                                                                                                                       \
public:

#define ZP_MASS_ELEM_PLAN_X_PROPS_EXTRA                                                                                \
    ZP_HEIGHT_LINE_EXTRA(5, ZevaDbDispPropsMassElemPlanX)                                                              \
    QelDispCompEnt* cutPlaneProps() {                                                                                  \
        assertWriteEnabled();                                                                                          \
        return component(2);                                                                                           \
    }                                                                                                                  \
    const QelDispCompEnt* cutPlaneProps() const {                                                                      \
        assertReadEnabled();                                                                                           \
        return component(2);                                                                                           \
    }                                                                                                                  \
    QelDispCompEnt* aboveCutPlaneProps() {                                                                             \
        assertWriteEnabled();                                                                                          \
        return component(3);                                                                                           \
    }                                                                                                                  \
    const QelDispCompEnt* aboveCutPlaneProps() const {                                                                 \
        assertReadEnabled();                                                                                           \
        return component(3);                                                                                           \
    }                                                                                                                  \
    QelDispCompEnt* belowCutPlaneProps() {                                                                             \
        assertWriteEnabled();                                                                                          \
        return component(4);                                                                                           \
    }                                                                                                                  \
    const QelDispCompEnt* belowCutPlaneProps() const {                                                                 \
        assertReadEnabled();                                                                                           \
        return component(4);                                                                                           \
    }
ZP_FILED_CLASS(ZevaDbDispPropsMassElemPlanX, QelDbDispPropsMassElem, 3, ZP_MASS_ELEM_PLAN_X_PROPS_EXTRA);
ZP_FILED_CLASS(ZevaDbDispPropsRoofSlabPlan, QelDbDispPropsRoofSlabPlan, 3,
               ZP_HEIGHT_LINE_EXTRA(2, ZevaDbDispPropsRoofSlabPlan));

// ---- transient data of the representations ----
#define ZP_TRANSIENT_CLASS(CLASS_NAME, CPP_PARENT)                                                                     \
    class ZEVA_PRIORITIESDB_API CLASS_NAME : public CPP_PARENT {                                                       \
    public:                                                                                                            \
        ZP_DECLARE_MEMBERS(CLASS_NAME);                                                                                \
        CLASS_NAME();                                                                                                  \
        ~CLASS_NAME() override;                                                                                        \
    }
ZP_TRANSIENT_CLASS(ZevaDispRepTDataMassElem, QelDispRepTDataMassElem);
/// One plan drawing of a mass element: the dormers' opening and volume bodies (world
/// coordinates), whether the element is a dormer's roof, the hatch visibility before the
/// hatching switch hid it, and the copy of the display properties the drawing uses meanwhile
/// (the host's are never edited).
class ZEVA_PRIORITIESDB_API ZevaDispRepTDataMassElemX : public ZevaDispRepTDataMassElem {
public:
    ZP_DECLARE_MEMBERS(ZevaDispRepTDataMassElemX);
    ZevaDispRepTDataMassElemX();
    ~ZevaDispRepTDataMassElemX() override;
    QzArray<Volumod::Body> dormerOpeningBodies;
    QzArray<Volumod::Body> dormerVolumeBodies;
    bool isDormerRoof = false;
    bool savedHatchVisible = false;
    /// The display properties the host handed over while a copy stands in (null otherwise).
    const QelDbDispProps* hostProps = nullptr;
    std::unique_ptr<QelDbDispProps> propsCopy;
};
/// One plan drawing of a wall: how many cutting references it had before, and what the drawing
/// changed to be undone afterwards.
class ZEVA_PRIORITIESDB_API ZevaDispRepTDataWallPlan : public QelDispRepTDataWallPlan {
public:
    ZP_DECLARE_MEMBERS(ZevaDispRepTDataWallPlan);
    ZevaDispRepTDataWallPlan();
    ~ZevaDispRepTDataWallPlan() override;
    int cutReferenceBase = 0;
    /// The wall was opened for write by preDraw (and goes back to read in postDraw).
    bool upgradedHere = false;
    /// The drawing's update processing that preDraw suspended (null: none).
    QelObjRelGraph* suspendedUpdates = nullptr;
    /// The objects anchored to the wall, held open while the wall goes back to read (their
    /// pointers; closed again at once, never by the destructor, which only clears the list),
    /// and whether they are held for write.
    std::vector<KvDbObject*> heldObjects;
    bool holdForWrite = false;
    /// The transaction preDraw opened the wall in, while plotting a wall other readers hold
    /// (null: none); ended by postDraw, or by preDraw when nothing was added.
    KvDbTransaction* transaction = nullptr;
};
/// One plan drawing of a roof: the two height lines made absolute by preDraw (left as offsets
/// for collecting streams), the second height line's component, and the dormers' bodies (world
/// coordinates) with whether each is cut out of the faces (else its overlap is outlined).
class ZEVA_PRIORITIESDB_API ZevaDispRepTDataRoofPlan : public QelDispRepTDataRoof {
public:
    ZP_DECLARE_MEMBERS(ZevaDispRepTDataRoofPlan);
    ZevaDispRepTDataRoofPlan();
    ~ZevaDispRepTDataRoofPlan() override;
    double firstHeightLineElevation = 0.0;
    double secondHeightLineElevation = 0.0;
    const QelDispCompEnt* secondHeightLineComponent = nullptr;
    QzArray<Volumod::Body> dormerBodies;
    QzArray<bool> dormerBodyCuts;
    QzArray<Volumod::Body> dormerVolumeBodies;
};
/// One plan drawing of a roof slab: beside the host's slab data (matrices, id, component
/// materials), the two height-line distances and the dormers' cut bodies (world coordinates,
/// with their flags) and volume bodies.
class ZEVA_PRIORITIESDB_API ZevaDispRepTDataRoofSlabPlan : public QelDispRepTDataRoofSlabPlan {
public:
    ZP_DECLARE_MEMBERS(ZevaDispRepTDataRoofSlabPlan);
    ZevaDispRepTDataRoofSlabPlan();
    ~ZevaDispRepTDataRoofSlabPlan() override;
    double firstHeightLineDistance = 0.0;
    double secondHeightLineDistance = 0.0;
    QzArray<Volumod::Body> dormerCutBodies;
    QzArray<bool> dormerCutFlags;
    QzArray<Volumod::Body> dormerVolumeBodies;
};

// ---- graphics streams ----
/// The stream a wrapper stands in front of, and whether it passes what it receives on. While
/// forwarding (on from construction, and only with a wrapped stream) the drawing state goes to
/// both streams, queries answer from the wrapped one and world output reaches the wrapped one;
/// while it is off every operation acts on the wrapper's own state and output is dropped, which
/// is how a wrapper takes over a stream's state without echoing it back.
class ZEVA_PRIORITIESDB_API JnStreamForward {
public:
    virtual ~JnStreamForward();
    QelStreamKorv* wrapped() const { return mWrapped; }
    QelStreamKorv* wrappedStream() const { return mWrapped; }
    void setWrapped(QelStreamKorv* stream) { mWrapped = stream; }
    bool isForwarding() const { return mForwarding && mWrapped != nullptr; }
    void setForwarding(bool forwarding) { mForwarding = forwarding; }

private:
    QelStreamKorv* mWrapped = nullptr;
    bool mForwarding = true;
};

/// The cutting body of the entity being drawn (empty: nothing cuts it) and the world planes
/// (the kept side is the modeler's) that every body output is sectioned by.
class ZEVA_PRIORITIESDB_API JnStreamPriority {
public:
    virtual ~JnStreamPriority();
    const Volumod::Body& cuttingBody() const { return mCuttingBody; }
    void setCuttingBody(Volumod::Body body) { mCuttingBody = std::move(body); }
    /// An empty list clears them.
    void setSectionPlanes(const std::vector<KvGePlane>& planes) { mSectionPlanes = planes; }
    const std::vector<KvGePlane>& sectionPlanes() const { return mSectionPlanes; }

private:
    Volumod::Body mCuttingBody;
    std::vector<KvGePlane> mSectionPlanes;
};

/// A stream of kind `Base` that passes drawing state, queries and world output on to the
/// wrapped stream. Local output is left to the host, which converts it with this stream's own
/// matrix and calls the world output here, so a derived stream sees everything in world
/// coordinates. World output that the host breaks up (polylines, shells, meshes) is not
/// intercepted: its pieces arrive here one by one. `kOwnOutput`: terminal world output also
/// runs on this stream after the wrapped one (the framework's own stream kind; the world-draw
/// kind hands it to the wrapped stream only).
template <class Base, bool kOwnOutput>
class ZpForwardingStream : public Base, public JnStreamForward {
public:
#define ZP_FORWARD_OUT(NAME, PARAMS, ARGS, OWN)                                                                        \
    void NAME PARAMS override {                                                                                        \
        if (!isForwarding()) return;                                                                                   \
        wrapped()->NAME ARGS;                                                                                          \
        if (OWN) Base::NAME ARGS;                                                                                      \
    }
    ZP_FORWARD_OUT(streamWcs, (const KvGePoint3d& a, const KvGePoint3d& b), (a, b), false)
    ZP_FORWARD_OUT(streamWcsCircle, (const KvGePoint3d& c, double r, const KvGeVector3d& n), (c, r, n), kOwnOutput)
    ZP_FORWARD_OUT(streamWcsArc,
                   (const KvGePoint3d& c, double r, const KvGeVector3d& n, const KvGePoint3d& s, const KvGePoint3d& e),
                   (c, r, n, s, e), kOwnOutput)
    ZP_FORWARD_OUT(streamWcsText, (const KvGePoint3d& p, const wchar_t* t, double h, const KvGeVector3d& d),
                   (p, t, h, d), kOwnOutput)
    // The host turns a styled text into a plain one: on this stream that would arrive twice.
    ZP_FORWARD_OUT(streamWcsStyledText,
                   (const KvGePoint3d& p, const KvGeVector3d& n, const KvGeVector3d& d, const wchar_t* t, bool raw,
                    const KvGiTextStyle& st),
                   (p, n, d, t, raw, st), false)
    ZP_FORWARD_OUT(streamWcs, (const KvArray<KvGePoint3d>& p, const KvArray<int>& f, int n), (p, f, n), kOwnOutput)
    ZP_FORWARD_OUT(streamWcs, (const Volumod::Body& b, QelStreamColorToPropsMap* m), (b, m), kOwnOutput)
    ZP_FORWARD_OUT(streamWcsHatch,
                   (const std::vector<std::vector<KvGePoint3d>>& loops, const wchar_t* n, double s, double a),
                   (loops, n, s, a), kOwnOutput)
#undef ZP_FORWARD_OUT

#define ZP_FORWARD_STATE(NAME, PARAMS, ARGS)                                                                           \
    void NAME PARAMS override {                                                                                        \
        Base::NAME ARGS;                                                                                               \
        if (isForwarding()) wrapped()->NAME ARGS;                                                                      \
    }
    ZP_FORWARD_STATE(pushTransform, (const KvGeMatrix3d& m), (m))
    ZP_FORWARD_STATE(popTransform, (), ())
    ZP_FORWARD_STATE(pushLayer, (KvDbObjectId id), (id))
    ZP_FORWARD_STATE(popLayer, (), ())
    ZP_FORWARD_STATE(pushColor, (int c), (c))
    ZP_FORWARD_STATE(popColor, (), ())
    ZP_FORWARD_STATE(pushLinetype, (KvDbObjectId id), (id))
    ZP_FORWARD_STATE(popLinetype, (), ())
    ZP_FORWARD_STATE(pushLineweight, (int w), (w))
    ZP_FORWARD_STATE(popLineweight, (), ())
    ZP_FORWARD_STATE(pushLinetypeScale, (double s), (s))
    ZP_FORWARD_STATE(popLinetypeScale, (), ())
    ZP_FORWARD_STATE(pushDisplayComponent, (int i), (i))
    ZP_FORWARD_STATE(popDisplayComponent, (), ())
    ZP_FORWARD_STATE(pushDispComp, (const KvRxObject* c), (c))
    ZP_FORWARD_STATE(popDispComp, (), ())
    ZP_FORWARD_STATE(endDisplayComponent, (const KvRxObject* c, KvDbObjectId m), (c, m))
    ZP_FORWARD_STATE(pushObject, (const KvDbEntity* o), (o))
    ZP_FORWARD_STATE(popObject, (), ())
    ZP_FORWARD_STATE(pushSelectionMarker, (long m), (m))
    ZP_FORWARD_STATE(popSelectionMarker, (), ())
    ZP_FORWARD_STATE(pushDisplaySet, (KvDbObjectId s), (s))
    ZP_FORWARD_STATE(popDisplaySet, (), ())
    ZP_FORWARD_STATE(pushComponent, (const KvDbObject* c), (c))
    ZP_FORWARD_STATE(popComponent, (), ())
    ZP_FORWARD_STATE(setCurrentDisplayRep, (KvDbObjectId r), (r))
    ZP_FORWARD_STATE(setupForEntity, (const KvDbEntity* e), (e))
    ZP_FORWARD_STATE(pushTrueColor, (int rgb), (rgb))
    ZP_FORWARD_STATE(popTrueColor, (), ())
    ZP_FORWARD_STATE(pushEntityProps, (const QelStreamEntProps& p), (p))
    ZP_FORWARD_STATE(popEntityProps, (), ())
    ZP_FORWARD_STATE(setFaceColorMode, (int m), (m))
    ZP_FORWARD_STATE(setEdgeColorMode, (int m), (m))
    ZP_FORWARD_STATE(pushDrawingMode, (int m), (m))
    ZP_FORWARD_STATE(popDrawingMode, (), ())
    ZP_FORWARD_STATE(setFillMode, (bool f), (f))
    ZP_FORWARD_STATE(setDatabase, (KvDbDatabase * db), (db))
    ZP_FORWARD_STATE(setPassThrough, (bool p), (p))
    ZP_FORWARD_STATE(setStreamMode, (int m), (m))
    ZP_FORWARD_STATE(streamContextText, (const wchar_t* t), (t))
    ZP_FORWARD_STATE(streamObjectLabel, (const wchar_t* t, int flags), (t, flags))
    ZP_FORWARD_STATE(pushDispRepKey, (int key), (key))
    ZP_FORWARD_STATE(popDispRepKey, (), ())
    ZP_FORWARD_STATE(pushDrawState, (int state), (state))
    ZP_FORWARD_STATE(popDrawState, (), ())
    ZP_FORWARD_STATE(setPlanDrawing, (bool on), (on))
    ZP_FORWARD_STATE(pushDisplayConfiguration, (const KvDbObject* c), (c))
    ZP_FORWARD_STATE(popDisplayConfiguration, (), ())
    ZP_FORWARD_STATE(pushMaterial, (KvDbObjectId m), (m))
    ZP_FORWARD_STATE(popMaterials, (int count), (count))
#undef ZP_FORWARD_STATE
    /// Clip boundaries go to the own state and, on the framework's own stream kind, on to the
    /// wrapped stream; the world-draw kind keeps them on itself, as its interface does.
    void pushClipBoundary(KvGiClipBoundary* boundary) override {
        Base::pushClipBoundary(boundary);
        if (kOwnOutput && isForwarding()) wrapped()->pushClipBoundary(boundary);
    }
    void popClipBoundary() override {
        Base::popClipBoundary();
        if (kOwnOutput && isForwarding()) wrapped()->popClipBoundary();
    }
    /// The one push that answers: the own answer; the wrapped stream's is ignored.
    bool beginDisplayComponent(const KvRxObject* component, KvDbObjectId material, int mode) override {
        const bool own = Base::beginDisplayComponent(component, material, mode);
        if (!isForwarding()) return true;
        (void)wrapped()->beginDisplayComponent(component, material, mode);
        return own;
    }

#define ZP_FORWARD_QUERY(TYPE, NAME)                                                                                   \
    TYPE NAME() const override {                                                                                       \
        TYPE own = Base::NAME();                                                                                       \
        return isForwarding() ? wrapped()->NAME() : own;                                                               \
    }
    ZP_FORWARD_QUERY(KvDbObjectId, currentLayer)
    ZP_FORWARD_QUERY(int, currentColor)
    ZP_FORWARD_QUERY(KvDbObjectId, currentLinetype)
    ZP_FORWARD_QUERY(int, currentLineweight)
    ZP_FORWARD_QUERY(double, currentLinetypeScale)
    ZP_FORWARD_QUERY(int, currentDisplayComponent)
    ZP_FORWARD_QUERY(const KvRxObject*, currentDispComp)
    ZP_FORWARD_QUERY(KvDbObjectId, currentComponentMaterial)
    ZP_FORWARD_QUERY(const KvDbEntity*, currentObject)
    ZP_FORWARD_QUERY(long, currentSelectionMarker)
    ZP_FORWARD_QUERY(KvDbObjectId, currentDisplaySet)
    ZP_FORWARD_QUERY(KvDbObjectId, currentDisplayRep)
    ZP_FORWARD_QUERY(KvCmColor, currentCmColor)
    ZP_FORWARD_QUERY(int, faceColorMode)
    ZP_FORWARD_QUERY(int, edgeColorMode)
    ZP_FORWARD_QUERY(int, currentDrawingMode)
    ZP_FORWARD_QUERY(bool, fillMode)
    ZP_FORWARD_QUERY(KvDbDatabase*, database)
    ZP_FORWARD_QUERY(bool, isPassThrough)
    ZP_FORWARD_QUERY(int, streamMode)
    ZP_FORWARD_QUERY(bool, isPlotting)
    ZP_FORWARD_QUERY(bool, isSpecialPurpose)
    ZP_FORWARD_QUERY(bool, isCollectingStream)
    ZP_FORWARD_QUERY(bool, leavesDrawingToHost)
    ZP_FORWARD_QUERY(int, currentDispRepKey)
    ZP_FORWARD_QUERY(int, currentDrawState)
    ZP_FORWARD_QUERY(bool, isPlanDrawing)
    ZP_FORWARD_QUERY(const KvDbObject*, currentDisplayConfiguration)
    ZP_FORWARD_QUERY(KvDbObjectId, currentMaterial)
#undef ZP_FORWARD_QUERY
    bool configurationViewDirection(KvGeVector3d& direction) const override {
        return isForwarding() ? wrapped()->configurationViewDirection(direction)
                              : Base::configurationViewDirection(direction);
    }
    const KvGeMatrix3d& currentTransform() const override {
        return isForwarding() ? wrapped()->currentTransform() : Base::currentTransform();
    }
};

/// The common base of the module's wrapping streams on ordinary host streams.
class ZEVA_PRIORITIESDB_API ZevaDbStreamForward : public ZpForwardingStream<QelStreamKorv, true> {
public:
    ZP_DECLARE_MEMBERS(ZevaDbStreamForward);
    ZevaDbStreamForward();
    /// Wraps `stream` (not owned) with forwarding on and takes over its drawing database.
    explicit ZevaDbStreamForward(QelStreamKorv* stream);
    ~ZevaDbStreamForward() override;
};

/// Wraps an ordinary stream; made on a stream, it works out the cutting body of the entity
/// that stream draws. Every body drawn through it loses the cutting body and, with section
/// planes set, what the planes take away; everything else passes on as through its base.
class ZEVA_PRIORITIESDB_API ZevaDbStreamPriorityModel : public ZevaDbStreamForward, public JnStreamPriority {
public:
    ZP_DECLARE_MEMBERS(ZevaDbStreamPriorityModel);
    ZevaDbStreamPriorityModel();
    explicit ZevaDbStreamPriorityModel(QelStreamKorv* stream);
    ~ZevaDbStreamPriorityModel() override;
    void stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    using ZevaDbStreamForward::stream;
};

/// Wraps a world-draw stream; with `setUp` it takes over the stream's context and works out
/// the cutting body (without it the body stays empty). Bodies are cut as by
/// ZevaDbStreamPriorityModel.
class ZEVA_PRIORITIESDB_API ZevaDbStreamPriorityModelKvGi : public ZpForwardingStream<QelStreamKvGi, false>,
                                                            public JnStreamPriority {
public:
    ZP_DECLARE_MEMBERS(ZevaDbStreamPriorityModelKvGi);
    ZevaDbStreamPriorityModelKvGi();
    ZevaDbStreamPriorityModelKvGi(QelStreamKvGi* stream, bool setUp = true);
    ~ZevaDbStreamPriorityModelKvGi() override;
    void stream(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    using ZpForwardingStream<QelStreamKvGi, false>::stream;
};

/// Puts a priority model stream in front of `stream` for one drawing, unless cutting is off,
/// the stream draws for a special purpose or is an intersection or object-snap-cache stream,
/// or `requireBody` is set and nothing cuts the entity: then `stream` itself. Null for null.
ZEVA_PRIORITIESDB_API QelStreamKorv* wrapPriorityStream(QelStreamKorv* stream, bool requireBody);
/// Deletes a wrapper made by wrapPriorityStream and answers the stream it wrapped; any other
/// stream comes back as it is.
ZEVA_PRIORITIESDB_API QelStreamKorv* unwrapPriorityStream(QelStreamKorv* stream);
/// The cutting body of the entity the stream draws (empty when it draws none or nothing cuts it).
ZEVA_PRIORITIESDB_API Volumod::Body getStreamCuttingBody(const QelStreamKorv* stream);
/// Wraps an ordinary stream for a plan drawing clipped by a profile (world XY): linework inside
/// the profile is dropped, linework outside passes, and linework along its boundary is replaced
/// by one drawing of the profile's outline when the object is popped, in the properties current
/// at the last such line. Hatches are cut to the profile. Device-context and extent streams
/// get lines transformed and unclipped.
class ZEVA_PRIORITIESDB_API ZevaDbStreamPriorityPlan : public ZevaDbStreamForward {
public:
    ZP_DECLARE_MEMBERS(ZevaDbStreamPriorityPlan);
    /// The drawing properties a boundary line had (`isSet` once one was saved).
    struct SavedProps {
        bool isSet = false;
        int colorIndex = 0;
        KvDbObjectId linetypeId;
        int lineweight = 0;
        double linetypeScale = 0.0;
        KvDbObjectId layerId;
    };
    ZevaDbStreamPriorityPlan();
    ZevaDbStreamPriorityPlan(QelStreamKorv* stream, const QelGeProfile& clip);
    ~ZevaDbStreamPriorityPlan() override;
    void streamWcs(const KvGePoint3d& from, const KvGePoint3d& to) override;
    void streamWcsArc(const KvGePoint3d& centre, double radius, const KvGeVector3d& normal, const KvGePoint3d& start,
                      const KvGePoint3d& end) override;
    void streamHatch(const QelGeProfile& profile, const wchar_t* pattern, double scale, double angle,
                     double elevation) override;
    void streamProfile(const QelGeProfile& profile, double elevation) override;
    void streamProfileShell(const QelGeProfile& profile, KvGiVisibility edges, double elevation) override;
    void popObject() override;
    using ZevaDbStreamForward::streamWcs;
    /// 15 for a null stream.
    [[nodiscard]] Korv::ErrorStatus saveProps(const QelStreamKorv* from);
    [[nodiscard]] Korv::ErrorStatus pushProps(QelStreamKorv* onto) const;
    [[nodiscard]] Korv::ErrorStatus popProps(QelStreamKorv* onto) const;
    const SavedProps& savedProps() const { return mSaved; }
    const QelGeProfile& clipProfile() const;
    bool isDirectTarget() const { return mDirectTarget; }
    /// What createPriorityPlanStream pushed on the stream, popped again by endPriorityPlanStream.
    bool linetypePushed = false;

private:
    friend ZEVA_PRIORITIESDB_API QelStreamKorv* createPriorityPlanStream(QelStreamKorv*, const QelGeProfile&);
    /// The clip profile's edges filed by their boxes, made when a line is first clipped.
    struct EdgeIndex;
    EdgeIndex& edgeIndex();
    bool mDrawingInternally = false;
    bool mDirectTarget = false;
    std::unique_ptr<QelGeProfile> mClip;
    std::unique_ptr<EdgeIndex> mEdges;
    SavedProps mSaved;
};

/// The stream to draw a plan through, clipped by `clip`: `stream` itself for special,
/// intersection and object-snap-cache streams, else a new priority plan stream on it that
/// takes over its drawing context. Null for null.
ZEVA_PRIORITIESDB_API QelStreamKorv* createPriorityPlanStream(QelStreamKorv* stream, const QelGeProfile& clip);
/// Ends a stream made by createPriorityPlanStream (its saved outline drawn, its context popped,
/// the stream deleted) and answers the stream it wrapped; any other stream comes back as it is.
ZEVA_PRIORITIESDB_API QelStreamKorv* endPriorityPlanStream(QelStreamKorv* stream);

/// Collects the 3D extents of objects. Walls, mass elements, members, slabs, roof slabs,
/// roofs and stairs count with their solid bodies, the additional body parts among them
/// (vertex by vertex); any other geometric object counts with what it draws into the host
/// extent stream, under the display configuration pushed on the stream (the host's extent
/// stream asks it for the set of a side view).
class ZEVA_PRIORITIESDB_API ZevaDbStreamExtent : public QelStreamExtent {
public:
    ZP_DECLARE_MEMBERS(ZevaDbStreamExtent);
    /// The stream on `db` (null: the working drawing), its extents empty.
    explicit ZevaDbStreamExtent(KvDbDatabase* db = nullptr);
    ~ZevaDbStreamExtent() override;
    /// What was collected (empty when nothing was).
    const KvDbExtents& extents() const { return mExtents; }
    /// Adds the object's bodies to the extents; an object without bodies of its own takes
    /// the host's extents instead. Nothing for null or a non-geometric object.
    void stream(const KvDbEntity* entity, bool pushEntProps) override;
    using QelStreamExtent::stream;

private:
    KvDbExtents mExtents;
};
