/// \file The import manager: the entities the steps work on, the steps that move entities to a
/// height, give them a thickness, join loose lines into polylines and round coordinates, with
/// their progress and result messages.
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaUtilDb/JnDbConnectSegments.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbCurveOps.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbLeader.h"
#include "kvdb/KvDbPolyFaceMesh.h"
#include "kvdb/KvDbPolygonMesh.h"
#include "kvdb/KvDbXline.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelAppServices.h"

QzAutoPtr<JnDbImportAlienDwgManager> JnDbImportAlienDwgManager::m_instance;

JnDbImportAlienDwgManager& JnDbImportAlienDwgManager::instance() {
    if (!m_instance) m_instance.reset(new JnDbImportAlienDwgManager);
    return *m_instance;
}

void JnDbImportAlienDwgManager::setImportData(JnDbImportData data) { mData = data; }

void JnDbImportAlienDwgManager::processDwg() {
    if (mData.doCreateZ) createOneZLevel();
    if (mData.doMoveZ) moveAllObjectsToZ();
    if (mData.doSetZ) setZHeight();
    if (mData.doConnect) connectLines();
    if (mData.doDigitsAfter) roundCoord();
    if (mData.doDeleteProxy) deleteProxy();
}

namespace {

// The module's message `id` as a format, printed with the arguments.
template <class... Args>
void printMessage(unsigned id, Args... args) {
    const std::wstring format = zu::moduleText(id);
    if (!format.empty()) kvutPrintf(format.c_str(), args...);
}

} // namespace

void JnDbImportAlienDwgManager::startMeter(unsigned textId, int upper) const {
    if (m_progressMeter != nullptr) m_progressMeter->start(CString(zu::moduleText(textId).c_str()), 0, upper);
}
void JnDbImportAlienDwgManager::stepMeter(int by) const {
    if (m_progressMeter != nullptr && by > 0) m_progressMeter->step(by);
}
void JnDbImportAlienDwgManager::stopMeter() const {
    if (m_progressMeter != nullptr) m_progressMeter->stop();
}

double JnDbImportAlienDwgManager::getRound(const double& value) const {
    const int n = std::max(0, std::min(16, mData.digitsAfterValue));
    const double p = std::pow(10.0, n + 1), q = std::pow(10.0, -(n + 1));
    // Beyond 2^52 a double has no fractional digits left to round.
    if (!std::isfinite(value) || std::fabs(value) * p >= 4503599627370496.0) return value;
    const double k = std::floor(value * p);
    const double b = (k + 0.5) * q;
    char text[256];
    std::snprintf(text, sizeof text, "%.*f", n, b);
    return std::strtod(text, nullptr);
}

bool JnDbImportAlienDwgManager::isKorvEnt(const KvDbEntity* e) {
    if (e == nullptr) return false;
    for (KvRxClass* cls :
         {KvDbPoint::desc(),  KvDbText::desc(),     KvDbMText::desc(),       KvDbHatch::desc(),
          KvDbLine::desc(),   KvDbCircle::desc(),   KvDbEllipse::desc(),     KvDbFace::desc(),
          KvDbArc::desc(),    KvDbPolyline::desc(), KvDbSpline::desc(),      KvDbMline::desc(),
          KvDbRegion::desc(), KvDb3dSolid::desc(),  KvDb2dPolyline::desc(),  KvDb3dPolyline::desc(),
          KvDbSolid::desc(),  KvDbTrace::desc(),    KvDbDimension::desc(),   KvDbBlockReference::desc(),
          KvDbShape::desc(),  KvDbLeader::desc(),   KvDbRasterImage::desc(), KvDbFcf::desc(),
          KvDbXline::desc(),  KvDbRay::desc(),      KvDbPolygonMesh::desc(), KvDbPolyFaceMesh::desc()})
        if (cls != nullptr && e->isKindOf(cls)) return true;
    return false;
}

namespace {
// The first of the entity's grip points; `point` stays as it is without one.
void firstGrip(const KvDbEntity* e, KvGePoint3d& point) {
    KvArray<KvGePoint3d> grips;
    KvArray<int> modes, geomIds;
    if (e->getGripPoints(grips, modes, geomIds) == Korv::eOk && grips.length() > 0) point = grips[0];
}
} // namespace

