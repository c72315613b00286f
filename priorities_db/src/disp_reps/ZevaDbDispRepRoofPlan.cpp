/// \file The roof plan after German drawing rules: the host's roof drawing, the face outlines
/// edge by edge (shared edges once, dormer openings cut out, dormer overlaps outlined), region by
/// region after the German roof representation.
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "ZpHeightLines.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRoof.h"
#include "disp_reps/ZpRoofComponents.h"
#include "qelarch/QelStreamTests.h"
#include "qeldisplay/QelDispComp.h"

namespace {

constexpr double kRoofPlanEdgeTol = 1e-6;

const QelDbRoof* roofPlanRoof(const QelDispRepTData* data) { return QelDbRoof::cast(data->entity()); }

bool roofPlanSamePoint(const KvGePoint3d& a, const KvGePoint3d& b) {
    return std::fabs(a.x - b.x) <= kRoofPlanEdgeTol && std::fabs(a.y - b.y) <= kRoofPlanEdgeTol &&
           std::fabs(a.z - b.z) <= kRoofPlanEdgeTol;
}

// Adds the edge to the drawn ones unless it (or its reverse) is there already. Where several
// ridges and valleys meet, a face's ring may hold two corners a rounding error apart: an edge
// without length in plan is no line.
bool roofPlanTakeEdge(std::vector<KvGePoint3d>& drawn, const KvGePoint3d& a, const KvGePoint3d& b) {
    if (std::hypot(a.x - b.x, a.y - b.y) <= kRoofPlanEdgeTol) return false;
    for (size_t i = 0; i + 1 < drawn.size(); i += 2)
        if ((roofPlanSamePoint(drawn[i], a) && roofPlanSamePoint(drawn[i + 1], b)) ||
            (roofPlanSamePoint(drawn[i], b) && roofPlanSamePoint(drawn[i + 1], a)))
            return false;
    drawn.push_back(a);
    drawn.push_back(b);
    return true;
}

// Everything drawn within one scope goes with the component, when it opens.
class RoofPlanComponent {
public:
    RoofPlanComponent(const QelDbDispRep* rep, QelStreamKorv* stream, const QelDispComp* component)
        : mRep(rep), mStream(stream), mComponent(component),
          mOpen(component != nullptr && component->isVisible() &&
                rep->beginComponent(stream, component, KvDbObjectId(), 0)) {}
    ~RoofPlanComponent() {
        if (mOpen) mRep->endComponent(mStream, mComponent, KvDbObjectId(), 0);
    }
    RoofPlanComponent(const RoofPlanComponent&) = delete;
    RoofPlanComponent& operator=(const RoofPlanComponent&) = delete;
    bool isOpen() const { return mOpen; }

private:
    const QelDbDispRep* mRep;
    QelStreamKorv* mStream;
    const QelDispComp* mComponent;
    bool mOpen;
};

// The face's characteristic segment with component B, bracketed by its marker.
void roofPlanFaceSegment(const QelDbDispRep* rep, const QelRoofSection& upper, const QelDispComp* componentB,
                         QelStreamKorv* stream, long marker) {
    const RoofPlanComponent scope(rep, stream, componentB);
    KvGePoint3d a, b;
    if (!scope.isOpen() || !upper.characteristicSegment(a, b)) return;
    stream->pushSelectionMarker(marker);
    stream->stream(a, b);
    stream->popSelectionMarker();
}

} // namespace

KvRxClass* ZevaDbDispRepRoofPlan::displayPropsClass() const { return ZevaDbDispPropsRoof::desc(); }

KvRxClass* ZevaDbDispRepRoofPlan::transientDataType() const { return ZevaDispRepTDataRoofPlan::desc(); }

