// The slab and roof-slab sheets: slabs with their plies and sub-areas, and ply
// totals per style group, story and sheet. A sub-area whose id reads below 1
// stands for no measured part of the slab: its side area and circumference
// (on roof slabs also its ply price) show "---" and add nothing; an id of 0
// also hides the thickness. Subtracted sub-areas show their surfaces and
// volume negated; on slabs these count only under VOB, and one that VOB leaves
// out shows "---".
#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace {

// The signed value of a surface or volume of a sub-area.
double signedAmount(BpqSubAreaLeaf& leaf) {
    double v = bpqDouble(leaf.value);
    if (leaf.subtract) {
        v = -v;
        leaf.value = _variant_t(v);
    }
    return v;
}

// Side areas and circumferences count only for a measured sub-area.
bool measured(BpqSubAreaLeaf& leaf) {
    if (leaf.idNumber >= 1) return true;
    leaf.value = _variant_t(L"---");
    return false;
}

} // namespace

void JnUiBPQOutput::writeSlabSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeSlabSheet", QzQntEntityType::kSlab, node, switches);
    const ColumnList columns = {{L"_Story", bpqText(8100)},
                                {L"_Style", bpqText(8148)},
                                {L"_Number", bpqText(8102)},
                                {L"_Description", bpqText(8103)},
                                {L"_Ply", bpqText(8118)},
                                {L"_Material", bpqText(8117)},
                                {L"_ID", bpqText(8104)},
                                {L"_RefurbishState", bpqText(8293)},
                                {L"_SubArea", bpqText(8105)},
                                {L"_Operator", bpqText(8106)},
                                {L"_Notes", bpqText(8107)},
                                {L"_Thickness", bpqText(8132)},
                                {L"_Surface", bpqText(8125)},
                                {L"_VOBSurface", bpqText(8149)},
                                {L"_Volume", bpqText(8113)},
                                {L"_VOBVolume", bpqText(8114)},
                                {L"_SideArea", bpqText(8150)},
                                {L"_Circumference", bpqText(8147)},
                                {L"_WPTotalPerPlies", bpqText(8190)},
                                {L"_WPTotalPerEnt", bpqText(8296)},
                                {L"_TotalPriceCumulated", bpqText(8297)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8013, 8056, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key :
         {L"_Thickness", L"_Circumference", L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"})
        table->setColumnPrecision(key, lengthPrecision());
    for (const wchar_t* key : {L"_Surface", L"_SideArea"}) table->setColumnPrecision(key, areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    const CString yes = bpqText(8192);
    const CString no = bpqText(8193);
    BpqPlyScheme scheme;
    scheme.totalStyleText = bpqText(8168);
    scheme.sumKeys[0] = L"_Surface";
    scheme.sumKeys[1] = L"_Volume";
    scheme.sumKeys[2] = L"_SideArea";
    scheme.sumKeys[3] = L"_Circumference";
    scheme.sumKeys[6] = L"_WPTotalPerPlies";
    scheme.subAreaLeaf = [&](BpqSubAreaLeaf& leaf) {
        const CString& key = leaf.key;
        if (key == L"_VOBSurface" || key == L"_VOBVolume") {
            const bool on = bpqBool(leaf.value);
            (key == L"_VOBSurface" ? leaf.vobArea : leaf.vobVolume) = on;
            leaf.value = _variant_t((on ? yes : no).GetString());
        } else if (key == L"_Surface") {
            const double v = signedAmount(leaf);
            leaf.countOrMark(0, v, leaf.vobArea);
        } else if (key == L"_Volume") {
            const double v = signedAmount(leaf);
            leaf.countOrMark(1, v, leaf.vobVolume);
        } else if (key == L"_SideArea" || key == L"_Circumference") {
            if (measured(leaf)) leaf.addToSum(key == L"_SideArea" ? 2 : 3, bpqDouble(leaf.value));
        } else if (key == L"_WPTotalPerPlies") {
            const double v = bpqDouble(leaf.value);
            leaf.addPlyPrice(6, v);
            leaf.subAreaRow.setCell(key, QzUiTCell(leaf.value));
            return BpqCellPlace::None;
        } else if (key == L"_ID") {
            leaf.idNumber = bpqLeadingInteger(bpqValueText(leaf.value));
        } else if (key == L"_Thickness") {
            if (leaf.idNumber == 0) leaf.value = _variant_t(L"---");
        } else if (key == L"_Material" || key == L"_RefurbishState") {
            return BpqCellPlace::Ply;
        }
        return BpqCellPlace::SubArea;
    };
    bpqWritePlyRows(*this, table, node, scheme);
}

void JnUiBPQOutput::writeRoofSlabSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeRoofSlabSheet", QzQntEntityType::kRoofSlab, node, switches);
    const ColumnList columns = {{L"_Story", bpqText(8100)},
                                {L"_Style", bpqText(8294)},
                                {L"_Number", bpqText(8102)},
                                {L"_Description", bpqText(8103)},
                                {L"_Angle", bpqText(8127)},
                                {L"_Elevation", bpqText(8128)},
                                {L"_RidgeHeight", bpqText(8129)},
                                {L"_Extension", bpqText(8130)},
                                {L"_Ply", bpqText(8118)},
                                {L"_Material", bpqText(8117)},
                                {L"_ID", bpqText(8104)},
                                {L"_SubArea", bpqText(8105)},
                                {L"_Operator", bpqText(8106)},
                                {L"_RefurbishState", bpqText(8293)},
                                {L"_Notes", bpqText(8107)},
                                {L"_Thickness", bpqText(8132)},
                                {L"_Surface", bpqText(8125)},
                                {L"_ExteriorSurface", bpqText(8137)},
                                {L"_InteriorSurface", bpqText(8138)},
                                {L"_Volume", bpqText(8113)},
                                {L"_SideArea", bpqText(8150)},
                                {L"_Circumference", bpqText(8147)},
                                {L"_WPTotalPerPlies", bpqText(8190)},
                                {L"_WPTotalPerEnt", bpqText(8296)},
                                {L"_TotalPriceCumulated", bpqText(8297)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8022, 8072, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Angle", L"_Elevation", L"_RidgeHeight", L"_Extension", L"_Thickness",
                               L"_Circumference", L"_WPTotalPerPlies", L"_WPTotalPerEnt", L"_TotalPriceCumulated"})
        table->setColumnPrecision(key, lengthPrecision());
    for (const wchar_t* key : {L"_Surface", L"_ExteriorSurface", L"_InteriorSurface", L"_SideArea"})
        table->setColumnPrecision(key, areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    BpqPlyScheme scheme;
    scheme.totalStyleText = bpqText(8295);
    const wchar_t* const keys[7] = {L"_Surface",         L"_Volume",          L"_SideArea",       L"_Circumference",
                                    L"_ExteriorSurface", L"_InteriorSurface", L"_WPTotalPerPlies"};
    for (int i = 0; i < 7; ++i) scheme.sumKeys[i] = keys[i];
    scheme.priceOfferOnPlyRow = true;
    scheme.subAreaLeaf = [&](BpqSubAreaLeaf& leaf) {
        const CString& key = leaf.key;
        if (key == L"_Surface" || key == L"_Volume" || key == L"_ExteriorSurface" || key == L"_InteriorSurface") {
            const int index = key == L"_Surface" ? 0 : key == L"_Volume" ? 1 : key == L"_ExteriorSurface" ? 4 : 5;
            leaf.addToSum(index, signedAmount(leaf));
        } else if (key == L"_SideArea" || key == L"_Circumference") {
            if (measured(leaf)) leaf.addToSum(key == L"_SideArea" ? 2 : 3, bpqDouble(leaf.value));
        } else if (key == L"_WPTotalPerPlies") {
            if (measured(leaf)) {
                const double v = bpqDouble(leaf.value);
                leaf.addPlyPrice(6, v);
            }
            leaf.plyRow.setCell(key, QzUiTCell(leaf.value));
        } else if (key == L"_ID") {
            leaf.idNumber = bpqLeadingInteger(bpqValueText(leaf.value));
        } else if (key == L"_Thickness") {
            if (leaf.idNumber == 0) leaf.value = _variant_t(L"---");
        } else if (key == L"_Angle" || key == L"_Elevation" || key == L"_RidgeHeight" || key == L"_Extension") {
            return BpqCellPlace::Entity;
        } else if (key == L"_Material" || key == L"_RefurbishState") {
            return BpqCellPlace::Ply;
        }
        return BpqCellPlace::SubArea;
    };
    bpqWritePlyRows(*this, table, node, scheme);
}
