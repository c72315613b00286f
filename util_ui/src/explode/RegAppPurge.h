#pragma once
/// \file Registered applications purged by name, shared by the conversions.
#include <functional>
#include <string>

#include "kvbase/ErrorStatus.h"

class KvDbDatabase;

namespace zeva::utilui {
/// Erases the drawing's registered applications whose name, in upper case, `drop` takes and that
/// nothing references (the drawing's purge decides): 3 without a drawing, else the first failure
/// of opening the table, purging or erasing.
[[nodiscard]] Korv::ErrorStatus purgeRegApps(KvDbDatabase* db, const std::function<bool(const std::wstring&)>& drop);
} // namespace zeva::utilui
