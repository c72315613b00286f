/// \file The detail detach's geometry: entities brought into the plane of the view the detail
/// was outlined in, and cut at the outline so that only what lies inside stays.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "kvge/KvGeLineSeg3d.h"
#include "kvge/KvGeTol.h"
#include "qelbase/QelObjRelGraph.h"
#include "qeldisplay/QelGeometryCollector.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace {

constexpr double kDetachDeviation = 0.01;
constexpr double kDetachIntervalTol = 1e-12;
constexpr double kDetachGap = 1e-6;

bool detachSamePoint(const KvGePoint3d& a, const KvGePoint3d& b) {
    return a.distanceTo(b) <= KvGeContext::gTol.equalPoint();
}

// A closed polyline through the sample points of the edges, in order.
KvDbPolyline* detachEdgePolyline(const KvArray<void*>& edges, double elevation, const KvGeVector3d& normal) {
    auto* poly = new KvDbPolyline;
    (void)poly->setNormal(normal);
    poly->setElevation(elevation);
    for (void* edge : edges) {
        KvArray<KvGePoint2d> pts;
        if (kvdbSampleCurve2d(static_cast<const KvGeCurve2d*>(edge), kDetachIntervalTol, kDetachDeviation, pts) !=
            Korv::eOk)
            continue;
        for (const KvGePoint2d& p : pts) (void)poly->addVertexAt(poly->numVerts(), p);
    }
    poly->setClosed(true);
    return poly;
}

// The loop i of a hatch as a temporary closed polyline in the hatch's plane (vertices with
// their bulges, or the edges sampled), with its loop type and whether it came in edge form;
// null when neither form reads.
KvDbPolyline* detachLoopPolyline(const KvDbHatch* hatch, int i, int& loopType, bool& edgeForm) {
    KvArray<KvGePoint2d> vertices;
    KvArray<double> bulges;
    if (hatch->getLoopAt(i, loopType, vertices, bulges) == Korv::eOk) {
        edgeForm = false;
        auto* poly = new KvDbPolyline;
        (void)poly->setNormal(hatch->normal());
        poly->setElevation(hatch->elevation());
        for (int k = 0; k < vertices.length(); ++k)
            (void)poly->addVertexAt(poly->numVerts(), vertices[k], k < bulges.length() ? bulges[k] : 0.0);
        poly->setClosed(true);
        return poly;
    }
    KvArray<void*> edges;
    KvArray<int> edgeTypes;
    if (hatch->getLoopAt(i, loopType, edges, edgeTypes) != Korv::eOk) return nullptr;
    edgeForm = true;
    if (loopType == KvDbHatchDefs::kPolyline) loopType = KvDbHatchDefs::kDefault;
    return detachEdgePolyline(edges, hatch->elevation(), hatch->normal());
}

// Appends a closed polyline as a loop: a polyline loop of its vertices and bulges with the
// first vertex repeated, or line edges from vertex to vertex.
Korv::ErrorStatus detachAppendLoop(KvDbHatch* hatch, int loopType, const KvDbPolyline* poly, bool asEdges) {
    const unsigned n = poly->numVerts();
    if (!asEdges) {
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        for (unsigned k = 0; k <= n; ++k) {
            KvGePoint2d p;
            double bulge = 0;
            poly->getPointOrKeep(k % n, p);
            if (k < n) (void)poly->getBulgeAt(k, bulge); // k is a vertex of the polyline: it answers eOk
            vertices.append(p);
            bulges.append(bulge);
        }
        return hatch->appendLoop(loopType, vertices, bulges);
    }
    std::vector<std::unique_ptr<KvGeLineSeg2d>> owned;
    KvArray<void*> edges;
    KvArray<int> types;
    for (unsigned k = 0; k < n; ++k) {
        KvGePoint2d a, b;
        poly->getPointOrKeep(k, a);
        poly->getPointOrKeep((k + 1) % n, b);
        owned.emplace_back(new KvGeLineSeg2d(a, b));
        edges.append(owned.back().get());
        types.append(KvDbHatchDefs::kLine);
    }
    return hatch->appendLoop(loopType, edges, types);
}

} // namespace

