/// \file The GAEB 2000 writer's frame: the file, header and closing lines, and sections.
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"

#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbAtomicFile.h"
#include "kvdb/KvDbDate.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace {

CString gaeb2000Entry(const wchar_t* pattern, const wchar_t* name, const CString& value) {
    CString line;
    line.Format(pattern, name, value.GetString());
    return line;
}

} // namespace

JnUiGaeb2000Output::JnUiGaeb2000Output() : JnUiGaebBillOutput(L"GAEB 2000") {}

JnUiGaeb2000Output::~JnUiGaeb2000Output() = default;

void JnUiGaeb2000Output::put(const CString& text) { file->writeText(text.GetString()); }

bool JnUiGaeb2000Output::beginDocument(const CString& path) {
    // The bill is written to a temporary file of its own beside the path and
    // renamed over it only when complete: a write that breaks off, a full disk
    // or a kill leaves the old bill, never a part of the new one.
    const std::string native = kv::WinPath::toNative(path.GetString());
    replacement = std::make_unique<kvdb::FileReplacement>(native);
    try {
        // A bill another program holds open without sharing writes is not replaced.
        DWORD shareError = 0;
        if (!kvwin::mayReplace(native, shareError)) throw new CFileException(CFileException::sharingViolation);
        if (replacement->begin() != Korv::eOk) throw new CFileException(CFileException::accessDenied);
        const std::wstring temporary = kv::WinPath::toWindows(replacement->temporaryPath());
        file = std::make_unique<KvCFile>(temporary.c_str(), CFile::modeCreate | CFile::modeWrite);
        file->setEncoding(KvCFile::kAnsi);
        (void)file->writeBom();
    } catch (CFileException* error) {
        error->Delete();
        file.reset();
        replacement.reset();
        writeFailed = true;
        return false;
    }
    return true;
}

void JnUiGaeb2000Output::endDocument(const CString& path, bool completed) {
    try {
        if (completed) file->Close();
        else file->Abort();
    } catch (CFileException* error) {
        error->Delete();
        success = false;
        completed = false;
    }
    file.reset();
    if (!completed) {
        // The old bill stays; the caller names this one as not written.
        replacement.reset();
        success = false;
        writeFailed = true;
        return;
    }
    if (success) {
        if (replacement->commit() != Korv::eOk) {
            success = false;
            writeFailed = true;
        }
        replacement.reset();
        return;
    }
    replacement.reset();
    // A complete file without positions is no bill: an older one goes too.
    try {
        CFile::Remove(path.GetString());
    } catch (CFileException* error) {
        error->Delete();
    }
}

void JnUiGaeb2000Output::writeClosing() {
    if (measuring()) return;
    put(L"\r\n  #end[LV]");
    put(L"\r\n #end[Vergabe]");
    put(L"\r\n#end[GAEB]");
}

void JnUiGaeb2000Output::beginSection(CString oz, CString caption, CString extra) {
    // One more blank per outline level, whatever the widths of the levels.
    int depth = 0;
    for (int length = 0; depth < JnUiGaebOutputManager::OutlineBreakdown::kLevels && length < oz.GetLength(); ++depth)
        length += outline.levels[depth];
    CString indent = L"\r\n";
    for (int i = 0; i < 2 + depth; ++i) indent += L' ';
    put(indent + L"#begin[LVBereich]");
    put(indent + L" [OZ]" + oz + L"[end]");
    while (!extra.IsEmpty() && extra.Right(1) == L"\n") extra.Truncate(extra.GetLength() - 1);
    CString block;
    if (!extra.IsEmpty()) {
        extra.Replace(L"\n", (indent + L" ").GetString());
        block = indent + extra;
    }
    put(indent + L" [Bez]" + caption + block + L"[end]");
}

void JnUiGaeb2000Output::openSection(int depth, int number, const CString& caption, const CString& extra, bool items) {
    if (measuredSection(depth, number, caption)) return;
    sectionOz[depth] =
        sectionOz[depth - 1] + JnUiGaebOutputManager::formatOutlineLevel(number, outline.levels[depth - 1]);
    beginSection(sectionOz[depth], caption, extra);
    // Positions stand at the item level only, so their section's number is complete.
    if (items) subAreaOz = sectionOz[depth];
}

void JnUiGaeb2000Output::closeSection(int depth, bool itemSection) {
    if (measuring()) return;
    // Sub-area and catalogue sections close at one depth, wherever they opened.
    CString line = L"\r\n";
    for (int i = 0; i < (itemSection ? 7 : depth + 2); ++i) line += L' ';
    put(line + L"#end[LVBereich]");
}

