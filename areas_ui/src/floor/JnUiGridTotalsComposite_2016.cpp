/// \file The current drawing's floor-area grid and its DIN 277 (2016) totals.
#include "ZevaAreasUi/JnUiGridTotalsComposite_2016.h"

#include "JnUiFloorTotalsSupport.h"

#include "ZevaAreasUi/JnUiFloorAreaGrid.h"

JnUiGridTotalsComposite_2016::JnUiGridTotalsComposite_2016(unsigned int id, unsigned int gridId, unsigned int totalId,
                                                           unsigned int rId, unsigned int sId, int signColumn)
    : QzUiCompositeProperty(id), mGridId(gridId), mTotalId(totalId), mRId(rId), mSId(sId), mSignColumn(signColumn) {
    double length = 2, volume = 2;
    JnUiAreasDialogManager::instance().getPrecisions(length, mAreaValue, volume, &mRoundingType);
    auto* grid = new JnUiFloorAreaGrid(gridId, signColumn);
    grid->setColumnCount(signColumn != 0 ? 7 : 6, true);
    addProperty(grid);
    for (unsigned counterId : {totalId, rId, sId}) zeva::areas::floor::addAreaCounter(*this, counterId, mAreaValue);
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
    double sums[3] = {0, 0, 0}; // total, R, S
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
    zeva::areas::floor::roundSums(mRoundingType, mAreaValue, sums, counters, 3);
    for (int k = 0; k < 3; ++k)
        if (counters[k] != nullptr) counters[k]->setVal(sums[k]);
}

bool JnUiGridTotalsComposite_2016::initialize() {
    updateTotals();
    return true;
}

void JnUiGridTotalsComposite_2016::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child != nullptr && child->getId() == mGridId) updateTotals();
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}
