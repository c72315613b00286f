#pragma once
/// \file The query of room groups: the framework's query service asks it for
/// the numbered properties 600 to 626 of a group (number, description, the four
/// totals, 20 free attributes and the story).
#include <array>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelbase/QelQuery.h"

class ZevaDbRoomGroup;

class ZEVA_QNTDB_API ZevaDbRoomGroupQuery : public QelQuery {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbRoomGroupQuery);
    ZevaDbRoomGroupQuery();
    ~ZevaDbRoomGroupQuery() override;

    static constexpr int kFirstProperty = 600;
    static constexpr int kLastProperty = 626;

    KvRxClass* appliesTo() const override;
    /// Registers 600 to 626 with their display names after the base's list.
    [[nodiscard]] Korv::ErrorStatus initProperties() override;
    /// Numbers outside 600–626 go to the base query; 15 for an object that is
    /// no room group or a drawing without setup, 3 for a malformed
    /// free-attribute request. Areas and lengths come converted as the area
    /// room's do.
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) override;

    using ValueFunction = Korv::ErrorStatus (*)(const ZevaDbRoomGroup* group, VARIANT& value, QelUnitDesc& unit);

private:
    std::array<ValueFunction, kLastProperty - kFirstProperty + 1> mValues{};
};
