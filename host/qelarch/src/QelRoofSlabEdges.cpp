// The roof slab's edge lists and rotation, as the objects placed on a roof
// slab (dormers) ask for them.
#include <algorithm>
#include <cmath>
#include <memory>

#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"

namespace {
// The ring of an edge list, counter-clockwise; false for another list or no outline.
bool edgeRing(const QelDbRoofSlab* slab, int list, QelGeRing& ring) {
    if ((list != 1 && list != 2) || slab->outline().isEmpty()) return false;
    ring = *slab->outline().ringAt(0);
    ring.setOrientation(true);
    if (list == 1) return true;
    KvArray<double> distances;
    bool any = false;
    double widest = 0.0;
    for (int i = 0; i < ring.numSegments(); ++i) {
        const double overhang = slab->edgeOverhang(i);
        distances.append(-overhang);  // a positive distance moves inwards
        any = any || overhang != 0.0;
        widest = std::max(widest, std::fabs(overhang));
    }
    if (!any) return true;
    KvArray<QelGeRing*> out;
    if (ring.offset(distances, out) && out.length() > 0) {
        // Edge i of the eaves stays the eave of outline edge i: start at the corner
        // that came from the outline's first corner.
        const KvGePoint2d first = ring.startPoint();
        ring = *out[0];
        // A corner moves by less than twice the widest overhang (corners at right angles and wider).
        (void)ring.restartAt(first, KvGeTol(4.0 * widest + 1e-9, 1e-9));  // else the order stays
    }
    for (int i = 0; i < out.length(); ++i) delete out[i];
    return true;
}
} // namespace

int QelDbRoofSlab::numEdges(int list) const {
    assertReadEnabled();
    QelGeRing ring;
    return edgeRing(this, list, ring) ? ring.numSegments() : 0;
}

Korv::ErrorStatus QelDbRoofSlab::getEdgePoints(int list, int index, int selector, KvGePoint3d& start,
                                               KvGePoint3d& end) const {
    assertReadEnabled();
    if (selector != 1 && selector != 2) return Korv::eBadInput;
    QelGeRing ring;
    if (list != 1 && list != 2) return Korv::eBadInput;
    if (!edgeRing(this, list, ring) || index < 0 || index >= ring.numSegments()) return Korv::eInvalidIndex;
    const double z = selector == 1 ? 0.0 : overallThickness(thickness());
    const QelGeSegment2d* seg = ring.segmentAt(index);
    start = KvGePoint3d(seg->startPoint().x, seg->startPoint().y, z);
    end = KvGePoint3d(seg->endPoint().x, seg->endPoint().y, z);
    return Korv::eOk;
}

double QelDbRoofSlab::rotation() const {
    KvGeVector3d x, y, z;
    getAxes(x, y, z);
    if (std::hypot(x.x, x.y) < 1e-12) return 0.0;
    return std::atan2(x.y, x.x);
}
