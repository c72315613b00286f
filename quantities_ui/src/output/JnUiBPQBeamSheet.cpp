// The beam sheet: beams grouped by story and style, each followed by its
// sub-areas; a subtracted sub-area shows "-" and negates its free surface and
// girthed area, the other surfaces keep their sign.
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"

void JnUiBPQOutput::writeBeamSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    auto beamText = [](unsigned id) { return moduleText(L"ZevaQuantitiesUi", id); };
    prepare(L"writeBeamSheet", QzQntEntityType::kBeam, node, switches);
    const ColumnList columns = {{L"_Story", beamText(8100)},
                                {L"_Style", beamText(8139)},
                                {L"_Number", beamText(8102)},
                                {L"_Description", beamText(8103)},
                                {L"_Material", beamText(8117)},
                                {L"_ID", beamText(8104)},
                                {L"_RefurbishState", beamText(8293)},
                                {L"_SubArea", beamText(8105)},
                                {L"_Operator", beamText(8106)},
                                {L"_Notes", beamText(8107)},
                                {L"_A", beamText(8140)},
                                {L"_B", beamText(8141)},
                                {L"_C", beamText(8142)},
                                {L"_Height", beamText(8110)},
                                {L"_FreeSurface", beamText(8143)},
                                {L"_UpperFace", beamText(8144)},
                                {L"_Volume", beamText(8113)},
                                {L"_GirthedArea", beamText(8145)},
                                {L"_FrontFaces", beamText(8146)},
                                {L"_Circumference", beamText(8147)},
                                {L"_WPTotalPerEnt", beamText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8011, 8055, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_A", L"_B", L"_C", L"_Height", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    for (const wchar_t* key : {L"_FreeSurface", L"_UpperFace", L"_GirthedArea", L"_FrontFaces"})
        table->setColumnPrecision(key, areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    JnUiBPQGrouping grouping;
    grouping.styleTotalText = beamText(8167);
    grouping.summedKeys = {L"_FreeSurface", L"_UpperFace",     L"_Volume",       L"_GirthedArea",
                           L"_FrontFaces",  L"_Circumference", L"_WPTotalPerEnt"};
    grouping.sumEntityLeaves = false;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t&, QzUiTComplexRow& beamRow, JnUiBPQGrouping::Levels& levels) {
        if (leaf.key() != L"_SubArea") return false;
        writeSignedSubArea(table, leaf.getNode(), beamRow, levels, {L"_FreeSurface", L"_GirthedArea"},
                           {L"_UpperFace", L"_Volume", L"_FrontFaces", L"_Circumference"});
        return true;
    };
    writeGroupedRows(table, node, grouping);
}
