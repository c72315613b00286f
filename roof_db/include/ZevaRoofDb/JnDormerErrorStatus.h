#pragma once
/// \file The texts of the dormer geometry's failure statuses (10000 to 10023).
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "mfcx/CString.h"

class ZEVA_ROOFDB_API JnDormerErrorStatus {
public:
    /// The message of a dormer status from the module's resource module; empty for 10003 and
    /// for every value outside 10000 to 10023.
    static CString errorMessageDormer(int status);
};
