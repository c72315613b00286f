/// \file The current drawing's floor-area grid and its totals by the older
/// DIN 277 categories a, b and c.
#include "ZevaAreasUi/JnUiGridTotalsComposite.h"

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiFloorAreaGrid.h"

JnUiGridTotalsComposite::JnUiGridTotalsComposite(unsigned int id, unsigned int gridId, unsigned int totalId,
                                                 unsigned int aId, unsigned int bId, unsigned int cId, int signColumn)
    : QzUiCompositeProperty(id), mGridId(gridId), mTotalId(totalId), mAId(aId), mBId(bId), mCId(cId),
      mSignColumn(signColumn) {
    double length = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    auto* grid = new JnUiFloorAreaGrid(gridId, signColumn);
    grid->setColumnCount(signColumn != 0 ? 7 : 6, true);
    addProperty(grid);
    for (unsigned counterId : {totalId, aId, bId, cId})
        zeva::areas::floor::addAreaCounter(*this, counterId, mAreaValue);
}

JnUiGridTotalsComposite::~JnUiGridTotalsComposite() = default;

void JnUiGridTotalsComposite::updateTotals() {
    auto* grid = dynamic_cast<JnUiFloorAreaGrid*>(getProperty(mGridId));
    if (grid == nullptr) return;
    const QzArray<JnDbFloorPlanAreaDwgData> entries = grid->getVal();
    double factor = 1.0;
    (void)zeva::areas::floor::drawingAreaFactor(CString(), factor);
    QzUiDistPrecStatic* counters[4] = {
        dynamic_cast<QzUiDistPrecStatic*>(getProperty(mTotalId)), dynamic_cast<QzUiDistPrecStatic*>(getProperty(mAId)),
        dynamic_cast<QzUiDistPrecStatic*>(getProperty(mBId)), dynamic_cast<QzUiDistPrecStatic*>(getProperty(mCId))};
    for (QzUiDistPrecStatic* counter : counters)
        if (counter == nullptr && entries.GetSize() > 0) return;
    double sums[4] = {0, 0, 0, 0}; // total, a, b, c
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaDwgData& e = entries.GetAt(i);
        const double v = e.sign == '+' ? e.area : -e.area;
        sums[0] += v;
        if (e.areaClass == L'a') sums[1] += v;
        if (e.areaClass == L'b') sums[2] += v;
        if (e.areaClass == L'c') sums[3] += v;
    }
    for (double& v : sums) v *= factor;
    zeva::areas::floor::roundSums(mRoundingType, mAreaValue, sums, counters, 4);
    for (int k = 0; k < 4; ++k)
        if (counters[k] != nullptr) counters[k]->setVal(sums[k]);
}

bool JnUiGridTotalsComposite::initialize() {
    updateTotals();
    return true;
}

void JnUiGridTotalsComposite::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == mGridId) updateTotals();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
