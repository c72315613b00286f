/// \file The plan cut of dormer walls: each wall gets its own wall-plan display properties, so that
/// its plan does not follow the display configuration's cut plane (which lies above a dormer
/// wall standing on the roof).
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/JnDbDormerWallManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispPropsWallPlan.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
// The cut height above the wall's base that a window's sill leaves free.
constexpr double kWallCutMetres = 0.2;
constexpr double kAboveSillMetres = 0.1;

bool isWallPlanRep(KvDbObjectId id) {
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(id, rep, KvDb::kForRead) != Korv::eOk) return false;
    const bool plan = QelDbDispRepWallPlan::cast(rep) != nullptr;
    rep->close();
    return plan;
}

// The representations the current configuration shows in top view, for walls.
bool topViewWallReps(KvDbDatabase* db, KvDbObjectIdArray& reps) {
    QelDbDispRepConfig* config = nullptr;
    if (kvdbOpenObject(config, QelDispRepManager::currentConfiguration(db), KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId setId = config->getDisplayRepSet(KvGeVector3d(0, 0, 1), KvGeVector3d(0, 0, 1));
    config->close();
    QelDbDispRepSet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return false;
    const KvDbObjectId rep = set->dispRepFor(QelDbWall::desc());
    set->close();
    if (!rep.isNull()) reps.append(rep);
    return true;
}

// Removes the wall's own plan overrides, from the last to the first, and reads its style.
bool dropPlanOverrides(const KvDbObjectId& wallId, KvDbObjectId& style) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForWrite) != Korv::eOk) return false;
    for (int i = qeldisplay::numDispPropsOverrides(wall) - 1; i >= 0; --i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(wall, i);
        if (record == nullptr || !isWallPlanRep(record->dispRepId())) continue;
        QelDbDispPropsOverride* removed = nullptr;
        if (qeldisplay::removeDispPropsOverrideAt(wall, i, removed) != Korv::eOk) {
            (void)wall->cancel();
            return false;
        }
        delete removed;
    }
    style = wall->styleId();
    wall->close();
    return true;
}

// The style's overrides, the first one of each representation.
bool styleOverrides(const KvDbObjectId& styleId, std::vector<KvDbObjectId>& reps, std::vector<KvDbObjectId>& props) {
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    const int n = qeldisplay::numDispPropsOverrides(style);
    for (int i = 0; i < n; ++i) {
        const std::unique_ptr<QelDbDispPropsOverride> record = qeldisplay::dispPropsOverrideAt(style, i);
        if (record == nullptr) {
            style->close();
            return false;
        }
        bool known = false;
        for (const KvDbObjectId& r : reps) known = known || r == record->dispRepId();
        if (known) continue;
        reps.push_back(record->dispRepId());
        props.push_back(record->dispPropsId());
    }
    style->close();
    return true;
}

// New wall-plan properties of the representation, a copy of `source` (null: its defaults).
QelDbDispPropsWallPlan* newPlanProps(KvDbObjectId repId, KvDbObjectId source) {
    QelDbDispRep* rep = nullptr;
    if (qeldisplay::openDispRep(repId, rep, KvDb::kForRead) != Korv::eOk) return nullptr;
    std::unique_ptr<QelDbDispProps> made;
    if (QelDbDispRepWallPlan::cast(rep) != nullptr) made.reset(rep->createNewDispProps());
    const KvDbObjectId defaults = rep->defaultDispPropsId();
    rep->close();
    if (QelDbDispPropsWallPlan::cast(made.get()) == nullptr) return nullptr;
    QelDbDispProps* from = nullptr;
    if (kvdbOpenObject(from, source.isNull() ? defaults : source, KvDb::kForRead) != Korv::eOk) return nullptr;
    const Korv::ErrorStatus copied = made->copyFrom(from);
    from->close();
    if (copied != Korv::eOk) return nullptr;
    return static_cast<QelDbDispPropsWallPlan*>(made.release());
}

