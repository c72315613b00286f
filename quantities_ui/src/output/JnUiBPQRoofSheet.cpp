// The roof sheet: roofs without story or style level, ordered by shape, each
// with its sub-areas. A roof's geometry shows only in its first sub-area, and
// only its edge lengths are summed; shapes 6 and 10 have no edge lengths.
// Groups of roofs of one (decorated) shape get a total row, all roofs one more.
#include "JnUiBPQRows.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"

namespace {

const wchar_t* const kEdgeKeys[5] = {L"_EaveLength", L"_GableLength", L"_RidgeLength", L"_HipRafterLength",
                                     L"_LengthValley"};
const wchar_t* const kSurfaceKeys[4] = {L"_ExteriorSurface", L"_InteriorSurface", L"_Volume", L"_WPTotalPerEnt"};

struct RoofTotals {
    std::map<CString, double> sums;
    std::map<CString, double> workPositions;
};

bool isEdgeKey(const CString& key) {
    for (const wchar_t* edge : kEdgeKeys)
        if (key == edge) return true;
    return false;
}

} // namespace

void JnUiBPQOutput::writeRoofSheet(QzAttrNode* node, const JnUiRangeInfoList& switches) {
    prepare(L"writeRoofSheet", QzQntEntityType::kRoof, node, switches);
    const ColumnList columns = {{L"_Shape", bpqText(8126)},           {L"_ID", bpqText(8104)},
                                {L"_RefurbishState", bpqText(8293)},  {L"_SubArea", bpqText(8105)},
                                {L"_Operator", bpqText(8106)},        {L"_Material", bpqText(8117)},
                                {L"_Notes", bpqText(8107)},           {L"_Angle", bpqText(8127)},
                                {L"_Elevation", bpqText(8128)},       {L"_RidgeHeight", bpqText(8129)},
                                {L"_Extension", bpqText(8130)},       {L"_GableExtension", bpqText(8131)},
                                {L"_Thickness", bpqText(8132)},       {L"_Volume", bpqText(8113)},
                                {L"_GableLength", bpqText(8254)},     {L"_EaveLength", bpqText(8133)},
                                {L"_RidgeLength", bpqText(8134)},     {L"_HipRafterLength", bpqText(8135)},
                                {L"_LengthValley", bpqText(8136)},    {L"_ExteriorSurface", bpqText(8137)},
                                {L"_InteriorSurface", bpqText(8138)}, {L"_WPTotalPerEnt", bpqText(8296)}};
    QzUiTTable* table = nullptr;
    // The roof tree has no story level: its property sets sit below the roofs.
    if (!beginSheet(8015, 8057, node, switches, columns, false, table)) return;
    for (const wchar_t* key :
         {L"_Elevation", L"_RidgeHeight", L"_Extension", L"_GableExtension", L"_Thickness", L"_GableLength",
          L"_EaveLength", L"_RidgeLength", L"_HipRafterLength", L"_LengthValley", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    for (const wchar_t* key : {L"_ExteriorSurface", L"_InteriorSurface"})
        table->setColumnPrecision(key, areaPrecision());
    table->setColumnPrecision(L"_Volume", volumePrecision());

    // The form's name as the take-off's descriptions and the bills print it.
    auto shapeName = [](short code) { return QzQntRoofData::formName(code); };
    const CString groupLabel = bpqText(8173);
    const CString allLabel = bpqText(8174);
    const BpqRefurbishDecoration decoration(queryIfRefurbish());

    sortChildrenByNumber(node);
    RoofTotals group, all;
    auto noEdges = [](short code) { return code == 6 || code == 10; };
    short previousCode = bpqShort(node->child(0)->value());
    CString lastShape = shapeName(previousCode);
    auto totalsRow = [&](const CString& label, const RoofTotals& totals, bool edges, bool framed) {
        auto* row = new QzUiTFootnoteRow(label, table, L"_Shape", nullptr);
        if (framed) row->setBorderAround(true);
        auto sum = [&](const wchar_t* key) {
            auto it = totals.sums.find(key);
            return it == totals.sums.end() ? 0.0 : it->second;
        };
        if (edges)
            for (const wchar_t* key : kEdgeKeys) row->addCell(key, QzUiTCell(_variant_t(sum(key))));
        for (const wchar_t* key : kSurfaceKeys) row->addCell(key, QzUiTCell(_variant_t(sum(key))));
        for (const auto& [key, s] : totals.workPositions) row->addCell(key, QzUiTCell(_variant_t(s)));
        table->addRow(row);
    };
    auto add = [&](const CString& key, double v) {
        const double shown = bpqShown(*table, key, v);
        group.sums[key] += shown;
        all.sums[key] += shown;
    };

    for (int r = 0; r < node->childCount(); ++r) {
        QzAttrNode* roof = node->child(r)->getNode();
        if (roof == nullptr) continue;
        const short code = bpqShort(roof->value());
        CString label = shapeName(code);
        const bool joins = lastShape == label;
        label = decoration.apply(label, roof->id().getId());
        if (joins) lastShape = label;
        if (lastShape != label) {
            totalsRow(groupLabel, group, !noEdges(previousCode), false);
            group = RoofTotals();
            lastShape = label;
        }
        previousCode = code;
        auto* roofRow = new QzUiTComplexRow(label, table, L"_Shape", nullptr);
        roofRow->setBorderAround(true);
        table->addRow(roofRow);
        bool firstSubArea = true;
        for (int i = 0; i < roof->childCount(); ++i) {
            QzAttrLeaf* child = roof->child(i);
            const CString& key = child->key();
            roofRow->addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(L"")));
            if (key == L"_PropertySets") {
                addPropertySetColumns(table, child->getNode(), roofRow, false);
                continue;
            }
            if (key != L"_SubArea") {
                roofRow->addCell(key, QzUiTCell(child->value()));
                if (key == L"_WPTotalPerEnt") {
                    const double v = bpqDouble(child->value());
                    add(key, v);
                    roofRow->setCell(key, QzUiTCell(_variant_t(v)));
                } else if (isWorkPositionKey(key)) {
                    const double v = bpqShown(*table, key, bpqDouble(child->value()));
                    addTotals(group.workPositions, {{key, v}});
                    addTotals(all.workPositions, {{key, v}});
                }
                continue;
            }
            QzAttrNode* subArea = child->getNode();
            if (subArea == nullptr) continue;
            const bool first = firstSubArea;
            firstSubArea = false;
            auto* row = new QzUiTSimpleRow(bpqValueText(subArea->value()), table, L"_SubArea", roofRow);
            bool subtract = false;
            for (int k = 0; k < subArea->childCount(); ++k) {
                QzAttrLeaf* leaf = subArea->child(k);
                const CString& leafKey = leaf->key();
                _variant_t value(leaf->value());
                if (isEdgeKey(leafKey)) {
                    if (noEdges(code) || !first) value = _variant_t(L"---");
                    else add(leafKey, bpqDouble(value));
                } else if (leafKey == L"_Operator") {
                    subtract = bpqBool(value);
                    value = _variant_t(subtract ? L"-" : L"+");
                } else if (leafKey == L"_InteriorSurface" || leafKey == L"_ExteriorSurface" || leafKey == L"_Volume") {
                    double v = bpqDouble(value);
                    if (subtract) {
                        v = -v;
                        value = _variant_t(v);
                    }
                    add(leafKey, v);
                } else if (leafKey == L"_Angle" || leafKey == L"_RidgeHeight" || leafKey == L"_Thickness" ||
                           leafKey == L"_Elevation") {
                    if (!first) value = _variant_t(L"---");
                } else if (leafKey == L"_Extension" || leafKey == L"_GableExtension") {
                    if (!first || noEdges(code)) value = _variant_t(L"---");
                }
                row->addCell(leafKey, QzUiTCell(value));
            }
        }
    }
    totalsRow(groupLabel, group, !noEdges(previousCode), false);
    totalsRow(allLabel, all, true, true);
}
