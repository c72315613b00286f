// The structural-member adapter: the plan outline of a column for the contour engines.
#include "ZevaQuantitiesDb/ZevaIfStructure.h"

#include <memory>

#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeProfile.h"

QzAutoPtr<ZevaIfStructure> ZevaIfStructure::mInstance;

ZevaIfStructure::ZevaIfStructure() = default;
ZevaIfStructure::~ZevaIfStructure() = default;

ZevaIfStructure* ZevaIfStructure::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfStructure());
    return mInstance.get();
}

void ZevaIfStructure::setObject(KvRxObject* object) { mObject = object; }

Korv::ErrorStatus ZevaIfStructure::getProfile(const QelsDbMember* member, QelGeProfile*& profile) {
    profile = nullptr;
    if (member == nullptr) return Korv::eBadInput;
    auto outline = std::make_unique<QelGeProfile>();
    if (Korv::ErrorStatus es = member->planOutline(*outline); es != Korv::eOk) return es;
    if (outline->numRings() == 0) return Korv::eNotApplicable;
    profile = outline.release();
    return Korv::eOk;
}
