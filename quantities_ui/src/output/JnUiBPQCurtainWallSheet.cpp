// The curtain-wall sheet: curtain walls grouped by story and style; the sheet
// totals add up the story totals.
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

void JnUiBPQOutput::writeCurtainWallSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeCurtainWallSheet", QzQntEntityType::kCurtainWall, node, switches);
    auto t = [](unsigned id) { return moduleText(L"ZevaQuantitiesUi", id); };
    const ColumnList columns = {{L"_Story", t(8100)},          {L"_Style", t(8262)},    {L"_Number", t(8102)},
                                {L"_Description", t(8103)},    {L"_Material", t(8117)}, {L"_ID", t(8104)},
                                {L"_RefurbishState", t(8293)}, {L"_Notes", t(8107)},    {L"_Height", t(8110)},
                                {L"_Length", t(8109)},         {L"_Area", t(8111)},     {L"_Circumference", t(8147)},
                                {L"_WPTotalPerEnt", t(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8062, 8065, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Height", L"_Length", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    fillCurtainWallRows(table, node);
}

void JnUiBPQOutput::fillCurtainWallRows(QzUiTTable* table, QzAttrNode* node) {
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = moduleText(L"ZevaQuantitiesUi", 8264);
    grouping.summedKeys = {L"_Area", L"_Circumference", L"_WPTotalPerEnt"};
    grouping.sheetFromStoryTotals = true;
    writeGroupedRows(table, node, grouping);
}
