// The stair adapter: measures read through the stair query, the path, the flights and
// the plan outline, and the stair record.
#include "ZevaQuantitiesDb/ZevaIfStair.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "QzAdapterMeasure.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "kvrx/KvRxObject.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelQuery.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "MissingMeasures.h"

namespace {
constexpr const wchar_t* kStairQuery = L"QelQueryQelDbStair";

Korv::ErrorStatus asStair(KvDbObject* object, QelDbStair*& stair) {
    stair = nullptr;
    if (object == nullptr) return Korv::eBadInput;
    stair = QelDbStair::cast(object);
    return stair != nullptr ? Korv::eOk : Korv::eWrongClass;
}

// A variant cleared when it goes.
struct QueryAnswer {
    VARIANT v;
    QueryAnswer() { VariantInit(&v); }
    ~QueryAnswer() { VariantClear(&v); }
    QueryAnswer(const QueryAnswer&) = delete;
    QueryAnswer& operator=(const QueryAnswer&) = delete;
};
} // namespace

Korv::ErrorStatus ZevaIfStair::getData(const KvDbObject* object, const QelRmCString& queryClass, const int& number,
                                       VARIANT& value) {
    QelQueryRegistry* registry = QelQueryRegistry::instance();
    if (registry == nullptr) return Korv::eDataMissing;
    KvRxClass* cls = kvrxFindKvRxClass(static_cast<const wchar_t*>(queryClass));
    if (cls == nullptr) return Korv::eDataMissing;
    QelQuery* query = nullptr;
    const Korv::ErrorStatus es = registry->getQuery(cls, query);
    if (es == Korv::eNothingThere || (es == Korv::eOk && query == nullptr)) return Korv::eDataMissing;
    if (es != Korv::eOk) return es;
    QelUnitDesc unit;
    const Korv::ErrorStatus answer = query->getValue(object, number, value, unit);
    delete query;
    return answer;
}

