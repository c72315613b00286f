// The structural-member adapter's bodies: the model body of a member or slab as the
// drawing shows it (cut by objects of higher display priority on request), cached per
// object and switch, and the same body as the object's one component.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"

#include "AdapterHostQuery.h"

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "volumod/Body.h"

using qzadapters::cacheText;

namespace {

bool isMemberOrSlab(const KvRxObject* object) {
    return QelsDbMember::cast(object) != nullptr || QelDbSlab::cast(object) != nullptr;
}

} // namespace

bool ZevaIfStructure::getModelBody(QelDbGeo* geo, Volumod::Body& body, bool cut) {
    if (geo == nullptr) return false;
    const JnCacheData key(geo->objectId(), cacheText(L"getModelBody", {{cut, L"_p"}}));
    QzArray<Volumod::Body*> cached;
    KvArray<int> numbers;
    if (mBodyCache.lookup(key, cached, numbers)) {
        if (cached.GetSize() > 0) body = *cached[0];
        else body.init(true);
        QzDbBodyUtils::killBodyArray(cached);
        return true;
    }
    bool good = false;
    try {
        good = QzDbBodyUtils::getBody(geo, body, cut);
        // A drawing without a model display set shows no body: the object's own body stands in.
        if (!good && body.isNull()) good = geo->bodyWorld(body) == Korv::eOk && !body.isNull();
    } catch (...) {
        return false; // nothing is remembered for a query that threw
    }
    // A body the host could not make is remembered like a good one while the cache is on.
    QzArray<Volumod::Body*> one;
    one.Add(&body);
    KvArray<int> zero;
    zero.append(0);
    mBodyCache.store(key, one, zero);
    return good;
}

bool ZevaIfStructure::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool cut,
                                 bool displayed) {
    auto* geo = QelDbGeo::cast(mObject);
    if (geo == nullptr || !isMemberOrSlab(mObject)) return false;
    QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-5, 1e-6, 1e-5);
    const JnCacheData key(geo->objectId(), cacheText(L"components", {{cut, L"_r"}, {displayed, L"_s"}}));
    if (mBodyCache.lookup(key, bodies, componentNumbers)) return true;

    auto* body = new Volumod::Body();
    if (!getModelBody(geo, *body, cut)) {
        delete body;
        return false;
    }
    QzArray<Volumod::Body*> mine;
    KvArray<int> numbers;
    mine.Add(body);
    numbers.append(0);
    if (displayed) QzDbBodyUtils::updateDisplayedGeometry(geo, mine, numbers, nullptr);
    mBodyCache.store(key, mine, numbers);
    for (INT_PTR k = 0; k < mine.GetSize(); ++k) bodies.Add(mine[k]);
    componentNumbers.append(numbers);
    return true;
}