void JnDbImportAlienDwgManager::getPointFrom(KvDbEntity* e, KvGePoint3d& point) {
    if (auto* line = KvDbLine::cast(e)) point = line->startPoint();
    else if (auto* p = KvDbPoint::cast(e)) point = p->position();
    else if (auto* circle = KvDbCircle::cast(e)) point = circle->center();
    else if (auto* ellipse = KvDbEllipse::cast(e)) point = ellipse->center();
    // A face has its four corners.
    else if (auto* face = KvDbFace::cast(e)) (void)face->getVertexAt(0, point);
    else if (auto* arc = KvDbArc::cast(e)) point = arc->center();
    // A polyline without vertices leaves the caller's point.
    else if (auto* poly = KvDbPolyline::cast(e)) (void)poly->getStartPoint(point);
    else if (auto* ref = KvDbBlockReference::cast(e)) point = ref->position();
    else if (auto* mline = KvDbMline::cast(e)) {
        if (mline->numVertices() > 0) point = mline->vertexAt(0);
    } else if (auto* ray = KvDbRay::cast(e)) point = ray->basePoint();
    else if (KvDbHatch::cast(e) != nullptr || KvDbRegion::cast(e) != nullptr) firstGrip(e, point);
    else if (auto* shape = KvDbShape::cast(e)) point = shape->position();
    else if (KvDb3dSolid::cast(e) != nullptr) firstGrip(e, point);
    else if (auto* mtext = KvDbMText::cast(e)) point = mtext->location();
    else if (auto* text = KvDbText::cast(e)) point = text->position();
    else if (auto* xline = KvDbXline::cast(e)) point = xline->basePoint();
    // A mesh without vertices leaves the caller's point.
    else if (auto* mesh = KvDbPolygonMesh::cast(e)) (void)mesh->getVertexAt(0, 0, point);
    // The same for a face mesh.
    else if (auto* faces = KvDbPolyFaceMesh::cast(e)) (void)faces->getVertexAt(0, point);
    else if (KvDbSolid::cast(e) != nullptr) firstGrip(e, point);
    else if (auto* leader = KvDbLeader::cast(e)) {
        if (leader->numVertices() > 0) point = leader->vertexAt(0);
    } else if (auto* image = KvDbRasterImage::cast(e)) {
        KvArray<KvGePoint3d> vertices;
        if (image->getVertices(vertices) == Korv::eOk && vertices.length() > 0) point = vertices[0];
    } else if (auto* dim = KvDbDimension::cast(e)) point = KvGePoint3d(0, 0, dim->elevation());
    else if (auto* fcf = KvDbFcf::cast(e)) point = fcf->location();
    // A curve without a start leaves the caller's point.
    else if (auto* curve = KvDbCurve::cast(e)) (void)curve->getStartPoint(point);
}

void JnDbImportAlienDwgManager::walkBlock(const KvDbObjectId& blockId, KvArray<KvDbObjectId>& ids, bool recurse,
                                          std::set<KvDbHandle>& path) const {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk) return;
    const KvDbObjectIdArray members = block->entityIds();
    block->close();
    // A block that inserts itself, directly or through others, is walked once on each path.
    path.insert(blockId.handle());
    for (const KvDbObjectId& id : members) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (isKorvEnt(e)) ids.append(id);
        const KvDbBlockReference* ref = recurse ? KvDbBlockReference::cast(e) : nullptr;
        const KvDbObjectId inner = ref != nullptr ? ref->blockTableRecord() : KvDbObjectId();
        e->close();
        if (!inner.isNull() && path.count(inner.handle()) == 0) walkBlock(inner, ids, recurse, path);
    }
    path.erase(blockId.handle());
}

void JnDbImportAlienDwgManager::getKorvEntities(const wchar_t* blockName, KvArray<KvDbObjectId>& ids,
                                                bool recurse) const {
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return;
    std::set<KvDbHandle> path;
    if (mData.entireDwg) {
        KvDbBlockTable* table = nullptr;
        if (kvdbOpenObject(table, db->blockTableId(), KvDb::kForRead) != Korv::eOk) return;
        KvDbObjectId block;
        const Korv::ErrorStatus es = table->getAt(blockName, block);
        table->close();
        if (es == Korv::eOk) walkBlock(block, ids, recurse, path);
        return;
    }
    for (const KvDbObjectId& id : mData.objectIds) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        if (isKorvEnt(e)) ids.append(id);
        const KvDbBlockReference* ref = recurse ? KvDbBlockReference::cast(e) : nullptr;
        const KvDbObjectId inner = ref != nullptr ? ref->blockTableRecord() : KvDbObjectId();
        e->close();
        if (!inner.isNull()) {
            ids.append(id);
            walkBlock(inner, ids, recurse, path);
        }
    }
}

void JnDbImportAlienDwgManager::moveAllObjectsToZ() {
    KvArray<KvDbObjectId> ids;
    getKorvEntities(L"*Model_Space", ids, false);
    startMeter(8213, ids.length());
    int moved = 0;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) == Korv::eOk) {
            KvGePoint3d p;
            getPointFrom(e, p);
            double d = std::fabs(p.z - mData.moveZValue);
            if (d > 1e-6) ++moved;
            if (p.z > mData.moveZValue) d = -d;
            (void)e->transformBy(KvGeMatrix3d::translation(KvGeVector3d(0, 0, d)));
            e->close();
        }
        stepMeter();
    }
    stopMeter();
    printMessage(8228, moved, mData.moveZValue);
}

