#pragma once
/// \file One display component a display grid of the plug-in shows as a row:
/// its index in the display properties and the row's label.
#include <cstdint>

#include "mfcx/CString.h"

struct JnUiAreaDispPropsGridUsedComp {
    int64_t index = 0;
    CString name;
};
