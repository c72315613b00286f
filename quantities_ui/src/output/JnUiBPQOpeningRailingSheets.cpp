// The opening and railing sheets. Openings are grouped below a story by their
// shape, named from a fixed table and decorated with the refurbishment state
// and the reuse mark; their recess type becomes a text. Railings follow the
// common grouping; their story totals are complex rows but for the last one.
#include "JnUiBPQRows.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

BpqRefurbishDecoration::BpqRefurbishDecoration(ZevaIfRefurbish* service) : mService(service) {
    if (mService == nullptr) return;
    mService->getRefurbishAffixes(mPrefixFirst[0], mPrefixFirst[1], mPrefixFirst[2], mPrefix[0], mPrefix[1], mPrefix[2],
                                  mSuffix[0], mSuffix[1], mSuffix[2], 0);
    mReusedMark = JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesDb", 8252);
}

CString BpqRefurbishDecoration::apply(const CString& name, const KvDbObjectId& id) const {
    if (mService == nullptr) return name;
    CString label = name;
    // States 1 (existing), 0 (demolition) and 2 (new) in the order of the affixes.
    const int state = mService->getRefurbishState(id, 0);
    const int index = state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : -1;
    if (index >= 0) label = mPrefixFirst[index] ? mPrefix[index] + label : label + mSuffix[index];
    if (mService->isReusedObject(id)) label += mReusedMark;
    return label;
}

void JnUiBPQOutput::writeOpeningSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeOpeningSheet", QzQntEntityType::kOpening, node, switches);
    const ColumnList columns = {
        {L"_Story", bpqText(8100)},  {L"_Shape", bpqText(8158)},         {L"_Number", bpqText(8102)},
        {L"_ID", bpqText(8104)},     {L"_RecessType", bpqText(8159)},    {L"_RefurbishState", bpqText(8293)},
        {L"_Notes", bpqText(8107)},  {L"_Width", bpqText(8108)},         {L"_Height", bpqText(8110)},
        {L"_Rise", bpqText(8124)},   {L"_Depth", bpqText(8160)},         {L"_Area", bpqText(8111)},
        {L"_Volume", bpqText(8113)}, {L"_Circumference", bpqText(8147)}, {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8007, 8053, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Width", L"_Height", L"_Rise", L"_Depth", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    std::vector<CString> shapes;
    for (unsigned k = 0; k <= 14; ++k) shapes.push_back(bpqText(8194 + k));
    auto recess = [](short code) -> CString {
        switch (code) {
        case -1: return CString();
        case 0: return bpqText(8209);
        case 1: return bpqText(8210);
        case 4: return bpqText(8213);
        case 5: return bpqText(8214);
        default: return CString(L"???");
        }
    };
    const BpqRefurbishDecoration decoration(queryIfRefurbish());
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8170);
    grouping.groupKey = L"_Shape";
    grouping.summedKeys = {L"_Area", L"_Volume", L"_Circumference", L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    grouping.plainGroupName = [&](QzAttrLeaf& entity) {
        const short code = bpqShort(entity.value());
        return code >= 0 && code < static_cast<short>(shapes.size()) ? shapes[static_cast<size_t>(code)] : CString();
    };
    grouping.decorate = [&](QzAttrLeaf& entity, const CString& plain) {
        return decoration.apply(plain, entity.id().getId());
    };
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow&, JnUiBPQGrouping::Levels&) {
        if (leaf.key() != L"_RecessType") return false;
        value = _variant_t(recess(bpqShort(leaf.value())).GetString());
        return true;
    };
    writeGroupedRows(table, node, grouping);
}

void JnUiBPQOutput::writeRailingSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeRailingSheet", QzQntEntityType::kRailing, node, switches);
    const ColumnList columns = {
        {L"_Story", bpqText(8100)},          {L"_Style", bpqText(8101)},    {L"_Number", bpqText(8102)},
        {L"_Description", bpqText(8103)},    {L"_Material", bpqText(8117)}, {L"_ID", bpqText(8104)},
        {L"_RefurbishState", bpqText(8293)}, {L"_Notes", bpqText(8107)},    {L"_Width", bpqText(8108)},
        {L"_Length", bpqText(8109)},         {L"_Height", bpqText(8110)},   {L"_Area", bpqText(8111)},
        {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8020, 8063, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Width", L"_Length", L"_Height", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    JnUiBPQGrouping grouping;
    grouping.styleTotalText = bpqText(8275);
    grouping.summedKeys = {L"_Area", L"_WPTotalPerEnt"};
    grouping.sheetFromStoryTotals = true;
    grouping.complexStoryTotals = true;
    grouping.framedSheetTotal = true;
    writeGroupedRows(table, node, grouping);
}