void QzUiDetachManager::polylinePoints(const KvDbPolyline* polyline, KvArray<KvGePoint3d>& points) {
    const unsigned n = polyline->numVerts();
    if (n == 0) return;
    KvGePoint2d first;
    polyline->getPointOrKeep(0, first);
    points.append(KvGePoint3d(first.x, first.y, 0));
    const unsigned segments = polyline->isClosed() ? n : n - 1;
    for (unsigned i = 0; i < segments; ++i) {
        const KvDbPolyline::SegType kind = polyline->segType(i);
        if (kind == KvDbPolyline::kLine) {
            KvGePoint2d end;
            polyline->getPointOrKeep((i + 1) % n, end);
            points.append(KvGePoint3d(end.x, end.y, 0));
        } else if (kind == KvDbPolyline::kArc) {
            KvGeCircArc2d arc;
            KvArray<KvGePoint2d> samples;
            if (polyline->getArcSegAt(i, arc) != Korv::eOk ||
                kvdbSampleCurve2d(&arc, kDetachIntervalTol, kDetachDeviation, samples) != Korv::eOk)
                continue;
            for (int k = 1; k < samples.length(); ++k) points.append(KvGePoint3d(samples[k].x, samples[k].y, 0));
        }
    }
    if (polyline->isClosed() && points.length() > 0) points.removeLast();
}

