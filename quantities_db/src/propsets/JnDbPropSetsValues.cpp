// The selected property values of one object, as display texts, for the
// quantity records of a building-part calculation.
#include <cstdio>

#include "JnDbPropSetsManagerImp.h"
#include "core/ZevaQntDrawing.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelbase/QelResMgr.h"
#include "qelproject/QelPropertySets.h"

namespace {

// The classification list: the first class of rows 0 to 18 of the type table,
// then the 2D element classes (type 19) and the roof window (type 3).
struct ClassEntry {
    const wchar_t* className;
    int type;
};
const ClassEntry kClassification[] = {
    {L"QelDbWall", 0},
    {L"QelDbCurtainWallLayout", 1},
    {L"QelDbCurtainWallUnit", 2},
    {L"QelDbWindow", 3},
    {L"QelDbDoor", 4},
    {L"QelDbOpening", 5},
    {L"QelDbWindowAssembly", 6},
    {L"QelsDbMember", 7},
    {L"QelsDbMember", 8},
    {L"QelDbSlab", 9},
    {L"QelDbStair", 10},
    {L"QelDbRailing", 11},
    {L"QelDbRoof", 12},
    {L"QelDbRoofSlab", 13},
    {L"QelDbMassElem", 14},
    {L"QelDbMassElem", 15},
    {L"QelDbMassGroup", 16},
    {L"QelDbMvBlockRef", 17},
    {L"KvDbBlockReference", 18},
    {L"KvDbLine", 19},
    {L"KvDbPolyline", 19},
    {L"KvDbArc", 19},
    {L"KvDbSpline", 19},
    {L"KvDbCircle", 19},
    {L"KvDbEllipse", 19},
    {L"ZevaDbRoofWindow", 3},
};

// Classes whose objects carry a style, in the order they are tested.
const wchar_t* const kStyledClasses[] = {
    L"QelDbWall",       L"QelDbCurtainWallLayout", L"QelDbCurtainWallUnit", L"QelDbWindow",
    L"QelDbDoor",       L"QelDbWindowAssembly",    L"QelsDbMember",         L"QelDbSlab",
    L"QelDbStair",      L"QelDbRailing",           L"QelDbRoofSlab",        L"QelDbMassElem",
    L"QelDbMvBlockRef",
};

bool isKindOf(const KvDbObject* object, const wchar_t* className) {
    KvRxClass* cls = kvrxFindKvRxClass(className);
    return cls != nullptr && object->isKindOf(cls);
}

// The building-part type of an object; -1 for none.
int classify(KvDbEntity* entity) {
    int type = -1;
    for (const ClassEntry& e : kClassification)
        if (isKindOf(entity, e.className)) {
            type = e.type;
            break;
        }
    if (type == 7 && entity->isA() == QelsDbMember::desc() &&
        QelsDbMember::cast(entity)->memberType() != QelsDbMember::kColumn)
        type = 8;
    if (const QelDbMassElem* mass = QelDbMassElem::cast(entity)) {
        if (!zq::isComplexRoof(mass, false, true, true)) type = 15;
        if (zq::isNewBreakThrough(entity)) type = 20;
        if (zq::isClosedBreakThrough(entity)) type = 21;
    }
    return type;
}

// The style (or block definition) whose sets override the object's; null for none.
KvDbObjectId styleOf(KvDbEntity* entity) {
    for (const wchar_t* name : kStyledClasses)
        if (isKindOf(entity, name)) {
            const QelDbGeo* geo = QelDbGeo::cast(entity);
            return geo ? geo->styleId() : KvDbObjectId();
        }
    if (isKindOf(entity, L"ZevaDbRoofWindow"))
        if (ZevaIfDormex* roof = QzDbUtils::queryIfDormex()) {
            return roof->getRoofWindowStyleId(entity);
        }
    return KvDbObjectId();
}

// Enters the sets of an object whose definition names a stored set.
void matchSets(const KvDbObject* object, const QzArray<QzPropSetData>& stored, KvDbObjectIdArray& entries) {
    for (const KvDbObjectId& setId : qelproject::propertySetsOf(object)) {
        QelDbPropertySet* set = nullptr;
        if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) continue;
        std::wstring name;
        const bool named = set->propertySetDefName(name) == Korv::eOk;
        set->close();
        if (!named) continue;
        for (INT_PTR j = 0; j < stored.GetSize(); ++j)
            if (name == stored[j].name.GetString()) {
                entries[static_cast<int>(j)] = setId;
                break;
            }
    }
}

// Two backslashes in a row become one, unless a run of three occurs anywhere.
std::wstring collapseDoubledBackslashes(const std::wstring& text) {
    if (text.find(L"\\\\") == std::wstring::npos || text.find(L"\\\\\\") != std::wstring::npos) return text;
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'\\') ++i;
    }
    return out;
}

bool changeType(const VARIANT& value, VARTYPE vt, _variant_t& out) {
    return VariantChangeType(&out, &value, 0, vt) == S_OK;
}

