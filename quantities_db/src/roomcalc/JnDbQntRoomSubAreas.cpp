/// \file Sub-areas of room surfaces measured by the class of their object (openings and
/// window assemblies, mass elements, polylines, members and slab rings), and the small
/// bounding objects of a room: block references, multi-view blocks and polylines.
#include <cmath>
#include <memory>

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"
#include "ZevaQuantitiesDb/ZevaIfStructure.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvge/KvGeCircArc2d.h"
#include "kvge/KvGeLineSeg2d.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelObjectNotes.h"
#include "qelarch/QelOpenShape.h"
#include "qelbase/QelDbGeo.h"
#include "kvge/KvGeTol.h"
#include "adapters/MissingMeasures.h"

namespace {

CString subText(unsigned id) { return qnt::moduleCString(id); }

} // namespace

int JnDbQntRoomCalculationManager::getSubEntityKind(const KvDbObject* object) {
    if (object == nullptr) return zeva::kSubAreaNone;
    KvRxClass* cls = object->isA();
    if (cls == QelDbDoor::desc()) return zeva::kSubAreaDoor;
    if (cls == QelDbOpening::desc()) return zeva::kSubAreaOpening;
    if (cls == QelDbWindow::desc()) return zeva::kSubAreaWindow;
    if (cls == KvDbPolyline::desc()) return zeva::kSubAreaPolyline;
    if (cls == QelsDbMember::desc()) {
        const int type = static_cast<const QelsDbMember*>(object)->memberType();
        return type == 0 || type == 2 ? zeva::kSubAreaBeam : type == 1 ? zeva::kSubAreaColumn : zeva::kSubAreaNone;
    }
    // Roof slabs are taken as slabs, mass elements as roofs: the room side measures them alike.
    if (cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc()) return zeva::kSubAreaSlab;
    if (cls == QelDbRoof::desc() || cls == QelDbMassElem::desc()) return zeva::kSubAreaRoof;
    if (cls == QelDbWindowAssembly::desc()) return zeva::kSubAreaWindowAssembly;
    if (cls == ZevaDbAreaRoom::desc()) return zeva::kSubAreaRoom;
    return zeva::kSubAreaNone;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateSubArea(QzQntSubAreaData& record, const CString& surface,
                                                                  bool initialise, bool withoutQuantityId) {
    // An architecture entity by its class; a plain polyline as a polyline.
    QelDbGeo* entity = nullptr;
    if (kvdbOpenObject(entity, record.entityId().getId(), KvDb::kForRead) == Korv::eOk) {
        if (initialise) initDeductionSubArea(record, surface);
        record.setSubEntity(getSubEntityKind(entity));
        KvRxClass* cls = entity->isA();
        entity->close();
        if (cls == QelsDbMember::desc() || cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc())
            return calculateStructureSubArea(record, initialise) == Korv::eWasErased ? Korv::eWasErased : Korv::eOk;
        if (cls == QelDbDoor::desc() || cls == QelDbWindow::desc() || cls == QelDbOpening::desc() ||
            cls == QelDbWindowAssembly::desc()) {
            (void)calculateOpeningSubArea(record, initialise, withoutQuantityId);
            return Korv::eOk;
        }
        if (cls == QelDbMassElem::desc()) {
            (void)calculateMassElementSubArea(record, initialise);
            return Korv::eOk;
        }
        return Korv::eNotApplicable;
    }
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    polyline->close();
    (void)calculatePolylineSubArea(record, initialise);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateOpeningSubArea(QzQntSubAreaData& record, bool initialise,
                                                                         bool withoutQuantityId) {
    ZevaIfFilling* filling = ZevaIfFilling::instance();
    ZevaIfAssembly* assembly = ZevaIfAssembly::instance();
    if (filling == nullptr || assembly == nullptr) return Korv::eNothingThere;
    KvDbEntity* entity = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(entity, record.entityId().getId(), KvDb::kForRead); es != Korv::eOk)
        return es;
    const bool windowAssembly = entity->isA() == QelDbWindowAssembly::desc();
    if (!windowAssembly && QelDbOpeningBase::cast(entity) == nullptr) {
        entity->close();
        return Korv::eWrongClass;
    }
    QzQntFilingData filing;
    CString style;
    if (windowAssembly) {
        assembly->setObject(entity);
        qzadapters::MissingMeasures::take(assembly->getArea(entity, filing.area), entity, qzadapters::Measure::kArea);
        qzadapters::MissingMeasures::take(assembly->getHeight(entity, filing.height), entity,
                                          qzadapters::Measure::kHeight);
        qzadapters::MissingMeasures::take(assembly->getLength(entity, filing.width), entity,
                                          qzadapters::Measure::kWidth);
        qzadapters::MissingMeasures::take(assembly->getRise(entity, filing.rise), entity, qzadapters::Measure::kRise);
        QelRmCString name, description;
        if (assembly->getStyle(entity, name, description) == Korv::eOk) style = name.GetString();
        if (initialise) record.setName(subText(8143));
    } else {
        filling->setObject(entity);
        // A corner window is measured from the wall the room sees it in: the middle of
        // the first contour segment that wall made, or its own location.
        const QelDbWindow* window = entity->isA() == QelDbWindow::desc() ? static_cast<QelDbWindow*>(entity) : nullptr;
        if (window != nullptr && window->isCornerWindow()) {
            filling->setOwnerId(mCurrentBoundingObject.getId());
            KvGePoint3d point = window->location();
            if (const QelGeRing* ring = mContext.roomOutline.ringAt(0)) {
                for (int i = 0; i < ring->numSegments(); ++i) {
                    const auto* seg = dynamic_cast<const ZevaGeSegment2d*>(ring->segmentAt(i));
                    if (seg == nullptr || seg->crtId() != mCurrentBoundingObject.getId()) continue;
                    const KvGePoint2d mid = seg->midPoint();
                    point = KvGePoint3d(mid.x, mid.y, 0.0);
                    point.transformBy(ZevaDbApp::getMatFor(mCurrentBoundingObject).inverse());
                    break;
                }
            }
            filling->setOwnerLocation(point);
        }
        qzadapters::MissingMeasures::take(filling->getArea(entity, filing.area), entity, qzadapters::Measure::kArea);
        qzadapters::MissingMeasures::take(filling->getHeight(entity, filing.height), entity,
                                          qzadapters::Measure::kHeight);
        qzadapters::MissingMeasures::take(filling->getWidth(entity, filing.width), entity, qzadapters::Measure::kWidth);
        qzadapters::MissingMeasures::take(filling->getRise(entity, filing.rise), entity, qzadapters::Measure::kRise);
        QelOpenShape::ShapeType shape = QelOpenShape::kRectangular;
        if (filling->getShape(entity, shape) == Korv::eOk && !QelOpenShape::hasRise(shape)) filing.rise = 0.0;
        if (entity->isA() == QelDbOpening::desc()) {
            QzQntOpeningData shapeRecord;
            shapeRecord.shape = static_cast<short>(shape);
            (void)getShapeText(&shapeRecord, style); // an unknown shape has no text
            if (initialise) record.setName(subText(8057));
        } else {
            QelRmCString name;
            if (filling->getStyleName(entity, name) == Korv::eOk) style = name.GetString();
            if (initialise) record.setName(subText(entity->isA() == QelDbWindow::desc() ? 8055 : 8056));
        }
        filling->setOwnerId(KvDbObjectId());
    }
    filing.styleName = style;
    if (!withoutQuantityId) (void)setQuantityNumber(entity, record.entityId(), &filing);
    entity->close();
    record.setQuantities(&filing);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateMassElementSubArea(QzQntSubAreaData& record,
                                                                             bool initialise) {
    ZevaIfFreeform* freeform = ZevaIfFreeform::instance();
    if (freeform == nullptr) return Korv::eNothingThere;
    QelDbMassElem* element = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(element, record.entityId().getId(), KvDb::kForRead); es != Korv::eOk)
        return es;
    freeform->setObject(element);
    QzQuantitiesData* raw = nullptr;
    (void)freeform->getQuantities(
        ~0ULL, ~0ULL, raw, false, false,
        Classifications()); // its measures are taken one by one inside; no record is checked below
    std::unique_ptr<QzQuantitiesData> made(raw);
    QzQnt3dSolidData solid;
    if (const auto* filled = dynamic_cast<const QzQnt3dSolidData*>(made.get())) solid = *filled;
    QelMassElem::ShapeType shape{};
    if (freeform->getShape(element, shape) == Korv::eOk) solid.shape = static_cast<short>(shape);
    CString style;
    (void)getShapeText(&solid, style); // an unknown shape has no text
    if (initialise) record.setName(subText(8059));
    solid.styleName = style;
    (void)setQuantityNumber(element, record.entityId(), &solid);
    element->close();
    record.setQuantities(&solid);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculatePolylineSubArea(QzQntSubAreaData& record, bool initialise) {
    if (initialise) record.setName(subText(8074));
    QzQntPLineData pline;
    const Korv::ErrorStatus es = getPolylineQuantities(record.entityId(), &pline, initialise);
    record.setQuantities(&pline);
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::getPolylineQuantities(const QzDbObjectId& id, QzQntPLineData* record,
                                                                       bool) {
    if (record == nullptr) return Korv::eNothingThere;
    KvDbPolyline* polyline = nullptr;
    if (kvdbOpenObject(polyline, id.getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    double length = 0.0;
    for (unsigned int i = 0; i < polyline->numVerts(); ++i) {
        KvGeLineSeg2d line;
        KvGeCircArc2d arc;
        if (polyline->segType(i) == KvDbPolyline::kLine && polyline->getLineSegAt(i, line) == Korv::eOk) {
            length += line.length();
        } else if (polyline->segType(i) == KvDbPolyline::kArc && polyline->getArcSegAt(i, arc) == Korv::eOk) {
            const KvGeTol tol(1e-5, 1e-6);
            const double from = arc.paramOf(arc.startPoint(), tol), to = arc.paramOf(arc.endPoint(), tol);
            length += arc.length(from, to);
        }
    }
    record->length = length;
    if (polyline->isClosed()) {
        double area = 0.0;
        if (polyline->getArea(area) == Korv::eOk) record->area = area;
    }
    const Korv::ErrorStatus es = setQuantityNumber(polyline, id, record);
    polyline->close();
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateStructureSubArea(QzQntSubAreaData& record, bool initialise) {
    ZevaIfStructure* structure = ZevaIfStructure::instance();
    if (structure == nullptr) return Korv::eNothingThere;
    KvDbEntity* entity = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(entity, record.entityId().getId(), KvDb::kForRead); es != Korv::eOk)
        return es;
    if (initialise) initDeductionSubArea(record, CString());
    KvRxClass* cls = entity->isA();
    if (cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc()) {
        // The ply of a slab sub-area is the ring of the outline it stands for; ring 0 is the outline itself.
        if (record.ply() < 1) record.setPly(1);
        const QelDbSlabBase* slabBase = QelDbSlabBase::cast(entity);
        const QelGeProfile* outline = slabBase != nullptr ? &slabBase->outline() : nullptr;
        if (outline == nullptr) {
            entity->close();
            return Korv::eWrongClass;
        }
        if (record.ply() >= outline->numRings()) {
            entity->close();
            return Korv::eWasErased;
        }
        QzQnt2dElementsData ring;
        ring.kind = 6;
        ring.area = std::fabs(outline->ringAt(record.ply())->area());
        (void)setQuantityNumber(entity, record.entityId(), &ring);
        entity->close();
        record.setQuantities(&ring);
        record.setType(2);
        record.setSubEntity(zeva::kSubAreaPolyline);
        record.setVobArea(true, 0);
        record.setVobVolume(true, 0);
        record.setSubtract(false);
        return Korv::eOk;
    }
    structure->setObject(entity);
    QelRmCString styleText;
    (void)structure->getStyleName(styleText, record.entityId().getId()); // no style: no name
    if (QelsDbMember::cast(entity) == nullptr) {
        entity->close();
        return Korv::eWrongClass;
    }
    QzQuantitiesData* raw = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        es = structure->getQuantities(~0ULL, ~0ULL, raw, record.entityId(), false, false, Classifications());
    } catch (...) {
        es = Korv::eModelerFailed;
    }
    std::unique_ptr<QzQuantitiesData> made(raw);
    const bool column = isColumnMember(entity);
    entity->close();
    if (es != Korv::eOk) return es;
    if (made == nullptr) return Korv::eNotCreated;
    made->styleName = styleText.GetString();
    if (initialise) record.setName(subText(column ? 8026 : 8027));
    (void)setQuantityNumberById(record.entityId(), made.get()); // an object without a number keeps 0
    record.setQuantities(made.get());
    return Korv::eOk;
}

// ---- the small bounding objects --------------------------------------------------------------------

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateBlockAtRoom(QzQntSubEntityData& record, bool initialise) {
    KvDbBlockReference* reference = nullptr;
    if (kvdbOpenObject(reference, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) != Korv::eOk) {
        reference->close();
        return Korv::eNothingThere;
    }
    wchar_t* name = nullptr;
    const CString blockText = getSymbolTableRecordName(block, name) == Korv::eOk ? CString(name) : CString();
    kvutDelString(name);
    if (initialise) record.setDescription(subText(8061));
    record.setType(QzQntEntityType::kBlock);
    block->close();
    QzQuantitiesData quantities;
    (void)setQuantityNumber(reference, record.entityId(), &quantities);
    reference->close();
    quantities.styleName = blockText;
    record.setQuantities(&quantities);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculateMvBlockAtRoom(QzQntSubEntityData& record, bool initialise) {
    QelDbMvBlockRef* reference = nullptr;
    if (kvdbOpenObject(reference, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    QelDbMvBlockDef* definition = nullptr;
    if (kvdbOpenObject(definition, reference->definitionId(), KvDb::kForRead) != Korv::eOk) {
        reference->close();
        return Korv::eNothingThere;
    }
    const CString description(definition->description().c_str());
    CString name;
    KvDbDictionary* owner = nullptr;
    if (kvdbOpenObject(owner, definition->ownerId(), KvDb::kForRead) == Korv::eOk) {
        std::wstring key;
        if (owner->nameAt(definition->objectId(), key) == Korv::eOk) name = key.c_str();
        owner->close();
    }
    if (initialise) record.setDescription(subText(8060));
    record.setType(QzQntEntityType::kMvBlock);
    std::wstring notes;
    if (qelarch::getNotes(reference, notes) == Korv::eOk) record.setNotes(CString(notes.c_str()));
    definition->close();
    QzQuantitiesData quantities;
    (void)setQuantityNumber(reference, record.entityId(), &quantities);
    reference->close();
    quantities.styleName = name;
    quantities.description = description;
    record.setQuantities(&quantities);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::calculatePolylineAtRoom(QzQntSubEntityData& record, bool initialise) {
    QzQntPLineData pline;
    const Korv::ErrorStatus es = getPolylineQuantities(record.entityId(), &pline, initialise);
    if (initialise) record.setDescription(subText(8074));
    record.setQuantities(&pline);
    if (record.subAreaArray().GetSize() > 1) (void)mergeEqualSubAreas(record);
    (void)addPolylineMainSubArea(record);
    (void)sumSubAreaVobAreas(record);
    return es;
}

Korv::ErrorStatus JnDbQntRoomCalculationManager::addPolylineMainSubArea(QzQntSubEntityData& record) {
    const auto* pline = dynamic_cast<const QzQntPLineData*>(record.quantities());
    if (pline == nullptr) return Korv::eNothingThere;
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    if (subs.GetSize() > 0 && subs[0].quantities() != nullptr && subs[0].quantities()->mainIds.GetSize() > 0 &&
        pline->mainIds.GetSize() > 0 && subs[0].quantities()->mainIds[0] == pline->mainIds[0])
        return Korv::eOk;
    // An unnumbered polyline is recognised by the shape of its whole surface instead.
    if (subs.GetSize() > 0 && pline->mainIds.GetSize() == 0 && isWholeSurfaceSubArea(subs[0])) return Korv::eOk;
    QzQntFilingData main;
    main.width = 0.0;
    main.area = pline->area;
    // Floors and ceilings have no width; a wall-like polyline is as wide as it is long.
    if (record.roomObjType() != zeva::kRoomFloorSide && record.roomObjType() != zeva::kRoomCeilingSide)
        main.width = pline->length;
    if (pline->mainIds.GetSize() > 0) main.mainIds.Add(pline->mainIds[0]);
    QzQntSubAreaData sub;
    sub.setSubtract(record.subtract());
    sub.setSurface(record.surface());
    sub.setName(subText(2004));
    sub.setVobArea(true, 0);
    sub.setType(1);
    // The polyline face's whole surface: filed with the door's kind, as every whole surface is.
    sub.setSubEntity(zeva::kSubAreaDoor);
    sub.setQuantities(&main);
    QzArray<QzQntSubAreaData> list = subs;
    list.InsertAt(0, sub);
    record.setSubAreaArray(list);
    return Korv::eOk;
}
