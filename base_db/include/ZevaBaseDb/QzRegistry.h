#pragma once
/// \file Per-user settings of the system in the registry, with defaults from the
/// ini files beside the framework module.
///
/// A settings object stands for one open key:
///   HKEY_CURRENT_USER\SOFTWARE\Veltrane\Trelvo Extensions\R22\<Lang>2020\<section>\UNIT_MM
/// (UNIT_IN for an imperial drawing). Reads of single values that the registry
/// lacks fall back to the defaults file ("DefaultsIso.ini" metric, "Defaults.ini"
/// imperial) and then to the caller's default text; numbers of a
/// measurement-dependent area are stored in millimetres (metric) or inches
/// (imperial) and handed out in drawing units.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvwin/registry.h"
#include "mfcx/CString.h"
#include "mfcx/collections.h"

class QelRmCString;

class ZEVA_BASEDB_API QzRegistry_ {
public:
    /// Builds, creates when missing, and opens the settings key of `section`
    /// (backslash-separated, no leading or trailing backslash) for `mode`.
    QzRegistry_(CString section, KvDb::OpenMode mode, const CString& iniSection, bool measurementDependent);
    virtual ~QzRegistry_();
    QzRegistry_(const QzRegistry_&) = delete;
    QzRegistry_& operator=(const QzRegistry_&) = delete;

    /// Deletes every sub-key (with all below it), then every value of the key;
    /// false at the first failure.
    bool removeSubkeys();
    void setMeasurementDep(const bool& dependent);

    // ---- typed values (wide value names)
    // A read with a default text always answers true: the value comes from the key, else from the
    // defaults file, else from the default text, so a caller has nothing to test (the call stands
    // without a cast). A read without one reads the key only: it answers false where the key lacks
    // the value and then leaves `value` as it was: a caller that keeps its own default there says so with
    // zeva::keepUnlessStored.
    bool getBool(const wchar_t* name, bool& value, const CString& defaultText) const;
    bool getShort(const wchar_t* name, short& value, const CString& defaultText) const;
    bool getLong(const wchar_t* name, long& value, const CString& defaultText) const;
    bool getDouble(const wchar_t* name, double& value, const CString& defaultText);
    bool getString(const wchar_t* name, CString& value) const;
    bool getString(const wchar_t* name, CString& value, const CString& defaultText) const;
    bool getIntArray(const wchar_t* name, KvArray<int>& values) const;
    bool getDoubleArray(const wchar_t* name, KvArray<double>& values) const;
    bool getStringArray(const wchar_t* name, QzArray<CString>& values) const;
    bool getStringArray(const wchar_t* name, CStringArray& values) const;
    bool setBool(const wchar_t* name, bool value);
    bool setShort(const wchar_t* name, short value);
    bool setLong(const wchar_t* name, long value);
    bool setDouble(const wchar_t* name, double value);
    bool setString(const wchar_t* name, const wchar_t* text);
    bool setIntArray(const wchar_t* name, const KvArray<int>& values);
    bool setDoubleArray(const wchar_t* name, const KvArray<double>& values);
    bool setStringArray(const wchar_t* name, const QzArray<CString>& values);
    bool setStringArray(const wchar_t* name, const CStringArray& values);

    // ---- the same with narrow value names (ANSI code page)
    bool getBool(const char* name, bool& value, const CString& defaultText) const;
    bool getShort(const char* name, short& value, const CString& defaultText) const;
    bool getLong(const char* name, long& value, const CString& defaultText) const;
    bool getDouble(const char* name, double& value, const CString& defaultText);
    bool getString(const char* name, CString& value) const;
    bool getString(const char* name, CString& value, const CString& defaultText) const;
    bool getIntArray(const char* name, KvArray<int>& values) const;
    bool getDoubleArray(const char* name, KvArray<double>& values) const;
    bool getStringArray(const char* name, QzArray<CString>& values) const;
    bool getStringArray(const char* name, CStringArray& values) const;
    bool setBool(const char* name, bool value);
    bool setShort(const char* name, short value);
    bool setLong(const char* name, long value);
    bool setDouble(const char* name, double value);
    bool setString(const char* name, const char* text);
    bool setString(const char* name, CString& text);
    bool setString(const char* name, const QelRmCString& text);
    bool setIntArray(const char* name, const KvArray<int>& values);
    bool setDoubleArray(const char* name, const KvArray<double>& values);
    bool setStringArray(const char* name, const QzArray<CString>& values);
    bool setStringArray(const char* name, const CStringArray& values);

