#pragma once
/// \file The host's display representations of building objects.
///
/// Model representations (register): push the object's coordinate system, push
/// display component 0, stream the object's body in its own coordinates (the
/// base stream transforms it and calls streamWcs(Body)), pop both.
/// Plan representations (register): the world body is cut at the object's base
/// elevation plus the configuration's cut-plane height; when the plane misses
/// the body it is cut just above its bottom (1e-6). Drawn in this order: the cut
/// outline as closed polylines under component 0 ("Outline"), then its hatch
/// under component 1 ("Hatch"), each only when its component is visible.
#include <string>
#include <vector>

#include "kvge/KvGeMatrix3d.h"
#include "qeldisplay/QelDbDispRep.h"

class KV_EXPORT QelDbDispRepGeoModel : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepGeoModel);
    QelDbDispRepGeoModel();
    ~QelDbDispRepGeoModel() override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

class KV_EXPORT QelDbDispRepGeoPlan : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepGeoPlan);
    QelDbDispRepGeoPlan();
    ~QelDbDispRepGeoPlan() override;
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;

protected:
    /// Draws with the cut plane at the object's base elevation plus the height.
    void drawAtCutHeight(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props,
                         double cutHeight) const;
};

#define QEL_ARCH_DISP_REP(NAME, BASE)                                                                                  \
    class KV_EXPORT NAME : public BASE {                                                                               \
    public:                                                                                                            \
        KV_DECLARE_MEMBERS(NAME);                                                                                      \
        NAME();                                                                                                        \
        ~NAME() override;                                                                                              \
    };

class QelDbWall;

/// The transient data of one drawing of a wall: the wall, the material definition of each of
/// its style components (in component order; null where a component names none or no such
/// definition is in the wall's drawing) and the material of the wall as a whole (null: the
/// stand-in's walls carry materials per component only).
class KV_EXPORT QelDispRepTDataWall : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataWall);
    QelDispRepTDataWall();
    ~QelDispRepTDataWall() override;
    /// The entity as a wall (null for anything else).
    const QelDbWall* wall() const;
    const KvDbObjectIdArray& componentMaterialIds() const { return mComponentMaterials; }
    KvDbObjectId wallMaterialId() const { return mWallMaterial; }
    /// Fills the materials from the wall (null: none, both cleared).
    void setMaterialsFrom(const QelDbWall* wall);

private:
    KvDbObjectIdArray mComponentMaterials;
    KvDbObjectId mWallMaterial;
};

/// The transient data of one plan drawing of a wall.
class KV_EXPORT QelDispRepTDataWallPlan : public QelDispRepTDataWall {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataWallPlan);
    QelDispRepTDataWallPlan();
    ~QelDispRepTDataWallPlan() override;
};

/// The plan representation of walls: a plan representation whose display properties are wall
/// plan properties (QelDbDispPropsWallPlan); properties with a cut-plane height of their
/// own cut the wall at its base elevation plus that height instead of the configuration's.
/// It draws with wall plan transient data, whose materials its preDraw fills from the wall.
class KV_EXPORT QelDbDispRepWallPlan : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepWallPlan);
    QelDbDispRepWallPlan();
    ~QelDbDispRepWallPlan() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    KvRxClass* transientDataType() const override;
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoPlan::preDraw;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    using QelDbDispRepGeoPlan::draw;
};
QEL_ARCH_DISP_REP(QelDbDispRepWallModel, QelDbDispRepGeoModel)
/// The plan representation of slabs: new display properties are slab plan properties (with the
/// plan defaults of the base's list); properties of the plain kind are still drawn with.
class KV_EXPORT QelDbDispRepSlabPlan : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepSlabPlan);
    QelDbDispRepSlabPlan();
    ~QelDbDispRepSlabPlan() override;
    QelDbDispProps* createNewDispProps() const override;
};
QEL_ARCH_DISP_REP(QelDbDispRepSlabModel, QelDbDispRepGeoModel)
class QelDbRoofSlab;
namespace Volumod {
class Body;
}

