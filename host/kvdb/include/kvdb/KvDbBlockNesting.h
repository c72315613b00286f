#pragma once
/// \file How deep blocks nest, and the guard of every walk into nested blocks.
///
/// A drawing from outside may hold a block that contains itself, directly or
/// through other blocks, or blocks nested tens of thousands deep. The readers
/// repair the first (repairBlockNesting) and every walk that follows block
/// references into their blocks (display, extents, picking, the writers) enters
/// each block through a BlockNestingGuard: it does not enter a block already on
/// its path, nor one deeper than kMaxBlockNesting, so no file can exhaust the
/// stack.
#include <string>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvDbDatabase;

namespace kvdb {

/// The deepest nesting of blocks a walk follows (the model space counts 0).
constexpr int kMaxBlockNesting = 256;

/// One step of a walk into a block: entered() is false (and the walk must not go
/// in) when the block is on the walk's path already or the path is
/// kMaxBlockNesting deep; a null block is entered without a step. The path is the calling thread's; guards nest like
/// the walk's calls.
class KV_EXPORT BlockNestingGuard {
public:
    explicit BlockNestingGuard(const KvDbObjectId& block);
    ~BlockNestingGuard();
    BlockNestingGuard(const BlockNestingGuard&) = delete;
    BlockNestingGuard& operator=(const BlockNestingGuard&) = delete;
    bool entered() const { return mEntered; }

private:
    bool mEntered = false;
    bool mPushed = false; // a null block (no reference) enters without a step
};

/// Removes each block reference that makes a block contain itself (in itself or
/// in a block it holds, at any depth) and says so in `messages`, naming the block
/// and the chain: "block \"A\" contains itself (A > B > A): its reference in
/// block \"B\" was removed". Nesting deeper than kMaxBlockNesting is named once
/// and kept. Returns the number of references removed.
KV_EXPORT int repairBlockNesting(KvDbDatabase* db, std::vector<std::wstring>& messages);

} // namespace kvdb
