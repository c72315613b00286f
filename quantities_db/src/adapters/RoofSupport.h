#pragma once
// Helpers the roof adapter's sources share.
#include "ZevaBaseDb/QzArray.h"

class KvRxObject;
namespace Volumod {
class Body;
class Face;
class Plane;
} // namespace Volumod

namespace qzroof {

// A face lies on the section plane: parallel normals (either way round, the host's default
// vector tolerance) and every corner of its loop within 1e-6 of the section.
bool onSectionPlane(const Volumod::Face& face, const Volumod::Plane& section);
// The same with normals parallel within `normalTol`.
bool onSectionPlane(const Volumod::Face& face, const Volumod::Plane& section, double normalTol);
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