void JnDbImportAlienDwgManager::setZHeight() {
    KvArray<KvDbObjectId> ids;
    getKorvEntities(L"*Model_Space", ids, true);
    startMeter(8214, ids.length());
    int changed = 0;
    const double t = mData.setZValue;
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) == Korv::eOk) {
            Korv::ErrorStatus es = Korv::eNotApplicable;
            if (auto* line = KvDbLine::cast(e)) es = line->setThickness(t);
            else if (auto* poly = KvDbPolyline::cast(e)) es = poly->setThickness(t);
            else if (auto* arc = KvDbArc::cast(e)) es = arc->setThickness(t);
            else if (auto* circle = KvDbCircle::cast(e)) es = circle->setThickness(t);
            else if (auto* point = KvDbPoint::cast(e)) es = point->setThickness(t);
            else if (auto* shape = KvDbShape::cast(e)) es = shape->setThickness(t);
            if (es == Korv::eOk) ++changed;
            e->close();
        }
        stepMeter();
    }
    stopMeter();
    printMessage(8230, changed, t);
}

namespace {

// What lines and polylines must share to be joined.
struct GroupKey {
    std::wstring layer, linetype;
    double thickness = 0, linetypeScale = 0, elevation = 0;
    int lineWeight = 0, color = 0;
    KvDbHandle owner;
    bool operator<(const GroupKey& o) const {
        if (int c = QzDbGeometryUtils::compareDouble(thickness, o.thickness, 0)) return c < 0;
        if (int c = QzDbGeometryUtils::compareDouble(linetypeScale, o.linetypeScale, 0)) return c < 0;
        if (layer != o.layer) return layer < o.layer;
        if (linetype != o.linetype) return linetype < o.linetype;
        if (lineWeight != o.lineWeight) return lineWeight < o.lineWeight;
        if (color != o.color) return color < o.color;
        if (owner != o.owner) return owner < o.owner;
        return QzDbGeometryUtils::compareDouble(elevation, o.elevation, 0) < 0;
    }
};

struct Group {
    GroupKey key;
    KvDbObjectId owner, layerId, linetypeId;
    KvCmColor color;
    std::unique_ptr<JnDbConnectSegments> segments;
    std::map<KvDbHandle, std::pair<KvDbObjectId, int>> fed; // source: its id and its segment count
};

} // namespace

