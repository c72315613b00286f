// The wall adapter's simple bodies: the wall alone (no openings, no clean-up) and the
// bodies the room calculation takes. Both may change the drawing for the time of the
// computation (openings erased, the wall's clean-up switched off); guards put every such
// change back on every path, also when a host query throws half-way.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "EpsAbsScope.h"
#include "WallAdapterSupport.h"
#include "WallDrawingGuards.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelarch/QelArchDispReps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "kvge/KvGePlane.h"
#include "volumod/Epsilon.h"
#include "volumod/Body.h"

namespace {

using wallsupport::CleanupSwitchedOff;
using wallsupport::UpdateSuspension;

// One notification suppression, popped when the scope ends.
class NotificationSuppression {
public:
    NotificationSuppression() { ZevaDbApp::pushSuppressNotification(true); }
    ~NotificationSuppression() { ZevaDbApp::popSuppressNotification(); }
    NotificationSuppression(const NotificationSuppression&) = delete;
    NotificationSuppression& operator=(const NotificationSuppression&) = delete;
};

// The openings erased for one computation; every one is unerased again at the latest when
// the guard ends.
class ErasedOpenings {
public:
    explicit ErasedOpenings(KvDbDatabase* db) : mDb(db) {}
    ~ErasedOpenings() { restore(); }
    ErasedOpenings(const ErasedOpenings&) = delete;
    ErasedOpenings& operator=(const ErasedOpenings&) = delete;

    // An opening that cannot be opened for write is neither erased nor listed.
    void erase(const KvDbObjectId& id) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
        if (object->erase(true) == Korv::eOk) mIds.push_back(id);
        (void)object->close();
    }
    bool empty() const { return mIds.empty(); }
    bool contains(const KvDbObjectId& id) const { return std::find(mIds.begin(), mIds.end(), id) != mIds.end(); }
    void restore() {
        if (mIds.empty()) return;
        UpdateSuspension suspended(mDb);
        for (const KvDbObjectId& id : mIds) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, id, KvDb::kForWrite, true) != Korv::eOk) continue;
            (void)object->erase(false);
            (void)object->close();
        }
        mIds.clear();
    }

private:
    KvDbDatabase* mDb;
    std::vector<KvDbObjectId> mIds;
};

void transformAll(KvArray<void*>& bodies, const KvGeMatrix3d& ecs) {
    const Volumod::Transf3d transf(ecs);
    for (int i = 0; i < bodies.length(); ++i)
        if (bodies[i] != nullptr) static_cast<Volumod::Body*>(bodies[i])->transform(transf);
}

void freeAll(KvArray<void*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete static_cast<Volumod::Body*>(bodies[i]);
    bodies.removeAll();
}

// The wall's openings the room quantities leave out when the drawing asks to consider
// refurbishment in them: the demolished ones, or with "ignore demolished" the existing ones.
std::vector<KvDbObjectId> openingsLeftOut(ZevaIfRefurbish* refurbish, const QelDbWall* wall, KvDbDatabase* working) {
    std::vector<KvDbObjectId> ids;
    if (refurbish == nullptr) return ids;
    bool consider = false;
    bool ignoreDemolished = false;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, working)) {
        consider = vars->considerRFBToRMM();
        ignoreDemolished = vars->ignoreDemolishedToRMM();
        (void)vars->close();
    }
    if (!consider) return ids;
    for (const KvDbObjectId& id : wall->openings()) {
        KvDbObjectPointer<KvDbObject> opening(id, KvDb::kForRead);
        if (opening.openStatus() != Korv::eOk) continue;
        const unsigned short state = refurbish->getRefurbishState(opening.object());
        opening.close();
        if ((ignoreDemolished && state == 0) || (!ignoreDemolished && state == 2)) ids.push_back(id);
    }
    return ids;
}

} // namespace

void ZevaIfWall::storeBodies(const JnCacheData& key, const KvArray<void*>& bodies, const KvArray<int>& numbers) {
    if (!mBodyCache.isActive()) return;
    QzArray<Volumod::Body*> list;
    for (int i = 0; i < bodies.length(); ++i) list.Add(static_cast<Volumod::Body*>(bodies[i]));
    mBodyCache.store(key, list, numbers);
}

