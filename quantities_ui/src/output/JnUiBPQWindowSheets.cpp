// The window and window-assembly sheets: records grouped by story and style
// with count, area, circumference and price totals, each record with its
// sketch. Window rows are unframed; window-assembly rows are framed, show
// "---" as the rise of the second kind, and their sheet totals add up the
// story totals.
#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace {

CString windowText(unsigned id) { return JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", id); }

JnUiQuantitiesOutput::ColumnList windowColumns(unsigned styleCaption) {
    return {{L"_Story", windowText(8100)},       {L"_Style", windowText(styleCaption)},
            {L"_Number", windowText(8102)},      {L"_Sketch", windowText(8255)},
            {L"_Description", windowText(8103)}, {L"_Material", windowText(8117)},
            {L"_ID", windowText(8104)},          {L"_RefurbishState", windowText(8293)},
            {L"_Notes", windowText(8107)},       {L"_Width", windowText(8108)},
            {L"_Height", windowText(8110)},      {L"_Rise", windowText(8124)},
            {L"_Area", windowText(8111)},        {L"_Circumference", windowText(8147)},
            {L"_WPTotalPerEnt", windowText(8296)}};
}

void setWindowPrecisions(QzUiTTable* table, const JnUiQuantitiesOutput& output) {
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Width", L"_Height", L"_Rise", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, output.lengthPrecision());
    table->setColumnPrecision(L"_Area", output.areaPrecision());
}

} // namespace

void JnUiBPQOutput::writeWindowSheet(QzAttrNode* node, const JnUiRangeInfoList& switches, CWnd* window) {
    prepare(L"writeWindowSheet", 9, node, switches);
    QzUiTTable* table = nullptr;
    if (!beginSheet(8003, 8051, node, switches, windowColumns(8161), true, table)) return;
    setWindowPrecisions(table, *this);
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = windowText(8171);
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
    prepare(L"writeWindowAssemblySheet", 18, node, switches);
    QzUiTTable* table = nullptr;
    if (!beginSheet(8064, 8066, node, switches, windowColumns(8263), true, table)) return;
    setWindowPrecisions(table, *this);
    writeWindowAssemblyRows(table, node, window);
}

void JnUiBPQOutput::writeWindowAssemblyRows(QzUiTTable* table, QzAttrNode* node, CWnd* window) {
    bool secondKind = false;
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = windowText(8265);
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
