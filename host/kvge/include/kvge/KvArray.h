#pragma once
/// \file The host array lives in kvbase; kept here for code that includes it through kvge.
#include <kvbase/KvArray.h>
