#pragma once
// Helpers the roof adapter's sources share.
#include "ZevaBaseDb/QzArray.h"
#include "kvbase/KvArray.h"

class KvDbDatabase;
class KvDbObject;
class KvRxObject;
namespace Volumod {
class Body;
}

namespace qzroof {

// Deletes the bodies and empties the list.
void freeBodies(KvArray<Volumod::Body*>& bodies);
// The object's drawing, else the working drawing.
KvDbDatabase* drawingOf(const KvDbObject* object);
// A body that is there and not empty.
bool present(const Volumod::Body* body);
// The union of the present bodies; a union that throws leaves that body out.
Volumod::Body unite(const QzArray<Volumod::Body*>& bodies);

// Points the adapter at the object a measure was asked about for the measure's duration,
// so that the operations it calls on the current object measure that object.
class CurrentObject {
public:
    CurrentObject(KvRxObject*& slot, KvRxObject* object) : mSlot(slot), mOld(slot) { slot = object; }
    ~CurrentObject() { mSlot = mOld; }
    CurrentObject(const CurrentObject&) = delete;
    CurrentObject& operator=(const CurrentObject&) = delete;

private:
    KvRxObject*& mSlot;
    KvRxObject* mOld;
};

} // namespace qzroof
