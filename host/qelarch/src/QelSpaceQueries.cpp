// The queries of spaces and zones.
#include "qelarch/QelSpaceQueries.h"

#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"

KV_DEFINE_MEMBERS_CREATABLE(QelQueryQelDbSpace, QelQuery, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelQueryQelDbZone, QelQuery, 0, 0, 0, nullptr, nullptr)

namespace {
double spaceArea(const QelDbSpace* space) {
    QelGeProfile p;
    return space->getProfile(QelDbSpace::kBaseBoundaryWorld, p) == Korv::eOk ? p.area() : 0.0;
}

void setReal(VARIANT& value, double v) {
    VariantClear(&value);
    value.vt = VT_R8;
    value.dblVal = v;
}
} // namespace

QelQueryQelDbSpace::QelQueryQelDbSpace() = default;
QelQueryQelDbSpace::~QelQueryQelDbSpace() = default;
KvRxClass* QelQueryQelDbSpace::appliesTo() const { return QelDbSpace::desc(); }
Korv::ErrorStatus QelQueryQelDbSpace::initProperties() { return registerProperty(kArea, L"Area"); }

Korv::ErrorStatus QelQueryQelDbSpace::getValue(const KvDbObject* object, int number, VARIANT& value,
                                               QelUnitDesc& unit) {
    const QelDbSpace* space = QelDbSpace::cast(object);
    if (space == nullptr || number != kArea) return QelQuery::getValue(object, number, value, unit);
    setReal(value, spaceArea(space));
    return Korv::eOk;
}

QelQueryQelDbZone::QelQueryQelDbZone() = default;
QelQueryQelDbZone::~QelQueryQelDbZone() = default;
KvRxClass* QelQueryQelDbZone::appliesTo() const { return QelDbZone::desc(); }
Korv::ErrorStatus QelQueryQelDbZone::initProperties() { return registerProperty(kArea, L"Area"); }

Korv::ErrorStatus QelQueryQelDbZone::getValue(const KvDbObject* object, int number, VARIANT& value, QelUnitDesc& unit) {
    const QelDbZone* zone = QelDbZone::cast(object);
    if (zone == nullptr || number != kArea) return QelQuery::getValue(object, number, value, unit);
    double sum = 0.0;
    for (int i = 0; i < zone->spaces().length(); ++i) {
        QelDbSpace* space = nullptr;
        if (kvdbOpenObject(space, zone->spaces()[i], KvDb::kForRead) != Korv::eOk) continue;
        sum += spaceArea(space);
        space->close();
    }
    setReal(value, sum);
    return Korv::eOk;
}

void qelarch::registerSpaceQueries() {
    QelQueryQelDbSpace::rxInit();
    QelQueryQelDbZone::rxInit();
    QelQueryRegistry* registry = QelQueryRegistry::instance();
    if (registry == nullptr) return;
    for (KvRxClass* cls : {QelQueryQelDbSpace::desc(), QelQueryQelDbZone::desc()})
        if (!registry->isRegistered(cls)) (void)registry->registerQuery(cls);
}