void JnDbImportAlienDwgManager::connectLines() {
    startMeter(8215, 100);
    KvArray<KvDbObjectId> candidates;
    if (mData.entireDwg) {
        if (KvDbDatabase* db = zu::workingDrawing()) {
            KvDbBlockTableRecord* space = nullptr;
            if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
                for (const KvDbObjectId& id : space->entityIds()) candidates.append(id);
                space->close();
            }
        }
    } else {
        for (const KvDbObjectId& id : mData.objectIds) candidates.append(id);
    }
    stepMeter();
    std::map<GroupKey, Group> groups;
    int fedCount = 0;
    double fraction = 0;
    for (const KvDbObjectId& id : candidates) {
        fraction += candidates.length() > 0 ? 9.0 / candidates.length() : 0;
        if (fraction >= 1) {
            stepMeter(static_cast<int>(fraction));
            fraction -= std::floor(fraction);
        }
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
        KvDbLine* line = e->isA() == KvDbLine::desc() ? KvDbLine::cast(e) : nullptr;
        KvDbPolyline* poly = e->isA() == KvDbPolyline::desc() ? KvDbPolyline::cast(e) : nullptr;
        // Lines on locked layers are no candidates (the entity test of the framework).
        bool locked = false;
        if (KvDbLayerTableRecord* layer = nullptr; kvdbOpenObject(layer, e->layerId(), KvDb::kForRead) == Korv::eOk) {
            locked = layer->isLocked();
            layer->close();
        }
        if ((line == nullptr && poly == nullptr) || locked) {
            e->close();
            continue;
        }
        GroupKey key;
        key.layer = e->layer();
        key.linetype = e->linetype();
        key.linetypeScale = e->linetypeScale();
        key.lineWeight = e->lineWeight();
        key.color = static_cast<int>(e->color().colorIndex());
        key.owner = e->ownerId().handle();
        key.thickness = line != nullptr ? line->thickness() : poly->thickness();
        key.elevation = line != nullptr ? line->startPoint().z : poly->elevation();
        auto [it, made] = groups.try_emplace(key);
        Group& g = it->second;
        if (made) {
            g.key = key;
            g.owner = e->ownerId();
            g.layerId = e->layerId();
            g.linetypeId = e->linetypeId();
            g.color = e->color();
            g.segments = std::make_unique<JnDbConnectSegments>(mData.connectValue, 1e-6, true);
        }
        int count = 0;
        if (line != nullptr) {
            g.segments->addSegment(line->startPoint(), line->endPoint(), 0, id);
            count = 1;
        } else {
            const unsigned n = poly->numVerts();
            const unsigned segs = n < 2 ? 0 : (poly->isClosed() ? n : n - 1);
            for (unsigned j = 0; j < segs; ++j) {
                KvGePoint3d a, b;
                double bulge = 0;
                // j and (j + 1) mod n are vertices of the polyline, j one of its segments.
                (void)poly->getPointAt(j, a);
                (void)poly->getPointAt((j + 1) % n, b);
                (void)poly->getBulgeAt(j, bulge);
                g.segments->addSegment(a, b, bulge, id);
            }
            count = static_cast<int>(segs);
        }
        fedCount += count;
        g.fed[id.handle()] = {id, count};
        e->close();
    }
    long nodes = 0;
    for (auto& [key, g] : groups) nodes += g.segments->nodesCount();
    const double unit = nodes > 0 ? 90.0 / nodes : 0;
    int closedCount = 0, openCount = 0;
    double running = 0;
    for (auto& [key, g] : groups) {
        running += g.segments->nodesCount() * unit;
        const long share = static_cast<long>(std::floor(running));
        g.segments->set(share, m_progressMeter, mData.connectValue, 1e-6);
        g.segments->run();
        running -= share;
        KvDbBlockTableRecord* owner = nullptr;
        if (kvdbOpenObject(owner, g.owner, KvDb::kForWrite) != Korv::eOk) continue;
        // How many segments of each source went into built polylines.
        std::map<KvDbHandle, int> used;
        KvArray<KvGePoint3d> points;
        QzArray<double> bulges;
        KvArray<KvDbObjectId> ids;
        for (bool first = true, more = true; more; first = false) {
            more = g.segments->getNextSolution(points, bulges, ids, first);
            const int n = points.length();
            if (n <= 2) continue;
            auto* built = new KvDbPolyline(static_cast<unsigned>(n));
            zeva::putOnLayer(built, g.layerId, true);
            (void)built->setLinetypeScale(g.key.linetypeScale, true);
            (void)built->setLinetype(g.linetypeId, true);
            (void)built->setLineWeight(g.key.lineWeight, true);
            (void)built->setColor(g.color, true);
            (void)built->setThickness(g.key.thickness);
            for (int i = 0; i < n; ++i) {
                if (i == n - 1 && points[i].isEqualTo(points[0])) {
                    built->setClosed(true);
                    break;
                }
                (void)built->addVertexAt(built->numVerts(), KvGePoint2d(points[i].x, points[i].y), 0, -1, -1);
            }
            (built->isClosed() ? closedCount : openCount)++;
            built->setElevation(points[0].z);
            for (INT_PTR i = 0; i < bulges.GetSize() && i < static_cast<INT_PTR>(built->numVerts()); ++i)
                (void)built->setBulgeAt(static_cast<unsigned>(i), bulges[i]);
            for (const KvDbObjectId& src : ids)
                if (!src.isNull()) ++used[src.handle()];
            KvDbObjectId builtId;
            if (owner->appendKvDbEntity(builtId, built) == Korv::eOk) built->close();
            else delete built;
        }
        owner->close();
        // A source goes only when all its segments went into built polylines; the geometry of a
        // source with a segment left in an unbuilt two-point chain stays.
        for (const auto& [handle, source] : g.fed) {
            const auto u = used.find(handle);
            if (u == used.end() || u->second < source.second) continue;
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, source.first, KvDb::kForWrite) == Korv::eOk) {
                zeva::eraseOpened(e);
                e->close();
            }
        }
    }
    stopMeter();
    printMessage(8231, fedCount, closedCount, openCount);
}

