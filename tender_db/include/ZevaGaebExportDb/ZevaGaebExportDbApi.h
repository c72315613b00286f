#pragma once
/// \file Export macro of the tender database module and its status numbers.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"

#define ZEVA_GAEBDB_API KV_EXPORT

namespace zg {
/// A status number of the tender database as the host's status type (the host's
/// enumeration holds module-specific numbers too: 2, 374, 515, 20076 …).
constexpr Korv::ErrorStatus status(int number) { return static_cast<Korv::ErrorStatus>(number); }
} // namespace zg
