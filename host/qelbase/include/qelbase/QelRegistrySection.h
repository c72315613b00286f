#pragma once
/// \file A framework application's per-user settings section read for one
/// drawing: lengths are stored in a unit of their own (millimetres, or inches
/// once the reader is switched to the imperial unit) and handed out in the
/// drawing's units.
#include <string>

#include "kvbase/export.h"

class KvDbDatabase;
class QelAppMox;

class KV_EXPORT QelRegistrySection {
public:
    /// The section (backslash-separated, "AreaRoom\\DispProps") of the
    /// application's settings (QelAppSettings of its registry group and module
    /// name) for `db` (null: the working drawing). Without an application the
    /// section lies under the group "Qel" and the module name "Framework".
    QelRegistrySection(KvDbDatabase* db, QelAppMox* app, const wchar_t* section);
    ~QelRegistrySection();
    QelRegistrySection(const QelRegistrySection&) = delete;
    QelRegistrySection& operator=(const QelRegistrySection&) = delete;

    /// 1 for a drawing in inches or feet, else 0 (also without a drawing).
    int isImperial() const;
    /// The unit stored values are in (QelUnit codes): 25 millimetres at the start.
    int unitCode() const { return mUnit; }
    /// Switches the stored unit (31 inches for imperial drawings); false, nothing
    /// changed, for a code that is no length unit.
    bool setUnitCode(int unitCode);
    /// The value stored under `name` (a decimal text), else `defaultValue`, both
    /// taken in the stored unit and converted into drawing units (200 mm gives 0.2
    /// in a metre drawing). A drawing whose unit is unknown gets the number as it is.
    double readReal(const wchar_t* name, double defaultValue) const;
    /// Stores a value given in drawing units, converted into the stored unit.
    bool writeReal(const wchar_t* name, double value);
    /// The full key below HKEY_CURRENT_USER.
    const std::wstring& keyPath() const { return mKey; }

private:
    double toDrawing() const;
    KvDbDatabase* mDb;
    std::wstring mKey;
    int mUnit = 25;
};
