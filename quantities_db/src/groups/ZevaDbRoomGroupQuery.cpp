/// \file The room-group query: one value function per property number.
#include "ZevaQuantitiesDb/ZevaDbRoomGroupQuery.h"

#include <string>

#include "core/ZevaQntQueryValues.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"

namespace {

using GroupValueFn = ZevaDbRoomGroupQuery::ValueFunction;

constexpr int kGroupFreeFirst = 606;
constexpr int kGroupFreeLast = 625;

#define GROUP_TEXT(EXPR)                                                                                               \
    [](const ZevaDbRoomGroup* group, VARIANT& value, QelUnitDesc& unit) -> Korv::ErrorStatus {                         \
        if (group == nullptr) return Korv::eNothingThere;                                                              \
        zq::setQueryText(value, std::wstring(EXPR));                                                                   \
        unit = QelUnitDesc(0, 1);                                                                                      \
        return Korv::eOk;                                                                                              \
    }
#define GROUP_MEASURE(EXPR, POWER)                                                                                     \
    [](const ZevaDbRoomGroup* group, VARIANT& value, QelUnitDesc& unit) -> Korv::ErrorStatus {                         \
        if (group == nullptr) return Korv::eNothingThere;                                                              \
        return zq::setQueryMeasure(value, unit, (EXPR), POWER);                                                        \
    }

Korv::ErrorStatus groupFreeAttribute(const ZevaDbRoomGroup* group, VARIANT& value, QelUnitDesc& unit) {
    if (group == nullptr) return Korv::eNothingThere;
    return zq::setQueryFreeAttribute(value, unit, group->freeAttributes());
}

/// Display-name texts of 600–605 and 626 (0: none).
int groupNameText(int number) {
    if (number >= 600 && number <= 605) return 9015 + (number - 600);
    if (number == 626) return 9023;
    return 0;
}

} // namespace

ZevaDbRoomGroupQuery::ZevaDbRoomGroupQuery() {
    auto at = [this](int number) -> GroupValueFn& { return mValues[static_cast<size_t>(number - kFirstProperty)]; };
    at(600) = GROUP_TEXT(group->roomGroupNumber().GetString());
    at(601) = GROUP_TEXT(group->description().GetString());
    at(602) = GROUP_MEASURE(group->livingArea(), 2);
    at(603) = GROUP_MEASURE(group->area(), 2);
    at(604) = GROUP_MEASURE(group->unfinishedArea(), 2);
    at(605) = GROUP_MEASURE(group->perimeter(), 1);
    for (int n = kGroupFreeFirst; n <= kGroupFreeLast; ++n) at(n) = &groupFreeAttribute;
    at(626) = GROUP_TEXT(group->level());
}
#undef GROUP_TEXT
#undef GROUP_MEASURE

ZevaDbRoomGroupQuery::~ZevaDbRoomGroupQuery() = default;

KvRxClass* ZevaDbRoomGroupQuery::appliesTo() const { return ZevaDbRoomGroup::desc(); }

Korv::ErrorStatus ZevaDbRoomGroupQuery::initProperties() {
    const Korv::ErrorStatus es = QelQuery::initProperties();
    if (es != Korv::eOk) return es;
    return zq::nameQueryProperties(kFirstProperty, kLastProperty, kGroupFreeFirst, kGroupFreeLast, 9021, &groupNameText,
                                   [this](int n, const wchar_t* name) { return registerProperty(n, name); });
}

Korv::ErrorStatus ZevaDbRoomGroupQuery::getValue(const KvDbObject* object, int number, VARIANT& value,
                                                 QelUnitDesc& unit) {
    unit = QelUnitDesc(0, 1);
    if (number < kFirstProperty || number > kLastProperty) return QelQuery::getValue(object, number, value, unit);
    return zq::queryValue(ZevaDbRoomGroup::cast(object), mValues, kFirstProperty, kGroupFreeFirst, kGroupFreeLast,
                          number, value, unit);
}
