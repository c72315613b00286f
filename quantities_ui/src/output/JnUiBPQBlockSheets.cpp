// The block, 2D-element and multi-view block sheets. Their records carry
// multi-line texts (detail components, block attributes), one line per
// component or attribute; such a text becomes sub-rows under the record's row.
// Blocks and elements have no story level and a free-notes column outside the
// template's column list.
#include <algorithm>
#include <map>
#include <memory>

#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace {

// The totals of a sheet without levels.
struct SheetSums {
    int count = 0;
    double length = 0.0, area = 0.0, price = 0.0;
    std::map<CString, double> workPositions;
};

// The counted and priced leaves of a record of a sheet without levels.
void sumRecordLeaf(QzAttrLeaf& leaf, QzUiTComplexRow& row, SheetSums& sums) {
    const CString& key = leaf.key();
    if (key == L"_Number") {
        sums.count += bpqConverted<int>(leaf.value(), VT_I4);
    } else if (key == L"_WPTotalPerEnt") {
        double v = bpqDouble(leaf.value());
        if (row.getTable() != nullptr) v = bpqShown(*row.getTable(), key, v);
        sums.price += v;
        row.setCell(key, QzUiTCell(_variant_t(v)));
    } else if (JnUiBPQOutput::isWorkPositionKey(key)) {
        double v = bpqDouble(leaf.value());
        if (row.getTable() != nullptr) v = bpqShown(*row.getTable(), key, v);
        JnUiQuantitiesOutput::addTotals(sums.workPositions, {{key, v}});
    }
}

} // namespace

std::vector<CString> JnUiBPQOutput::splitLines(const CString& text) { return splitAt(text, L'\n'); }

bool BpqMultiLineRows::handle(const CString& key, const VARIANT& value, bool components, bool attributes) {
    if (components && (key == L"_DtlCompName" || key == L"_DtlCompValue")) {
        this->components(key, bpqValueText(value));
        return true;
    }
    if (attributes && (key == L"_AttTag" || key == L"_AttPrompt" || key == L"_AttValue")) {
        this->attributes(key, bpqValueText(value));
        return true;
    }
    return false;
}

void BpqMultiLineRows::components(const CString& key, const CString& text) {
    const std::vector<CString> lines = JnUiBPQOutput::splitLines(text);
    if (lines.size() < 2) {
        mRecord.addCell(key, QzUiTCell(_variant_t(text.GetString())));
        return;
    }
    static const CString headingA = bpqText(8286);
    static const CString headingB = bpqText(8289);
    const bool names = key == L"_DtlCompName";
    for (size_t i = 0; i < lines.size(); ++i) {
        QzUiTSimpleRow* target = nullptr;
        if (names) {
            CString subKey;
            subKey.Format(L"%s_%d", key.GetString(), static_cast<int>(i));
            target = new QzUiTSimpleRow(L"", mTable, subKey, &mRecord);
            mComponents.push_back(target);
        } else if (i < mComponents.size()) {
            target = mComponents[i];
        } else {
            continue; // a value line without a name row
        }
        QzUiTCell cell(_variant_t(lines[i].GetString()));
        if (lines[i] == headingA || lines[i] == headingB) {
            cell.getStyle().setBold(true);
            cell.getStyle().setHorzSpan(1);
        }
        target->addCell(key, cell);
    }
}

void BpqMultiLineRows::attributes(const CString& key, const CString& text) {
    std::vector<CString> lines = JnUiBPQOutput::splitLines(text);
    const bool tags = key == L"_AttTag";
    if (!tags) {
        // Prompts and values cover exactly the rows the tags made.
        while (lines.size() < mAttributes.size()) lines.push_back(L" ");
        if (lines.size() > mAttributes.size()) lines.resize(mAttributes.size());
    }
    if (lines.empty()) {
        mRecord.addCell(key, QzUiTCell(_variant_t(text.GetString())));
        return;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        QzUiTSimpleRow* target = nullptr;
        if (tags) {
            CString subKey;
            subKey.Format(L"%s_%d", key.GetString(), static_cast<int>(i));
            target = new QzUiTSimpleRow(L"", mTable, subKey, &mRecord);
            mAttributes.push_back(target);
        } else {
            target = mAttributes[i];
        }
        target->addCell(key, QzUiTCell(_variant_t(lines[i].GetString())));
    }
}

void JnUiBPQOutput::writeBlockSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeBlockSheet", QzQntEntityType::kBlock, node, switches);
    const ColumnList columns = {{L"_Block", bpqText(8119)},       {L"_Number", bpqText(8102)},
                                {L"_ID", bpqText(8104)},          {L"_RefurbishState", bpqText(8293)},
                                {L"_DtlCompName", bpqText(8281)}, {L"_DtlCompValue", bpqText(8282)},
                                {L"_AttTag", bpqText(8283)},      {L"_AttPrompt", bpqText(8284)},
                                {L"_AttValue", bpqText(8285)},    {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8018, 8060, node, switches, columns, false, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    table->setColumnPrecision(L"_WPTotalPerEnt", lengthPrecision());
    table->addColumn(new QzUiTSimpleColumn(L"_FreeNotes", bpqText(8120)));

    SheetSums sums;
    for (int r = 0; r < node->childCount(); ++r) {
        QzAttrLeaf* record = node->child(r);
        auto* row = new QzUiTComplexRow(bpqValueText(record->value()), table, record->key(), nullptr);
        table->addRow(row);
        row->addCell(L"_FreeNotes", QzUiTCell(_variant_t(L"")));
        QzAttrNode* recordNode = record->getNode();
        if (recordNode == nullptr) continue;
        BpqMultiLineRows lines(table, *row);
        for (int i = 0; i < recordNode->childCount(); ++i) {
            QzAttrLeaf* leaf = recordNode->child(i);
            row->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(L"")));
            if (leaf->key() == L"_PropertySets") {
                addPropertySetColumns(table, leaf->getNode(), row, false);
                continue;
            }
            sumRecordLeaf(*leaf, *row, sums);
            if (!lines.handle(leaf->key(), leaf->value(), true, true))
                row->addCell(leaf->key(), QzUiTCell(leaf->value()));
        }
    }
    auto* total = new QzUiTFootnoteRow(bpqText(8162), table, L"_Block", nullptr);
    total->addCell(L"_Number", QzUiTCell(_variant_t(static_cast<long>(sums.count))));
    total->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(sums.price)));
    for (const auto& [key, sum] : sums.workPositions) total->addCell(key, QzUiTCell(_variant_t(sum)));
    table->addRow(total);
}

