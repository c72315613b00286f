/// \file Comparisons of the material key.
#include "ZevaGaebExportDb/JnDbMatId.h"

bool JnDbMatId::operator==(const JnDbMatId& o) const { return compare(o) == 0; }

bool JnDbMatId::operator<(const JnDbMatId& o) const { return compare(o) < 0; }

int JnDbMatId::compare(const JnDbMatId& o) const {
    if (this == &o) return 0;
    if (mApplySrc != o.mApplySrc) return mApplySrc < o.mApplySrc ? -1 : 1;
    const int byCode = mCode.Compare(o.mCode);
    if (byCode != 0) return byCode < 0 ? -1 : 1;
    if (mApplySrc == kObjectSelection) return mObjectType == o.mObjectType ? 0 : mObjectType < o.mObjectType ? -1 : 1;
    if (mApplySrc == kRoom) {
        if (mRoomId != o.mRoomId) return mRoomId < o.mRoomId ? -1 : 1;
        if (mRoomQntType != o.mRoomQntType) return mRoomQntType < o.mRoomQntType ? -1 : 1;
        if (mAutomatic != o.mAutomatic) return mAutomatic ? 1 : -1;
        return mQntId == o.mQntId ? 0 : mQntId < o.mQntId ? -1 : 1;
    }
    return 0;
}
