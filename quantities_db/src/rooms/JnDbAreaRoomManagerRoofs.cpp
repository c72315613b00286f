/// \file Roof geometry services of the room manager: the contour of a roof's
/// edge lines around a point (through the boundary detector the areas user
/// interface registered), the space under all roofs of the drawing as a free-form
/// mass element, and the split of a body into its connected parts.
#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "core/ZevaQntTolerances.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaQuantitiesDb/JnBoundaryDetector.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelRoofFaces.h"
#include "qelbase/QelGeTol.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"

namespace {

// Arcs of roof outlines become chords for the prism.
constexpr int kChordsPerTurn = 32;
// How far above the lowest roof's reference point the space under the roofs is cut.
constexpr double kCutAbove = 0.7;

// The roof service, looked up on every call: a remembered pointer would outlive a
// roof module that is unloaded (or a service replaced) while this module stays.
ZevaIfDormex* roofService() { return ::queryIfDormex(); }

bool isRoofLike(const KvDbObject* object) {
    return object != nullptr && (QelDbRoof::cast(object) != nullptr || QelDbMassElem::cast(object) != nullptr ||
                                 QelDbRoofSlab::cast(object) != nullptr);
}

// Draws the object into the stream under the working drawing's display set;
// false when there is no set or drawing failed.
bool drawIntoStream(QelStreamKorv* stream, const KvDbObject* object) {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    if (stream->database() != working) stream->setDatabase(working);
    KvDbObjectId set;
    if (QzDbUtils::getCurrentViewSet(set, working) != Korv::eOk || set.isNull()) return false;
    KvDbObject* setObject = nullptr;
    if (kvdbOpenObject(setObject, set, KvDb::kForRead) != Korv::eOk) return false;
    bool drawn = true;
    stream->pushDisplaySet(set);
    try {
        stream->stream(KvDbEntity::cast(object), true);
    } catch (...) {
        drawn = false;
    }
    stream->popDisplaySet();
    setObject->close();
    return drawn;
}

bool everyRingIsPolygon(const QelGeProfile& profile) {
    for (int r = 0; r < profile.numRings(); ++r)
        if (!isPolygonRing(*profile.ringAt(r))) return false;
    return true;
}

} // namespace

bool JnDbAreaRoomDataManagerImp::getRoofEdgeContour(const KvGePoint2d& point, const KvDbObject* object,
                                                    QelGeProfile& profile, const KvGeMatrix3d& transformation) {
    if (!isRoofLike(object) || KvDbEntity::cast(object) == nullptr) return false;
    QelStreamKorv* stream = boundaryDetector();
    auto* detector = dynamic_cast<JnBoundaryDetector*>(stream);
    if (stream == nullptr || detector == nullptr) return false;

    QelGeProfile result;
    if (drawIntoStream(stream, object)) {
        KvGeMatrix2d toStream = transformation.convertToLocal2d();
        toStream.invert();
        KvGePoint2d local(point);
        local.transformBy(toStream);
        detector->getRoofZone(local, result);
        result.transformBy(transformation);
        if (ZevaIfDormex* service = roofService()) {
            KvGeMatrix3d copy(transformation);
            service->subtractDormerWalls(result, copy);
        }
    }
    while (result.numRings() > 0) {
        QelGeRing* ring = result.detachRingAt(0);
        if (profile.appendRing(ring) != Korv::eOk) delete ring;
    }
    // No ring is no contour, whatever the ring test would say of none.
    return profile.numRings() > 0 && (profile.isValid() || everyRingIsPolygon(profile));
}

