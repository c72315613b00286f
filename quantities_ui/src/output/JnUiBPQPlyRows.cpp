// The rows of the sheets whose entities hold plies and sub-areas (walls, slabs,
// roof slabs): the story and style grouping of every sheet, a ply row per ply
// and a sub-area row per sub-area below each entity, and instead of one total
// row per level a block of ply totals: per ply label in a style group, per
// style and ply label in a story and in the sheet.
#include <map>

#include "JnUiBPQRows.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"

namespace {

using PlyMap = std::map<CString, JnUiQntPlyTotals, JnUiQuantitiesOutput::SheetNameLess>;

} // namespace

int bpqLeadingInteger(const CString& text) {
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t') ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    long long n = 0;
    while (*p >= L'0' && *p <= L'9' && n < 10000000000LL) n = n * 10 + (*p++ - L'0');
    if (n > 2147483647LL) n = 2147483647LL;
    return static_cast<int>(negative ? -n : n);
}

void bpqWritePlyRows(JnUiBPQOutput& output, QzUiTTable* table, QzAttrNode* node, const BpqPlyScheme& scheme) {
    if (table == nullptr || node == nullptr || node->childCount() == 0) return;
    auto text = [](unsigned id) { return JnUiQuantitiesOutput::moduleText(L"ZevaQuantitiesUi", id); };
    const CString plyFormat = text(8222);
    const CString sheetLabel = text(8166);
    PlyMap plyMap, storyPlyMap, totalPlyMap;
    double cumulated = 0.0;
    CString currentStyle;

    // One block of ply-total rows under `parent`; its first row carries the level.
    auto plyBlock = [&](QzUiTComplexRow& parent, PlyMap& plies, const CString& styleText,
                        const JnUiBPQLevelTotals& level) {
        bool first = true;
        for (const auto& [label, totals] : plies) {
            auto* row = new QzUiTFootnoteRow(label, table, L"_Ply", &parent);
            if (first) {
                row->addCell(L"_Style", QzUiTCell(_variant_t(styleText.GetString())));
                row->addCell(L"_Number", QzUiTCell(_variant_t(static_cast<long>(level.count))));
            }
            for (int i = 0; i < 7; ++i)
                if (scheme.sumKeys[i] != nullptr)
                    row->addCell(scheme.sumKeys[i], QzUiTCell(_variant_t(totals.sums[i])));
            for (const auto& [key, sum] : totals.workPositions) row->addCell(key, QzUiTCell(_variant_t(sum)));
            if (first) {
                auto sum = [&](const wchar_t* key) {
                    auto it = level.sums.find(key);
                    return it == level.sums.end() ? 0.0 : it->second;
                };
                row->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(sum(L"_WPTotalPerEnt"))));
                row->addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(sum(L"_TotalPriceCumulated"))));
                for (const auto& [key, s] : level.workPositions) row->addCell(key, QzUiTCell(_variant_t(s)));
            }
            first = false;
        }
        plies.clear();
    };

    auto subArea = [&](QzAttrNode& sa, int index, QzUiTComplexRow& entityRow, QzUiTComplexRow& plyRow,
                       JnUiQntPlyTotals* records[3], int& idNumber, bool& areaCounts, bool& volumeCounts) {
        auto* row = new QzUiTSimpleRow(bpqValueText(sa.value()), table, L"_SubArea", &plyRow);
        bool subtract = false, vobArea = true, vobVolume = true;
        for (int i = 0; i < sa.childCount(); ++i) {
            QzAttrLeaf* leaf = sa.child(i);
            (scheme.priceOfferOnPlyRow ? static_cast<QzUiTGenericRow&>(plyRow) : *row)
                .addCell(L"_WPTotalPerPlies", QzUiTCell(_variant_t(L"")));
            if (leaf == nullptr) continue;
            const CString& key = leaf->key();
            if (index == 0 && key == L"_PlyIndex") continue;
            _variant_t value(leaf->value());
            BpqCellPlace place = BpqCellPlace::SubArea;
            if (key == L"_Operator") {
                subtract = bpqBool(value);
                value = _variant_t(subtract ? L"-" : L"+");
            } else if (JnUiBPQOutput::isPlyWorkPositionKey(key)) {
                const double v = bpqShown(*table, key, bpqDouble(value));
                for (int r = 0; r < 3; ++r) records[r]->workPositions[key] += v;
            } else if (scheme.subAreaLeaf) {
                BpqSubAreaLeaf context{key,          value,    index,   idNumber,  areaCounts,
                                       volumeCounts, subtract, vobArea, vobVolume, {records[0], records[1], records[2]},
                                       cumulated,    plyRow,   *row,    table};
                place = scheme.subAreaLeaf(context);
            }
            const QzUiTCell cell(value);
            switch (place) {
            case BpqCellPlace::SubArea: row->addCell(key, cell); break;
            case BpqCellPlace::Ply: plyRow.addCell(key, cell); break;
            case BpqCellPlace::PlyAndSubArea:
                row->addCell(key, cell);
                plyRow.addCell(key, cell);
                break;
            case BpqCellPlace::Entity: entityRow.addCell(key, cell); break;
            case BpqCellPlace::None: break;
            }
        }
    };

    auto ply = [&](QzAttrNode& plyNode, int index, QzUiTComplexRow& entityRow) {
        unsigned number = static_cast<unsigned>(index + (scheme.plyNumberFromOne ? 1 : 0));
        if (plyNode.childCount() > 0) {
            QzAttrNode* first = plyNode.child(0)->getNode();
            if (first != nullptr && first->childCount() > 0 && first->child(0)->key() == L"_PlyIndex")
                number = static_cast<unsigned>(bpqShort(first->child(0)->value()) + 1);
        }
        CString label;
        label.Format(plyFormat.GetString(), number, bpqValueText(plyNode.value()).GetString());
        auto* plyRow = new QzUiTComplexRow(label, table, L"_Ply", &entityRow);
        // The story and sheet totals show the ply under its style; an object without a style
        // shows the ply alone, not after a blank.
        const CString styled = currentStyle.IsEmpty() ? label : currentStyle + L" " + label;
        JnUiQntPlyTotals* records[3] = {&plyMap[label], &storyPlyMap[styled], &totalPlyMap[styled]};
        int idNumber = 0;
        bool areaCounts = true, volumeCounts = true;
        for (int k = 0; k < plyNode.childCount(); ++k)
            if (QzAttrNode* sa = plyNode.child(k)->getNode())
                subArea(*sa, k, entityRow, *plyRow, records, idNumber, areaCounts, volumeCounts);
    };

    JnUiBPQGrouping grouping;
    grouping.sumEntityLeaves = false;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow& row, JnUiBPQGrouping::Levels&) {
        const CString& key = leaf.key();
        if (key == L"_WPTotalPerEnt") {
            cumulated += bpqShown(*table, key, bpqDouble(leaf.value()));
            return false; // summed and shown as on every sheet
        }
        if (key != L"_Ply") return false;
        if (QzAttrNode* plyNode = leaf.getNode()) {
            currentStyle = row.getLabel();
            ply(*plyNode, output.entityChildIndex(), row);
        }
        value = JnUiBPQOutput::noCell();
        return true;
    };
    grouping.entityDone = [&](QzUiTComplexRow& row, JnUiBPQGrouping::Levels& levels) {
        // The entity's own price and its plies' as their columns show them, so that the
        // cumulated price is the sum of the prices printed beside it.
        cumulated = bpqShown(*table, L"_TotalPriceCumulated", cumulated);
        row.addCell(L"_TotalPriceCumulated", QzUiTCell(_variant_t(cumulated)));
        for (JnUiBPQLevelTotals* level : levels)
            if (level != nullptr) level->sums[L"_TotalPriceCumulated"] += cumulated;
        cumulated = 0.0;
    };
    grouping.styleTotals = [&](QzUiTComplexRow& storyRow, JnUiBPQLevelTotals& style) {
        plyBlock(storyRow, plyMap, scheme.totalStyleText, style);
    };
    grouping.storyTotals = [&](const CString& label, JnUiBPQLevelTotals& story) {
        auto* total = new QzUiTComplexRow(label, table, L"_Story", nullptr);
        table->addRow(total);
        total->setBorderAround(true);
        plyBlock(*total, storyPlyMap, scheme.totalStyleText, story);
    };
    grouping.sheetTotals = [&](JnUiBPQLevelTotals& sheet) {
        auto* total = new QzUiTComplexRow(sheetLabel, table, L"_Story", nullptr);
        table->addRow(total);
        if (scheme.framedSheetTotal) total->setBorderAround(true);
        plyBlock(*total, totalPlyMap, sheetLabel, sheet);
    };
    output.writeGroupedRows(table, node, grouping);
}