void JnDbImportAlienDwgManager::roundCoord() {
    KvArray<KvDbObjectId> ids;
    getKorvEntities(L"*Model_Space", ids, false);
    startMeter(8216, ids.length());
    int rounded = 0;
    auto r3 = [&](const KvGePoint3d& p) { return KvGePoint3d(getRound(p.x), getRound(p.y), getRound(p.z)); };
    for (const KvDbObjectId& id : ids) {
        stepMeter();
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) continue;
        bool done = true;
        if (auto* poly = KvDbPolyline::cast(e)) {
            for (unsigned i = 0; i < poly->numVerts(); ++i) {
                KvGePoint2d p;
                // i is a vertex of the polyline, open for write.
                (void)poly->getPointAt(i, p);
                (void)poly->setPointAt(i, KvGePoint2d(getRound(p.x), getRound(p.y)));
            }
        } else if (auto* line = KvDbLine::cast(e)) {
            (void)line->setStartPoint(r3(line->startPoint()));
            (void)line->setEndPoint(r3(line->endPoint()));
        } else if (auto* circle = KvDbCircle::cast(e)) {
            // Setters of an entity open for write: a rounded value it refuses (a radius rounded to 0) leaves its own.
            (void)circle->setRadius(getRound(circle->radius()));
            (void)circle->setCenter(r3(circle->center()));
        } else if (auto* arc = KvDbArc::cast(e)) {
            // The same.
            (void)arc->setRadius(getRound(arc->radius()));
            (void)arc->setCenter(r3(arc->center()));
        } else if (auto* ellipse = KvDbEllipse::cast(e)) {
            // The axes follow from their rounded end points; a rounding that leaves no valid
            // ellipse keeps the old one.
            const KvGePoint3d c = r3(ellipse->center());
            const KvGeVector3d major = r3(ellipse->center() + ellipse->majorAxis()) - c;
            const KvGeVector3d minor = r3(ellipse->center() + ellipse->minorAxis()) - c;
            if (major.length() > 0)
                (void)ellipse->set(c, ellipse->normal(), major, minor.length() / major.length(), ellipse->startAngle(),
                                   ellipse->endAngle());
        } else if (auto* face = KvDbFace::cast(e)) {
            for (int i = 0; i < 4; ++i) {
                KvGePoint3d p;
                if (face->getVertexAt(i, p) == Korv::eOk) (void)face->setVertexAt(i, r3(p));
            }
        } else if (auto* ray = KvDbRay::cast(e)) {
            (void)ray->setBasePoint(r3(ray->basePoint()));
        } else if (auto* mline = KvDbMline::cast(e)) {
            for (int i = 0; i < mline->numVertices(); ++i) (void)mline->moveVertexAt(i, r3(mline->vertexAt(i)));
            // The same.
            (void)mline->setScale(getRound(mline->scale()));
        } else if (auto* shape = KvDbShape::cast(e)) {
            (void)shape->setPosition(r3(shape->position()));
            // The same.
            (void)shape->setSize(getRound(shape->size()));
            (void)shape->setRotation(getRound(shape->rotation()));
            (void)shape->setWidthFactor(getRound(shape->widthFactor()));
            (void)shape->setOblique(getRound(shape->oblique()));
        } else if (auto* mesh = KvDbPolygonMesh::cast(e)) {
            for (int m = 0; m < mesh->mSize(); ++m)
                for (int n = 0; n < mesh->nSize(); ++n) {
                    KvGePoint3d p;
                    if (mesh->getVertexAt(m, n, p) == Korv::eOk) (void)mesh->setVertexAt(m, n, r3(p));
                }
        } else if (auto* faces = KvDbPolyFaceMesh::cast(e)) {
            for (int i = 0; i < faces->numVertices(); ++i) {
                KvGePoint3d p;
                if (faces->getVertexAt(i, p) == Korv::eOk) (void)faces->setVertexAt(i, r3(p));
            }
        } else if (auto* heavy = KvDbHeavyPolyline::cast(e)) {
            // 2D and 3D polylines: each vertex record is opened and moved; others are passed over.
            std::unique_ptr<KvDbObjectIterator> it(heavy->vertexIterator());
            for (; it != nullptr && !it->done(); it->step()) {
                KvDbObject* vertex = nullptr;
                if (kvdbOpenObject(vertex, it->objectId(), KvDb::kForWrite) != Korv::eOk) continue;
                if (auto* v2 = KvDb2dVertex::cast(vertex)) (void)v2->setPosition(r3(v2->position()));
                else if (auto* v3 = KvDb3dPolylineVertex::cast(vertex)) (void)v3->setPosition(r3(v3->position()));
                vertex->close();
            }
        } else if (auto* spline = KvDbSpline::cast(e)) {
            KvArray<KvGePoint3d> fit;
            int degree = 0;
            double tol = 0;
            bool tangents = false;
            KvGeVector3d st, et;
            if (spline->getFitData(fit, degree, tol, tangents, st, et) == Korv::eOk) {
                for (KvGePoint3d& p : fit) p = r3(p);
                (void)spline->setFitData(fit, degree, tol);
            }
        } else {
            done = false;
        }
        if (done) ++rounded;
        e->close();
    }
    stopMeter();
    printMessage(8233, mData.digitsAfterValue, rounded);
}

