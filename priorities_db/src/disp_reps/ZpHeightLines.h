#pragma once
/// \file The height lines of composite roofs and what the roof representations share to hand
/// height lines to the areas plug-in's roof-line collector.
#include <functional>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "volumod/Body.h"

class KvDbDatabase;
class QelDbDispRep;
class QelDispRepTData;
class QelStreamKorv;
class QelGeRing;
class ZevaIfDormex;

namespace zp {
/// The stream is the areas plug-in's roof-line collector (its class looked up by name).
ZEVA_PRIORITIESDB_API bool isRoofLinesCollector(const QelStreamKorv* stream);
/// The ring test of the height lines: at least two segments, not exactly two straight ones,
/// valid, closed and free of self-intersections.
ZEVA_PRIORITIESDB_API bool isValidRing(const QelGeRing& ring);
/// Advances the index list to its next ordering; false after the last.
ZEVA_PRIORITIESDB_API bool nextOrdering(std::vector<int>& order);
/// Finds an order of the rings' points that makes a valid closed ring: `allPoints` then holds it
/// with the first point repeated (0); 3 when there are fewer than three rings or none is valid.
ZEVA_PRIORITIESDB_API Korv::ErrorStatus orderRingPoints(const QzArray<KvArray<KvGePoint2d>>& ringPoints,
                                                        KvArray<KvGePoint2d>& allPoints);
/// Hands one height line's points to the collector as a closed polyline (reordered for several
/// rings when needed); 3 for no points or another stream.
ZEVA_PRIORITIESDB_API Korv::ErrorStatus streamRoofLineRing(QelStreamKorv* stream,
                                                           const QzArray<KvArray<KvGePoint2d>>& ringPoints,
                                                           KvArray<KvGePoint2d>& allPoints, bool multiRing);
/// Sends the height markers through the stream: a circle of radius 0 at each height.
ZEVA_PRIORITIESDB_API void streamHeightMarker(QelStreamKorv* stream, double height);
/// The height lines of a composite roof drawn with the plan X representation's properties
/// (the stream has the element's own-to-world transformation pushed). 335 without stream,
/// properties or element, 46 properties of another class, 153 without body, 3 when a section
/// failed (`sectionFailed` set) or when a drawn line reached no collector.
ZEVA_PRIORITIESDB_API Korv::ErrorStatus drawHeightLines(const QelDbDispRep* rep, QelStreamKorv* stream,
                                                        QelDispRepTData* data, bool* sectionFailed = nullptr);
/// Each of `bodies` (one per dormer of `dormers`) is replaced by the body at its index that
/// `fetch` gets from the roof service with only the dormers' walls on top, where it gets as many
/// as `bodies` holds and that one is valid and not empty; true when one was replaced. The
/// walls-on-top mode is off again afterwards.
bool takeWallsOnTopBodies(
    ZevaIfDormex& service, const KvDbObjectIdArray& dormers, QzArray<Volumod::Body>& bodies,
    const std::function<void(ZevaIfDormex&, const KvDbObjectIdArray&, QzArray<Volumod::Body>&)>& fetch);
/// The standard values new display properties with height lines take: the cut plane from the
/// registry section's "CutPlaneHeight" (20000 millimetres in the drawing's units) as their own,
/// both height lines in colour 5, hidden at linetype scale 2, not by material, and the elevation
/// taken from the slab below.
template <class HeightLineProps>
void setHeightLineDefaults(HeightLineProps& props, KvDbDatabase* db, const wchar_t* section);
} // namespace zp

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "qeldisplay/QelDispComp.h"

template <class HeightLineProps>
void zp::setHeightLineDefaults(HeightLineProps& props, KvDbDatabase* db, const wchar_t* section) {
    QzRegistry_ registry(section, KvDb::kForRead, L"", false);
    double millimetres = 20000.0;
    registry.getDouble(L"CutPlaneHeight", millimetres, L"20000");
    props.setCutPlaneHeight(zp::millimetresInDrawingUnits(db, millimetres));
    props.setOverrideConfigCutPlane(true);
    const KvDbObjectId hidden = QzDbUtils::getLineTypeId(db, 0);
    for (QelDispCompEnt* line : {props.firstHeightLineProps(), props.secondHeightLineProps()}) {
        if (line == nullptr) continue;
        kv::setConstantColorIndex<5>(line);
        (void)line->setIsByMaterial(false);
        (void)line->setLinetypeId(hidden);
        (void)line->setLinetypeScale(2.0);
    }
    props.setElevationFromSlab(true);
}
