// The wall adapter's component bodies in world coordinates with their component numbers:
// as the host gives them, without openings, and without openings with what walls joining
// from the side took given back.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "WallAdapterSupport.h"

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"

namespace wallsupport {

bool displayedCut(const QelDbWall* wall, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) {
    try {
        QzDbBodyUtils::updateDisplayedGeometry(wall, bodies, numbers, nullptr);
        return true;
    } catch (...) {
        return false;
    }
}

void collectBodies(KvArray<void*>& host, const KvGeMatrix3d* toWorld, QzArray<Volumod::Body*>& bodies,
                   KvArray<int>& numbers) {
    const Volumod::Transf3d transf(toWorld != nullptr ? *toWorld : KvGeMatrix3d::kIdentity);
    for (int j = 0; j < host.length(); ++j) {
        auto* body = static_cast<Volumod::Body*>(host[j]);
        if (body != nullptr && !body->isNull()) {
            if (toWorld != nullptr) body->transform(transf);
            bodies.Add(body);
            numbers.append(j);
        } else {
            delete body;
        }
    }
    host.removeAll();
}

void uniteInto(Volumod::Body& united, const QzArray<Volumod::Body*>& bodies, const KvArray<int>* numbers, int only) {
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        const Volumod::Body* body = bodies[k];
        if (body == nullptr || body->isNull()) continue;
        if (numbers != nullptr && (k >= numbers->length() || (*numbers)[static_cast<int>(k)] != only)) continue;
        if (united.isNull()) united = *body;
        else united += *body;
    }
}

bool walkAnchoredObjects(const QelDbWall* wall, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool cutAgain,
                         const std::function<bool(const KvDbObjectId&)>& skip) {
    for (const KvDbObjectId& id : wall->openings()) {
        if (skip(id)) continue;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
        const bool known = QelDbOpeningBase::cast(object) != nullptr || QelDbWindowAssembly::cast(object) != nullptr;
        const bool cut = !known || !cutAgain || displayedCut(wall, bodies, numbers);
        (void)object->close();
        if (!known || !cut) return false;
    }
    return true;
}

} // namespace wallsupport

namespace {

// The cutters the displayed-geometry cut leaves out: slabs and mass elements, or also roofs
// and roof slabs.
QzArray<KvRxClass*> exclusions(bool slabsOnly) {
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbSlab::desc());
    if (!slabsOnly) {
        classes.Add(QelDbRoofSlab::desc());
        classes.Add(QelDbRoof::desc());
    }
    classes.Add(QelDbMassElem::desc());
    return classes;
}

// False when the modeler refused the cut: the bodies are then left uncut.
[[nodiscard]] bool displayedCutWithout(const QelDbWall* wall, QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers,
                                       bool slabsOnly) {
    try {
        QzDbBodyUtils::updateDisplayedGeometry(wall, bodies, numbers, exclusions(slabsOnly), nullptr, CString());
        return true;
    } catch (...) {
        return false;
    }
}

// A failed variant hands back empty lists: the caller frees what it gets, never twice.
bool fail(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers) {
    wallsupport::freeList(bodies);
    numbers.removeAll();
    return false;
}

} // namespace

bool ZevaIfWall::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR, bool flagS) {
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return false;
    const JnCacheData key(wall->objectId(), wallsupport::cacheText(L"components", {{flagR, L"_r"}, {flagS, L"_s"}}));
    if (mBodyCache.lookup(key, bodies, componentNumbers)) return true;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();
    KvArray<void*> host;
    if (getIfComponentBodies(wall, host, false, true, false, false, flagS, true, true) != Korv::eOk) return false;
    wallsupport::collectBodies(host, &ecs, bodies, componentNumbers);
    if (flagS && !wallsupport::displayedCut(wall, bodies, componentNumbers)) return fail(bodies, componentNumbers);
    if (!wallsupport::walkAnchoredObjects(wall, bodies, componentNumbers, flagR,
                                          [](const KvDbObjectId&) { return false; }))
        return fail(bodies, componentNumbers);
    mBodyCache.store(key, bodies, componentNumbers);
    return true;
}