void JnDbImportAlienDwgManager::deleteProxy() {
    KvDbDatabase* db = zu::workingDrawing();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    startMeter(8217, 2);
    KvArray<KvDbObjectId> proxies;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* rec = nullptr;
            if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
            auto* block = KvDbBlockTableRecord::cast(rec);
            // An external reference's proxies belong to its own drawing.
            if (block != nullptr && !block->isFromExternalReference()) {
                for (const KvDbObjectId& id : block->entityIds()) {
                    KvDbEntity* e = nullptr;
                    if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
                    if (KvDbProxyEntity::cast(e) != nullptr) proxies.append(id);
                    e->close();
                }
            }
            rec->close();
        }
        delete it;
    }
    for (const KvDbObjectId& id : proxies) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) continue;
        if (KvDbProxyEntity::cast(e) != nullptr && e->erase() == Korv::eOk) stepMeter(1);
        e->close();
    }
    table->close();
    stepMeter(1);
    const int failedWrites = kv::failedWriteCount();
    const Korv::ErrorStatus saved = cleanDwg(mData.cleanCopyFileName);
    stopMeter();
    printMessage(8232, proxies.length());
    // The user learns when the copy could not be made; a copy that could not be written was
    // named with its reason already.
    if (saved != Korv::eOk && kv::failedWriteCount() == failedWrites) printMessage(8218, static_cast<int>(saved));
}

Korv::ErrorStatus JnDbImportAlienDwgManager::cleanDwg(const CString& fileName) {
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return Korv::eNotInDatabase;
    KvAxDocLock lock(db);
    if (lock.lockStatus() != Korv::eOk) return lock.lockStatus();
    const bool recording = db->undoRecording();
    db->disableUndoRecording(true);
    KvDbDatabase* copy = nullptr;
    const Korv::ErrorStatus cloned = cloneDrawing(db, copy);
    std::unique_ptr<KvDbDatabase> owned(copy);
    Korv::ErrorStatus result = cloned;
    if (cloned == Korv::eOk) {
        KvAxDocLock copyLock(copy);
        if (copyLock.lockStatus() != Korv::eOk) result = Korv::eLockViolation;
        // Whether the copy was written is the caller's to know: the save is written whole or
        // not at all.
        else {
            kv::noteWriteError(0);
            result = QelAppServices::saveDrawing(copy, fileName.GetString());
            if (result != Korv::eOk && !fileName.IsEmpty()) kv::reportFailedWrite(fileName.GetString(), result);
        }
    }
    owned.reset();
    db->setUndoRecording(recording);
    return result;
}

namespace {

// Erases the records of the table that belong to an external reference.
void eraseDependentRecords(KvDbSymbolTable* table) {
    KvDbSymbolTableIterator* it = nullptr;
    if (table == nullptr || table->newIterator(it) != Korv::eOk) return;
    for (; !it->done(); it->step()) {
        KvDbSymbolTableRecord* rec = nullptr;
        if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
        bool dependent = rec->isDependent();
        if (auto* block = KvDbBlockTableRecord::cast(rec)) dependent = dependent || block->isFromExternalReference();
        if (auto* layer = KvDbLayerTableRecord::cast(rec)) dependent = dependent || layer->isResolved();
        if (dependent && rec->upgradeOpen() == Korv::eOk) zeva::eraseOpened(rec);
        rec->close();
    }
    delete it;
}

// Erases the model space's references whose block is gone.
void eraseDanglingReferences(KvDbDatabase* db) {
    KvDbBlockTableRecord* ms = nullptr;
    if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    for (const KvDbObjectId& id : ms->entityIds()) {
        KvDbBlockReference* ref = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId block = ref->blockTableRecord();
        if ((block.isNull() || block.isErased() || !block.isValid()) && ref->upgradeOpen() == Korv::eOk)
            zeva::eraseOpened(ref);
        ref->close();
    }
    ms->close();
}

// The drawing's visual-style dictionary, open for read; null when it has none.
KvDbDictionary* visualStyles(KvDbDatabase* db) {
    KvDbDictionary* named = nullptr;
    if (db->getNamedObjectsDictionary(named, KvDb::kForRead) != Korv::eOk) return nullptr;
    KvDbObject* styles = nullptr;
    if (named->getAt(L"KORV_VISUALSTYLE", styles, KvDb::kForRead) != Korv::eOk) styles = nullptr;
    named->close();
    auto* dict = KvDbDictionary::cast(styles);
    if (dict == nullptr && styles != nullptr) styles->close();
    return dict;
}

} // namespace

