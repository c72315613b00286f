#pragma once
/// \file Module-wide state of the library (instance handle, extension module) and the
/// legacy class names of the tender records.
#include "kvbase/compat.h"

struct AFX_EXTENSION_MODULE;
class KvDbDatabase;
class KvRxClass;

namespace zg {
HINSTANCE moduleInstance();
AFX_EXTENSION_MODULE* extensionModule();
/// The host's working drawing; null without one.
KvDbDatabase* workingDrawing();
/// Whether a file (not a folder) exists at the Windows-form path.
bool fileExists(const wchar_t* path);

/// "KEMU_JnDbExtMaterialStyle" (0) and "KEMU_JnDbExtMatSelection" (1).
const wchar_t* legacyName(int row);
void registerLegacyClass(int row);
/// The class object of a legacy name: this run's, else the one the class dictionary holds.
KvRxClass* legacyClass(int row);
void unRegisterLegacyClass(int row);
} // namespace zg
