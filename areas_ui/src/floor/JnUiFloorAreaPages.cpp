/// \file The gross, construction and net floor-area pages.
#include <algorithm>
#include <functional>

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiCFAPage.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite.h"
#include "ZevaAreasUi/JnUiExtFPGridComposite_2016.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaAreasUi/JnUiGFAPage.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite.h"
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"
#include "ZevaAreasUi/JnUiNFACurrentFloorPlanGrid.h"
#include "ZevaAreasUi/JnUiNFAPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {
bool isDin2016() { return ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2; }

// The totals of the grid-and-totals composite `id` recomputed from its grid.
void updateGridTotals(QzUiPropertyPage& page, unsigned id) {
    if (auto* totals = dynamic_cast<JnUiGridTotalsComposite*>(page.getProperty(id))) totals->updateTotals();
    if (auto* totals = dynamic_cast<JnUiGridTotalsComposite_2016*>(page.getProperty(id))) totals->updateTotals();
}

// Picks floor plans with the sheet hidden, appends them to the page's grid and
// recomputes the totals beside it.
void appendPickedPlans(QzUiPropertyPage& page, unsigned gridId, unsigned totalsId,
                       const std::function<void(QzArray<JnDbFloorPlanAreaDwgData>&)>& pick) {
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(page.getContainer());
    auto* grid = dynamic_cast<JnUiFloorAreaGrid*>(page.getProperty(gridId));
    if (sheet == nullptr || grid == nullptr) return;
    // The drawing is the user's while the plans are picked.
    sheet->displayDialog(false);
    // The pick appends to the listed plans, whose names the new ones number on from.
    QzArray<JnDbFloorPlanAreaDwgData> list = grid->getVal();
    const INT_PTR listed = list.GetSize();
    JnUiAreasDialogManager::instance().initNameCounters(list);
    pick(list);
    if (list.GetSize() > listed) grid->setVal(list);
    sheet->displayDialog(true);
    updateGridTotals(page, totalsId);
}

// The handles of the block references an object is seen through, outermost
// first: the outer ones, then the one that holds it (none for the drawing's own).
QzArray<KvDbHandle> referencePath(const QzArray<KvDbHandle>& outer, const KvDbHandle& holder) {
    QzArray<KvDbHandle> path = outer;
    if (!holder.isNull()) path.Add(holder);
    return path;
}

// Shows the entry of the page's selected row in the drawing with the sheet
// hidden; a row outside the list shows nothing.
template <class Grid, class Show>
void showSelectedEntry(JnUiFloorPlanPage& page, unsigned gridId, Show show) {
    auto* sheet = dynamic_cast<QzUiPropertySheet*>(page.getContainer());
    auto* grid = dynamic_cast<Grid*>(page.getProperty(gridId));
    if (sheet == nullptr || grid == nullptr) return;
    sheet->displayDialog(false);
    const INT_PTR index = page.selectedRow() - 1;
    if (index >= 0 && index < grid->getVal().GetSize()) show(grid->getVal()[index]);
    sheet->displayDialog(true);
}
} // namespace

// ---- gross floor area ----

JnUiGFAPage::JnUiGFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT)
    : JnUiFloorPlanPage(moduleName, templateId, resizeLayoutId, {1071, 1072, 1098, 1119, 1062, {1073, 0}, 11047}) {
    addProperty(new QzUiBitmapButton(1073));
    addProperty(new QzUiBitmapButton(1062, moduleName));
    if (isDin2016()) {
        addProperty(new JnUiGridTotalsComposite_2016(1303, 1098, 1092, 1535, 1532, 1));
        addProperty(new JnUiExtFPGridComposite_2016(1305, 1119, 1122, 1534, 1533));
    } else {
        addProperty(new JnUiGridTotalsComposite(1303, 1098, 1092, 1096, 1099, 1102, 1));
        addProperty(new JnUiExtFPGridComposite(1305, 1119, 1122, 1177, 1196, 1200));
    }
}

