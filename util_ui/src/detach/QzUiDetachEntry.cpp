/// \file The detail detach's two ways in: a closed polyline or a window outlines the detail; and
/// the rectangle that marks a window detail.
#include <memory>

#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvdb/KvCmColor.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeMatrix3d.h"

namespace {

// A plain closed polyline through the vertices of another one (bulges 0).
KvDbPolyline* entryPlainCopy(const KvDbPolyline* from) {
    auto* plain = new KvDbPolyline;
    for (unsigned i = 0; i < from->numVerts(); ++i) {
        KvGePoint2d p;
        from->getPointOrKeep(i, p);
        (void)plain->addVertexAt(plain->numVerts(), p, 0, -1, -1);
    }
    plain->setClosed(true);
    return plain;
}

} // namespace

Korv::ErrorStatus QzUiDetachManager::detachByBoundary(const KvDbPolyline* polyline, const KvCmColor& color) {
    fileName = L"";
    clearEntities();
    computeViewPlane(viewPlane);
    KvArray<KvGePoint3d> points;
    polylinePoints(polyline, points);

    auto* copy = static_cast<KvDbPolyline*>(polyline->clone());
    if (auto* marker = ZevaDbDetailMarker::cast(copy); marker != nullptr && copy->isA() == ZevaDbDetailMarker::desc()) {
        marker->setLabel(L"");
        marker->setDrawLabel(false);
    }
    while (copy->numVerts() > 0) (void)copy->removeVertexAt(copy->numVerts() - 1);
    for (const KvGePoint3d& p : points) (void)copy->addVertexAt(copy->numVerts(), KvGePoint2d(p.x, p.y), 0, -1, -1);
    copy->setColor(color);
    copy->setClosed(true);
    KvDbEntity* outline = copy;
    if (projectToViewPlane(outline) != Korv::eOk && outline == copy) {
        // A derived outline (a marker) has no curve projection of its own: its points are moved.
        KvDbPolyline* plain = entryPlainCopy(copy);
        KvDbEntity* moved = plain;
        if (projectToViewPlane(moved) == Korv::eOk) {
            const KvDbPolyline* flat = KvDbPolyline::cast(moved);
            while (copy->numVerts() > 0) (void)copy->removeVertexAt(copy->numVerts() - 1);
            for (unsigned i = 0; flat != nullptr && i < flat->numVerts(); ++i) {
                KvGePoint2d p;
                flat->getPointOrKeep(i, p);
                (void)copy->addVertexAt(copy->numVerts(), p, 0, -1, -1);
            }
            (void)copy->setNormal(KvGeVector3d::kZAxis);
            copy->setElevation(0);
        }
        delete moved;
    }
    const KvDbPolyline* projected = KvDbPolyline::cast(outline);
    delete boundary;
    boundary = projected != nullptr ? entryPlainCopy(projected) : nullptr;
    KvGePoint3d start;
    if (boundary != nullptr && boundary->getStartPoint(start) == Korv::eOk) setTranslation(KvGePoint3d::kOrigin, start);

    KvArray<KvDbObjectId> candidates;
    const KvGeVector3d n = viewPlane.normal();
    if (n.x != 0 || n.y != 0) (void)collectAll(candidates);
    else if (projected != nullptr) (void)collectByExtents(projected, candidates);
    // The outline itself is not part of its detail.
    if (!polyline->objectId().isNull())
        for (int i = 0; i < candidates.length(); ++i)
            if (candidates[i] == polyline->objectId()) {
                candidates.removeAt(i);
                break;
            }
    const Korv::ErrorStatus collected = runDetach(candidates);
    entities.emplace(KvDbObjectId(), outline);
    placeLabelText(outline);
    delete boundary;
    boundary = nullptr;
    return collected;
}

