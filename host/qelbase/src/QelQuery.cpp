// The query base class and the framework's query registry.
#include "qelbase/QelQuery.h"

#include <algorithm>

#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDict.h"

KV_DEFINE_MEMBERS(QelQuery, KvRxObject)

QelQuery::QelQuery() = default;
QelQuery::~QelQuery() = default;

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
