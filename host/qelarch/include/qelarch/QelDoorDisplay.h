#pragma once
/// \file The door's Plan 50 representation ("QelDbDispRepDoorPlan50") and its display
/// properties with the three-valued frame setting (register "door Plan 50") and
/// the opening percentage with its override flag.
#include <vector>

#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"

class KV_EXPORT QelDbDispPropsDoorPlan50 : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsDoorPlan50);
    QelDbDispPropsDoorPlan50();
    ~QelDbDispPropsDoorPlan50() override;
    /// How the frame is drawn: 0, 1 or 2 (0 by default).
    int frameSetting() const {
        assertReadEnabled();
        return mFrame;
    }
    /// 3 outside 0..2.
    [[nodiscard]] Korv::ErrorStatus setFrameSetting(int value);
    /// How far the door leaf is drawn open, in percent (0 to 100; 90 by
    /// default), and whether this setting replaces the style's swing.
    int openingPercent() const {
        assertReadEnabled();
        return mOpeningPercent;
    }
    bool isOpeningPercentOverridden() const {
        assertReadEnabled();
        return mOverrideOpening;
    }
    /// 3 outside 0..100.
    [[nodiscard]] Korv::ErrorStatus setOpeningPercent(int percent);
    void setOpeningPercentOverridden(bool overridden);
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mFrame = 0;
    int mOpeningPercent = 90;
    bool mOverrideOpening = false;
};

/// The Plan 50 representation of doors, the doors' plan in the standard display configuration:
/// frame, leaves and swing arcs (qelarch::streamDoorPlan) with the first line component of its
/// display properties (object override, then the style's, then its defaults); the leaves stand
/// open at a right angle, or at the opening percentage of one while its override flag is set.
class KV_EXPORT QelDbDispRepDoorPlan50 : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepDoorPlan50);
    QelDbDispRepDoorPlan50();
    ~QelDbDispRepDoorPlan50() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

/// The transient data of a door plan drawing: the twelve entity components the drawing takes
/// its line properties from (filled by preDraw from the display properties' list, the i-th line
/// component for entry i, null where the list has none; a representation may put others in
/// their place for one call) and the material definitions of the first three.
class KV_EXPORT QelDispRepTDataDoor : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataDoor);
    static constexpr int kComponentCount = 12;
    static constexpr int kMaterialCount = 3;
    QelDispRepTDataDoor();
    ~QelDispRepTDataDoor() override;
    /// Null outside 0..11.
    QelDispCompEnt* component(int i) const { return i >= 0 && i < kComponentCount ? mComps[i] : nullptr; }
    void setComponent(int i, QelDispCompEnt* component) {
        if (i >= 0 && i < kComponentCount) mComps[i] = component;
    }
    /// Null outside 0..2.
    KvDbObjectId material(int i) const { return i >= 0 && i < kMaterialCount ? mMaterials[i] : KvDbObjectId(); }
    void setMaterial(int i, KvDbObjectId material) {
        if (i >= 0 && i < kMaterialCount) mMaterials[i] = material;
    }

private:
    QelDispCompEnt* mComps[kComponentCount] = {};
    KvDbObjectId mMaterials[kMaterialCount];
};

/// The plan representation of doors ("QelDbDispRepDoorPlan"): the door's plan cut, its edges
/// drawn with the transient data's component 0 (colour, lineweight and linetype; nothing while
/// it is invisible or missing). Without door transient data it draws nothing.
class KV_EXPORT QelDbDispRepDoorPlan : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepDoorPlan);
    QelDbDispRepDoorPlan();
    ~QelDbDispRepDoorPlan() override;
    KvRxClass* transientDataType() const override;
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRep::draw;
    using QelDbDispRep::preDraw;
};

/// Display properties of opening plans: four line components (the outline, the two jamb lines
/// and the sill line, in that order) and a hatch, made by the constructor, visible and by layer;
/// they are the first five of the component list (null where the list has no such component).
class KV_EXPORT QelDbDispPropsOpening : public QelDbDispPropsOpeningBase {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsOpening);
    QelDbDispPropsOpening();
    ~QelDbDispPropsOpening() override;
    /// Line component 0 to 3 (null outside).
    QelDispCompEnt* lineComponent(int i) const;
    QelDispCompHatch* hatchComponent() const;
};

/// The plan representation of openings ("QelDbDispRepOpening"): the opening's plan cut, its
/// edges drawn with line component 0 and its area hatched with the hatch component (each only
/// while visible) of opening display properties; other properties draw nothing.
class KV_EXPORT QelDbDispRepOpening : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepOpening);
    QelDbDispRepOpening();
    ~QelDbDispRepOpening() override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
    using QelDbDispRep::draw;
};

