#pragma once
/// \file Queries of the architecture framework: classes that answer questions
/// about objects of a kind (schedules and selections use them). A module
/// registers its query classes with the query registry after its own services
/// and removes them again when it stops.
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvrx/KvRxObject.h"

class KV_EXPORT QelQuery : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelQuery);
    QelQuery();
    ~QelQuery() override;
};

/// The framework's query registry: the query classes known to the framework,
/// in order of registration.
class KV_EXPORT QelQueryRegistry {
public:
    /// The registry; null when the framework's query services are switched off.
    static QelQueryRegistry* instance();
    /// Switches the query services off and on (the registry is emptied when off).
    static void setAvailable(bool available);

    /// 3 for null or a class that is not a query class, 23 when registered.
    [[nodiscard]] Korv::ErrorStatus registerQuery(KvRxClass* queryClass);
    /// 22 when the class is not registered.
    [[nodiscard]] Korv::ErrorStatus unregisterQuery(KvRxClass* queryClass);
    bool isRegistered(const KvRxClass* queryClass) const;
    const std::vector<KvRxClass*>& queries() const { return mQueries; }

private:
    std::vector<KvRxClass*> mQueries;
};

namespace qel {
/// Registers QelQuery and QelDict (idempotent; runs when the library is loaded).
KV_EXPORT void initQueryAndDictClasses();
} // namespace qel
