#pragma once
/// \file The insulation and barrier symbols of building layers: insulation as a hatch or a
/// polyline of loops inside a rectangle, or as an offset polyline with the insulation linetype
/// along a picked polyline; a barrier as a wide polyline with the barrier linetype beside a
/// picked polyline, closed by a parallel polyline.
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KV_EXPORT QzUiPolyTransform {
public:
    enum Kind { kInsulation, kBarrier };

    /// The process-wide tool, made on first use and kept until the plug-in unloads.
    static QzUiPolyTransform* instance();
    virtual ~QzUiPolyTransform();

    /// "ZEVA_2D_INSULATION": rectangle, along a polyline, or leave.
    [[nodiscard]] Korv::ErrorStatus insulation();
    /// "ZEVA_2D_BARRIER".
    [[nodiscard]] Korv::ErrorStatus barrier();

    [[nodiscard]] Korv::ErrorStatus alongPolyline(Kind kind);
    [[nodiscard]] Korv::ErrorStatus inRectangle();
    /// The loops of soft insulation of thickness `x` from `from` to `to`, as one open polyline
    /// in the current space; nothing (eBadInput) for a thickness or length of 0 or less.
    [[nodiscard]] Korv::ErrorStatus drawInsulationPattern(const KvGePoint3d& from, const KvGePoint3d& to, double x);
    /// The insulation line along the middle of the layer of signed thickness `d`.
    [[nodiscard]] Korv::ErrorStatus offsetInsulation(const KvDbObjectId& polyline, double d);
    /// The wide barrier polyline over the layer and the parallel polyline that closes it.
    [[nodiscard]] Korv::ErrorStatus offsetBarrier(const KvDbObjectId& polyline, double d);

    double ltScale() const { return mLtScale; }

private:
    QzUiPolyTransform() = default;
    double mLtScale = 1.0;
};
