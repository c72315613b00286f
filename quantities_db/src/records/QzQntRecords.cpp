/// \file Comparison and copies of the in-memory quantity records and their plies.
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"

#include <cmath>
#include <new>
#include <typeinfo>

#include "core/ZevaQntSupportFiles.h"

namespace zq {

bool nearQnt(double a, double b) { return std::fabs(a - b) <= kQntTolerance; }

bool nearQnt(const QzArray<double>& a, const QzArray<double>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!nearQnt(a[i], b[i])) return false;
    return true;
}

bool sameExactly(const QzArray<double>& a, const QzArray<double>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

namespace {
// Every (name, value) pair of `a` occurs in `b`. A value missing beside its
// name (lists of unequal length) counts as an empty text.
bool pairsFoundIn(const QzPropSetData& a, const QzPropSetData& b) {
    auto valueAt = [](const QzPropSetData& s, INT_PTR i) {
        return i < s.propValues.GetSize() ? s.propValues[i] : CString();
    };
    for (INT_PTR i = 0; i < a.propNames.GetSize(); ++i) {
        bool found = false;
        for (INT_PTR k = 0; k < b.propNames.GetSize() && !found; ++k)
            found = a.propNames[i] == b.propNames[k] && valueAt(a, i) == valueAt(b, k);
        if (!found) return false;
    }
    return true;
}
} // namespace

bool samePropSets(const QzArray<QzPropSetData>& a, const QzArray<QzPropSetData>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i) {
        const QzPropSetData& x = a[i];
        const QzPropSetData& y = b[i];
        if (x.name != y.name || x.propNames.GetSize() != y.propNames.GetSize() ||
            x.propValues.GetSize() != y.propValues.GetSize())
            return false;
        if (!pairsFoundIn(x, y) || !pairsFoundIn(y, x)) return false;
    }
    return true;
}

} // namespace zq

using zq::nearQnt;

// ---- plies ---------------------------------------------------------------------------

QzQntWallPlyData::~QzQntWallPlyData() = default;
QzQntRoofSlabPlyData::~QzQntRoofSlabPlyData() = default;
QzQntSlabPlyData::~QzQntSlabPlyData() = default;
QzQntSlabPlyWallPlyData::~QzQntSlabPlyWallPlyData() = default;

double QzQntSlabPlyWallPlyData::depth() const {
    const double footprint = width * length;
    return std::fabs(footprint) > 1e-12 ? volume / footprint : 0.0;
}
QzQntSlabPlyWallPlysData::~QzQntSlabPlyWallPlysData() = default;

bool QzQntSlabPlyData::isEqual(const QzQntSlabPlyData* o) const {
    return o != nullptr && componentIndex == o->componentIndex && nearQnt(thickness, o->thickness) &&
           nearQnt(volume, o->volume) && nearQnt(surface, o->surface) && nearQnt(sideArea, o->sideArea) &&
           nearQnt(circumference, o->circumference) && nearQnt(wpTotal, o->wpTotal) &&
           zq::sameExactly(wpAmounts, o->wpAmounts) && zq::sameExactly(wpQuantities, o->wpQuantities) &&
           material == o->material && componentName == o->componentName;
}

bool QzQntSlabPlyWallPlyData::isEqual(const QzQntSlabPlyWallPlyData* o) const {
    return o != nullptr && nearQnt(areaSideA, o->areaSideA) && nearQnt(areaSideB, o->areaSideB) &&
           nearQnt(area, o->area) && nearQnt(volume, o->volume);
}

bool QzQntSlabPlyWallPlysData::isEqual(const QzQntSlabPlyWallPlysData* o) const {
    if (o == this) return true;
    if (o == nullptr || index != o->index || plies.GetSize() != o->plies.GetSize()) return false;
    for (INT_PTR i = 0; i < plies.GetSize(); ++i)
        if (!plies[i].isEqual(&o->plies[i])) return false;
    return true;
}

// ---- records -------------------------------------------------------------------------

