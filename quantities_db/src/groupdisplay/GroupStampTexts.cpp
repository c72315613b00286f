/// \file The texts of a room-group stamp.
#include "groupdisplay/GroupStampSupport.h"

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelUnit.h"

namespace zq::groupstamp {

namespace {

const wchar_t kSquared[] = L"\u00B2";

// "@" stands for the module's default text.
CString prefixText(const CString& prefix, unsigned defaultText) {
    return prefix == L"@" ? qnt::moduleCString(defaultText) : prefix;
}

CString suffixText(const wchar_t* valueName, unsigned defaultText) {
    CString suffix;
    QzRegistry_ reg(L"Areas_RoomGroup", KvDb::kForRead, L"AREAS_ROOMGROUP", false);
    if (!reg.getString(valueName, suffix, qnt::moduleCString(defaultText))) suffix = qnt::moduleCString(defaultText);
    suffix.Replace(L'$', L' ');
    return suffix;
}

CString withPrefix(const CString& prefix, const CString& number, const CString& suffix) {
    CString text = prefix;
    if (!text.IsEmpty()) text += L" ";
    return text + number + suffix;
}

} // namespace

CString measured(const CString& text, const ZevaDbDispFieldText* field) {
    const bool squared = text.GetLength() > 0 && text[text.GetLength() - 1] == kSquared[0];
    return field != nullptr && field->alignment() == kAlignValueColumn && !squared ? text + kSquared : text;
}

QzArray<CString> stampTexts(const ZevaDbRoomGroup* group) {
    QzArray<CString> texts;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    int roundingType = 0;
    double roundingValue = 2.0, lengthPrecision = 2.0;
    int collection = 0;
    if (ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead, db)) {
        lengthPrecision = vars->lengthPrecision();
        roundingType = vars->useAreaRounding() ? static_cast<int>(vars->areaRoundingType()) : 0;
        roundingValue = roundingType != 0 ? vars->areaRoundingValue() : vars->areaPrecision();
        collection = static_cast<int>(vars->collectionType());
        vars->close();
    }
    // Drawing units to metres.
    const double perMeter = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(db));
    const double k = perMeter > 0.0 ? 1.0 / perMeter : 1.0;
    auto area = [&](double value) {
        CString text;
        if (JnDbAreaRoomManager::instance().formatRoundedValue(roundingType, roundingValue, value * k * k, text) !=
            Korv::eOk)
            text.Format(L"%.2f", value * k * k);
        return text;
    };
    const ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    const CString areaSuffix = suffixText(L"AreaSuffix", 8222);
    const CString perimeterSuffix = suffixText(L"PerimeterSuffix", 8221);
    texts.Add(CString(group->roomGroupNumber().GetString()));
    texts.Add(CString(group->description().GetString()));
    texts.Add(withPrefix(prefixText(app ? app->LA() : CString(L"@"), 8032), area(group->livingArea()), areaSuffix));
    const bool real = collection == 2;
    texts.Add(withPrefix(real ? prefixText(app ? app->RA() : CString(L"@"), 8078)
                              : prefixText(app ? app->A() : CString(L"@"), 8033),
                         area(group->area()), areaSuffix));
    texts.Add(withPrefix(prefixText(app ? app->UA() : CString(L"@"), 8136), area(group->unfinishedArea()), areaSuffix));
    CString perimeter;
    if (QzDbUtils::round(lengthPrecision, group->perimeter() * k, perimeter, false) != Korv::eOk)
        perimeter.Format(L"%.2f", group->perimeter() * k);
    texts.Add(withPrefix(prefixText(app ? app->C() : CString(L"@"), 8034), perimeter, perimeterSuffix));
    const QzArray<JnDbAreaRoomData::FreeAttr>& attrs = group->freeAttributes();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        CString text;
        text.Format(L"%s %s", attrs[i].name.GetString(), attrs[i].value.GetString());
        texts.Add(text);
    }
    return texts;
}

} // namespace zq::groupstamp
