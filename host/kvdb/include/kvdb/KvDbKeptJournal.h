#pragma once
/// \file Kept states by change journal, for a record whose filed state is large and changes by a
/// few keys per write open. The host keeps an object's state in full at every write open (for
/// cancel, transactions and undo); such a record instead files, to an undo filer, a position in
/// its own journal of changes, and putting the state back takes back the changes after it. A write
/// open then costs the same however many entries the record holds.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "kvbase/export.h"

class KvDbDwgFiler;

namespace kvdb {
/// What a kept state holds beyond its bytes: shared by the state's copies, dropped with the last.
class KV_EXPORT KeptHold {
public:
    virtual ~KeptHold();
};

/// In dwgOutFields to an undo filer (the host keeping a state): the state keeps `hold` with the
/// bytes written. False, and nothing kept, for any other filer or a null hold.
KV_EXPORT bool keepWithState(KvDbDwgFiler* filer, std::shared_ptr<KeptHold> hold);

/// In dwgInFields from an undo filer: what the state being put back keeps (null: nothing, or a
/// filer that is not the host's undo filer).
KV_EXPORT KeptHold* keptWithState(KvDbDwgFiler* filer);

/// The changes of one map from the oldest position a kept state holds on. The owner calls
/// `before` ahead of every change of a key and `beforeAll` ahead of replacing the whole map;
/// nothing is recorded while no state is held. Held through a shared pointer, which the kept
/// states share, so that a state outliving the record finds its journal.
template <class Map>
class MapJournal {
public:
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    bool recording() const { return !mHeld.empty(); }
    /// Ahead of adding, changing or removing `key` in `map`.
    void before(const Map& map, const Key& key) {
        if (!recording()) return;
        const auto it = map.find(key);
        Step s;
        s.key = key;
        if (it != map.end()) s.value = it->second;
        mSteps.push_back(std::move(s));
    }
    /// Ahead of replacing every entry of `map` (a read): the entries as they were.
    void beforeAll(const Map& map) {
        if (!recording()) return;
        Step s;
        s.all = std::make_unique<Map>(map);
        mSteps.push_back(std::move(s));
    }
    /// A position at the journal's end, for a state being kept now.
    static std::shared_ptr<KeptHold> keep(const std::shared_ptr<MapJournal>& journal) {
        return std::make_shared<Hold>(journal);
    }
    /// Takes `map` back to what it was when `hold` was kept. False, the map untouched, for a hold
    /// of another journal or one whose position is no longer recorded.
    static bool revert(const std::shared_ptr<MapJournal>& journal, Map& map, const KeptHold* hold) {
        const auto* h = dynamic_cast<const Hold*>(hold);
        if (journal == nullptr || h == nullptr || h->journal != journal || h->at < journal->mBase) return false;
        journal->revertTo(map, h->at);
        return true;
    }

private:
    // One change: `all` set, every entry as it was; else `key` with its value before (none: absent).
    struct Step {
        Key key{};
        std::optional<Value> value;
        std::unique_ptr<Map> all;
    };
    struct Hold : KeptHold {
        explicit Hold(std::shared_ptr<MapJournal> j) : journal(std::move(j)), at(journal->end()) {
            ++journal->mHeld[at];
        }
        ~Hold() override { journal->release(at); }
        std::shared_ptr<MapJournal> journal;
        uint64_t at;
    };

    uint64_t end() const { return mBase + mSteps.size(); }
    void release(uint64_t at) {
        auto it = mHeld.find(at);
        if (it != mHeld.end() && --it->second == 0) mHeld.erase(it);
        // Steps before the oldest position still held take nobody back.
        const uint64_t keepFrom = mHeld.empty() ? end() : mHeld.begin()->first;
        while (mBase < keepFrom && !mSteps.empty()) {
            mSteps.pop_front();
            ++mBase;
        }
    }
    // Newest first. While a state is held after `at` the way back is recorded as changes of its
    // own, so that state can still be put back; otherwise the steps after `at` are dropped.
    void revertTo(Map& map, uint64_t at) {
        const bool keepSteps = mHeld.upper_bound(at) != mHeld.end();
        std::vector<Step> back;
        for (uint64_t pos = end(); pos > at; --pos) {
            Step& s = mSteps[static_cast<size_t>(pos - 1 - mBase)];
            Step undone;
            if (s.all) {
                undone.all = std::make_unique<Map>(std::move(map));
                map = *s.all;
            } else {
                undone.key = s.key;
                const auto it = map.find(s.key);
                if (it != map.end()) undone.value = it->second;
                if (s.value) map.insert_or_assign(s.key, *s.value);
                else if (it != map.end()) map.erase(it);
            }
            if (keepSteps) back.push_back(std::move(undone));
            else mSteps.pop_back();
        }
        for (Step& s : back) mSteps.push_back(std::move(s));
    }

    std::deque<Step> mSteps;
    uint64_t mBase = 0;            // the position of mSteps.front()
    std::map<uint64_t, int> mHeld; // the positions kept states hold, with their numbers
};
} // namespace kvdb