Korv::ErrorStatus JnDbImportAlienDwgManager::cloneDrawing(KvDbDatabase* source, KvDbDatabase*& copy) {
    copy = nullptr;
    if (source == nullptr) return Korv::eBadInput;
    copy = new KvDbDatabase(true, true);
    // The platform's new drawing carries the standard visual styles the viewports are matched by.
    (void)kvdbAddDefaultVisualStyles(copy);
    // The header: the typed variables and those kept by name.
    (void)copy->setMeasurement(source->measurement());
    (void)copy->setInsunits(source->insunits());
    (void)copy->setLunits(source->lunits());
    (void)copy->setLuprec(source->luprec());
    for (const auto& var : source->headerVars()) (void)copy->setHeaderVar(var.first.c_str(), var.second.c_str());

    KvDbBlockTableRecord* ms = nullptr;
    KvDbObjectIdArray contents;
    if (kvdbOpenObject(ms, source->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        for (const KvDbObjectId& id : ms->entityIds()) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (KvDbProxyEntity::cast(e) == nullptr) contents.append(id);
            e->close();
        }
        ms->close();
    }
    Korv::ErrorStatus inserted = Korv::eOk;
    if (!contents.isEmpty()) {
        KvDbIdMapping map;
        inserted = copy->wblockCloneObjects(contents, copy->modelSpaceId(), map, KvDb::kDrcIgnore);
    }
    if (inserted == Korv::eOk) {
        for (KvRxClass* cls :
             {KvDbBlockTableRecord::desc(), KvDbTextStyleTableRecord::desc(), KvDbLinetypeTableRecord::desc(),
              KvDbRegAppTableRecord::desc(), KvDbDimStyleTableRecord::desc(), KvDbLayerTableRecord::desc()}) {
            KvDbSymbolTable* table = nullptr;
            if (copy->getSymbolTable(table, cls, KvDb::kForRead) != Korv::eOk) continue;
            eraseDependentRecords(table);
            if (cls == KvDbBlockTableRecord::desc()) eraseDanglingReferences(copy);
            table->close();
        }
    }
    (void)copyViewportRecords(source, copy);
    return inserted;
}

Korv::ErrorStatus JnDbImportAlienDwgManager::copyViewportRecords(KvDbDatabase* source, KvDbDatabase* copy,
                                                                 int* copied) {
    if (copied != nullptr) *copied = 0;
    if (source == nullptr || copy == nullptr) return Korv::eBadInput;
    KvDbViewportTable* target = nullptr;
    KvDbViewportTable* from = nullptr;
    Korv::ErrorStatus last = copy->getViewportTable(target, KvDb::kForWrite);
    if (last == Korv::eOk) {
        KvDbSymbolTableIterator* it = nullptr;
        if (target->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbSymbolTableRecord* rec = nullptr;
                if (it->getRecord(rec, KvDb::kForWrite) != Korv::eOk) continue;
                zeva::eraseOpened(rec);
                rec->close();
            }
            delete it;
        }
        KvDbDictionary* sourceStyles = visualStyles(source);
        KvDbDictionary* copyStyles = visualStyles(copy);
        if (source->getViewportTable(from, KvDb::kForRead) == Korv::eOk) {
            if (from->newIterator(it) == Korv::eOk) {
                for (; !it->done(); it->step()) {
                    KvDbSymbolTableRecord* rec = nullptr;
                    if (it->getRecord(rec, KvDb::kForRead) != Korv::eOk) continue;
                    auto* vp = KvDbViewportTableRecord::cast(rec);
                    auto* record = vp != nullptr && !vp->isDependent()
                                       ? KvDbViewportTableRecord::cast(static_cast<KvRxObject*>(vp->clone()))
                                       : nullptr;
                    if (record != nullptr) {
                        (void)record->setCircleSides(vp->circleSides()); // a valid record's count
                        last = resolveRegAppTableReferences(source, copy, record);
                        std::wstring style;
                        KvDbObjectId entry;
                        if (sourceStyles != nullptr && copyStyles != nullptr && !vp->visualStyle().isNull() &&
                            sourceStyles->nameAt(vp->visualStyle(), style) == Korv::eOk &&
                            copyStyles->getAt(style.c_str(), entry) == Korv::eOk)
                            record->setVisualStyle(entry);
                        last = target->add(record);
                        if (copied != nullptr) ++*copied;
                        if (last == Korv::eOk) record->close();
                        else delete record;
                    }
                    rec->close();
                }
                delete it;
            }
            from->close();
        }
        if (sourceStyles != nullptr) sourceStyles->close();
        if (copyStyles != nullptr) copyStyles->close();
        target->close();
    }
    return last;
}

