/// \file The work-positions file (currencies, quantity units, formulas, keyword
/// translations), currency conversion, unique internal codes and the default name of
/// the outside-materials catalogue.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "ZevaGaebExportDb/ZevaDbAppGaebExport.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvbase/Clock.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "mfcx/CFile.h"
#include "core/ZevaGaebExportDbModule.h"

namespace {

const wchar_t* const kWorkPositionsKey = L"Work Positions file";
const wchar_t* const kWorkPositionsName = L"Trelvo_Leistungspositionen.txt";

/// The application folder of the tender module, as the framework reports it.
CString applicationFolder() {
    ZevaDbAppGaebExport* app = ZevaDbAppGaebExport::getApp();
    return app != nullptr ? CString(app->appFolder().c_str()) : CString();
}

void message(int id, const wchar_t* first, const wchar_t* second = L"") {
    const CString format = JnDbUtils::loadText(id);
    if (format.IsEmpty()) return;
    kvutPrintf((L"\n" + std::wstring(format.GetString())).c_str(), first, second);
}

/// Message texts of a damaged work-positions file.
constexpr int kFileDamaged = 4009;    // "... %s ist beschädigt: %s"
constexpr int kFileEmpty = 4010;      // "sie ist leer"
constexpr int kLineHasNul = 4011;     // "Zeile %d enthält ein NUL-Zeichen"
constexpr int kLineTooLong = 4012;    // "Zeile %d ist länger als %d Zeichen"
constexpr int kSectionMissing = 4013; // "der Abschnitt %s fehlt"
/// No line of the file comes near this; a longer one is damage, not data.
constexpr int kMaxLineLength = 4096;

CString formatted(int id, const wchar_t* text) {
    CString out;
    out.Format(JnDbUtils::loadText(id).GetString(), text);
    return out;
}

CString formatted(int id, int line, int limit = 0) {
    CString out;
    out.Format(JnDbUtils::loadText(id).GetString(), line, limit);
    return out;
}

/// The lines of one section: from its first header to the next line beginning with "*".
QzArray<CString> sectionLines(const QzArray<CString>& lines, const wchar_t* header) {
    QzArray<CString> out;
    INT_PTR i = 0;
    while (i < lines.GetSize() && lines[i] != header) ++i;
    for (++i; i < lines.GetSize(); ++i) {
        const CString& line = lines[i];
        if (!line.IsEmpty() && line[0] == L'*') break;
        if (line.IsEmpty() || line[0] == L'~') continue;
        out.Add(line);
    }
    return out;
}

/// A rate as the C library reads a decimal number with "." (0 when none).
double readRate(const CString& text) {
    const wchar_t* start = text.GetString();
    std::wstring number;
    const wchar_t* p = start;
    while (*p == L' ' || *p == L'\t') ++p;
    if (*p == L'+' || *p == L'-') number.push_back(*p++);
    while ((*p >= L'0' && *p <= L'9') || *p == L'.') number.push_back(*p++);
    wchar_t* end = nullptr;
    const double value = std::wcstod(number.c_str(), &end);
    return end == number.c_str() ? 0.0 : value;
}

} // namespace

bool JnDbExtMaterialStyleManager::getWorkPositionsFile(CString& path) const {
    QzRegistry_ registry(L"General", KvDb::kForWrite, CString(), false);
    path.Empty();
    if (!registry.getString(kWorkPositionsKey, path)) {
        CString name;
        if (QzRegistry_::getStringFromIniFile(L"GENERAL", kWorkPositionsKey, kWorkPositionsName, name) == 0)
            name = kWorkPositionsName;
        CString folder = applicationFolder();
        // The folder above the application folder: drop the trailing backslash and
        // the last folder's name.
        if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\') folder.Truncate(folder.GetLength() - 1);
        const int cut = folder.ReverseFind(L'\\');
        if (cut >= 0) folder.Truncate(cut);
        if (!folder.IsEmpty()) {
            path = folder + L"\\support\\" + name;
            zeva::remembered(registry.setString(kWorkPositionsKey, path.GetString()));
        }
    }
    if (path.IsEmpty() || !zg::fileExists(path)) {
        message(4007, kWorkPositionsName);
        return false;
    }
    return true;
}

