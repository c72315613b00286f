// The two wall sheets: the detailed one with the chosen columns, the standard
// one with nine fixed columns; both get the same rows: walls with their plies
// and sub-areas, and ply totals per style group, story and sheet. A sub-area's
// area and volume count only under VOB and only while the ply's first
// sub-area did not measure 0 (what they leave out shows "---"); reveals always count.
#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

void JnUiBPQOutput::writeWallSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeWallSheet", QzQntEntityType::kWall, node, switches);
    const ColumnList columns = {{L"_Story", bpqText(8100)},
                                {L"_Style", bpqText(8101)},
                                {L"_Number", bpqText(8102)},
                                {L"_Description", bpqText(8103)},
                                {L"_Ply", bpqText(8118)},
                                {L"_Material", bpqText(8117)},
                                {L"_ID", bpqText(8104)},
                                {L"_SubArea", bpqText(8105)},
                                {L"_Operator", bpqText(8106)},
                                {L"_RefurbishState", bpqText(8293)},
                                {L"_Notes", bpqText(8107)},
                                {L"_Width", bpqText(8108)},
                                {L"_Length", bpqText(8109)},
                                {L"_Height", bpqText(8110)},
                                {L"_Area", bpqText(8111)},
                                {L"_VOBArea", bpqText(8112)},
                                {L"_Volume", bpqText(8113)},
                                {L"_VOBVolume", bpqText(8114)},
                                {L"_InnerReveal", bpqText(8115)},
                                {L"_OuterReveal", bpqText(8116)},
                                {L"_WPTotalPerPlies", bpqText(8190)},
                                {L"_WPTotalPerEnt", bpqText(8296)},
                                {L"_TotalPriceCumulated", bpqText(8297)}};
    QzUiTTable* detailed = nullptr;
    if (!beginSheet(8001, 8050, node, switches, columns, true, detailed)) return;
    detailed->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key :
         {L"_Width", L"_Length", L"_Height", L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"})
        detailed->setColumnPrecision(key, lengthPrecision());
    for (const wchar_t* key : {L"_Area", L"_InnerReveal", L"_OuterReveal"})
        detailed->setColumnPrecision(key, areaPrecision());
    detailed->setColumnPrecision(L"_Volume", volumePrecision());
    writeWallPlyRows(detailed, node);

    // The standard sheet: its nine columns whatever the switches say, no
    // template letters; its property-set columns come with the rows.
    JnUiSheetEntry entry;
    entry.filled = true;
    QzUiTTable* standard = sheetTable(bpqText(8002), entry);
    standard->clear();
    standard->setLabel(bpqText(8050));
    const NameSet fixed = {L"_Story", L"_Ply",  L"_ID",     L"_Style",        L"_Number",
                           L"_Notes", L"_Area", L"_Volume", L"_WPTotalPerEnt"};
    addColumns(standard, fixed, columns);
    standard->setColumnPrecision(L"_Number", 0.0);
    standard->setColumnPrecision(L"_Area", areaPrecision());
    standard->setColumnPrecision(L"_Volume", volumePrecision());
    // A price is a figure a spreadsheet adds, as on the detailed sheet.
    standard->setColumnPrecision(L"_WPTotalPerEnt", lengthPrecision());
    writeWallPlyRows(standard, node);
}

void JnUiBPQOutput::writeWallPlyRows(QzUiTTable* table, QzAttrNode* node) {
    const CString yes = bpqText(8192);
    const CString no = bpqText(8193);
    BpqPlyScheme scheme;
    scheme.totalStyleText = bpqText(8175);
    scheme.sumKeys[0] = L"_Area";
    scheme.sumKeys[1] = L"_Volume";
    scheme.sumKeys[2] = L"_InnerReveal";
    scheme.sumKeys[3] = L"_OuterReveal";
    scheme.sumKeys[6] = L"_WPTotalPerPlies";
    scheme.plyNumberFromOne = true;
    scheme.framedSheetTotal = true;
    scheme.subAreaLeaf = [&](BpqSubAreaLeaf& leaf) {
        const CString& key = leaf.key;
        if (key == L"_VOBArea" || key == L"_VOBVolume") {
            const bool on = bpqBool(leaf.value);
            (key == L"_VOBArea" ? leaf.vobArea : leaf.vobVolume) = on;
            leaf.value = _variant_t((on ? yes : no).GetString());
        } else if (key == L"_Area" || key == L"_Volume") {
            const bool area = key == L"_Area";
            double v = bpqDouble(leaf.value);
            if (leaf.subtract) {
                v = -v;
                leaf.value = _variant_t(v);
            }
            bool& counts = area ? leaf.areaCounts : leaf.volumeCounts;
            if (leaf.subAreaIndex == 0 && v == 0.0) counts = false;
            leaf.countOrMark(area ? 0 : 1, v, counts && (area ? leaf.vobArea : leaf.vobVolume));
        } else if (key == L"_InnerReveal" || key == L"_OuterReveal") {
            leaf.addToSum(key == L"_InnerReveal" ? 2 : 3, bpqDouble(leaf.value));
        } else if (key == L"_WPTotalPerPlies") {
            const double v = bpqDouble(leaf.value);
            leaf.addPlyPrice(6, v);
            leaf.subAreaRow.setCell(key, QzUiTCell(leaf.value));
            return BpqCellPlace::None;
        } else if (key == L"_Material" || key == L"_RefurbishState") {
            return BpqCellPlace::PlyAndSubArea;
        }
        return BpqCellPlace::SubArea;
    };
    bpqWritePlyRows(*this, table, node, scheme);
}