Korv::ErrorStatus ZevaDbDispRepRoofPlan::setOverriddenDispPropsDefaults(QelDbDispProps* props) const {
    if (Korv::ErrorStatus es = QelDbDispRepRoof::setOverriddenDispPropsDefaults(props); es != Korv::eOk) return es;
    auto* roofProps = ZevaDbDispPropsRoof::cast(props);
    KvDbDatabase* db = database() != nullptr ? database() : kvdbHostApplicationServices()->workingDatabase();
    if (roofProps == nullptr || db == nullptr) return Korv::eOk;
    const KvDbObjectId hidden = QzDbUtils::getLineTypeId(db, 0);
    for (QelDispCompEnt* line :
         {static_cast<QelDispCompEnt*>(roofProps->heightLineProps()), roofProps->secondHeightLineProps()}) {
        if (line == nullptr) continue;
        kv::setConstantColorIndex<5>(line);
        (void)line->setLinetypeId(hidden);
        (void)line->setIsByMaterial(false);
        (void)line->setLinetypeScale(2.0);
    }
    roofProps->setElevationFromSlab(true);
    return Korv::eOk;
}

namespace zp {
// The lowest plate height of the roof's sloped edges (1e100 when it has none).
double lowestPlateHeight(const QelDbRoof* roof) {
    double lowest = 1e100;
    for (const QelRoofEdge& edge : roof->edges())
        if (!edge.gable && edge.slope < 1.5707963267948966) lowest = std::min(lowest, roof->plateHeight());
    return lowest;
}

// The stream draws for a collection: the areas plug-in's roof-line collector or a host collector.
bool isRoofCollectingStream(const QelStreamKorv* stream) {
    return isRoofLinesCollector(stream) || qelarch::isCollectingStreamTest(stream);
}
} // namespace zp

Korv::ErrorStatus ZevaDbDispRepRoofPlan::preDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    if (Korv::ErrorStatus es = QelDbDispRepRoof::preDraw(stream, data); es != Korv::eOk) return es;
    auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    const auto* props = data != nullptr ? ZevaDbDispPropsRoof::cast(data->dispProps()) : nullptr;
    if (own == nullptr || props == nullptr) return Korv::eOk;
    own->firstHeightLineElevation = props->cutPlaneElevation();
    own->secondHeightLineElevation = props->secondCutPlaneElevation();
    own->secondHeightLineComponent = props->secondHeightLineProps();
    if (zp::isRoofCollectingStream(stream)) return Korv::eOk;
    const QelDbRoof* roof = roofPlanRoof(data);
    if (roof == nullptr) return Korv::eOk;
    const double plate = roof->location().z + zp::lowestPlateHeight(roof);
    own->firstHeightLineElevation += plate;
    own->secondHeightLineElevation += plate;
    if (ZevaIfDormex* service = queryIfDormex()) {
        KvDbObjectIdArray dormers;
        QzArray<unsigned short> scratch;
        if (service->getDormersOfRoof(roof, dormers, false, false, false, false, scratch) &&
            !zp::isRoofLinesCollector(stream) && dormers.length() > 0) {
            // The roof module's bodies (lists emptied first): none, and the roof is drawn without them.
            (void)service->getDormerBodiesForObject(roof, dormers, own->dormerBodies, own->dormerBodyCuts, true, true,
                                                    false);
            (void)service->getDormerVolumeBodies(dormers, own->dormerVolumeBodies);
        }
    }
    return Korv::eOk;
}

void ZevaDbDispRepRoofPlan::postDraw(QelStreamKorv* stream, QelDispRepTData* data) const {
    QelDbDispRepRoof::postDraw(stream, data);
    if (auto* own = ZevaDispRepTDataRoofPlan::cast(data)) {
        own->dormerBodies.RemoveAll();
        own->dormerBodyCuts.RemoveAll();
        own->dormerVolumeBodies.RemoveAll();
    }
}

