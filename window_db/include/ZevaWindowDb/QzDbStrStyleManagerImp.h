#pragma once
/// \file The structural-member style service's shared operations: cutting member bodies into
/// cross-section profiles, the console start profile, ring helpers and the priorities service.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePlane.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGeVector2d.h"

class QelGeProfile;
class QelGeRing;
class ZevaIfPriorities;
namespace Volumod {
class Body;
}

class ZEVA_WINDOWDB_API QzDbStrStyleManagerImp {
public:
    /// One profile per plane through the host's section stream (the caller owns them): 3 for a
    /// null body or no planes, 6 when a profile cannot be made, 2 (list emptied) when a plane
    /// gives no valid profile.
    [[nodiscard]] Korv::ErrorStatus sectionProfiles(const Volumod::Body& body, const QzArray<KvGePlane>& planes,
                                                    QzArray<QelGeProfile*>& profiles);
    /// One profile per plane by the vertex-based cut; the per-plane statuses are not used.
    [[nodiscard]] Korv::ErrorStatus sectionProfilesByVertices(const Volumod::Body& body,
                                                              const QzArray<KvGePlane>& planes,
                                                              QzArray<QelGeProfile*>& profiles);
    /// The ring through the body's vertices in the plane, appended counter-clockwise to the
    /// profile: 3 without profile, 335 for fewer than 3 vertices or a failing cut.
    [[nodiscard]] Korv::ErrorStatus sectionProfileByVertices(const Volumod::Body& body, const KvGePlanarEnt& plane,
                                                             QelGeProfile* profile);
    /// The console column's start profile: the shaft rectangle (depth along X, width along Y,
    /// as the console engine builds it) from its corner (−depth/2, width/2) counter-clockwise,
    /// with two vertices `inset` from the corners on each side that carries a console. A count
    /// outside 1 to 4 counts as 1, as in the engine. 3 for no profile or a size up to 2e-6.
    [[nodiscard]] Korv::ErrorStatus createConsoleProfile(const double& depth, const double& width,
                                                         const double& inset, const short& count,
                                                         QelGeProfile* profile);
    /// start + inset·direction, start + (length − inset)·direction, start + length·direction.
    [[nodiscard]] Korv::ErrorStatus edgePoints(const KvGePoint2d& start, const KvGeVector2d& direction,
                                               const double& length, const double& inset,
                                               QzArray<KvGePoint2d>& points);
    /// Turns the ring clockwise (true) or counter-clockwise (false).
    static void orientRing(QelGeRing& ring, bool clockwise);
    /// Halves every straight segment; arcs stay. 2 (ring unchanged) when the result is no
    /// valid ring.
    [[nodiscard]] Korv::ErrorStatus splitLineSegments(QelGeRing& ring);
    /// The priorities module's service, null while that module is not loaded; once found it is
    /// kept for the life of the module.
    static ZevaIfPriorities* queryIfPriorities();
};