QzQuantitiesData::QzQuantitiesData() : story(L"_Unconnected") {}
QzQuantitiesData::~QzQuantitiesData() = default;

bool QzQuantitiesData::baseEqual(const QzQuantitiesData* o) const {
    if (o == nullptr || typeid(*o) != typeid(*this)) return false;
    return zq::samePropSets(propertySets, o->propertySets) && nearQnt(wpAmounts, o->wpAmounts) &&
           nearQnt(wpQuantities, o->wpQuantities) && notes == o->notes && description == o->description &&
           styleName == o->styleName && story == o->story && nearQnt(wpTotal, o->wpTotal);
}

bool QzQuantitiesData::isEqual(const QzQuantitiesData* const& other) const { return baseEqual(other); }

namespace {
// A default record of T given the values of `self`; null when no memory.
template <class T>
void cloneAs(const T& self, QzQuantitiesData*& out) {
    T* copy = new (std::nothrow) T;
    if (copy != nullptr) *copy = self;
    out = copy;
}
} // namespace

void QzQuantitiesData::clone(QzQuantitiesData*& out) const { cloneAs(*this, out); }

// The derived record's own comparison: its base class's, then `test` on the
// other record seen as this class (the base has checked the exact class).
#define ZQ_QNT_DEFINE(CLASS_NAME, BASE_NAME, TEST)                                                                     \
    CLASS_NAME::~CLASS_NAME() = default;                                                                               \
    void CLASS_NAME::clone(QzQuantitiesData*& out) const { cloneAs(*this, out); }                                      \
    bool CLASS_NAME::isEqual(const QzQuantitiesData* const& other) const {                                             \
        if (!BASE_NAME::isEqual(other)) return false;                                                                  \
        const CLASS_NAME* o = static_cast<const CLASS_NAME*>(other);                                                   \
        (void)o;                                                                                                       \
        return TEST;                                                                                                   \
    }

ZQ_QNT_DEFINE(QzQntStructureData, QzQuantitiesData,
              nearQnt(thickness, o->thickness) && nearQnt(volume, o->volume) && nearQnt(area, o->area) &&
                  nearQnt(circumference, o->circumference) && number == o->number && material == o->material)
ZQ_QNT_DEFINE(QzQntColumnData, QzQntStructureData,
              nearQnt(width, o->width) && nearQnt(depth, o->depth) && nearQnt(height, o->height) &&
                  nearQnt(footingArea, o->footingArea))
ZQ_QNT_DEFINE(QzQntBeamData, QzQntColumnData,
              nearQnt(frontFaces, o->frontFaces) && nearQnt(freeSurface, o->freeSurface) &&
                  nearQnt(upperFace, o->upperFace) && nearQnt(length, o->length))

namespace {
bool sameSlabPlies(const QzArray<QzQntSlabPlyData>& a, const QzArray<QzQntSlabPlyData>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        if (!a[i].isEqual(&b[i])) return false;
    return true;
}
} // namespace

ZQ_QNT_DEFINE(QzQntSlabData, QzQntStructureData,
              wallPlys.isEqual(&o->wallPlys) && nearQnt(thresholdArea, o->thresholdArea) &&
                  nearQnt(sideArea, o->sideArea) && sameSlabPlies(plies, o->plies))
// The plies themselves are not compared, only their number.
ZQ_QNT_DEFINE(QzQntRoofSlabData, QzQntStructureData,
              nearQnt(extraValue, o->extraValue) && nearQnt(sideArea, o->sideArea) && nearQnt(angle, o->angle) &&
                  nearQnt(elevation, o->elevation) && nearQnt(ridgeHeight, o->ridgeHeight) &&
                  nearQnt(extension, o->extension) && nearQnt(exteriorSurface, o->exteriorSurface) &&
                  nearQnt(interiorSurface, o->interiorSurface) && plies.GetSize() == o->plies.GetSize())