void ZevaDbDispRepRoofPlan::drawRoofOutline(QelDispRepTData* data) const {
    auto* roofData = QelDispRepTDataRoof::cast(data);
    const QelDbRoof* roof = data != nullptr ? roofPlanRoof(data) : nullptr;
    if (roofData == nullptr || roof == nullptr || data->stream() == nullptr) return;
    // A plan drawn for the eye gets every face edge once from the face pass; the face rings
    // as polylines would draw each eave again and each hip and ridge twice more. Collectors
    // still take the rings.
    if (!zp::isRoofCollectingStream(data->stream())) return;
    const RoofPlanComponent scope(this, data->stream(), roofData->componentA());
    if (!scope.isOpen()) return;
    data->stream()->pushTransform(roof->getEcs());
    for (const QelRoofFaceGeometry& face : roof->roofFaces()) {
        const QelRoofSection* upper = face.section(1);
        if (upper == nullptr || upper->vertexLoop().empty()) continue;
        KvArray<KvGePoint3d> points;
        for (KvGePoint3d p : upper->vertexLoop()) {
            p.z = 0.0;
            points.append(p);
        }
        data->stream()->streamPolyline(points, false, 0);
    }
    data->stream()->popTransform();
}

void ZevaDbDispRepRoofPlan::drawRoofPlan(QelDispRepTData* data) const {
    QelStreamKorv* stream = data != nullptr ? data->stream() : nullptr;
    const QelDbRoof* roof = data != nullptr ? roofPlanRoof(data) : nullptr;
    auto* roofData = QelDispRepTDataRoof::cast(data);
    if (stream == nullptr || roof == nullptr || roofData == nullptr) return;
    if (zp::isRoofCollectingStream(stream)) {
        if (qelarch::isCollectingStreamTest(stream)) drawFaces(data);
        drawRoofLinesForCollector(data);
        return;
    }
    JnDbRoofReprDataManager& roofRep = JnDbRoofReprDataManager::instance();
    // the German representation's own graphics of the roof (its hatch and hatch contour)
    if (roofRep.isGermanRepOn()) roofRep.drawRoofPlan(roof, this, stream);
    const KvDbEntity* drawn = stream->currentObject() != nullptr ? stream->currentObject() : roof;
    if (qelarch::isSpecialStreamTest(stream) || QelDbRoof::cast(drawn) == nullptr ||
        !roofRep.hasRoofRepData(drawn->objectId()) || !roofRep.isGermanRepOn()) {
        QelDbDispRepRoof::drawRoofPlan(data);
        drawFaces(data, true);
        (void)drawHeightLines(data);
        return;
    }
    JnClipBoundaries first, second;
    JnRoofPlanPropsList props;
    (void)roofRep.collectClipBoundaries(roof, first, second, props);
    // Below the cut each region is the German representation's strip, which has its own hatch
    // and contour: the face pass draws its eaves, hips and valleys, once each. The host's roof
    // drawing would hatch the strip a second time and draw the eaves again.
    for (INT_PTR i = 0; i < first.GetSize(); ++i) {
        stream->pushClipBoundary(&first[i]);
        drawFaces(data);
        stream->popClipBoundary();
    }
    const QelDispComp* componentA = roofData->componentA();
    const auto* ownA = QelDispCompEnt::cast(componentA);
    if (ownA != nullptr && second.GetSize() > 0) {
        QelDispCompEnt above(*ownA);
        roofData->setComponentA(&above);
        const QelDbDispProps* saved = data->dispProps();
        std::unique_ptr<QelDbDispPropsRoof> hatchOnly(new (std::nothrow) QelDbDispPropsRoof);
        if (hatchOnly != nullptr && hatchOnly->copyFrom(saved) == Korv::eOk) {
            if (QelDispComp* outline = hatchOnly->componentAt(0)) (void)outline->setIsVisible(false);
        } else {
            hatchOnly.reset();
        }
        for (INT_PTR k = 0; k < second.GetSize(); ++k) {
            const INT_PTR entry = first.GetSize() + k;
            if (entry < props.GetSize() && props[entry] != nullptr && props[entry]->roofLinesAboveProps() != nullptr)
                (void)above.copyFrom(props[entry]->roofLinesAboveProps());
            if (!ownA->isVisible()) (void)above.setIsVisible(false);
            zp::applyByBlockProperties(ownA, &above);
            // The host's drawing gives the region above the cut its hatch; its outline would lie
            // under the eaves the face pass draws in the lines above the cut wherever the region
            // reaches them (the whole roof when the cut lies below the plate).
            stream->pushClipBoundary(&second[k]);
            if (hatchOnly != nullptr) data->setDispProps(hatchOnly.get());
            QelDbDispRepRoof::drawRoofPlan(data);
            data->setDispProps(saved);
            drawFaces(data);
            stream->popClipBoundary();
        }
        // component A is back before anything else is drawn
        roofData->setComponentA(componentA);
    }
    (void)drawHeightLines(data);
    roofRep.deleteObjectList(props);
}

