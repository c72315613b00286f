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
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Epsilon.h"

namespace zr {
bool nearZero(double v);
}

namespace {
KvGePoint3d toKv(const Volumod::Point3d& p) { return KvGePoint3d(p.x, p.y, p.z); }
KvGeVector3d toKv(const Volumod::Vector3d& v) { return KvGeVector3d(v.x, v.y, v.z); }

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
// volume; a refused subtraction leaves that body as it was.
void subtractFrom(QzArray<Volumod::Body*>& bodies, const QzArray<Volumod::Body>& cutters,
                  const Volumod::Transf3d& toRoof) {
    for (INT_PTR k = 0; k < bodies.GetSize(); ++k) {
        Volumod::Body* target = bodies[k];
        if (target == nullptr) continue;
        for (INT_PTR c = 0; c < cutters.GetSize(); ++c) {
            Volumod::Body cutter(cutters[c]);
            cutter.transform(toRoof);
            try {
                if (target->interfere(cutter) != 2) continue;
                Volumod::Body cut(*target);
                cut -= cutter;
                *target = cut;
            } catch (const Volumod::ErrorCode&) {
            }
        }
    }
}
} // namespace

void ZevaIfDormexImp::getDormerSectionsAtHeight(const KvDbObject* roof, double& height,
                                                QzArray<QelGeProfile*>& sections, bool honourInterruptEave) {
    sections.RemoveAll();
    if (roof == nullptr) return;
    KvDbObjectIdArray dormers;
    if (!getDormersOfRoof(roof, dormers, true, false, false, false, QzArray<unsigned short>()) ||
        dormers.length() == 0)
        return;
    QzArray<Volumod::Body> bodies;
    QzArray<bool> flags;
    (void)getDormerBodiesForObject(roof, dormers, bodies, flags, true, honourInterruptEave, false);
    for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
        const Volumod::Interval3d box = bodies[i].interval(10 * Volumod::gEpsAbs);
        const double low = box.lower().z, high = box.upper().z;
        if (height > high || height < low || std::fabs(height - high) <= 1e-6 || std::fabs(height - low) <= 1e-6) {
            sections.Add(nullptr);
            continue;
        }
        try {
            double area = 0.0;
            Volumod::Point3d centroid;
            bodies[i].massProperties(area, centroid);
            Volumod::Body cut(bodies[i]);
            cut.section(Volumod::Plane(Volumod::Point3d(centroid.x, centroid.y, height), Volumod::Vector3d(0, 0, -1)),
                        Volumod::keepInputBodiesWhenBooleanOperationsFail());
            for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next()) {
                if (!f->plane().normal().normal().isEqual(Volumod::Vector3d(0, 0, -1), 1e-6)) continue;
                if (std::unique_ptr<QelGeRing> ring = planRing(f)) {
                    auto* profile = new QelGeProfile;
                    if (profile->appendRing(ring.release()) == Korv::eOk)
                        sections.Add(profile);
                    else
                        delete profile;
                }
                break;
            }
        } catch (const Volumod::ErrorCode&) {
        }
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
        if (roof.openStatus() != Korv::eOk || roof->visibility() != 0 || !isDormerRoof(roof.object()))
            continue;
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
    if (ids.length() > 0) {
        QzArray<Volumod::Body> openings;
        if (!getDormerOpeningBodies(ids, openings, true)) return;
        subtractFrom(bodies, openings, toRoof);
    }
    if (getRoofWindowsOfRoof(roof, ids, false, false, true, allStates, states) != Korv::eOk || ids.length() == 0)
        return;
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
    if (geo == nullptr || geo->bodyLocal(body) != Korv::eOk || body.isNull()) return false;
    // Along the normal from a point on an upward face down to the face under it.
    const auto measure = [&body](const KvGePoint3d& from, const KvGeVector3d& down, KvGePoint3d& hit) {
        Volumod::Face* face = nullptr;
        return QzDbBodyUtils::getPointOnEntity(&body, from, hit, face, down) == Korv::eOk && face != nullptr;
    };
    if (point != nullptr) {
        KvGePoint3d first;
        Volumod::Face* face = nullptr;
        if (QzDbBodyUtils::getPointOnEntity(&body, *point, first, face, -toKv(body.faceList()->plane().normal())) ==
                Korv::eOk &&
            face != nullptr) {
            const KvGeVector3d n = toKv(face->plane().normal().normal());
            const KvGePoint3d start = *point - n * 1e-6;
            KvGePoint3d second;
            if (measure(start, -n, second)) {
                thickness = start.distanceTo(second) + 1e-6;
                return true;
            }
        }
    }
    const bool millimetres = working != nullptr && working->insunits() == 4;
    bool rayCast = false, lastHit = false;
    KvGePoint3d centroid, hit;
    for (const Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        const Volumod::Vector3d nv = f->plane().normal().normal();
        if (QzDbGeometryUtils::compareDouble(nv.z, 0.0, 0) != 1) continue;
        // The average of the face's vertices, moved just inside the body.
        KvGeVector3d sum(0, 0, 0);
        int count = 0;
        const Volumod::Edge* first = f->edgeLoop();
        for (const Volumod::Edge* e = first; e != nullptr;) {
            sum += toKv(e->point()).asVector();
            ++count;
            e = e->next();
            if (e == first) break;
        }
        if (count == 0) continue;
        const KvGeVector3d n = toKv(nv);
        centroid = KvGePoint3d::kOrigin + sum / count;
        const KvGePoint3d start = centroid - n * (millimetres ? 1.0 : 1e-6);
        Volumod::Face* reached = nullptr;
        rayCast = true;
        lastHit = QzDbBodyUtils::getPointOnEntity(&body, start, hit, reached, -n) == Korv::eOk && reached != nullptr;
        if (lastHit && toKv(reached->plane().normal()).isParallelTo(n)) break;
    }
    if (!rayCast) {
        thickness = 1e-6;
        return true;
    }
    if (!lastHit) return false;
    thickness = centroid.distanceTo(hit) + 1e-6;
    return true;
}
