#pragma once
/// \file The reveal adapter of window assemblies: the wall surfaces that line the hole a
/// door or window assembly cuts into its wall, per component of the wall on the wall's
/// inner and on its outer half. The twin of the opening reveal adapter (ZevaIfReveals),
/// with the assembly's own frame, shape and midpoint.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"

class KvDbObject;
class KvRxObject;
class QelDbWindowAssembly;
namespace Volumod {
class Body;
class Plane;
} // namespace Volumod

class ZEVA_QNTDB_API ZevaIfAssemblyReveals {
public:
    virtual ~ZevaIfAssemblyReveals();
    /// The adapter singleton, created on first use.
    static ZevaIfAssemblyReveals* instance();
    /// Kept as every adapter keeps it; the operations take their object as an argument.
    void setObject(KvRxObject* object) { mObject = object; }

    /// The reveal areas of the window assembly in its wall, one entry per component with a
    /// body (in component order) on the wall's inner and outer half; both lists emptied
    /// first. 0 with empty lists for a null object; 335 without the assembly adapter; the
    /// shape status of the assembly adapter; 1 for the custom shape; the statuses of the
    /// measuring steps; 153 when the modeler throws while the hole is made. The tolerances
    /// and the modeler's epsilon are as before when it returns, and the drawing unchanged.
    [[nodiscard]] virtual Korv::ErrorStatus getReveals(KvDbObject* assembly, QzArray<double>& innerReveals,
                                                       QzArray<double>& outerReveals);

    /// The wall's component bodies in drawing coordinates (owned by the caller, null for a
    /// component without a body) with the assembly's hole cut, and without any opening.
    /// The open statuses of the assembly and the wall, else the host's body status.
    [[nodiscard]] Korv::ErrorStatus getWallBodies(const KvDbObjectId& assembly, const KvDbObjectId& wall,
                                                  KvArray<void*>& withHole, KvArray<void*>& withoutOpenings);
    /// The hole: what the assembly takes out of the components (both ways of measuring it,
    /// clipped to the assembly's shape where they disagree). 3 null id, 335 lists of
    /// different length, else the shape body's status.
    [[nodiscard]] Korv::ErrorStatus getOpeningBody(const KvDbObjectId& assembly, Volumod::Body& body,
                                                   const KvDbObjectId& wall, const KvArray<void*>& withHole,
                                                   const KvArray<void*>& withoutOpenings);
    /// Every component without openings less every component with the hole, united.
    [[nodiscard]] Korv::ErrorStatus getWallOpeningBodyMethod1(Volumod::Body& body, const KvArray<void*>& withHole,
                                                              const KvArray<void*>& withoutOpenings);
    /// Each component without openings less the same component with the hole, united;
    /// 335 for lists of different length.
    [[nodiscard]] Korv::ErrorStatus getWallOpeningBodyMethod2(Volumod::Body& body, const KvArray<void*>& withHole,
                                                              const KvArray<void*>& withoutOpenings);
    /// Towards the wall's outer side at the assembly: a straight wall's perpendicular, from a
    /// curved wall's centre to the assembly's midpoint. The wall's open status.
    [[nodiscard]] Korv::ErrorStatus getOuterDirection(const KvDbObjectId& assembly, KvGeVector3d& direction,
                                                      const KvDbObjectId& wall);
    /// The assembly's frame in drawing coordinates: the frame ring round its clear opening
    /// (frame width wide, the deepest frame member deep) on the assembly's right side.
    /// 335 without the assembly adapter, else the open statuses and the shape's.
    [[nodiscard]] Korv::ErrorStatus getFrameBody(const KvDbObjectId& assembly, Volumod::Body& body);
    /// The assembly's clear opening as a solid twice the wall's width deep, centred on the
    /// assembly's plane, in drawing coordinates; statuses as getFrameBody.
    [[nodiscard]] Korv::ErrorStatus getShapeBody(const KvDbObjectId& assembly, Volumod::Body& body,
                                                 const KvDbObjectId& wall);
    /// The middle of the assembly's plan line; the origin when its plan entity is no line.
    /// 3 when the assembly does not open.
    [[nodiscard]] Korv::ErrorStatus getMidPoint(const KvDbObjectId& assembly, KvGePoint3d& midPoint);
    /// The area the shape body shares with the wall body's faces, without the shape body's
    /// faces made by the cut (in the cut plane or facing against it); signed areas summed.
    void area(Volumod::Body* wallBody, Volumod::Body* shapeBody, const Volumod::Plane* cutPlane, double& area);

protected:
    ZevaIfAssemblyReveals();
    /// The depth of the deepest frame member of the assembly's style (0 without any); 3 for
    /// a null assembly, else the style's open status.
    [[nodiscard]] Korv::ErrorStatus getFrameMaxDepth(const QelDbWindowAssembly* assembly, double& depth);
    /// Deletes the bodies of the list (its length stays).
    static void clearBodyArray(KvArray<void*>& bodies);

private:
    KvRxObject* mObject = nullptr;
    static QzAutoPtr<ZevaIfAssemblyReveals> mInstance;
};
