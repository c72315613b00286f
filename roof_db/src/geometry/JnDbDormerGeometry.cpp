/// \file The dormer's geometry on its master roof: bodies, elevation, the base line on the roof
/// surface and the faces under it, and the roof-selection test.
#include "ZevaRoofDb/JnDbDormerGeometry.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "DormerNearTheOrigin.h"
#include "DormerTolerance.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaRoofDb/JnDbDormerRoofManager.h"
#include "ZevaRoofDb/JnDormerErrorStatus.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "core/ZevaEpsAbsScope.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "volumod/Epsilon.h"

namespace zr::dormer_geometry {
std::atomic<unsigned> gBodiesTaken{0};

KvDbDatabase* geometryDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}

// The classes the dormer geometry tells apart, looked up once.
const KvRxClass* roofClass() {
    static const KvRxClass* c = QelDbRoof::desc();
    return c;
}
const KvRxClass* roofSlabClass() {
    static const KvRxClass* c = QelDbRoofSlab::desc();
    return c;
}
const KvRxClass* massElemClass() {
    static const KvRxClass* c = QelDbMassElem::desc();
    return c;
}

// Places a point on the roof surface at height h: onto the body first, then across its faces
// to the height. The faces crossed are appended; `face` is the face the point landed on.
Korv::ErrorStatus placeAtHeight(Volumod::Body& body, const KvGePoint3d& pick, double h, KvGePoint3d& result,
                                QzArray<Volumod::Face*>& faces, Volumod::Face*& face) {
    KvGePoint3d p;
    face = nullptr;
    if (Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&body, pick, p, face, KvGeVector3d()); es != Korv::eOk)
        return es;
    return QzDbBodyUtils::getBodyPoint(face, body, p, h, result, faces, true, true, false);
}

bool accepted(Korv::ErrorStatus es) { return es == Korv::eOk || es == ZevaDb::eStoppedAtSteepFace; }

// A point the modeler locates outside or inside the body (not on its surface).
bool offSurface(const Volumod::Body& body, const KvGePoint3d& p) {
    const Volumod::PointInBodyLocation where = body.contains(Volumod::Point3d(p));
    return where == Volumod::kPointOutside || where == Volumod::kPointInside;
}

// The faces under the dormer from its first point to the heights of its top and bottom points,
// starting at the last face collected so far.
void recollectFaces(Volumod::Body& body, JnDbDormerData& data, const KvGePoint3d& top, const KvGePoint3d& bottom) {
    QzArray<Volumod::Face*> faces = data.selectedFaces();
    Volumod::Face* start = faces.GetSize() > 0 ? faces[faces.GetSize() - 1] : nullptr;
    faces.RemoveAll();
    KvGePoint3d reached;
    // Only the faces the walks cross are wanted, never the point reached: a walk that stops at
    // the eaves, a steep face or the body's edge keeps the faces it crossed up to there.
    (void)QzDbBodyUtils::getBodyPoint(start, body, data.firstPointTransf(), top.z, reached, faces, true, true, false);
    if (data.firstPointTransf().z - bottom.z > 1e-6) {
        // The faces down to the bottom point, the same way.
        (void)QzDbBodyUtils::getBodyPoint(start, body, data.firstPointTransf(), bottom.z, reached, faces, true, true,
                                          false);
    }
    data.setSelectedFaces(faces);
}

// The dormer's top and bottom points on the master roof, as the dormer-roof manager locates the
// dormer; both are the first point when it cannot.
void topBottomAndRidge(Volumod::Body& body, JnDbDormerData& data, bool recollect) {
    KvGePoint3d top, bottom;
    if (JnDbDormerRoofManager::instance().getDormerTopBottomPoints(data, top, bottom, nullptr) != Korv::eOk)
        top = bottom = data.firstPointTransf();
    data.roofData().setRidgeHeight(top.z);
    if (recollect) recollectFaces(body, data, top, bottom);
}