Korv::ErrorStatus QzUiDetachManager::projectPolyline(KvDbPolyline*& polyline, const KvGeMatrix3d& projection,
                                                     const KvGeMatrix3d& alignment) {
    if (polyline == nullptr || polyline->isA() != KvDbPolyline::desc()) return Korv::eDataMissing;
    const KvGeVector3d normal = polyline->normal();
    const KvGePlane own(KvGePoint3d::kOrigin + normal * polyline->elevation(), normal);
    (void)polyline->setNormal(KvGeVector3d::kZAxis);
    polyline->setElevation(0);
    KvArray<KvGePoint3d> points;
    polylinePoints(polyline, points);
    auto* copy = static_cast<KvDbPolyline*>(polyline->clone());
    while (copy->numVerts() > 0) (void)copy->removeVertexAt(copy->numVerts() - 1);
    const KvGeMatrix3d onOwn = KvGeMatrix3d::planeToWorld(own);
    for (const KvGePoint3d& p : points) {
        const KvGePoint3d placed = alignment * (projection * (onOwn * KvGePoint3d(p.x, p.y, 0)));
        (void)copy->addVertexAt(copy->numVerts(), KvGePoint2d(placed.x, placed.y), 0, -1, -1);
    }
    copy->setClosed(polyline->isClosed());
    delete polyline;
    polyline = copy;
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::projectHatch(KvDbEntity*& entity, const KvGeMatrix3d& projection,
                                                  const KvGeMatrix3d& alignment) {
    if (entity == nullptr || entity->isA() != KvDbHatch::desc()) return Korv::eDataMissing;
    const auto* hatch = static_cast<const KvDbHatch*>(entity);
    auto* copy = static_cast<KvDbHatch*>(hatch->clone());
    (void)copy->setAssociative(false);
    while (copy->numLoops() > 0) (void)copy->removeLoopAt(copy->numLoops() - 1);
    Korv::ErrorStatus last = Korv::eOk;
    for (int i = 0; i < hatch->numLoops(); ++i) {
        int loopType = 0;
        bool edgeForm = false;
        KvDbPolyline* temp = detachLoopPolyline(hatch, i, loopType, edgeForm);
        if (temp == nullptr) continue;
        if (loopType == KvDbHatchDefs::kPolyline) loopType = KvDbHatchDefs::kDefault;
        if (!edgeForm && temp->numVerts() < 3) {
            delete temp;
            continue;
        }
        // The temporary closed polyline is projected; its points are the new loop's.
        (void)projectPolyline(temp, projection, alignment);
        if (temp->numVerts() > 0) last = detachAppendLoop(copy, loopType, temp, edgeForm);
        delete temp;
    }
    if (copy->numLoops() == 0) {
        delete copy;
        return Korv::eDataMissing;
    }
    (void)copy->setNormal(KvGeVector3d::kZAxis);
    (void)copy->setElevation(0);
    delete entity;
    entity = copy;
    return last;
}

Korv::ErrorStatus QzUiDetachManager::projectToViewPlane(KvDbEntity*& entity) {
    if (entity == nullptr) return Korv::eBadInput;
    const KvGeVector3d normal = viewPlane.normal();
    KvGeMatrix3d projection;
    projection.setToProjection(viewPlane, normal);
    KvGeMatrix3d alignment;
    if (!normal.isParallelTo(KvGeVector3d::kZAxis)) {
        KvGePoint3d origin;
        KvGeVector3d xAxis, yAxis;
        viewPlane.getCoordSystem(origin, xAxis, yAxis);
        alignment.setToAlignCoordSys(origin, xAxis, yAxis, normal, KvGePoint3d::kOrigin, KvGeVector3d::kXAxis,
                                     KvGeVector3d::kYAxis, KvGeVector3d::kZAxis);
    }
    if (entity->isA() == KvDbPolyline::desc()) {
        auto* polyline = static_cast<KvDbPolyline*>(entity);
        const Korv::ErrorStatus es = projectPolyline(polyline, projection, alignment);
        entity = polyline;
        return es;
    }
    if (entity->isA() == KvDbHatch::desc()) return projectHatch(entity, projection, alignment);
    if (const KvDbCurve* curve = KvDbCurve::cast(entity)) {
        KvDbCurve* projected = nullptr;
        if (const Korv::ErrorStatus es = kvdbGetOrthoProjectedCurve(curve, viewPlane, projected); es != Korv::eOk)
            return es;
        copyEntityProps(entity, projected);
        delete entity;
        entity = projected;
        return entity->transformBy(alignment);
    }
    if (auto* text = KvDbText::cast(entity)) {
        // A text refuses a projection, which would flatten its letters: it is moved onto the
        // plane as its position is, and so keeps its height.
        const KvGePoint3d at = text->position();
        if (const Korv::ErrorStatus es = text->transformBy(KvGeMatrix3d::translation(projection * at - at));
            es != Korv::eOk)
            return es;
        return text->transformBy(alignment);
    }
    if (const Korv::ErrorStatus es = entity->transformBy(projection); es != Korv::eOk) return es;
    return entity->transformBy(alignment);
}

void QzUiDetachManager::sortIntersections(const KvDbCurve* curve, KvArray<KvGePoint3d>& points) {
    KvGePoint3d start, end;
    const bool hasStart = curve->getStartPoint(start) == Korv::eOk;
    const bool hasEnd = curve->getEndPoint(end) == Korv::eOk;
    KvArray<KvGePoint3d> sorted;
    KvArray<double> dists;
    for (const KvGePoint3d& p : points) {
        if ((hasStart && detachSamePoint(p, start)) || (hasEnd && detachSamePoint(p, end))) continue;
        double dist = 0;
        if (kvdbDistAtPoint(curve, p, dist) != Korv::eOk) continue;
        int at = 0;
        while (at < dists.length() && dists[at] <= dist) ++at;
        sorted.insertAt(at, p);
        dists.insertAt(at, dist);
    }
    points = sorted;
}

Korv::ErrorStatus QzUiDetachManager::midPointByLength(const KvDbCurve* curve, KvGePoint3d& point) {
    return kvdbMidPoint(curve, point);
}

Korv::ErrorStatus QzUiDetachManager::isInsideBoundary(const KvDbPolyline* polyline, const KvGePoint3d& point,
                                                      bool& inside) {
    const KvGePoint3d local = KvGeMatrix3d::worldToPlane(polyline->normal()) * point;
    QelGeRing ring;
    inside = QzDbProfileUtils::dbPolylineToRing(*polyline, ring) &&
             ring.pointLocation(KvGePoint2d(local.x, local.y)) == QelGeRing::kInside;
    return Korv::eOk;
}

Korv::ErrorStatus QzUiDetachManager::clipCurveToBoundary(const KvDbCurve* curve, const KvDbObjectId& key) {
    if (boundary == nullptr || !boundary->isClosed()) return Korv::eDataMissing;
    KvArray<KvGePoint3d> points;
    if (const Korv::ErrorStatus es = kvdbIntersectCurve(curve, boundary, false, points); es != Korv::eOk) return es;
    sortIntersections(curve, points);
    KvArray<void*> pieces;
    const Korv::ErrorStatus split = points.length() > 0 ? kvdbSplitCurve(curve, points, pieces) : Korv::eOk;
    // Points the split takes for the curve's own ends cut nothing: the curve is then whole.
    if (split != Korv::eOk && !(split == Korv::eBadInput && pieces.length() == 0)) return split;
    if (pieces.length() > 0) {
        Korv::ErrorStatus last = Korv::eOk;
        for (void* piece : pieces) {
            auto* entity = static_cast<KvDbEntity*>(piece);
            if (const KvDbCurve* part = KvDbCurve::cast(entity)) last = clipCurveToBoundary(part, key);
            delete entity;
        }
        return last;
    }
    KvGePoint3d middle;
    if (const Korv::ErrorStatus es = midPointByLength(curve, middle); es != Korv::eOk) return es;
    bool inside = false;
    if (const Korv::ErrorStatus es = isInsideBoundary(boundary, middle, inside); es != Korv::eOk) return es;
    if (inside) entities.emplace(key, static_cast<KvDbEntity*>(curve->clone()));
    return Korv::eOk;
}

bool QzUiDetachManager::polylineToProfile(const KvDbPolyline* polyline, QelGeProfile& profile) {
    const unsigned n = polyline->numVerts();
    if (n < 2) return false;
    auto ring = std::make_unique<QelGeRing>();
    const unsigned segments = polyline->isClosed() ? n : n - 1;
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (unsigned i = 0; i < segments; ++i) {
        const KvDbPolyline::SegType kind = polyline->segType(i);
        if (kind == KvDbPolyline::kCoincident || kind == KvDbPolyline::kPoint || kind == KvDbPolyline::kEmpty) continue;
        if (kind != KvDbPolyline::kLine && kind != KvDbPolyline::kArc) return false;
        KvGePoint2d a;
        double bulge = 0;
        polyline->getPointOrKeep(i, a);
        if (kind == KvDbPolyline::kArc) (void)polyline->getBulgeAt(i, bulge); // i is one of its segments
        points.append(a);
        bulges.append(bulge);
    }
    // A ring needs two pieces of its own; the closing line of an open polyline does not count.
    if (points.length() < 2) return false;
    if (!polyline->isClosed()) {
        // An open polyline is closed by a line from its last vertex back to the first.
        KvGePoint2d first, last;
        polyline->getPointOrKeep(0, first);
        polyline->getPointOrKeep(n - 1, last);
        points.append(last);
        bulges.append(0);
        if (last.distanceTo(first) <= kDetachGap) {
            points.removeLast();
            bulges.removeLast();
        }
    }
    if (points.length() < 2) return false;
    ring = std::make_unique<QelGeRing>(points, bulges);
    if (ring->area() < 0) ring->reverse();
    return profile.appendRing(ring.release()) == Korv::eOk;
}

void QzUiDetachManager::clipLoopToBoundary(const KvDbPolyline* polyline, KvArray<KvDbPolyline*>& pieces) {
    QelGeProfile loop, outline;
    // A polyline that makes no profile leaves it empty: nothing of it is inside.
    (void)polylineToProfile(polyline, loop);
    if (boundary != nullptr) (void)polylineToProfile(boundary, outline);
    // Temporary copies the framework keeps of referenced objects would answer the boolean;
    // they go first, without the framework rebuilding anything meanwhile.
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelObjRelGraph* graph = db != nullptr ? QelObjRelGraph::graphOf(db) : nullptr;
    const bool suspendedHere = graph != nullptr && !graph->isSuspended();
    if (suspendedHere) graph->suspend();
    for (const auto& entry : ZevaDbApp::getIdToTempIdMap()) {
        KvDbObject* temp = nullptr;
        if (kvdbOpenObject(temp, entry.first, KvDb::kForWrite) != Korv::eOk) continue;
        (void)temp->erase();
        temp->close();
    }
    if (suspendedHere) graph->resume();
    const KvGeTol tol(kDetachGap, kDetachGap);
    std::unique_ptr<QelGeProfile> common(loop.intersect(outline, tol));
    if (common != nullptr) {
        QzArray<KvDbPolyline*> polylines;
        QzDbGeometryUtils::convertProfileToPoly(common.get(), polylines);
        for (int i = 0; i < polylines.GetSize(); ++i) pieces.append(polylines[i]);
    }
}

KvDbHatch* QzUiDetachManager::clipHatchToBoundary(const KvDbHatch* hatch) {
    const std::wstring pattern = hatch->patternName();
    const int patternType = hatch->patternType();
    auto* copy = static_cast<KvDbHatch*>(hatch->clone());
    while (copy->numLoops() > 0) (void)copy->removeLoopAt(copy->numLoops() - 1);
    (void)copy->setPattern(patternType, pattern.c_str());
    KvGePoint2d p0;
    for (int i = 0; i < hatch->numLoops(); ++i) {
        int loopType = 0;
        bool edgeForm = false;
        KvDbPolyline* temp = detachLoopPolyline(hatch, i, loopType, edgeForm);
        if (temp == nullptr) continue;
        if (temp->numVerts() > 0) temp->getPointOrKeep(0, p0);
        KvArray<KvDbPolyline*> parts;
        clipLoopToBoundary(temp, parts);
        for (KvDbPolyline* part : parts) {
            if (part->numVerts() > 2) (void)detachAppendLoop(copy, loopType, part, edgeForm);
            delete part;
        }
        delete temp;
    }
    if (copy->numLoops() == 0) {
        delete copy;
        return nullptr;
    }
    if (copy->patternType() == KvDbHatchDefs::kCustomDefined && pattern == L"TrelvoINSULATION") {
        // The insulation pattern starts at the snap base: it begins at the cut loop.
        resbuf kept;
        const bool saved = kvedGetVar(L"SNAPBASE", &kept) == RTNORM;
        resbuf origin;
        origin.restype = RTPOINT;
        origin.resval.rpoint[0] = p0.x;
        origin.resval.rpoint[1] = p0.y;
        origin.resval.rpoint[2] = 0;
        origin.rbnext = nullptr;
        (void)kvedSetVar(L"SNAPBASE", &origin);
        (void)copy->setPattern(copy->patternType(), pattern.c_str());
        (void)copy->evaluateHatch();
        if (saved) (void)kvedSetVar(L"SNAPBASE", &kept);
    }
    return copy;
}

void QzUiDetachManager::cleanPolyline(KvDbPolyline* polyline) {
    if (polyline->numVerts() <= 1) return;
    KvGePoint3d first, last;
    polyline->getPointOrKeep(0, first);
    polyline->getPointOrKeep(polyline->numVerts() - 1, last);
    if (detachSamePoint(first, last)) {
        (void)polyline->removeVertexAt(polyline->numVerts() - 1);
        polyline->setClosed(true);
    }
    unsigned i = 0;
    while (i < polyline->numVerts() && polyline->numVerts() > 1) {
        KvGePoint3d a, b;
        polyline->getPointOrKeep(i, a);
        polyline->getPointOrKeep((i + 1) % polyline->numVerts(), b);
        if (detachSamePoint(a, b)) {
            (void)polyline->removeVertexAt(i);
            continue;
        }
        ++i;
    }
    if (polyline->numVerts() < 3) polyline->setClosed(false);
}

Korv::ErrorStatus QzUiDetachManager::clipFaceToBoundary(const KvDbFace* face, const KvDbObjectId& key) {
    auto run = std::make_unique<KvDbPolyline>(3);
    copyEntityProps(face, run.get());
    KvGePoint3d corner;
    (void)face->getVertexAt(0, corner); // a face has the four corners 0 to 3
    (void)run->addVertexAt(0, KvGePoint2d(corner.x, corner.y));
    Korv::ErrorStatus last = Korv::eOk;
    auto finish = [&]() {
        cleanPolyline(run.get());
        if (run->numVerts() > 1) last = clipToBoundary(run.get(), key);
        while (run->numVerts() > 0) (void)run->removeVertexAt(run->numVerts() - 1);
        run->setClosed(false);
    };
    for (int i = 1; i <= 4; ++i) {
        (void)face->getVertexAt(i % 4, corner); // one of the four corners
        if ((face->invisibleEdges() & (1 << (i - 1))) != 0) finish();
        (void)run->addVertexAt(run->numVerts(), KvGePoint2d(corner.x, corner.y));
    }
    finish();
    return last;
}

Korv::ErrorStatus QzUiDetachManager::clipToBoundary(const KvDbEntity* entity, const KvDbObjectId& key) {
    if (entity == nullptr) return Korv::eBadInput;
    if (const KvDbCurve* curve = KvDbCurve::cast(entity); curve != nullptr && entity->isA() != KvDbPolyline::desc())
        return clipCurveToBoundary(curve, key);
    if (entity->isA() == KvDbHatch::desc()) {
        std::unique_ptr<KvDbHatch> flat(static_cast<KvDbHatch*>(entity->clone()));
        (void)flat->setElevation(0);
        if (KvDbHatch* inside = clipHatchToBoundary(flat.get())) entities.emplace(key, inside);
        return Korv::eOk;
    }
    if (entity->isA() == KvDbFace::desc()) return clipFaceToBoundary(static_cast<const KvDbFace*>(entity), key);
    // A text is kept whole where it stands inside the window (cut, it would no longer read); as
    // the lines it is drawn with it would be lost, for the view draws no text as lines.
    if (entity->isA() == KvDbText::desc()) {
        if (boundary == nullptr || !boundary->isClosed()) return Korv::eDataMissing;
        KvGePoint3d at = static_cast<const KvDbText*>(entity)->position();
        at.z = 0;
        bool inside = false;
        if (const Korv::ErrorStatus es = isInsideBoundary(boundary, at, inside); es != Korv::eOk) return es;
        if (inside) entities.emplace(key, static_cast<KvDbEntity*>(entity->clone()));
        return Korv::eOk;
    }

    // Anything else is taken as the lines and arcs it is drawn with in the current view.
    std::multimap<KvDbObjectId, KvDbEntity*> drawn;
    const Korv::ErrorStatus es = streamToCurves(entity, key, drawn);
    for (auto& piece : drawn) {
        if (KvDbLine* line = KvDbLine::cast(piece.second)) {
            KvGePoint3d a = line->startPoint(), b = line->endPoint();
            a.z = 0;
            b.z = 0;
            if (!detachSamePoint(a, b)) {
                (void)line->setStartPoint(a);
                (void)line->setEndPoint(b);
                (void)clipToBoundary(line, key);
            }
        } else {
            (void)clipToBoundary(piece.second, key);
        }
        delete piece.second;
    }
    return es;
}

void QzUiDetachManager::copyEntityProps(const KvDbEntity* from, KvDbEntity* to) {
    (void)to->setLayer(from->layerId());
    to->setColor(from->color());
    (void)to->setLinetype(from->linetypeId());
    to->setLinetypeScale(from->linetypeScale());
    to->setLineWeight(from->lineWeight());
}

Korv::ErrorStatus QzUiDetachManager::streamToCurves(const KvDbEntity* entity, const KvDbObjectId& key,
                                                    std::multimap<KvDbObjectId, KvDbEntity*>& into) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId setId;
    const Korv::ErrorStatus es = QzDbUtils::getCurrentViewSet(setId, db);
    if (es != Korv::eOk) return es;
    KvDbObject* set = nullptr;
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return es;
    QelGeometryCollector collector(db, true, true, false);
    collector.pushDisplaySet(setId);
    // A plain entity has no representation in the set: it is drawn as its primitives.
    if (!collector.drawObject(entity, setId)) collector.stream(entity);
    collector.popDisplaySet();
    set->close();
    for (const auto& drawn : collector.curves()) {
        KvDbCurve* made = nullptr;
        if (const auto* seg = dynamic_cast<const KvGeLineSeg3d*>(drawn.get())) {
            if (detachSamePoint(seg->startPoint(), seg->endPoint())) continue;
            made = new KvDbLine(seg->startPoint(), seg->endPoint());
        } else if (const auto* arc = dynamic_cast<const KvGeCircArc3d*>(drawn.get())) {
            KvGeVector3d ref = arc->refVec();
            QzDbGeometryUtils::checkEps(ref, 1e-6);
            const KvGeVector3d n = arc->normal();
            KvGeMatrix3d place;
            place.setToAlignCoordSys(KvGePoint3d::kOrigin, KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                                     KvGeVector3d::kZAxis, arc->center(), ref, n.crossProduct(ref).normal(), n);
            if (arc->isClosed()) made = new KvDbCircle(KvGePoint3d::kOrigin, KvGeVector3d::kZAxis, arc->radius());
            else made = new KvDbArc(KvGePoint3d::kOrigin, arc->radius(), arc->startAng(), arc->endAng());
            (void)made->transformBy(place);
        }
        if (made == nullptr) continue;
        copyEntityProps(entity, made);
        into.emplace(key, made);
    }
    return es;
}
