/// \file The height lines of composite roofs: where the roof's underside passes a height above
/// its base, drawn with the plan X properties' height-line components, or handed to the areas
/// plug-in's roof-line collector as height markers and closed polylines.
#include <algorithm>
#include <cmath>
#include <utility>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "ZpStreamSupport.h"
#include "kvrx/KvRxDictionary.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDispComp.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"

namespace {

// Appends the point unless an equal one is listed already.
void heightLineAddPoint(const KvGePoint2d& p, KvArray<KvGePoint2d>& all, KvArray<KvGePoint2d>& ring) {
    for (int i = 0; i < all.length(); ++i)
        if (all[i].isEqualTo(p)) return;
    all.append(p);
    ring.append(p);
}

// A dormer body that lies at the height line with its bottom or top, or has no volume, is
// left out for that line.
bool heightLineSkipsBody(const Volumod::Body& body, double h) {
    if (body.isNull() || zp::isNearZero(std::fabs(body.volume()))) return true;
    const Volumod::Interval3d box = body.interval(10.0 * Volumod::gEpsAbs);
    return zp::isNearZero(std::fabs(box.lower().z - h)) || zp::isNearZero(std::fabs(box.upper().z - h));
}

// Applies the dormers' bodies (world coordinates) one by one: a failing operation leaves the
// body as it was before that dormer.
void heightLineApplyDormers(Volumod::Body& roof, const QzArray<Volumod::Body>& bodies, bool add, double h) {
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        if (heightLineSkipsBody(bodies[i], h)) continue;
        try {
            Volumod::Body working = roof.copy();
            if (add) working += bodies[i];
            else working -= bodies[i];
            roof = working;
        } catch (...) {
            // the dormer is left out
        }
    }
}

// Where the plane meets the body: outside (0), on an edge (2), on a face (3), inside (4); a
// failing query counts as outside.
Volumod::PointInBodyLocation heightLineLocate(const Volumod::Body& body, const KvGePoint3d& p) {
    try {
        return body.contains(p);
    } catch (...) {
        return Volumod::kPointOutside;
    }
}

} // namespace

bool zp::isRoofLinesCollector(const QelStreamKorv* stream) {
    KvRxDictionary* classes = kvrxClassDictionary();
    KvRxClass* cls = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaUiRoofLinesCollector")) : nullptr;
    return stream != nullptr && cls != nullptr && stream->isA() == cls;
}

bool zp::isValidRing(const QelGeRing& ring) {
    if (ring.numSegments() < 2) return false;
    if (ring.numSegments() == 2 && ring.segmentAt(0)->isLine() && ring.segmentAt(1)->isLine()) return false;
    return ring.isValid() && ring.isClosed() && !ring.isSelfIntersecting();
}

bool zp::nextOrdering(std::vector<int>& a) {
    const int n = static_cast<int>(a.size());
    int i = n - 2;
    while (i >= 0 && !(a[i] < a[i + 1])) --i;
    if (i < 0) return false;
    std::swap(a[i], a[i + 1]);
    for (int k = i + 1; k < n; ++k)
        for (int j = k + 1; j < n; ++j)
            if (a[j] < a[k]) std::swap(a[j], a[k]);
    return true;
}

Korv::ErrorStatus zp::orderRingPoints(const QzArray<KvArray<KvGePoint2d>>& ringPoints,
                                      KvArray<KvGePoint2d>& allPoints) {
    const int n = static_cast<int>(ringPoints.GetSize());
    if (n < 3) return Korv::eBadInput;
    std::vector<int> order(n);
    for (int i = 0; i < n; ++i) order[i] = i;
    while (nextOrdering(order)) {
        KvArray<KvGePoint2d> points;
        for (int index : order)
            for (int k = 0; k < ringPoints[index].length(); ++k) points.append(ringPoints[index][k]);
        if (points.length() == 0) continue;
        points.append(points[0]);
        if (isValidRing(QelGeRing(points))) {
            allPoints = points;
            return Korv::eOk;
        }
    }
    return Korv::eBadInput;
}

