#pragma once
/// \file What the module's wrapping streams share: their registration (no creation function:
/// a wrapper is only ever made on a stream) and the cutting of the bodies they draw.
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "volumod/Body.h"

class KvDbDatabase;
class QelDbGeo;
class QelDispComp;
class QelStreamKorv;
class QelStreamColorToPropsMap;

#define ZP_DEFINE_STREAM(CLASS_NAME, PARENT_NAME)                                                                      \
    ZP_DEFINE_CTOR(CLASS_NAME)                                                                                         \
    ZEVA_DEFINE_RX(CLASS_NAME, zp::registerNoCtor(L## #CLASS_NAME, PARENT_NAME))

namespace zp {
/// The bodies a priority model stream works with, kept between outputs so that drawing many
/// bodies does not make two new ones each time. Not re-entrant.
struct PriorityScratch {
    Volumod::Body working;
    Volumod::Body sectioned;
};

/// Hands `body` (local coordinates of `toWorld`) to `target`'s body output without what
/// `cutting` (same coordinates) takes and, with `planes` (world), without what the planes
/// section away. A modeler failure leaves the least-cut body so far; the tolerances are as
/// before on every way out. Null `target`: nothing is drawn.
void drawPriorityBody(PriorityScratch& scratch, const Volumod::Body& body, QelStreamColorToPropsMap* map,
                      const Volumod::Body& cutting, const std::vector<KvGePlane>& planes, const KvGeMatrix3d& toWorld,
                      QelStreamKorv* target);

/// Whether the working drawing's setup hides plan hatching (false without a drawing or setup).
bool drawingHidesPlanHatching();

/// Runs `drawBase(stream)` with the transient data's stream wrapped in a priority model stream
/// (only when something cuts the entity, unless `planes` are given, which the wrapper then
/// sections by) and puts the data's own stream back afterwards, also when `drawBase` throws.
template <class DrawBase>
void drawThroughPriorityStream(QelDispRepTData* data, const std::vector<KvGePlane>& planes, DrawBase drawBase) {
    class Unwrap {
    public:
        Unwrap(QelDispRepTData* d, QelStreamKorv* s) : mData(d), mDrawn(s) {}
        ~Unwrap() { mData->setStream(unwrapPriorityStream(mDrawn)); }
        Unwrap(const Unwrap&) = delete;
        Unwrap& operator=(const Unwrap&) = delete;

    private:
        QelDispRepTData* mData;
        QelStreamKorv* mDrawn;
    };
    QelStreamKorv* given = data->stream();
    QelStreamKorv* drawn = wrapPriorityStream(given, planes.empty());
    data->setStream(drawn);
    const Unwrap unwrap(data, drawn);
    if (auto* priority = drawn != given ? dynamic_cast<JnStreamPriority*>(drawn) : nullptr)
        priority->setSectionPlanes(planes);
    drawBase(drawn);
}
/// The cut bodies of the dormers and roof windows of a roof or roof slab (world coordinates),
/// from the roof module's service (none without it); roof windows cut as deep as `thickness`.
QzArray<Volumod::Body> roofCutBodies(const QelDbGeo* roof, double thickness);
/// The line work of a display component (colour, linetype, lineweight, the component itself) on
/// the stream for one scope; nothing for a null component.
class ComponentTraits {
public:
    ComponentTraits(QelStreamKorv* stream, const QelDispComp* component);
    ~ComponentTraits();
    ComponentTraits(const ComponentTraits&) = delete;
    ComponentTraits& operator=(const ComponentTraits&) = delete;

private:
    QelStreamKorv* mStream;
};
/// The drawing-wide switch that turns plan hatching off (false without a drawing).
bool planHatchingOff(KvDbDatabase* db);
/// Draws the parts of the plan segment that no segment drawn so far covers (collinear overlaps
/// taken away) as 2D lines, and adds them to `drawn`.
void drawMergedSegment(QelStreamKorv* stream, const KvGeLineSeg2d& segment, QzArray<KvGeLineSeg2d>& drawn);
/// Zero volumes and distances as the plans test them: within 1e-6 of 1e-6.
inline bool isNearZero(double v) { return v - 1e-6 <= 1e-6 && 1e-6 - v <= 1e-6; }
} // namespace zp
