#pragma once
/// \file What an anchor gets when the framework recomputes the coordinate
/// system of the object it places: the coordinate system being computed (its
/// origin and axes), the object it belongs to (the owner), and whether an
/// update is pending. An anchor announces a change (beginChange) before it
/// recomputes the record and commits it (finishChange) after.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"

class KvDbObject;
class QelDbGeo;
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class KV_EXPORT QelEcsData {
public:
    QelEcsData() = default;
    QelEcsData(const KvDbObjectId& entity, const KvGeMatrix3d& ecs) : mEntity(entity), mEcs(ecs) {}

    /// The owner: the object being placed.
    KvDbObjectId entityId() const { return mEntity; }
    const KvGeMatrix3d& ecs() const { return mEcs; }
    KvGePoint3d origin() const { return KvGePoint3d(mEcs(0, 3), mEcs(1, 3), mEcs(2, 3)); }
    /// Only between beginChange and finishChange.
    void setOrigin(const KvGePoint3d& origin);
    void setEcs(const KvGeMatrix3d& ecs);
    /// The axes as they stand in the coordinate system (not normalised).
    KvGeVector3d xAxis() const { return KvGeVector3d(mEcs(0, 0), mEcs(1, 0), mEcs(2, 0)); }
    KvGeVector3d yAxis() const { return KvGeVector3d(mEcs(0, 1), mEcs(1, 1), mEcs(2, 1)); }
    KvGeVector3d zAxis() const { return KvGeVector3d(mEcs(0, 2), mEcs(1, 2), mEcs(2, 2)); }
    /// Sets the three axes, keeping the origin.
    void setAxes(const KvGeVector3d& x, const KvGeVector3d& y, const KvGeVector3d& z);

    bool isUpdatePending() const { return mPending; }
    void setUpdatePending(bool pending) { mPending = pending; }
    void beginChange() { mChanging = true; }
    /// Ends a change; the object takes the new coordinate system. Clears the pending flag.
    void finishChange();
    bool isChanged() const { return mChanged; }
    /// A change was announced and is not committed yet.
    bool isAnnounced() const { return mChanging; }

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
/// The same for an object open for write: its anchor (opened for write)
/// recomputes the record, and the object takes a changed coordinate system.
/// 16 without an anchor.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateAnchoredEcs(QelDbGeo* entity);
/// Moves, turns (about its z axis, radians) or places an object open for
/// write through its anchor: the anchor (opened for write) gets the record,
/// the object takes what the anchor commits, and an update the anchor leaves
/// pending runs its updateEcs. An object without an anchor (or whose anchor
/// does not open) changes by itself. An anchor's failure leaves the object as
/// it was and is the result.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setAnchoredLocation(QelDbGeo* entity, const KvGePoint3d& p);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setAnchoredRotation(QelDbGeo* entity, double angle);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus setAnchoredEcs(QelDbGeo* entity, const KvGeMatrix3d& m);
/// Sends `message` (kind 1 modified, 2 erased) to every object anchored to
/// `changed` by an anchor that follows its reference (reference kind 5),
/// each opened for write for the call; objects that do not open are passed
/// over. Returns how many were told. The drawing's relation graph sends it by
/// itself whenever such a reference is modified or erased, unless suspended.
KV_EXPORT int sendToAnchoredObjects(const KvDbObject* changed);
/// Asks the framework to regenerate an object: its anchor places it anew and
/// the objects anchored to it hear of it. While the drawing's relation graph
/// is suspended the request waits (once per object, in order) until the last
/// resume. 3 for a null id; else the open status of the object.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus requestRegen(const KvDbObjectId& entity);
} // namespace qel
