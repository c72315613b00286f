// The structural-member adapter: the member's body as its one component.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"

#include <memory>

#include "qelarch/QelDbMembers.h"
#include "volumod/Body.h"

bool ZevaIfStructure::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& componentNumbers, bool, bool) {
    auto* member = QelsDbMember::cast(mObject);
    if (member == nullptr) return false;
    auto body = std::make_unique<Volumod::Body>();
    if (member->bodyWorld(*body) != Korv::eOk || body->isNull()) return false;
    bodies.Add(body.release());
    componentNumbers.append(0);
    return true;
}
