#pragma once
/// \file Class names of earlier releases ("KEMU_Qz…"): each is a second
/// run-time class beside a current class whose creation function builds an
/// object of the current class, so old drawings open with live objects.
#include <string>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

namespace zq {
constexpr int kLegacyClassCount = 50;
/// The legacy name of row `row` (0-based, registration order).
ZEVA_QNTDB_API std::wstring legacyName(int row);
/// The cached class object of the row; looked up by name while the cache is empty.
ZEVA_QNTDB_API KvRxClass* legacyClass(int row);
/// Registers one row (guarded like every registration of the module).
ZEVA_QNTDB_API void registerLegacyClass(int row);
/// All rows in table order / all rows in reverse order.
ZEVA_QNTDB_API void registerLegacyClasses();
ZEVA_QNTDB_API void unRegisterLegacyClasses();
/// Class names of the legacy classes that schedule tables leave out, in the
/// order the service registration hands them over.
ZEVA_QNTDB_API void scheduleFilterNames(QzArray<CString>& names);
} // namespace zq
