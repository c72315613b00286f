#pragma once
/// \file Queries of the architecture framework: classes that answer questions
/// about objects of a kind (schedules and selections use them). A module
/// registers its query classes with the query registry after its own services
/// and removes them again when it stops.
#include <map>
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvcom/oleauto.h"
#include "kvrx/KvRxObject.h"

class KvDbObject;

/// What a query value is measured in: a framework unit code (0 a plain value
/// or text, 2 metres, 30 feet, 31 inches) and the power of that unit's second
/// number as the framework keeps it (1 here).
struct KV_EXPORT QelUnitDesc {
    int unit = 0;
    int second = 1;
    QelUnitDesc() = default;
    QelUnitDesc(int u, int s) : unit(u), second(s) {}
    bool operator==(const QelUnitDesc& o) const { return unit == o.unit && second == o.second; }
};

class KV_EXPORT QelQuery : public KvRxObject {
public:
    KV_DECLARE_MEMBERS(QelQuery);
    QelQuery();
    ~QelQuery() override;

    /// The class of objects the query answers for (null: none).
    virtual KvRxClass* appliesTo() const;
    /// Registers the query's property numbers and names; the base empties the list.
    [[nodiscard]] virtual Korv::ErrorStatus initProperties();
    /// The value of property `number` of `object`; the base answers 335 (no value).
    [[nodiscard]] virtual Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                                     QelUnitDesc& unit);
    /// The registered properties by number with their display names.
    const std::map<int, std::wstring>& properties() const { return mProperties; }

protected:
    /// 23 when the number is registered already, 3 for an empty name.
    [[nodiscard]] Korv::ErrorStatus registerProperty(int number, const wchar_t* name);

private:
    std::map<int, std::wstring> mProperties;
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
    /// A new query object (the caller deletes it, properties initialised) of the
    /// registered class that is `queryClass` or derives from it, the one registered
    /// last winning; 15 when none is registered, else the status of initProperties.
    [[nodiscard]] Korv::ErrorStatus getQuery(const KvRxClass* queryClass, QelQuery*& query) const;
    const std::vector<KvRxClass*>& queries() const { return mQueries; }
    /// Asks the first registered query whose class applies to the object's
    /// class (or a parent of it) for a property value; 15 when none applies.
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) const;

private:
    std::vector<KvRxClass*> mQueries;
};

namespace qel {
/// Registers QelQuery and QelDict (idempotent; runs when the library is loaded).
KV_EXPORT void initQueryAndDictClasses();
} // namespace qel
