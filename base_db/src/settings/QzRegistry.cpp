// Settings access: key layout, creation and removal of settings keys, the
// product key and the language abbreviation.
#include "ZevaBaseDb/QzRegistry.h"

#include <vector>

#include "SettingsHost.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/files.h"
#include "kvwin/ini.h"

CString QzRegistry_::mLanguageAbrev;

namespace {

REGSAM accessOf(KvDb::OpenMode mode) {
    return mode == KvDb::kForWrite ? static_cast<REGSAM>(KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY)
                                   : static_cast<REGSAM>(KEY_READ);
}

bool foundOnDisk(const CString& windowsPath) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(windowsPath, &data);
    if (h == INVALID_HANDLE_VALUE) return false;
    FindClose(h);
    return true;
}

} // namespace

QzRegistry_::QzRegistry_(CString section, KvDb::OpenMode mode, const CString& iniSection, bool measurementDependent)
    : mMeasurementDep(measurementDependent), mMode(mode), mIniSection(iniSection) {
    const REGSAM access = accessOf(mode);
    if (!mIniSection.IsEmpty()) mIniFile = CString(zeva::settings::frameworkModuleFolder().c_str());
    zeva::settings::DrawingUnits units = zeva::settings::currentDrawingUnits();
    mMeasurement = units.measurement;
    mDrawingUnit = units.linearUnit;
    CString sectionPath = section + (mMeasurement != 0 ? L"\\UNIT_MM" : L"\\UNIT_IN");
    if (!mIniSection.IsEmpty()) mIniFile += mMeasurement != 0 ? L"\\DefaultsIso.ini" : L"\\Defaults.ini";
    createQzKeyModule(sectionPath);
    CString full = CString(get_key_QZ_OPTRA_PATH()) + sectionPath;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, full, 0, access, &key) == ERROR_SUCCESS) mKey = key;
}

QzRegistry_::~QzRegistry_() {
    if (mKey) RegCloseKey(mKey);
}

void QzRegistry_::setMeasurementDep(const bool& dependent) { mMeasurementDep = dependent; }

bool QzRegistry_::createQzKeyModule(const wchar_t* sectionPath) {
    CString path = sectionPath ? sectionPath : L"";
    HKEY probe = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, CString(get_key_QZ_OPTRA_PATH()) + path, 0, KEY_READ, &probe) ==
        ERROR_SUCCESS) {
        RegCloseKey(probe);
        return true;
    }
    // The parts of the section path; the text after the last backslash is
    // always a part, also when it is empty.
    std::vector<CString> parts;
    int start = 0;
    for (int i = 0; i <= path.GetLength(); ++i) {
        if (i == path.GetLength() || path[i] == L'\\') {
            parts.push_back(path.Mid(start, i - start));
            start = i + 1;
        }
    }
    const REGSAM create = KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
    std::vector<HKEY> opened;
    bool ok = true;
    HKEY software = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE", 0, KEY_WRITE, &software) != ERROR_SUCCESS) {
        ok = false;
    } else {
        opened.push_back(software);
        auto step = [&](HKEY parent, const wchar_t* name) -> HKEY {
            HKEY k = nullptr;
            if (RegCreateKeyExW(parent, name, 0, nullptr, REG_OPTION_NON_VOLATILE, create, nullptr, &k, nullptr) !=
                ERROR_SUCCESS)
                return nullptr;
            opened.push_back(k);
            return k;
        };
        HKEY cur = step(software, L"Veltrane");
        if (cur) cur = step(cur, get_key_QZ_OPTRA());
        for (size_t i = 0; cur && i < parts.size(); ++i) cur = step(cur, parts[i]);
        ok = cur != nullptr;
    }
    for (auto it = opened.rbegin(); it != opened.rend(); ++it) RegCloseKey(*it);
    return ok;
}

bool QzRegistry_::removeSubkeys() {
    if (!mKey) return false;
    for (;;) {
        wchar_t name[512];
        DWORD n = 512;
        if (RegEnumKeyExW(mKey, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!DeleteSubKeys(mKey, CString(name) + L"\\")) return false;
    }
    for (;;) {
        wchar_t name[512];
        DWORD n = 512;
        if (RegEnumValueW(mKey, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (RegDeleteValueW(mKey, name) != ERROR_SUCCESS) return false;
    }
    return true;
}

bool QzRegistry_::DeleteSubKeys(HKEY parent, CString subKey) {
    if (RegDeleteKeyW(parent, subKey) == ERROR_SUCCESS) return true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(parent, subKey, 0, KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY, &key) != ERROR_SUCCESS)
        return false;
    for (;;) {
        wchar_t name[512];
        DWORD n = 512;
        if (RegEnumKeyExW(key, 0, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (!DeleteSubKeys(key, CString(name) + L"\\")) {
            RegCloseKey(key);
            return false;
        }
    }
    RegCloseKey(key);
    return RegDeleteKeyW(parent, subKey) == ERROR_SUCCESS;
}

const CString& QzRegistry_::get_current_language_abreviation() {
    if (!mLanguageAbrev.IsEmpty()) return mLanguageAbrev;
    mLanguageAbrev = L"Neu";
    CString folder = CString(zeva::settings::frameworkModuleFolder().c_str()) + L"\\";
    if (foundOnDisk(folder + L"de-DE")) mLanguageAbrev = L"Deu";
    else if (foundOnDisk(folder + L"en-US")) mLanguageAbrev = L"Eng";
    return mLanguageAbrev;
}

const wchar_t* QzRegistry_::get_key_QZ_OPTRA() {
    static const CString key =
        CString(L"Trelvo Extensions") + L"\\R" + L"22" + L"\\" + get_current_language_abreviation() + L"2020";
    return key;
}

const wchar_t* QzRegistry_::get_key_QZ_OPTRA_PATH() {
    static const CString path = CString(L"SOFTWARE\\Veltrane\\") + get_key_QZ_OPTRA() + L"\\";
    return path;
}

const wchar_t* QzRegistry_::get_key_QZ_KORVEX_VERSION_PATH() {
    static const CString root = CString(kvdbHostApplicationServices()->getUserRegistryProductRootKey());
    return root;
}

const wchar_t* QzRegistry_::get_key_QZ_KORVEX_PATH() {
    static const CString parent = [] {
        CString root = get_key_QZ_KORVEX_VERSION_PATH();
        int i = root.ReverseFind(L'\\');
        return i < 0 ? CString() : root.Left(i);
    }();
    return parent;
}

unsigned long QzRegistry_::getStringFromIniFile(const wchar_t* section, const wchar_t* key, const wchar_t* defaultText,
                                                CString& result) {
    CString file = CString(zeva::settings::frameworkModuleFolder().c_str());
    file += zeva::settings::currentDrawingUnits().measurement != 0 ? L"\\DefaultsIso.ini" : L"\\Defaults.ini";
    wchar_t buffer[64];
    DWORD n = GetPrivateProfileStringW(section, key, defaultText, buffer, 64, file);
    if (n != 0) result = buffer;
    return n;
}

HKEY QzRegistry_::openCurrentProfileRegistryKey(unsigned long access) {
    // The host keeps its profile below the user's product key; it exists once the host ran.
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kvdbHostApplicationServices()->getCurrentProfileRegistryKey(), 0, nullptr, 0,
                        static_cast<REGSAM>(access), nullptr, &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}