Korv::ErrorStatus zp::streamRoofLineRing(QelStreamKorv* stream, const QzArray<KvArray<KvGePoint2d>>& ringPoints,
                                         KvArray<KvGePoint2d>& allPoints, bool multiRing) {
    if (allPoints.length() == 0 || !isRoofLinesCollector(stream)) return Korv::eBadInput;
    Korv::ErrorStatus status = Korv::eOk;
    if (multiRing && !isValidRing(QelGeRing(allPoints))) status = orderRingPoints(ringPoints, allPoints);
    KvArray<KvGePoint3d> points;
    for (int i = 0; i < allPoints.length(); ++i) points.append(KvGePoint3d(allPoints[i].x, allPoints[i].y, 0.0));
    stream->streamPolyline(points, true, 0);
    return status;
}

bool zp::takeWallsOnTopBodies(
    ZevaIfDormex& service, const KvDbObjectIdArray& dormers, QzArray<Volumod::Body>& bodies,
    const std::function<void(ZevaIfDormex&, const KvDbObjectIdArray&, QzArray<Volumod::Body>&)>& fetch) {
    QzArray<Volumod::Body> onTop;
    service.setWallsOnTopMode(true);
    fetch(service, dormers, onTop);
    service.setWallsOnTopMode(false);
    if (onTop.GetSize() != bodies.GetSize()) return false;
    bool replaced = false;
    for (INT_PTR i = 0; i < onTop.GetSize(); ++i)
        if (onTop[i].isValid() && !onTop[i].isNull()) {
            bodies[i] = onTop[i];
            replaced = true;
        }
    return replaced;
}

void zp::streamHeightMarker(QelStreamKorv* stream, double height) {
    // a full turn of radius 0: the collector takes the height from its centre
    stream->streamArc(KvGePoint3d(0.0, 0.0, height), 0.0, KvGeVector3d::kZAxis, 0.0, 2.0 * 3.14159265358979323846);
}