/// The transient data of one plan drawing of a roof slab: beside the entity, stream and
/// properties, the slab's object id, its matrix from slab to world coordinates and the inverse,
/// and the material of each slab component (in component order; null where a component has
/// none; one null entry for a slab without a component table). Filled by the roof-slab plan
/// representation's preDraw (or takeSlab).
class KV_EXPORT QelDispRepTDataRoofSlabPlan : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataRoofSlabPlan);
    QelDispRepTDataRoofSlabPlan();
    ~QelDispRepTDataRoofSlabPlan() override;
    /// The entity as a roof slab (null for anything else).
    const QelDbRoofSlab* roofSlab() const;
    /// Fills the slab's part from `slab` (a null slab empties it).
    void takeSlab(const QelDbRoofSlab* slab);
    KvDbObjectId slabId() const { return mSlabId; }
    const KvGeMatrix3d& slabToWorld() const { return mToWorld; }
    const KvGeMatrix3d& worldToSlab() const { return mToSlab; }
    const std::vector<KvDbObjectId>& componentMaterialIds() const { return mMaterials; }

private:
    KvDbObjectId mSlabId;
    KvGeMatrix3d mToWorld, mToSlab;
    std::vector<KvDbObjectId> mMaterials;
};

namespace qelarch {
/// The roof slab's two base features, drawn by the roof-slab representations' feature
/// operations: the first is the eave outline (edge list 2 at the underside), the second the
/// top outline (edge list 1 at the top), as lines in slab coordinates when `inSlabCoordinates`
/// (the caller has pushed the slab's matrix), else in world coordinates. False without slab or
/// stream.
KV_EXPORT bool drawRoofSlabFeature(const QelDbRoofSlab* slab, QelStreamKorv* stream, int feature,
                                   bool inSlabCoordinates);
/// The material definitions of a drawing filed under the names, one per name (null for an empty
/// or unknown name, or without drawing).
KV_EXPORT std::vector<KvDbObjectId> materialIdsByName(KvDbDatabase* db, const std::vector<std::wstring>& names);
/// The material of each component of the roof slab, in component order (one null entry for a
/// slab without components).
KV_EXPORT std::vector<KvDbObjectId> roofSlabComponentMaterialIds(const QelDbRoofSlab& slab);
} // namespace qelarch

/// The plan representation of roof slabs; its transient data is QelDispRepTDataRoofSlabPlan,
/// filled by preDraw. Its draw with transient data runs drawPlanRepresentation, whose base is the
/// plan cut of the base representation; the ten further steps a derived representation's
/// sequence may call draw nothing in the base and answer whether the data holds a roof slab.
class KV_EXPORT QelDbDispRepRoofSlabPlan : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepRoofSlabPlan);
    QelDbDispRepRoofSlabPlan();
    ~QelDbDispRepRoofSlabPlan() override;
    KvRxClass* transientDataType() const override;
    /// The base's step, then the slab's part of roof-slab transient data.
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoPlan::preDraw;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoPlan::draw;
    virtual bool drawPlanRepresentation(QelDispRepTData* data) const;
    virtual bool drawComponentBodies(QelDispRepTData* data) const;
    virtual bool drawBelowCutPlane(const Volumod::Body& body, QelDispRepTData* data) const;
    virtual bool drawAboveCutPlane(const Volumod::Body& body, QelDispRepTData* data) const;
    virtual bool drawBelowCutPlaneTopOutline(const Volumod::Body& body, QelDispRepTData* data) const;
    virtual bool drawAboveCutPlaneBottomOutline(const Volumod::Body& body, QelDispRepTData* data) const;
    virtual bool drawCutContour(const Volumod::Body& body, QelDispRepTData* data) const;
    virtual bool drawFirstBaseFeature(QelDispRepTData* data) const;
    virtual bool drawFirstAuxiliaryBodies(QelDispRepTData* data) const;
    virtual bool drawSecondAuxiliaryBodies(QelDispRepTData* data) const;
    virtual bool drawInvalidSlabMarker(QelDispRepTData* data) const;
    /// The two base features of the data's slab into the data's stream (qelarch::drawRoofSlabFeature).
    bool drawFirstFeature(QelDispRepTData* data, bool inSlabCoordinates) const;
    bool drawSecondFeature(QelDispRepTData* data, bool inSlabCoordinates) const;
};

