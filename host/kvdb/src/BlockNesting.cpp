// Blocks that contain themselves and blocks nested too deep for a walk: the readers'
// repair and the guard every walk into nested blocks enters by.
#include "kvdb/KvDbBlockNesting.h"

#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

#include "KvDbImp.h"

namespace kvdb {

namespace {

std::vector<KvDbObjectId>& walkPath() {
    thread_local std::vector<KvDbObjectId> path;
    return path;
}

std::wstring blockName(const KvDbObjectId& id) {
    KvDbBlockTableRecord* b = nullptr;
    std::wstring name;
    if (kvdbOpenObject(b, id, KvDb::kForRead) == Korv::eOk) {
        (void)b->getName(name); // a record without a name stays ""
        b->close();
    }
    return name;
}

// The block references a block holds, with the block each refers to.
using Edges = std::vector<std::pair<KvDbObjectId, KvDbObjectId>>;

Edges referencesIn(const KvDbObjectId& blockId) {
    Edges edges;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return edges;
    // An attached drawing's entities are its own: its references are walked there. The block's
    // list is read in place (a model space of a hundred thousand entities is not copied for a
    // few references), and an entity already read in that is no block reference is passed by
    // its class: opening it would only refuse it as of the wrong class.
    std::vector<KvDbObjectId> ids;
    if (!block->isFromExternalReference())
        for (const KvDbObjectId& id : block->ownedEntities()) {
            if (id.isNull() || id.isErased()) continue;
            const KvDbStub* s = id.stub();
            if (!(s->flags & KvDbStub::kPendingRead) && s->object && !KvDbBlockReference::cast(s->object)) continue;
            ids.push_back(id);
        }
    block->close();
    for (const KvDbObjectId& id : ids) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId target = ref->blockTableRecord();
        ref->close();
        if (!target.isNull()) edges.emplace_back(id, target);
    }
    return edges;
}

// The walk itself: `edgesOf` gives each block's references, in the order the block holds them;
// it is asked once for each block the walk meets.
template <class EdgesOf>
int repairNesting(KvDbDatabase* db, std::vector<std::wstring>& messages, EdgesOf&& edgesOf) {
    if (db == nullptr) return 0;
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return 0;
    KvDbSymbolTableIterator* it = nullptr;
    const Korv::ErrorStatus es = table->newIterator(it);
    table->close();
    if (es != Korv::eOk) return 0;
    std::vector<KvDbObjectId> blocks;
    for (; !it->done(); it->step()) {
        KvDbObjectId id;
        if (it->getRecordId(id) == Korv::eOk) blocks.push_back(id);
    }
    delete it;

    // A depth-first walk on a stack of its own (files nest blocks deeper than a thread's
    // stack goes): a reference to a block on the walk's path closes a cycle and is removed.
    enum State { kNew, kOnPath, kDone };
    std::unordered_map<KvDbObjectId, State> state;
    std::unordered_map<KvDbObjectId, int> depth; // the deepest nesting below a finished block
    struct Frame {
        KvDbObjectId block;
        Edges edges;
        size_t next = 0;
        int below = 0;
    };
    int removed = 0;
    int deepest = 0;
    KvDbObjectId deepestTop;
    for (const KvDbObjectId& top : blocks) {
        if (state[top] != kNew) continue;
        std::vector<Frame> stack;
        stack.push_back({top, edgesOf(top)});
        state[top] = kOnPath;
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next == f.edges.size()) {
                state[f.block] = kDone;
                depth[f.block] = f.below;
                const int below = f.below;
                stack.pop_back();
                if (!stack.empty() && below + 1 > stack.back().below) stack.back().below = below + 1;
                continue;
            }
            const auto [refId, target] = f.edges[f.next++];
            State& s = state[target];
            if (s == kDone) {
                if (depth[target] + 1 > f.below) f.below = depth[target] + 1;
                continue;
            }
            if (s == kNew) {
                s = kOnPath;
                stack.push_back({target, edgesOf(target)});
                continue;
            }
            // The target is on the path: the chain from it down to this block and back.
            std::wstring chain;
            bool from = false;
            for (const Frame& g : stack) {
                if (g.block == target) from = true;
                if (from) chain += blockName(g.block) + L" > ";
            }
            chain += blockName(target);
            const std::wstring holder = blockName(f.block);
            KvDbEntity* ref = nullptr;
            if (kvdbOpenObject(ref, refId, KvDb::kForWrite) == Korv::eOk) {
                const bool erased = ref->erase() == Korv::eOk;
                ref->close();
                if (erased) {
                    ++removed;
                    messages.push_back(L"block \"" + blockName(target) + L"\" contains itself (" + chain +
                                       L"): its reference in block \"" + holder + L"\" was removed");
                    continue;
                }
            }
            messages.push_back(L"block \"" + blockName(target) + L"\" contains itself (" + chain +
                               L"): its reference in block \"" + holder + L"\" could not be removed");
        }
        if (depth[top] > deepest) {
            deepest = depth[top];
            deepestTop = top;
        }
    }
    if (deepest > kMaxBlockNesting)
        messages.push_back(L"blocks nest " + std::to_wstring(deepest) + L" deep below block \"" +
                           blockName(deepestTop) + L"\": what lies deeper than " + std::to_wstring(kMaxBlockNesting) +
                           L" is not drawn or measured");
    return removed;
}

} // namespace

BlockNestingGuard::BlockNestingGuard(const KvDbObjectId& block) {
    if (block.isNull()) {
        mEntered = true;
        return;
    }
    std::vector<KvDbObjectId>& path = walkPath();
    if (static_cast<int>(path.size()) >= kMaxBlockNesting) return;
    for (const KvDbObjectId& on : path)
        if (on == block) return;
    path.push_back(block);
    mEntered = mPushed = true;
}

BlockNestingGuard::~BlockNestingGuard() {
    if (mPushed) walkPath().pop_back();
}

int repairBlockNesting(KvDbDatabase* db, std::vector<std::wstring>& messages) {
    return repairNesting(db, messages, referencesIn);
}

} // namespace kvdb

int kvdbi::repairBlockNesting(KvDbDatabase* db, const std::vector<KvDbObjectId>& references,
                              std::vector<std::wstring>& messages) {
    if (references.empty()) return 0; // no block can contain another
    // Each reference opened once and filed under the block that holds it now, in the order given.
    std::unordered_map<KvDbObjectId, kvdb::Edges> held;
    for (const KvDbObjectId& id : references) {
        if (id.isNull() || id.isErased()) continue;
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId holder = ref->ownerId();
        const KvDbObjectId target = ref->blockTableRecord();
        ref->close();
        if (!target.isNull()) held[holder].emplace_back(id, target);
    }
    return kvdb::repairNesting(db, messages, [&held](const KvDbObjectId& blockId) {
        const auto it = held.find(blockId);
        if (it == held.end()) return kvdb::Edges();
        // An attached drawing's entities are its own, as for the walk over every entity.
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return kvdb::Edges();
        const bool external = block->isFromExternalReference();
        block->close();
        return external ? kvdb::Edges() : std::move(it->second); // the walk asks for each block once
    });
}
