// The roof adapter's quantity records: a roof record from the roof's areas, face volumes,
// lines and slopes; a roof-slab record with one ply record per style component, measured
// component by component without the cuts of interfering columns.
#include "ZevaQuantitiesDb/ZevaIfRoof.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "QuantityRequestBits.h"
#include "QzAdapterMeasure.h"
#include "AdapterDrawingGuards.h"
#include "RoofSupport.h"
#include "SlabMeasures.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "volumod/Body.h"
#include "core/ZevaQntSupportFiles.h"
#include "MissingMeasures.h"

namespace {

// Word 1 bits of the roof and roof-slab records
constexpr uint64_t kHighBits = ~uint64_t{0x7FFFFFFF}; // 0x80000000 and every higher bit
// (besides the ones all adapters read alike)
constexpr uint64_t kInterior = 0x10, kExterior = 0x20, kRidgeHeight = 0x100, kRidgeLength = 0x200, kGableLength = 0x400,
                   kRoofInterior = 0x400000, kExtension = 0x800000, kGableExtension = 0x1000000,
                   kEaveLength = 0x2000000, kValleyLength = 0x4000000, kHipLength = 0x8000000, kAngle = 0x10000000,
                   kElevation = 0x40000000;

// Module text: a roof whose shape cannot be told.
constexpr unsigned kShapeUndetermined = 5310;

bool has(uint64_t word, uint64_t bits) { return (word & bits) != 0; }

// The roof slab's host component bodies with its kind-1 interference items removed, inside
// an aborted transaction (the drawing is the same afterwards). False when it has no such
// item or the slab cannot be written; the list is then empty.
bool bodiesWithoutInterference(QelDbRoofSlab* slab, KvArray<Volumod::Body*>& bodies) {
    KvArray<int> items;
    for (int i = 0; i < slab->numInterferenceItems(); ++i) {
        const QelInterferenceItem* item = slab->interferenceItem(i);
        if (item == nullptr || item->kind != 1) continue;
        KvDbObject* referenced = nullptr;
        if (kvdbOpenObject(referenced, item->object, KvDb::kForRead) != Korv::eOk) continue;
        referenced->close();
        items.append(i);
    }
    KvDbDatabase* db = slab->database();
    if (items.length() == 0 || db == nullptr || db->transactionManager() == nullptr) return false;
    try {
        qzadapters::DrawingSwitchOn switchOn(db);
        qzadapters::AbortedTransaction transaction(db->transactionManager());
        QelDbRoofSlab* writable = transaction.openForWrite<QelDbRoofSlab>(slab->objectId());
        if (writable == nullptr) return false;
        for (int k = items.length() - 1; k >= 0; --k) (void)writable->removeInterferenceItem(items[k]);
        (void)writable->updateGeometry();
        if (writable->getComponentBodies(bodies, true, true, true, false) == Korv::eOk) return true;
    } catch (...) {
        // The bodies are freed: false sends the caller to the slab's components without holes.
    }
    qzadapters::freeBodies(bodies);
    return false;
}

} // namespace

Korv::ErrorStatus ZevaIfRoof::getQuantities(const uint64_t& word1, const uint64_t& /*word2*/, QzQuantitiesData*& record,
                                            bool noRefurbishFilter, QzArray<unsigned short> refurbishStates) {
    record = nullptr;
    if (mObject == nullptr) return Korv::eDataMissing;
    if (QelDbRoof* roof = QelDbRoof::cast(mObject)) {
        record = new (std::nothrow) QzQntRoofData();
        if (record == nullptr) return Korv::eNotCreated;
        return roofQuantities(roof, word1, record, noRefurbishFilter, refurbishStates);
    }
    if (QelDbRoofSlab* slab = QelDbRoofSlab::cast(mObject)) {
        record = new (std::nothrow) QzQntRoofSlabData();
        if (record == nullptr) return Korv::eNotCreated;
        return roofSlabQuantities(slab, word1, record, noRefurbishFilter, refurbishStates);
    }
    return Korv::eWrongClass;
}

