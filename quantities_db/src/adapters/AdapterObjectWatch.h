#pragma once
// The object an adapter singleton is pointed at, watched so that the adapter never works on a
// drawing object that is gone.
#include "kvdb/KvDbObject.h"

namespace qzadapters {

// Keeps an adapter's object pointer (the slot) and, when the object is a drawing object,
// watches it with a transient reactor: when it is deleted from memory (on its own or with its
// drawing) the slot is set to null.
class AdapterObjectWatch : public KvDbObjectReactor {
public:
    explicit AdapterObjectWatch(KvRxObject*& slot) : mSlot(slot) {}
    ~AdapterObjectWatch() override { watch(nullptr); }
    AdapterObjectWatch(const AdapterObjectWatch&) = delete;
    AdapterObjectWatch& operator=(const AdapterObjectWatch&) = delete;
    // Points the slot at the object (null: none); the object pointed at before is no longer watched.
    void point(KvRxObject* object) {
        watch(KvDbObject::cast(object));
        mSlot = object;
    }
    void goodbye(const KvDbObject* object) override {
        if (object != mWatched) return;
        mWatched = nullptr; // the object has forgotten this reactor already
        mSlot = nullptr;
    }

private:
    void watch(KvDbObject* next) {
        if (next == mWatched) return;
        if (mWatched != nullptr) mWatched->removeReactor(this);
        mWatched = next;
        if (mWatched != nullptr) mWatched->addReactor(this);
    }
    KvRxObject*& mSlot;
    KvDbObject* mWatched = nullptr;
};

} // namespace qzadapters