Korv::ErrorStatus ZevaIfWall::getSimpleBodies(QelDbWall* wall, KvArray<void*>& bodies) {
    bodies.removeAll();
    if (wall == nullptr) return Korv::eBadInput;
    const JnCacheData key(wall->objectId(), CString(L"getSimpleBodies"));
    QzArray<Volumod::Body*> cached;
    KvArray<int> numbers;
    if (mBodyCache.lookup(key, cached, numbers)) {
        for (INT_PTR i = 0; i < cached.GetSize(); ++i) bodies.append(cached[i]);
        return Korv::eOk;
    }
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    KvDbDatabase* drawing = wall->database() != nullptr ? wall->database() : working;
    const KvGeMatrix3d ecs = wall->getEcs();
    {
        NotificationSuppression suppressed;
        bool done = false;
        QzDbCacheManager& objectCache = QzDbCacheManager::instance();
        KvDbObjectId copyId;
        if (drawing == working && objectCache.isActive() &&
            objectCache.getTmpObjectFor(wall->objectId(), copyId) == Korv::eOk) {
            // The temporary copy stands alone: no openings, no connections, nothing to change.
            KvDbObjectPointer<QelDbWall> copy(copyId, KvDb::kForRead);
            if (copy.openStatus() == Korv::eOk) {
                KvArray<void*> list;
                Korv::ErrorStatus es = Korv::eModelerFailed;
                try {
                    es = getIfComponentBodies(copy.object(), list, false, true, false, false, false, true, true);
                } catch (...) {
                    // The status stays eModelerFailed, which the test below answers.
                }
                if (es == Korv::eOk) {
                    transformAll(list, ecs);
                    bodies = list;
                    done = true;
                } else {
                    freeAll(list);
                }
            }
        }
        if (!done) {
            // Declared first so that it is restored last: openings come back before the
            // clean-up is recomputed.
            CleanupSwitchedOff cleanup(wall);
            ErasedOpenings erased(drawing);
            {
                UpdateSuspension suspended(drawing);
                for (const KvDbObjectId& id : wall->openings()) erased.erase(id);
                cleanup.switchOff();
            }
            ZevaDbApp::popSuppressNotification();
            {
                KvDbObjectPointer<QelDbWall> again(wall->objectId(), KvDb::kForRead);
                if (again.openStatus() == Korv::eOk) {
                    KvArray<void*> list;
                    Korv::ErrorStatus es = Korv::eModelerFailed;
                    try {
                        es = again->getComponentBodies(list, false, true, false, false, false, true, true);
                    } catch (...) {
                        // The status stays eModelerFailed, which the test below answers.
                    }
                    if (es == Korv::eOk) {
                        transformAll(list, ecs);
                        bodies = list;
                    } else {
                        freeAll(list);
                    }
                }
            }
            ZevaDbApp::pushSuppressNotification(true);
            UpdateSuspension suspended(drawing);
            erased.restore();
            cleanup.restore();
        }
    }
    storeBodies(key, bodies, KvArray<int>());
    return Korv::eOk;
}