Korv::ErrorStatus ZevaIfRoof::roofQuantities(const QelDbRoof* roof, const uint64_t& word1, QzQuantitiesData* out,
                                             bool noRefurbishFilter, const QzArray<unsigned short>& refurbishStates) {
    auto* rec = static_cast<QzQntRoofData*>(out);
    KvDbObject* object = const_cast<QelDbRoof*>(roof);
    double middle = 0.0, side = 0.0;
    qzadapters::MissingMeasures::take(getArea(object, rec->interiorSurface, rec->exteriorSurface, middle, side,
                                              noRefurbishFilter, refurbishStates, false),
                                      object, qzadapters::Measure::kArea);
    // One volume per face: the table grows with the roof, so no face is left out.
    std::vector<double> perFace(static_cast<size_t>(std::max(roof->numRoofFaces(), 0)), 0.0);
    rec->volume = 0.0;
    qzadapters::MissingMeasures::take(
        getVolume(object, perFace.data(), static_cast<int>(perFace.size()), noRefurbishFilter, refurbishStates), object,
        qzadapters::Measure::kVolume);
    for (double v : perFace) rec->volume += v;

    if (!has(word1, kHighBits)) rec->exteriorSurface = 0.0;
    if (!has(word1, kRoofInterior)) rec->interiorSurface = 0.0;
    if (has(word1, qzadapters::kMaterial)) {
        QelRmCString material;
        (void)getMaterial(object, material, false); // no material: empty
        rec->material = material;
    }
    if (has(word1, kExtension))
        qzadapters::MissingMeasures::take(getExtension(object, rec->extension), object, qzadapters::Measure::kLength);
    if (has(word1, kGableExtension))
        qzadapters::MissingMeasures::take(getGableExtension(object, rec->gableExtension), object,
                                          qzadapters::Measure::kLength);
    if (has(word1, kAngle)) {
        qzadapters::MissingMeasures::take(getAngles(object, rec->angles), object, qzadapters::Measure::kAngle);
        if (rec->angles.GetSize() > 0) rec->angle = rec->angles[0];
    }
    if (has(word1, qzadapters::kThickness)) rec->thickness = roof->thickness();
    if (has(word1, kElevation)) rec->elevation = roof->location().z;
    if (has(word1, kRidgeHeight))
        qzadapters::MissingMeasures::take(getRidge(roof, rec->ridgeHeight), object, qzadapters::Measure::kHeight);
    if (has(word1, kEaveLength))
        qzadapters::MissingMeasures::take(getEaveLength(rec->eaveLength), object, qzadapters::Measure::kLength);
    if (has(word1, kGableLength))
        qzadapters::MissingMeasures::take(getGableLength(rec->gableLength), object, qzadapters::Measure::kLength);
    if (has(word1, kValleyLength | kRidgeLength | kHipLength)) // the lines are kept only under their bits
        qzadapters::MissingMeasures::take(getRidgesLength(rec->valleyLength, rec->ridgeLength, rec->hipRafterLength),
                                          object, qzadapters::Measure::kLength);
    if (!has(word1, kValleyLength)) rec->valleyLength = 0.0;
    if (!has(word1, kRidgeLength)) rec->ridgeLength = 0.0;
    if (!has(word1, kHipLength)) rec->hipRafterLength = 0.0;

    short shape = -1;
    if (getShape(object, shape) == Korv::eOk) {
        // The record keeps the form the roof is, so that every output names it: a hip roof
        // 9 (as records always had it), flat 2, gable 3, mansard 1, shed 5; a roof hipped at
        // one end and gabled at another is neither a gable nor a hip roof: 0, "other".
        switch (shape) {
        case 0: rec->shape = 9; break;
        case 1:
            rec->shape = 2;
            rec->angle = 0.0;
            break;
        case 2: rec->shape = hasHippedEnd(*QelDbRoof::cast(object)) ? 0 : 3; break;
        case 3: rec->shape = 1; break;
        case 4: rec->shape = 5; break;
        default: rec->shape = 0; break;
        }
    }
    if (shape == -1) {
        // The record keeps shape 0 and zero lengths; the command line says why.
        const std::wstring format = qnt::moduleText(kShapeUndetermined);
        if (!format.empty()) kvutPrintf(format.c_str());
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::roofSlabQuantities(QelDbRoofSlab* slab, const uint64_t& word1, QzQuantitiesData* out,
                                                 bool noRefurbishFilter,
                                                 const QzArray<unsigned short>& refurbishStates) {
    auto* rec = static_cast<QzQntRoofSlabData*>(out);
    qzadapters::MissingMeasures::take(getArea(slab, rec->interiorSurface, rec->exteriorSurface, rec->area,
                                              rec->sideArea, noRefurbishFilter, refurbishStates, true),
                                      slab, qzadapters::Measure::kArea);
    if (!has(word1, kHighBits)) rec->area = 0.0;
    if (!has(word1, kInterior)) rec->interiorSurface = 0.0;
    if (!has(word1, kExterior)) rec->exteriorSurface = 0.0;
    if (!has(word1, qzadapters::kSideArea)) rec->sideArea = 0.0;
    if (has(word1, qzadapters::kVolume))
        qzadapters::MissingMeasures::take(getVolume(slab, rec->volume), slab, qzadapters::Measure::kVolume);
    if (has(word1, kExtension))
        qzadapters::MissingMeasures::take(getExtension(slab, rec->extension), slab, qzadapters::Measure::kLength);
    if (has(word1, kRidgeHeight))
        qzadapters::MissingMeasures::take(getRidgeHeight(slab, rec->ridgeHeight), slab, qzadapters::Measure::kHeight);
    if (has(word1, kAngle))
        qzadapters::MissingMeasures::take(getAngle(slab, rec->angle), slab, qzadapters::Measure::kAngle);
    if (has(word1, kElevation))
        qzadapters::MissingMeasures::take(getElevation(slab, rec->elevation), slab, qzadapters::Measure::kElevation);
    if (has(word1, qzadapters::kThickness))
        qzadapters::MissingMeasures::take(getThickness(slab, rec->thickness), slab, qzadapters::Measure::kThickness);
    (void)getStyle(slab, rec->styleName); // no style: no name
    if (has(word1, qzadapters::kMaterial | qzadapters::kDescription)) {
        QelDbRoofSlabStyle* style = nullptr;
        if (kvdbOpenObject(style, slab->styleId(), KvDb::kForRead) == Korv::eOk) {
            if (has(word1, qzadapters::kDescription)) rec->description = style->description().c_str();
            if (has(word1, qzadapters::kMaterial)) {
                QelRmCStringArray names, materials;
                if (QzDbMaterialManager::instance().getComponentMaterials(slab, style, names, materials) == Korv::eOk &&
                    materials.GetSize() > 0)
                    rec->material = materials[0];
            }
            style->close();
        }
    }
    qzadapters::MissingMeasures::take(getPlyQuantities(word1, rec->plies, noRefurbishFilter, refurbishStates), slab,
                                      qzadapters::Measure::kPlies);
    for (INT_PTR k = 0; k < rec->plies.GetSize(); ++k) {
        QzQntRoofSlabPlyData& ply = rec->plies[k];
        if (has(word1, kHighBits) && std::fabs(rec->area) < 1e-10 && ply.surface > rec->area) rec->area = ply.surface;
        if (has(word1, qzadapters::kCircumference) && ply.circumference > rec->circumference)
            rec->circumference = ply.circumference;
    }
    for (INT_PTR k = 0; k < rec->plies.GetSize(); ++k) {
        QzQntRoofSlabPlyData& ply = rec->plies[k];
        if (has(word1, kAngle)) ply.angle = rec->angle;
        if (has(word1, kExtension)) ply.extension = rec->extension;
        if (has(word1, kRidgeHeight)) ply.ridgeHeight = rec->ridgeHeight;
        if (has(word1, kElevation)) ply.elevation = rec->elevation;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getPlyQuantities(const uint64_t& word1, QzArray<QzQntRoofSlabPlyData>& plies,
                                               bool noRefurbishFilter, QzArray<unsigned short> refurbishStates) {
    plies.RemoveAll();
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbRoofSlab* slab = QelDbRoofSlab::cast(mObject);
    if (slab == nullptr) return Korv::eWrongClass;
    QelDbRoofSlabStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, slab->styleId(), KvDb::kForRead); es != Korv::eOk) return es;
    try {
        QelRmCStringArray componentNames, materialNames;
        if (has(word1, qzadapters::kMaterial))
            (void)QzDbMaterialManager::instance().getComponentMaterials(
                slab, style, componentNames, materialNames); // no materials: the plies' are empty
        const std::vector<QelSlabComponent>& components = style->slabComponents();
        // A style without components of its own makes the slab one component of its thickness,
        // as its bodies and the openings through it are measured: without that ply nothing
        // would be present for the openings to be taken off.
        const int n =
            std::max(static_cast<int>(components.size()), std::max(1, style->numComponentsFor(slab->thickness())));
        // The working tables are as long as the style has components.
        std::vector<double> thickness(n, 0.0), volume(n, 0.0), perimeter(n, 0.0), interior(n, 0.0), exterior(n, 0.0),
            middle(n, 0.0), side(n, 0.0);
        for (int i = 0; i < n; ++i) {
            if (i >= materialNames.GetSize()) materialNames.Add(QelRmCString(L""));
            const QelRmCString name(
                i < static_cast<int>(components.size()) ? components[static_cast<size_t>(i)].name.c_str() : L"");
            if (i < componentNames.GetSize()) componentNames[i] = name;
            else componentNames.Add(name);
            if (has(word1, qzadapters::kThickness)) thickness[i] = slab->componentThickness(i, slab->thickness());
        }
        qzadapters::MissingMeasures::take(getPerimeterAreaVolumePerPly(slab, word1, perimeter.data(), interior.data(),
                                                                       exterior.data(), middle.data(), side.data(),
                                                                       volume.data(), n),
                                          slab, qzadapters::Measure::kPlies);
        const QzRefurbishFilter filter(noRefurbishFilter, queryIfRefurbish(), style, slab, refurbishStates);
        for (int i = 0; i < n; ++i) {
            if (!filter.keeps(i)) continue;
            QzQntRoofSlabPlyData ply;
            ply.material = materialNames[i];
            ply.componentName = componentNames[i];
            ply.index = i;
            ply.thickness = thickness[i];
            ply.volume = volume[i];
            ply.surface = middle[i];
            ply.interiorSurface = interior[i];
            ply.exteriorSurface = exterior[i];
            ply.sideArea = side[i];
            ply.circumference = perimeter[i];
            plies.Add(ply);
        }
    } catch (...) {
        // The plies made so far stay.
    }
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRoof::getPerimeterAreaVolumePerPly(KvDbObject* object, const uint64_t& word1, double* perimeter,
                                                           double* interior, double* exterior, double* middle,
                                                           double* side, double* volume, int tableSize) {
    if (object == nullptr) return Korv::eBadInput;
    QelDbRoofSlab* slab = QelDbRoofSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    const double base = slab->thickness();

    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    KvArray<Volumod::Body*> uncut;
    if (bodiesWithoutInterference(slab, uncut)) {
        const Volumod::Transf3d ecs(slab->getEcs());
        for (int k = 0; k < uncut.length(); ++k) {
            if (qzadapters::present(uncut[k])) uncut[k]->transform(ecs);
            bodies.Add(uncut[k]);
            numbers.append(k);
        }
        QzArray<KvRxClass*> classes;
        classes.Add(QelDbMassElem::desc());
        QzDbBodyUtils::updateDisplayedGeometry(slab, bodies, numbers, classes, nullptr, CString());
    } else {
        qzroof::CurrentObject current(mObject, slab);
        (void)componentsWithoutHoles(bodies, numbers, true, false);
    }

    const Volumod::Vector3d n = Volumod::Vector3d(slab->normal()).normal();
    const KvGePlane reference(slab->location(), KvGeVector3d(n));
    const double overall = slab->overallThickness(base);
    // A ply on the outline's arcs is measured on them in the slab's own coordinates.
    const std::vector<qzslab::ArcCircle> arcs = qzslab::ownOutlineArcs(slab);
    const KvGeMatrix3d ecs = slab->getEcs();
    const KvGeVector3d up(0.0, 0.0, 1.0);
    for (INT_PTR k = 0; k < bodies.GetSize() && k < numbers.length(); ++k) {
        Volumod::Body* body = bodies[k];
        const int c = numbers[static_cast<int>(k)];
        if (!qzadapters::present(body) || c < 0 || c >= tableSize) continue; // nothing past the tables
        const Volumod::Body own = arcs.empty() ? Volumod::Body() : qzslab::ownBody(*body, ecs);
        if (has(word1, qzadapters::kVolume) && volume != nullptr)
            volume[c] = arcs.empty() ? body->volume() : qzslab::volumeOnArcs(own, arcs);
        QzArray<Volumod::Face*> sideFaces;
        for (Volumod::Face* f = body->faceList(); f != nullptr; f = f->next()) {
            const KvGeVector3d normal(f->plane().normal());
            if (normal.isCodirectionalTo(KvGeVector3d(n))) {
                if (has(word1, kExterior) && exterior != nullptr) exterior[c] += f->area();
            } else if (normal.isCodirectionalTo(-KvGeVector3d(n))) {
                if (has(word1, kInterior) && interior != nullptr) interior[c] += f->area();
            } else if (has(word1, qzadapters::kSideArea) && side != nullptr) {
                side[c] += f->area();
                sideFaces.Add(f);
            }
        }
        if (!arcs.empty()) {
            const qzslab::FaceTotals totals = qzslab::classify(own, up, arcs);
            if (has(word1, kExterior) && exterior != nullptr) exterior[c] = totals.upper;
            if (has(word1, kInterior) && interior != nullptr) interior[c] = totals.lower;
            if (has(word1, qzadapters::kSideArea) && side != nullptr) side[c] = totals.edges;
        }
        if (has(word1, qzadapters::kSideArea) && side != nullptr)
            side[c] -= getSideAreaOfTouchingRoofSlabs(slab, sideFaces);
        if (has(word1, kHighBits) && middle != nullptr) {
            const double thick = slab->componentThickness(c, base);
            bool measured = false;
            if (thick >= 0.0) try {
                    // Components are layered from the top: the component's middle lies this far
                    // above the slab's plane.
                    const double h = overall - slab->componentOffset(c, base) - thick / 2.0;
                    Volumod::Body cut(*body);
                    const Volumod::Point3d at = Volumod::Point3d(slab->location()) + n * h;
                    cut.section(Volumod::Plane(at, -n), Volumod::keepInputBodiesWhenBooleanOperationsFail());
                    double area = 0.0;
                    if (!arcs.empty()) area = qzslab::classify(qzslab::ownBody(cut, ecs), -up, arcs).upper;
                    else
                        for (const Volumod::Face* f = cut.faceList(); f != nullptr; f = f->next())
                            if (f->plane().normal().isEqual(-n, Volumod::gEpsNor)) area += f->area();
                    middle[c] += area;
                    measured = true;
                } catch (...) {
                    // Measured from the two sides below.
                }
            if (!measured) // no such component, or the section failed
                middle[c] =
                    ((exterior != nullptr ? exterior[c] : 0.0) + (interior != nullptr ? interior[c] : 0.0)) / 2.0;
        }
        if (has(word1, qzadapters::kCircumference) && perimeter != nullptr) {
            QelGeProfile projection;
            Volumod::Body copy(*body);
            if (QzDbBodyUtils::getBodyProjection(copy, projection, reference))
                for (int r = 0; r < projection.numRings(); ++r)
                    perimeter[c] = std::max(perimeter[c], projection.ringAt(r)->length());
            // On the arcs: the ply seen square to the slab in its own coordinates, each chord of
            // an arc counted as the arc.
            QelGeProfile square;
            if (!arcs.empty() && QzDbBodyUtils::getBodyProjection(own, square, KvGePlane(KvGePoint3d::kOrigin, up)))
                perimeter[c] = qzslab::longestRing(square, arcs);
        }
    }
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}
