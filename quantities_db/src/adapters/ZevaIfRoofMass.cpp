// The roof adapter against spaces other parts of the system define: the underside of a roof
// over a room, and the part of a roof inside a mass element.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "QzAdapterMeasure.h"
#include "core/ZevaQntDrawing.h"
#include "RoofSupport.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "MissingMeasures.h"


namespace {

// The roof face bodies of the roof (world), freed with the scope.
struct FaceBodies {
    QzArray<Volumod::Body*> list;
    KvArray<int> numbers;
    ~FaceBodies() { QzDbBodyUtils::killBodyArray(list); }
};

// A plane moved by a transformation.
Volumod::Plane transformedPlane(const Volumod::Plane& plane, const KvGeMatrix3d& m) {
    KvGePoint3d p(plane.point());
    KvGeVector3d n(plane.normal());
    p.transformBy(m);
    n.transformBy(m);
    return Volumod::Plane(Volumod::Point3d(p), Volumod::Vector3d(n).normal());
}

// The section (0 underside, 1 top) of the roof face with the number; null when missing.
bool faceSection(const QelDbRoof* roof, int face, int index, Volumod::Plane& plane) {
    QelRoofFaceGeometry geometry;
    if (roof->getRoofFace(face, geometry) != Korv::eOk) return false;
    const QelRoofSection* section = geometry.section(index);
    if (section == nullptr) return false;
    plane = section->plane();
    return true;
}

// The united component bodies of the mass element (world): 3 when it does not open.
Korv::ErrorStatus massBody(ZevaIfFreeform* freeform, const KvDbObjectId& id, Volumod::Body& united) {
    KvDbObjectPointer<KvDbObject> element(id, KvDb::kForRead);
    if (element.openStatus() != Korv::eOk) return Korv::eBadInput;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    freeform->setObject(element.object());
    (void)freeform->components(bodies, numbers, false, false);
    united = qzroof::unite(bodies);
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getRoomArea(const KvDbObject* object, const Volumod::Plane& plane,
                                          const QelGeProfile* roomOutline, double height, double& area, bool cutAtPlane,
                                          const KvGeMatrix3d& toRoom) {
    area = 0.0;
    if (roomOutline == nullptr) return Korv::eNothingThere;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eNothingThere;
    qzroof::CurrentObject current(mObject, const_cast<QelDbRoof*>(roof));
    const QzTolerance tolerance(zq::drawingOf(roof), 1e-5, 1e-6, 1e-5);
    const KvGeMatrix3d ownToRoom = toRoom * roof->getEcs();
    QzArray<Volumod::Plane> undersides;
    Volumod::Body united, inside;
    try {
        {
            FaceBodies faces;
            (void)components(faces.list, faces.numbers, false, false);
            for (INT_PTR k = 0; k < faces.list.GetSize(); ++k) {
                if (!qzadapters::present(faces.list[k])) continue;
                if (united.isNull()) united = *faces.list[k];
                else united += *faces.list[k];
                Volumod::Plane under;
                if (k < faces.numbers.length() && faceSection(roof, faces.numbers[static_cast<int>(k)], 0, under))
                    undersides.Add(transformedPlane(under, ownToRoom));
            }
        }
        if (united.isNull()) return Korv::eOk;
        united.transform(Volumod::Transf3d(toRoom));
        // The cuts and the room's prism are made beside the origin and measured there: in site
        // coordinates the intersection with the room failed and nothing was measured.
        const Volumod::Vector3d home = QzDbBodyUtils::homeShift(united);
        united.translate(home);
        // Dormer and roof-window openings.
        KvArray<Volumod::Body*> cuts;
        collectCutBodies(roof, true, false, false, QzArray<unsigned short>(), true, roof->thickness(), cuts);
        for (int k = 0; k < cuts.length(); ++k)
            if (qzadapters::present(cuts[k])) {
                cuts[k]->transform(Volumod::Transf3d(toRoom));
                cuts[k]->translate(home);
            }
        // Bodies brought home from site coordinates keep those coordinates' last bits: a cut that
        // ends on the underside lies that far off it and is still taken as ending there.
        const double site = std::max({std::fabs(home.x), std::fabs(home.y), std::fabs(home.z)});
        subtractInterferingBodies(united, cuts, std::max(1e-10, 8.0 * (std::nextafter(site, HUGE_VAL) - site)));
        qzadapters::freeBodies(cuts);
        if (cutAtPlane) {
            const Volumod::Vector3d& m = plane.normal();
            united.section(Volumod::Plane(m.x, m.y, m.z, plane.d() - m.dot(home)),
                           Volumod::keepInputBodiesWhenBooleanOperationsFail());
        }
        // Only what lies above the height along the roof's normal.
        KvGeVector3d normal = roof->normal();
        normal.transformBy(toRoom);
        const Volumod::Vector3d n = Volumod::Vector3d(normal).normal();
        united.section(Volumod::Plane(Volumod::Point3d(0, 0, 0) + home + n * height, -n),
                       Volumod::keepInputBodiesWhenBooleanOperationsFail());
        if (united.isNull()) return Korv::eOk;

        const QzTolerance plain(nullptr, 1e-5, 1e-6, 1e-5);
        const Volumod::Interval3d box = united.interval(10.0 * Volumod::gEpsAbs);
        const KvGeVector3d sweep = roof->normal() * (box.upper().z - home.z);
        const QelGeRing* ring = roomOutline->ringAt(0);
        Volumod::Body room;
        if (ring == nullptr || qelprofile::extrudeRing(*ring, sweep, 0.0, 128, false, room) != Korv::eOk)
            return Korv::eOk;
        room.translate(home);
        inside = room.boolOper(united, Volumod::kBoolOperIntersect, true, nullptr,
                               Volumod::keepInputBodiesWhenBooleanOperationsFail());
    } catch (...) {
        // What was intersected up to here is measured.
    }
    for (const Volumod::Face* f = inside.faceList(); f != nullptr; f = f->next()) {
        const KvGeVector3d outward(f->plane().normal());
        for (INT_PTR k = 0; k < undersides.GetSize(); ++k) {
            const KvGeVector3d up(undersides[k].normal());
            if (up.isParallelTo(outward) && up.isCodirectionalTo(-outward)) {
                area += f->area();
                break;
            }
        }
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getMassArea(const KvDbObject* object, const KvDbObjectId& massElement, bool underside,
                                          double& area) {
    area = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eNothingThere;
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    if (freeform == nullptr) return Korv::eNothingThere;
    Volumod::Body mass;
    if (Korv::ErrorStatus es = massBody(freeform, massElement, mass); es != Korv::eOk) return es;

    qzroof::CurrentObject current(mObject, const_cast<QelDbRoof*>(roof));
    FaceBodies faces;
    (void)components(faces.list, faces.numbers, false, false);
    const Volumod::Transf3d toOwn(roof->worldToOwn());
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    for (INT_PTR k = 0; k < faces.list.GetSize(); ++k) {
        if (faces.list[k] == nullptr) continue;
        const Volumod::Body face(*faces.list[k]);
        if (!face.isValid(-1)) return Korv::eBadInput; // the area found so far stays
        if (mass.isNull()) continue;
        int touch = 0;
        try {
            touch = face.interfere(mass);
        } catch (...) {
            // A contact the modeler cannot test counts as none.
        }
        if (touch != 1 && touch != 2) continue;
        Volumod::Body part;
        try {
            Volumod::Body a(face), b(mass);
            part = a.boolOper(b, Volumod::kBoolOperIntersect, true, nullptr,
                              Volumod::keepInputBodiesWhenBooleanOperationsFail());
        } catch (...) {
            part = Volumod::Body();
        }
        Volumod::Plane section;
        if (part.isNull() || k >= faces.numbers.length() ||
            !faceSection(roof, faces.numbers[static_cast<int>(k)], underside ? 0 : 1, section))
            continue;
        part.transform(toOwn);
        for (const Volumod::Face* f = part.faceList(); f != nullptr; f = f->next())
            if (qzroof::onSectionPlane(*f, section)) area += f->area();
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getMassQnt(const KvDbObject* object, const QzDbObjectId& roofId,
                                         const QzDbObjectId& massElementId, double& undersideArea, double& topArea,
                                         double& volume) {
    qzadapters::MissingMeasures::take(getMassArea(object, massElementId.getId(), true, undersideArea), object,
                                      qzadapters::Measure::kArea);
    qzadapters::MissingMeasures::take(getMassArea(object, massElementId.getId(), false, topArea), object,
                                      qzadapters::Measure::kArea);
    volume = 0.0;
    const QelDbRoof* roof = QelDbRoof::cast(object);
    if (roof == nullptr) return Korv::eNothingThere;
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    if (freeform == nullptr) return Korv::eNothingThere;
    Volumod::Body mass;
    if (Korv::ErrorStatus es = massBody(freeform, massElementId.getId(), mass); es != Korv::eOk) return es;

    qzroof::CurrentObject current(mObject, const_cast<QelDbRoof*>(roof));
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    Volumod::Body united;
    {
        FaceBodies faces;
        (void)components(faces.list, faces.numbers, false, false);
        united = qzroof::unite(faces.list);
    }
    if (roofId.database() != massElementId.database()) {
        united.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(roofId)));
        mass.transform(Volumod::Transf3d(ZevaDbApp::getMatFor(massElementId)));
    }
    if (united.isNull() || mass.isNull()) return Korv::eOk;
    try {
        Volumod::Body a(united), b(mass);
        volume = a.boolOper(b, Volumod::kBoolOperIntersect, true, nullptr,
                            Volumod::keepInputBodiesWhenBooleanOperationsFail())
                     .volume();
    } catch (...) {
        volume = 0.0;
    }
    return Korv::eOk;
}
