// The query base class and the framework's query registry.
#include "qelbase/QelQuery.h"

#include <algorithm>
#include <memory>

#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

KV_DEFINE_MEMBERS(QelQuery, KvRxObject)

QelQuery::QelQuery() = default;
QelQuery::~QelQuery() = default;

KvRxClass* QelQuery::appliesTo() const { return nullptr; }

Korv::ErrorStatus QelQuery::initProperties() {
    mProperties.clear();
    return Korv::eOk;
}

Korv::ErrorStatus QelQuery::getValue(const KvDbObject*, int, VARIANT&, QelUnitDesc& unit) {
    unit = QelUnitDesc(0, 1);
    return Korv::eDataMissing;
}

Korv::ErrorStatus QelQuery::registerProperty(int number, const wchar_t* name) {
    if (name == nullptr || *name == 0) return Korv::eBadInput;
    if (!mProperties.emplace(number, name).second) return Korv::eDuplicateKey;
    return Korv::eOk;
}

namespace {
bool gAvailable = true;
}

QelQueryRegistry* QelQueryRegistry::instance() {
    static QelQueryRegistry registry;
    return gAvailable ? &registry : nullptr;
}

void QelQueryRegistry::setAvailable(bool available) {
    if (!available) {
        gAvailable = true;
        instance()->mQueries.clear();
    }
    gAvailable = available;
}

Korv::ErrorStatus QelQueryRegistry::registerQuery(KvRxClass* queryClass) {
    if (queryClass == nullptr || QelQuery::desc() == nullptr || !queryClass->isDerivedFrom(QelQuery::desc()))
        return Korv::eBadInput;
    if (isRegistered(queryClass)) return Korv::eDuplicateKey;
    mQueries.push_back(queryClass);
    return Korv::eOk;
}

Korv::ErrorStatus QelQueryRegistry::unregisterQuery(KvRxClass* queryClass) {
    auto it = std::find(mQueries.begin(), mQueries.end(), queryClass);
    if (it == mQueries.end()) return Korv::eKeyAbsent;
    mQueries.erase(it);
    return Korv::eOk;
}

Korv::ErrorStatus QelQueryRegistry::getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) const {
    if (object == nullptr) return Korv::eNothingThere;
    for (KvRxClass* queryClass : mQueries) {
        std::unique_ptr<KvRxObject> made(queryClass->create());
        auto* query = dynamic_cast<QelQuery*>(made.get());
        if (query == nullptr || query->appliesTo() == nullptr || !object->isA()->isDerivedFrom(query->appliesTo()))
            continue;
        Korv::ErrorStatus es = query->initProperties();
        if (es != Korv::eOk) return es;
        return query->getValue(object, number, value, unit);
    }
    return Korv::eNothingThere;
}

Korv::ErrorStatus QelQueryRegistry::getQuery(const KvRxClass* queryClass, QelQuery*& query) const {
    query = nullptr;
    if (queryClass == nullptr) return Korv::eNothingThere;
    for (auto it = mQueries.rbegin(); it != mQueries.rend(); ++it) {
        if (!(*it)->isDerivedFrom(queryClass)) continue;
        std::unique_ptr<KvRxObject> made((*it)->create());
        auto* q = dynamic_cast<QelQuery*>(made.get());
        if (q == nullptr) continue;
        if (Korv::ErrorStatus es = q->initProperties(); es != Korv::eOk) return es;
        made.release();
        query = q;
        return Korv::eOk;
    }
    return Korv::eNothingThere;
}

bool QelQueryRegistry::isRegistered(const KvRxClass* queryClass) const {
    return std::find(mQueries.begin(), mQueries.end(), queryClass) != mQueries.end();
}

namespace qel {
void initQueryAndDictClasses() {
    static bool first = true;
    if (first) {
        first = false;
        qelbase::supersedePlaceholders({QelQuery::className(), QelDict::className()});
    }
    QelQuery::rxInit();
    QelDict::rxInit();
    kvrxBuildClassHierarchy();
}
} // namespace qel

namespace {
struct QueryClassesAtLoad {
    QueryClassesAtLoad() { qel::initQueryAndDictClasses(); }
} gQueryClassesAtLoad;
} // namespace
