#include "SettingsHost.h"

#include "kvbase/WinPath.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/modules.h"
#include "qelbase/QelUnit.h"

namespace zeva::settings {

namespace {

// Lengths in tenths of a millimetre: whole numbers, so that ratios such as
// foot to inch come out exact.
double tenthMillimetresPerUnit(int code) {
    switch (code) {
    case kUnitMetre: return 10000.0;
    case kUnitDecimetre: return 1000.0;
    case kUnitCentimetre: return 100.0;
    case kUnitMillimetre: return 10.0;
    case kUnitFoot: return 3048.0;
    case kUnitInch: return 254.0;
    default: return 0.0;
    }
}

void anchor() {}

} // namespace

DrawingUnits currentDrawingUnits() {
    DrawingUnits u;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return u;
    KvAxDocLock lock(db, KvAxDocLock::kNormal);
    u.measurement = db->measurement() == KvDb::kEnglish ? 0 : 1;
    if (int unit = QelUnit::linearUnitOf(db)) u.linearUnit = unit;
    return u;
}

std::wstring frameworkModuleFolder() {
    HMODULE m = GetModuleHandleW(L"ZevaBaseDb.mox");
    if (!m) m = kvwin::moduleOfAddress(reinterpret_cast<const void*>(&anchor));
    wchar_t path[MAX_PATH * 4];
    DWORD n = m ? GetModuleFileNameW(m, path, MAX_PATH * 4) : 0;
    if (n == 0 || n >= MAX_PATH * 4) return std::wstring();
    std::wstring folder = kv::WinPath::folderOf(std::wstring(path, n));
    if (!folder.empty()) folder.pop_back(); // cut the trailing backslash
    return folder;
}

double unitFactor(int from, int to) {
    if (from == to) return 1.0;
    double a = tenthMillimetresPerUnit(from), b = tenthMillimetresPerUnit(to);
    if (a <= 0.0 || b <= 0.0) return 1.0;
    return a / b;
}

} // namespace zeva::settings
