// The scheme every building-part sheet writer follows: the sheet set-up, the
// story and style grouping with its total rows, the common entity attributes
// and the sketch cells. The writers add their columns, sums and own leaves.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include "kvbase/transcript.h"

#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "JnUiBPQRows.h"
#include "kvcom/oleauto.h"
#include "kvwin/files.h"

namespace {

bool bpqUnitsLess(const CString& a, const CString& b) {
    const int n = std::min(a.GetLength(), b.GetLength());
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<unsigned>(a[i]) < static_cast<unsigned>(b[i]);
    return a.GetLength() < b.GetLength();
}

void bpqAddTotalCells(QzUiTGenericRow& row, const JnUiBPQLevelTotals& totals, const std::vector<CString>& keys) {
    row.addCell(L"_Number", QzUiTCell(_variant_t(static_cast<long>(totals.count))));
    for (const CString& key : keys) {
        auto it = totals.sums.find(key);
        row.addCell(key, QzUiTCell(_variant_t(it == totals.sums.end() ? 0.0 : it->second)));
    }
    for (const auto& [key, sum] : totals.workPositions) row.addCell(key, QzUiTCell(_variant_t(sum)));
}

void bpqAddInto(JnUiBPQLevelTotals& target, const JnUiBPQLevelTotals& source) {
    target.count += source.count;
    for (const auto& [key, sum] : source.sums) target.sums[key] += sum;
    for (const auto& [key, sum] : source.workPositions) target.workPositions[key] += sum;
}

} // namespace

const std::vector<int>& JnUiBPQOutput::sheetTextIds() {
    static const std::vector<int> ids = {8001, 8002, 8062, 8003, 8064, 8005, 8007, 8009, 8011, 8013,
                                         8022, 8015, 8016, 8017, 8018, 8019, 8020, 8021, 8068, 8070};
    return ids;
}

void JnUiBPQOutput::setHeaderTexts(const CString& first, const CString& second, const CString& third,
                                   const CString& fourth) {
    setDocumentInfo(first, second, fourth);
    mSelectionName = third;
}

// The sort keys are read before anything moves, so a value that does not
// convert raises with the children still in their order.
void JnUiBPQOutput::sortChildrenByText(QzAttrNode* node) {
    if (node == nullptr) return;
    std::map<const QzAttrLeaf*, CString> keys;
    for (int i = 0; i < node->childCount(); ++i) keys[node->child(i)] = bpqValueText(node->child(i)->value());
    node->sortChildren([&](const QzAttrLeaf& a, const QzAttrLeaf& b) { return bpqUnitsLess(keys[&a], keys[&b]); });
}

void JnUiBPQOutput::sortChildrenByNumber(QzAttrNode* node) {
    if (node == nullptr) return;
    std::map<const QzAttrLeaf*, short> keys;
    for (int i = 0; i < node->childCount(); ++i)
        keys[node->child(i)] = bpqConverted<short>(node->child(i)->value(), VT_I2);
    node->sortChildren([&](const QzAttrLeaf& a, const QzAttrLeaf& b) { return keys[&a] < keys[&b]; });
}

bool JnUiBPQOutput::isWorkPositionKey(const CString& key) {
    static const CString marker = CString(L"|") + moduleText(L"ZevaQuantitiesDb", 1024);
    return key.Find(marker) > 0;
}

bool JnUiBPQOutput::isPlyWorkPositionKey(const CString& key) {
    static const CString marker = CString(L"|") + moduleText(L"ZevaQuantitiesDb", 1023);
    return key.Find(marker) > 0;
}

