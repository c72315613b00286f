#pragma once
/// \file The door's Plan 50 representation ("QelDbDispRepDoorPlan50") and its display
/// properties with the three-valued frame setting (register "door Plan 50") and
/// the opening percentage with its override flag.
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRep.h"

class KV_EXPORT QelDbDispPropsDoorPlan50 : public QelDbDispProps {
public:
    KV_DECLARE_MEMBERS(QelDbDispPropsDoorPlan50);
    QelDbDispPropsDoorPlan50();
    ~QelDbDispPropsDoorPlan50() override;
    /// How the frame is drawn: 0, 1 or 2 (0 by default).
    int frameSetting() const { assertReadEnabled(); return mFrame; }
    /// 3 outside 0..2.
    [[nodiscard]] Korv::ErrorStatus setFrameSetting(int value);
    /// How far the door leaf is drawn open, in percent (0 to 100; 90 by
    /// default), and whether this setting replaces the style's swing.
    int openingPercent() const { assertReadEnabled(); return mOpeningPercent; }
    bool isOpeningPercentOverridden() const { assertReadEnabled(); return mOverrideOpening; }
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

/// The Plan 50 representation of doors: the stand-in draws nothing with it; it carries the
/// display properties (object override, then the style's, then its defaults).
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

namespace qelarch {
/// Registers the two classes and the representation for doors (idempotent).
void initDoorDisplayClasses();
} // namespace qelarch
