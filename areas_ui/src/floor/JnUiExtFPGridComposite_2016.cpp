/// \file The grid of other drawings' floor areas and its DIN 277 (2016) totals.
/// Every update reads the listed drawings anew, one after the other, and lets
/// each go at once: the totals always follow the files.
#include "ZevaAreasUi/JnUiExtFPGridComposite_2016.h"

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiExtFPGrid.h"

JnUiExtFPGridComposite_2016::JnUiExtFPGridComposite_2016(unsigned int id, unsigned int gridId, unsigned int totalId,
                                                         unsigned int rId, unsigned int sId)
    : QzUiCompositeProperty(id), mGridId(gridId), mTotalId(totalId), mRId(rId), mSId(sId) {
    double length = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    addProperty(new JnUiExtFPGrid(gridId, 5));
    for (unsigned counterId : {totalId, rId, sId}) zeva::areas::floor::addAreaCounter(*this, counterId, mAreaValue);
}

JnUiExtFPGridComposite_2016::~JnUiExtFPGridComposite_2016() = default;

void JnUiExtFPGridComposite_2016::updateTotals() {
    auto* grid = dynamic_cast<JnUiExtFPGrid*>(getProperty(mGridId));
    QzUiDistPrecStatic* counters[3] = {dynamic_cast<QzUiDistPrecStatic*>(getProperty(mTotalId)),
                                       dynamic_cast<QzUiDistPrecStatic*>(getProperty(mRId)),
                                       dynamic_cast<QzUiDistPrecStatic*>(getProperty(mSId))};
    if (grid == nullptr || counters[0] == nullptr || counters[1] == nullptr || counters[2] == nullptr) return;
    const QzArray<JnDbFloorPlanAreaExtData>& entries = grid->getVal();
    double sums[3] = {0, 0, 0}; // total, R, S
    for (int i = 0; i < entries.GetSize(); ++i) {
        const JnDbFloorPlanAreaExtData& e = entries.GetAt(i);
        double factor = 1.0;
        if (!zeva::areas::floor::drawingAreaFactor(e.path, factor)) continue;
        const double r = e.areaR * factor, s = e.areaS * factor;
        sums[1] += r;
        sums[2] += s;
        sums[0] += r + s;
        if (mRoundingType > 0) zeva::areas::floor::roundRunningSums(mRoundingType, mAreaValue, sums, counters, 3);
    }
    for (int k = 0; k < 3; ++k) counters[k]->setVal(sums[k]);
}

bool JnUiExtFPGridComposite_2016::initialize() {
    updateTotals();
    return true;
}

void JnUiExtFPGridComposite_2016::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == mGridId) updateTotals();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
