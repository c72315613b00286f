#pragma once
/// \file What an anchor gets when the framework recomputes the coordinate
/// system of the object it places: the coordinate system being computed, the
/// object it belongs to, and whether an update is pending.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"

class KV_EXPORT QelEcsData {
public:
    QelEcsData() = default;
    QelEcsData(const KvDbObjectId& entity, const KvGeMatrix3d& ecs) : mEntity(entity), mEcs(ecs) {}

    KvDbObjectId entityId() const { return mEntity; }
    const KvGeMatrix3d& ecs() const { return mEcs; }
    KvGePoint3d origin() const { return KvGePoint3d(mEcs(0, 3), mEcs(1, 3), mEcs(2, 3)); }
    /// Only between beginChange and finishChange.
    void setOrigin(const KvGePoint3d& origin);
    void setEcs(const KvGeMatrix3d& ecs);

    bool isUpdatePending() const { return mPending; }
    void setUpdatePending(bool pending) { mPending = pending; }
    void beginChange() { mChanging = true; }
    /// Ends a change; the object takes the new coordinate system. Clears the pending flag.
    void finishChange();
    bool isChanged() const { return mChanged; }

private:
    KvDbObjectId mEntity;
    KvGeMatrix3d mEcs;
    bool mPending = false, mChanging = false, mChanged = false;
};

namespace qel {
/// Asks the anchor of `entity` for the entity's coordinate system and gives
/// it to the entity when the anchor changed it. 16 when the entity has no
/// anchor; otherwise the open statuses.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateAnchoredEcs(const KvDbObjectId& entity);
} // namespace qel
