// The slab quantity record and its ply records: the values whose bits are set in flag
// word 1, one ply per kept component of the slab's style, measured on the component bodies
// without column holes.
#include "ZevaQuantitiesDb/ZevaIfSlab.h"

#include "QuantityRequestBits.h"
#include "QzAdapterMeasure.h"
#include "SlabMeasures.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <new>

#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "kvge/KvGePlane.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"
#include "MissingMeasures.h"

namespace {


// Bit 0x80000000 stands for itself and every higher bit.
bool asksArea(uint64_t word1) { return word1 >= 0x80000000ull; }

} // namespace

Korv::ErrorStatus ZevaIfSlab::getQuantities(const uint64_t& word1, const uint64_t& /*word2*/, QzQuantitiesData*& record,
                                            bool noRefurbishFilter, QzArray<unsigned short> refurbishStates) {
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eDataMissing;
    auto* data = new (std::nothrow) QzQntSlabData();
    if (data == nullptr) return Korv::eNotCreated;
    record = data;

    // A measure that fails keeps its 0 in the record and is named by the run.
    if (word1 & qzadapters::kThickness) data->thickness = slab->overallThickness(slab->thickness());
    if (word1 & qzadapters::kVolume)
        qzadapters::MissingMeasures::take(getVolume(slab, data->volume), slab, qzadapters::Measure::kVolume);
    QelRmCString text;
    if (word1 & qzadapters::kMaterial) {
        (void)getMaterial(text, slab->objectId(), false); // no material: empty
        data->material = text;
    }
    (void)getStyleName(text, slab->objectId()); // no style: no name
    data->styleName = text;
    if (word1 & qzadapters::kDescription) {
        (void)getStyleDescription(text); // no style: no description
        data->description = text;
    }
    if (asksArea(word1) || (word1 & qzadapters::kSideArea)) {
        qzadapters::MissingMeasures::take(getArea(slab, data->area, data->sideArea), slab, qzadapters::Measure::kArea);
        if (!asksArea(word1)) data->area = 0.0;
        if (!(word1 & qzadapters::kSideArea)) data->sideArea = 0.0;
    }
    qzadapters::MissingMeasures::take(getPlyQuantities(word1, data->plies, noRefurbishFilter, refurbishStates), slab,
                                      qzadapters::Measure::kPlies);
    for (INT_PTR k = 0; k < data->plies.GetSize(); ++k) {
        const QzQntSlabPlyData& ply = data->plies[k];
        // A slab without upper and lower faces takes its largest ply surface.
        if (asksArea(word1) && std::fabs(data->area) < 1e-10 && ply.surface > data->area) data->area = ply.surface;
        if ((word1 & qzadapters::kCircumference) && ply.circumference > data->circumference)
            data->circumference = ply.circumference;
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getPlyQuantities(const uint64_t& word1, QzArray<QzQntSlabPlyData>& plies,
                                               bool noRefurbishFilter, QzArray<unsigned short> refurbishStates) {
    plies.RemoveAll();
    if (mObject == nullptr) return Korv::eDataMissing;
    QelDbSlab* slab = QelDbSlab::cast(mObject);
    if (slab == nullptr) return Korv::eWrongClass;
    // A slab without a style (or of a style without components) is layered by its own
    // components, one "Slab" of its thickness when it has none.
    qzslab::OpenedForRead<QelDbSlabStyle> style;
    const bool styled = style.open(slab->styleId()) == Korv::eOk;
    try {
        QelRmCStringArray names, materials;
        if (styled && (word1 & qzadapters::kMaterial))
            (void)QzDbMaterialManager::instance().getStyleMaterials(slab, style.object, names,
                                                                    materials); // no materials: the plies' are empty
        std::vector<QelSlabComponent> comps;
        if (styled) comps = style.object->slabComponents();
        if (comps.empty()) comps = qelarch::effectiveSlabComponents(slab->slabComponents(), slab->thickness());
        // The ply tables are sized from the components: every component is measured.
        const int count = static_cast<int>(comps.size());
        std::vector<double> thickness(comps.size()), circumference(comps.size()), surface(comps.size()),
            sideArea(comps.size()), volume(comps.size());
        for (int i = 0; i < count; ++i) {
            if (materials.GetSize() <= i) materials.Add(QelRmCString());
            const QelRmCString name = qzadapters::plyName(comps[static_cast<size_t>(i)].name, count, L"Slab", 8028);
            if (names.GetSize() <= i) names.Add(name);
            else names[i] = name;
            if (word1 & qzadapters::kThickness) thickness[i] = slab->componentThickness(i, slab->thickness());
        }
        qzadapters::MissingMeasures::take(getPerimeterAreaVolumePerPly(slab, word1, count, circumference.data(),
                                                                       surface.data(), sideArea.data(), volume.data()),
                                          slab, qzadapters::Measure::kPlies);
        const QzRefurbishFilter filter(noRefurbishFilter, queryIfRefurbish(), style.object, slab, refurbishStates);
        for (int i = 0; i < count; ++i) {
            if (!filter.keeps(i)) continue;
            QzQntSlabPlyData ply;
            ply.material = materials[i];
            ply.componentName = names[i];
            ply.index = i;
            ply.thickness = thickness[i];
            ply.volume = volume[i];
            ply.surface = surface[i];
            ply.sideArea = sideArea[i];
            ply.circumference = circumference[i];
            ply.componentIndex = i;
            plies.Add(ply);
        }
    } catch (...) {
        // The plies appended so far stay.
    }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfSlab::getPerimeterAreaVolumePerPly(KvDbObject* object, const uint64_t& word1, int tableSize,
                                                           double* circumference, double* area, double* sideArea,
                                                           double* volume) {
    if (object == nullptr) return Korv::eBadInput;
    QelDbSlab* slab = QelDbSlab::cast(object);
    if (slab == nullptr) return Korv::eWrongClass;
    QzArray<Volumod::Body*> bodies;
    KvArray<int> numbers;
    {
        qzslab::Repointed pointed(mObject, slab);
        if (!componentsWithoutHoles(bodies, numbers, false, true)) return Korv::eDataMissing;
    }

    const KvGeVector3d reference = slab->plane().normal().normal();
    const KvGePlane plane(slab->location(), reference);
    const std::vector<qzslab::ArcCircle> arcs = qzslab::outlineArcs(slab);
    for (INT_PTR k = 0; k < bodies.GetSize() && k < numbers.length(); ++k) {
        const int c = numbers[static_cast<int>(k)];
        Volumod::Body* body = bodies[k];
        // Component numbers come from the drawing: one beyond the tables is not measured.
        if (!qzadapters::present(body) || c < 0 || c >= tableSize) continue;
        if (word1 & qzadapters::kVolume) volume[c] = qzslab::volumeOnArcs(*body, arcs);
        const qzslab::FaceTotals faces = qzslab::classify(*body, reference, arcs);
        if (word1 & qzadapters::kSideArea) sideArea[c] += faces.edges;
        if (asksArea(word1)) area[c] = std::max(faces.upper, faces.lower);
        if (word1 & qzadapters::kCircumference) {
            QelGeProfile projection;
            if (QzDbBodyUtils::getBodyProjection(*body, projection, plane))
                circumference[c] = std::max(circumference[c], qzslab::longestRing(projection, arcs));
        }
    }
    QzDbBodyUtils::killBodyArray(bodies);
    return Korv::eOk;
}
