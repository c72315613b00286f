// The break-through sheets: closed and new break-throughs grouped by story
// and style; the rows of the break-throughs themselves are not framed.
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

void JnUiBPQOutput::writeClosedBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeClosedBreakThroughSheet", QzQntEntityType::kClosedBreakThrough, node, switches);
    writeBreakThroughSheet(node, switches, 8070, 8071, 8292);
}

void JnUiBPQOutput::writeNewBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeNewBreakThroughSheet", QzQntEntityType::kNewBreakThrough, node, switches);
    writeBreakThroughSheet(node, switches, 8068, 8069, 8291);
}

void JnUiBPQOutput::writeBreakThroughSheet(QzAttrNode* node, const JnUiRangeInfoList& switches, int sheetTextId,
                                           int titleTextId, int styleTotalTextId) {
    auto t = [](unsigned id) { return moduleText(L"ZevaQuantitiesUi", id); };
    const ColumnList columns = {{L"_Story", t(8100)},    {L"_Style", t(8101)},        {L"_Number", t(8102)},
                                {L"_Material", t(8117)}, {L"_ID", t(8104)},           {L"_RefurbishState", t(8293)},
                                {L"_Notes", t(8107)},    {L"_Width", t(8108)},        {L"_Height", t(8110)},
                                {L"_Rise", t(8124)},     {L"_Thickness", t(8132)},    {L"_Area", t(8111)},
                                {L"_Volume", t(8113)},   {L"_WPTotalPerEnt", t(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(sheetTextId, titleTextId, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Width", L"_Height", L"_Rise", L"_Thickness", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    JnUiBPQGrouping grouping;
    grouping.styleTotalText = t(static_cast<unsigned>(styleTotalTextId));
    grouping.summedKeys = {L"_Area", L"_Volume", L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    writeGroupedRows(table, node, grouping);
}