/// The transient data of a window plan drawing: the three line components of the window that
/// carry materials (filled by preDraw from the display properties' list, replaceable for one
/// call), their material definitions (null unless set) and the drawing mode (1 new; in modes 2
/// and 3 the window display properties' alternative components stand in for the three).
class KV_EXPORT QelDispRepTDataWindow : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataWindow);
    static constexpr int kComponentCount = 3;
    QelDispRepTDataWindow();
    ~QelDispRepTDataWindow() override;
    QelDispCompEnt* component(int i) const { return i >= 0 && i < kComponentCount ? mComps[i] : nullptr; }
    void setComponent(int i, QelDispCompEnt* component) {
        if (i >= 0 && i < kComponentCount) mComps[i] = component;
    }
    KvDbObjectId material(int i) const { return i >= 0 && i < kComponentCount ? mMaterials[i] : KvDbObjectId(); }
    void setMaterial(int i, KvDbObjectId material) {
        if (i >= 0 && i < kComponentCount) mMaterials[i] = material;
    }
    int drawingMode() const { return mMode; }
    void setDrawingMode(int mode) { mMode = mode; }

private:
    QelDispCompEnt* mComps[kComponentCount] = {};
    KvDbObjectId mMaterials[kComponentCount];
    int mMode = 1;
};

/// The plan representation of windows ("QelDbDispRepWindowPlan", the windows' plan in the
/// standard display configuration): frame, glass and sill lines (qelarch::streamWindowPlan)
/// drawn with the transient data's component 0 in drawing mode 1, with the window display
/// properties' alternative component 0 of the mode in modes 2 and 3 (nothing while the
/// component is missing or invisible). Without window transient data it draws nothing. Its
/// display properties are those of the base (window display properties are not made for it, so
/// the roof windows' prototypes get no override for it).
class KV_EXPORT QelDbDispRepWindowPlan : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepWindowPlan);
    QelDbDispRepWindowPlan();
    ~QelDbDispRepWindowPlan() override;
    KvRxClass* transientDataType() const override;
    [[nodiscard]] Korv::ErrorStatus preDraw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRep::draw;
    using QelDbDispRep::preDraw;
};

/// Display properties of window-assembly plans: three hatch components (the hatch set), three
/// line components that carry materials (the material set) and two further line components, at
/// the head of the component list in that order (null where the list holds another kind).
class KV_EXPORT QelDbDispPropsWindowAssembly : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsWindowAssembly);
    QelDbDispPropsWindowAssembly();
    ~QelDbDispPropsWindowAssembly() override;
    QelDispCompHatch* hatchComponent(int i) const;  ///< 0 to 2
    QelDispCompEnt* materialComponent(int i) const; ///< 0 to 2
    QelDispCompEnt* furtherComponent(int i) const;  ///< 0 to 1
};

/// The transient data of a window-assembly plan drawing: the materials of the material set and
/// the two lists the drawing fills (the infill panels and the frame members drawn, by index).
class KV_EXPORT QelDispRepTDataWindowAssembly : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(QelDispRepTDataWindowAssembly);
    QelDispRepTDataWindowAssembly();
    ~QelDispRepTDataWindowAssembly() override;
    KvDbObjectId material(int i) const { return i >= 0 && i < 3 ? mMaterials[i] : KvDbObjectId(); }
    void setMaterial(int i, KvDbObjectId material) {
        if (i >= 0 && i < 3) mMaterials[i] = material;
    }
    std::vector<int> drawnInfills, drawnFrames;

private:
    KvDbObjectId mMaterials[3];
};

/// The plan representation of window assemblies ("QelDbDispRepWindowAssemblyPlan"): the
/// assembly's plan cut, its edges with material component 0 and its area hatched with hatch
/// component 0 (each only while visible) of window-assembly display properties; each drawing
/// notes one infill and one frame in the transient data's lists.
class KV_EXPORT QelDbDispRepWindowAssemblyPlan : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepWindowAssemblyPlan);
    QelDbDispRepWindowAssemblyPlan();
    ~QelDbDispRepWindowAssemblyPlan() override;
    KvRxClass* transientDataType() const override;
    KvRxClass* displayPropsClass() const override;
    QelDbDispProps* createNewDispProps() const override;
    void draw(QelStreamKorv* stream, QelDispRepTData* data) const override;
    using QelDbDispRep::draw;
};

namespace qelarch {
/// Registers the two classes and the representation for doors (idempotent).
void initDoorDisplayClasses();
} // namespace qelarch