void JnDbExtMaterialStyleManager::readDefaults() {
    mCurrencies.clear();
    mQuantityUnits.RemoveAll();
    mFormulas.RemoveAll();
    mDefaultsDamage.Empty();
    for (auto& entry : mTranslations) entry.second.RemoveAll();
    CString path;
    if (!getWorkPositionsFile(path)) return;
    const CString fileName = path.Mid(std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')) + 1);
    // What the file lacks is said once, naming the file and the first line at fault, and
    // kept for the bill writers: a formula that meets a keyword it cannot translate
    // must not be taken for one that is zero.
    auto damaged = [&](const CString& reason) {
        if (!mDefaultsDamage.IsEmpty()) return;
        mDefaultsDamage.Format(JnDbUtils::loadText(kFileDamaged).GetString(), fileName.GetString(), reason.GetString());
        mDefaultsDamage.TrimRight();
        kvutPrintf(L"\n%s\n", mDefaultsDamage.GetString());
    };
    std::wstring text;
    try {
        KvCFile file;
        if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyNone)) throw 0;
        file.setFoldCrLf(true);
        wchar_t buffer[4096];
        for (UINT n = 0; (n = file.readChars(buffer, 4096)) > 0;) text.append(buffer, n);
        file.Close();
    } catch (...) {
        message(4008, fileName.GetString(), L"");
        mDefaultsDamage.Format(JnDbUtils::loadText(4008).GetString(), fileName.GetString(), L"");
        mDefaultsDamage.TrimRight();
        return;
    }
    const bool empty = text.find_first_not_of(L" \t\r\n") == std::wstring::npos;
    text.push_back(L'\n');
    QzArray<CString> lines;
    int number = 0;
    for (size_t start = 0, end = text.find(L'\n'); end != std::wstring::npos;
         start = end + 1, end = text.find(L'\n', start)) {
        ++number;
        const std::wstring raw = text.substr(start, end - start);
        // A damaged line is left out (as an empty line), the rest of the file still counts.
        if (raw.find(L'\0') != std::wstring::npos) {
            damaged(formatted(kLineHasNul, number));
            lines.Add(CString());
            continue;
        }
        if (raw.size() > static_cast<size_t>(kMaxLineLength)) {
            damaged(formatted(kLineTooLong, number, kMaxLineLength));
            lines.Add(CString());
            continue;
        }
        CString line(raw.c_str());
        line.TrimRight();
        lines.Add(line);
    }
    if (empty) damaged(JnDbUtils::loadText(kFileEmpty));
    bool hasParameters = false;
    for (INT_PTR i = 0; i < lines.GetSize() && !hasParameters; ++i) hasParameters = lines[i] == L"*PARAMETERS";
    if (!hasParameters) damaged(formatted(kSectionMissing, L"*PARAMETERS"));
    for (const CString& line : sectionLines(lines, L"*CURRENCIES")) {
        const int bar = line.Find(L'|');
        if (bar < 0) continue;
        // A name that comes again keeps its first rate.
        mCurrencies.emplace(line.Left(bar), readRate(line.Mid(bar + 1)));
    }
    mQuantityUnits = sectionLines(lines, L"*QUANTITY UNITS");
    mFormulas = sectionLines(lines, L"*FORMULAS");
    for (CString line : sectionLines(lines, L"*PARAMETERS")) {
        line.MakeUpper();
        const int bar = line.Find(L'|');
        if (bar < 0) continue;
        auto keyword = mTranslations.find(line.Left(bar));
        if (keyword == mTranslations.end()) continue;
        const CString pieces = line.Mid(bar + 1) + L",";
        for (int start = 0, comma = pieces.Find(L','); comma >= 0; start = comma + 1, comma = pieces.Find(L',', start))
            if (comma > start) keyword->second.Add(pieces.Mid(start, comma - start));
    }
}