bool JnUiBPQOutput::beginSheet(int sheetTextId, int titleTextId, QzAttrNode* node, const JnUiRangeInfoList& switches,
                               ColumnList columns, bool storyLevel, QzUiTTable*& table) {
    table = nullptr;
    if (switches.empty() || node == nullptr || node->childCount() == 0) return false;
    if (queryIfRefurbish() == nullptr)
        columns.erase(
            std::remove_if(columns.begin(), columns.end(), [](const auto& c) { return c.first == L"_RefurbishState"; }),
            columns.end());
    NameSet selected;
    SelectionList selection;
    for (const JnUiRangeInfo& s : switches) selection.emplace_back(s.key, s.shown);
    collectSelectedNames(selected, selection);
    const CString sheetName = moduleText(L"ZevaQuantitiesUi", static_cast<unsigned>(sheetTextId));
    JnUiSheetEntry entry;
    entry.filled = true;
    table = sheetTable(sheetName, entry);
    table->clear();
    table->setLabel(moduleText(L"ZevaQuantitiesUi", static_cast<unsigned>(titleTextId)));
    addColumns(table, selected, columns);
    // No list here has more than the 26 lettered columns; a longer one keeps its
    // columns and deletes none.
    (void)assignColumnLetters(selected, columns, sheetName);
    expandPropertySetColumns(table, node, storyLevel);
    return true;
}

void JnUiBPQOutput::writeGroupedRows(QzUiTTable* table, QzAttrNode* typeNode, const JnUiBPQGrouping& g) {
    if (table == nullptr || typeNode == nullptr || typeNode->childCount() == 0) return;
    const CString storySuffix = moduleText(L"ZevaQuantitiesUi", 8165);
    const CString unconnected =
        moduleText(L"ZevaQuantitiesUi", JnDbAreaStoryManager::instance().getUseVmrStory() ? 8191 : 8279);
    const CString grandLabel = moduleText(L"ZevaQuantitiesUi", 8166);
    auto storyName = [&](const QzAttrLeaf& story) {
        const CString name = bpqValueText(story.value());
        return name == L"_Unconnected" ? unconnected : name;
    };

    JnUiBPQLevelTotals sheet, story, style;
    CString currentStory = storyName(*typeNode->child(0));
    int storyTotalsLeft = 0;
    for (int i = 0; i < typeNode->childCount(); ++i) {
        QzAttrNode* s = typeNode->child(i)->getNode();
        if (s != nullptr && (i == 0 || storyName(*s) != storyName(*typeNode->child(i - 1)))) ++storyTotalsLeft;
    }
    auto closeStory = [&]() {
        --storyTotalsLeft;
        const CString label = currentStory + storySuffix;
        if (g.storyTotals) {
            g.storyTotals(label, story);
            if (g.sheetFromStoryTotals) bpqAddInto(sheet, story);
            story = JnUiBPQLevelTotals();
            return;
        }
        QzUiTGenericRow* total = nullptr;
        if (g.complexStoryTotals && storyTotalsLeft > 0) total = new QzUiTComplexRow(label, table, L"_Story", nullptr);
        else total = new QzUiTFootnoteRow(label, table, L"_Story", nullptr);
        table->addRow(total);
        total->setBorderAround(true);
        bpqAddTotalCells(*total, story, g.summedKeys);
        if (g.sheetFromStoryTotals) bpqAddInto(sheet, story);
        story = JnUiBPQLevelTotals();
    };

    for (int i = 0; i < typeNode->childCount(); ++i) {
        QzAttrNode* storyNode = typeNode->child(i)->getNode();
        if (storyNode == nullptr) continue; // a leaf among the stories
        const CString name = storyName(*storyNode);
        if (name != currentStory) {
            closeStory();
            currentStory = name;
        }
        auto* storyRow = new QzUiTComplexRow(name, table, L"_Story", nullptr);
        table->addRow(storyRow);
        sortChildrenByText(storyNode);
        if (storyNode->childCount() == 0) continue;
        style = JnUiBPQLevelTotals();
        CString currentStyle =
            g.plainGroupName ? g.plainGroupName(*storyNode->child(0)) : bpqValueText(storyNode->child(0)->value());
        auto closeStyle = [&]() {
            if (g.styleTotals) {
                g.styleTotals(*storyRow, style);
                style = JnUiBPQLevelTotals();
                return;
            }
            auto* total = new QzUiTFootnoteRow(g.styleTotalText, table, g.groupKey, storyRow);
            bpqAddTotalCells(*total, style, g.summedKeys);
            style = JnUiBPQLevelTotals();
        };
        for (int e = 0; e < storyNode->childCount(); ++e) {
            QzAttrLeaf* entity = storyNode->child(e);
            CString styleName;
            if (g.plainGroupName) {
                // A decorated group takes the next entity whose plain name equals its label.
                styleName = g.plainGroupName(*entity);
                const bool joins = styleName == currentStyle;
                if (g.decorate) styleName = g.decorate(*entity, styleName);
                if (joins) currentStyle = styleName;
            } else {
                styleName = bpqValueText(entity->value());
            }
            if (styleName != currentStyle) {
                closeStyle();
                currentStyle = styleName;
            }
            auto* row = new QzUiTComplexRow(styleName, table, g.groupKey, storyRow);
            if (g.framedEntityRows) row->setBorderAround(true);
            if (QzAttrNode* entityNode = entity->getNode()) {
                writeEntityAttributes(table, entityNode, *row, g, style, story, sheet);
                if (g.entityDone) {
                    JnUiBPQGrouping::Levels levels = {&style, &story, g.sheetFromStoryTotals ? nullptr : &sheet};
                    g.entityDone(*row, levels);
                }
            }
        }
        closeStyle();
    }
    closeStory();
    if (g.sheetTotals) {
        g.sheetTotals(sheet);
        return;
    }
    auto* grand = new QzUiTFootnoteRow(grandLabel, table, L"_Story", nullptr);
    table->addRow(grand);
    if (g.framedSheetTotal) grand->setBorderAround(true);
    bpqAddTotalCells(*grand, sheet, g.summedKeys);
}

