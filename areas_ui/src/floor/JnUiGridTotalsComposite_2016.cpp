/// \file The current drawing's floor-area grid and its DIN 277 (2016) totals.
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiFloorAreaGrid.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

JnUiGridTotalsComposite_2016::JnUiGridTotalsComposite_2016(unsigned int id, unsigned int gridId, unsigned int totalId,
                                                           unsigned int rId, unsigned int sId, int signColumn)
    : QzUiCompositeProperty(id), mGridId(gridId), mTotalId(totalId), mRId(rId), mSId(sId), mSignColumn(signColumn) {
    double length = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    auto* grid = new JnUiFloorAreaGrid(gridId, signColumn);
    grid->setColumnCount(signColumn != 0 ? 7 : 6, true);
    addProperty(grid);
    for (unsigned int counterId : {totalId, rId, sId}) {
        auto* counter = new QzUiDistPrecStatic(counterId);
        counter->setPrecision(mAreaValue);
        counter->setUnits(2);
        addProperty(counter);
    }
}

JnUiGridTotalsComposite_2016::~JnUiGridTotalsComposite_2016() = default;

void JnUiGridTotalsComposite_2016::updateTotals() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    const double f = QelUnit::lengthFactor(db, 2, 0, 0);
    const int scaling = QelUnit::areaScalingMode(db);
    auto* grid = dynamic_cast<JnUiFloorAreaGrid*>(getProperty(mGridId));
    if (grid == nullptr) return;
    const QzArray<JnDbFloorPlanAreaDwgData>& entries = grid->getVal();
    auto* total = dynamic_cast<QzUiDistPrecStatic*>(getProperty(mTotalId));
    auto* r = dynamic_cast<QzUiDistPrecStatic*>(getProperty(mRId));
    auto* s = dynamic_cast<QzUiDistPrecStatic*>(getProperty(mSId));
    if (entries.GetSize() > 0 && (total == nullptr || r == nullptr || s == nullptr)) return;
    double sums[3] = {0, 0, 0};  // total, R, S
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgData& e = entries.GetAt(i);
        const double v = e.sign == '+' ? e.area : -e.area;
        sums[0] += v;
        if (e.areaClass == L'R') sums[1] += v;
        if (e.areaClass == L'S') sums[2] += v;
    }
    if (scaling == 1)
        for (double& v : sums) v *= f * f;
    QzUiDistPrecStatic* counters[3] = {total, r, s};
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    for (int k = 0; k < 3; ++k) {
        double rounded = sums[k];
        if (mRoundingType <= 0) {
            manager.roundArea(0, mAreaValue, sums[k], rounded);
        } else {
            double decimals = mAreaValue;
            manager.roundArea(mRoundingType, mAreaValue, sums[k], rounded, &decimals);
            if (counters[k] != nullptr) counters[k]->setPrecision(decimals);
        }
        if (counters[k] != nullptr) counters[k]->setVal(rounded);
    }
}

bool JnUiGridTotalsComposite_2016::initialize() {
    updateTotals();
    return true;
}

void JnUiGridTotalsComposite_2016::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == mGridId) updateTotals();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
