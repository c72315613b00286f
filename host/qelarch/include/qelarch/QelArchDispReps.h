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

#define QEL_ARCH_DISP_REP(NAME, BASE)            \
    class KV_EXPORT NAME : public BASE {         \
    public:                                      \
        KV_DECLARE_MEMBERS(NAME);                \
        NAME();                                  \
        ~NAME() override;                        \
    };

/// The plan representation of walls: a plan representation whose display properties are wall
/// plan properties (QelDbDispPropsWallPlan); properties with a cut-plane height of their
/// own cut the wall at its base elevation plus that height instead of the configuration's.
class KV_EXPORT QelDbDispRepWallPlan : public QelDbDispRepGeoPlan {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepWallPlan);
    QelDbDispRepWallPlan();
    ~QelDbDispRepWallPlan() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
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
QEL_ARCH_DISP_REP(QelDbDispRepRoofSlabPlan, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP(QelDbDispRepRoofSlabModel, QelDbDispRepGeoModel)
QEL_ARCH_DISP_REP(QelDbDispRepRoof, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP(QelDbDispRepRoofModel, QelDbDispRepGeoModel)
QEL_ARCH_DISP_REP(QelDbDispRepMassElem, QelDbDispRepGeoPlan)
QEL_ARCH_DISP_REP(QelDbDispRepMassElemModel, QelDbDispRepGeoModel)
QEL_ARCH_DISP_REP(QelDbDispRepMassGroupPlan50, QelDbDispRepGeoPlan)

/// Representations of structural members: each holds member display properties of its kind
/// (member, member plan, member plan sketch). Registered when the library loads (see
/// setMemberDispRepsRegistered): the model one in the model sets, the plan one in the plan sets,
/// plan sketch and cross-section outside the default sets. The model ones draw the member's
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
QEL_ARCH_DISP_REP(QelDbDispRepMemberXSection, QelDbDispRep)

namespace qelarch {
/// Registers the building-object classes and their representations (idempotent;
/// runs when the library is loaded).
KV_EXPORT void initArchClasses();
/// Registers the member representations for members (on: as when the library is loaded), or
/// takes them out of the registration (off; drawings keep the ones they hold).
KV_EXPORT void setMemberDispRepsRegistered(bool on);
} // namespace qelarch
