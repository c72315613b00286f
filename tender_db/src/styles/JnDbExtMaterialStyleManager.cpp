/// \file The material-style manager: currency, unique codes, formula parameters and
/// the ply update queues.
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

#include <cmath>
#include <cwctype>
#include <map>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "kvbase/Clock.h"
#include "kvbase/format.h"
#include "core/ZevaGaebExportDbModule.h"

namespace {

bool gaebInfo(QzArray<CString>& info) {
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    if (vars == nullptr) return false;
    vars->getGAOgaebInfo(info);
    vars->close();
    return true;
}

// Words of the formula engine that name quantities of the object, not parameters.
bool isQuantityKeyword(const std::wstring& word) {
    // The engine reads the formula in upper case: keywords match in any case.
    static const wchar_t* const kKeywords[] = {L"LENGTH", L"WIDTH", L"HEIGHT", L"AREA", L"VOLUME", L"NUMBER",
                                               L"ABS",    L"INT",   L"FIX",    L"SQR",  L"SIN",    L"COS",
                                               L"TAN",    L"ATN",   L"LOG",    L"EXP",  L"RND",    L"SGN"};
    std::wstring upper = word;
    for (wchar_t& c : upper) c = static_cast<wchar_t>(std::towupper(c));
    for (const wchar_t* k : kKeywords)
        if (upper == k) return true;
    return false;
}

// Counters of generated identifiers per drawing and catalogue type.
std::map<std::pair<KvDbDatabase*, int>, int>& counters() {
    static std::map<std::pair<KvDbDatabase*, int>, int> table;
    return table;
}

} // namespace

JnDbExtMaterialStyleManager& JnDbExtMaterialStyleManager::instance() {
    static JnDbExtMaterialStyleManager manager;
    return manager;
}

CString JnDbExtMaterialStyleManager::getDrawingCurrency() const {
    QzArray<CString> info;
    if (!gaebInfo(info) || info.GetSize() < 3) return CString();
    return info[2];
}

bool JnDbExtMaterialStyleManager::getAutoConvertCurrency() const {
    QzArray<CString> info;
    if (!gaebInfo(info) || info.GetSize() < 6) return true;
    return info[5] != L"1";
}

double JnDbExtMaterialStyleManager::currencyRate(const wchar_t* currency) const {
    if (currency == nullptr) return 0.0;
    const CString code = CString(currency).Left(3);
    // The defaults list the currencies as "Currency1" … each "EUR Euro;1".
    for (int i = 1; i <= 64; ++i) {
        CString entry;
        if (QzRegistry_::getStringFromIniFile(L"GAEB_EXPORT", kv::format(L"Currency%d", i).c_str(), L"", entry) == 0)
            break;
        if (entry.Left(3) != code) continue;
        const int semicolon = entry.Find(L';');
        if (semicolon < 0) return 0.0;
        return std::wcstod(entry.Mid(semicolon + 1).GetString(), nullptr);
    }
    return 0.0;
}

bool JnDbExtMaterialStyleManager::convertCurrency(const wchar_t* from, const wchar_t* to, double& price) const {
    const CString a = from ? from : L"", b = to ? to : L"";
    if (a == b) return true;
    const double rateFrom = currencyRate(a), rateTo = currencyRate(b);
    if (std::fabs(rateFrom) < 1e-10 || std::fabs(rateTo) < 1e-10) return false;
    price = price / rateFrom * rateTo;
    return true;
}

CString JnDbExtMaterialStyleManager::generateUniqueId(int catalogType) {
    KvDbDatabase* db = zg::workingDrawing();
    if (catalogType < 0 || catalogType > 2 || db == nullptr) return CString();
    const int counter = ++counters()[{db, catalogType}];
    const kv::DateTime t = kv::Clock::now();
    const std::wstring year = kv::format(L"%.2d", t.year % 100);
    return kv::format(L"%.6d.%s%.2d%.2d%.2d%.2d%.2d%.3d", counter, year.c_str(), t.month, t.day, t.hour, t.minute,
                      t.second, t.millisecond)
        .c_str();
}

void JnDbExtMaterialStyleManager::getUnknownParams(JnDbExtCatalogData* node, bool keepExisting) const {
    if (node == nullptr) return;
    JnDbDataParameters derived;
    const std::wstring formula = node->getFormula().GetString();
    for (size_t i = 0; i < formula.size();) {
        if (!std::iswalpha(formula[i]) && formula[i] != L'_') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < formula.size() && (std::iswalnum(formula[j]) || formula[j] == L'_')) ++j;
        const std::wstring word = formula.substr(i, j - i);
        i = j;
        if (isQuantityKeyword(word)) continue;
        bool known = false;
        for (const auto& p : derived.getParams())
            if (p.mName == word.c_str()) known = true;
        if (known) continue;
        JnDbDataParameters::JnDbParamData p;
        p.mName = word.c_str();
        if (keepExisting)
            for (const auto& old : node->getFormParams().getParams())
                if (old.mName == p.mName) p = old;
        derived.add(p);
    }
    node->setFormParams(derived);
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::addForUpdateEntityMaterialPlies(const KvDbObjectId& id, bool second) {
    if (second) {
        if (!mSecond.contains(id)) mSecond.append(id);
        (void)mFirst.remove(id);
    } else if (!mFirst.contains(id)) {
        mFirst.append(id);
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbExtMaterialStyleManager::updateEntitiesMaterialPlies(bool second) {
    // The plies of the queued objects are recomputed by the material selections; until
    // they exist the queue is only emptied.
    (second ? mSecond : mFirst).removeAll();
    return Korv::eOk;
}
