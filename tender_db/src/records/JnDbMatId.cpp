/// \file Comparisons of the material key.
#include "ZevaGaebExportDb/JnDbMatId.h"

bool JnDbMatId::operator==(const JnDbMatId& o) const {
    if (this == &o) return true;
    if (mApplySrc != o.mApplySrc || mCode != o.mCode) return false;
    if (mApplySrc == kObjectSelection) return mObjectType == o.mObjectType;
    if (mApplySrc == kRoom)
        return mRoomId == o.mRoomId && mRoomQntType == o.mRoomQntType && mAutomatic == o.mAutomatic &&
               mQntId == o.mQntId;
    return true;
}

bool JnDbMatId::operator<(const JnDbMatId& o) const {
    if (this == &o) return false;
    if (mApplySrc != o.mApplySrc) return mApplySrc < o.mApplySrc;
    const int byCode = mCode.Compare(o.mCode);
    if (byCode != 0) return byCode < 0;
    if (mApplySrc == kObjectSelection) return mObjectType < o.mObjectType;
    if (mApplySrc == kRoom) {
        if (mRoomId != o.mRoomId) return mRoomId < o.mRoomId;
        if (mRoomQntType != o.mRoomQntType) return mRoomQntType < o.mRoomQntType;
        if (mAutomatic != o.mAutomatic) return !mAutomatic;
        return mQntId < o.mQntId;
    }
    return false;
}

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