// One number of the stair query, taken only when the answer has the expected type.
template <class T>
Korv::ErrorStatus ZevaIfStair::queryNumber(KvDbObject* object, int number, VARTYPE type, T& out) {
    out = T();
    if (object == nullptr) return Korv::eBadInput;
    QueryAnswer v;
    if (Korv::ErrorStatus es = getData(object, kStairQuery, number, v.v); es != Korv::eOk) return es;
    if (V_VT(&v.v) == type) out = type == VT_I4 ? static_cast<T>(V_I4(&v.v)) : static_cast<T>(V_R8(&v.v));
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStair::getSteps(KvDbObject* object, int& steps) {
    return queryNumber(object, 507, VT_I4, steps);
}

Korv::ErrorStatus ZevaIfStair::getRiserHeight(KvDbObject* object, double& height) {
    return queryNumber(object, 505, VT_R8, height);
}

Korv::ErrorStatus ZevaIfStair::getTreadDepth(KvDbObject* object, double& depth) {
    return queryNumber(object, 506, VT_R8, depth);
}

Korv::ErrorStatus ZevaIfStair::getHeight(KvDbObject* object, double& height) {
    height = 0;
    if (object == nullptr) return Korv::eBadInput;
    QueryAnswer v;
    if (Korv::ErrorStatus es = getData(object, kStairQuery, 507, v.v); es != Korv::eOk) return es;
    // Risers that do not convert to a whole number count as none (height 0).
    int risers = 0;
    QueryAnswer asInt;
    if (SUCCEEDED(VariantChangeType(&asInt.v, &v.v, 0, VT_I4))) risers = static_cast<int>(V_I4(&asInt.v));
    VariantClear(&v.v);
    if (Korv::ErrorStatus es = getData(object, kStairQuery, 505, v.v); es != Korv::eOk) return es;
    const double riserHeight = V_VT(&v.v) == VT_R8 ? V_R8(&v.v) : 0.0;
    height = risers * riserHeight;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStair::getWidth(KvDbObject* object, double& width) {
    width = 0;
    if (object == nullptr) return Korv::eBadInput;
    QueryAnswer v;
    if (Korv::ErrorStatus es = getData(object, kStairQuery, 500, v.v); es != Korv::eOk) return es;
    if (V_VT(&v.v) == VT_R8) {
        width = V_R8(&v.v);
        return Korv::eOk;
    }
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    // Measured from the flights: the longest boundary that is one straight line.
    double widest = 0;
    for (int i = 0; i < stair->numFlights(); ++i)
        for (int side = 0; side < 2; ++side) {
            const QelGePolyline2d* curve = stair->flightBoundary(i, side);
            if (curve == nullptr) continue;
            KvArray<KvGePoint2d> points;
            KvArray<double> bulges;
            curve->getVertices(points, bulges);
            if (points.length() == 2) widest = std::max(widest, points[0].distanceTo(points[1]));
        }
    width = widest;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStair::getLength(KvDbObject* object, double& length) {
    length = 0;
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    const QelStairPath path = stair->path();
    if (path.polyline() == nullptr) return Korv::eBadInput;
    length = path.polyline()->length();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStair::getFloorArea(KvDbObject* object, double& area) {
    area = 0;
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    QelGeProfile outline;
    if (Korv::ErrorStatus es = stair->planOutline(outline); es != Korv::eOk) return es;
    area = outline.area();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfStair::getStyleName(KvDbObject* object, QelRmCString& text) {
    text = L"";
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    return qzadapters::styleNameOf(stair->database(), QelDbStairStyle::desc(), stair->styleId(), text);
}

Korv::ErrorStatus ZevaIfStair::getStyleDescription(KvDbObject* object, QelRmCString& text) {
    text = L"";
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    return qzadapters::styleDescriptionOf(stair->styleId(), text);
}

Korv::ErrorStatus ZevaIfStair::getNotes(KvDbObject* object, QelRmCString& text) {
    text = L"";
    if (object == nullptr) return Korv::eBadInput;
    return qzadapters::notesOf(object, text);
}

Korv::ErrorStatus ZevaIfStair::getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents) {
    text = L"";
    QelDbStair* stair = nullptr;
    if (Korv::ErrorStatus es = asStair(object, stair); es != Korv::eOk) return es;
    return qzadapters::materialTextOf(stair, stair->styleId(), text, withComponents);
}

Korv::ErrorStatus ZevaIfStair::getQuantities(const uint64_t& word1, const uint64_t&, QzQuantitiesData*& record) {
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    KvDbObject* object = KvDbObject::cast(mObject);
    if (QelDbStair::cast(object) == nullptr) return Korv::eWrongClass;
    auto* rec = new (std::nothrow) QzQntStairData();
    if (rec == nullptr) return Korv::eNotCreated;
    record = rec;
    // A measure that fails keeps its 0 in the record and is named by the run.
    QelRmCString text;
    if (word1 & 0x200)
        qzadapters::MissingMeasures::take(getLength(object, rec->length), object, qzadapters::Measure::kLength);
    if (word1 & 0x80)
        qzadapters::MissingMeasures::take(getWidth(object, rec->width), object, qzadapters::Measure::kWidth);
    if (word1 & 0x100)
        qzadapters::MissingMeasures::take(getHeight(object, rec->height), object, qzadapters::Measure::kHeight);
    if (word1 & 0x2000)
        qzadapters::MissingMeasures::take(getFloorArea(object, rec->floorArea), object, qzadapters::Measure::kArea);
    if ((word1 & 0x4) && getNotes(object, text) == Korv::eOk) rec->notes = static_cast<const wchar_t*>(text);
    if ((word1 & 0x800) && getMaterial(object, text, true) == Korv::eOk)
        rec->material = static_cast<const wchar_t*>(text);
    {
        KvDbObjectPointer<QelDbStairStyle> style(QelDbStair::cast(object)->styleId(), KvDb::kForRead);
        if (style.openStatus() == Korv::eOk) {
            if (word1 & 0x8) rec->description = style->description().c_str();
            QelRmCString name;
            if (qzadapters::entryName(style->objectId(), name) == Korv::eOk)
                rec->styleName = static_cast<const wchar_t*>(name);
        }
    }
    if (word1 & 0x10)
        qzadapters::MissingMeasures::take(getSteps(object, rec->steps), object, qzadapters::Measure::kSteps);
    if (word1 & 0x20)
        qzadapters::MissingMeasures::take(getRiserHeight(object, rec->riserHeight), object,
                                          qzadapters::Measure::kHeight);
    if (word1 & 0x400)
        qzadapters::MissingMeasures::take(getTreadDepth(object, rec->treadDepth), object, qzadapters::Measure::kDepth);
    return Korv::eOk;
}