void JnUiBPQOutput::writeEntityAttributes(QzUiTTable* table, QzAttrNode* entity, QzUiTComplexRow& row,
                                          const JnUiBPQGrouping& g, JnUiBPQLevelTotals& style,
                                          JnUiBPQLevelTotals& story, JnUiBPQLevelTotals& sheet) {
    JnUiBPQGrouping::Levels levels = {&style, &story, g.sheetFromStoryTotals ? nullptr : &sheet};
    for (int i = 0; i < entity->childCount(); ++i) {
        QzAttrLeaf* leaf = entity->child(i);
        mEntityChildIndex = i;
        row.addCell(L"_WPTotalPerEnt", QzUiTCell(_variant_t(L"")));
        const CString& key = leaf->key();
        _variant_t value(leaf->value());
        if (g.onLeaf && g.onLeaf(*leaf, value, row, levels)) {
            // the writer's own leaf
        } else if (key == L"_PropertySets") {
            addPropertySetColumns(table, leaf->getNode(), &row, false);
        } else if (key == L"_Number") {
            const int n = bpqConverted<int>(leaf->value(), VT_I4);
            for (JnUiBPQLevelTotals* level : levels)
                if (level != nullptr) level->count += n;
        } else if (key == L"_WPTotalPerEnt") {
            const double v = bpqShown(*table, key, bpqConverted<double>(leaf->value(), VT_R8));
            for (JnUiBPQLevelTotals* level : levels)
                if (level != nullptr) level->sums[key] += v;
            row.setCell(key, QzUiTCell(_variant_t(v)));
        } else if (isWorkPositionKey(key)) {
            const double v = bpqShown(*table, key, bpqConverted<double>(leaf->value(), VT_R8));
            for (JnUiBPQLevelTotals* level : levels)
                if (level != nullptr) addTotals(level->workPositions, {{key, v}});
        } else if (g.sumEntityLeaves &&
                   std::find(g.summedKeys.begin(), g.summedKeys.end(), key) != g.summedKeys.end()) {
            const double v = bpqShown(*table, key, bpqConverted<double>(leaf->value(), VT_R8));
            for (JnUiBPQLevelTotals* level : levels)
                if (level != nullptr) level->sums[key] += v;
        }
        if (leaf->getNode() == nullptr && !isNoCell(value)) row.addCell(key, QzUiTCell(value));
    }
}

