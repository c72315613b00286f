/// \file The texts of a room-group stamp: the values are written as the member rooms'
/// stamps write theirs (metric rounding, or the feet-and-inches texts of an imperial drawing).
#include "groupdisplay/GroupStampSupport.h"

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbHostApplicationServices.h"

namespace zq::groupstamp {

namespace {

const wchar_t kSquared[] = L"\u00B2";

CString suffixText(const wchar_t* valueName, unsigned defaultText) {
    CString suffix;
    QzRegistry_ reg(L"Areas_RoomGroup", KvDb::kForRead, L"AREAS_ROOMGROUP", false);
    if (!reg.getString(valueName, suffix, qnt::moduleCString(defaultText))) suffix = qnt::moduleCString(defaultText);
    return stampSuffix(suffix);
}

} // namespace

CString measured(const CString& text, const ZevaDbDispFieldText* field) {
    const bool squared = text.GetLength() > 0 && text[text.GetLength() - 1] == kSquared[0];
    return field != nullptr && field->alignment() == kAlignValueColumn && !squared ? text + kSquared : text;
}

QzArray<CString> stampTexts(const ZevaDbRoomGroup* group) {
    QzArray<CString> texts;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    RoomStampSettings settings;
    // Without the drawing's settings the area label is the plain one.
    if (!settings.read(db)) settings.collectionType = 0;
    const RoomStampTexts values(settings, StampUnits::ofDrawing(db));
    const ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    auto label = [app](CString (ZevaDbAppQuantities::*prefix)() const, unsigned defaultText) {
        return stampLabel(app != nullptr ? (app->*prefix)() : CString(L"@"), defaultText);
    };
    const CString areaSuffix = suffixText(L"AreaSuffix", 8222);
    const CString perimeterSuffix = suffixText(L"PerimeterSuffix", 8391);
    texts.Add(CString(group->roomGroupNumber().GetString()));
    texts.Add(CString(group->description().GetString()));
    texts.Add(label(&ZevaDbAppQuantities::LA, 8032) + values.area(group->livingArea()) + areaSuffix);
    const CString areaLabel =
        settings.collectionType == 2 ? label(&ZevaDbAppQuantities::RA, 8078) : label(&ZevaDbAppQuantities::A, 8033);
    texts.Add(areaLabel + values.area(group->area()) + areaSuffix);
    texts.Add(label(&ZevaDbAppQuantities::UA, 8136) + values.area(group->unfinishedArea()) + areaSuffix);
    texts.Add(label(&ZevaDbAppQuantities::C, 8034) + values.length(group->perimeter()) + perimeterSuffix);
    const QzArray<JnDbAreaRoomData::FreeAttr>& attrs = group->freeAttributes();
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i) {
        CString text;
        text.Format(L"%s %s", attrs[i].name.GetString(), attrs[i].value.GetString());
        texts.Add(text);
    }
    return texts;
}

} // namespace zq::groupstamp
