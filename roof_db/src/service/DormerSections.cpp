/// \file What area, quantity and plan code needs of dormer geometry: the plan sections of a
/// roof's dormer bodies at a height, the dormer roofs' bodies, the openings of dormers and roof
/// windows taken out of a roof's bodies, and the thickness of a roof made of a mass element.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbGeometryUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "ZevaRoofDb/ZevaIfDormexImp.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"

namespace zr {
bool nearZero(double v);
}

namespace {
KvGeVector3d toKv(const Volumod::Vector3d& v) { return KvGeVector3d(v.x, v.y, v.z); }
Volumod::Point3d toVm(const KvGePoint3d& p) { return Volumod::Point3d(p.x, p.y, p.z); }

// The face a ray from `start` along `direction` meets first, with the point; null when it
// misses. A ray that meets an edge or a vertex answers a face that holds it.
const Volumod::Face* castRay(const Volumod::Body& body, const Volumod::Point3d& start,
                             const Volumod::Vector3d& direction, Volumod::Point3d& hit) {
    Volumod::Entity* entity = nullptr;
    try {
        if (body.rayIntersection(Volumod::Line3d(start, direction), 1e-9, entity, &hit) == Volumod::kRayMisses)
            return nullptr;
    } catch (const Volumod::ErrorCode&) {
        return nullptr;
    }
    if (const auto* face = dynamic_cast<const Volumod::Face*>(entity)) return face;
    if (const auto* edge = dynamic_cast<const Volumod::Edge*>(entity)) return edge->face();
    if (entity != nullptr)
        for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next())
            if (f->isPointInside(hit)) return f;
    return nullptr;
}

// The ring through the (x, y) of the face's loop, counter-clockwise; null with fewer than three
// points.
std::unique_ptr<QelGeRing> planRing(const Volumod::Face* face) {
    KvArray<KvGePoint2d> points;
    const Volumod::Edge* first = face->edgeLoop();
    const Volumod::Edge* e = first;
    while (e != nullptr) {
        points.append(KvGePoint2d(e->point().x, e->point().y));
        e = e->next();
        if (e == first) break;
    }
    if (points.length() < 3) return nullptr;
    points.append(points[0]);
    auto ring = std::make_unique<QelGeRing>(points);
    if (ring->area() < 0.0) ring->reverse();
    return ring;
}

// Subtracts each cutter, moved into the roof's coordinates, from every body it overlaps in
// volume; a refused subtraction leaves that body as it was. A cutter's face flush with the roof's
// (a dormer opening ends on the underside, a roof window's cut starts on the top) is put just past
// it by the modeler, else a sheet of rounding thickness stays over the hole as a face of the roof.
// The subtractions are made beside the origin: in site coordinates they cut nothing.
void subtractFrom(QzArray<Volumod::Body*>& bodies, const QzArray<Volumod::Body>& cutters,
                  const Volumod::Transf3d& toRoof) {
    Volumod::BoolOptions flush;
    flush.snapNearlyCoincidentFaces = true;
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        Volumod::Body* target = bodies[k];
        if (target == nullptr || target->isNull()) continue;
        const Volumod::Vector3d home = QzDbBodyUtils::homeShift(*target);
        target->translate(home);
        for (INT_PTR c = 0; c < cutters.GetSize(); ++c) {
            Volumod::Body cutter(cutters[c]);
            cutter.transform(toRoof);
            cutter.translate(home);
            try {
                if (target->interfere(cutter) != 2) continue;
                *target = target->boolOper(cutter, Volumod::kBoolOperSubtract, flush,
                                           Volumod::keepInputBodiesWhenBooleanOperationsFail());
            } catch (const Volumod::ErrorCode&) {}
        }
        target->translate(-home);
    }
}
} // namespace

void ZevaIfDormexImp::getDormerSectionsAtHeight(const KvDbObject* roof, double& height,
                                                QzArray<QelGeProfile*>& sections, bool honourInterruptEave) {
    sections.RemoveAll();
    if (roof == nullptr) return;
    KvDbObjectIdArray dormers;
    if (!getDormersOfRoof(roof, dormers, true, false, false, false, QzArray<unsigned short>()) || dormers.length() == 0)
        return;
    QzArray<Volumod::Body> bodies;
    QzArray<bool> flags;
    // The lists are emptied first: no body gives no section.
    (void)getDormerBodiesForObject(roof, dormers, bodies, flags, true, honourInterruptEave, false);
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        // The body's own extents: a box grown by the modeler's tolerance would put a height at
        // the body's top inside it, where the section finds nothing.
        const Volumod::Interval3d box = bodies[i].interval();
        const double low = box.lower().z, high = box.upper().z;
        if (height > high || height < low || std::fabs(height - high) <= 1e-6 || std::fabs(height - low) <= 1e-6) {
            sections.Add(nullptr);
            continue;
        }
        try {
            // The section is made beside the origin and its ring moved back: in site
            // coordinates the section keeps the whole body and gives no face at the height.
            const Volumod::Vector3d home = QzDbBodyUtils::homeShift(bodies[i]);
            Volumod::Body cut(bodies[i]);
            cut.translate(home);
            double area = 0.0;
            Volumod::Point3d centroid;
            cut.massProperties(area, centroid);
            cut.section(
                Volumod::Plane(Volumod::Point3d(centroid.x, centroid.y, height + home.z), Volumod::Vector3d(0, 0, -1)),
                Volumod::keepInputBodiesWhenBooleanOperationsFail());
            for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
                if (!f->plane().normal().normal().isEqual(Volumod::Vector3d(0, 0, -1), 1e-6)) continue;
                if (std::unique_ptr<QelGeRing> ring = planRing(f)) {
                    auto* profile = new QelGeProfile;
                    if (profile->appendRing(ring.release()) == Korv::eOk) {
                        profile->translateBy(KvGeVector2d(-home.x, -home.y));
                        sections.Add(profile);
                    } else {
                        delete profile;
                    }
                }
                break;
            }
        } catch (const Volumod::ErrorCode&) {}
    }
}

