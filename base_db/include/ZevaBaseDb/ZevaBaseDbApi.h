#pragma once
/// \file Export macro of the database framework ZevaBaseDb.
#include "kvbase/export.h"

// Hidden visibility is the default; what carries this macro is the framework's
// public API, used by every other module.
#define ZEVA_BASEDB_API KV_EXPORT
