// The stair sheet and the sheet of solids and mass elements: records grouped
// by story and style with count, area or surface and volume, and price totals.
// Solids name their shape by a fixed table; an unlisted shape shows its own
// text, "---" as rise and, without a style name, "---" as style.
#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

void JnUiBPQOutput::writeStairSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeStairSheet", QzQntEntityType::kStair, node, switches);
    const ColumnList columns = {
        {L"_Story", bpqText(8100)},          {L"_Style", bpqText(8101)},      {L"_Number", bpqText(8102)},
        {L"_Description", bpqText(8103)},    {L"_Material", bpqText(8117)},   {L"_ID", bpqText(8104)},
        {L"_RefurbishState", bpqText(8293)}, {L"_Notes", bpqText(8107)},      {L"_Steps", bpqText(8271)},
        {L"_RiserHeight", bpqText(8272)},    {L"_TreadDepth", bpqText(8273)}, {L"_Height", bpqText(8110)},
        {L"_Width", bpqText(8108)},          {L"_Length", bpqText(8109)},     {L"_Area", bpqText(8111)},
        {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8021, 8067, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_RiserHeight", L"_TreadDepth", L"_Height", L"_Width", L"_Length", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8276);
    grouping.summedKeys = {L"_Area", L"_WPTotalPerEnt"};
    grouping.framedSheetTotal = true;
    writeGroupedRows(table, node, grouping);
}

void JnUiBPQOutput::writeSolidSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeSolidSheet", QzQntEntityType::kMassElement, node, switches);
    const ColumnList columns = {
        {L"_Story", bpqText(8100)},          {L"_Style", bpqText(8101)},    {L"_Type", bpqText(8122)},
        {L"_Number", bpqText(8102)},         {L"_Material", bpqText(8117)}, {L"_ID", bpqText(8104)},
        {L"_RefurbishState", bpqText(8293)}, {L"_Notes", bpqText(8107)},    {L"_Length", bpqText(8109)},
        {L"_Width", bpqText(8108)},          {L"_Height", bpqText(8110)},   {L"_Radius", bpqText(8123)},
        {L"_Rise", bpqText(8124)},           {L"_Surface", bpqText(8125)},  {L"_Volume", bpqText(8113)},
        {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8016, 8058, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Length", L"_Width", L"_Height", L"_Radius", L"_Rise", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Surface", areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    std::vector<CString> shapes;
    for (unsigned k = 0; k <= 13; ++k) shapes.push_back(bpqText(8176 + k));
    shapes.push_back(moduleText(L"ZevaQuantitiesDb", 8363));
    const CString unlisted = bpqText(8266);
    bool unlistedShape = false;
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8290);
    grouping.summedKeys = {L"_Surface", L"_Volume", L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow& row, JnUiBPQGrouping::Levels&) {
        if (leaf.key() == L"_Type") {
            const short code = bpqShort(leaf.value());
            if (code >= 0 && code < static_cast<short>(shapes.size())) {
                value = _variant_t(shapes[static_cast<size_t>(code)].GetString());
            } else {
                unlistedShape = true;
                value = _variant_t(unlisted.GetString());
                row.addCell(L"_Style", QzUiTCell(_variant_t(L"---"))); // stays behind a style name
            }
            return true;
        }
        if (leaf.key() == L"_Rise" && unlistedShape) {
            value = _variant_t(L"---");
            return true;
        }
        return false;
    };
    grouping.entityDone = [&](QzUiTComplexRow&, JnUiBPQGrouping::Levels&) { unlistedShape = false; };
    writeGroupedRows(table, node, grouping);
}
