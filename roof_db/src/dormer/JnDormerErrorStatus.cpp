/// \file The texts of the dormer geometry's failure statuses.
#include "ZevaRoofDb/JnDormerErrorStatus.h"

namespace {
// The resource text of status 10000 + index (0: none).
constexpr unsigned kMessageIds[] = {4017, 4018, 4019, 0,    4021, 4022, 4023, 4024, 4025, 4048, 4030, 4031,
                                    4026, 4032, 4033, 4034, 4027, 4035, 4028, 4036, 4029, 4037, 4038, 4039};
constexpr int kStatuses = static_cast<int>(sizeof(kMessageIds) / sizeof(kMessageIds[0]));
} // namespace

CString JnDormerErrorStatus::errorMessageDormer(int status) {
    const int index = status - 10000;
    if (index < 0 || index >= kStatuses || kMessageIds[index] == 0) return CString();
    return CString(zr::moduleText(kMessageIds[index]).c_str());
}
