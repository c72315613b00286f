#pragma once
/// \file The editor's grip and stretch protocol, driven by tests and scripts:
/// the grips of an object, moving some of them by a world vector, and the same
/// for stretch points. The editor does not know how an object answers; the
/// architecture framework installs the provider that asks the display
/// representation in force (register).
#include <memory>

#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class KvDbEntity;

namespace kvgrips {

/// How grips are asked for; a null member answers "no grips" (eOk, nothing
/// moved).
struct Provider {
    Korv::ErrorStatus (*getGripPoints)(const KvDbEntity* entity, KvArray<KvGePoint3d>& points, KvArray<int>& osnapModes,
                                       KvArray<int>& geomIds) = nullptr;
    Korv::ErrorStatus (*moveGripPointsAt)(KvDbEntity* entity, const KvArray<int>& indices,
                                          const KvGeVector3d& offset) = nullptr;
    Korv::ErrorStatus (*getStretchPoints)(const KvDbEntity* entity, KvArray<KvGePoint3d>& points) = nullptr;
    Korv::ErrorStatus (*moveStretchPointsAt)(KvDbEntity* entity, const KvArray<int>& indices,
                                             const KvGeVector3d& offset) = nullptr;
};
/// Replaces the provider (the last one installed answers).
KV_EXPORT void setProvider(const Provider& provider);

/// The object's grips, appended to `points` (opened for read). Open failures
/// as they come.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus gripPoints(KvDbObjectId id, KvArray<KvGePoint3d>& points);
/// Moves the grips with the given indices by the world vector (opened for
/// write, closed again).
[[nodiscard]] KV_EXPORT Korv::ErrorStatus moveGripPoints(KvDbObjectId id, const KvArray<int>& indices,
                                                         const KvGeVector3d& offset);
/// A drag of grips as the editor makes it: the grips of a temporary copy of the
/// object (not in a drawing; a framework object's copy reports the object as its
/// drag source) move first, as the preview during the drag, then those of the
/// object itself (opened for write). With `dragCopy` the copy after its move is
/// handed to the caller, else deleted. Open failures of the object as they come;
/// 3 when the object cannot be copied.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus dragGripPoints(KvDbObjectId id, const KvArray<int>& indices,
                                                         const KvGeVector3d& offset,
                                                         std::unique_ptr<KvDbEntity>* dragCopy = nullptr);
/// How the copy of a drag learns its source (the framework installs it with its
/// objects); without one the copy is not told.
KV_EXPORT void setDragSourceHook(void (*hook)(KvDbEntity* copy, KvDbObjectId source));
[[nodiscard]] KV_EXPORT Korv::ErrorStatus stretchPoints(KvDbObjectId id, KvArray<KvGePoint3d>& points);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus moveStretchPoints(KvDbObjectId id, const KvArray<int>& indices,
                                                            const KvGeVector3d& offset);

} // namespace kvgrips
