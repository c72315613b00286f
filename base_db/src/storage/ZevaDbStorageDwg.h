#pragma once
// Per-drawing set-up of the framework module's initDwg: the extended-data
// application name and the summary stamp.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"

class KvDbDatabase;

namespace zeva {
/// For the host's working drawing, unless it is a future drawing: registers
/// "ZintarelXData" and adds the summary stamp.
ZEVA_BASEDB_API void storageInitDwg();
/// Adds "Trelvo Erweiterungen 2020 (build 101 VTRN)" to the drawing's comments
/// unless the comments hold it anywhere already or the new comments (old text,
/// "\r\n", stamp and terminator) would not fit into 512 characters. eOk when
/// the stamp is there afterwards; the failing status of the summary calls; 24
/// when the text does not fit.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus addSummaryStamp(KvDbDatabase* db);
/// The stamp line.
ZEVA_BASEDB_API const wchar_t* summaryStampLine();
} // namespace zeva
