// Typed settings values: stored forms, defaults-file fallback, unit scaling.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <limits>

#include "SettingsHost.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvbase/codepage.h"
#include "kvwin/ini.h"
#include "qelbase/QelRmCString.h"

namespace {

// Registry texts are read into a buffer of 512 characters, so every text that
// a write accepts (arrays below 512 characters) reads back whole. A longer
// value reads as missing rather than cut.
constexpr DWORD kTextChars = 512;
// Defaults-file buffers: numbers and booleans 20 characters, texts 1023.
constexpr DWORD kIniNumberChars = 20;
constexpr DWORD kIniTextChars = 1023;
// Arrays are stored only when their joined text is shorter than this.
constexpr int kMaxArrayText = 512;

CString wide(const char* name) { return CString(name); } // ANSI code page

// The C conversions of wide text: leading blanks, sign, digits; 0 when nothing converts.
int64_t toInteger(const CString& text) {
    errno = 0;
    long long v = std::wcstoll(text, nullptr, 10);
    return static_cast<int64_t>(v);
}

double toDouble(const CString& text) { return std::wcstod(text, nullptr); }

// Real to integer of the target range: toward zero, clamped at the range ends
// (NaN gives 0), never undefined.
template <typename T>
T clampToward(double v) {
    if (std::isnan(v)) return 0;
    double t = std::trunc(v);
    if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(t);
}

template <typename T>
T clampInteger(int64_t v) {
    if (v < std::numeric_limits<T>::min()) return std::numeric_limits<T>::min();
    if (v > std::numeric_limits<T>::max()) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}

template <typename F>
void splitDollar(const CString& text, F&& each) {
    int start = 0;
    for (int i = 0; i <= text.GetLength(); ++i) {
        if (i == text.GetLength() || text[i] == L'$') {
            each(text.Mid(start, i - start));
            start = i + 1;
        }
    }
}

template <typename Array>
void appendTexts(const CString& text, Array& values) {
    splitDollar(text, [&](const CString& part) { values.Add(part); });
}

} // namespace

// ---- helpers