CString JnUiBPQOutput::sketchCell(const VARIANT& idValue, CWnd* window) {
    _variant_t number;
    if (FAILED(VariantChangeType(&number, &idValue, 0, VT_I8))) throw _com_error(DISP_E_TYPEMISMATCH);
    const unsigned long long idNumber = static_cast<unsigned long long>(number.llVal);
    const CString name = sketchFileName(idNumber) + L".bmp";
    // The current directory as a growing string, whatever its length.
    std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
    const DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data());
    directory.resize(n < directory.size() ? n : 0);
    CString path = CString(directory.c_str()) + L"\\" + name;
    if (mSketchPaths.count(path) == 0 && GetFileAttributesW(path.GetString()) != INVALID_FILE_ATTRIBUTES) {
        // Someone else's file of that name stays untouched.
        if (mSketchFolder.IsEmpty()) {
            std::wstring temp(GetTempPathW(0, nullptr), L'\0');
            const DWORD t = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
            temp.resize(t < temp.size() ? t : 0);
            for (int attempt = 0; attempt < 1000 && mSketchFolder.IsEmpty(); ++attempt) {
                CString folder = CString(temp.c_str());
                if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\') folder += L"\\";
                folder += CString(L"bpq-sketches-") +
                          CString(std::to_wstring(reinterpret_cast<uintptr_t>(this)).c_str()) + L"-" +
                          CString(std::to_wstring(attempt).c_str());
                if (CreateDirectoryW(folder.GetString(), nullptr)) mSketchFolder = folder;
            }
        }
        if (!mSketchFolder.IsEmpty()) path = mSketchFolder + L"\\" + name;
    }
    mSketchPaths.insert(path);
    const Korv::ErrorStatus drawn = renderSketch(KvDbObjectId::fromOldId(static_cast<int64_t>(idNumber)), path, window);
    // A sketch that could not be drawn leaves no file, so the sheet places no picture for it.
    if (drawn != Korv::eOk)
        kvutPrintf(L"\nDie Skizze des Objekts %llu konnte nicht gezeichnet werden (Status %d).", idNumber,
                   static_cast<int>(drawn));
    return path;
}

void JnUiBPQOutput::removeSketchFiles() {
    for (const CString& path : mSketchPaths) (void)DeleteFileW(path.GetString());
    if (!mSketchFolder.IsEmpty()) (void)RemoveDirectoryW(mSketchFolder.GetString());
    mSketchFolder.Empty();
}

void JnUiBPQOutput::writeSignedSubArea(QzUiTTable* table, QzAttrNode* subArea, QzUiTComplexRow& parent,
                                       JnUiBPQGrouping::Levels& levels, const std::vector<CString>& negated,
                                       const std::vector<CString>& summed) {
    if (subArea == nullptr) return; // a bare "_SubArea" leaf stands for no sub-area
    auto* row = new QzUiTSimpleRow(bpqValueText(subArea->value()), table, L"_SubArea", &parent);
    bool subtract = false;
    auto listed = [](const std::vector<CString>& keys, const CString& key) {
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    };
    for (int i = 0; i < subArea->childCount(); ++i) {
        QzAttrLeaf* child = subArea->child(i);
        const CString& key = child->key();
        _variant_t value(child->value());
        if (key == L"_Operator") {
            subtract = bpqConverted<short>(value, VT_BOOL) != 0;
            value = _variant_t(subtract ? L"-" : L"+");
        } else if (listed(negated, key) || listed(summed, key)) {
            double v = bpqConverted<double>(value, VT_R8);
            // Only the negated keys show and sum a subtracted sub-area with its sign.
            if (subtract && listed(negated, key)) {
                v = -v;
                value = _variant_t(v);
            }
            for (JnUiBPQLevelTotals* level : levels)
                if (level != nullptr) level->sums[key] += bpqShown(*table, key, v);
        }
        row->addCell(key, QzUiTCell(value));
    }
}