// Takes the master roof's body into the record (a deep copy); false without one.
bool storeBody(const QelDbGeo* roof, JnDbDormerData& data) {
    Volumod::Body* body = nullptr;
    if (!JnDbDormerGeometry::getBody(roof, body)) return false;
    data.setMasterRoofBody(*body);
    delete body;
    return true;
}

// The record's master roof opened for read for the scope of a calculation.
struct OpenedRoof {
    QelDbGeo* roof = nullptr;
    Korv::ErrorStatus open(const KvDbObjectId& id) { return kvdbOpenObject(roof, id, KvDb::kForRead); }
    void close() {
        if (roof != nullptr) roof->close();
        roof = nullptr;
    }
    ~OpenedRoof() { close(); }
};
} // namespace zr::dormer_geometry
using namespace zr::dormer_geometry;

unsigned JnDbDormerGeometry::bodiesTaken() { return gBodiesTaken.load(); }

bool JnDbDormerGeometry::getBody(const QelDbGeo* object, Volumod::Body*& body) {
    body = nullptr;
    if (object == nullptr) return false;
    const KvRxClass* cls = object->isA();
    bool ok = false;
    if (cls == roofClass()) ok = getRoofBody(object, body);
    else if (cls == roofSlabClass()) ok = getSlabBody(object, body);
    else if (cls == massElemClass()) ok = getMassElemBody(object, body);
    if (ok) ++gBodiesTaken;
    return ok;
}

bool JnDbDormerGeometry::getRoofBody(const QelDbGeo* object, Volumod::Body*& body) {
    const QelDbRoof* roof = QelDbRoof::cast(object);
    KvDbDatabase* db = geometryDrawing();
    if (roof == nullptr || db == nullptr) return false;
    zr::DormerTolerance tolerance;
    // The roof's pieces come in world coordinates already.
    std::vector<Volumod::Body> pieces;
    KvArray<int> indices;
    QzArray<Volumod::Body*> held;
    KvArray<int> heldIndices;
    try {
        if (roof->getPieceBodies(pieces, indices) != Korv::eOk) return false;
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (pieces[i].isNull()) continue;
            held.Add(new Volumod::Body(std::move(pieces[i])));
            heldIndices.append(indices[static_cast<int>(i)]);
        }
        QzDbBodyUtils::updateDisplayedGeometry(roof, held, heldIndices, nullptr);
        // The pieces are united near the origin and the roof moved back once: united in site
        // coordinates, the pieces of one face no longer lie in one plane and the face comes out
        // split, so that a dormer on it is held to be outside the roof.
        Volumod::Interval3d box;
        for (int i = 0; i < held.GetSize(); ++i)
            if (held[i] != nullptr && !held[i]->isNull()) box.extend(held[i]->interval());
        const Volumod::Point3d low = box.isEmpty() ? Volumod::Point3d() : box.lower();
        const Volumod::Vector3d home(QzDbBodyUtils::homeShift(KvGePoint3d(low.x, low.y, low.z)));
        auto result = std::make_unique<Volumod::Body>();
        for (int i = 0; i < held.GetSize(); ++i) {
            if (held[i] == nullptr || held[i]->isNull()) continue;
            held[i]->translate(home);
            if (result->isNull()) *result = *held[i]; // the first piece starts the union
            else (void)QzDbBodyUtils::safeBodyBoolOperation(*result, *held[i], Volumod::kBoolOperUnite);
        }
        QzDbBodyUtils::killBodyArray(held);
        if (!result->isNull()) result->translate(-home);
        // No piece gave a body: the roof has none, as for roof slabs and mass elements, so that
        // the calculations answer "no body" instead of searching an empty one.
        if (result->isNull()) return false;
        body = result.release();
        return true;
    } catch (...) {
        QzDbBodyUtils::killBodyArray(held);
        return false;
    }
}

