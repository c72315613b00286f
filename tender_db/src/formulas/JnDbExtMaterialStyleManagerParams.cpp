/// \file Default formulas from the quantity unit, and the formula parameters rebuilt
/// from a material's formula.
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

namespace {

bool listed(const QzArray<CString>& list, const CString& text, INT_PTR* at = nullptr) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) {
            if (at != nullptr) *at = i;
            return true;
        }
    return false;
}

struct UnitTables {
    QzArray<CString> length, area, volume, angle;
    bool translate = false;
    UnitTables() {
        for (const wchar_t* u : {L"mm", L"cm", L"dm", L"m", L"km", L"in", L"ft", L"yd", L"mi"}) {
            length.Add(CString(u));
            area.Add(CString(u) + L"2");
            volume.Add(CString(u) + L"3");
        }
        for (const wchar_t* u : {L"°", L"rad", L"grad"}) angle.Add(CString(u));
        translate = QzRegistry_::get_current_language_abreviation().CompareNoCase(L"Neu") != 0;
    }
};

const UnitTables& units() {
    static const UnitTables tables;
    return tables;
}

} // namespace

void JnDbExtMaterialStyleManager::getSpecificFormula(JnDbExtCatalogData* material) const {
    if (material == nullptr) return;
    const UnitTables& u = units();
    const QzArray<CString>* allowed = keywordsFor(*material);
    if (allowed == nullptr) return;
    const bool room = material->getMatId().getApplySrc() == JnDbMatId::kRoom;
    const CString& unit = material->getQuantityUnit();
    static const std::vector<const wchar_t*> kRoomLength = {L"LENGTH", L"CIRCUMFERENCE"};
    static const std::vector<const wchar_t*> kRoomArea = {L"AREA", L"SURFACE"};
    static const std::vector<const wchar_t*> kLength = {L"LENGTH", L"WIDTH", L"C", L"CIRCUMFERENCE", L"EAVELENGTH"};
    static const std::vector<const wchar_t*> kArea = {L"AREA", L"SURFACE", L"GIRTHEDAREA", L"EXTERIORSURFACE"};
    static const std::vector<const wchar_t*> kVolume = {L"VOLUME"};
    static const std::vector<const wchar_t*> kAngle = {L"ANGLE"};
    static const std::vector<const wchar_t*> kNone;
    // The first unit list that holds the unit chooses the candidates (rooms have no
    // volumes and angles).
    const std::vector<const wchar_t*>& candidates = listed(u.length, unit)   ? (room ? kRoomLength : kLength)
                                                    : listed(u.area, unit)   ? (room ? kRoomArea : kArea)
                                                    : room                   ? kNone
                                                    : listed(u.volume, unit) ? kVolume
                                                    : listed(u.angle, unit)  ? kAngle
                                                                             : kNone;
    CString keyword;
    for (const wchar_t* c : candidates)
        if (listed(*allowed, CString(c))) {
            keyword = c;
            break;
        }
    if (keyword.IsEmpty()) return;
    if (u.translate) {
        const CString translated = getTranslatedNameENGtoOther(keyword);
        if (!translated.IsEmpty()) keyword = translated;
    }
    CString rest = keyword.Mid(1);
    rest.MakeLower();
    material->setFormula(keyword.Left(1) + rest);
}

void JnDbExtMaterialStyleManager::getUnknownParams(JnDbExtCatalogData* material, bool keepValues) const {
    if (material == nullptr) return;
    if (material->getMatId().getApplySrc() != JnDbMatId::kNotApplied && material->getFormula().IsEmpty())
        getSpecificFormula(material);
    QzArray<CString> names;
    // False only for a formula without names: the list stays empty.
    (void)getParametersFromFormula(material->getFormula(), names);
    const JnDbDataParameters present = material->getFormParams();
    JnDbDataParameters result;
    if (keepValues) {
        for (const auto& p : present.getParams()) {
            if (p.mbUndefined) continue;
            INT_PTR at = 0;
            if (listed(names, p.mName, &at)) names.RemoveAt(at);
            result.add(p);
        }
    }
    if (names.GetSize() == 0) {
        material->setFormParams(result);
        return;
    }
    QzArray<CString> written = names, descriptions = names;
    for (const auto& p : present.getParams()) {
        INT_PTR at = 0;
        if (listed(written, p.mName, &at)) descriptions[at] = p.mDescription;
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i) names[i].MakeUpper();

    auto take = [&](INT_PTR at, bool automatic) {
        JnDbDataParameters::JnDbParamData p;
        p.mName = written[at];
        p.mDescription = descriptions[at];
        p.mbUndefined = automatic;
        p.mValue = 0.0;
        result.add(p);
        names.RemoveAt(at);
        written.RemoveAt(at);
        descriptions.RemoveAt(at);
    };
    const int source = material->getMatId().getApplySrc();
    const QzArray<CString>* allowed = keywordsFor(*material);
    if (source == JnDbMatId::kNotApplied || allowed != nullptr) {
        for (const auto& entry : mTranslations) {
            if (names.GetSize() == 0) break;
            if (allowed != nullptr && !listed(*allowed, entry.first)) continue;
            INT_PTR at = 0;
            if (listed(names, entry.first, &at)) take(at, true);
            for (INT_PTR t = 0; t < entry.second.GetSize(); ++t)
                if (listed(names, entry.second[t], &at)) take(at, true);
        }
    }
    while (names.GetSize() > 0) take(0, false);
    material->setFormParams(result);
}