CString JnUiGaeb2000Output::descriptionIndent() const { return L"  "; }

CString JnUiGaeb2000Output::furnishingName(const QzQuantitiesData& record) const { return record.notes; }

bool JnUiGaeb2000Output::roofEdgesTimesCount() const { return false; }

void JnUiGaeb2000Output::writeHeader() {
    if (measuring()) return;
    KvDbDate now;
    now.getLocalTime();
    CString date, time;
    date.Format(L"%.2d.%.2d.%.4d", now.day(), now.month(), now.year());
    time.Format(L"%.2d:%.2d", now.hour(), now.minute());
    const wchar_t* two = L"\r\n  [%s]%s[end]";
    put(L"#begin[GAEB]");
    put(L"\r\n #begin[GAEBInfo]");
    put(gaeb2000Entry(two, L"Version", L"1.2"));
    put(gaeb2000Entry(two, L"VersMon", L"3"));
    put(gaeb2000Entry(two, L"VersJahr", L"2002"));
    put(gaeb2000Entry(two, L"Datum", date));
    put(gaeb2000Entry(two, L"Uhrzeit", time));
    put(gaeb2000Entry(two, L"ProgName", zeva::gaebui::dbText(5220)));
    put(gaeb2000Entry(two, L"Zeichensatz", L"ANSI"));
    put(L"\r\n #end[GAEBInfo]");
    put(L"\r\n #begin[PrjInfo]");
    put(gaeb2000Entry(two, L"Name", settings.projectName));
    CString currency = settings.currency.Left(3);
    currency.MakeUpper();
    CString currencyName = settings.currency.Mid(3);
    currencyName.Trim();
    if (currencyName.IsEmpty()) currencyName = currency;
    put(gaeb2000Entry(two, L"Wae", currency));
    put(gaeb2000Entry(two, L"WaeBez", currencyName));
    put(L"\r\n #end[PrjInfo]");
    put(L"\r\n #begin[Vergabe]");
    put(gaeb2000Entry(L"\r\n  [%s]%s[end]", L"DP", settings.phase.Right(2)));
    if (settings.ownerAddress) {
        static const wchar_t* const names[12] = {L"Name1",        L"Name2",   L"Name3", L"Name4",
                                                 L"Strasse",      L"PLZ",     L"Ort",   L"LandBez",
                                                 L"AnsprPartner", L"Telefon", L"Fax",   L"Email"};
        put(L"\r\n  #begin[AG]");
        put(L"\r\n   #begin[Adresse]");
        for (int i = 0; i < 12; ++i) put(gaeb2000Entry(L"\r\n    [%s]%s[end]", names[i], settings.ownerField(i)));
        put(L"\r\n   #end[Adresse]");
        put(L"\r\n  #end[AG]");
    }
    put(L"\r\n  #begin[LV]");
    put(L"\r\n   #begin[LVInfo]");
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Name", L"2006-001"));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Bez", zeva::gaebui::text(mode == 3 ? 5245 : 5244)));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"Datum", date));
    put(gaeb2000Entry(L"\r\n    [%s]%s[end]", L"KurzLang", L"1"));
    static const unsigned partCaptions[5] = {5263, 5231, 5264, 5229, 5232};
    static const unsigned roomCaptions[5] = {5230, 5234, 5233, 5229, 5232};
    const wchar_t* five = L"\r\n     [%s]%s[end]";
    for (int level = 0; level < 5; ++level) {
        put(L"\r\n    #begin[LVGlied]");
        put(gaeb2000Entry(five, L"Typ", L"LVStufe"));
        put(gaeb2000Entry(five, L"Bez", zeva::gaebui::text(mode == 3 ? roomCaptions[level] : partCaptions[level])));
        CString width;
        width.Format(L"%d", outline.levels[level]);
        put(gaeb2000Entry(five, L"Laenge", width));
        put(L"\r\n    #end[LVGlied]");
    }
    put(L"\r\n    #begin[LVGlied]");
    put(gaeb2000Entry(five, L"Typ", L"Position"));
    CString itemWidth;
    itemWidth.Format(L"%d", outline.item);
    put(gaeb2000Entry(five, L"Laenge", itemWidth));
    put(L"\r\n    #end[LVGlied]");
    put(L"\r\n    #begin[LVGlied]");
    put(gaeb2000Entry(five, L"Typ", L"Index"));
    put(gaeb2000Entry(five, L"Laenge", L"1"));
    put(L"\r\n    #end[LVGlied]");
    put(L"\r\n   #end[LVInfo]");
}
