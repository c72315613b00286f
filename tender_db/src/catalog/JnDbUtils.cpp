/// \file Helpers of the tender database.
#include "ZevaGaebExportDb/JnDbUtils.h"

#include "kvdb/KvDbDictionary.h"
#include "qelbase/QelRmCString.h"

#include <cwchar>
#include <cwctype>
#include <vector>

#include "kvbase/codepage.h"
#include "kvdb/KvDbObject.h"
#include "kvwin/scrolling.h"
#include "mfcx/controls.h"
#include "mfcx/gdi.h"
#include "qelbase/QelResMgr.h"

namespace JnDbUtils {

namespace {
const wchar_t* const kIniKeys[] = {L"Gaeb_Export", L"ExtCatalogName", L"GAEBExtCatalogPath"};
const wchar_t* const kMessages[] = {L"Programs\\Defaults.ini file is invalid or not exist!",
                                    L"DBD Api library path invalid!",
                                    L"Propertyset definitions and style propertysets created succesfuly."};
const wchar_t* const kStrings[] = {L"Entity", L"Style",   L"DBD - ",   L"",    L"Error",
                                   L"Succes", L"Warning", L"*VARIES*", L"Yes", L"CANCEL"};
} // namespace

const wchar_t* getDefaultsIniKey(int key) { return key >= 0 && key <= 2 ? kIniKeys[key] : nullptr; }
const wchar_t* getMessage(int message) { return message >= 0 && message <= 2 ? kMessages[message] : nullptr; }
const wchar_t* getString(int string) { return string >= 0 && string <= 9 ? kStrings[string] : nullptr; }

void addObjectTypeEntry(KvDbObjectIdArray& ids, QzArray<int>& kinds, const KvDbObjectId& id, int kind) {
    for (int i = 0; i < ids.length() && i < kinds.GetSize(); ++i)
        if (ids[i] == id && kinds[i] == kind) return;
    ids.append(id);
    kinds.Add(kind);
}

void addUniqueIdToArray(const KvDbObjectId& id, KvDbObjectIdArray& ids) {
    if (!ids.contains(id)) ids.append(id);
}

void addUniqueIdArrayToArray(const KvDbObjectIdArray& source, KvDbObjectIdArray& target) {
    for (int i = 0; i < source.length(); ++i) addUniqueIdToArray(source[i], target);
}

void addStrToStr(const wchar_t* text, CString& target, bool dot) {
    if (text == nullptr) return;
    if (!target.IsEmpty()) target += dot ? L"." : L",";
    target += text;
}

void cleanIdArray(KvDbObjectIdArray& ids) {
    for (int i = ids.length() - 1; i >= 0; --i)
        if (ids[i].isNull() || !ids[i].isValid() || ids[i].isErased()) ids.removeAt(i);
}

unsigned char decodeBase64(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<unsigned char>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 255;
}

std::string decodeBase64Bytes(const CString& text) {
    const int length = text.GetLength();
    std::string bytes;
    bytes.reserve(static_cast<size_t>(length) * 3 / 4 + 1);
    for (int i = 0; i + 4 <= length; i += 4) {
        unsigned char v[4];
        wchar_t ch[4];
        for (int k = 0; k < 4; ++k) {
            ch[k] = text[i + k];
            v[k] = decodeBase64(static_cast<char>(ch[k] & 0xFF));
        }
        unsigned char out[3] = {static_cast<unsigned char>((v[0] << 2) | (v[1] >> 4)),
                                static_cast<unsigned char>((v[1] << 4) | (v[2] >> 2)),
                                static_cast<unsigned char>((v[2] << 6) | v[3])};
        if (ch[2] == L'=') out[1] = 0;
        if (ch[3] == L'=') out[2] = 0;
        for (unsigned char b : out) bytes.push_back(static_cast<char>(b));
    }
    const size_t zero = bytes.find('\0');
    if (zero != std::string::npos) bytes.resize(zero);
    return bytes;
}

Korv::ErrorStatus decodeBase64(const CString& text, CString& result) {
    result = kv::decodeCodePage(1252, decodeBase64Bytes(text)).c_str();
    return Korv::eOk;
}

void formatHBOCode(CString& code) {
    const std::wstring s = code.GetString();
    auto separator = [](wchar_t c) { return c == L' ' || c == L',' || c == L'.'; };
    std::vector<std::wstring> parts;
    if (s.find(L' ') == std::wstring::npos) {
        size_t p = 0;
        size_t restStart = std::wstring::npos;
        for (int token = 0; token < 2; ++token) {
            while (p < s.size() && separator(s[p])) ++p;
            if (p >= s.size()) break;
            const size_t start = p;
            while (p < s.size() && !separator(s[p])) ++p;
            parts.push_back(s.substr(start, p - start));
            restStart = p < s.size() ? p + 1 : s.size();
        }
        if (parts.size() == 2 && restStart < s.size()) {
            const std::wstring rest = s.substr(restStart);
            for (size_t i = 0; i < rest.size(); i += 5) {
                std::wstring piece = rest.substr(i, 5);
                const size_t nonZero = piece.find_first_not_of(L'0');
                piece = nonZero == std::wstring::npos ? std::wstring() : piece.substr(nonZero);
                parts.push_back(piece);
            }
        }
    } else {
        size_t p = 0;
        while (p < s.size()) {
            while (p < s.size() && separator(s[p])) ++p;
            if (p >= s.size()) break;
            const size_t start = p;
            while (p < s.size() && !separator(s[p])) ++p;
            parts.push_back(s.substr(start, p - start));
        }
    }
    CString joined;
    bool first = true;
    for (const auto& part : parts) {
        if (!first) joined += L",";
        joined += part.c_str();
        first = false;
    }
    code = joined;
}

bool getRoomQuantityType(int type, CString& text, bool toText) {
    if (!toText) return true;
    if (type < 1 || type > 5) return false;
    text = loadText(5366 + type);
    return true;
}

double stringToDouble(const wchar_t* text) {
    if (text == nullptr) return 0.0;
    return std::wcstod(text, nullptr);
}

int stringToLong(const wchar_t* text) {
    if (text == nullptr) return 0;
    return static_cast<int>(std::wcstol(text, nullptr, 10));
}

void updateListScrollBar(CListBox* list) {
    if (list == nullptr || list->GetSafeHwnd() == nullptr) return;
    ShowScrollBar(list->GetSafeHwnd(), SB_HORZ, TRUE);
    CDC* dc = list->GetDC();
    if (dc == nullptr) return;
    CFont* old = dc->SelectObject(list->GetFont());
    TEXTMETRICW metrics{};
    dc->GetTextMetrics(&metrics);
    int widest = 0;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString text;
        list->GetText(i, text);
        const int width = static_cast<int>(dc->GetTextExtent(text).cx) + 4 * static_cast<int>(metrics.tmAveCharWidth);
        if (width > widest) widest = width;
    }
    list->SetHorizontalExtent(widest);
    dc->SelectObject(old);
    list->ReleaseDC(dc);
}

