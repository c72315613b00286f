#pragma once
/// \file The dormer's geometry on its master roof (a roof, a roof slab or a composite roof, a
/// mass element): the master roof's body and elevation, the dormer's base line placed on the
/// roof surface when a dormer is created, read back or dragged by the placement jig, the roof
/// faces under the dormer, and whether the selection holds a roof. The dormer manager's
/// operations of the same names answer through these; the dormer anchors use them directly.
#include "ZevaRoofDb/JnDbDormerData.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "volumod/Body.h"

class QelDbGeo;

class ZEVA_ROOFDB_API JnDbDormerGeometry {
public:
    /// Places the dormer of the record on its master roof (`masterRoof`, or the record's master
    /// roof opened for the call): its two transformed base points, the faces under it and, with
    /// `measureEdge`, its insertion height and distance to the roof's lowest level. `picking`
    /// places a new dormer, otherwise an existing one is read back. The open status, 3 without
    /// body or elevation, or the status of a point that cannot be placed on the roof.
    [[nodiscard]] static Korv::ErrorStatus getDormerCalculation(JnDbDormerData& data, bool picking,
                                                                const QelDbGeo* masterRoof, bool measureEdge);
    /// The same for the placement jig: the body is taken once per jig (while the record's body
    /// is empty); a second point on another face than the first gives 3 and keeps the point.
    [[nodiscard]] static Korv::ErrorStatus getJiglerCalculation(JnDbDormerData& data, bool picking);
    /// The master roof's body in world coordinates, a new body the caller deletes; false (and
    /// null) for a null object, an object of another class than exactly a roof, roof slab or
    /// mass element, without a working drawing, or for an empty body.
    static bool getBody(const QelDbGeo* object, Volumod::Body*& body);
    /// The point of the master roof's surface at `height` reached from `point` (projected along
    /// `direction` onto the body first when it lies off the body, `secondPoint` in its place when
    /// that fails). 15 without body; the status of the surface search otherwise (40 counts as 0).
    [[nodiscard]] static Korv::ErrorStatus getDormerToInsertion(const QelDbGeo* masterRoof, const double& height,
                                                                const KvGePoint3d& point,
                                                                const KvGePoint3d& secondPoint,
                                                                const KvGeVector3d& direction, KvGePoint3d& result);
    /// The elevation dormers are measured from: for a roof the lowest height of its sloped edges
    /// plus its location's z, for a roof slab its location's z plus its "OVERHANG" value, for a
    /// mass element its location's z. False, `elevation` unchanged, for other classes and for a
    /// roof without a sloped edge.
    static bool getMasterRoofElevation(const QelDbGeo* masterRoof, double& elevation);
    /// Whether the editor's selection holds a roof: a roof, a roof slab, or a mass element that
    /// is neither a dormer roof nor anchored to a dormer, window, door, window assembly, opening
    /// or roof window.
    static bool isRoofSelected();
    /// How many master-roof bodies getBody has built in the process (the jig's body reuse shows
    /// in it).
    static unsigned bodiesTaken();

private:
    static bool getGeoElevation(const QelDbGeo* masterRoof, JnDbDormerData& data);
    static bool getRoofBody(const QelDbGeo* roof, Volumod::Body*& body);
    static bool getSlabBody(const QelDbGeo* slab, Volumod::Body*& body);
    static bool getMassElemBody(const QelDbGeo* element, Volumod::Body*& body);
};
