/// \file The quantity-formula language: its keyword tables, parameter extraction,
/// custom values, keyword translation and evaluation.
#include <cmath>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbDataParameters.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "kvcom/oleauto.h"
#include "qelbase/QelExprEvaluator.h"

namespace zg {

bool CStringLess::operator()(const CString& a, const CString& b) const {
    return std::wcscmp(a.GetString(), b.GetString()) < 0;
}

namespace {
QzArray<CString> texts(std::initializer_list<const wchar_t*> list) {
    QzArray<CString> out;
    for (const wchar_t* t : list) out.Add(CString(t));
    out.Add(CString(L"NUMBER"));
    return out;
}
} // namespace

std::map<int, QzArray<CString>> objectKindKeywords(const std::list<int>* kinds) {
    // In the order of the building-part kinds of object-kind list 0.
    const QzArray<CString> rows[] = {
        texts({L"LENGTH", L"WIDTH", L"HEIGHT", L"INNERREVEALS", L"OUTERREVEALS", L"AREA", L"VOLUME"}),
        texts({L"THICKNESS", L"CIRCUMFERENCE", L"SIDEAREA", L"AREA", L"SURFACE", L"VOLUME"}),
        texts({L"ANGLE", L"THICKNESS", L"CIRCUMFERENCE", L"ELEVATION", L"RIDGEHEIGHT", L"EXTENSION", L"SIDEAREA",
               L"AREA", L"SURFACE", L"EXTERIORSURFACE", L"INTERIORSURFACE", L"VOLUME"}),
        texts({L"A", L"B", L"C", L"LENGTH", L"HEIGHT", L"CIRCUMFERENCE", L"FOOTINGAREA", L"FREESURFACE", L"UPPERFACE",
               L"FRONTFACES", L"GIRTHEDAREA", L"VOLUME"}),
        texts({L"ANGLE", L"ELEVATION", L"RIDGEHEIGHT", L"THICKNESS", L"EXTENSION", L"GABLEEXTENSION", L"GABLELENGTH",
               L"EAVELENGTH", L"RIDGELENGTH", L"HIPRAFTERLENGTH", L"VALLEYLENGTH", L"EXTERIORSURFACE",
               L"INTERIORSURFACE", L"VOLUME"}),
        texts({L"WIDTH", L"HEIGHT", L"RISE", L"CIRCUMFERENCE", L"AREA"}),
        texts({L"WIDTH", L"HEIGHT", L"FRAMEDEPTH", L"RISE", L"CIRCUMFERENCE", L"AREA"}),
        texts({L"WIDTH", L"DEPTH", L"HEIGHT", L"RISE", L"CIRCUMFERENCE", L"AREA", L"VOLUME"}),
        texts({L"WIDTH", L"HEIGHT", L"RISE", L"CIRCUMFERENCE", L"AREA"}),
        texts({L"LENGTH", L"HEIGHT", L"CIRCUMFERENCE", L"AREA"}),
        texts({L"WIDTH", L"HEIGHT", L"CIRCUMFERENCE", L"AREA"}),
        texts({L"LENGTH", L"WIDTH", L"HEIGHT", L"RISERHEIGHT", L"TREADDEPTH", L"NUMBEROFSTEPS", L"AREA"}),
        texts({L"LENGTH", L"WIDTH", L"HEIGHT", L"AREA"}),
        texts({L"LENGTH", L"WIDTH", L"HEIGHT", L"RADIUS", L"RISE", L"AREA", L"SURFACE", L"VOLUME"}),
        texts({}),
        texts({}),
        texts({L"CIRCUMFERENCE", L"AREA"}),
        texts({L"WIDTH", L"HEIGHT", L"RISE", L"CIRCUMFERENCE", L"AREA"}),
        texts(
            {L"ANGLE", L"ELEVATION", L"RIDGEHEIGHT", L"THICKNESS", L"EXTERIORSURFACE", L"INTERIORSURFACE", L"VOLUME"}),
        texts({L"WIDTH", L"HEIGHT", L"RISE", L"THICKNESS", L"AREA", L"VOLUME"}),
        texts({L"WIDTH", L"HEIGHT", L"RISE", L"THICKNESS", L"AREA", L"VOLUME"}),
        texts({L"LENGTH", L"AREA"}),
    };
    std::map<int, QzArray<CString>> out;
    constexpr size_t kRows = sizeof(rows) / sizeof(rows[0]);
    if (kinds == nullptr || kinds->size() != kRows) return out;
    size_t row = 0;
    for (int kind : *kinds) out[kind] = rows[row++];
    return out;
}

} // namespace zg