ZQ_QNT_DEFINE(QzQntFilingData, QzQuantitiesData,
              nearQnt(plyVolumes, o->plyVolumes) && nearQnt(plyAreas, o->plyAreas) &&
                  nearQnt(plyFaceAreasA, o->plyFaceAreasA) && nearQnt(plyFaceAreasB, o->plyFaceAreasB) &&
                  nearQnt(width, o->width) && nearQnt(depth, o->depth) && nearQnt(height, o->height) &&
                  nearQnt(rise, o->rise) && nearQnt(roomRevealArea, o->roomRevealArea) && nearQnt(area, o->area) &&
                  nearQnt(circumference, o->circumference) && nearQnt(volume, o->volume) &&
                  profileName == o->profileName && roomQntId == o->roomQntId)
ZQ_QNT_DEFINE(QzQntOpeningData, QzQntFilingData,
              shape == o->shape && recessType == o->recessType && nearQnt(wallDepth, o->wallDepth))
ZQ_QNT_DEFINE(QzQntWindowData, QzQntFilingData, material == o->material)
ZQ_QNT_DEFINE(QzQntRoofData, QzQuantitiesData,
              nearQnt(angles, o->angles) && nearQnt(exteriorSurface, o->exteriorSurface) &&
                  nearQnt(interiorSurface, o->interiorSurface) && nearQnt(extension, o->extension) &&
                  nearQnt(gableExtension, o->gableExtension) && nearQnt(eaveLength, o->eaveLength) &&
                  nearQnt(valleyLength, o->valleyLength) && nearQnt(ridgeLength, o->ridgeLength) &&
                  nearQnt(hipRafterLength, o->hipRafterLength) && nearQnt(gableLength, o->gableLength) &&
                  nearQnt(ridgeHeight, o->ridgeHeight) && nearQnt(angle, o->angle) &&
                  nearQnt(elevation, o->elevation) && nearQnt(thickness, o->thickness) && material == o->material &&
                  shape == o->shape && nearQnt(volume, o->volume))
// The plies themselves are not compared, only their number.
ZQ_QNT_DEFINE(QzQntWallData, QzQuantitiesData,
              nearQnt(area, o->area) && nearQnt(innerReveals, o->innerReveals) &&
                  nearQnt(outerReveals, o->outerReveals) && nearQnt(volume, o->volume) && nearQnt(width, o->width) &&
                  nearQnt(height, o->height) && nearQnt(length, o->length) && material == o->material &&
                  plies.GetSize() == o->plies.GetSize())

namespace {
bool sameSolidLists(const QzQnt3dSolidData& a, const QzQnt3dSolidData& b) {
    const QzArray<double> QzQnt3dSolidData::*lists[] = {&QzQnt3dSolidData::plyLengthsA, &QzQnt3dSolidData::plyLengths,
                                                        &QzQnt3dSolidData::plyLengthsB, &QzQnt3dSolidData::plyHeightsA,
                                                        &QzQnt3dSolidData::plyHeights,  &QzQnt3dSolidData::plyHeightsB,
                                                        &QzQnt3dSolidData::plyAreasA,   &QzQnt3dSolidData::plyAreasB,
                                                        &QzQnt3dSolidData::plyAreas,    &QzQnt3dSolidData::plyVolumes};
    for (auto list : lists)
        if ((a.*list).GetSize() != (b.*list).GetSize()) return false;
    for (auto list : lists)
        if (!nearQnt(a.*list, b.*list)) return false;
    return true;
}
} // namespace

ZQ_QNT_DEFINE(QzQnt3dSolidData, QzQuantitiesData,
              sameSolidLists(*this, *o) && shape == o->shape && nearQnt(surface, o->surface) &&
                  nearQnt(volume, o->volume) && nearQnt(length, o->length) && nearQnt(width, o->width) &&
                  nearQnt(height, o->height) && nearQnt(rise, o->rise) && nearQnt(radius, o->radius) &&
                  material == o->material && styleName == o->styleName)
ZQ_QNT_DEFINE(QzQntPLineData, QzQuantitiesData, true)
namespace {
bool sameNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }
} // namespace