bool JnDbDormerGeometry::getSlabBody(const QelDbGeo* object, Volumod::Body*& body) {
    const QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    KvDbDatabase* db = geometryDrawing();
    if (slab == nullptr || db == nullptr) return false;
    zr::DormerTolerance tolerance;
    QzArray<Volumod::Body*> held;
    try {
        auto result = std::make_unique<Volumod::Body>();
        // The slab the dormer stands on, whole over the openings cut into it (its own too).
        if (qelarch::bodyWithoutOpenings(*slab, *result) != Korv::eOk || result->isNull()) return false;
        result->transform(Volumod::Transf3d(slab->getEcs()));
        held.Add(result.release());
        KvArray<int> indices;
        indices.append(0);
        QzDbBodyUtils::updateDisplayedGeometry(slab, held, indices, nullptr);
        if (held.GetSize() == 0 || held[0] == nullptr || held[0]->isNull()) {
            QzDbBodyUtils::killBodyArray(held);
            return false;
        }
        body = held[0];
        held.RemoveAll();
        return true;
    } catch (...) {
        QzDbBodyUtils::killBodyArray(held);
        return false;
    }
}

bool JnDbDormerGeometry::getMassElemBody(const QelDbGeo* object, Volumod::Body*& body) {
    const QelDbMassElem* element = QelDbMassElem::cast(object);
    KvDbDatabase* db = geometryDrawing();
    if (element == nullptr || db == nullptr) return false;
    zr::DormerTolerance tolerance;
    QzArray<Volumod::Body*> held;
    try {
        auto result = std::make_unique<Volumod::Body>();
        {
            zr::EpsAbsScope eps(1e-12);
            if (element->bodyLocal(*result) != Korv::eOk) return false;
            result->transform(Volumod::Transf3d(element->getEcs()));
        }
        if (result->isNull()) return false;
        held.Add(result.release());
        KvArray<int> indices;
        indices.append(0);
        QzDbBodyUtils::updateDisplayedGeometry(element, held, indices, nullptr);
        if (held.GetSize() == 0 || held[0] == nullptr || held[0]->isNull()) {
            QzDbBodyUtils::killBodyArray(held);
            return false;
        }
        body = held[0];
        held.RemoveAll();
        return true;
    } catch (...) {
        QzDbBodyUtils::killBodyArray(held);
        return false;
    }
}

bool JnDbDormerGeometry::getMasterRoofElevation(const QelDbGeo* masterRoof, double& elevation) {
    if (masterRoof == nullptr) return false;
    const KvRxClass* cls = masterRoof->isA();
    if (cls == roofClass()) {
        const QelDbRoof* roof = QelDbRoof::cast(masterRoof);
        std::vector<QelRoofEdge> edges;
        if (roof->getRoofEdges(edges) != Korv::eOk) return false;
        // A roof without a sloped edge has no eave to measure from: no elevation rather than
        // a huge one that every later height would inherit.
        // Each edge at its own height: above the roof's location, as the edge's world elevation
        // less the location's z. A gable edge is an upright one (a slope of a right angle).
        const double z = roof->location().z;
        bool found = false;
        double lowest = 0.0;
        for (size_t i = 0; i < edges.size(); ++i) {
            const double slope = edges[i].gable ? KvGe::kHalfPi : edges[i].slope;
            if (!(slope < KvGe::kHalfPi)) continue;
            const double height = roof->edgeElevation(static_cast<int>(i)) - z;
            if (!found || height < lowest) lowest = height;
            found = true;
        }
        if (!found) return false;
        elevation = lowest + z;
        return true;
    }
    if (cls == roofSlabClass() || cls == massElemClass()) {
        double value = masterRoof->location().z;
        if (cls == roofSlabClass()) {
            double overhang = 0.0;
            if (resbuf* chain = masterRoof->xData(L"ZintarelXData")) {
                if (!QzDbXdata::readDouble(chain, L"OVERHANG", overhang)) overhang = 0.0;
                QzDbXdata::killChain(chain);
            }
            value += overhang;
        }
        elevation = value;
        return true;
    }
    return false;
}