bool ZevaIfDormexImp::getDormerRoofBodies(const KvDbObjectIdArray& dormerIds, QzArray<Volumod::Body>& bodies) {
    bodies.RemoveAll();
    for (int i = 0; i < dormerIds.length(); ++i) {
        ZevaDbDormer* dormer = nullptr;
        if (ZevaDbDormer::open(dormer, dormerIds[i], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId roofId = dormer->roofId();
        dormer->close();
        KvDbObjectPointer<QelDbMassElem> roof(roofId, KvDb::kForRead);
        if (roof.openStatus() != Korv::eOk || roof->visibility() != 0 || !isDormerRoof(roof.object())) continue;
        Volumod::Body body;
        try {
            if (roof->bodyWorld(body) != Korv::eOk || zr::nearZero(body.volume())) continue;
        } catch (const Volumod::ErrorCode&) {
            continue;
        }
        bodies.Add(body);
    }
    return true;
}

void ZevaIfDormexImp::subtractOpeningBodies(const KvDbObject* roof, const double& thickness,
                                            QzArray<Volumod::Body*>& bodies, bool allStates,
                                            QzArray<unsigned short> states) {
    const QelDbGeo* geo = QelDbGeo::cast(roof);
    if (geo == nullptr || bodies.GetSize() == 0) return;
    // The caller's bodies are in the roof's own coordinates.
    const Volumod::Transf3d toRoof(geo->getEcs().inverse());
    KvDbObjectIdArray ids;
    if (!getDormersOfRoof(roof, ids, false, false, true, allStates, states)) return;
    // Dormers that give no opening (none could be built) leave the roof windows to be taken off
    // all the same, as the roof's volume takes them off.
    // The openings reach on under the roof's underside (their walls are plumb, so the hole in
    // the underside is the same): an opening ending on the underside leaves a sheet over the
    // hole where the modeler does not slide it past that face, and the sheet counted as
    // underside, on some faces and not on others.
    if (ids.length() > 0) {
        QzTolerance tolerance(kvdbHostApplicationServices()->workingDatabase(), 1e-8, 1e-8, 1e-8);
        QzArray<Volumod::Body> openings;
        bool aborted = false;
        if (collectCutBodies(nullptr, ids, BodyUse::opening, true, true, openings, nullptr, &aborted,
                             thickness * 1.15) &&
            !aborted)
            subtractFrom(bodies, openings, toRoof);
    }
    if (getRoofWindowsOfRoof(roof, ids, false, false, true, allStates, states) != Korv::eOk || ids.length() == 0)
        return;
    // The cuts reach out of the roof as far as they reach past its underside: a face a hair off
    // the window's plane (a roof of another width rounds its faces otherwise) is cut through
    // instead of keeping a sheet over the hole that counts as roof surface.
    QzArray<Volumod::Body> cuts;
    if (!getRoofWindowCutBodies(ids, thickness, cuts)) return;
    subtractFrom(bodies, cuts, toRoof);
}

bool ZevaIfDormexImp::getRoofThicknessAt(const KvDbObject* massElement, double& thickness, const KvGePoint3d* point) {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    QzTolerance tolerance(working, 1e-5, 1e-6, 1e-5);
    thickness = 0.0;
    const QelDbGeo* geo = QelDbGeo::cast(massElement);
    Volumod::Body body;
    // A roof or roof slab is measured whole, over the openings cut into it too.
    const Korv::ErrorStatus es = geo == nullptr ? Korv::eNotApplicable : qelarch::bodyWithoutOpenings(*geo, body);
    if (es != Korv::eOk || body.isNull()) return false;
    if (point != nullptr) {
        Volumod::Point3d first;
        const Volumod::Face* face = castRay(body, toVm(*point), -body.faceList()->plane().normal(), first);
        if (face != nullptr) {
            const Volumod::Vector3d n = face->plane().normal().normal();
            const Volumod::Point3d start = toVm(*point) - n * 1e-6;
            Volumod::Point3d second;
            if (castRay(body, start, -n, second) != nullptr) {
                thickness = start.dist(second) + 1e-6;
                return true;
            }
        }
    }
    // From just inside each upward face along its normal down to the face under it.
    const bool millimetres = working != nullptr && working->insunits() == 4;
    bool rayCast = false, lastHit = false;
    Volumod::Point3d centroid, hit;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d n = f->plane().normal().normal();
        if (QzDbGeometryUtils::compareDouble(n.z, 0.0, 0) != 1) continue;
        Volumod::Vector3d sum(0, 0, 0);
        int count = 0;
        const Volumod::Edge* first = f->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            sum += e->point().asVector();
            ++count;
            e = e->next();
            if (e == first) break;
        }
        if (count == 0) continue;
        centroid = Volumod::Point3d(sum.x / count, sum.y / count, sum.z / count);
        const Volumod::Point3d start = centroid - n * (millimetres ? 1.0 : 1e-6);
        rayCast = true;
        const Volumod::Face* reached = castRay(body, start, -n, hit);
        lastHit = reached != nullptr;
        if (lastHit && toKv(reached->plane().normal()).isParallelTo(toKv(n))) break;
    }
    if (!rayCast) {
        thickness = 1e-6;
        return true;
    }
    if (!lastHit) return false;
    thickness = centroid.dist(hit) + 1e-6;
    return true;
}