void addUniqueStrToArray(const wchar_t* text, QelRmCStringArray& list) {
    if (text == nullptr) return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i] == text) return;
    list.append(text);
}

Korv::ErrorStatus getExtDictId(const KvDbObjectId& object, KvDbObjectId& dictionary, bool create) {
    KvDbObject* owner = nullptr;
    if (kvdbOpenObject(owner, object, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    Korv::ErrorStatus es = Korv::eOk;
    dictionary = owner->extensionDictionary();
    if (dictionary.isNull() && create) {
        es = owner->upgradeOpen();
        if (es == Korv::eOk) es = owner->createExtensionDictionary();
        dictionary = owner->extensionDictionary();
    }
    owner->close();
    return es;
}

Korv::ErrorStatus getQelPropertySetsDictId(const KvDbObjectId& parent, KvDbDictionary*& sets, KvDb::OpenMode mode,
                                           bool create) {
    sets = nullptr;
    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, parent, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const wchar_t* const key = L"QEL_PROPERTY_SETS";
    KvDbObjectId id;
    Korv::ErrorStatus es = dict->getAt(key, id);
    if (es == Korv::eKeyAbsent && create) {
        es = dict->upgradeOpen();
        if (es == Korv::eOk) {
            auto* made = new KvDbDictionary();
            es = dict->setAt(key, made, id);
            if (es == Korv::eOk) made->close();
            else delete made;
        }
    }
    dict->close();
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(sets, id, mode);
}

CString loadText(int id) {
    std::wstring text;
    if (!QelResMgr::loadString(L"ZevaGaebExportDb", static_cast<unsigned>(id), text)) return CString();
    return CString(text.c_str());
}

} // namespace JnDbUtils