void ZevaDbDispRepRoofPlan::drawFaces(QelDispRepTData* data, bool eavesDrawn) const {
    const QelDbRoof* roof = roofPlanRoof(data);
    QelStreamKorv* stream = data->stream();
    if (roof == nullptr || stream == nullptr) return;
    stream->pushTransform(roof->getEcs());
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    if (own != nullptr && own->dormerBodies.GetSize() > 0) {
        drawOverlapFaces(data);
        drawCutFaces(data);
    } else {
        drawFacesPlain(data, eavesDrawn);
    }
    stream->popTransform();
}

void ZevaDbDispRepRoofPlan::drawFacesPlain(QelDispRepTData* data, bool eavesDrawn) const {
    const auto* roofData = QelDispRepTDataRoof::cast(data);
    QelStreamKorv* stream = data->stream();
    // Drawn plainly, the host's roof drawing before the face pass has drawn the outline at the
    // eaves and gables: a face edge lying on it is drawn already. A region's drawing keeps them
    // in its own lines.
    std::vector<KvGePoint3d> drawn;
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> outlineEdges;
    QelRoofOutline outline;
    if (eavesDrawn && roofPlanRoof(data)->getOutline(outline) == Korv::eOk)
        for (int i = 0; i < outline.numEdges(); ++i)
            if (const QelRoofOutlineEdge* edge = outline.edge(i)) outlineEdges.emplace_back(edge->start, edge->end);
    const auto onOutline = [&](const KvGePoint3d& a, const KvGePoint3d& b) {
        const auto near = [](const KvGePoint3d& p, const KvGePoint3d& s, const KvGePoint3d& e) {
            const double dx = e.x - s.x, dy = e.y - s.y, len2 = dx * dx + dy * dy;
            if (len2 <= 0.0) return false;
            const double t = ((p.x - s.x) * dx + (p.y - s.y) * dy) / len2;
            return t >= -kRoofPlanEdgeTol && t <= 1.0 + kRoofPlanEdgeTol &&
                   std::hypot(p.x - (s.x + t * dx), p.y - (s.y + t * dy)) <= kRoofPlanEdgeTol;
        };
        for (const auto& [s, e] : outlineEdges)
            if (near(a, s, e) && near(b, s, e)) return true;
        return false;
    };
    // A face's segment lies on its eave: where the roof's lines draw that eave already (the
    // outline, or this pass's face edges), it would be the same line a second time.
    const auto sameEdge = [](const KvGePoint3d& a, const KvGePoint3d& b, const KvGePoint3d& c, const KvGePoint3d& d) {
        const auto at = [](const KvGePoint3d& p, const KvGePoint3d& q) {
            return std::hypot(p.x - q.x, p.y - q.y) <= kRoofPlanEdgeTol;
        };
        return (at(a, c) && at(b, d)) || (at(a, d) && at(b, c));
    };
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> linesDrawn;
    long index = 0;
    for (const QelRoofFaceGeometry& face : roofPlanRoof(data)->roofFaces()) {
        const long marker = baseSelectionMarker() + index++;
        const QelRoofSection* upper = face.section(1);
        if (upper == nullptr || upper->vertexLoop().empty()) continue;
        bool segmentDrawn = false;
        {
            const RoofPlanComponent scope(this, stream, roofData->componentA());
            if (scope.isOpen()) {
                const std::vector<KvGePoint3d>& loop = upper->vertexLoop();
                std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
                for (size_t j = 0; j < loop.size(); ++j) {
                    KvGePoint3d a = loop[j], b = loop[(j + 1) % loop.size()];
                    a.z = b.z = 0.0;
                    if (onOutline(a, b)) linesDrawn.emplace_back(a, b);
                    else if (roofPlanTakeEdge(drawn, a, b)) edges.emplace_back(a, b);
                }
                stream->pushSelectionMarker(marker);
                for (const auto& [a, b] : edges) stream->stream(a, b);
                stream->popSelectionMarker();
                linesDrawn.insert(linesDrawn.end(), edges.begin(), edges.end());
                KvGePoint3d s, e;
                if (upper->characteristicSegment(s, e))
                    for (const auto& [a, b] : linesDrawn) segmentDrawn = segmentDrawn || sameEdge(s, e, a, b);
            }
        }
        if (!segmentDrawn) roofPlanFaceSegment(this, *upper, roofData->componentB(), stream, marker);
    }
}

