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

namespace qelarch {
/// Registers the two classes and the representation for doors (idempotent).
void initDoorDisplayClasses();
} // namespace qelarch