namespace {
/// Replaces every occurrence, case-sensitively, scanning on behind each replacement.
void replaceAll(CString& text, const CString& what, const CString& with) {
    if (!what.IsEmpty()) text.Replace(what.GetString(), with.GetString());
}

bool contains(const QzArray<CString>& list, const CString& text) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return true;
    return false;
}

CString lower(CString text) {
    text.MakeLower();
    return text;
}
CString upper(CString text) {
    text.MakeUpper();
    return text;
}

/// Deletes the three letters of the first `name(` and puts `suffix` behind its
/// matching parenthesis (or at the end of an unbalanced text).
void rewriteFirst(std::wstring& text, const wchar_t* name, const wchar_t* suffix) {
    const size_t at = text.find(std::wstring(name) + L"(");
    text.erase(at, 3);
    size_t pos = at + 1;
    int depth = 1;
    for (; pos < text.size() && depth > 0; ++pos) {
        if (text[pos] == L'(') ++depth;
        else if (text[pos] == L')') --depth;
    }
    text.insert(pos, suffix);
}
} // namespace

JnDbExtMaterialStyleManager::JnDbExtMaterialStyleManager() {
    for (const wchar_t* k : {L"VOLUME",
                             L"AREA",
                             L"SURFACE",
                             L"WIDTH",
                             L"HEIGHT",
                             L"LENGTH",
                             L"DEPTH",
                             L"THICKNESS",
                             L"ELEVATION",
                             L"EXTENSION",
                             L"CIRCUMFERENCE",
                             L"RISE",
                             L"ANGLE",
                             L"RADIUS",
                             L"GIRTHEDAREA",
                             L"FOOTINGAREA",
                             L"SIDEAREA",
                             L"EXTERIORSURFACE",
                             L"INTERIORSURFACE",
                             L"FREESURFACE",
                             L"FRONTFACES",
                             L"UPPERFACE",
                             L"FRAMEDEPTH",
                             L"INNERREVEALS",
                             L"OUTERREVEALS",
                             L"RIDGEHEIGHT",
                             L"GABLEEXTENSION",
                             L"GABLELENGTH",
                             L"EAVELENGTH",
                             L"RIDGELENGTH",
                             L"HIPRAFTERLENGTH",
                             L"VALLEYLENGTH",
                             L"RISERHEIGHT",
                             L"TREADDEPTH",
                             L"NUMBEROFSTEPS",
                             L"NUMBER",
                             L"A",
                             L"B",
                             L"C"})
        mTranslations[CString(k)];
    for (const wchar_t* c = L"0123456789."; *c != 0; ++c) mTokens.Add(CString(*c));
    for (const wchar_t* c = L"*/^+-()"; *c != 0; ++c) mTokens.Add(CString(*c));
    for (const wchar_t* f : {L"Abs", L"Atn", L"Ceil", L"Cos", L"Exp", L"Fix", L"Int", L"Log", L"Rad", L"Rnd", L"Round",
                             L"Sgn", L"Sin", L"Sqr", L"Sqrt", L"Tan", L"Pi"})
        mTokens.Add(CString(L" ") + f + L" ");
    mRoomKeywords[1] = zg::texts({L"AREA", L"SURFACE"});
    mRoomKeywords[2] = zg::texts({L"AREA", L"SURFACE"});
    mRoomKeywords[3] = zg::texts({L"AREA", L"SURFACE"});
    mRoomKeywords[4] = zg::texts({L"LENGTH", L"CIRCUMFERENCE"});
    mRoomKeywords[5] = zg::texts({});
    mObjectKeywords =
        zg::objectKindKeywords(QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts));
}

const QzArray<CString>* JnDbExtMaterialStyleManager::keywordsFor(const JnDbExtCatalogData& material) const {
    const JnDbMatId& key = material.getMatId();
    if (key.getApplySrc() == JnDbMatId::kRoom) {
        auto it = mRoomKeywords.find(key.getRoomQntType());
        return it != mRoomKeywords.end() ? &it->second : nullptr;
    }
    if (key.getApplySrc() == JnDbMatId::kObjectSelection) {
        auto it = mObjectKeywords.find(key.getObjectType());
        return it != mObjectKeywords.end() ? &it->second : nullptr;
    }
    return nullptr;
}