void ZevaDbDispRepRoofPlan::drawNewEdges(std::vector<KvGePoint3d> points, const QelDispComp* component,
                                         QelStreamKorv* stream, long marker) const {
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> edges;
    for (KvGePoint3d& p : points) p.z = 0.0;
    for (size_t j = 0; j < points.size(); ++j) {
        const KvGePoint3d& a = points[j];
        const KvGePoint3d& b = points[(j + 1) % points.size()];
        if (roofPlanTakeEdge(mDrawnEdges, a, b)) edges.emplace_back(a, b);
    }
    const RoofPlanComponent scope(this, stream, component);
    if (!scope.isOpen()) return;
    stream->pushSelectionMarker(marker);
    for (const auto& [a, b] : edges) stream->stream(a, b);
    stream->popSelectionMarker();
}

namespace {
// The points of the loop of the body's first face lying in the plane, from its first edge on.
std::vector<KvGePoint3d> roofPlanLoopInPlane(const Volumod::Body& body, const Volumod::Plane& plane) {
    std::vector<KvGePoint3d> points;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Plane& p = f->plane();
        if (!p.isEqual(plane, 1e-6, 1e-6)) continue;
        const Volumod::Edge* first = f->edgeLoop();
        const Volumod::Edge* e = first;
        do {
            if (e == nullptr) break;
            points.push_back(e->point());
            e = e->next();
        } while (e != first);
        break;
    }
    return points;
}

// The face's own solid in world coordinates; false when the host gives none.
bool roofPlanFaceBody(const QelRoofFaceGeometry& face, const KvGeMatrix3d& toWorld, Volumod::Body& body) {
    if (face.buildBody(body) != 1 || body.isNull()) return false;
    body.transform(Volumod::Transf3d(toWorld));
    return true;
}

// Calls `each` for every roof face that has a plan section, with that section, the face's body
// in world coordinates and its selection marker (counted from `firstMarker` over all faces).
template <class Each>
void forEachRoofPlanFace(QelDispRepTData* data, long firstMarker, const KvGeMatrix3d& toWorld, Each each) {
    long index = 0;
    for (const QelRoofFaceGeometry& face : roofPlanRoof(data)->roofFaces()) {
        const long marker = firstMarker + index++;
        const QelRoofSection* upper = face.section(1);
        if (upper == nullptr || face.section(0) == nullptr || upper->vertexLoop().empty()) continue;
        Volumod::Body faceBody;
        if (!roofPlanFaceBody(face, toWorld, faceBody)) continue;
        each(upper, faceBody, marker);
    }
}
} // namespace

