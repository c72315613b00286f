// The wall adapter's host body queries: cached per wall and switch set, retried once at a
// finer modeler epsilon; and the plane cut every wall measure uses.
#include "ZevaQuantitiesDb/ZevaIfWall.h"

#include "QzAdapterMeasure.h"
#include "AdapterHostQuery.h"
#include "EpsAbsScope.h"

#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"

namespace {} // namespace

using qzadapters::cacheText;

Korv::ErrorStatus ZevaIfWall::getIfComponentBodies(QelDbWall* wall, KvArray<void*>& bodies, bool opt3d, bool optC,
                                                   bool optM, bool optO, bool optI, bool optBm, bool optOe) {
    bodies.removeAll();
    if (wall == nullptr) return Korv::eNothingThere;
    const JnCacheData key(wall->objectId(), cacheText(L"getIfComponentBodies", {{opt3d, L"_3d"},
                                                                                {optC, L"_c"},
                                                                                {optM, L"_m"},
                                                                                {optO, L"_o"},
                                                                                {optI, L"_i"},
                                                                                {optBm, L"_bm"},
                                                                                {optOe, L"_oe"}}));
    QzArray<Volumod::Body*> cached;
    KvArray<int> numbers;
    if (mBodyCache.lookup(key, cached, numbers)) {
        for (INT_PTR i = 0; i < cached.GetSize(); ++i) bodies.append(cached[i]);
        return Korv::eOk;
    }
    const Korv::ErrorStatus es = qzadapters::queryWithRetry(
        [&]() { return wall->getComponentBodies(bodies, opt3d, optC, optM, optO, optI, optBm, optOe); },
        [&]() { qzadapters::freeBodies(bodies); });
    if (es == Korv::eOk) storeBodies(key, bodies, KvArray<int>());
    return es;
}

Korv::ErrorStatus ZevaIfWall::getIfShrinkWrapBody(QelDbWall* wall, Volumod::Body& body, bool optC, bool optM, bool optO,
                                                  bool optI, bool optBm) {
    body.init(true);
    if (wall == nullptr) return Korv::eNothingThere;
    const JnCacheData key(wall->objectId(),
                          cacheText(L"getIfShrinkWrapBody",
                                    {{optC, L"_c"}, {optM, L"_m"}, {optO, L"_o"}, {optI, L"_i"}, {optBm, L"_bm"}}));
    if (qzadapters::lookupBody(mBodyCache, key, body)) return Korv::eOk;
    const Korv::ErrorStatus es = qzadapters::queryWithRetry(
        [&]() { return wall->getShrinkWrapBody(body, optC, optM, optO, optI, optBm); }, [&]() { body.init(true); });
    if (es == Korv::eOk) qzadapters::storeBody(mBodyCache, key, body);
    return es;
}

bool ZevaIfWall::sectionBody(Volumod::Body& body, const Volumod::Plane& plane) {
    // The cut runs at 1e-5 and is retried once at 1e-10 from the untouched input; the
    // caller's epsilon comes back afterwards so no later modeler call inherits either.
    EpsAbsScope coarse(1e-5);
    const Volumod::Body kept(body);
    try {
        body.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        return true;
    } catch (...) {
        // Retried once at 1e-10 from the untouched input (see above).
    }
    Volumod::setEpsAbs(1e-10);
    body = kept;
    try {
        body.section(plane, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        return true;
    } catch (...) {
        body = kept;
        return false;
    }
}