ZQ_QNT_DEFINE(QzQnt2dElementsData, QzQntPLineData,
              nearQnt(area, o->area) && nearQnt(length, o->length) && kind == o->kind &&
                  sameNoCase(dtlCompName, o->dtlCompName) && sameNoCase(dtlCompValue, o->dtlCompValue))
ZQ_QNT_DEFINE(QzQntAssemblyData, QzQuantitiesData,
              nearQnt(width, o->width) && nearQnt(height, o->height) && nearQnt(area, o->area) &&
                  nearQnt(circumference, o->circumference) && material == o->material)
ZQ_QNT_DEFINE(QzQntWindowAssemblyData, QzQntAssemblyData,
              nearQnt(volumes, o->volumes) && nearQnt(intersectionAreasA, o->intersectionAreasA) &&
                  nearQnt(areas, o->areas) && nearQnt(intersectionAreasB, o->intersectionAreasB) &&
                  nearQnt(rise, o->rise) && nearQnt(depth, o->depth))
ZQ_QNT_DEFINE(QzQntCurtainWallUnitData, QzQntWindowAssemblyData, true)
ZQ_QNT_DEFINE(QzQntBlockData, QzQuantitiesData,
              sameNoCase(dtlCompName, o->dtlCompName) && sameNoCase(dtlCompValue, o->dtlCompValue) &&
                  sameNoCase(attTags, o->attTags) && sameNoCase(attPrompts, o->attPrompts) &&
                  sameNoCase(attValues, o->attValues))
ZQ_QNT_DEFINE(QzQntMVBlockData, QzQuantitiesData,
              sameNoCase(attTags, o->attTags) && sameNoCase(attPrompts, o->attPrompts) &&
                  sameNoCase(attValues, o->attValues))

// ---- records of doors, curtain walls and break-throughs --------------------------------------

ZQ_QNT_DEFINE(QzQntDoorData, QzQntWindowData,
              fireRating == o->fireRating && hardware == o->hardware && frameType == o->frameType && stop == o->stop)
ZQ_QNT_DEFINE(QzQntCurtainWallData, QzQntAssemblyData, true)
ZQ_QNT_DEFINE(QzQntBreakThroughData, QzQuantitiesData,
              nearQnt(area, o->area) && nearQnt(volume, o->volume) && nearQnt(thickness, o->thickness) &&
                  nearQnt(width, o->width) && nearQnt(height, o->height) && nearQnt(rise, o->rise) &&
                  material == o->material && styleName == o->styleName)

// ---- records of stairs and railings ------------------------------------------------------------

ZQ_QNT_DEFINE(QzQntStairData, QzQuantitiesData,
              nearQnt(length, o->length) && nearQnt(width, o->width) && nearQnt(height, o->height) &&
                  nearQnt(floorArea, o->floorArea) && steps == o->steps && nearQnt(riserHeight, o->riserHeight) &&
                  nearQnt(treadDepth, o->treadDepth) && material == o->material)
ZQ_QNT_DEFINE(QzQntRailingData, QzQuantitiesData,
              nearQnt(length, o->length) && nearQnt(width, o->width) && nearQnt(height, o->height) &&
                  nearQnt(area, o->area) && material == o->material)
#undef ZQ_QNT_DEFINE

CString QzQntRoofData::formName(int shape) {
    // Texts of the module by roof form: 0 "Sonstiges", 1 "Mansarddach", 2 "Flachdach",
    // 3 "Satteldach", 4 "Walmdach", 5 "Pultdach", 6 "Körper", 8 "Einseitig geneigtes
    // Dach", 9 "Walmdach", 10 "Gaubendach".
    static const unsigned kTexts[] = {8192, 8152, 8153, 8156, 8157, 8154, 8158, 0, 8195, 8196, 8245};
    if (shape < 0 || shape > 10 || kTexts[shape] == 0) return CString();
    return CString(qnt::moduleText(kTexts[shape]).c_str());
}
