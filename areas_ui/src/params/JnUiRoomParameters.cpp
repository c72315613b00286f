/// \file The room-parameter table and the room-number stepping.
#include "ZevaAreasUi/JnUiRoomParameters.h"

#include <string>

#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntSupport.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"
#include "mfcx/CFile.h"

namespace {

struct EditionFiles {
    const wchar_t* registryValue;
    const wchar_t* german;
    const wchar_t* english;
    const wchar_t* germanRow;
    const wchar_t* englishRow;
};

// Indexed by the edition: 0 = 1987, 1 = 2005, 2 = 2016.
const EditionFiles kEditions[] = {
    {L"Room parameters file old 1987", L"Trelvo_Flaechenzuordnung_alt_1987.txt", L"Trelvo_Areas_old_1987.txt",
     L"STANDARD,Wohnen/Schlafen,100,NF,1-Wohnen und Aufenthalt,HNF1,a,Standard",
     L"STANDARD,Living/Sleeping,100,MAIN,1-Living/Residence,MAIN1,a,Standard"},
    {L"Room parameters file old 2005", L"Trelvo_Flaechenzuordnung_alt_2005.txt", L"Trelvo_Areas_old_2005.txt",
     L"STANDARD,Wohnen/Schlafen,100,NF,1-Wohnen und Aufenthalt,NF,a,Standard",
     L"STANDARD,Living/Sleeping,100,MAIN,1-Living/Residence,MAIN,a,Standard"},
    {L"Room parameters file", L"Trelvo_Flaechenzuordnung.txt", L"Trelvo_Areas.txt",
     L"STANDARD,Wohnen/Schlafen,100,NUF,1-Wohnen und Aufenthalt,Regelfall (R),Standard",
     L"STANDARD,Living/Sleeping,100,MAIN,1-Living/Residence,Regular case (R),Standard"},
};

const EditionFiles& editionFiles(int collectionType) {
    return kEditions[collectionType >= 0 && collectionType <= 2 ? collectionType : 2];
}

bool germanInterface() { return QzRegistry_::get_current_language_abreviation().CompareNoCase(L"Deu") == 0; }

CString trimRight(const CString& line) {
    std::wstring s = line.GetString();
    while (!s.empty() && (s.back() == L' ' || s.back() == L'\t' || s.back() == L'\r' || s.back() == L'\n' ||
                          s.back() == L'\v' || s.back() == L'\f'))
        s.pop_back();
    return CString(s.c_str());
}

// Column 3: at most three characters, and no more than "100".
CString percentage(const CString& field) {
    CString cut = field.Left(3);
    if (cut.GetLength() == 3) {
        const unsigned long value = std::wcstoul(cut.GetString(), nullptr, 10);
        if (static_cast<unsigned short>(value) > 100) cut = L"100";
    }
    return cut;
}

// Column 7 of the 2016 edition: "Regelfall (R)" gives "R".
CString sector2016(const CString& field) {
    const int close = field.Find(L')');
    return close > 0 ? CString(field[close - 1]) : field;
}

// Decimal-string arithmetic, so that runs of any length count correctly.
std::wstring increment(std::wstring digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == L'9') digits[i--] = L'0';
    if (i < 0) digits.insert(digits.begin(), L'1');
    else ++digits[i];
    return digits;
}

std::wstring decrement(std::wstring digits) {
    int i = static_cast<int>(digits.size()) - 1;
    while (i >= 0 && digits[i] == L'0') digits[i--] = L'9';
    if (i >= 0) --digits[i];
    const size_t first = digits.find_first_not_of(L'0');
    return first == std::wstring::npos ? std::wstring() : digits.substr(first);
}

} // namespace

JnUiRoomParameters::JnUiRoomParameters()
    : mCollectionType(static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType())) {
    CString path;
    if (!findParametersFile(path)) {
        setDefaultRow();
        return;
    }
    const int slash = path.ReverseFind(L'\\');
    const CString fileName = slash >= 0 ? path.Mid(slash + 1) : path;
    KvCFile file;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareDenyWrite)) {
        CString message;
        message.Format(zeva::areas::qntDbText(10425).GetString(), fileName.GetString(), L"");
        kvutPrintf(L"%s", message.GetString());
        setDefaultRow();
        return;
    }
    file.setFoldCrLf(false);
    file.setDecodeEscapes(false);
    std::wstring content;
    wchar_t chunk[255];
    for (UINT n = file.readChars(chunk, 255); n > 0; n = file.readChars(chunk, 255)) content.append(chunk, n);
    content += L'\n';
    file.Close();
    if (parse(CString(content.c_str())) == 0) {
        CString message;
        message.Format(zeva::areas::qntDbText(4009).GetString(), fileName.GetString());
        kvutPrintf(L"%s", message.GetString());
        setDefaultRow();
    }
}

