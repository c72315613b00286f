/// \file Roofs, composite roofs and roof slabs over a room: the roof's surface over the room
/// (its underside, and where a dormer opens it the dormer's ceiling) with a sub-area per mass
/// element of the roof standing in the room, and a roof slab's underside inside the room prism,
/// cut by the other roof slabs it meets.
#include <cmath>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "JnDbQntRoomBoundary.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvdb/KvDbDictionary.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeProfileExtrude.h"
#include "volumod/Body.h"
#include "volumod/Epsilon.h"
#include "adapters/MissingMeasures.h"

namespace {
constexpr unsigned kRoomRoofText = 8058, kRoofSlabText = 8141, kMassElementStyle = 8158;
// Roof slabs whose bottom planes meet at more than this angle cut each other (rad).
constexpr double kRidgeAngle = 1e-6;

// The ceiling the roof's dormers give the room. Where a dormer opens the roof the room looks up
// into the dormer: its ceiling is the upper side of the space the dormer cuts out of the roof
// (bounded above by the dormer roof's underside, below by the roof's underside), over the
// room's outline less the dormer's walls, whose inner faces bound that ceiling. The roof's own
// underside over the room has lost the opening already. The space is cut beside the origin, as
// the roof's openings are.
double dormerCeilings(const KvDbObject* roof, const QelGeProfile& outline, double base, const KvGeMatrix3d& t) {
    ZevaIfDormex* service = queryIfDormex();
    if (service == nullptr || roof == nullptr || outline.numRings() == 0) return 0.0;
    KvDbObjectIdArray dormers;
    (void)service->getDormersOfRoof(roof, dormers, false, true, false, false,
                                    QzArray<unsigned short>()); // none: no dormer ceiling
    if (dormers.length() == 0) return 0.0;
    QzArray<Volumod::Body> spaces;
    QzArray<bool> interrupts;
    if (!service->getDormerBodiesForObject(roof, dormers, spaces, interrupts, true, true, true)) return 0.0;
    QelGeProfile open(outline);
    for (int i = 0; i < dormers.length(); ++i) {
        QelGeProfile walls;
        if (!service->getDormerWallsOutline(dormers[i], walls, true) || walls.numRings() == 0) continue;
        walls.transformBy(t);
        if (std::unique_ptr<QelGeProfile> rest(open.subtract(walls, KvGeTol(1e-6, 1e-6))); rest != nullptr)
            open = *rest;
    }
    if (open.numRings() == 0) return 0.0;
    const QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    double area = 0.0;
    for (INT_PTR i = 0; i < spaces.GetSize(); ++i) {
        Volumod::Body space = spaces[i].copy();
        if (space.isNull()) continue;
        try {
            space.transform(Volumod::Transf3d(t));
            const Volumod::Vector3d home = QzDbBodyUtils::homeShift(space);
            space.translate(home);
            const double top = space.interval(10.0 * Volumod::gEpsAbs).upper().z - home.z;
            Volumod::Body prism;
            if (top <= base || qelprofile::extrudeProfile(open, top - base + 1.0, 128, prism) != Korv::eOk) continue;
            prism.translate(home + Volumod::Vector3d(0.0, 0.0, base));
            const Volumod::Body seen = prism.boolOper(space, Volumod::kBoolOperIntersect);
            for (const Volumod::Face* f = seen.faceList(); f != nullptr; f = f->next())
                if (f->plane().normal().normal().z > 1e-6) area += f->area();
        } catch (...) {
            // a space the modeler cannot cut gives no ceiling
        }
    }
    return area;
}
} // namespace

