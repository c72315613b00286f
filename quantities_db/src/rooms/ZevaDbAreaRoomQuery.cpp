/// \file The area-room query: one value function per property number.
#include "ZevaQuantitiesDb/ZevaDbAreaRoomQuery.h"

#include <mutex>
#include <string>

#include "core/ZevaQntQueryValues.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/CString.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelUnit.h"

namespace {

using Fn = ZevaDbAreaRoomQuery::ValueFunction;

void setText(VARIANT& value, const std::wstring& text) { zq::setQueryText(value, text); }

void setNumber(VARIANT& value, double number) {
    VariantClear(&value);
    value.vt = VT_R8;
    value.dblVal = number;
}

/// How areas and lengths of the working drawing are given to the client:
/// `factor` per drawing unit of length, `unit` the unit the result is in.
Korv::ErrorStatus lengthConversion(double& factor, QelUnitDesc& unit) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNothingThere;
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead) != Korv::eOk || setup == nullptr) return Korv::eNothingThere;
    const int linear = setup->linearUnit();
    setup->close();
    int mode = 0;
    double toMetres = 1.0;
    (void)QelUnit::conversionToMeters(db, mode, toMetres);
    // A drawing whose lengths need no conversion is a metre drawing here:
    // only a drawing kept in feet or inches without conversion answers in feet.
    const bool imperial = linear == QelUnit::kFoot || linear == QelUnit::kInch;
    if (mode == 1 || !imperial) {
        factor = toMetres;
        unit = QelUnitDesc(QelUnit::kMeter, 1);
        return Korv::eOk;
    }
    static double inchToFoot = 0.0;
    static std::once_flag once;
    std::call_once(
        once, [] { inchToFoot = QelUnit::unitsPerMeter(QelUnit::kFoot) / QelUnit::unitsPerMeter(QelUnit::kInch); });
    factor = QelUnit::unitsPerMeter(QelUnit::kInch) / QelUnit::unitsPerMeter(linear) * inchToFoot;
    unit = QelUnitDesc(QelUnit::kFoot, 1);
    return Korv::eOk;
}

Korv::ErrorStatus setConverted(VARIANT& value, QelUnitDesc& unit, double amount, int power) {
    return zq::setQueryMeasure(value, unit, amount, power);
}

#define ROOM_TEXT(EXPR)                                                                                                \
    [](const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) -> Korv::ErrorStatus {                                \
        if (room == nullptr) return Korv::eNothingThere;                                                               \
        setText(value, std::wstring((EXPR).GetString()));                                                              \
        return Korv::eOk;                                                                                              \
    }
#define ROOM_MEASURE(EXPR, POWER)                                                                                      \
    [](const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc& unit) -> Korv::ErrorStatus {                           \
        if (room == nullptr) return Korv::eNothingThere;                                                               \
        return setConverted(value, unit, (EXPR), POWER);                                                               \
    }

Korv::ErrorStatus description(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    std::wstring text = room->description().GetString();
    for (wchar_t& c : text)
        if (c == L'|') c = L' ';
    setText(value, text);
    return Korv::eOk;
}

Korv::ErrorStatus sector(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    setText(value, std::wstring(1, room->sector()));
    return Korv::eOk;
}

Korv::ErrorStatus freeAttribute(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc& unit) {
    if (room == nullptr) return Korv::eNothingThere;
    return zq::setQueryFreeAttribute(value, unit, room->freeAttributes());
}

Korv::ErrorStatus level(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    setText(value, room->level());
    return Korv::eOk;
}

Korv::ErrorStatus accountability(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    VariantClear(&value);
    value.vt = VT_I2;
    value.iVal = static_cast<SHORT>(room->accountability());
    return Korv::eOk;
}

Korv::ErrorStatus automatic(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    setText(value, qnt::moduleText(room->getIsAutomatic() ? 5142 : 5135));
    return Korv::eOk;
}

Korv::ErrorStatus reduction(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc& unit) {
    if (room == nullptr) return Korv::eNothingThere;
    if (!room->isFixedReduction()) {
        setNumber(value, room->propReduction());
        return Korv::eOk;
    }
    if (room->isGlobalFixedReduction()) return setConverted(value, unit, room->fixedReduction(), 1);
    setText(value, qnt::moduleText(5223));
    return Korv::eOk;
}

Korv::ErrorStatus reductionKind(const ZevaDbAreaRoom* room, VARIANT& value, QelUnitDesc&) {
    if (room == nullptr) return Korv::eNothingThere;
    if (!room->isFixedReduction()) {
        setText(value, qnt::moduleText(5221));
        return Korv::eOk;
    }
    double factor = 1.0;
    QelUnitDesc lengthUnit;
    std::wstring unitText = L"In.";
    if (lengthConversion(factor, lengthUnit) == Korv::eOk && lengthUnit.unit == QelUnit::kMeter)
        unitText = qnt::moduleText(8221);
    setText(value, qnt::moduleText(5222) + L" " + unitText);
    return Korv::eOk;
}

constexpr int kFreeFirst = 513;
constexpr int kFreeLast = 532;