JnUiRoomParameters::JnUiRoomParameters(int collectionType, const CString& text) : mCollectionType(collectionType) {
    if (parse(text + L"\n") == 0) setDefaultRow();
}

JnUiRoomParameters::~JnUiRoomParameters() = default;

bool JnUiRoomParameters::findParametersFile(CString& path) const {
    const EditionFiles& files = editionFiles(mCollectionType);
    const wchar_t* builtIn = germanInterface() ? files.german : files.english;
    path = qnt::supportFilePath(files.registryValue, builtIn).c_str();
    if (!path.IsEmpty() && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES) return true;
    CString message;
    message.Format(zeva::areas::qntDbText(4007).GetString(), builtIn);
    kvutPrintf(L"%s", message.GetString());
    return false;
}

bool JnUiRoomParameters::nextField(CString& field, CString& rest, FieldPosition position) {
    if (position != kFirst) {
        const int comma = rest.Find(L',');
        if (comma < 0) return false;
        rest = rest.Mid(comma + 1);
    }
    if (position == kLast) {
        field = rest;
    } else {
        const int comma = rest.Find(L',');
        if (comma < 0) return false;
        field = rest.Left(comma);
    }
    return !field.IsEmpty();
}

void JnUiRoomParameters::append(int column, const CString& field) {
    QzArray<CString>* columns[] = {&descriptions,   &roomTypes,    &percentages, &usageTypes,
                                   &detailedUsages, &nfaDivisions, &sectors,     &materialStyles};
    CString value = field;
    if (column == 2) value = percentage(field);
    if (column == 6 && mCollectionType == 2) value = sector2016(field);
    columns[column]->Add(value);
}

void JnUiRoomParameters::truncate(int rows) {
    for (QzArray<CString>* c : {&descriptions, &roomTypes, &percentages, &usageTypes, &detailedUsages, &nfaDivisions,
                                &sectors, &materialStyles})
        if (c->GetSize() > rows) c->SetSize(rows);
}

bool JnUiRoomParameters::parseRow(const CString& line, int& complete) {
    // The 2016 edition has no net-floor-area division: its seven fields fill
    // columns 1 to 5, 7 and 8, and column 6 gets an empty text.
    const bool edition2016 = mCollectionType == 2;
    const int fields = edition2016 ? 7 : 8;
    CString rest = line;
    for (int i = 0; i < fields; ++i) {
        CString field;
        const FieldPosition position = i == 0 ? kFirst : (i == fields - 1 ? kLast : kMiddle);
        if (!nextField(field, rest, position)) return false;
        const int column = edition2016 && i >= 5 ? i + 1 : i;
        append(column, field);
        if (edition2016 && i == 4) append(5, CString());
    }
    ++complete;
    return true;
}

int JnUiRoomParameters::parse(const CString& text) {
    int complete = 0;
    int start = 0;
    const int length = text.GetLength();
    while (start < length) {
        int end = text.Find(L'\n', start);
        if (end < 0) end = length;
        const CString line = trimRight(text.Mid(start, end - start));
        start = end + 1;
        if (line.IsEmpty() || line[0] == L'*' || line[0] == L'~') continue;
        if (!parseRow(line, complete)) break;
    }
    truncate(complete);
    return complete;
}

void JnUiRoomParameters::setDefaultRow() {
    const EditionFiles& files = editionFiles(mCollectionType);
    int complete = 0;
    (void)parseRow(CString(germanInterface() ? files.germanRow : files.englishRow), complete);
    truncate(complete);
}

bool isRoomNumberDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool containsDigit(const CString& text) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (isRoomNumberDigit(text[i])) return true;
    return false;
}

CString stepRoomNumber(CString& number, bool decrement) {
    if (!containsDigit(number)) return CString();
    const std::wstring text = number.GetString();
    size_t end = text.size();
    while (!isRoomNumberDigit(text[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && isRoomNumberDigit(text[begin - 1])) --begin;
    const std::wstring run = text.substr(begin, end - begin);
    const size_t firstNonZero = run.find_first_not_of(L'0');
    size_t zeros = firstNonZero == std::wstring::npos ? run.size() : firstNonZero;
    const std::wstring value = firstNonZero == std::wstring::npos ? std::wstring() : run.substr(firstNonZero);
    std::wstring next;
    if (!decrement) next = increment(value.empty() ? L"0" : value);
    else next = value.size() > 1 || (value.size() == 1 && value[0] > L'1') ? ::decrement(value) : value;
    if (next.empty()) next = L"0";
    if ((next == L"10" || next == L"100") && zeros > 0) --zeros;
    const std::wstring result = text.substr(0, begin) + std::wstring(zeros, L'0') + next + text.substr(end);
    number = result.c_str();
    return number;
}