bool ZevaIfWall::simpleBody(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR, bool flagS) {
    // Asked on every call: a remembered pointer would outlive a service that is unloaded.
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr || wall->isWriteEnabled()) return false;
    CString text(L"simpleBody");
    if (flagR) text += L"_r";
    if (flagS) text += L"_s";
    const JnCacheData key(wall->objectId(), text);
    {
        QzArray<Volumod::Body*> cached;
        KvArray<int> numbers;
        if (mBodyCache.lookup(key, cached, numbers)) {
            bodies.Append(cached);
            componentNumbers = numbers;
            return true;
        }
    }
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    KvDbDatabase* drawing = wall->database() != nullptr ? wall->database() : working;
    QzTolerance tolerance(drawing, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();

    ErasedOpenings erased(drawing);
    const std::vector<KvDbObjectId> leftOut = openingsLeftOut(refurbish, wall, working);
    if (!leftOut.empty()) {
        UpdateSuspension suspended(drawing);
        for (const KvDbObjectId& id : leftOut) erased.erase(id);
    }

    KvArray<void*> list;
    Korv::ErrorStatus es;
    {
        // An entry made with openings erased must not be read or stored under the
        // wrapper's own key.
        const bool cacheWasOn = mBodyCache.isActive();
        if (!erased.empty()) mBodyCache.setActive(false, false);
        es = getIfComponentBodies(wall, list, false, true, false, true, true, true, true);
        if (!erased.empty()) mBodyCache.setActive(cacheWasOn, false);
    }
    if (es != Korv::eOk) return false;

    wallsupport::collectBodies(list, &ecs, bodies, componentNumbers);
    // Openings left out on purpose are not openable while erased.
    if ((flagS && !wallsupport::displayedCut(wall, bodies, componentNumbers)) ||
        !wallsupport::walkAnchoredObjects(wall, bodies, componentNumbers, flagR,
                                          [&erased](const KvDbObjectId& id) { return erased.contains(id); })) {
        // The erased openings come back with the guard; the caller gets empty lists.
        wallsupport::freeList(bodies);
        componentNumbers.removeAll();
        return false;
    }
    erased.restore();
    KvArray<void*> stored;
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) stored.append(bodies[i]);
    storeBodies(key, stored, componentNumbers);
    return true;
}

bool ZevaIfWall::simpleBodyAndCutters(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers,
                                      QzArray<Volumod::Body*>& cutters, bool flagR, bool flagS) {
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr || wall->isWriteEnabled()) return false;
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    KvDbDatabase* drawing = wall->database() != nullptr ? wall->database() : working;
    QzTolerance tolerance(drawing, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();
    const std::vector<KvDbObjectId> leftOut = openingsLeftOut(refurbish, wall, working);
    auto skipped = [&leftOut](const KvDbObjectId& id) {
        return std::find(leftOut.begin(), leftOut.end(), id) != leftOut.end();
    };

    // The plies under the same switches as simpleBody's, the openings not cut (the host's
    // body query with its opening switch off is cached like any other).
    KvArray<void*> list;
    if (getIfComponentBodies(wall, list, false, true, false, false, true, true, true) != Korv::eOk) return false;
    wallsupport::collectBodies(list, &ecs, bodies, componentNumbers);
    if ((flagS && !wallsupport::displayedCut(wall, bodies, componentNumbers)) ||
        !wallsupport::walkAnchoredObjects(wall, bodies, componentNumbers, flagR, skipped)) {
        wallsupport::freeList(bodies);
        componentNumbers.removeAll();
        return false;
    }
    // What the host's opening switch cuts: each opening anchored in this wall, by its cutter.
    if (!wall->isOpeningSwitchOn()) return true;
    const Volumod::Transf3d toWorld(ecs);
    for (const KvDbObjectId& id : wall->openings()) {
        if (skipped(id)) continue;
        QelDbOpeningBase* opening = nullptr;
        if (kvdbOpenObject(opening, id, KvDb::kForRead) != Korv::eOk) continue;
        auto hole = std::make_unique<Volumod::Body>();
        Korv::ErrorStatus es = Korv::eModelerFailed;
        bool thrown = false;
        try {
            es = wall->openingCutter(opening, *hole);
        } catch (...) {
            thrown = true;
        }
        (void)opening->close();
        if (thrown) {
            // A cutter the host could not make would have failed its body query as well.
            wallsupport::freeList(bodies);
            wallsupport::freeList(cutters);
            componentNumbers.removeAll();
            return false;
        }
        if (es != Korv::eOk || hole->isNull()) continue;
        hole->transform(toWorld);
        cutters.Add(hole.release());
    }
    return true;
}

