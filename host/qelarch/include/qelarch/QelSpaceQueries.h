#pragma once
/// \file The queries of spaces and zones, by which automatic properties show
/// their values (register): "QelQueryQelDbSpace" answers 539, the area of the
/// space's boundary of kind 6; "QelQueryQelDbZone" answers 504, the sum of the
/// areas of the zone's spaces (spaces that do not open count 0). Both as real
/// numbers in square drawing units.
#include "qelbase/QelQuery.h"

class KV_EXPORT QelQueryQelDbSpace : public QelQuery {
public:
    KV_DECLARE_MEMBERS(QelQueryQelDbSpace);
    static constexpr int kArea = 539;
    QelQueryQelDbSpace();
    ~QelQueryQelDbSpace() override;
    KvRxClass* appliesTo() const override;
    [[nodiscard]] Korv::ErrorStatus initProperties() override;
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) override;
};

class KV_EXPORT QelQueryQelDbZone : public QelQuery {
public:
    KV_DECLARE_MEMBERS(QelQueryQelDbZone);
    static constexpr int kArea = 504;
    QelQueryQelDbZone();
    ~QelQueryQelDbZone() override;
    KvRxClass* appliesTo() const override;
    [[nodiscard]] Korv::ErrorStatus initProperties() override;
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) override;
};

namespace qelarch {
/// Registers the two query classes with the query registry (when it is available).
KV_EXPORT void registerSpaceQueries();
} // namespace qelarch
