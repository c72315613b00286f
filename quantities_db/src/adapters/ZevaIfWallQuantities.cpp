// The wall adapter's quantity record: the wall's totals under the flags of the take-off's
// first word and one ply record per component that passes the refurbishment filter.
#include "ZevaQuantitiesDb/ZevaIfWall.h"
#include "ZevaQuantitiesDb/ZevaIfReveals.h"
#include "qelarch/QelDbWall.h"

#include "QuantityRequestBits.h"
#include "QzAdapterMeasure.h"
#include "WallAdapterSupport.h"
#include "WallDrawingGuards.h"

#include <algorithm>
#include <new>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManager.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssemblyReveals.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelRmCString.h"
#include "MissingMeasures.h"

using wallsupport::StyleRead;

namespace {
constexpr uint64_t kStyleTexts = 0x8, kArea = 0x2000, kInnerReveals = 0x10, kOuterReveals = 0x20;
}

Korv::ErrorStatus ZevaIfWall::getPlyQuantities(QzArray<QzQntWallPlyData>& plies, bool noRefurbishFilter,
                                               QzArray<uint16_t> refurbishStates) {
    plies.RemoveAll();
    // Asked on every call: a remembered pointer would outlive a service that is unloaded.
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    if (mObject == nullptr) return Korv::eDataMissing;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;
    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    try {
        QelRmCStringArray names, materials;
        (void)QzDbMaterialManager::instance().getComponentMaterials(wall, style.style(), names,
                                                                    materials); // no materials: the plies' are empty
        // The tables hold kMaxComponents components; later ones get no ply record.
        const int n = std::min(wallsupport::componentCount(wall), static_cast<int>(kMaxComponents));
        double volume[kMaxComponents] = {}, leftArea[kMaxComponents] = {}, middleArea[kMaxComponents] = {},
               rightArea[kMaxComponents] = {}, startFront[kMaxComponents] = {}, endFront[kMaxComponents] = {},
               leftHeight[kMaxComponents] = {}, middleHeight[kMaxComponents] = {}, rightHeight[kMaxComponents] = {},
               leftLength[kMaxComponents] = {}, middleLength[kMaxComponents] = {}, rightLength[kMaxComponents] = {};
        qzadapters::MissingMeasures::take(getVolume(wall, volume, false), wall, qzadapters::Measure::kPlies);
        qzadapters::MissingMeasures::take(getArea(wall, leftArea, middleArea, rightArea, startFront, endFront,
                                                  leftHeight, middleHeight, rightHeight, false),
                                          wall, qzadapters::Measure::kPlies);
        qzadapters::MissingMeasures::take(getLength(wall, leftLength, middleLength, rightLength, false), wall,
                                          qzadapters::Measure::kPlies);
        const QzRefurbishFilter filter(noRefurbishFilter, refurbish, style.style(), wall, refurbishStates);
        for (int i = 0; i < n; ++i) {
            if (!filter.keeps(i)) continue;
            QzQntWallPlyData ply;
            if (i < materials.GetSize()) ply.material = materials[i];
            // A style that names its one component but gives it no width leaves the wall the
            // host's default component; the ply is still the style's component, and takes its
            // name, so that it sums with the same plies of other walls.
            const std::wstring& own = wall->components()[static_cast<size_t>(i)].name;
            if (n == 1 && own == L"Wall" && i < names.GetSize() && !CString(names[i]).IsEmpty())
                ply.componentName = names[i];
            else ply.componentName = qzadapters::plyName(own, n, L"Wall", 8054);
            ply.index = i;
            (void)getPlyWidth(wall, style.style(), i, ply.width, true); // i is one of the wall's components
            ply.volume = volume[i];
            ply.area = middleArea[i];
            ply.areaSideA = leftArea[i];
            ply.areaSideB = rightArea[i];
            ply.frontAreaStart = startFront[i];
            ply.frontAreaEnd = endFront[i];
            ply.length = middleLength[i];
            ply.lengthSideA = leftLength[i];
            ply.lengthSideB = rightLength[i];
            ply.height = middleHeight[i];
            ply.heightSideA = leftHeight[i];
            ply.heightSideB = rightHeight[i];
            plies.Add(ply);
        }
    } catch (...) {
        // What was appended stays.
    }
    return Korv::eOk;
}

namespace {
// The reveals of one door, window, opening or window assembly of the wall; false when it
// does not open as either. An assembly whose reveals cannot be measured gives none.
bool openingReveals(ZevaIfReveals* reveals, const KvDbObjectId& wallId, const KvDbObjectId& id, QzArray<double>& inner,
                    QzArray<double>& outer) {
    KvDbObjectPointer<KvDbObject> object(id, KvDb::kForRead);
    if (object.openStatus() != Korv::eOk) return false;
    if (const auto* opening = QelDbOpeningBase::cast(object.object())) {
        // A door, window or opening in a cell of one of the wall's assemblies belongs to the
        // assembly, and one whose anchor does not open is not measured.
        bool inCell = false;
        if (qelarch::isInGridCell(opening, inCell) != Korv::eOk || inCell) return false;
        reveals->setOwnerId(wallId);
        try {
            reveals->getReveals(opening, inner, outer);
        } catch (...) {
            // A measurement that throws leaves the lists as far as they got.
        }
        reveals->setOwnerId(KvDbObjectId());
        return true;
    }
    if (QelDbWindowAssembly::cast(object.object()) == nullptr) return false;
    ZevaIfAssemblyReveals* assemblyReveals = ZevaIfAssemblyReveals::instance();
    Korv::ErrorStatus es = Korv::eDataMissing;
    try {
        if (assemblyReveals != nullptr) es = assemblyReveals->getReveals(object.object(), inner, outer);
    } catch (...) {
        es = Korv::eDataMissing;
    }
    if (es != Korv::eOk) {
        inner.RemoveAll();
        outer.RemoveAll();
    }
    return true;
}
} // namespace

