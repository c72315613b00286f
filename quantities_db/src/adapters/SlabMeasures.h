#pragma once
// What the slab adapter's bodies, measures and quantity records share.
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObject.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeVector3d.h"

#include <vector>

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

// The circle of an arc of a slab's outline, in world coordinates (plan).
struct ArcCircle {
    double x = 0.0, y = 0.0, radius = 0.0;
    // Where the side face on the arc leans (a roof slab's edge cut), the arc's radius grows by
    // `slope` per unit of height over the underside (own coordinates), up to `height`; an
    // upright face has none.
    double slope = 0.0, height = 0.0;
};
// The circles of a level slab's outline arcs (none for a sloping slab or one without arcs).
std::vector<ArcCircle> outlineArcs(const KvDbObject* slab);
// The same of a level mass element: an extrusion's outline arcs, a cylinder's circle.
std::vector<ArcCircle> massElementArcs(const KvDbObject* mass);
// The circles of a slab's or roof slab's outline arcs in its own coordinates, where it lies
// level at any slope: a body brought into them is measured on its arcs as a level slab is; a
// roof slab's arc whose edge leans carries the lean.
std::vector<ArcCircle> ownOutlineArcs(const KvDbObject* slab);
// A copy of a world body brought into the object's own coordinates.
Volumod::Body ownBody(const Volumod::Body& world, const KvGeMatrix3d& ecs);
// The circles of the profile's arcs placed by the coordinate system (none unless it is level).
std::vector<ArcCircle> profileArcs(const QelGeProfile& outline, const KvGeMatrix3d& ecs);

// Face areas of a body against a unit reference direction: faces looking along it, against
// it, and all others. With the outline's arcs, the faceted body's faces are taken on the
// arcs: a level face gains (or loses) the circle's segment over each chord on an arc, an
// upright face on an arc counts its arc's length instead of its chord, a leaning one its band
// of the cone.
struct FaceTotals {
    double upper = 0.0;
    double lower = 0.0;
    double edges = 0.0;
};
FaceTotals classify(const Volumod::Body& body, const KvGeVector3d& reference,
                    const std::vector<ArcCircle>& arcs = std::vector<ArcCircle>());
// The body's volume on the arcs: the faceted volume and, for each side face on an arc, the
// segment between its chord and the arc over its height.
double volumeOnArcs(const Volumod::Body& body, const std::vector<ArcCircle>& arcs);

// The length of the profile's longest ring (0 without rings); with the outline's arcs a
// straight side that is a chord of one counts as the arc.
double longestRing(const QelGeProfile& profile, const std::vector<ArcCircle>& arcs = std::vector<ArcCircle>());

} // namespace qzslab
