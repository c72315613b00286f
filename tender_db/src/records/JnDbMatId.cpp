/// \file Comparisons and the hash of the material key.
#include "ZevaGaebExportDb/JnDbMatId.h"

#include <functional>
#include <string>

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

JnFastKey JnDbMatId::fastKey() const {
    // One byte per value, in the order `compare` looks at them: the source, then the
    // code's characters up to its end. A byte is the value plus one, 0 for a negative
    // value, 1 for the code's end, 255 for a value too large for it; after a byte that
    // stands for more than one value, or after the end, all bytes are zero, so keys
    // that might disagree with `compare` tie.
    unsigned char bytes[16] = {};
    auto put = [&bytes](int at, long long value) {
        if (value < 0) return false; // byte 0
        if (value >= 0xFE) {
            bytes[at] = 0xFF;
            return false;
        }
        bytes[at] = static_cast<unsigned char>(value + 1);
        return true;
    };
    if (put(0, mApplySrc)) {
        const wchar_t* code = mCode.GetString();
        for (int i = 1; i < 16; ++i) {
            const wchar_t c = code[i - 1];
            if (c == 0) {
                bytes[i] = 1;
                break;
            }
            if (!put(i, c)) break;
        }
    }
    JnFastKey key;
    for (int i = 0; i < 8; ++i) {
        key.hi = key.hi << 8 | bytes[i];
        key.lo = key.lo << 8 | bytes[i + 8];
    }
    return key;
}

size_t JnDbMatId::mixHash(size_t seed, size_t value) {
    return seed ^ (value + static_cast<size_t>(0x9e3779b97f4a7c15ULL) + (seed << 6) + (seed >> 2));
}

size_t JnDbMatId::hash() const {
    size_t h = mixHash(std::hash<int>()(mApplySrc), std::hash<std::wstring>()(mCode.str()));
    if (mApplySrc == kObjectSelection) return mixHash(h, std::hash<int>()(mObjectType));
    if (mApplySrc == kRoom) {
        h = mixHash(h, std::hash<KvDbObjectId>()(mRoomId));
        h = mixHash(h, std::hash<int>()(mRoomQntType));
        h = mixHash(h, mAutomatic ? 1 : 0);
        return mixHash(h, std::hash<unsigned int>()(mQntId));
    }
    return h;
}
