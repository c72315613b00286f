// The freeform adapter: components, sizes, texts and quantity records of mass elements and
// mass groups, their relation to a wall, and break-throughs.
#include "ZevaQuantitiesDb/ZevaIfFreeform.h"

#include <cmath>
#include <memory>
#include <vector>

#include "EpsAbsScope.h"
#include "QzAdapterMeasure.h"
#include "SlabMeasures.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzTolerance.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "core/ZevaQntSupportFiles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfRoof.h"
#include "kvge/KvGeCircArc3d.h"
#include "kvge/KvGeLine3d.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelObjectNotes.h"
#include "qelbase/QelMaterialComponents.h"
#include "volumod/Body.h"
#include "MissingMeasures.h"

QzAutoPtr<ZevaIfFreeform> ZevaIfFreeform::mInstance;
ZevaIfFreeform::ZevaIfFreeform() = default;
ZevaIfFreeform::~ZevaIfFreeform() { mBodyCache.setActive(false, true); }

ZevaIfFreeform* ZevaIfFreeform::instance() {
    if (!mInstance) mInstance.reset(new ZevaIfFreeform());
    return mInstance.get();
}

// Services are looked up on every call: the adapter lives as long as the module,
// a service only as long as the module that attached it.
ZevaIfRefurbish* ZevaIfFreeform::refurbish() { return queryIfRefurbish(); }

bool ZevaIfFreeform::components(QzArray<Volumod::Body*>& bodies, KvArray<int>& numbers, bool updateDisplay,
                                bool variant) {
    const QelDbMassElem* element = QelDbMassElem::cast(mObject);
    if (element == nullptr) return false;
    CString text = L"components";
    if (updateDisplay) text += L"_r";
    if (variant) text += L"_s";
    const JnCacheData key(element->objectId(), text);
    if (mBodyCache.lookup(key, bodies, numbers)) return true;
    auto body = std::make_unique<Volumod::Body>();
    {
        EpsAbsScope fine(1e-12);
        if (element->bodyLocal(*body) != Korv::eOk || body->isNull()) return false;
        body->transform(Volumod::Transf3d(element->getEcs()));
    }
    QzArray<Volumod::Body*> mine;
    KvArray<int> myNumbers;
    mine.Add(body.release());
    myNumbers.append(0);
    mBodyCache.store(key, mine, myNumbers);
    bodies.Add(mine[0]);
    numbers.append(0);
    return true;
}

namespace {
template <class Measure>
Korv::ErrorStatus measureFreeform(ZevaIfFreeform& adapter, KvRxObject*& current, KvDbObject* object, double& result,
                                  Measure of) {
    QzTolerance tolerance(nullptr, 1e-5, 1e-6, 1e-5);
    result = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbMassElem::cast(object) != nullptr) {
        KvRxObject* saved = current;
        adapter.setObject(object);
        QzArray<Volumod::Body*> bodies;
        KvArray<int> numbers;
        const bool ok = adapter.components(bodies, numbers, true, false);
        adapter.setObject(saved);
        if (!ok) return Korv::eBadInput;
        // A cylinder's or an extrusion's arcs are measured on the arcs, not on the body's chords.
        const std::vector<qzslab::ArcCircle> arcs = qzslab::massElementArcs(object);
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) {
            if (bodies[i] != nullptr && !bodies[i]->isNull()) result += of(*bodies[i], arcs);
            delete bodies[i];
        }
        return Korv::eOk;
    }
    if (const QelDbMassGroup* group = QelDbMassGroup::cast(object)) {
        Volumod::Body body;
        if (group->bodyWorldFromMembers(body) == Korv::eOk && !body.isNull())
            result = of(body, std::vector<qzslab::ArcCircle>());
        return Korv::eOk;
    }
    return Korv::eWrongClass;
}