bool JnDbExtMaterialStyleManager::getParametersFromFormula(const CString& formula, QzArray<CString>& names) const {
    names.RemoveAll();
    CString work = CString(L" ") + formula + L" ";
    for (INT_PTR i = 11; i <= 34 && i < mTokens.GetSize(); ++i) replaceAll(work, mTokens[i], L" ");
    for (INT_PTR i = 18; i <= 34 && i < mTokens.GetSize(); ++i) {
        replaceAll(work, lower(mTokens[i]), L" ");
        replaceAll(work, upper(mTokens[i]), L" ");
    }
    work.Trim(L' ');
    if (work.IsEmpty()) return false;
    work += L" ";
    int start = 0;
    for (int space = work.Find(L' '); space >= 0; start = space + 1, space = work.Find(L' ', start)) {
        const CString word = work.Mid(start, space - start);
        if (!word.IsEmpty() && !contains(names, word)) names.Add(word);
    }
    for (INT_PTR i = names.GetSize() - 1; i >= 0; --i)
        if (names[i].SpanIncluding(L"0123456789.").GetLength() == names[i].GetLength()) names.RemoveAt(i);
    return names.GetSize() > 0;
}

void JnDbExtMaterialStyleManager::replaceCustomParams(CString& formula, const JnDbDataParameters& params) const {
    for (const auto& p : params.getParams()) {
        if (p.mbUndefined) continue;
        CString value;
        value.Format(L"%.20f", p.mValue);
        replaceAll(formula, p.mName, value);
    }
}

void JnDbExtMaterialStyleManager::translateAutomaticParams(CString& formula, const JnDbExtCatalogData& material,
                                                           QzArray<CString>& keywords) const {
    QzArray<CString> automatic;
    for (const auto& p : material.getFormParams().getParams())
        if (p.mbUndefined) automatic.Add(upper(p.mName));
    const QzArray<CString>* allowed = keywordsFor(material);
    if (allowed == nullptr) return;
    for (const auto& entry : mTranslations) {
        if (automatic.GetSize() == 0) break;
        if (!contains(*allowed, entry.first)) continue;
        for (INT_PTR i = automatic.GetSize() - 1; i >= 0; --i) {
            bool claimed = automatic[i] == entry.first;
            for (INT_PTR t = 0; t < entry.second.GetSize() && !claimed; ++t) {
                if (entry.second[t] != automatic[i]) continue;
                replaceAll(formula, entry.second[t], entry.first);
                claimed = true;
            }
            if (!claimed) continue;
            automatic.RemoveAt(i);
            keywords.Add(entry.first);
        }
    }
}

double JnDbExtMaterialStyleManager::evaluateFormula(const CString& formula, bool* evaluated) const {
    if (evaluated != nullptr) *evaluated = true;
    std::wstring text = formula.GetString();
    auto has = [&text](const wchar_t* s) { return text.find(s) != std::wstring::npos; };
    auto replace = [&text](const std::wstring& what, const std::wstring& with) {
        for (size_t at = text.find(what); at != std::wstring::npos; at = text.find(what, at + with.size()))
            text.replace(at, what.size(), with);
    };
    // The formula's own functions become what the evaluator knows.
    if (has(L"CEIL(")) replace(L"CEIL(", L"INT(1+");
    while (has(L"RAD(")) rewriteFirst(text, L"RAD", L"*PI/180");
    while (has(L"SQR(")) rewriteFirst(text, L"SQR", L"^2");
    if (has(L"SQRT(")) replace(L"SQRT(", L"SQR(");
    static const std::wstring pi = [] {
        CString t;
        t.Format(L"%.20f", 4.0 * std::atan(1.0));
        return std::wstring(t.GetString());
    }();
    if (has(L"PI")) replace(L"PI", pi);
    if (text.empty()) return 0.0;
    QelExprEvaluator evaluator;
    VARIANT value;
    VariantInit(&value);
    if (!evaluator.evaluate(text.c_str(), &value)) {
        if (evaluated != nullptr) *evaluated = false;
        return 0.0;
    }
    double result = 0.0;
    switch (value.vt) {
    case VT_R4: result = value.fltVal; break;
    case VT_R8: result = value.dblVal; break;
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT: {
        // An integer outside 32 bits has no value here: 0.
        VARIANT whole;
        VariantInit(&whole);
        if (SUCCEEDED(VariantChangeType(&whole, &value, 0, VT_I4))) result = whole.lVal;
        VariantClear(&whole);
        break;
    }
    default: break;
    }
    VariantClear(&value);
    return result;
}

CString JnDbExtMaterialStyleManager::getTranslatedNameENGtoOther(const CString& keyword) const {
    for (const auto& entry : mTranslations)
        if (entry.first == keyword && entry.second.GetSize() > 0) return entry.second[0];
    return CString();
}

CString JnDbExtMaterialStyleManager::getTranslatedNameOtherToENG(const CString& name) const {
    for (const auto& entry : mTranslations)
        if (entry.first == name || contains(entry.second, name)) return entry.first;
    return CString();
}