// Files the properties as the wall's override for the representation; nothing is left when a
// step fails.
void addPlanOverride(KvDbDatabase* db, const KvDbObjectId& wallId, KvDbObjectId repId,
                     std::unique_ptr<QelDbDispPropsWallPlan> props) {
    QelDbWall* wall = nullptr;
    if (kvdbOpenObject(wall, wallId, KvDb::kForWrite) != Korv::eOk) return;
    auto record = std::make_unique<QelDbDispPropsOverride>();
    KvDbObjectId propsId;
    Korv::ErrorStatus es = record->setDatabaseDefaults(db);
    if (es == Korv::eOk) {
        es = qeldisplay::storeOverrideDispProps(wall, props.get(), propsId);
        if (es == Korv::eOk) (void)props.release(); // filed: the drawing owns it
    }
    if (es == Korv::eOk) es = record->setDispPropsId(propsId);
    if (es == Korv::eOk) es = record->setDispRepId(repId);
    if (es == Korv::eOk) es = qeldisplay::appendDispPropsOverride(wall, record.get());
    if (es == Korv::eOk) {
        (void)record.release(); // the wall's list owns it
        wall->close();
        return;
    }
    if (!propsId.isNull()) {
        KvDbObject* filed = nullptr;
        if (kvdbOpenObject(filed, propsId, KvDb::kForWrite) == Korv::eOk) {
            zeva::eraseOpened(filed);
            filed->close();
        }
    }
    (void)wall->cancel();
}

bool setCutPlane(const KvDbObjectId& wallId, bool skipWindowHeight, const JnDbDormerData& data, bool preview) {
    if (wallId.isNull()) return false;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr || QelDispRepManager::ensureDefaultDisplaySystem(db) != Korv::eOk) return false;
    double factor = 1.0;
    if (!JnDbDormerWallManager::getMetersScale(db, factor)) return false;
    // The window record's lengths are drawing units already; only the allowance is converted.
    double height = kWallCutMetres * factor;
    if (!skipWindowHeight && data.createWindows()) {
        const JnDbDormerWindowAssemblyData& w = data.windowData();
        height = (w.adjustSize() ? w.distFromBottom() : w.parapetHeight()) + kAboveSillMetres * factor;
    }
    KvDbObjectIdArray reps;
    if (preview ? !topViewWallReps(db, reps) : QelDispRepManager::getDispReps(db, QelDbWall::desc(), reps) != Korv::eOk)
        return false;
    KvDbObjectId style;
    if (!dropPlanOverrides(wallId, style)) return false;
    std::vector<KvDbObjectId> styleReps, styleProps;
    if (!styleOverrides(style, styleReps, styleProps)) return false;

    for (int i = 0; i < reps.length(); ++i) {
        KvDbObjectId source;
        for (size_t k = 0; k < styleReps.size(); ++k)
            if (styleReps[k] == reps[i]) source = styleProps[k];
        std::unique_ptr<QelDbDispPropsWallPlan> props(newPlanProps(reps[i], source));
        if (props == nullptr) continue;
        if (props->setCutPlaneHeight(height) != Korv::eOk || props->setSecondCutPlane(false) != Korv::eOk) continue;
        addPlanOverride(db, wallId, reps[i], std::move(props));
    }
    return true;
}
} // namespace

bool JnDbDormerWallManager::getMetersScale(KvDbDatabase* db, double& scale) {
    scale = 1.0;
    if (db == nullptr) return false;
    const int unit = QzDbUtils::dwgUnitCode(db);
    if (unit != QelUnit::kMeter) scale = QelScaleInfo(db, QelUnit::kMeter, unit, false, false).matrix().scale();
    return true;
}

bool JnDbDormerWallManager::setWallCutPlane(const KvDbObjectId& wallId, const bool& skipWindowHeight,
                                            const JnDbDormerData& data) {
    return setCutPlane(wallId, skipWindowHeight, data, false);
}

bool JnDbDormerWallManager::setWallCutPlaneForPreview(const KvDbObjectId& wallId, const bool& skipWindowHeight,
                                                      const JnDbDormerData& data) {
    return setCutPlane(wallId, skipWindowHeight, data, true);
}
