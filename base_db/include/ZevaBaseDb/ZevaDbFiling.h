#pragma once
/// \file The version head every feature module's persistent classes file after their base
/// class's fields: the framework object version (80 now; birth version 20) and the class's own
/// version, both 16-bit.
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"

class KvDbDwgFiler;

namespace zeva {
/// The framework object version the modules file.
constexpr short kFrameworkVersion = 80;
/// Writes the framework version and the object's own version; the status of the second write.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus writeVersions(KvDbDwgFiler* filer, short objectVersion);
/// Reads the framework version: above 80 301; 20 to 29 carry one boolean that is dropped.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus readFrameworkVersion(KvDbDwgFiler* filer, short& frameworkVersion);
/// Reads the framework version (as readFrameworkVersion) and the object's own version
/// (above `currentVersion`: 301).
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus readVersions(KvDbDwgFiler* filer, short& frameworkVersion,
                                                             short& objectVersion, short currentVersion);
} // namespace zeva