double surfaceOf(const Volumod::Body& b, const std::vector<qzslab::ArcCircle>& arcs) {
    if (!arcs.empty()) {
        const qzslab::FaceTotals faces = qzslab::classify(b, KvGeVector3d(0, 0, 1), arcs);
        return faces.upper + faces.lower + faces.edges;
    }
    double area = 0.0;
    Volumod::Point3d centroid;
    b.massProperties(area, centroid);
    return area;
}

// The element's size query: 3 null, 46 not a mass element.
template <class Read>
Korv::ErrorStatus elementValue(KvDbObject* object, double& value, Read read) {
    value = 0.0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbMassElem* e = QelDbMassElem::cast(object);
    if (e == nullptr) return Korv::eWrongClass;
    value = read(*e);
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus ZevaIfFreeform::getArea(KvDbObject* object, double& area) {
    return measureFreeform(*this, mObject, object, area, surfaceOf);
}

Korv::ErrorStatus ZevaIfFreeform::getVolume(KvDbObject* object, double& volume) {
    return measureFreeform(*this, mObject, object, volume,
                           [](const Volumod::Body& b, const std::vector<qzslab::ArcCircle>& arcs) {
                               return qzslab::volumeOnArcs(b, arcs);
                           });
}

Korv::ErrorStatus ZevaIfFreeform::getShape(KvDbObject* object, QelMassElem::ShapeType& shape) {
    shape = static_cast<QelMassElem::ShapeType>(-2);
    if (object == nullptr) return Korv::eBadInput;
    const QelDbMassElem* e = QelDbMassElem::cast(object);
    if (e == nullptr) return Korv::eWrongClass;
    shape = static_cast<QelMassElem::ShapeType>(e->shape());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getDepth(KvDbObject* object, double& value) {
    return elementValue(object, value, [](const QelDbMassElem& e) { return e.depth(); });
}
Korv::ErrorStatus ZevaIfFreeform::getWidth(KvDbObject* object, double& value) {
    return elementValue(object, value, [](const QelDbMassElem& e) { return e.width(); });
}
Korv::ErrorStatus ZevaIfFreeform::getHeight(KvDbObject* object, double& value) {
    return elementValue(object, value, [](const QelDbMassElem& e) { return e.height(); });
}
Korv::ErrorStatus ZevaIfFreeform::getRise(KvDbObject* object, double& value) {
    return elementValue(object, value, [](const QelDbMassElem& e) { return e.rise(); });
}
Korv::ErrorStatus ZevaIfFreeform::getRadius(KvDbObject* object, double& value) {
    return elementValue(object, value, [](const QelDbMassElem& e) { return e.radius(); });
}

Korv::ErrorStatus ZevaIfFreeform::getDescription(KvDbObject* object, QelRmCString& text) {
    text = L"";
    if (object == nullptr) return Korv::eBadInput;
    const QelDbMassGroup* g = QelDbMassGroup::cast(object);
    if (g == nullptr) return Korv::eWrongClass;
    text = g->description().c_str();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getElementsCount(KvDbObject* object, int& count) {
    count = 0;
    if (object == nullptr) return Korv::eBadInput;
    const QelDbMassGroup* g = QelDbMassGroup::cast(object);
    if (g == nullptr) return Korv::eWrongClass;
    count = g->elementCount();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getNotes(KvDbObject* object, QelRmCString& text) {
    text = L"";
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbMassElem::cast(object) == nullptr && QelDbMassGroup::cast(object) == nullptr) return Korv::eWrongClass;
    std::wstring notes;
    (void)qelarch::getNotes(object, notes); // no notes: empty
    text = notes.c_str();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents) {
    if (object == nullptr) return Korv::eBadInput;
    if (QelDbMassElem* e = QelDbMassElem::cast(object)) {
        QelDbStyle* style = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(style, e->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
        CString material;
        const Korv::ErrorStatus es =
            QzDbMaterialManager::instance().getMaterialText(e, style, material, withComponents);
        style->close();
        text = material;
        return es;
    }
    if (QelDbMassGroup* g = QelDbMassGroup::cast(object)) {
        QelRmCStringArray names, materials;
        if (Korv::ErrorStatus es = QzDbMaterialManager::instance().getMaterial(g, names, materials); es != Korv::eOk)
            return es;
        if (names.GetSize() == materials.GetSize() && names.GetSize() > 0)
            text = withComponents ? names[0] + L": " + materials[0] : materials[0];
        return Korv::eOk;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getStyleNameUnformated(KvDbObject* object, QelRmCString& name) {
    name = L"";
    if (object == nullptr) return Korv::eNothingThere;
    const QelDbMassElem* e = QelDbMassElem::cast(object);
    if (e == nullptr) return Korv::eWrongClass;
    if (e->styleId().isNull() || e->styleId().isErased()) return Korv::eOk;
    if (e->styleId().database() != e->database()) return Korv::eOk;
    (void)qzadapters::styleNameOf(e->database(), QelDbMassElemStyle::desc(), e->styleId(), name);
    return Korv::eOk;
}

namespace {
// The text of a roof kind as the roof adapter reports it.
unsigned roofShapeText(short shape) {
    switch (shape) {
    case 0: return 8196;
    case 1: return 8153;
    case 2: return 8156;
    case 3: return 8152;
    case 4: return 8154;
    default: return 8192;
    }
}
} // namespace

Korv::ErrorStatus ZevaIfFreeform::getStyleName(KvDbObject* object, QelRmCString& name) {
    name = L"";
    if (object == nullptr) return Korv::eBadInput;
    QelDbMassElem* e = QelDbMassElem::cast(object);
    if (e == nullptr) return Korv::eWrongClass;
    if (!zq::isBreakThrough(e)) {
        (void)getStyleNameUnformated(e, name); // no style: no name
        return Korv::eOk;
    }
    ZevaIfRefurbish* service = refurbish();
    if (service == nullptr) return Korv::eOk;
    KvDbObjectId origin;
    int component = -1;
    CString componentText;
    // A break-through whose data cannot be read names no origin: it is taken as in no wall.
    (void)service->getBreakThroughData(e, &origin, 0, &component, &componentText, nullptr);
    KvDbObject* host = nullptr;
    if (origin.isNull() || kvdbOpenObject(host, origin, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const QelDbGeo* geo = QelDbGeo::cast(host);
    const QelDbWall* wall = QelDbWall::cast(host);
    const QelDbSlab* slab = QelDbSlab::cast(host);
    const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(host);
    KvRxClass* styleClass = wall != nullptr       ? QelDbWallStyle::desc()
                            : slab != nullptr     ? QelDbSlabStyle::desc()
                            : roofSlab != nullptr ? QelDbRoofSlabStyle::desc()
                                                  : nullptr;
    if (QelDbMassElem::cast(host) != nullptr) {
        (void)getStyleNameUnformated(host, name); // no style: no name
    } else if (QelDbRoof::cast(host) != nullptr) {
        // A roof: its kind's text after the roof text.
        short shape = -1;
        (void)ZevaIfRoof::instance()->getShape(host, shape); // -1 stays: the plain roof text
        // A roof hipped at one end and gabled at another is named as the records name it.
        if (shape == 2 && ZevaIfRoof::hasHippedEnd(*QelDbRoof::cast(host))) shape = -1;
        name = (qnt::moduleText(8058) + L"_" + qnt::moduleText(roofShapeText(shape))).c_str();
    } else if (geo != nullptr && styleClass != nullptr) {
        (void)qzadapters::styleNameOf(geo->database(), styleClass, geo->styleId(), name);
        if (!componentText.IsEmpty()) {
            name += L" (" + componentText + L")";
        } else if (component >= 0) {
            std::wstring part;
            if (wall != nullptr && component < static_cast<int>(wall->components().size()))
                part = wall->components()[static_cast<size_t>(component)].name;
            else if (slab != nullptr && component < static_cast<int>(slab->slabComponents().size()))
                part = slab->slabComponents()[static_cast<size_t>(component)].name;
            else if (roofSlab != nullptr && component < static_cast<int>(roofSlab->slabComponents().size()))
                part = roofSlab->slabComponents()[static_cast<size_t>(component)].name;
            if (!part.empty()) name += CString(L" (") + part.c_str() + L")";
        }
    }
    host->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getQuantities(const unsigned long long& flags1, const unsigned long long& /*flags2*/,
                                                QzQuantitiesData*& record, bool stateFilter, bool stateFilterOff,
                                                QzArray<uint16_t> refurbishStates) {
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbMassElem* element = QelDbMassElem::cast(mObject);
    QelDbMassGroup* group = element == nullptr ? QelDbMassGroup::cast(mObject) : nullptr;
    if (element == nullptr && group == nullptr) return Korv::eWrongClass;
    if (element != nullptr && zq::isComplexRoof(element, false, true, true)) {
        (void)getRoofQuantities(flags1, 0, record, false, stateFilter, stateFilterOff,
                                refurbishStates); // its measures are taken one by one inside
        return record != nullptr ? Korv::eOk : Korv::eNotCreated;
    }
    auto* rec = new (std::nothrow) QzQnt3dSolidData();
    record = rec;
    if (rec == nullptr) return Korv::eNotCreated;
    KvDbObject* object = element != nullptr ? static_cast<KvDbObject*>(element) : group;
    rec->shape = element != nullptr ? static_cast<short>(element->shape()) : static_cast<short>(QelMassElem::kGroup);
    QelRmCString text;
    if (element != nullptr && getStyleNameUnformated(element, text) == Korv::eOk) rec->styleName = text;
    text = L"";
    if (getMaterial(object, text, true) == Korv::eOk) rec->material = text;
    if (flags1 & 0xFFFFFFFF80000000ull)
        qzadapters::MissingMeasures::take(getArea(object, rec->surface), object, qzadapters::Measure::kArea);
    if (flags1 & 0x40)
        qzadapters::MissingMeasures::take(getVolume(object, rec->volume), object, qzadapters::Measure::kVolume);
    if (element != nullptr) {
        if (flags1 & 0x200)
            qzadapters::MissingMeasures::take(getDepth(element, rec->length), element, qzadapters::Measure::kLength);
        if (flags1 & 0x80)
            qzadapters::MissingMeasures::take(getWidth(element, rec->width), element, qzadapters::Measure::kWidth);
        if (flags1 & 0x100)
            qzadapters::MissingMeasures::take(getHeight(element, rec->height), element, qzadapters::Measure::kHeight);
        if (flags1 & 0x1000)
            qzadapters::MissingMeasures::take(getRise(element, rec->rise), element, qzadapters::Measure::kRise);
        if (flags1 & 0x4000)
            qzadapters::MissingMeasures::take(getRadius(element, rec->radius), element, qzadapters::Measure::kRadius);
    } else if (getDescription(group, text) == Korv::eOk) {
        rec->description = text;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getMassQuantities(QelDbWall* wall, const QzDbObjectId& wallId,
                                                    const QzDbObjectId& elementId, const unsigned long long& flags1,
                                                    const unsigned long long& flags2, QzQuantitiesData*& record,
                                                    bool /*drawFaces*/) {
    if (mObject == nullptr) return Korv::eDataMissing;
    if (wall == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = getQuantities(flags1, flags2, record, false, false, QzArray<uint16_t>());
        es != Korv::eOk)
        return es;
    // The wall lists exist only in the solid record.
    auto* rec = dynamic_cast<QzQnt3dSolidData*>(record);
    if (rec == nullptr) return Korv::eNotInDatabase;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    if (!components(bodies, numbers, true, false) || bodies.GetSize() == 0) {
        for (INT_PTR i = 0; i < bodies.GetSize(); ++i) delete bodies[i];
        return Korv::eDataMissing;
    }
    std::unique_ptr<Volumod::Body> element(bodies[0]);
    for (INT_PTR i = 1; i < bodies.GetSize(); ++i) delete bodies[i];
    // The element in the wall's own coordinates (both seen in the working drawing).
    KvGeMatrix3d toWall = wall->getEcs().inverse();
    if (wallId.database() != elementId.database())
        toWall = (ZevaDbApp::getMatFor(wallId) * wall->getEcs()).inverse() * ZevaDbApp::getMatFor(elementId);
    element->transform(Volumod::Transf3d(toWall));
    qzadapters::WallRelation relation;
    const Korv::ErrorStatus related = qzadapters::relateToWall(wall, *element, relation);
    if (related != Korv::eOk && related != Korv::eModelerFailed) return Korv::eDataMissing;
    // A refused intersection leaves its ply 0 and is named; the other plies stand.
    qzadapters::MissingMeasures::take(related, KvDbObject::cast(mObject), qzadapters::Measure::kPlies);
    auto larger = [](const QzArray<double>& a, const QzArray<double>& b, QzArray<double>& out) {
        for (INT_PTR i = 0; i < a.GetSize(); ++i) out.Add(a[i] > b[i] ? a[i] : b[i]);
    };
    rec->plyAreasA = relation.left;
    rec->plyAreasB = relation.right;
    larger(relation.left, relation.right, rec->plyAreas);
    rec->plyLengthsA = relation.leftLengths;
    rec->plyLengthsB = relation.rightLengths;
    larger(relation.leftLengths, relation.rightLengths, rec->plyLengths);
    rec->plyHeightsA = relation.leftHeights;
    rec->plyHeightsB = relation.rightHeights;
    larger(relation.leftHeights, relation.rightHeights, rec->plyHeights);
    rec->plyVolumes = relation.volumes;
    return Korv::eOk;
}

// ---- break-throughs ---------------------------------------------------------------------------

namespace {
// Whether the break-through's origin object opens as a wall.
bool originIsWall(ZevaIfRefurbish* service, QelDbMassElem* element) {
    KvDbObjectId origin;
    // A break-through whose data cannot be read names no origin: it is taken as in no wall.
    (void)service->getBreakThroughData(element, &origin, 0, nullptr, nullptr, nullptr);
    QelDbWall* wall = nullptr;
    if (origin.isNull() || kvdbOpenObject(wall, origin, KvDb::kForRead) != Korv::eOk) return false;
    wall->close();
    return true;
}
} // namespace

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughArea(QelDbMassElem* element, double& area) {
    area = 0.0;
    if (element == nullptr) return Korv::eBadInput;
    ZevaIfRefurbish* service = refurbish();
    if (service == nullptr) return Korv::eNotApplicable;
    if (!service->isBreakThrough(element)) return Korv::eBadInput;
    return service->getBreakThroughData(element, nullptr, 0, nullptr, nullptr, &area);
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughVolume(QelDbMassElem* element, double& volume) {
    volume = 0.0;
    if (element == nullptr || !zq::isBreakThrough(element)) return Korv::eBadInput;
    return getVolume(element, volume);
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughWidth(QelDbMassElem* element, double& width) {
    width = 0.0;
    if (element == nullptr || !zq::isBreakThrough(element)) return Korv::eBadInput;
    width = element->width();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughHeight(QelDbMassElem* element, double& height) {
    height = 0.0;
    if (element == nullptr) return Korv::eBadInput;
    ZevaIfRefurbish* service = refurbish();
    if (service == nullptr) return Korv::eNotApplicable;
    if (!service->isBreakThrough(element)) return Korv::eBadInput;
    height = originIsWall(service, element) ? element->height() : element->depth();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughThickness(QelDbMassElem* element, double& thickness) {
    thickness = 0.0;
    if (element == nullptr) return Korv::eBadInput;
    ZevaIfRefurbish* service = refurbish();
    if (service == nullptr) return Korv::eNotApplicable;
    if (!service->isBreakThrough(element)) return Korv::eBadInput;
    thickness = originIsWall(service, element) ? element->depth() : element->height();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfFreeform::getBreakThroughQuantities(const unsigned long long& flags1,
                                                            const unsigned long long& /*flags2*/,
                                                            QzQuantitiesData*& record) {
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    if (refurbish() == nullptr) return Korv::eNotApplicable;
    QelDbMassElem* element = QelDbMassElem::cast(mObject);
    if (element == nullptr) return Korv::eWrongClass;
    auto* rec = new (std::nothrow) QzQntBreakThroughData();
    record = rec;
    if (rec == nullptr) return Korv::eNotCreated;
    QelRmCString text;
    (void)getStyleName(element, text); // no style: no name
    rec->styleName = text;
    text = L"";
    (void)getMaterial(element, text, true); // no material: empty
    rec->material = text;
    if (flags1 & 0x2000)
        qzadapters::MissingMeasures::take(getBreakThroughArea(element, rec->area), element, qzadapters::Measure::kArea);
    if (flags1 & 0x40)
        qzadapters::MissingMeasures::take(getBreakThroughVolume(element, rec->volume), element,
                                          qzadapters::Measure::kVolume);
    // A break-through in a curved wall: its width along the arc and its depth across it.
    KvDbObjectId origin;
    // A break-through whose data cannot be read names no origin: it is taken as in no wall.
    (void)refurbish()->getBreakThroughData(element, &origin, 0, nullptr, nullptr, nullptr);
    QelDbWall* wall = nullptr;
    bool curved = false;
    KvGePoint3d centre;
    KvGeVector3d direction;
    int facets = qelarch::kArcChordsPerTurn;
    const KvGeTol tol(1e-6, 1e-6);
    if (!origin.isNull() && kvdbOpenObject(wall, origin, KvDb::kForRead) == Korv::eOk) {
        if (wall->baselineKind() == 2) {
            std::unique_ptr<KvGeCircArc3d> arc(wall->getBaselineArc());
            if (arc != nullptr) {
                centre = arc->center();
                direction = (arc->endPoint() - arc->startPoint()).normal().perpVector();
                const KvGePoint3d chordMiddle = arc->startPoint() + (arc->endPoint() - arc->startPoint()) / 2.0;
                int count = 0;
                KvGePoint3d p1, p2;
                if (arc->intersectWith(KvGeLine3d(chordMiddle, direction), count, p1, p2, tol) && count > 0)
                    direction = -direction;
                curved = true;
            }
        }
        wall->close();
    }
    if (curved) {
        Volumod::Body body;
        if (element->bodyLocal(body) == Korv::eOk && !body.isNull()) {
            body.transform(Volumod::Transf3d(element->getEcs()));
            qzadapters::MissingMeasures::take(
                getBreakThroughArcParams(&body, centre, direction, facets, tol, rec->width, rec->thickness, false),
                element, qzadapters::Measure::kWidth);
        }
        if (!(flags1 & 0x200000)) rec->thickness = 0.0;
        if (!(flags1 & 0x80)) rec->width = 0.0;
    } else {
        if (flags1 & 0x200000)
            qzadapters::MissingMeasures::take(getBreakThroughThickness(element, rec->thickness), element,
                                              qzadapters::Measure::kThickness);
        if (flags1 & 0x80)
            qzadapters::MissingMeasures::take(getBreakThroughWidth(element, rec->width), element,
                                              qzadapters::Measure::kWidth);
    }
    if (flags1 & 0x100)
        qzadapters::MissingMeasures::take(getBreakThroughHeight(element, rec->height), element,
                                          qzadapters::Measure::kHeight);
    if (flags1 & 0x1000) rec->rise = element->rise();
    return Korv::eOk;
}
