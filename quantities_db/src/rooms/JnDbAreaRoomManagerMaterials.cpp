/// \file The materials file of the area-room manager: a text file that maps
/// the name of a surface material style to up to four groups of material
/// names. Read anew on every call; nothing is cached.
#include <algorithm>
#include <array>
#include <cwctype>
#include <vector>

#include "ZevaBaseDb/QzRegistry.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/transcript.h"
#include "kvwin/files.h"

namespace {

constexpr int kMaxGroups = 4;
constexpr int kMaxNamesPerGroup = 5;
/// No useful line comes near this; a longer one is a damaged file and is
/// dropped without ever being held whole.
constexpr std::size_t kMaxLineLength = 4096;

/// Message texts of the module.
constexpr unsigned kFileMissing = 4007;
constexpr unsigned kFileUnreadable = 4008;
constexpr unsigned kKeyMissing = 4011;
constexpr unsigned kPlaceholder = 5044;

using Groups = std::array<std::vector<std::wstring>, kMaxGroups>;

void printText(unsigned id, const wchar_t* a = nullptr, const wchar_t* b = nullptr) {
    const std::wstring format = qnt::moduleText(id);
    if (!format.empty()) kvutPrintf(format.c_str(), a ? a : L"", b ? b : L"");
}

bool addNameOnce(std::vector<std::wstring>& list, const std::wstring& name) {
    if (name.empty() || std::find(list.begin(), list.end(), name) != list.end()) return false;
    list.push_back(name);
    return true;
}

/// Splits a data line into its key and groups; false for a comment or a line without data.
bool parseLine(std::wstring line, std::wstring& key, Groups& groups) {
    while (!line.empty() && std::iswspace(line.back())) line.pop_back();
    if (line.empty() || line[0] == L'*' || line[0] == L'~') return false;
    const size_t comma = line.find(L',');
    if (comma == std::wstring::npos || comma + 1 >= line.size()) return false;
    key = line.substr(0, comma);
    for (auto& g : groups) g.clear();
    size_t start = comma + 1;
    for (int g = 0; g < kMaxGroups && start <= line.size(); ++g) {
        size_t bar = line.find(L'|', start);
        if (bar == std::wstring::npos) bar = line.size();
        const std::wstring group = line.substr(start, bar - start);
        size_t from = 0;
        for (int n = 0; n < kMaxNamesPerGroup && from <= group.size(); ++n) {
            size_t sep = group.find(L',', from);
            if (sep == std::wstring::npos) sep = group.size();
            const std::wstring name = group.substr(from, sep - from);
            if (!name.empty()) groups[g].push_back(name);
            from = sep + 1;
        }
        start = bar + 1;
    }
    return true;
}

bool equalNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(x) == std::towlower(y);
           });
}

} // namespace

bool JnDbAreaRoomDataManagerImp::getMaterialsFile(CString& path) {
    const CString& language = QzRegistry_::get_current_language_abreviation();
    const std::wstring defaultName =
        language.CompareNoCase(L"Deu") == 0 ? L"Trelvo_Materialien.txt" : L"Trelvo_Materials.txt";
    const std::wstring found = qnt::supportFilePath(L"Materials file", defaultName);
    path = found.c_str();
    if (found.empty() || GetFileAttributesW(found.c_str()) == INVALID_FILE_ATTRIBUTES) {
        printText(kFileMissing, defaultName.c_str());
        return false;
    }
    return true;
}

/// Hands every data line of the materials file to `onData`; false when the
/// file is missing or cannot be read (with the message).
static bool forEachMaterialsLine(JnDbAreaRoomManager& manager,
                                 const std::function<void(const std::wstring&, const Groups&)>& onData) {
    CString path;
    if (!manager.getMaterialsFile(path)) return false;
    std::vector<int> dropped;
    const Korv::ErrorStatus es =
        qnt::readTextLines(path.GetString(), kMaxLineLength, [&](const std::wstring& line, int number, bool tooLong) {
            if (tooLong) {
                dropped.push_back(number);
                return;
            }
            std::wstring key;
            Groups groups;
            if (parseLine(line, key, groups)) onData(key, groups);
        });
    if (es != Korv::eOk) {
        printText(kFileUnreadable, path.GetString());
        return false;
    }
    for (int number : dropped) {
        CString where;
        where.Format(L"(line %d)", number);
        printText(kFileUnreadable, path.GetString(), where.GetString());
    }
    return true;
}

bool JnDbAreaRoomDataManagerImp::getMaterial(const CString& key, CString& group1, CString& group2, CString& group3,
                                             CString& group4) {
    const std::wstring placeholder = qnt::moduleText(kPlaceholder);
    CString* outputs[kMaxGroups] = {&group1, &group2, &group3, &group4};
    for (CString* out : outputs) *out += placeholder.c_str();
    // A surface without a material style asks with an empty key: it simply has
    // no materials, which is not worth a message on every room calculation.
    if (key.IsEmpty()) return false;

    Groups lists;
    bool found = false;
    const std::wstring wanted = key.GetString();
    if (!forEachMaterialsLine(*this, [&](const std::wstring& lineKey, const Groups& groups) {
            if (!equalNoCase(lineKey, wanted)) return;
            found = true;
            for (int g = 0; g < kMaxGroups; ++g)
                for (const std::wstring& name : groups[g]) addNameOnce(lists[g], name);
        }))
        return false;
    if (!found) {
        printText(kKeyMissing, key.GetString());
        return false;
    }
    for (int g = 0; g < kMaxGroups; ++g) {
        std::wstring joined;
        for (size_t i = 0; i < lists[g].size(); ++i) joined += (i ? L"," : L"") + lists[g][i];
        *outputs[g] = joined.c_str();
    }
    return true;
}

bool JnDbAreaRoomDataManagerImp::readMaterials(QzArray<CString>& names, bool sorted) {
    const CString placeholder = qnt::moduleText(kPlaceholder).c_str();
    auto holds = [&names](const CString& name) {
        for (int i = 0; i < names.GetSize(); ++i)
            if (names[i] == name) return true;
        return false;
    };
    if (!holds(placeholder)) names.Add(placeholder);
    if (!forEachMaterialsLine(*this, [&](const std::wstring&, const Groups& groups) {
            for (const auto& group : groups)
                for (const std::wstring& name : group)
                    if (!holds(name.c_str())) names.Add(CString(name.c_str()));
        }))
        return false;
    if (sorted) {
        std::vector<CString> list;
        for (int i = 0; i < names.GetSize(); ++i) list.push_back(names[i]);
        std::stable_sort(list.begin(), list.end(), &JnDbAreaRoomDataManagerImp::compareNamesNoCase);
        for (int i = 0; i < names.GetSize(); ++i) names[i] = list[static_cast<size_t>(i)];
    }
    return true;
}
