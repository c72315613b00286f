#pragma once
/// \file The key that ties a position to what it is assigned to: its code, and the
/// object kind (object selection) or room quantity (room-material model).
#include <cstddef>

#include "ZevaGaebExportDb/JnFastList.h"
#include "ZevaGaebExportDb/ZevaGaebExportDbApi.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class ZEVA_GAEBDB_API JnDbMatId {
public:
    enum ApplySource { kNotApplied = 0, kObjectSelection = 1, kRoom = 2 };

    JnDbMatId() = default;
    void reset() { *this = JnDbMatId(); }

    const CString& getCode() const { return mCode; }
    void setCode(const wchar_t* code) {
        if (code != nullptr) mCode = code;
    }
    int getApplySrc() const { return mApplySrc; }
    void setApplySrc(int source) { mApplySrc = source; }
    int getObjectType() const { return mObjectType; }
    void setObjectType(int kind) { mObjectType = kind; }
    const KvDbObjectId& getRoomId() const { return mRoomId; }
    void setRoomId(const KvDbObjectId& id) { mRoomId = id; }
    int getRoomQntType() const { return mRoomQntType; }
    void setRoomQntType(int type) { mRoomQntType = type; }
    bool getAutomatic() const { return mAutomatic; }
    void setAutomatic(bool automatic) { mAutomatic = automatic; }
    unsigned int getQntId() const { return mQntId; }
    void setQntId(unsigned int id) { mQntId = id; }

    bool operator==(const JnDbMatId& o) const;
    bool operator!=(const JnDbMatId& o) const { return !(*this == o); }
    bool operator<(const JnDbMatId& o) const;
    /// -1, 0 or 1 as `*this` sorts before, equal to or after `o` (one pass over the code).
    int compare(const JnDbMatId& o) const;
    bool operator>(const JnDbMatId& o) const { return o < *this; }
    /// The compare key of the source and the code's first characters: keys that differ
    /// sort as `compare` does.
    JnFastKey fastKey() const;
    /// Equal keys hash the same: the fields `compare` looks at for the key's source.
    size_t hash() const;
    /// `value` mixed into the hash `seed` (keys of several fields).
    static size_t mixHash(size_t seed, size_t value);

private:
    CString mCode;
    int mApplySrc = kNotApplied;
    int mObjectType = -1;
    KvDbObjectId mRoomId;
    int mRoomQntType = 0;
    bool mAutomatic = true;
    unsigned int mQntId = 0;
};
