#pragma once
/// \file Highlighting of one occurrence of an object seen through block
/// references: the path names the block references from the outermost inwards,
/// then the object. Only that occurrence lights up, not every insert of the
/// blocks on the way. The editor records the paths for tests and writes each
/// change into the transcript.
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

/// A full sub-entity path: block references from the outermost inwards, then the object.
struct KV_EXPORT KvDbFullSubentPath {
    std::vector<KvDbObjectId> objectIds;
};

/// Highlights (true) or takes the highlight off (false) the path on `reference`,
/// the outermost block reference, which must be the path's first id and a block
/// reference of the working drawing. RTNORM, or RTERROR for an empty path, a
/// path that does not start at `reference` or a reference that does not open.
KV_EXPORT int kvedHighlightSubentPath(const KvDbObjectId& reference, const KvDbFullSubentPath& path, bool highlight);

namespace kvcore {
/// The paths highlighted now, in highlight order.
KV_EXPORT std::vector<KvDbFullSubentPath>& highlightedPaths();
} // namespace kvcore