void JnUiBPQOutput::writeElementSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeElementSheet", QzQntEntityType::k2dElement, node, switches);
    const ColumnList columns = {
        {L"_Type", bpqText(8122)},         {L"_Number", bpqText(8102)},         {L"_ID", bpqText(8104)},
        {L"_Description", bpqText(8103)},  {L"_RefurbishState", bpqText(8293)}, {L"_Length", bpqText(8109)},
        {L"_Area", bpqText(8111)},         {L"_DtlCompName", bpqText(8281)},    {L"_DtlCompValue", bpqText(8282)},
        {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8019, 8061, node, switches, columns, false, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    table->setColumnPrecision(L"_Length", lengthPrecision());
    table->setColumnPrecision(L"_WPTotalPerEnt", lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());
    table->addColumn(new QzUiTSimpleColumn(L"_FreeNotes", bpqText(8120)));
    CString typeTexts[6];
    for (unsigned k = 0; k < 6; ++k) typeTexts[k] = bpqText(8256 + k);

    sortChildrenByNumber(node);
    SheetSums sums;
    for (int r = 0; r < node->childCount(); ++r) {
        QzAttrLeaf* record = node->child(r);
        const short code = bpqShort(record->value());
        if (code < 0 || code > 5) continue; // an element type without a text is left out
        auto* row = new QzUiTComplexRow(typeTexts[code], table, L"_Type", nullptr);
        table->addRow(row);
        row->addCell(L"_FreeNotes", QzUiTCell(_variant_t(L"")));
        QzAttrNode* recordNode = record->getNode();
        if (recordNode == nullptr) continue;
        BpqMultiLineRows lines(table, *row);
        for (int i = 0; i < recordNode->childCount(); ++i) {
            QzAttrLeaf* leaf = recordNode->child(i);
            const CString& key = leaf->key();
            row->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(L"")));
            if (key == L"_PropertySets") {
                addPropertySetColumns(table, leaf->getNode(), row, false);
                continue;
            }
            sumRecordLeaf(*leaf, *row, sums);
            if (key == L"_Length") sums.length += bpqShown(*table, key, bpqDouble(leaf->value()));
            if (key == L"_Area") sums.area += bpqShown(*table, key, bpqDouble(leaf->value()));
            if (!lines.handle(key, leaf->value(), true, false)) row->addCell(key, QzUiTCell(leaf->value()));
        }
    }
    auto* total = new QzUiTFootnoteRow(bpqText(8164), table, L"_Type", nullptr);
    total->addCell(L"_Number", QzUiTCell(_variant_t(static_cast<long>(sums.count))));
    total->addCell(L"_Length", QzUiTCell(_variant_t(sums.length)));
    total->addCell(L"_Area", QzUiTCell(_variant_t(sums.area)));
    total->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(sums.price)));
    for (const auto& [key, sum] : sums.workPositions) total->addCell(key, QzUiTCell(_variant_t(sum)));
    table->addRow(total);
}

void JnUiBPQOutput::writeMultiViewBlockSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeMultiViewBlockSheet", QzQntEntityType::kMvBlock, node, switches);
    const ColumnList columns = {
        {L"_Story", bpqText(8100)},    {L"_MVBlock", bpqText(8121)},      {L"_Number", bpqText(8102)},
        {L"_ID", bpqText(8104)},       {L"_Description", bpqText(8103)},  {L"_RefurbishState", bpqText(8293)},
        {L"_Notes", bpqText(8107)},    {L"_AttTag", bpqText(8283)},       {L"_AttPrompt", bpqText(8284)},
        {L"_AttValue", bpqText(8285)}, {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8017, 8059, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    table->setColumnPrecision(L"_WPTotalPerEnt", lengthPrecision());

    // The story grouping without a style level: no group totals.
    std::unique_ptr<BpqMultiLineRows> lines;
    QzUiTComplexRow* linesOf = nullptr;
    JnUiBPQGrouping grouping;
    grouping.groupKey = L"_MVBlock";
    grouping.summedKeys = {L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    grouping.styleTotals = [](QzUiTComplexRow&, JnUiBPQLevelTotals&) {};
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow& row, JnUiBPQGrouping::Levels&) {
        if (linesOf != &row) {
            lines = std::make_unique<BpqMultiLineRows>(table, row);
            linesOf = &row;
        }
        if (!lines->handle(leaf.key(), leaf.value(), false, true)) return false;
        value = noCell();
        return true;
    };
    writeGroupedRows(table, node, grouping);
}