Korv::ErrorStatus JnDbImportAlienDwgManager::resolveRegAppTableReferences(KvDbDatabase* source, KvDbDatabase* target,
                                                                          KvDbObject* object) {
    if (source == nullptr || target == nullptr || object == nullptr) return Korv::eBadInput;
    KvDbRegAppTable* to = nullptr;
    Korv::ErrorStatus es = target->getRegAppTable(to, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbRegAppTable* from = nullptr;
    es = source->getRegAppTable(from, KvDb::kForRead);
    if (es != Korv::eOk) {
        to->close();
        return es;
    }
    KvDbIdMapping map;
    resbuf* chain = object->xData(nullptr);
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) {
        if (rb->restype != 1001 || rb->resval.rstring == nullptr) continue;
        KvDbObjectId key, value;
        if (from->getAt(rb->resval.rstring, key) == Korv::eOk && to->getAt(rb->resval.rstring, value) == Korv::eOk &&
            !key.isNull() && !value.isNull())
            (void)map.assign(KvDbIdPair(key, value, true, false, true));
    }
    to->close();
    from->close();
    kvutRelRb(chain);
    return object->swapReferences(map);
}

namespace {

// Turns an arc, circle or ellipse with normal `normal` about `at` so that its normal ends at +Z;
// false when it lies parallel to XY already.
template <class Curve>
bool turnFlat(Curve* curve, const KvGePoint3d& at) {
    const KvGeVector3d normal = curve->normal();
    const KvGeVector3d z = KvGeVector3d::kZAxis;
    if (normal.isParallelTo(z) && normal.z > 0) return false;
    KvGeVector3d axis = normal.crossProduct(z);
    if (axis.length() < 1e-12) axis = KvGeVector3d::kXAxis; // upside down: half a turn
    return curve->transformBy(KvGeMatrix3d::rotation(normal.angleTo(z), axis, at)) == Korv::eOk;
}

} // namespace

void JnDbImportAlienDwgManager::createOneZLevel() {
    KvArray<KvDbObjectId> ids;
    getKorvEntities(KVDB_MODEL_SPACE, ids, false);
    startMeter(8306, ids.length());
    int handled = 0;
    auto level = [](double h) { return KvGePlane(KvGePoint3d(0, 0, h), KvGeVector3d::kZAxis); };
    for (const KvDbObjectId& id : ids) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, id, KvDb::kForWrite) != Korv::eOk) continue;
        KvGePoint3d p;
        getPointFrom(e, p);
        if (auto* face = KvDbFace::cast(e)) {
            KvGePoint3d v0, v;
            (void)face->getVertexAt(0, v0); // a face has four vertices
            for (int i = 0; i < 4; ++i)
                if (face->getVertexAt(i, v) == Korv::eOk) (void)face->setVertexAt(i, KvGePoint3d(v.x, v.y, v0.z));
            ++handled;
        } else if (auto* poly3d = KvDb3dPolyline::cast(e)) {
            std::unique_ptr<KvDbObjectIterator> it(poly3d->vertexIterator());
            for (; it != nullptr && !it->done(); it->step()) {
                KvDb3dPolylineVertex* vertex = nullptr;
                if (kvdbOpenObject(vertex, it->objectId(), KvDb::kForWrite) != Korv::eOk) continue;
                const KvGePoint3d at = vertex->position();
                (void)vertex->setPosition(KvGePoint3d(at.x, at.y, p.z));
                vertex->close();
            }
            ++handled;
        } else if (auto* poly = KvDbPolyline::cast(e)) {
            for (unsigned i = 0; i < poly->numVerts(); ++i) {
                KvGePoint3d at;
                if (poly->getPointAt(i, at) == Korv::eOk) (void)poly->setPointAt(i, KvGePoint2d(at.x, at.y));
            }
            (void)poly->setNormal(KvGeVector3d::kZAxis);
            // The flattened polyline lies at its start point's height.
            poly->setElevation(p.z);
            ++handled;
        } else if (auto* arc = KvDbArc::cast(e)) {
            handled += turnFlat(arc, p) ? 1 : 0;
        } else if (auto* ellipse = KvDbEllipse::cast(e)) {
            handled += turnFlat(ellipse, p) ? 1 : 0;
        } else if (auto* circle = KvDbCircle::cast(e)) {
            handled += turnFlat(circle, p) ? 1 : 0;
        } else if (auto* curve = KvDbCurve::cast(e)) {
            KvDbCurve* projected = nullptr;
            if (kvdbGetOrthoProjectedCurve(curve, level(p.z), projected) == Korv::eOk) {
                KvDbBlockTableRecord* owner = nullptr;
                KvDbObjectId newId;
                if (kvdbOpenObject(owner, curve->ownerId(), KvDb::kForWrite) == Korv::eOk &&
                    owner->appendKvDbEntity(newId, projected) == Korv::eOk) {
                    projected->close();
                    for (KvDbObjectId& selected : mData.objectIds)
                        if (selected == id) selected = newId;
                    zeva::eraseOpened(curve);
                } else {
                    delete projected;
                }
                if (owner != nullptr) owner->close();
            }
            ++handled;
        }
        e->close();
        stepMeter(1);
    }
    stopMeter();
    printMessage(8229, handled);
}