void JnDbQntRoomCalculationManager::getFacesNotBelowPlane(const Volumod::Body& body, const Volumod::Plane& plane,
                                                          QzArray<Volumod::Face*>& faces) {
    for (Volumod::Face* f = body.faceList(); f != nullptr; f = f->next()) {
        bool qualifies = f->plane().isEqual(plane);
        if (!qualifies) {
            qualifies = true;
            Volumod::Edge* e = f->edgeLoop();
            for (int i = 0; i < f->edgeCount() && e != nullptr && qualifies; ++i, e = e->next())
                qualifies = plane.dist(e->point()) >= -1e-8 && plane.dist(e->endPoint()) >= -1e-8;
        }
        if (qualifies && !faces.contains(f)) faces.Add(f);
    }
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateRoofSurface(QzQntSubEntityData& record, bool initialise) {
    ZevaIfRoof* roofAdapter = ZevaIfRoof::instance();
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    if (roofAdapter == nullptr || freeform == nullptr) return Korv::eNothingThere;
    const QzDbObjectId id = record.entityId();
    QelDbGeo* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, id.getId(), KvDb::kForRead); es != Korv::eOk) return es;
    const KvGeMatrix3d t = ZevaDbApp::getMatFor(id);
    QzQntSlabData slabRecord;
    double area = 0.0;
    if (initialise) record.setDescription(qnt::moduleCString(kRoomRoofText));
    if (object->isA() == QelDbRoof::desc()) {
        roofAdapter->setObject(object);
        short shape = -1;
        // The roof's form names it: 0 to 4 have texts, any other value none.
        static const unsigned kShapeTexts[] = {8157, 8153, 8156, 8152, 8154};
        if (roofAdapter->getShape(object, shape) == Korv::eOk && shape >= 0 && shape <= 4)
            slabRecord.styleName = qnt::moduleCString(kShapeTexts[shape]);
        QzArray<QzDbObjectId> elements;
        (void)roofAdapter->getMassElemFor(object, elements, t, false, false,
                                          QzArray<unsigned short>()); // none: no sub-areas
        const QelGeRing* ring = mContext.roomOutline.ringAt(0);
        QzArray<QzQntSubAreaData> subs;
        for (INT_PTR i = 0; i < elements.GetSize(); ++i) {
            QelDbMassElem* element = nullptr;
            if (kvdbOpenObject(element, elements[i].getId(), KvDb::kForRead) != Korv::eOk) continue;
            KvGePoint3d location = element->location();
            element->close();
            const KvGeMatrix3d own = ZevaDbApp::getMatFor(elements[i]);
            if (!own.isEqualTo(KvGeMatrix3d::kIdentity)) location.transformBy(own.inverse());
            // A mass element of the roof outside the room's outline is no part of this room.
            if (ring == nullptr || ring->pointLocation(KvGePoint2d(location.x, location.y)) == QelGeRing::kOutside)
                continue;
            QzQntSubAreaData sub;
            sub.setEntityId(elements[i]);
            (void)calculateSubArea(sub, record.surface(), initialise, false);
            // Measured as a filling, so filed with the door's kind.
            sub.setSubEntity(zeva::kSubAreaDoor);
            QzQntFilingData filing;
            qzadapters::MissingMeasures::take(roofAdapter->getMassArea(object, elements[i].getId(), true, filing.area),
                                              object, qzadapters::Measure::kArea);
            if (const QzQuantitiesData* made = sub.quantities()) {
                filing.notes = made->notes;
                filing.description = made->description;
                filing.styleName = made->styleName;
                filing.mainIds = made->mainIds;
            }
            sub.setQuantities(&filing);
            sub.setVobArea(!(mRoomFloorSlabArea && mRoomMinFloorSlabArea > filing.area), 0);
            if (refurbishService != nullptr)
                sub.setRefType(static_cast<short>(refurbishService->getRefurbishState(elements[i].getId(), 0)));
            subs.Add(sub);
        }
        record.setSubAreaArray(subs);
        qzadapters::MissingMeasures::take(
            roofAdapter->getRoomArea(object, Volumod::Plane(), &mContext.roomOutline, 0.0, area, false, t), object,
            qzadapters::Measure::kArea);
        area += dormerCeilings(object, mContext.roomOutline, mContext.baseElevation, t);
    } else {
        slabRecord.styleName = qnt::moduleCString(kMassElementStyle);
        freeform->setObject(object);
        (void)freeform->calcCompositeRoofRoomArea(mContext.workingOutline, mContext.baseElevation,
                                                  QzArray<Volumod::Plane>(), area, t);
        area += dormerCeilings(object, mContext.workingOutline, mContext.baseElevation, t);
    }
    slabRecord.area = area;
    (void)setQuantityNumber(object, id, &slabRecord);
    object->close();
    record.setQuantities(&slabRecord);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)insertWholeSlabSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateRoofSlabSurface(QzQntSubEntityData& record, bool initialise,
                                                                          const bool* clip) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    if (initialise) record.setDescription(qnt::moduleCString(kRoofSlabText));
    const QzDbObjectId id = record.entityId();
    QelDbRoofSlab* roofSlab = nullptr;
    if (kvdbOpenObject(roofSlab, id.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    const KvDbObjectId styleId = roofSlab->styleId();
    roofSlab->close();
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    CString styleName;
    KvDbDictionary* owner = nullptr;
    if (kvdbOpenObject(owner, style->ownerId(), KvDb::kForRead) == Korv::eOk) {
        std::wstring key;
        if (owner->nameAt(styleId, key) == Korv::eOk) styleName = key.c_str();
        owner->close();
    }
    style->close();
    JnBodyRecord* body = getBoundingBodyRecord(id, true);
    if (body == nullptr) return Korv::eNotApplicable;
    QzQntSlabData slabRecord;
    slabRecord.styleName = styleName;

    Volumod::Body under;
    if (clip != nullptr && *clip) {
        Volumod::Body prism;
        const QelGeRing* ring = mContext.workingOutline.ringAt(0);
        if (ring == nullptr ||
            qntroom::extrudeRoomRing(*ring, KvGeVector3d::kZAxis, body->upperCorner.z - mContext.baseElevation + 100.0,
                                     prism) != Korv::eOk ||
            prism.isNull() || !prism.isValid())
            return Korv::eModelerFailed;
        prism.transform(Volumod::Transf3d(mContext.roomMatrix));
        try {
            Volumod::Body own = body->body.copy();
            under = prism.boolOper(own, Volumod::kBoolOperIntersect);
        } catch (...) {
            under = Volumod::Body();
        }
        if (under.isNull() || !under.isValid()) return Korv::eModelerFailed;
        // Roof slabs meeting at a ridge cut each other, so no area counts twice.
        for (INT_PTR i = 0; i < mContext.roofSlabs.GetSize(); ++i) {
            if (mContext.roofSlabs[i] == id) continue;
            JnBodyRecord* other = getBoundingBodyRecord(mContext.roofSlabs[i], true);
            if (other == nullptr) continue;
            const Volumod::Plane& po = other->bottomPlane;
            const KvGeVector3d own(body->bottomPlane.normal()), otherNormal(po.normal());
            const double angle = own.angleTo(otherNormal);
            if (angle >= kRidgeAngle && std::fabs(angle - 3.141592653589793) >= kRidgeAngle)
                under.section(po, Volumod::keepInputBodiesWhenBooleanOperationsFail());
        }
        if (mContext.ceilingSlabs.GetSize() > 0) under.section(mContext.topPlane);
    } else {
        under = body->body.copy();
    }
    QzArray<Volumod::Face*> faces;
    getFacesNotBelowPlane(under, -body->bottomPlane, faces);
    double area = 0.0;
    for (INT_PTR i = 0; i < faces.GetSize(); ++i) area += faces[i]->area();
    slabRecord.area = area;
    (void)setQuantityNumberById(id, &slabRecord);
    record.setQuantities(&slabRecord);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)insertWholeSlabSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return Korv::eOk;
}