namespace {
// The class of the representation that shows walls in the current configuration's model set
// of the drawing (null when the representation does not open); false when the configuration
// or the set does not open.
bool wallModelRepClass(KvDbDatabase* db, const KvRxClass*& rep) {
    rep = nullptr;
    KvDbObjectPointer<QelDbDispRepConfig> config(QelDispRepManager::currentConfiguration(db), KvDb::kForRead);
    if (config.openStatus() != Korv::eOk) return false;
    const KvDbObjectId setId =
        config->getDisplayRepSet(KvGeVector3d(1, 1, 1), QelDispRepManager::currentViewDirection());
    config.close();
    KvDbObjectPointer<QelDbDispRepSet> set(setId, KvDb::kForRead);
    if (set.openStatus() != Korv::eOk) return false;
    KvDbObjectPointer<KvDbObject> shown(set->dispRepFor(QelDbWall::desc()), KvDb::kForRead);
    if (shown.openStatus() == Korv::eOk) rep = shown->isA();
    return true;
}

// Whether walls are shown by this system's own representations, which cut them by roofs.
bool wallsShownByOwnRules(const KvRxClass* rep) {
    return rep != nullptr && std::wstring(rep->name()).find(L"ZevaDb") != std::wstring::npos;
}
} // namespace

bool ZevaIfWall::roomBodyIsModelBody(QelDbWall* wall) {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (wall == nullptr || working == nullptr || wall->database() != working || wall->isWriteEnabled()) return false;
    if (!wall->anchorId().isNull() || !wall->componentsUniteToBody()) return false;
    if (!openingsLeftOut(queryIfRefurbish(), wall, working).empty()) return false;
    // The model body streams the wall's own body through the host's model representation
    // of walls; a priority representation (this system's) cuts the room's plies by other
    // objects, and draws the model body its own way.
    const auto hostModel = [](const KvRxClass* cls) {
        return cls != nullptr && (cls == QelDbDispRepWallModel::desc() || cls == QelDbDispRepGeoModel::desc());
    };
    const KvRxClass* rep = nullptr;
    if (!wallModelRepClass(working, rep) || !hostModel(rep) || wallsShownByOwnRules(rep)) return false;
    QelDbDispRepSet* set = QzDbEntityUtils::getCurrentModelSet(KvDb::kForRead, working);
    if (set == nullptr) return false;
    const KvDbObjectId setId = set->objectId();
    KvDbObjectPointer<KvDbObject> shown(set->dispRepFor(QelDbWall::desc()), KvDb::kForRead);
    set->close();
    if (shown.openStatus() != Korv::eOk || !hostModel(shown->isA())) return false;
    shown.close();
    ZevaIfPriorities* priorities = queryIfPriorities();
    return priorities == nullptr || !priorities->hasPriorityModelRep(setId, QelDbWall::desc());
}

void ZevaIfWall::updateDisplayedGeometryWithRoofs(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) {
    if (wall == nullptr) return;
    // Asked on every call: a remembered pointer would outlive a service that is unloaded.
    ZevaIfPriorities* priorities = queryIfPriorities();
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (working == nullptr) return;

    const KvRxClass* rep = nullptr;
    if (!wallModelRepClass(working, rep)) return;
    const bool ownRules = wallsShownByOwnRules(rep);
    if (priorities != nullptr && ownRules) {
        if (priorities->isWallMassElemRelationOff()) return;
        priorities->subtractRoofsCuttingBody(wall, bodies);
    }
    wallsupport::cutByDormerPlanes(wall, bodies);
}

void wallsupport::cutByDormerPlanes(QelDbWall* wall, QzArray<Volumod::Body*>& bodies) {
    ZevaIfDormex* dormex = queryIfDormex();
    if (wall == nullptr || wall->anchorId().isNull() || dormex == nullptr) return;
    QzArray<KvGePlane> planes;
    // Measured as it stands: a side wall between the master roof's upper side and its dormer's
    // roof, whatever the master roof's umbrella flag says of the display.
    (void)dormex->getDormerWallStandingPlanes(wall, planes); // a wall under no dormer has none
    if (planes.GetSize() == 0) return;
    EpsAbsScope fine(1e-6);
    for (INT_PTR p = 0; p < planes.GetSize(); ++p) {
        const KvGePoint3d o = planes[p].pointOnPlane();
        const KvGeVector3d n = planes[p].normal();
        const Volumod::Plane plane(Volumod::Point3d(o.x, o.y, o.z), Volumod::Vector3d(n.x, n.y, n.z));
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
            if (bodies[i] == nullptr) continue;
            try {
                Volumod::Body cut(*bodies[i]);
                cut.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
                *bodies[i] = std::move(cut);
            } catch (...) {
                // The body keeps what it had.
            }
        }
    }
}