Korv::ErrorStatus zp::drawHeightLines(const QelDbDispRep* /*rep*/, QelStreamKorv* /*given*/, QelDispRepTData* data,
                                      bool* sectionFailed) {
    if (sectionFailed != nullptr) *sectionFailed = false;
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    double probe = 0.005;
    QzDbUtils::transfFromMetersInDWGUnit(probe);
    if (data == nullptr || data->stream() == nullptr || data->dispProps() == nullptr ||
        QelDbMassElem::cast(data->entity()) == nullptr)
        return Korv::eDataMissing;
    QelStreamKorv* stream = data->stream();
    const QelDbMassElem* element = QelDbMassElem::cast(data->entity());
    auto* props = const_cast<ZevaDbDispPropsMassElemPlanX*>(ZevaDbDispPropsMassElemPlanX::cast(data->dispProps()));
    if (props == nullptr) return Korv::eWrongClass;
    const QelDispCompEnt* first = props->firstHeightLineProps();
    const QelDispCompEnt* second = props->secondHeightLineProps();
    const bool firstOn = first != nullptr && first->isVisible(), secondOn = second != nullptr && second->isVisible();
    if (!firstOn && !secondOn) return Korv::eOk;
    Volumod::Body roof;
    if (element->bodyLocal(roof) != Korv::eOk || roof.isNull()) return Korv::eModelerFailed;
    if (zp::isNearZero(std::fabs(roof.volume()))) return Korv::eOk;
    const KvGeMatrix3d toWorld = element->getEcs(), toOwn = element->placementMatrix();

    // The side faces: neither exterior nor interior, four edges.
    std::vector<const Volumod::Face*> sideFaces;
    {
        KvArray<void*> exterior, interior;
        if (QzDbBodyUtils::getExteriorFaces(roof, exterior, false) == Korv::eOk && exterior.length() > 0 &&
            QzDbBodyUtils::getInteriorFaces(roof, exterior, interior) == Korv::eOk && interior.length() > 0) {
            for (const Volumod::Face* f = roof.faceList(); f != nullptr; f = f->next()) {
                const void* key = f;
                bool listed = false;
                for (int i = 0; !listed && i < exterior.length(); ++i) listed = exterior[i] == key;
                for (int i = 0; !listed && i < interior.length(); ++i) listed = interior[i] == key;
                if (!listed && f->edgeCount() == 4) sideFaces.push_back(f);
            }
        }
    }

    (void)props->readExtendedData();
    const auto* own = ZevaDispRepTDataMassElemX::cast(data);
    const bool dormerRoof = own != nullptr && own->isDormerRoof;
    double base = element->location().z, slabTop = 0.0;
    if (!dormerRoof && props->elevationFromSlab() &&
        JnDbRoofReprDataManager::instance().getClosestSlabTopElevation(element, slabTop))
        base = slabTop;
    const double h1 = base + props->firstHeightLine(), h2 = base + props->secondHeightLine();
    if (firstOn) streamHeightMarker(stream, h1);
    if (secondOn) streamHeightMarker(stream, h2);
    const bool collector = isRoofLinesCollector(stream);

    Korv::ErrorStatus status = Korv::eOk;
    const std::pair<bool, std::pair<double, const QelDispCompEnt*>> lines[] = {{firstOn, {h1, first}},
                                                                               {secondOn, {h2, second}}};
    for (const auto& [on, line] : lines) {
        if (!on) continue;
        const auto [h, component] = line;
        KvGePoint3d origin = element->location();
        origin.z = h;
        origin.transformBy(toOwn);
        const double hOwn = origin.z;

        Volumod::Body body = roof.copy();
        const bool dormers =
            own != nullptr && (own->dormerOpeningBodies.GetSize() > 0 || own->dormerVolumeBodies.GetSize() > 0);
        if (dormers) {
            body.transform(Volumod::Transf3d(toWorld));
            heightLineApplyDormers(body, own->dormerOpeningBodies, false, h);
            heightLineApplyDormers(body, own->dormerVolumeBodies, true, h);
            body.transform(Volumod::Transf3d(toOwn));
        }

        QelGeProfile profile;
        try {
            const QzTolerance fine(nullptr, 1e-8, 1e-8, 1e-8);
            if (QelSectionTool::section(body.copy(), hOwn, profile) != Korv::eOk) throw 0;
        } catch (...) {
            if (sectionFailed != nullptr) *sectionFailed = true;
            return Korv::eBadInput;
        }
        if (profile.numRings() == 0) continue;

        const zp::ComponentTraits scope(stream, component);
        KvArray<KvGePoint2d> allPoints;
        QzArray<KvArray<KvGePoint2d>> ringPoints;
        for (int r = 0; r < profile.numRings(); ++r) {
            const QelGeRing* ring = profile.ringAt(r);
            KvArray<KvGePoint2d> points;
            for (int s = 0; s < ring->numSegments(); ++s) {
                const QelGeSegment2d* seg = ring->segmentAt(s);
                const KvGePoint2d a = seg->startPoint(), b = seg->endPoint();
                const KvGePoint3d m((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, hOwn);
                const bool onSide = std::any_of(sideFaces.begin(), sideFaces.end(),
                                                [&](const Volumod::Face* f) { return f->isPointInside(m, true); });
                if (onSide) continue;
                bool keep = false;
                if (heightLineLocate(body, m) == Volumod::kPointOnEdge)
                    keep = heightLineLocate(body, m - KvGeVector3d(0, 0, probe)) == Volumod::kPointOutside ||
                           heightLineLocate(body, m + KvGeVector3d(0, 0, probe)) == Volumod::kPointInside;
                else keep = heightLineLocate(body, m + KvGeVector3d(0, 0, probe)) == Volumod::kPointInside;
                if (!keep) continue;
                if (collector) {
                    heightLineAddPoint(a, allPoints, points);
                    heightLineAddPoint(b, allPoints, points);
                } else {
                    stream->stream(KvGePoint3d(a.x, a.y, hOwn), KvGePoint3d(b.x, b.y, hOwn));
                }
            }
            ringPoints.Add(points);
        }
        status = streamRoofLineRing(stream, ringPoints, allPoints, profile.numRings() > 2);
    }
    return status;
}
