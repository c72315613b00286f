#pragma once
/// \file What the editor tells objects while a command changes them: the name
/// of the command in progress and the objects a host command transforms.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbEntity;
class KvGeMatrix3d;

namespace kvcore {
/// The global name of the innermost command in progress; 335 (eDataMissing, the
/// framework's "no value") when no command runs.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus runningCommandName(std::wstring& name);
/// The objects the running host command transforms (MOVE, ROTATE, SCALE), in
/// selection order; empty outside such a command.
KV_EXPORT const std::vector<KvDbObjectId>& transformedObjects();

/// The objects the user selected for the running command (its selection or
/// pick-first set), in selection order; empty outside a command that selects.
/// Unlike transformedObjects, COPY and MIRROR list the originals here.
KV_EXPORT const std::vector<KvDbObjectId>& selectedObjects();
/// A grip drag is in progress: while a GRIP_ command or kvgrips::dragGripPoints
/// moves grips.
KV_EXPORT bool isGripDragInProgress();

/// Scoped: the selection of the running command (selectedObjects).
class KV_EXPORT SelectionScope {
public:
    explicit SelectionScope(const std::vector<KvDbObjectId>& ids);
    ~SelectionScope();
    SelectionScope(const SelectionScope&) = delete;
    SelectionScope& operator=(const SelectionScope&) = delete;

private:
    std::vector<KvDbObjectId> mPrevious;
};

/// Scoped: a grip drag in progress (counted).
class KV_EXPORT GripDragScope {
public:
    GripDragScope();
    ~GripDragScope();
    GripDragScope(const GripDragScope&) = delete;
    GripDragScope& operator=(const GripDragScope&) = delete;
};

/// Scoped: the objects a command transforms, seen by the objects while each of
/// them is transformed.
class KV_EXPORT TransformSetScope {
public:
    explicit TransformSetScope(const std::vector<KvDbObjectId>& ids);
    ~TransformSetScope();
    TransformSetScope(const TransformSetScope&) = delete;
    TransformSetScope& operator=(const TransformSetScope&) = delete;

private:
    std::vector<KvDbObjectId> mPrevious;
};

/// The step SCALE runs on each object after transforming it by the scaling matrix (open for
/// write): the framework installs its scale operation when it is loaded, so that its objects
/// scale their own sizes (the editor knows no framework objects). Null (none installed): the
/// transformation is all.
using ScaleStep = Korv::ErrorStatus (*)(KvDbEntity* entity, const KvGeMatrix3d& scaling);
KV_EXPORT void setScaleStep(ScaleStep step);
/// The installed step, or null.
KV_EXPORT ScaleStep scaleStep();
} // namespace kvcore
