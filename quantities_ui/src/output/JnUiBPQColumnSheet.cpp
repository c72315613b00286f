// The column sheet: columns grouped by story and style, each followed by its
// sub-areas (the column itself first); a subtracted sub-area negates only its
// girthed area.
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

void JnUiBPQOutput::writeColumnSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeColumnSheet", QzQntEntityType::kColumn, node, switches);
    auto t = [](unsigned id) { return moduleText(L"ZevaQuantitiesUi", id); };
    const ColumnList columns = {{L"_Story", t(8100)},
                                {L"_Style", t(8151)},
                                {L"_Number", t(8102)},
                                {L"_Description", t(8103)},
                                {L"_Material", t(8117)},
                                {L"_ID", t(8104)},
                                {L"_RefurbishState", t(8293)},
                                {L"_SubArea", t(8105)},
                                {L"_Operator", t(8106)},
                                {L"_Notes", t(8107)},
                                {L"_A", t(8140)},
                                {L"_B", t(8141)},
                                {L"_C", t(8142)},
                                {L"_Height", t(8110)},
                                {L"_GirthedArea", t(8145)},
                                {L"_Volume", t(8113)},
                                {L"_FootingArea", t(8152)},
                                {L"_Circumference", t(8147)},
                                {L"_WPTotalPerEnt", t(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8009, 8054, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_A", L"_B", L"_C", L"_Height", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_GirthedArea", areaPrecision());
    table->setColumnPrecision(L"_FootingArea", areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    JnUiBPQGrouping grouping;
    grouping.styleTotalText = t(8169);
    grouping.summedKeys = {L"_GirthedArea", L"_Volume", L"_FootingArea", L"_Circumference", L"_WPTotalPerEnt"};
    // Quantity leaves directly below a column are shown but not summed.
    grouping.sumEntityLeaves = false;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t&, QzUiTComplexRow& row, JnUiBPQGrouping::Levels& levels) {
        if (leaf.key() != L"_SubArea") return false;
        writeSignedSubArea(table, leaf.getNode(), row, levels, {L"_GirthedArea"},
                           {L"_Volume", L"_FootingArea", L"_Circumference"});
        return true;
    };
    writeGroupedRows(table, node, grouping);
}