JnUiGFAPage::~JnUiGFAPage() = default;

void JnUiGFAPage::onChildChanged(unsigned int id) {
    if (id == 1073)
        appendPickedPlans(*this, 1098, 1303, [](QzArray<JnDbFloorPlanAreaDwgData>& picked) {
            JnUiAreasDialogManager::instance().selectGrossFloorContours(picked);
        });
    if (id == mIds.show)
        showSelectedEntry<JnUiFloorAreaGrid>(*this, mIds.grid, [](const JnDbFloorPlanAreaDwgData& plan) {
            QzArray<QzArray<KvDbHandle>> partPaths;
            for (INT_PTR i = 0; i < plan.partIds.length(); ++i)
                partPaths.Add(
                    referencePath(i < plan.partXrefPaths.GetSize() ? plan.partXrefPaths[i] : QzArray<KvDbHandle>(),
                                  i < plan.partXrefHandles.GetSize() ? plan.partXrefHandles[i] : KvDbHandle()));
            JnUiAreasDialogManager::instance().showGrossFloorContour(plan.partIds, partPaths, plan.objectId,
                                                                     referencePath(plan.xrefPath, plan.xrefHandle));
        });
}

// ---- construction floor area ----

JnUiCFAPage::JnUiCFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT)
    : JnUiFloorPlanPage(moduleName, templateId, resizeLayoutId, {1078, 1074, 1308, 1120, 1082, {1080, 1310}, 11057}) {
    for (unsigned id : {1080u, 1310u, 1082u}) addProperty(new QzUiBitmapButton(id, moduleName));
    if (isDin2016()) {
        addProperty(new JnUiGridTotalsComposite_2016(1304, 1308, 1132, 1526, 1525, 0));
        addProperty(new JnUiExtFPGridComposite_2016(1306, 1120, 1139, 1527, 1524));
    } else {
        addProperty(new JnUiGridTotalsComposite(1304, 1308, 1132, 1136, 1137, 1138, 0));
        addProperty(new JnUiExtFPGridComposite(1306, 1120, 1139, 1140, 1141, 1142));
    }
}

JnUiCFAPage::~JnUiCFAPage() = default;

void JnUiCFAPage::onChildChanged(unsigned int id) {
    if (id == 1080 || id == 1310) {
        const bool contours = id == 1310;
        appendPickedPlans(*this, 1308, 1304, [contours](QzArray<JnDbFloorPlanAreaDwgData>& picked) {
            // The contour button goes straight to the window selection.
            JnUiAreasDialogManager::instance().selectFloorAreaObjects(picked, contours);
        });
    }
    if (id == mIds.show)
        showSelectedEntry<JnUiFloorAreaGrid>(*this, mIds.grid, [](const JnDbFloorPlanAreaDwgData& plan) {
            JnUiAreasDialogManager::instance().showFloorAreaObject(plan.objectId,
                                                                   referencePath(plan.xrefPath, plan.xrefHandle));
        });
}

// ---- net floor area ----

namespace {
const unsigned kNfaTotal = 1095;
const unsigned kNfaCounters2016[] = {1517, 1518};
const unsigned kNfaCounters[] = {1117, 1100, 1101};
} // namespace

JnUiNFAPage::JnUiNFAPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT)
    : JnUiFloorPlanPage(moduleName, templateId, resizeLayoutId, {1086, 1090, 1309, 1121, 1085, {1087, 0}, 11052}),
      mDin2016(isDin2016()) {
    double length = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    addProperty(new QzUiBitmapButton(1085, moduleName));
    addProperty(new QzUiBitmapButton(1087, moduleName));
    std::vector<unsigned> counters{kNfaTotal};
    if (mDin2016) counters.insert(counters.end(), std::begin(kNfaCounters2016), std::end(kNfaCounters2016));
    else counters.insert(counters.end(), std::begin(kNfaCounters), std::end(kNfaCounters));
    for (unsigned id : counters) zeva::areas::floor::addAreaCounter(*this, id, mAreaValue);
    if (mDin2016) addProperty(new JnUiExtFPGridComposite_2016(1307, 1121, 1104, 1516, 1519));
    else addProperty(new JnUiExtFPGridComposite(1307, 1121, 1104, 1107, 1089, 1093));
    addProperty(new JnUiNFACurrentFloorPlanGrid(1309, mDin2016 ? 9 : 10));
}