/// The model representation of roof slabs: new display properties are roof-slab model
/// properties (QelDbDispPropsRoofSlabModel); the drawing is the base's.
class KV_EXPORT QelDbDispRepRoofSlabModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepRoofSlabModel);
    QelDbDispRepRoofSlabModel();
    ~QelDbDispRepRoofSlabModel() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    /// The materials of the bodies of the slab's first (`first`) or second auxiliary list, one
    /// per body (null for a body without material, or a null slab: empty).
    std::vector<KvDbObjectId> auxiliaryBodyMaterialIds(const QelDbRoofSlab* slab, bool first) const;
    bool drawFirstFeature(QelDispRepTData* data, bool inSlabCoordinates) const;
    bool drawSecondFeature(QelDispRepTData* data, bool inSlabCoordinates) const;
};
class QelDispCompEnt;
class QelDbRoof;

/// The transient data of one plan drawing of a roof: the roof, and the components the host
/// fills before drawing: A the face outlines (the properties' first component), B the per-face
/// segment (the second) and the first height line (the properties' height-line component).
class KV_EXPORT QelDispRepTDataRoof : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataRoof);
    QelDispRepTDataRoof();
    ~QelDispRepTDataRoof() override;
    const QelDbRoof* roof() const;
    const QelDispComp* componentA() const { return mA; }
    void setComponentA(const QelDispComp* c) { mA = c; }
    const QelDispComp* componentB() const { return mB; }
    void setComponentB(const QelDispComp* c) { mB = c; }
    const QelDispComp* firstHeightLineComponent() const { return mHeightLine; }
    void setFirstHeightLineComponent(const QelDispComp* c) { mHeightLine = c; }

private:
    const QelDispComp* mA = nullptr;
    const QelDispComp* mB = nullptr;
    const QelDispComp* mHeightLine = nullptr;
};

/// The plan representation of roofs. Its draw with transient data fills the data's components
/// (when they are unset) and calls two hooks: drawRoofOutline (the base draws the ridges, hips
/// and valleys, each once) and drawRoofPlan (the base draws the roof's outline, its height lines
/// and the hatch of its plan cut; register "roof plans").
class KV_EXPORT QelDbDispRepRoof : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepRoof);
    QelDbDispRepRoof();
    ~QelDbDispRepRoof() override;
    KvRxClass* transientDataType() const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoPlan::draw;
    virtual void drawRoofOutline(QelDispRepTData* data) const;
    virtual void drawRoofPlan(QelDispRepTData* data) const;
};
/// The model representation of roofs: the base's body drawing, then its outline hook, which
/// the base leaves empty.
class KV_EXPORT QelDbDispRepRoofModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepRoofModel);
    QelDbDispRepRoofModel();
    ~QelDbDispRepRoofModel() override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoModel::draw;
    virtual void drawRoofOutline(QelDispRepTData* data) const;
    /// The roof's edge list into the stream: each edge of its outline at the eaves (world) as a
    /// line with selection marker baseSelectionMarker() + its index. False without roof, stream or
    /// outline.
    bool drawRoofEdges(const QelDbRoof* roof, QelStreamKorv* stream) const;
};
QEL_ARCH_DISP_REP(QelDbDispRepMassElem, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP(QelDbDispRepMassGroupPlan50, QelDbDispRepGeoPlan)

class KvGePlane;
class QelDbMassElem;

/// The transient data of one plan drawing of a mass element: the element, and the material
/// definition its drawing takes by-material settings from (null: none).
class KV_EXPORT QelDispRepTDataMassElem : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataMassElem);
    QelDispRepTDataMassElem();
    ~QelDispRepTDataMassElem() override;
    /// The entity as a mass element (null for anything else).
    const QelDbMassElem* massElem() const;
    KvDbObjectId materialId() const { return mMaterial; }
    void setMaterialId(KvDbObjectId id) { mMaterial = id; }
    /// The display component the body is drawn in and that component's key (the material it is
    /// begun with on the stream; null: none). The model representation's preDraw fills both.
    const QelDispComp* displayComponent() const { return mComponent; }
    void setDisplayComponent(const QelDispComp* component) { mComponent = component; }
    KvDbObjectId componentKey() const { return mComponentKey; }
    void setComponentKey(KvDbObjectId key) { mComponentKey = key; }

private:
    KvDbObjectId mMaterial, mComponentKey;
    const QelDispComp* mComponent = nullptr;
};

/// The model representation of mass elements: the base's body drawing. It draws with mass-element
/// transient data, whose component and key its preDraw fills: the properties' first component
/// and the material of the first material component the element is drawn with
/// (qelarch::drawnMaterialComponents: its own, else its style's).
class KV_EXPORT QelDbDispRepMassElemModel : public QelDbDispRepGeoModel {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepMassElemModel);
    QelDbDispRepMassElemModel();
    ~QelDbDispRepMassElemModel() override;
    KvRxClass* transientDataType() const override;
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRepGeoModel::preDraw;
};

