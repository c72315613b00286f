#pragma once
/// \file Resolving an object of an external reference from the pair that stays
/// valid across saving and reopening: the reference's block table record and
/// the object's handle in the referenced drawing.
#include "ZevaBaseDb/QzArray.h"
#include "kvdb/KvDbObjectId.h"

namespace zq {

enum class XRefPairState {
    /// The reference is loaded and the handle names a live object.
    kResolved,
    /// The reference is loaded, but the handle names nothing or an erased object;
    /// or the reference's record is gone from the drawing (detached).
    kGone,
    /// The reference is unloaded or its file is missing or damaged: nothing can
    /// be said about the object, so whoever holds the pair keeps it.
    kUnavailable,
};

/// Resolves (block, handle). When the block does not open, the first occurrence
/// of the drawing's reference list with the insert handle `insert` (and, when
/// `path` is given, with every handle of `path` on its own path and the same
/// path length) gives the block, which is stored back into `block`.
XRefPairState resolveXRefPair(KvDbObjectId& block, const KvDbHandle& handle, const KvDbHandle& insert,
                              const QzArray<KvDbHandle>* path, KvDbObjectId& object);

} // namespace zq

class KvDbDatabase;

namespace zq {
/// Starts (true) or stops listening to the host's reference-resolve events: after
/// the working drawing's references were resolved, reloaded, unloaded or detached
/// the application's reference refresh runs.
void watchXRefResolves(bool on);
} // namespace zq