JnUiNFAPage::~JnUiNFAPage() = default;

bool JnUiNFAPage::initialize() {
    JnUiFloorPlanPage::initialize();
    updateTotals();
    return true;
}

void JnUiNFAPage::enableShowButton(bool enable, int row) {
    if (getProperty(mIds.show) == nullptr) return;
    mSelectedRow = row;
    if (getProperty(mIds.computedRadio) != nullptr)
        enableControl(mIds.show, enable && radioValue(mIds.computedRadio) == 0);
}

void JnUiNFAPage::onChildChanged(unsigned int id) {
    if (id == 1087) {
        // Rooms sorted by number as text; equal numbers keep the order in which they came.
        QzArray<JnDbFloorPlanAreaDwgDataNFA> found, sorted;
        if (JnDbAreaFloorManager::instance().collectRoomData(found) != Korv::eOk) return;
        for (int i = 0; i < found.GetSize(); ++i) {
            INT_PTR at = sorted.GetSize();
            for (INT_PTR k = 0; k < sorted.GetSize(); ++k)
                if (found[i].roomNumber.Compare(sorted[k].roomNumber) < 0) {
                    at = k;
                    break;
                }
            sorted.InsertAt(at, found[i]);
        }
        auto* grid = dynamic_cast<JnUiNFACurrentFloorPlanGrid*>(getProperty(mIds.grid));
        if (grid == nullptr || sorted.GetSize() == 0) return;
        grid->setVal(sorted);
        updateTotals();
    } else if (id == mIds.grid) {
        updateTotals();
    } else if (id == mIds.show) {
        showSelectedEntry<JnUiNFACurrentFloorPlanGrid>(*this, mIds.grid, [](const JnDbFloorPlanAreaDwgDataNFA& room) {
            JnUiAreasDialogManager::instance().showFloorAreaObject(room.roomId,
                                                                   referencePath(room.xrefPath, room.xrefHandle));
        });
    }
}

void JnUiNFAPage::updateTotals() {
    auto* grid = dynamic_cast<JnUiNFACurrentFloorPlanGrid*>(getProperty(mIds.grid));
    if (grid == nullptr) return;
    const QzArray<JnDbFloorPlanAreaDwgDataNFA> entries = grid->getVal();
    const wchar_t* sectors = mDin2016 ? L"RS" : L"abc";
    const int n = mDin2016 ? 3 : 4; // the total, then one per sector
    QzUiDistPrecStatic* counters[4] = {dynamic_cast<QzUiDistPrecStatic*>(getProperty(kNfaTotal)), nullptr, nullptr,
                                       nullptr};
    for (int k = 1; k < n; ++k)
        counters[k] =
            dynamic_cast<QzUiDistPrecStatic*>(getProperty(mDin2016 ? kNfaCounters2016[k - 1] : kNfaCounters[k - 1]));
    for (int k = 0; k < n; ++k)
        if (counters[k] == nullptr && entries.GetSize() > 0) return;
    double sums[4] = {0, 0, 0, 0};
    for (int i = 0; i < entries.GetSize(); ++i) {
        sums[0] += entries[i].area;
        for (int k = 1; k < n; ++k)
            if (entries[i].sector == sectors[k - 1]) sums[k] += entries[i].area;
    }
    double factor = 1.0;
    (void)zeva::areas::floor::drawingAreaFactor(CString(), factor);
    for (double& v : sums) v *= factor;
    zeva::areas::floor::roundSums(mRoundingType, mAreaValue, sums, counters, n);
    for (int k = 0; k < n; ++k)
        if (counters[k] != nullptr) counters[k]->setVal(sums[k]);
}
