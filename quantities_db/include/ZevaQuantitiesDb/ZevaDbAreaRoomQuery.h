#pragma once
/// \file The query of area rooms: the framework's query service asks it for
/// the numbered properties 500 to 539 of a room (number, description, areas,
/// perimeter, usage texts, free attributes, reductions ...).
#include <array>

#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "qelbase/QelQuery.h"

class ZevaDbAreaRoom;

class ZEVA_QNTDB_API ZevaDbAreaRoomQuery : public QelQuery {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAreaRoomQuery);
    ZevaDbAreaRoomQuery();
    ~ZevaDbAreaRoomQuery() override;

    static constexpr int kFirstProperty = 500;
    static constexpr int kLastProperty = 539;

    KvRxClass* appliesTo() const override;
    /// Registers 500 to 539 with their display names after the base's list.
    [[nodiscard]] Korv::ErrorStatus initProperties() override;
    /// Numbers outside 500–539 go to the base query; 15 for an object that is
    /// no area room or a drawing without setup, 3 for a malformed
    /// free-attribute request. Texts are wide strings, areas and lengths
    /// doubles converted to metres (unit 2) or feet (unit 30).
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) override;

    using ValueFunction = Korv::ErrorStatus (*)(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc& unit);

private:
    std::array<ValueFunction, kLastProperty - kFirstProperty + 1> mValues{};
};
