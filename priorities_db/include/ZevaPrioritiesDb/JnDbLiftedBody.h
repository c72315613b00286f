#pragma once
/// \file Lifted bodies of umbrella objects: the solid that rises from a roof's faces, a mass
/// element's undersides or a slab's plane straight up within the object's plan, from which the
/// bodies the object cuts with are built. A dormer roof's lifted body unites many prisms, on a
/// worker thread with a time-out.
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "volumod/Body.h"

class KvDbObject;

class ZEVA_PRIORITIESDB_API JnDbLiftedBody {
public:
    static constexpr double kLiftHeight = 65535.0;
    static constexpr double kDormerRoofLiftHeight = 255.0;
    static constexpr unsigned kUnionTimeout = 5000;

    /// The lifted body of an open roof, roof slab, slab or mass element (in world coordinates),
    /// without the bodies of the roof's dormers; true when it is a valid, non-empty body.
    static bool buildLiftedBody(const KvDbObject* object, Volumod::Body& body);
    /// A dormer-roof mass element's lifted body from its interior faces, the prisms united under
    /// the time-out; false (body empty) when a union fails or times out, true otherwise (also with
    /// an empty body when there is no interior face).
    static bool computeLiftedBody(const KvDbObject* object, Volumod::Body& body);
    /// The simpler construction from the small downward faces joined to the outer surface.
    static void computeLiftedBodyFallback(const KvDbObject* object, Volumod::Body& body);
    /// Unites `other` into `target` on a worker thread, waiting at most `timeout` milliseconds:
    /// 0 (target is the union), 3 (a body missing), 6 (no memory), 150 (the modeller threw) or
    /// 153 (time-out; target unchanged). A worker left behind works on copies of its own, freed
    /// by whichever of it and the caller ends last.
    static int uniteBodiesWithTimeout(Volumod::Body* target, const Volumod::Body* other, unsigned& timeout);
};