    // ---- overloaded names
    bool getValue(const wchar_t* name, bool& value) const { return getBool(name, value, CString(L"0")); }
    bool getValue(const wchar_t* name, short& value, const CString& d) const { return getShort(name, value, d); }
    bool getValue(const wchar_t* name, long& value, const CString& d) const { return getLong(name, value, d); }
    bool getValue(const wchar_t* name, double& value, const CString& d) { return getDouble(name, value, d); }
    bool getValue(const wchar_t* name, CString& value) const { return getString(name, value); }
    bool getValue(const wchar_t* name, CString& value, const CString& d) const { return getString(name, value, d); }
    bool getValue(const wchar_t* name, KvArray<int>& values) const { return getIntArray(name, values); }
    bool getValue(const wchar_t* name, KvArray<double>& values) const { return getDoubleArray(name, values); }
    bool getValue(const wchar_t* name, QzArray<CString>& values) const { return getStringArray(name, values); }
    bool getValue(const wchar_t* name, CStringArray& values) const { return getStringArray(name, values); }
    bool getValue(const char* name, bool& value) const { return getBool(name, value, CString(L"0")); }
    bool getValue(const char* name, short& value, const CString& d) const { return getShort(name, value, d); }
    bool getValue(const char* name, long& value, const CString& d) const { return getLong(name, value, d); }
    bool getValue(const char* name, double& value, const CString& d) { return getDouble(name, value, d); }
    bool getValue(const char* name, CString& value) const { return getString(name, value); }
    bool getValue(const char* name, CString& value, const CString& d) const { return getString(name, value, d); }
    bool getValue(const char* name, KvArray<int>& values) const { return getIntArray(name, values); }
    bool getValue(const char* name, KvArray<double>& values) const { return getDoubleArray(name, values); }
    bool getValue(const char* name, QzArray<CString>& values) const { return getStringArray(name, values); }
    bool getValue(const char* name, CStringArray& values) const { return getStringArray(name, values); }

    bool setValue(const wchar_t* name, bool value) { return setBool(name, value); }
    bool setValue(const wchar_t* name, short value) { return setShort(name, value); }
    bool setValue(const wchar_t* name, long value) { return setLong(name, value); }
    bool setValue(const wchar_t* name, double value) { return setDouble(name, value); }
    bool setValue(const wchar_t* name, const wchar_t* text) { return setString(name, text); }
    bool setValue(const wchar_t* name, const KvArray<int>& values) { return setIntArray(name, values); }
    bool setValue(const wchar_t* name, const KvArray<double>& values) { return setDoubleArray(name, values); }
    bool setValue(const wchar_t* name, const QzArray<CString>& values) { return setStringArray(name, values); }
    bool setValue(const wchar_t* name, const CStringArray& values) { return setStringArray(name, values); }
    bool setValue(const char* name, bool value) { return setBool(name, value); }
    bool setValue(const char* name, short value) { return setShort(name, value); }
    bool setValue(const char* name, long value) { return setLong(name, value); }
    bool setValue(const char* name, double value) { return setDouble(name, value); }
    bool setValue(const char* name, const char* text) { return setString(name, text); }
    bool setValue(const char* name, CString& text) { return setString(name, text); }
    bool setValue(const char* name, const QelRmCString& text) { return setString(name, text); }
    bool setValue(const char* name, const KvArray<int>& values) { return setIntArray(name, values); }
    bool setValue(const char* name, const KvArray<double>& values) { return setDoubleArray(name, values); }
    bool setValue(const char* name, const QzArray<CString>& values) { return setStringArray(name, values); }
    bool setValue(const char* name, const CStringArray& values) { return setStringArray(name, values); }

    // ---- static services
    /// "Deu" when "de-DE" lies beside the framework module, else "Eng" for
    /// "en-US", else "Neu"; computed once per process.
    static const CString& get_current_language_abreviation();
    /// "SOFTWARE\Veltrane\" + product key + "\".
    static const wchar_t* get_key_QZ_OPTRA_PATH();
    /// The host's registry product root key (no hive).
    static const wchar_t* get_key_QZ_KORVEX_VERSION_PATH();
    /// That key without its last part; empty when it holds no backslash.
    static const wchar_t* get_key_QZ_KORVEX_PATH();
    /// One entry of the defaults file of the current drawing's measurement (64-character
    /// buffer); the result changes only when characters were read. Returns their number.
    static unsigned long getStringFromIniFile(const wchar_t* section, const wchar_t* key, const wchar_t* defaultText,
                                              CString& result);
    /// The registry key of the host's current profile; null when there is none.
    static HKEY openCurrentProfileRegistryKey(unsigned long access);

private:
    static const wchar_t* get_key_QZ_OPTRA();
    bool createQzKeyModule(const wchar_t* sectionPath);
    bool DeleteSubKeys(HKEY parent, CString subKey);
    double scaleFactor(bool toStored) const;
    bool readText(const wchar_t* name, CString& text) const;
    CString readIni(const wchar_t* name, const CString& defaultText, DWORD bufferChars) const;
    bool writeText(const wchar_t* name, const CString& text);

    HKEY mKey = nullptr;
    bool mMeasurementDep = false;
    KvDb::OpenMode mMode = KvDb::kForRead;
    int mMeasurement = 1;
    int mDrawingUnit = 2;
    CString mIniFile;
    CString mIniSection;

    static CString mLanguageAbrev;
};

namespace zeva {

/// Reads `name` into `value` where the settings key holds it; elsewhere `value` keeps what the
/// caller put there, its default: the one reason such a read is not tested.
inline void keepUnlessStored(const QzRegistry_& settings, const wchar_t* name, CString& value) {
    (void)settings.getString(name, value); // absent: the caller's default stays
}

/// Takes the answer of a settings write of a value the system remembers for the next time (a
/// dialog's last entries, its place and size, an answer, an option): the store refuses only where
/// the key did not open for write or the change could not be kept on disk, and the value then
/// stays as it was; nothing the command does now depends on it, so the answer is not tested.
inline void remembered(bool written) { (void)written; }

} // namespace zeva
