/// \file The work-position cells every building-part writer shares.
#include "OutputCells.h"

#include "core/ZevaQntSupportFiles.h"

namespace qntout {

const WpTexts& WpTexts::get() {
    static const WpTexts texts{qnt::moduleCString(1023), qnt::moduleCString(1024), qnt::moduleCString(1025)};
    return texts;
}

CString wpKey(const QzQuantitiesData& record, INT_PTR i, const CString& suffix) {
    return record.propertySets[i].name + L"|" + suffix;
}

Korv::ErrorStatus addElementWorkPositions(const QzQuantitiesData& record, double n, QzAttrNode* element,
                                          bool& wpWritten, WpTotal order) {
    using Mgr = JnDbQntOutputCalcManagerImp;
    const WpTexts& t = WpTexts::get();
    const INT_PTR sets = record.propertySets.GetSize();
    FirstFailure cells;
    for (INT_PTR i = 0; i < record.wpQuantities.GetSize() && i < sets; ++i) {
        if (record.wpQuantities[i] == -1.0) continue;
        cells << Mgr::addRealLeaf(wpKey(record, i, t.perElement), n * record.wpQuantities[i], element);
        wpWritten = true;
    }
    if (!wpWritten) return cells.status();
    if (order == WpTotal::BeforeSecond) cells << Mgr::addRealLeaf(L"_WPTotalPerEnt", n * record.wpTotal, element);
    for (INT_PTR i = 0; i < record.wpAmounts.GetSize() && i < sets; ++i)
        if (wpAt(record.wpQuantities, i) != -1.0)
            cells << Mgr::addRealLeaf(wpKey(record, i, t.second), n * record.wpAmounts[i], element);
    if (order == WpTotal::AfterSecond) cells << Mgr::addRealLeaf(L"_WPTotalPerEnt", n * record.wpTotal, element);
    return cells.status();
}

} // namespace qntout