/// Display-name texts of 500–512 and 533–539 (0: none).
int nameText(int number) {
    static const int first[] = {9002, 9003, 9004, 9005, 9006, 9007, 9008, 9001, 9009, 9010, 9011, 9012, 9013};
    static const int last[] = {9022, 9024, 9025, 9026, 9027, 9028, 9029};
    if (number >= 500 && number <= 512) return first[number - 500];
    if (number >= 533 && number <= 539) return last[number - 533];
    return 0;
}

} // namespace

void zq::setQueryText(VARIANT& value, const std::wstring& text) {
    VariantClear(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text.c_str());
}

Korv::ErrorStatus zq::setQueryMeasure(VARIANT& value, QelUnitDesc& unit, double amount, int power) {
    double factor = 1.0;
    const Korv::ErrorStatus es = lengthConversion(factor, unit);
    if (es != Korv::eOk) return es;
    setNumber(value, power == 2 ? amount * factor * factor : amount * factor);
    return Korv::eOk;
}

Korv::ErrorStatus zq::setQueryFreeAttribute(VARIANT& value, QelUnitDesc& unit,
                                            const QzArray<JnDbAreaRoomData::FreeAttr>& attributes) {
    if (value.vt != VT_I4 || value.lVal < 0 || value.lVal >= 20) return Korv::eBadInput;
    const int i = value.lVal;
    std::wstring text;
    if (attributes.GetSize() > i)
        text = attributes[i].name.GetString() + std::wstring(L" ") + attributes[i].value.GetString();
    unit = QelUnitDesc(0, 1);
    zq::setQueryText(value, text);
    return Korv::eOk;
}

Korv::ErrorStatus zq::nameQueryProperties(int first, int last, int freeFirst, int freeLast, unsigned freeText,
                                          int (*nameText)(int),
                                          const std::function<Korv::ErrorStatus(int, const wchar_t*)>& registerName) {
    const std::wstring freeName = qnt::moduleText(freeText);
    for (int n = first; n <= last; ++n) {
        std::wstring name;
        if (n >= freeFirst && n <= freeLast) {
            CString text;
            text.Format(L"%s %d", freeName.c_str(), n - freeFirst + 1);
            name = text.GetString();
        } else {
            name = qnt::moduleText(static_cast<unsigned>(nameText(n)));
        }
        // A resource module without the text still lists the property by number.
        if (name.empty()) name = std::to_wstring(n);
        const Korv::ErrorStatus es = registerName(n, name.c_str());
        if (es != Korv::eOk) return es;
    }
    return Korv::eOk;
}

ZevaDbAreaRoomQuery::ZevaDbAreaRoomQuery() {
    auto at = [this](int number) -> Fn& { return mValues[static_cast<size_t>(number - kFirstProperty)]; };
    at(500) = ROOM_TEXT(room->roomNumber());
    at(501) = &description;
    at(502) = ROOM_MEASURE(room->livingArea(), 2);
    at(503) = ROOM_MEASURE(room->area(), 2);
    at(504) = ROOM_MEASURE(room->unfinishedArea(), 2);
    at(505) = ROOM_MEASURE(room->perimeter(), 1);
    at(506) = ROOM_TEXT(room->usageType());
    at(507) = ROOM_TEXT(room->detailedUsage());
    at(508) = ROOM_TEXT(room->NFADivision());
    at(509) = &sector;
    at(510) = ROOM_TEXT(room->tlff());
    at(511) = ROOM_TEXT(room->tluf());
    at(512) = ROOM_TEXT(room->floorFinish());
    for (int n = kFreeFirst; n <= kFreeLast; ++n) at(n) = &freeAttribute;
    at(533) = &level;
    at(534) = ROOM_TEXT(room->surfMaterialStyle());
    at(535) = ROOM_TEXT(room->roomType());
    at(536) = &accountability;
    at(537) = &automatic;
    at(538) = &reduction;
    at(539) = &reductionKind;
}
#undef ROOM_TEXT
#undef ROOM_MEASURE

ZevaDbAreaRoomQuery::~ZevaDbAreaRoomQuery() = default;

KvRxClass* ZevaDbAreaRoomQuery::appliesTo() const { return ZevaDbAreaRoom::desc(); }

Korv::ErrorStatus ZevaDbAreaRoomQuery::initProperties() {
    const Korv::ErrorStatus es = QelQuery::initProperties();
    if (es != Korv::eOk) return es;
    return zq::nameQueryProperties(kFirstProperty, kLastProperty, kFreeFirst, kFreeLast, 9014, &nameText,
                                   [this](int n, const wchar_t* name) { return registerProperty(n, name); });
}

Korv::ErrorStatus ZevaDbAreaRoomQuery::getValue(const KvDbObject* object, int number, VARIANT& value,
                                                QelUnitDesc& unit) {
    unit = QelUnitDesc(0, 1);
    if (number < kFirstProperty || number > kLastProperty) return QelQuery::getValue(object, number, value, unit);
    return zq::queryValue(ZevaDbAreaRoom::cast(object), mValues, kFirstProperty, kFreeFirst, kFreeLast, number, value,
                          unit);
}