bool QzRegistry_::readText(const wchar_t* name, CString& text) const {
    if (!mKey) return false;
    // One query does: a missing value, another type and a text longer than the buffer all fail it.
    DWORD type = 0;
    wchar_t buffer[kTextChars] = {};
    DWORD size = sizeof buffer;
    if (RegQueryValueExW(mKey, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return false;
    size_t chars = size / sizeof(wchar_t);
    buffer[chars < kTextChars ? chars : kTextChars - 1] = 0;
    text = buffer;
    return true;
}

CString QzRegistry_::readIni(const wchar_t* name, const CString& defaultText, DWORD bufferChars) const {
    if (mIniFile.IsEmpty()) return defaultText;
    std::wstring buffer(bufferChars, L'\0');
    DWORD n = GetPrivateProfileStringW(mIniSection, name, defaultText, &buffer[0], bufferChars, mIniFile);
    return CString(buffer.c_str(), static_cast<int>(n));
}

bool QzRegistry_::writeText(const wchar_t* name, const CString& text) {
    if (!mKey) return false;
    return RegSetValueExW(mKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.GetString()),
                          static_cast<DWORD>((text.GetLength() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

double QzRegistry_::scaleFactor(bool toStored) const {
    const int stored = mMeasurement != 0 ? zeva::settings::kUnitMillimetre : zeva::settings::kUnitInch;
    if (mDrawingUnit == stored) return 1.0;
    return toStored ? zeva::settings::unitFactor(mDrawingUnit, stored)
                    : zeva::settings::unitFactor(stored, mDrawingUnit);
}

// ---- reads

bool QzRegistry_::getBool(const wchar_t* name, bool& value, const CString& defaultText) const {
    if (mKey) {
        DWORD type = 0, number = 0, size = sizeof number;
        if (RegQueryValueExW(mKey, name, nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) == ERROR_SUCCESS &&
            type == REG_DWORD && size == sizeof number) {
            value = number == 1;
            return true;
        }
    }
    CString text = readIni(name, defaultText, kIniNumberChars);
    value = !(text == L"FALSE" || text == L"0");
    return true;
}

bool QzRegistry_::getShort(const wchar_t* name, short& value, const CString& defaultText) const {
    CString text;
    if (!readText(name, text)) text = readIni(name, defaultText, kIniNumberChars);
    int64_t v = toInteger(text);
    value = mMeasurementDep ? clampToward<short>(static_cast<double>(v) * scaleFactor(false)) : clampInteger<short>(v);
    return true;
}

bool QzRegistry_::getLong(const wchar_t* name, long& value, const CString& defaultText) const {
    CString text;
    if (!readText(name, text)) text = readIni(name, defaultText, kIniNumberChars);
    int64_t v = toInteger(text);
    // a long of the settings is 32 bits wide
    value =
        mMeasurementDep ? clampToward<int32_t>(static_cast<double>(v) * scaleFactor(false)) : clampInteger<int32_t>(v);
    return true;
}

bool QzRegistry_::getDouble(const wchar_t* name, double& value, const CString& defaultText) {
    CString text;
    if (!readText(name, text)) text = readIni(name, defaultText, kIniNumberChars);
    double v = toDouble(text);
    value = mMeasurementDep ? v * scaleFactor(false) : v;
    return true;
}

bool QzRegistry_::getString(const wchar_t* name, CString& value) const {
    CString text;
    if (!readText(name, text)) return false;
    value = text;
    return true;
}

bool QzRegistry_::getString(const wchar_t* name, CString& value, const CString& defaultText) const {
    CString text;
    if (!readText(name, text)) text = readIni(name, defaultText, kIniTextChars);
    value = text;
    return true;
}

bool QzRegistry_::getIntArray(const wchar_t* name, KvArray<int>& values) const {
    CString text;
    if (!readText(name, text)) return false;
    splitDollar(text, [&](const CString& part) { values.append(clampInteger<int32_t>(toInteger(part))); });
    return true;
}

bool QzRegistry_::getDoubleArray(const wchar_t* name, KvArray<double>& values) const {
    CString text;
    if (!readText(name, text)) return false;
    splitDollar(text, [&](const CString& part) { values.append(toDouble(part)); });
    return true;
}

bool QzRegistry_::getStringArray(const wchar_t* name, QzArray<CString>& values) const {
    CString text;
    if (!readText(name, text)) return false;
    appendTexts(text, values);
    return true;
}

bool QzRegistry_::getStringArray(const wchar_t* name, CStringArray& values) const {
    CString text;
    if (!readText(name, text)) return false;
    appendTexts(text, values);
    return true;
}

// ---- writes

bool QzRegistry_::setBool(const wchar_t* name, bool value) {
    if (!mKey) return false;
    DWORD number = value ? 1 : 0;
    return RegSetValueExW(mKey, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number) ==
           ERROR_SUCCESS;
}

bool QzRegistry_::setShort(const wchar_t* name, short value) {
    int v = mMeasurementDep ? clampToward<short>(value * scaleFactor(true)) : value;
    CString text;
    text.Format(L"%d", v);
    return writeText(name, text);
}

bool QzRegistry_::setLong(const wchar_t* name, long value) {
    int32_t v = mMeasurementDep ? clampToward<int32_t>(static_cast<double>(value) * scaleFactor(true))
                                : clampInteger<int32_t>(value);
    CString text;
    text.Format(L"%d", v);
    return writeText(name, text);
}

bool QzRegistry_::setDouble(const wchar_t* name, double value) {
    if (mMeasurementDep) value *= scaleFactor(true);
    CString text;
    text.Format(L"%.20g", value);
    return writeText(name, text);
}

bool QzRegistry_::setString(const wchar_t* name, const wchar_t* text) {
    if (!text) return false;
    return writeText(name, CString(text));
}

namespace {
template <typename Array, typename F>
CString joinDollar(const Array& values, int count, F&& textOf) {
    CString all;
    for (int i = 0; i < count; ++i) {
        if (i) all += L'$';
        all += textOf(values[i]);
    }
    return all;
}
} // namespace

bool QzRegistry_::setIntArray(const wchar_t* name, const KvArray<int>& values) {
    CString all = joinDollar(values, values.length(), [](int v) {
        CString t;
        t.Format(L"%d", v);
        return t;
    });
    if (all.GetLength() >= kMaxArrayText) return false;
    return writeText(name, all);
}

bool QzRegistry_::setDoubleArray(const wchar_t* name, const KvArray<double>& values) {
    CString all = joinDollar(values, values.length(), [](double v) {
        CString t;
        t.Format(L"%g", v);
        return t;
    });
    if (all.GetLength() >= kMaxArrayText) return false;
    return writeText(name, all);
}

bool QzRegistry_::setStringArray(const wchar_t* name, const QzArray<CString>& values) {
    CString all = joinDollar(values, static_cast<int>(values.GetSize()), [](const CString& v) { return v; });
    if (all.GetLength() >= kMaxArrayText) return false;
    return writeText(name, all);
}

bool QzRegistry_::setStringArray(const wchar_t* name, const CStringArray& values) {
    CString all = joinDollar(values, static_cast<int>(values.GetSize()), [](const CString& v) { return v; });
    if (all.GetLength() >= kMaxArrayText) return false;
    return writeText(name, all);
}

// ---- narrow value names

bool QzRegistry_::getBool(const char* n, bool& v, const CString& d) const { return getBool(wide(n), v, d); }
bool QzRegistry_::getShort(const char* n, short& v, const CString& d) const { return getShort(wide(n), v, d); }
bool QzRegistry_::getLong(const char* n, long& v, const CString& d) const { return getLong(wide(n), v, d); }
bool QzRegistry_::getDouble(const char* n, double& v, const CString& d) { return getDouble(wide(n), v, d); }
bool QzRegistry_::getString(const char* n, CString& v) const { return getString(wide(n), v); }
bool QzRegistry_::getString(const char* n, CString& v, const CString& d) const { return getString(wide(n), v, d); }
bool QzRegistry_::getIntArray(const char* n, KvArray<int>& v) const { return getIntArray(wide(n), v); }
bool QzRegistry_::getDoubleArray(const char* n, KvArray<double>& v) const { return getDoubleArray(wide(n), v); }
bool QzRegistry_::getStringArray(const char* n, QzArray<CString>& v) const { return getStringArray(wide(n), v); }
bool QzRegistry_::getStringArray(const char* n, CStringArray& v) const { return getStringArray(wide(n), v); }
bool QzRegistry_::setBool(const char* n, bool v) { return setBool(wide(n), v); }
bool QzRegistry_::setShort(const char* n, short v) { return setShort(wide(n), v); }
bool QzRegistry_::setLong(const char* n, long v) { return setLong(wide(n), v); }
bool QzRegistry_::setDouble(const char* n, double v) { return setDouble(wide(n), v); }
bool QzRegistry_::setString(const char* n, const char* t) {
    if (!t) return false;
    return setString(wide(n), CString(t));
}
bool QzRegistry_::setString(const char* n, CString& t) { return setString(wide(n), t.GetString()); }
bool QzRegistry_::setString(const char* n, const QelRmCString& t) { return setString(wide(n), t.GetString()); }
bool QzRegistry_::setIntArray(const char* n, const KvArray<int>& v) { return setIntArray(wide(n), v); }
bool QzRegistry_::setDoubleArray(const char* n, const KvArray<double>& v) { return setDoubleArray(wide(n), v); }
bool QzRegistry_::setStringArray(const char* n, const QzArray<CString>& v) { return setStringArray(wide(n), v); }
bool QzRegistry_::setStringArray(const char* n, const CStringArray& v) { return setStringArray(wide(n), v); }
