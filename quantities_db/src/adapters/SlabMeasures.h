#pragma once
// What the slab adapter's bodies, measures and quantity records share.
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeVector3d.h"

class QelGeProfile;
namespace Volumod {
class Body;
}

namespace qzslab {

// Keeps an object opened by the adapter and closes it on every path.
template <class T>
struct OpenedForRead {
    T* object = nullptr;
    OpenedForRead() = default;
    OpenedForRead(const OpenedForRead&) = delete;
    OpenedForRead& operator=(const OpenedForRead&) = delete;
    Korv::ErrorStatus open(const KvDbObjectId& id) { return kvdbOpenObject(object, id, KvDb::kForRead); }
    ~OpenedForRead() {
        if (object != nullptr) (void)object->close();
    }
};

// Points the adapter at another object for one call and back afterwards.
class Repointed {
public:
    Repointed(KvRxObject*& current, KvRxObject* other) : mCurrent(current), mBefore(current) { mCurrent = other; }
    ~Repointed() { mCurrent = mBefore; }
    Repointed(const Repointed&) = delete;
    Repointed& operator=(const Repointed&) = delete;

private:
    KvRxObject*& mCurrent;
    KvRxObject* mBefore;
};

// Face areas of a body against a unit reference direction: faces looking along it, against
// it, and all others.
struct FaceTotals {
    double upper = 0.0;
    double lower = 0.0;
    double edges = 0.0;
};
FaceTotals classify(const Volumod::Body& body, const KvGeVector3d& reference);

// The length of the profile's longest ring (0 without rings).
double longestRing(const QelGeProfile& profile);

} // namespace qzslab
