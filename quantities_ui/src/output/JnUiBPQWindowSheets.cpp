// The window and window-assembly sheets: records grouped by story and style
// with count, area, circumference and price totals, each record with its
// sketch. Window rows are unframed; window-assembly rows are framed, show
// "---" as the rise of the second kind, and their sheet totals add up the
// story totals.
#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace {

JnUiQuantitiesOutput::ColumnList windowColumns(unsigned styleCaption) {
    return {{L"_Story", bpqText(8100)},  {L"_Style", bpqText(styleCaption)},  {L"_Number", bpqText(8102)},
            {L"_Sketch", bpqText(8255)}, {L"_Description", bpqText(8103)},    {L"_Material", bpqText(8117)},
            {L"_ID", bpqText(8104)},     {L"_RefurbishState", bpqText(8293)}, {L"_Notes", bpqText(8107)},
            {L"_Width", bpqText(8108)},  {L"_Height", bpqText(8110)},         {L"_Rise", bpqText(8124)},
            {L"_Area", bpqText(8111)},   {L"_Circumference", bpqText(8147)},  {L"_WPTotalPerEnt", bpqText(8296)}};
}

void setWindowPrecisions(QzUiTTable* table, const JnUiQuantitiesOutput& output) {
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Width", L"_Height", L"_Rise", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, output.lengthPrecision());
    table->setColumnPrecision(L"_Area", output.areaPrecision());
}

} // namespace

void JnUiBPQOutput::writeWindowSheet(QzAttrNode* node, const JnUiRangeInfoList& switches, CWnd* window) {
    prepare(L"writeWindowSheet", QzQntEntityType::kWindow, node, switches);
    QzUiTTable* table = nullptr;
    if (!beginSheet(8003, 8051, node, switches, windowColumns(8161), true, table)) return;
    setWindowPrecisions(table, *this);
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8171);
    grouping.summedKeys = {L"_Area", L"_Circumference", L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    // Every record's sketch is rendered, shown or not; the run removes them all.
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow&, JnUiBPQGrouping::Levels&) {
        if (leaf.key() != L"_Sketch") return false;
        value = _variant_t(sketchCell(leaf.value(), window).GetString());
        return true;
    };
    writeGroupedRows(table, node, grouping);
}

void JnUiBPQOutput::writeWindowAssemblySheet(QzAttrNode* node, const JnUiRangeInfoList& switches, CWnd* window) {
    prepare(L"writeWindowAssemblySheet", QzQntEntityType::kWindowAssembly, node, switches);
    QzUiTTable* table = nullptr;
    if (!beginSheet(8064, 8066, node, switches, windowColumns(8263), true, table)) return;
    setWindowPrecisions(table, *this);
    writeWindowAssemblyRows(table, node, window);
}

void JnUiBPQOutput::writeWindowAssemblyRows(QzUiTTable* table, QzAttrNode* node, CWnd* window) {
    bool secondKind = false;
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8265);
    grouping.summedKeys = {L"_Area", L"_Circumference", L"_WPTotalPerEnt"};
    grouping.sheetFromStoryTotals = true;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow&, JnUiBPQGrouping::Levels&) {
        const CString& key = leaf.key();
        if (key == L"_Type") {
            secondKind = bpqBool(leaf.value());
            return false;
        }
        if (key == L"_Sketch") {
            value = _variant_t(sketchCell(leaf.value(), window).GetString());
            return true;
        }
        if (key == L"_Rise" && secondKind) {
            value = _variant_t(L"---");
            return true;
        }
        return false;
    };
    grouping.entityDone = [&](QzUiTComplexRow&, JnUiBPQGrouping::Levels&) { secondKind = false; };
    writeGroupedRows(table, node, grouping);
}