// The text of a value without a data format, by its variant kind and the property's data type.
std::wstring plainText(const VARIANT& value, QelPropertyDataType type) {
    wchar_t buffer[64];
    if (value.vt == VT_R4 || value.vt == VT_R8) {
        // Stored outputs rely on the single-precision rounding.
        const float f = value.vt == VT_R4 ? value.fltVal : static_cast<float>(value.dblVal);
        std::swprintf(buffer, 64, L"%f", static_cast<double>(f));
        return buffer;
    }
    if (value.vt == VT_BOOL)
        return QelResMgr::getString(ZevaDbAppQuantities::moduleNameText(),
                                    value.boolVal != VARIANT_FALSE ? 5066 : 5067);
    _variant_t converted;
    if (value.vt == VT_BSTR || type == QelPropertyDataType::kText) {
        if (!changeType(value, VT_BSTR, converted)) return std::wstring();
        return collapseDoubledBackslashes(converted.bstrVal ? converted.bstrVal : L"");
    }
    if (type == QelPropertyDataType::kInteger || value.vt == VT_I4) {
        if (!changeType(value, VT_I4, converted)) return std::wstring();
        std::swprintf(buffer, 64, L"%d", static_cast<int>(converted.lVal));
        return buffer;
    }
    if (type == QelPropertyDataType::kTrueFalse) {
        if (!changeType(value, VT_BOOL, converted)) return std::wstring();
        return converted.boolVal != VARIANT_FALSE ? L"1" : L"0";
    }
    return std::wstring();
}

// Through the property's data format, with the drawing's precision and no zero
// suppression; the format is left unchanged in the drawing. False without a usable format.
bool formattedText(KvDbObjectId formatId, const VARIANT& value, int precision, const QelPropertyEvalContext& context,
                   std::wstring& text) {
    if (formatId.isNull()) return false;
    QelDbPropertyDataFormat* format = nullptr;
    if (kvdbOpenObject(format, formatId, KvDb::kForWrite) != Korv::eOk) return false;
    const int oldPrecision = format->precision();
    const bool oldTrailing = format->suppressTrailingZeros(), oldLeading = format->suppressLeadingZeros();
    if (format->setPrecision(precision) != Korv::eOk) (void)format->setPrecision(oldPrecision);
    (void)format->setSuppressTrailingZeros(false);
    (void)format->setSuppressLeadingZeros(false);
    const bool ok = format->format(value, &context, text) == Korv::eOk;
    (void)format->setPrecision(oldPrecision);
    (void)format->setSuppressTrailingZeros(oldTrailing);
    (void)format->setSuppressLeadingZeros(oldLeading);
    (void)format->cancel();
    return ok;
}

// The record of one stored set for the object; empty lists when nothing could be read.
QzPropSetData readSet(KvDbObjectId setId, const QzPropSetData& stored, const std::vector<int>& group,
                      KvDbObjectId objectId, int precision) {
    QzPropSetData record;
    QelDbPropertySet* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return record;
    QelDbPropertySetDef* def = nullptr;
    if (kvdbOpenObject(def, set->propertySetDef(), KvDb::kForRead) != Korv::eOk) {
        set->close();
        return record;
    }
    for (int p : group) {
        // Positions come from drawing data: one beyond the stored set's names is skipped.
        if (p < 0 || p >= stored.propNames.GetSize()) continue;
        const CString& name = stored.propNames[p];
        const QelPropertyDef* propDef = def->propertyDef(name.GetString());
        if (!propDef || !set->knowsProperty(name.GetString())) continue;
        const QelPropertyEvalContext context(0, true);
        _variant_t value;
        QelPropertyDataType type = propDef->dataType;
        if (!set->storedValue(name.GetString(), value) &&
            def->getValue(name.GetString(), objectId, KvDbObjectIdArray(), &context, value, type) != Korv::eOk)
            continue;
        std::wstring text;
        if (value.vt != VT_EMPTY && !formattedText(propDef->dataFormat, value, precision, context, text))
            text = plainText(value, type);
        record.propNames.Add(name);
        record.propValues.Add(CString(text.c_str()));
    }
    def->close();
    set->close();
    return record;
}

} // namespace

Korv::ErrorStatus JnDbPropSetsManagerImp::getEntityPropValues(KvDbEntity* entity, QzArray<QzPropSetData>& values) {
    if (!entity) return Korv::eBadInput;
    const int type = classify(entity);
    if (type < 0) return Korv::eBadInput;
    values.RemoveAll();

    const QzArray<QzPropSetData> stored = rangeData.propSets;
    const INT_PTR n = stored.GetSize();
    if (type >= rangeData.typeSelections.GetSize()) return Korv::eBadInput;
    const QzArray<int>& selection = rangeData.typeSelections[type];
    // A list that does not open with its marker does not fit the sets.
    if (selection.GetSize() > 0 && selection[0] != -1) return Korv::eBadInput;
    const std::vector<std::vector<int>> groups = zq::selectionGroups(selection);
    if (n == 0) return Korv::eOk;

    KvDbObjectIdArray entries;
    entries.setLogicalLength(static_cast<int>(n));
    matchSets(entity, stored, entries);
    const KvDbObjectId styleId = styleOf(entity);
    if (!styleId.isNull()) {
        KvDbObject* style = nullptr;
        if (kvdbOpenObject(style, styleId, KvDb::kForRead) == Korv::eOk) {
            matchSets(style, stored, entries);
            style->close();
        }
    }
    if (static_cast<INT_PTR>(groups.size()) != n) return Korv::eBadInput;

    const int precision = zq::lengthPrecision();
    for (INT_PTR j = 0; j < n; ++j) {
        const std::vector<int>& group = groups[static_cast<size_t>(j)];
        if (group.empty() || entries[static_cast<int>(j)].isNull()) continue;
        QzPropSetData record = readSet(entries[static_cast<int>(j)], stored[j], group, entity->objectId(), precision);
        if (record.propNames.GetSize() == 0) continue;
        record.name = stored[j].name;
        values.Add(record);
    }
    return Korv::eOk;
}