/// The schematic plan representation of mass elements: the plan cut of its base, and two steps
/// a derived representation may draw with instead: the body's edges projected onto a plane and
/// the body at the cut plane (hatch only, or lines). The base's two steps draw nothing and
/// answer 0, and the base's plan cut does not call them.
class KV_EXPORT QelDbDispRepMassElemSchem : public QelDbDispRepMassElem {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepMassElemSchem);
    QelDbDispRepMassElemSchem();
    ~QelDbDispRepMassElemSchem() override;
    /// Mass-element properties get their outline and hatch pair reset (the hatch "ANSI31"), their
    /// component list left as it is; other properties as by the base.
    [[nodiscard]] Korv::ErrorStatus setOverriddenDispPropsDefaults(QelDbDispProps* props) const override;
    /// The base's plan cut, with a mass element's outline and hatch pair for its two components.
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    using QelDbDispRepMassElem::draw;
    [[nodiscard]] virtual Korv::ErrorStatus drawProjection(QelStreamKorv* stream, const KvGePlane& plane,
                                                           QelDispRepTData* data) const;
    [[nodiscard]] virtual Korv::ErrorStatus drawCutPlane(QelStreamKorv* stream, QelDispRepTData* data,
                                                         bool hatchOnly) const;
};

/// Representations of structural members: each holds member display properties of its kind
/// (member, member plan, member plan sketch). Registered when the library loads (see
/// setMemberDispRepsRegistered): the model one in the model sets, the plan one in the plan sets,
/// plan sketch, the design ones and cross-section outside the default sets. The model ones draw the member's
/// body, the plan ones its cut (register); the cross-section representation is a plain one
/// with plain properties and draws nothing.
class KV_EXPORT QelsDbDispRepMember : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelsDbDispRepMember);
    QelsDbDispRepMember();
    ~QelsDbDispRepMember() override;
    /// The detail level of the member's shape the drawing asks for (1; derived
    /// representations may ask for more).
    virtual int shapeDetailLevel() const { return 1; }
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};
QEL_ARCH_DISP_REP(QelsDbDispRepMemberModel, QelsDbDispRepMember)
class KV_EXPORT QelsDbDispRepMemberPlan : public QelsDbDispRepMember {
public:
    KV_DECLARE_MEMBERS(QelsDbDispRepMemberPlan);
    QelsDbDispRepMemberPlan();
    ~QelsDbDispRepMemberPlan() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    /// The member cut at its location's elevation plus the properties' own cut-plane
    /// elevation, or plus the configuration's cut-plane height when they use that.
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};
class KV_EXPORT QelsDbDispRepMemberPlanSketch : public QelsDbDispRepMemberPlan {
public:
    KV_DECLARE_MEMBERS(QelsDbDispRepMemberPlanSketch);
    QelsDbDispRepMemberPlanSketch();
    ~QelsDbDispRepMemberPlanSketch() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
};
/// The design representations of members: drawn as the model and plan ones they derive from,
/// with their properties; drawings hold them outside the default sets.
QEL_ARCH_DISP_REP(QelsDbDispRepMemberModelDesign, QelsDbDispRepMemberModel)
QEL_ARCH_DISP_REP(QelsDbDispRepMemberPlanDesign, QelsDbDispRepMemberPlan)
QEL_ARCH_DISP_REP(QelDbDispRepMemberXSection, QelDbDispRep)

namespace qelarch {
/// Registers the building-object classes and their representations (idempotent;
/// runs when the library is loaded).
KV_EXPORT void initArchClasses();
/// Registers the member representations for members (on: as when the library is loaded), or
/// takes them out of the registration (off; drawings keep the ones they hold).
KV_EXPORT void setMemberDispRepsRegistered(bool on);
/// The representation class of the framework's extension module, whose standard representation
/// goes by qeldisplay::kStandardExtensionName: the mass group's model representation.
KV_EXPORT KvRxClass* extensionModuleDispRepClass();
/// The representation class the framework gives in place of one of the architecture module's
/// that drawings hold no standard representation of: the mass element's plan representation for
/// its schematic plan; null for every other class.
KV_EXPORT KvRxClass* standardDispRepClassFor(const KvRxClass* repClass);
} // namespace qelarch