bool ZevaIfWall::componentsWithoutOpenings(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR,
                                           bool flagS, bool flagBm) {
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return false;
    const JnCacheData key(wall->objectId(), wallsupport::cacheText(L"componentsWithoutOpenings",
                                                                   {{flagR, L"_r"}, {flagS, L"_s"}, {flagBm, L"_bm"}}));
    if (mBodyCache.lookup(key, bodies, componentNumbers)) return true;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();
    KvArray<void*> host;
    if (getIfComponentBodies(wall, host, false, true, false, false, flagS, flagBm, true) != Korv::eOk) return false;
    wallsupport::collectBodies(host, &ecs, bodies, componentNumbers);
    if (flagS) {
        if (!displayedCutWithout(wall, bodies, componentNumbers, true)) return fail(bodies, componentNumbers);
        // Cut as displayed: a dormer wall also by its dormer's planes, so that its sides are
        // measured on the wall as it stands, as its plies and middle surface are.
        wallsupport::cutByDormerPlanes(wall, bodies);
    }
    mBodyCache.store(key, bodies, componentNumbers);
    return true;
}

bool ZevaIfWall::componentsWithoutOpenings2(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool flagR,
                                            bool flagS, bool flagBm, bool flagUr) {
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return false;
    const JnCacheData key(wall->objectId(),
                          wallsupport::cacheText(L"componentsWithoutOpenings2",
                                                 {{flagR, L"_r"}, {flagS, L"_s"}, {flagBm, L"_bm"}, {flagUr, L"_ur"}}));
    if (mBodyCache.lookup(key, bodies, componentNumbers)) return true;
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ecs = wall->getEcs();
    KvArray<void*> host;
    if (getIfComponentBodies(wall, host, false, true, false, false, flagS, flagBm, true) != Korv::eOk) return false;
    const Volumod::Transf3d toWorld(ecs);
    for (int j = 0; j < host.length(); ++j)
        if (host[j] != nullptr) static_cast<Volumod::Body*>(host[j])->transform(toWorld);

    bool sideJoined = false;
    for (const QelWallConnection& c : wall->connections())
        sideJoined = sideJoined || c.position == QelWallConnection::kMiddle;
    if (sideJoined) {
        // Give back what walls joining from the side took out of each component.
        KvArray<void*> simple;
        if (getSimpleBodies(wall, simple) != Korv::eOk) {
            wallsupport::freeList(host);
            return false;
        }
        for (const QelWallConnection& c : wall->connections()) {
            if (c.position != QelWallConnection::kMiddle) continue;
            QelDbWall* other = nullptr;
            if (kvdbOpenObject(other, c.other, KvDb::kForRead) != Korv::eOk) continue;
            const Volumod::Transf3d otherToWorld(other->getEcs());
            KvArray<void*> cutters;
            const Korv::ErrorStatus es =
                getIfComponentBodies(other, cutters, false, true, false, false, false, true, true);
            (void)other->close();
            if (es != Korv::eOk) continue;
            for (int x = 0; x < cutters.length(); ++x) {
                auto* cutter = static_cast<Volumod::Body*>(cutters[x]);
                if (cutter == nullptr) continue;
                cutter->transform(otherToWorld);
                for (int k = 0; k < host.length() && k < simple.length(); ++k) {
                    auto* own = static_cast<Volumod::Body*>(simple[k]);
                    auto* body = static_cast<Volumod::Body*>(host[k]);
                    if (own == nullptr || body == nullptr) continue;
                    try {
                        if (cutter->interfere(*own) == 0) continue;
                        std::unique_ptr<Volumod::Body> part(
                            QzDbBodyUtils::safeBodyBoolOperation1(*cutter, *own, Volumod::kBoolOperIntersect));
                        if (part != nullptr && !part->isNull())
                            (void)QzDbBodyUtils::safeBodyBoolOperation(*body, *part, Volumod::kBoolOperUnite);
                    } catch (...) {
                        // A part the modeler cannot cut out stays with the component it lies in.
                    }
                }
            }
            wallsupport::freeList(cutters);
        }
        wallsupport::freeList(simple);
    }
    wallsupport::collectBodies(host, nullptr, bodies, componentNumbers);
    if (flagUr) {
        try {
            updateDisplayedGeometryWithRoofs(wall, bodies);
        } catch (...) {
            // Uncut by the roofs the wall would be measured up through them.
            return fail(bodies, componentNumbers);
        }
    }
    if (!displayedCutWithout(wall, bodies, componentNumbers, flagS)) return fail(bodies, componentNumbers);
    mBodyCache.store(key, bodies, componentNumbers);
    return true;
}