QzArray<CString> JnDbExtMaterialStyleManager::getDefCurrencies() const {
    QzArray<CString> out;
    for (const auto& entry : mCurrencies) out.Add(entry.first);
    return out;
}

CString JnDbExtMaterialStyleManager::getDrawingCurrency() const {
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    if (vars == nullptr) return CString();
    const QzArray<CString>& info = vars->getGAOgaebInfo();
    const CString currency = info.GetSize() > 2 ? info[2] : CString();
    vars->close();
    return currency;
}

bool JnDbExtMaterialStyleManager::getAutoConvertCurrency() const {
    ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead);
    if (vars == nullptr) return true;
    const QzArray<CString>& info = vars->getGAOgaebInfo();
    const bool convert = info.GetSize() < 6 || info[5] == L"1";
    vars->close();
    return convert;
}

bool JnDbExtMaterialStyleManager::convertCurrency(const wchar_t* from, const wchar_t* to, double& price) const {
    const CString source = from ? from : L"", target = to ? to : L"";
    if (source == target) return true;
    double sourceRate = 0.0, targetRate = 0.0;
    for (const auto& entry : mCurrencies) {
        const CString code = entry.first.Left(3);
        if (code == source) sourceRate = entry.second;
        else if (code == target) targetRate = entry.second;
    }
    // Without both rates the price keeps its number (and the caller its currency).
    if (std::fabs(sourceRate) < 1e-10 || std::fabs(targetRate) < 1e-10) return false;
    price = price / sourceRate * targetRate;
    return true;
}

CString JnDbExtMaterialStyleManager::generateUniqueId(int catalogType) {
    if (catalogType < 0 || catalogType > 2 || mCatalog == nullptr) return CString();
    KvDbObjectId entryId;
    KvDbDictionary* named = nullptr;
    if (mCatalog->getNamedObjectsDictionary(named, KvDb::kForRead) == Korv::eOk) {
        // A missing entry leaves the id null, which the counter below checks.
        (void)named->getAt(ZevaDictExtMaterialStyle::mCatNames[catalogType], entryId);
        named->close();
    }
    int32_t counter = 0;
    // The counter is stored back into the entry: it is opened for write, or the next
    // id would repeat this one.
    KvDbObject* entry = nullptr;
    if (!entryId.isNull() && kvdbOpenObject(entry, entryId, KvDb::kForWrite) == Korv::eOk) {
        QzVoDRecordManager& records = QzVoDRecordManager::instance();
        resbuf* chain = nullptr;
        if (records.getXRecord(entry, 0, chain, L"QZ_UNIQUE_ID") == Korv::eOk && chain != nullptr) {
            resbuf* cursor = chain;
            if (records.readInt32(cursor, counter) != Korv::eOk) counter = 0;
        }
        if (chain != nullptr) kvutRelRb(chain);
        ++counter;
        resbuf* item = kvutNewRb(90);
        item->resval.rlong = counter;
        (void)records.setXRecordAt(entry, 0, item, L"QZ_UNIQUE_ID");
        kvutRelRb(item);
        entry->close();
    } else {
        counter = 1;
    }
    const kv::DateTime t = kv::Clock::now();
    CString year;
    year.Format(L"%d", t.year);
    CString id;
    id.Format(L"%.6d.%s%.2d%.2d%.2d%.2d%.2d%.3d", counter, year.Right(2).GetString(), t.month, t.day, t.hour, t.minute,
              t.second, t.millisecond);
    return id;
}

CString JnDbExtMaterialStyleManager::getDefaultMaterialsCatalogName() const {
    QzRegistry_ registry(L"General", KvDb::kForRead, CString(L"GAEB_EXPORT"), false);
    CString name;
    registry.getString(JnDbUtils::getDefaultsIniKey(JnDbUtils::kGAEBExtCatalogPath), name, JnDbUtils::loadText(1022));
    const CString folder = applicationFolder() + L"Catalog\\";
    if (name.Find(folder.GetString()) < 0) name = folder + name;
    return name;
}