void ZevaDbDispRepRoofPlan::drawOverlapFaces(QelDispRepTData* data) const {
    mDrawnEdges.clear();
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    QelStreamKorv* stream = data->stream();
    const KvGeMatrix3d toWorld = stream->currentTransform(), toDrawing = toWorld.inverse();
    forEachRoofPlanFace(
        data, baseSelectionMarker(), toWorld, [&](const QelRoofSection* upper, Volumod::Body& faceBody, long marker) {
            for (INT_PTR i = 0; i < own->dormerBodies.GetSize(); ++i) {
                if (i < own->dormerBodyCuts.GetSize() && own->dormerBodyCuts[i]) continue;
                try {
                    Volumod::Body dormer = own->dormerBodies[i];
                    if (faceBody.interfere(dormer) != 2) continue;
                    Volumod::Body overlap = faceBody.copy();
                    overlap *= dormer;
                    overlap.transform(Volumod::Transf3d(toDrawing));
                    const std::vector<KvGePoint3d> points = roofPlanLoopInPlane(overlap, upper->plane());
                    if (!points.empty()) drawNewEdges(points, own->componentA(), stream, marker);
                } catch (...) {
                    // that dormer is left out
                }
            }
        });
}

void ZevaDbDispRepRoofPlan::drawCutFaces(QelDispRepTData* data) const {
    mDrawnEdges.clear();
    const auto* own = ZevaDispRepTDataRoofPlan::cast(data);
    QelStreamKorv* stream = data->stream();
    const KvGeMatrix3d toWorld = stream->currentTransform(), toDrawing = toWorld.inverse();
    forEachRoofPlanFace(data, baseSelectionMarker(), toWorld,
                        [&](const QelRoofSection* upper, Volumod::Body& faceBody, long marker) {
                            const double volume = faceBody.volume();
                            for (INT_PTR i = 0; i < own->dormerBodies.GetSize(); ++i) {
                                if (i >= own->dormerBodyCuts.GetSize() || !own->dormerBodyCuts[i]) continue;
                                try {
                                    Volumod::Body dormer = own->dormerBodies[i];
                                    if (faceBody.interfere(dormer) != 2) continue;
                                    Volumod::Body working = faceBody.copy();
                                    working -= dormer;
                                    faceBody = working;
                                } catch (...) {
                                    // the face stays as it was before that dormer
                                }
                            }
                            faceBody.transform(Volumod::Transf3d(toDrawing));
                            std::vector<Volumod::Body*> lumps;
                            try {
                                lumps = faceBody.decomposeIntoLumps();
                            } catch (...) {
                                lumps.clear();
                            }
                            for (Volumod::Body* lump : lumps) {
                                std::unique_ptr<Volumod::Body> owned(lump);
                                if (std::fabs(lump->volume() - volume) <= 1e-6) {
                                    drawNewEdges(upper->vertexLoop(), own->componentA(), stream, marker);
                                    continue;
                                }
                                for (const Volumod::Face* f = lump->faceList(); f != nullptr; f = f->next()) {
                                    const Volumod::Plane& p = f->plane();
                                    if (!p.isEqual(upper->plane(), 1e-6, 1e-6)) continue;
                                    std::vector<KvGePoint3d> outline;
                                    const Volumod::Edge* first = f->edgeLoop();
                                    const Volumod::Edge* e = first;
                                    do {
                                        if (e == nullptr) break;
                                        if (e->isBridge()) {
                                            if (outline.size() > 1)
                                                drawNewEdges(outline, own->componentA(), stream, marker);
                                            outline.clear();
                                        } else {
                                            outline.push_back(e->point());
                                        }
                                        e = e->next();
                                    } while (e != first);
                                    if (!outline.empty()) drawNewEdges(outline, own->componentA(), stream, marker);
                                    break;
                                }
                            }
                            roofPlanFaceSegment(this, *upper, own->componentB(), stream, marker);
                        });
}