bool JnDbDormerGeometry::getGeoElevation(const QelDbGeo* masterRoof, JnDbDormerData& data) {
    double elevation = 0.0;
    if (!getMasterRoofElevation(masterRoof, elevation)) return false;
    data.setMasterRoofElevation(elevation);
    return true;
}

Korv::ErrorStatus JnDbDormerGeometry::getDormerCalculation(JnDbDormerData& data, bool picking,
                                                           const QelDbGeo* masterRoof, bool measureEdge) {
    OpenedRoof opened;
    if (masterRoof == nullptr) {
        if (Korv::ErrorStatus es = opened.open(data.masterRoofId()); es != Korv::eOk) return es;
        masterRoof = opened.roof;
    }
    const bool openedHere = opened.roof != nullptr;
    if (!storeBody(masterRoof, data)) return Korv::eBadInput;
    if (!getGeoElevation(masterRoof, data)) return Korv::eBadInput;
    opened.close();
    const zr::DormerNearTheOrigin home(data, picking ? KvGePoint3d(data.firstPoint().x, data.firstPoint().y, 0.0)
                                                     : data.firstPointTransf());
    Volumod::Body& body = data.masterRoofBody();
    const double E = data.masterRoofElevation();
    QzArray<Volumod::Face*> faces = data.selectedFaces();
    Volumod::Face* face = nullptr;
    KvGePoint3d result;
    if (picking) {
        const KvGePoint3d first(data.firstPoint().x, data.firstPoint().y, E);
        KvGePoint3d p;
        if (Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&body, first, p, face, KvGeVector3d());
            es != Korv::eOk)
            return es;
        if (data.mouseHeight()) data.setInsertionHeight(p.z - E);
        if (Korv::ErrorStatus es = QzDbBodyUtils::getBodyPoint(face, body, p, E + data.insertionHeight(), result, faces,
                                                               true, true, false);
            es != Korv::eOk)
            return es;
        data.setFirstPointTransf(result);
        if (data.recreateOnApply && !ZevaDbDormer::isInPreview()) {
            data.setSecondPointTransf(data.firstPointTransf() + data.directionX() * data.length());
        } else {
            faces.RemoveAll();
            const KvGePoint3d second(data.secondPoint().x, data.secondPoint().y, E);
            if (Korv::ErrorStatus es = placeAtHeight(body, second, E + data.insertionHeight(), result, faces, face);
                es != Korv::eOk)
                return es;
            data.setSecondPointTransf(result);
            data.setLength(data.firstPointTransf().distanceTo(data.secondPointTransf()));
        }
    } else {
        KvGePoint3d p = data.firstPointTransf();
        bool moved = false;
        if (offSurface(body, p) || std::fabs(p.z - E - data.insertionHeight()) > 1e-6) {
            KvGePoint3d projected;
            if (Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&body, p, projected, face, KvGeVector3d());
                es != Korv::eOk)
                return es;
            p = projected;
            moved = true;
        }
        if (QzDbBodyUtils::getBodyPoint(face, body, p, E + data.insertionHeight(), result, faces, true, true, false) ==
            Korv::eOk)
            p = result;
        if (moved) {
            KvGeVector3d d = data.secondPointTransf() - data.firstPointTransf();
            if (d.length() > 0.0) d.normalize();
            data.setFirstPointTransf(p);
            data.setSecondPointTransf(p + d * data.length());
        }
        if (measureEdge) data.setInsertionHeight(data.firstPointTransf().z - E);
    }
    data.setSelectedFaces(faces);
    topBottomAndRidge(body, data, true);
    if (openedHere && measureEdge) {
        const double lowest = body.interval(10.0 * Volumod::gEpsAbs).lower().z;
        QzArray<Volumod::Face*> walked = data.selectedFaces();
        Volumod::Face* start = walked.GetSize() > 0 ? walked[walked.GetSize() - 1] : nullptr;
        KvGePoint3d reached;
        if (accepted(QzDbBodyUtils::getBodyPoint(start, body, data.firstPointTransf(), lowest, reached, walked, true,
                                                 true, false))) {
            const KvGePoint3d first = data.firstPointTransf();
            const double distance = std::hypot(reached.x - first.x, reached.y - first.y);
            data.setRoofEdgeDistance(distance);
            const JnDbDormerWallData& wall = data.frontWallIsDifferent() ? data.frontWall() : data.sideWalls();
            const double t = wall.styleWidth();
            if (wall.justifyType() == QelArch::kLeft) data.setRoofEdgeDistance(std::fabs(distance - t));
            else if (wall.justifyType() == QelArch::kCenter) data.setRoofEdgeDistance(std::fabs(distance - t / 2.0));
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerGeometry::getJiglerCalculation(JnDbDormerData& data, bool picking) {
    OpenedRoof opened;
    if (Korv::ErrorStatus es = opened.open(data.masterRoofId()); es != Korv::eOk) return es;
    // The jig reads the roof's body once and keeps it for its later frames.
    if (!picking || data.masterRoofBody().isNull())
        if (!storeBody(opened.roof, data)) return Korv::eBadInput;
    if (!getGeoElevation(opened.roof, data)) return Korv::eBadInput;
    opened.close();
    const zr::DormerNearTheOrigin home(data, picking ? KvGePoint3d(data.firstPoint().x, data.firstPoint().y, 0.0)
                                                     : data.firstPointTransf());
    Volumod::Body& body = data.masterRoofBody();
    const double E = data.masterRoofElevation();
    QzArray<Volumod::Face*> faces = data.selectedFaces();
    Volumod::Face* face = nullptr;
    KvGePoint3d result;
    if (picking) {
        const KvGePoint3d first(data.firstPoint().x, data.firstPoint().y, E);
        const KvGePoint3d second(data.secondPoint().x, data.secondPoint().y, E);
        if (data.pickFirstPoint()) {
            KvGePoint3d p;
            if (Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&body, first, p, face, KvGeVector3d());
                es != Korv::eOk)
                return es;
            if (data.mouseHeight()) data.setInsertionHeight(p.z - E);
            if (Korv::ErrorStatus es = QzDbBodyUtils::getBodyPoint(face, body, p, E + data.insertionHeight(), result,
                                                                   faces, true, true, false);
                es != Korv::eOk)
                return es;
            data.setFirstPointTransf(result);
            faces.RemoveAll();
            if (Korv::ErrorStatus es = placeAtHeight(body, second, E + data.insertionHeight(), result, faces, face);
                es != Korv::eOk)
                return es;
            data.setSecondPointTransf(result);
            data.setLength(data.firstPointTransf().distanceTo(data.secondPointTransf()));
        }
        if (data.pickSecondPoint()) {
            faces.RemoveAll();
            Volumod::Face* secondFace = nullptr;
            if (Korv::ErrorStatus es =
                    placeAtHeight(body, second, E + data.insertionHeight(), result, faces, secondFace);
                es != Korv::eOk)
                return es;
            KvGePoint3d p;
            Volumod::Face* firstFace = nullptr;
            if (Korv::ErrorStatus es =
                    QzDbBodyUtils::getPointOnEntity(&body, data.firstPointTransf(), p, firstFace, KvGeVector3d());
                es != Korv::eOk)
                return es;
            // Both base points must lie on the same roof face; a base line across a hip or a
            // valley is refused with the dormer's own reason ("the base line leaves its face").
            if (firstFace != secondFace) return zr::eBaseLeavesItsFace;
            data.setSecondPointTransf(result);
            data.setLength(data.firstPointTransf().distanceTo(data.secondPointTransf()));
        }
    } else {
        KvGePoint3d p = data.firstPointTransf();
        bool moved = false;
        if (offSurface(body, p)) {
            KvGePoint3d projected;
            if (Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(&body, p, projected, face, KvGeVector3d());
                es != Korv::eOk)
                return es;
            p = projected;
            moved = true;
        }
        if (QzDbBodyUtils::getBodyPoint(face, body, p, p.z, result, faces, true, true, false) == Korv::eOk) p = result;
        if (moved) {
            data.setFirstPointTransf(p);
            data.setSecondPointTransf(p + data.directionX() * data.length());
        }
        data.setInsertionHeight(data.firstPointTransf().z - E);
    }
    data.setSelectedFaces(faces);
    topBottomAndRidge(body, data, false);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbDormerGeometry::getDormerToInsertion(const QelDbGeo* masterRoof, const double& height,
                                                           const KvGePoint3d& point, const KvGePoint3d& secondPoint,
                                                           const KvGeVector3d& direction, KvGePoint3d& result) {
    Volumod::Body* raw = nullptr;
    if (!getBody(masterRoof, raw)) return Korv::eNothingThere;
    std::unique_ptr<Volumod::Body> body(raw);
    // A point off the roof's surface is brought onto it first, by the second point when the
    // first cannot be.
    KvGePoint3d q = point;
    if (offSurface(*body, point)) {
        Volumod::Face* face = nullptr;
        Korv::ErrorStatus es = QzDbBodyUtils::getPointOnEntity(body.get(), point, q, face, direction);
        if (es != Korv::eOk) es = QzDbBodyUtils::getPointOnEntity(body.get(), secondPoint, q, face, direction);
        if (es != Korv::eOk) return es;
    }
    QzArray<Volumod::Face*> faces;
    const Korv::ErrorStatus es =
        QzDbBodyUtils::getBodyPoint(nullptr, *body, q, height, result, faces, true, true, false);
    return accepted(es) ? Korv::eOk : es;
}

bool JnDbDormerGeometry::isRoofSelected() {
    const std::vector<KvDbObjectId>& selected = kvcore::selectedObjects();
    for (const KvDbObjectId& id : selected) {
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, id, KvDb::kForRead) != Korv::eOk) continue;
        const KvRxClass* cls = geo->isA();
        const KvDbObjectId anchorId = geo->anchorId();
        geo->close();
        if (cls == roofClass() || cls == roofSlabClass()) return true;
        if (cls != massElemClass()) continue;
        if (anchorId.isNull()) return true;
        QelDbAnchor* anchor = nullptr;
        if (kvdbOpenObject(anchor, anchorId, KvDb::kForRead) != Korv::eOk) return true;
        // A dormer roof is part of its dormer, not a roof of its own.
        const bool dormerRoof = ZevaDbAnchorRoofToDormer::cast(anchor) != nullptr;
        const QelDbAnchorToRef* toRef = QelDbAnchorToRef::cast(anchor);
        const KvDbObjectId referenced = toRef != nullptr ? toRef->referenceId() : KvDbObjectId();
        anchor->close();
        if (dormerRoof) continue;
        KvDbObject* ref = nullptr;
        if (kvdbOpenObject(ref, referenced, KvDb::kForRead) != Korv::eOk) return true;
        const KvRxClass* refClass = ref->isA();
        ref->close();
        const bool partOfOpening =
            refClass->isDerivedFrom(ZevaDbDormer::desc()) || refClass->isDerivedFrom(QelDbWindow::desc()) ||
            refClass->isDerivedFrom(QelDbDoor::desc()) || refClass->isDerivedFrom(QelDbWindowAssembly::desc()) ||
            refClass->isDerivedFrom(QelDbOpening::desc()) || refClass->isDerivedFrom(ZevaDbRoofWindow::desc());
        if (!partOfOpening) return true;
    }
    return false;
}
