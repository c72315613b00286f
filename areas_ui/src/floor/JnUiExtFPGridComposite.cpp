/// \file The grid of other drawings' floor areas and its totals by the older
/// DIN 277 categories. Like the 2016 variant it reads the listed drawings anew
/// on every update, so the totals follow the files.
#include "ZevaAreasUi/JnUiExtFPGridComposite.h"

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiExtFPGrid.h"

JnUiExtFPGridComposite::JnUiExtFPGridComposite(unsigned int id, unsigned int gridId, unsigned int totalId,
                                               unsigned int aId, unsigned int bId, unsigned int cId)
    : QzUiCompositeProperty(id), mGridId(gridId), mTotalId(totalId), mAId(aId), mBId(bId), mCId(cId) {
    double length = 0.01, volume = 0.01;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    addProperty(new JnUiExtFPGrid(gridId, 6));
    for (unsigned counterId : {totalId, aId, bId, cId})
        zeva::areas::floor::addAreaCounter(*this, counterId, mAreaValue);
}

JnUiExtFPGridComposite::~JnUiExtFPGridComposite() = default;

void JnUiExtFPGridComposite::updateTotals() {
    auto* grid = dynamic_cast<JnUiExtFPGrid*>(getProperty(mGridId));
    QzUiDistPrecStatic* counters[4] = {
        dynamic_cast<QzUiDistPrecStatic*>(getProperty(mTotalId)), dynamic_cast<QzUiDistPrecStatic*>(getProperty(mAId)),
        dynamic_cast<QzUiDistPrecStatic*>(getProperty(mBId)), dynamic_cast<QzUiDistPrecStatic*>(getProperty(mCId))};
    if (grid == nullptr) return;
    for (QzUiDistPrecStatic* counter : counters)
        if (counter == nullptr) return;
    const QzArray<JnDbFloorPlanAreaExtData>& entries = grid->getVal();
    double sums[4] = {0, 0, 0, 0}; // total, a, b, c
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaExtData& e = entries.GetAt(i);
        double factor = 1.0;
        if (!zeva::areas::floor::drawingAreaFactor(e.path, factor)) continue;
        const double parts[3] = {e.areaA * factor, e.areaB * factor, e.areaC * factor};
        for (int k = 0; k < 3; ++k) {
            sums[k + 1] += parts[k];
            sums[0] += parts[k];
        }
        if (mRoundingType > 0) zeva::areas::floor::roundRunningSums(mRoundingType, mAreaValue, sums, counters, 4);
    }
    for (int k = 0; k < 4; ++k) counters[k]->setVal(sums[k]);
}

bool JnUiExtFPGridComposite::initialize() {
    updateTotals();
    return true;
}

void JnUiExtFPGridComposite::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == mGridId) updateTotals();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
