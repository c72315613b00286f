// A framework application's settings section read in drawing units.
#include "qelbase/QelRegistrySection.h"

#include <cmath>
#include <cwchar>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/registry.h"
#include "mfcx/CString.h"
#include "qelbase/QelApp.h"
#include "qelbase/QelUnit.h"

QelRegistrySection::QelRegistrySection(KvDbDatabase* db, QelAppMox* app, const wchar_t* section)
    : mDb(db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase()) {
    const QelAppSettings fallback(L"Qel", L"Framework");
    const QelAppSettings* settings = app != nullptr && app->settings() != nullptr ? app->settings() : &fallback;
    mKey = settings->keyPath();
    if (section != nullptr && *section != 0) mKey += std::wstring(L"\\") + section;
}

QelRegistrySection::~QelRegistrySection() = default;

int QelRegistrySection::isImperial() const {
    const int unit = QelUnit::linearUnitOf(mDb);
    return unit == QelUnit::kInch || unit == QelUnit::kFoot ? 1 : 0;
}

bool QelRegistrySection::setUnitCode(int unitCode) {
    if (QelUnit::unitsPerMeter(unitCode) <= 0.0) return false;
    mUnit = unitCode;
    return true;
}

double QelRegistrySection::toDrawing() const {
    const double drawing = QelUnit::unitsPerMeter(QelUnit::linearUnitOf(mDb));
    const double stored = QelUnit::unitsPerMeter(mUnit);
    return drawing > 0.0 && stored > 0.0 ? drawing / stored : 1.0;
}

double QelRegistrySection::readReal(const wchar_t* name, double defaultValue) const {
    double value = defaultValue;
    HKEY key = nullptr;
    if (name != nullptr && RegOpenKeyExW(HKEY_CURRENT_USER, mKey.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        wchar_t buf[64] = {};
        DWORD type = 0, bytes = sizeof(buf) - sizeof(wchar_t);
        if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes) == ERROR_SUCCESS &&
            type == REG_SZ) {
            wchar_t* end = nullptr;
            const double parsed = std::wcstod(buf, &end);
            if (end != buf && std::isfinite(parsed)) value = parsed; // a text that is no number keeps the default
        }
        RegCloseKey(key);
    }
    return value * toDrawing();
}

bool QelRegistrySection::writeReal(const wchar_t* name, double value) {
    if (name == nullptr || !std::isfinite(value)) return false;
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, mKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    wchar_t buf[64] = {};
    std::swprintf(buf, 64, L"%.17g", value / toDrawing());
    const DWORD bytes = static_cast<DWORD>((std::wcslen(buf) + 1) * sizeof(wchar_t));
    const LSTATUS st = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(buf), bytes);
    RegCloseKey(key);
    return st == ERROR_SUCCESS;
}