namespace {

// The roofs' plan outlines united, their bodies united and the lowest roof location.
struct RoofsUnder {
    QelGeProfile outline;
    Volumod::Body solid;
    KvGePoint3d lowest;
    bool any = false;
};

// The body with every edge split at the body's vertices that lie inside it, its
// faces stitched again: a section that grazes an edge can leave that edge whole on
// one face and split on its neighbour, which the modeler's booleans refuse.
Volumod::Body withoutTJunctions(const Volumod::Body& body) {
    std::vector<Volumod::Point3d> corners;
    for (const Volumod::Vertex* v = body.vertexList(); v != nullptr; v = v->next()) corners.push_back(v->point());
    const double eps = Volumod::gEpsAbs;
    Volumod::Body fresh;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        std::vector<Volumod::Point3d> points;
        const Volumod::Edge* e = f->edgeLoop();
        for (int k = 0; k < f->edgeCount() && e != nullptr; ++k, e = e->next()) {
            const Volumod::Point3d a = e->point(), b = e->endPoint();
            points.push_back(a);
            const double length = a.dist(b);
            if (e->isBridge() || length <= 2 * eps) continue;
            const Volumod::Vector3d dir = (b - a) * (1.0 / length);
            std::vector<std::pair<double, Volumod::Point3d>> inside;
            for (const Volumod::Point3d& c : corners) {
                const double t = (c - a).dot(dir);
                if (t > eps && t < length - eps && c.dist(a + dir * t) <= eps) inside.emplace_back(t, c);
            }
            std::sort(inside.begin(), inside.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& in : inside) points.push_back(in.second);
        }
        auto* face = new Volumod::Face(points.data(), static_cast<int>(points.size()), 0, false, &fresh);
        face->setColor(f->color());
        face->setAttribute(f->attribute());
    }
    fresh.stitchFaces();
    return fresh;
}

void collectRoofs(KvDbDatabase* db, const QelGeTol& tol, RoofsUnder& out) {
    KvArray<KvDbObjectId> roofs;
    QzDbCacheManager::instance().getObjectsOfType(QelDbRoof::desc(), true, true, true, false, false, roofs);
    for (int i = roofs.length() - 1; i >= 0; --i)
        if (roofs[i].isErased() || roofs[i].database() != db) roofs.removeAt(i);
    for (int i = 0; i < roofs.length(); ++i) {
        QelDbRoof* roof = nullptr;
        if (kvdbOpenObject(roof, roofs[i], KvDb::kForRead) != Korv::eOk) continue;
        QelRoofOutline plan;
        if (roof->getOutline(plan) == Korv::eOk) {
            QelGeProfile outline = plan.profile();
            outline.transformBy(roof->getEcs().convertToLocal2d());
            if (out.outline.numRings() == 0) {
                out.outline = outline;
            } else if (std::unique_ptr<QelGeProfile> u(out.outline.unite(outline, tol)); u) {
                out.outline = *u;
            }
            // The roof's base: its plate in the world.
            const KvGePoint3d at = roof->getEcs() * KvGePoint3d(0, 0, roof->plateHeight());
            if (!out.any || at.z < out.lowest.z) out.lowest = at;
            out.any = true;
            Volumod::Body body;
            // Without a model display the roof's own solid serves.
            if (QzDbBodyUtils::getBody(roof, body, false) || (roof->bodyWorld(body) == Korv::eOk && !body.isNull())) {
                if (!body.isValid()) body = withoutTJunctions(body);
                try {
                    out.solid = out.solid.isNull() ? body : out.solid + body;
                } catch (Volumod::ErrorCode) {
                    // A roof the modeler cannot add leaves the others.
                }
            }
        }
        roof->close();
    }
}

// The part of the chain holding the point; the whole body when none does.
const Volumod::Body& partHolding(const Volumod::Body& whole, const Volumod::Body& first, const Volumod::Point3d& p) {
    for (const Volumod::Body* part = &first; part != nullptr; part = part->next())
        if (!part->isNull() && part->contains(p) != Volumod::kPointOutside) return *part;
    return whole;
}

void deleteChain(Volumod::Body& first) {
    Volumod::Body* next = first.next();
    first.setNext(nullptr);
    while (next != nullptr) {
        Volumod::Body* after = next->next();
        next->setNext(nullptr);
        delete next;
        next = after;
    }
}