Korv::ErrorStatus QzUiDetachManager::detachByWindow(const KvGePoint3d& corner1, const KvGePoint3d& corner2,
                                                    const KvCmColor& color) {
    KvGePoint3d c1(corner1.x, corner1.y, 0), c2(corner2.x, corner2.y, 0);
    clearEntities();
    computeViewPlane(viewPlane);
    KvDbEntity* diagonal = new KvDbLine(c1, c2);
    if (projectToViewPlane(diagonal) == Korv::eOk) {
        if (const KvDbLine* line = KvDbLine::cast(diagonal)) {
            c1 = line->startPoint();
            c2 = line->endPoint();
        }
    }
    delete diagonal;
    fileName = L"";
    auto* window = new KvDbPolyline;
    const double xy[4][2] = {{c1.x, c1.y}, {c1.x, c2.y}, {c2.x, c2.y}, {c2.x, c1.y}};
    for (const auto& v : xy) (void)window->addVertexAt(window->numVerts(), KvGePoint2d(v[0], v[1]), 0, -1, -1);
    window->setClosed(true);
    window->setColor(color);
    delete boundary;
    boundary = static_cast<KvDbPolyline*>(window->clone());
    KvArray<KvDbObjectId> candidates;
    const KvGeVector3d n = viewPlane.normal();
    if (n.x != 0 || n.y != 0) (void)collectAll(candidates);
    else (void)collectByExtents(window, candidates);
    const Korv::ErrorStatus collected = runDetach(candidates);
    setTranslation(KvGePoint3d::kOrigin, c1);
    entities.emplace(KvDbObjectId(), window);
    placeLabelText(window);
    delete boundary;
    boundary = nullptr;
    return collected;
}

void QzUiDetachManager::placeLabelText(const KvDbEntity* outline) {
    if (labelText == nullptr) return;
    KvDbExtents box;
    if (kvdbGetGeomExtents(outline, box) == Korv::eOk)
        (void)labelText->setPosition(KvGePoint3d(box.minPoint().x + 0.1, box.maxPoint().y + 0.1, 0));
    entities.emplace(KvDbObjectId(), labelText);
    labelText = nullptr;
}

KvDbPolyline* QzUiDetachManager::makeWindowFrame(const KvGePoint3d& corner1, const KvGePoint3d& corner2) {
    computeViewPlane(viewPlane);
    const KvGeVector3d n = viewPlane.normal();
    auto* frame = new KvDbPolyline;
    if (n.isParallelTo(KvGeVector3d::kZAxis) || n.isParallelTo(KvGeVector3d::kYAxis) ||
        n.isParallelTo(KvGeVector3d::kXAxis)) {
        const double xy[4][2] = {
            {corner1.x, corner1.y}, {corner1.x, corner2.y}, {corner2.x, corner2.y}, {corner2.x, corner1.y}};
        for (const auto& v : xy) (void)frame->addVertexAt(frame->numVerts(), KvGePoint2d(v[0], v[1]));
        frame->setClosed(true);
        (void)frame->setNormal(n);
        frame->setElevation(0);
        return frame;
    }
    // An oblique view: the rectangle is square in the view plane and is laid back onto XY.
    const KvGeMatrix3d toPlane = KvGeMatrix3d::worldToPlane(viewPlane);
    const KvGeMatrix3d fromPlane = KvGeMatrix3d::planeToWorld(viewPlane);
    const KvGePoint3d s1 = toPlane * KvGePoint3d(corner1.x, corner1.y, 0).orthoProject(viewPlane);
    const KvGePoint3d s2 = toPlane * KvGePoint3d(corner2.x, corner2.y, 0).orthoProject(viewPlane);
    const double st[4][2] = {{s1.x, s1.y}, {s1.x, s2.y}, {s2.x, s2.y}, {s2.x, s1.y}};
    for (const auto& v : st) {
        const KvGePoint3d onPlane = fromPlane * KvGePoint3d(v[0], v[1], 0);
        const KvGePoint3d down = onPlane.project(KvGePlane::kXYPlane, n * -1.0);
        (void)frame->addVertexAt(frame->numVerts(), KvGePoint2d(down.x, down.y));
    }
    frame->setClosed(true);
    return frame;
}