// The reveal areas of the openings anchored in the wall: totals under their flags and, when
// an opening gives one entry per component for both halves, per ply.
void ZevaIfWall::addRevealAreas(QelDbWall* wall, const KvDbObject* style, uint64_t word1, QzQntWallData& data,
                                bool noRefurbishFilter, const QzArray<uint16_t>& refurbishStates) {
    ZevaIfReveals* reveals = ZevaIfReveals::instance();
    if (reveals == nullptr) return;
    KvDbObjectIdArray openings;
    for (const KvDbObjectId& id : wall->anchoredOpenings()) openings.append(id);
    ZevaIfRefurbish* refurbish = queryIfRefurbish();
    const QzRefurbishFilter filter(noRefurbishFilter, refurbish, style, wall, refurbishStates);
    if (!noRefurbishFilter && refurbish != nullptr) {
        // Only the openings of the asked refurbishment states count.
        QzArray<short> states;
        for (INT_PTR i = 0; i < refurbishStates.GetSize(); ++i) states.Add(static_cast<short>(refurbishStates[i]));
        (void)JnDbQntCalculationManager::instance().filterHostIdsAndTypesByRefurbishState(states, openings);
    }
    // The lists lose the components the ply records leave out, from the last entry back.
    auto filtered = [&filter](QzArray<double>& list) {
        if (!filter.applies()) return;
        for (INT_PTR k = list.GetSize() - 1; k >= 0; --k)
            if (!filter.keeps(static_cast<int>(k))) list.RemoveAt(k);
    };
    for (int o = 0; o < openings.length(); ++o) {
        QzArray<double> inner, outer;
        if (!openingReveals(reveals, wall->objectId(), openings[o], inner, outer)) continue;
        filtered(inner);
        filtered(outer);
        double innerSum = 0, outerSum = 0;
        for (INT_PTR k = 0; k < inner.GetSize(); ++k) innerSum += inner[k];
        for (INT_PTR k = 0; k < outer.GetSize(); ++k) outerSum += outer[k];
        if (word1 & kInnerReveals) data.innerReveals += innerSum;
        if (word1 & kOuterReveals) data.outerReveals += outerSum;
        if (inner.GetSize() != outer.GetSize()) continue;
        for (INT_PTR k = 0; k < inner.GetSize() && k < data.plies.GetSize(); ++k) {
            data.plies[k].innerReveal += inner[k];
            data.plies[k].outerReveal += outer[k];
        }
    }
}

Korv::ErrorStatus ZevaIfWall::getQuantities(const uint64_t& word1, const uint64_t& /*word2*/, QzQuantitiesData*& record,
                                            bool noRefurbishFilter, QzArray<uint16_t> refurbishStates) {
    record = nullptr;
    auto* data = new (std::nothrow) QzQntWallData();
    if (data == nullptr) return Korv::eNotCreated;
    record = data;
    auto* wall = QelDbWall::cast(mObject);
    if (wall == nullptr) return Korv::eWrongClass;

    if ((word1 & qzadapters::kVolume) != 0)
        qzadapters::MissingMeasures::take(getVolume(data->volume), wall, qzadapters::Measure::kVolume);
    if ((word1 & kArea) != 0 && mCalcFromOwner) {
        double a = 0, b = 0, h = 0;
        qzadapters::MissingMeasures::take(getArea(a, h, true, false), wall, qzadapters::Measure::kArea);
        qzadapters::MissingMeasures::take(getArea(b, h, false, false), wall, qzadapters::Measure::kArea);
        data->area = a > b ? a : b;
    }
    qzadapters::MissingMeasures::take(getWidth(wall, data->width), wall, qzadapters::Measure::kWidth);
    qzadapters::MissingMeasures::take(getHeight(wall, true, data->height), wall, qzadapters::Measure::kHeight);
    if (mCalcFromOwner) {
        double a = 0, b = 0;
        qzadapters::MissingMeasures::take(getLength(wall, a, b), wall, qzadapters::Measure::kLength);
        data->length = a > b ? a : b;
    }
    QelRmCString text;
    (void)getMaterial(wall, text); // no material: empty
    data->material = text;
    QelRmCString name;
    (void)getStyleName(wall, name); // no style: no name
    data->styleName = name;
    (void)getPlyQuantities(
        data->plies, noRefurbishFilter,
        refurbishStates); // a wall without a readable style has no plies; the plies' measures are taken inside

    StyleRead style(wall);
    if (style.status() != Korv::eOk) return style.status();
    {
        // A curved wall of an external reference is measured without clean-up; the switch
        // comes back however this scope ends.
        KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
        const bool foreign = wall->database() != working && wall->baselineKind() == 2;
        wallsupport::UpdateSuspension suspended(foreign ? wall->database() : nullptr);
        wallsupport::CleanupSwitchedOff cleanup(wall);
        if (foreign) cleanup.switchOff();
        addRevealAreas(wall, style.style(), word1, *data, noRefurbishFilter, refurbishStates);
        if ((word1 & kStyleTexts) != 0 && style.style() != nullptr) {
            data->description = style.style()->description().c_str();
            data->styleName.Format(L"%s", name.GetString()); // the name the style is filed under
        }
    }
    return Korv::eOk;
}