Korv::ErrorStatus postToModelSpace(KvDbDatabase* db, KvDbEntity* entity) {
    KvDbBlockTableRecord* space = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId id;
    es = space->appendKvDbEntity(id, entity);
    space->close();
    if (es == Korv::eOk) entity->close();
    return es;
}

} // namespace

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::getEnclosingBody(const void* enable, Volumod::Body& body) {
    if (enable == nullptr) return Korv::eNothingThere;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNothingThere;
    const QelGeTol tol(zq::kEqualPoint, zq::kEqualVector, db);
    RoofsUnder roofs;
    collectRoofs(db, tol, roofs);

    body.init();
    if (roofs.outline.numRings() > 0 && !roofs.solid.isNull()) {
        const Volumod::Interval3d extent = roofs.solid.interval(10 * Volumod::gEpsAbs);
        const double height = extent.upper().z - extent.lower().z;
        Volumod::Body prism;
        if (qelprofile::extrudeProfile(roofs.outline, height, kChordsPerTurn, prism) == Korv::eOk) {
            KvGePoint2d ref;
            if (!QzDbProfileUtils::centerPoint(roofs.outline, ref)) ref = QzDbProfileUtils::centroid(roofs.outline);
            const Volumod::Point3d inside(ref.x, ref.y, roofs.lowest.z);
            try {
                prism.translate(Volumod::Vector3d(0, 0, roofs.lowest.z));
                Volumod::Body difference = prism - roofs.solid;
                Volumod::Body first;
                (void)splitBodyIntoParts(difference, first);
                body = partHolding(difference, first, inside);
                deleteChain(first);
                body.section(Volumod::Plane(Volumod::Point3d(ref.x, ref.y, roofs.lowest.z + kCutAbove),
                                            Volumod::Vector3d(0, 0, -1)));
            } catch (Volumod::ErrorCode) {
                body.init();
            }
        }
    }

    // An empty body would give a free-form element without geometry: nothing is posted.
    auto* element = new QelDbMassElem;
    element->setDatabaseDefaults(db);
    Korv::ErrorStatus es = element->setBody(body);
    if (es == Korv::eOk) es = postToModelSpace(db, element);
    if (es != Korv::eOk) delete element;
    return es;
}

Korv::ErrorStatus JnDbAreaRoomDataManagerImp::splitBodyIntoParts(const Volumod::Body& body, Volumod::Body& first) {
    std::vector<const Volumod::Face*> remaining;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) remaining.push_back(f);
    Volumod::Body* last = nullptr;
    while (!remaining.empty()) {
        // A part: every face reachable through shared modeler vertices.
        std::set<const Volumod::Vertex*> vertices;
        std::vector<const Volumod::Face*> part;
        auto take = [&](size_t i) {
            const Volumod::Face* f = remaining[i];
            part.push_back(f);
            const Volumod::Edge* e = f->edgeLoop();
            for (int k = 0; k < f->edgeCount() && e != nullptr; ++k, e = e->next()) vertices.insert(e->vertex());
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
        };
        take(0);
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t i = 0; i < remaining.size();) {
                bool shares = false;
                const Volumod::Edge* e = remaining[i]->edgeLoop();
                for (int k = 0; k < remaining[i]->edgeCount() && e != nullptr && !shares; ++k, e = e->next())
                    shares = vertices.count(e->vertex()) > 0;
                if (shares) {
                    take(i);
                    grew = true;
                } else {
                    ++i;
                }
            }
        }
        Volumod::Body fresh;
        try {
            for (const Volumod::Face* f : part) {
                std::vector<Volumod::Point3d> points;
                const Volumod::Edge* e = f->edgeLoop();
                for (int k = 0; k < f->edgeCount() && e != nullptr; ++k, e = e->next()) points.push_back(e->point());
                new Volumod::Face(points.data(), static_cast<int>(points.size()), 0, false, &fresh);
            }
            fresh.stitchFaces();
            Volumod::Body whole = body.copy();
            fresh = whole * fresh;
        } catch (Volumod::ErrorCode) {
            return Korv::eModelerFailed;
        }
        if (last == nullptr) {
            deleteChain(first);
            first = std::move(fresh);
            last = &first;
        } else {
            auto* next = new Volumod::Body(std::move(fresh));
            last->setNext(next);
            last = next;
        }
    }
    return Korv::eOk;
}
