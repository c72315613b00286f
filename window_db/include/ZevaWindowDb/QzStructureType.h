#pragma once
/// \file The engines of the parametric column types: a circular column with a capitel, a
/// rectangular column with consoles, a regular polygonal column and a Y column, each a body
/// standing on z = 0 along +Z with the outline of its foot (every bulge 0).
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"

namespace Volumod {
class Body;
}

class ZEVA_WINDOWDB_API QzStructureType {
public:
    QzStructureType() = default;
    QzStructureType(const QzStructureType&) = default;
    QzStructureType& operator=(const QzStructureType&) = default;
    virtual ~QzStructureType();

    /// The shaft of `radius` up to length − (height − radius), then a flank (an arc of
    /// `angle`, a cone for 0) to radius `height` at the top: 15 without record, 153 for a
    /// height not above the radius or a flank or length up to 2e-6, 3 for an angle outside 0
    /// to π/2 or a failed revolution. The outline: 20 points of the shaft circle from +X.
    [[nodiscard]] virtual Korv::ErrorStatus columnEngineCapitel(double length, Volumod::Body& body,
                                                                KvArray<KvGePoint3d>& outline,
                                                                KvArray<double>& bulges) const;
    /// The shaft (depth along X, width along Y) with upper and lower consoles on −X, +X, −Y
    /// and +Y by the count (outside 1 to 4: 1); a projection up to 2e-6 leaves its group out.
    /// 15 without record, 3 for a lower face higher than the lower consoles' top, 153 when the
    /// modeller fails. The outline: the shaft's foot.
    [[nodiscard]] virtual Korv::ErrorStatus columnEngineConsole(double length, Volumod::Body& body,
                                                                KvArray<KvGePoint3d>& outline,
                                                                KvArray<double>& bulges) const;
    /// The regular polygon of the radius from +X extruded: 15 without record, 3 for fewer than
    /// three sides, 153 when the modeller fails.
    [[nodiscard]] virtual Korv::ErrorStatus columnEnginePolygonal(double length, Volumod::Body& body,
                                                                  KvArray<KvGePoint3d>& outline,
                                                                  KvArray<double>& bulges) const;
    /// The shaft forking into two arms, the thickness along Y: 15 without record, 3 for an
    /// angle outside 0 to π, arms that never meet the shaft's sides (angle or arm height 0) or
    /// reach no farther than half the shaft at the top, or a failed extrusion (outline
    /// emptied). The outline: the shaft's foot.
    [[nodiscard]] virtual Korv::ErrorStatus columnEngineY(double length, Volumod::Body& body,
                                                          KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) const;

    QzTypeCapitelData* capitelData = nullptr;
    QzTypeConsoleData* consoleData = nullptr;
    QzTypePolygonalData* polygonalData = nullptr;
    QzTypeYData* yData = nullptr;
};
