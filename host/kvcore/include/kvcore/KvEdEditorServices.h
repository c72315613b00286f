#pragma once
/// \file What the editor tells objects while a command changes them: the name
/// of the command in progress and the objects a host command transforms.
#include <string>
#include <vector>

#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

namespace kvcore {
/// The global name of the innermost command in progress; 335 (eDataMissing, the
/// framework's "no value") when no command runs.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus runningCommandName(std::wstring& name);
/// The objects the running host command transforms (MOVE, ROTATE, SCALE), in
/// selection order; empty outside such a command.
KV_EXPORT const std::vector<KvDbObjectId>& transformedObjects();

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
} // namespace kvcore
