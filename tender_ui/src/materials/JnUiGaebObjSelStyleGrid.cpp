/// \file The object-selection-style grid.
#include "ZevaGaebExportUi/JnUiGaebObjSelStyleGrid.h"

#include <cmath>

#include "materials/GaebMaterialDialogs.h"
#include "GaebObjectTreeCells.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportDb/JnDbExtMatSelectionManager.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "qelarch/QelStyleSupport.h"

namespace {
using SelGrid = JnUiGaebObjSelStyleGrid;
using zeva::gaebui::itemAt;
constexpr UINT kCriterionLeft = 0xA24;

CString moduleText(unsigned id) {
    CString text;
    text.Format(L"%s", static_cast<const wchar_t*>(zeva::gaebui::text(id)));
    return text;
}

bool ticked(const JnDbTreeItem* item) {
    return item != nullptr && item->getStatus().isModified(JnDbExtCatalogDataStatus::kSelected);
}

QzArray<CString> listEntries(int list) {
    QzArray<CString> entries;
    if (list < 0) return entries;
    const QzArray<CString>& all = QzDbDefinesManager::instance().resourceStringList(list);
    for (INT_PTR i = 0; i < all.GetSize(); ++i)
        if (list != 0 || !JnDbSelectionDataObjectType::filterOutBlockTableRecord(all[i])) entries.Add(all[i]);
    return entries;
}
} // namespace

JnUiGaebObjSelStyleGrid::JnUiGaebObjSelStyleGrid(unsigned id)
    : QzUiTreeGridProperty<JnDbExtMatSelectionData>(L"ZevaGaebExportUi", id, 1, 3, 1, 0, CString(), true) {
    zeva::gaebui::setEditableFixedGrid(*this);
    setCanMultiCellRange(true);
    setUseDataChangedFlag(true);
}

int JnUiGaebObjSelStyleGrid::listOf(int index) {
    const bool refurbishment = JnDbExtMatSelectionManager::instance().considerRefrbData();
    if (index < 0 || index > (refurbishment ? 3 : 2)) return kNoList;
    if (!refurbishment && index == 2) return kBuildingParts;
    return index;
}

JnUiGaebObjSelStyleGrid::Row JnUiGaebObjSelStyleGrid::rowOf(QzTreeGridNode* node) {
    Row r;
    const QzArray<int> path = zeva::gaebui::nodeIndexPath(*this, node);
    if (path.IsEmpty()) return r;
    JnDbExtMatSelectionData& data = getVal();
    if (path[0] == 0) {
        r.styleBranch = true;
        JnDbSelectionData_& styles = data.getStyleSelection();
        if (path.GetSize() == 1) r.item = &styles;
        if (path.GetSize() >= 2 && (r.objectType = itemAt(styles.objectTypeArray, path[1])) == nullptr) return r;
        if (path.GetSize() == 2) r.item = r.objectType;
        if (path.GetSize() == 3 && (r.style = itemAt(r.objectType->styleArray, path[2])) != nullptr) r.item = r.style;
        if (path.GetSize() > 3) return r;
    } else if (path[0] == 1) {
        JnDbSelectionDataObjects& objects = data.getObjectSelection();
        if (path.GetSize() == 1) r.item = &objects;
        if (path.GetSize() >= 2) {
            r.list = listOf(path[1]);
            JnDbSelectionDataStrings* strings = r.list == kStories         ? &objects.getStoryArray()
                                                : r.list == kLayers        ? &objects.getLayerArray()
                                                : r.list == kRefurbishment ? &objects.getRefurbishClassificationArray()
                                                                           : nullptr;
            JnDbSelectionDataBP* parts = r.list == kBuildingParts ? &objects.getBuildPartsArray() : nullptr;
            if (strings == nullptr && parts == nullptr) return r;
            if (path.GetSize() == 2) r.item = strings != nullptr ? static_cast<JnDbTreeItem*>(strings) : parts;
            if (path.GetSize() == 3) {
                if (strings != nullptr) r.item = r.string = itemAt(strings->stringArray, path[2]);
                else r.item = r.kind = itemAt(parts->propsArray, path[2]);
            }
            if (path.GetSize() == 4 && parts != nullptr)
                if ((r.kind = itemAt(parts->propsArray, path[2])) != nullptr)
                    r.item = r.property = itemAt(r.kind->propArray, path[3]);
        }
    } else {
        return r;
    }
    if (r.item != nullptr) r.depth = static_cast<int>(path.GetSize()) - 1;
    return r;
}

unsigned JnUiGaebObjSelStyleGrid::getTreeNodeChildCount(QzTreeGridNode* node) {
    if (node == nullptr) return 0;
    if (node->level < 0) return 2;
    const Row r = rowOf(node);
    if (r.depth < 0) return 0;
    switch (r.depth) {
    case 0:
        if (r.styleBranch) return static_cast<unsigned>(getVal().getStyleSelection().objectTypeArray.GetSize());
        return JnDbExtMatSelectionManager::instance().considerRefrbData() ? 4u : 3u;
    case 1: {
        if (r.styleBranch) return static_cast<unsigned>(r.objectType->styleArray.GetSize());
        JnDbSelectionDataObjects& objects = getVal().getObjectSelection();
        switch (r.list) {
        case kStories: return static_cast<unsigned>(objects.getStoryArray().stringArray.GetSize());
        case kLayers: return static_cast<unsigned>(objects.getLayerArray().stringArray.GetSize());
        case kRefurbishment:
            return static_cast<unsigned>(objects.getRefurbishClassificationArray().stringArray.GetSize());
        case kBuildingParts: return static_cast<unsigned>(objects.getBuildPartsArray().propsArray.GetSize());
        default: return 0;
        }
    }
    case 2: return r.kind != nullptr ? static_cast<unsigned>(r.kind->propArray.GetSize()) : 0u;
    default: return 0;
    }
}

CString JnUiGaebObjSelStyleGrid::defaultValueText(int valueList) {
    const QzArray<CString> entries = listEntries(valueList);
    if (entries.IsEmpty()) return CString();
    const CString standard = qelarch::standardStyleName();
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (entries[i] == standard) return standard;
    return entries[0];
}

void JnUiGaebObjSelStyleGrid::fillGrid() {
    int n = nodeCount();
    if (n == 0) {
        (void)expandTreeNode(-1, false);
        n = nodeCount();
    }
    (void)setFixedRowCount(1);
    setRowCount(n + 1, true);
    (void)setFixedColumnCount(1);
    setFixedColumn3D(false);
    setColumnCount(3, true);
    const unsigned titles[3] = {5016, 5017, 5018};
    for (int col = 0; col < 3; ++col) {
        QzCellData title;
        title.cell = QzCellID(0, col);
        title.mask = maskText | maskFormat;
        title.item.text = zeva::gaebui::text(titles[col]);
        fillItemData(&title);
    }
    const QzDbDefinesManager& defines = QzDbDefinesManager::instance();
    for (int i = 0; i < n; ++i) {
        const Row r = rowOf(node(i));
        if (r.depth < 0) continue;
        const int row = fixedRows() + i;
        CString text;
        switch (r.depth) {
        case 0: text = moduleText(r.styleBranch ? 5071 : 5253); break;
        case 1:
            if (r.styleBranch) text = r.objectType->getName();
            else text = moduleText(1016 + static_cast<unsigned>(r.list));
            break;
        case 2:
            if (r.style != nullptr) {
                text = r.style->getName();
            } else if (r.kind != nullptr) {
                const wchar_t* name = defines.objectName(r.kind->getType());
                text = name != nullptr ? name : L"";
            } else if (r.list == kRefurbishment) {
                const int c = r.string->getRefurbishClassification();
                text = zeva::gaebui::dbText(c == 0 ? 5077 : c == 1 ? 5076 : c == 2 ? 5075 : 5078);
            } else {
                text = r.string->getName();
            }
            break;
        default: text = r.property->getName(); break;
        }
        QzCellData name;
        name.cell = QzCellID(row, kCriterion);
        name.mask = maskText | maskFormat | maskEditType | maskStateMerge;
        name.item.text = text;
        name.item.format = kCriterionLeft;
        name.item.editType = editTreeItem;
        name.item.state = ticked(r.item) ? cellChecked : 0u;
        fillItemData(&name);

        auto plain = [this, row](int col, const CString& t, UINT editType) {
            QzCellData c;
            c.cell = QzCellID(row, col);
            c.mask = maskText | maskEditType;
            c.item.text = t;
            c.item.editType = editType;
            fillItemData(&c);
        };
        JnDbSelectionDataBPProp* p = r.property;
        if (p == nullptr) {
            plain(kOperator, L" ", editNone);
            plain(kValue, L" ", editNone);
            continue;
        }
        const bool on = ticked(p);
        const wchar_t* op = defines.resourceString(p->getOperatorList(), p->propOperator);
        plain(kOperator, op != nullptr ? CString(op) : CString(), on ? editDropList : editNone);
        if (p->getValueList() == -1) {
            QzCellData c;
            c.cell = QzCellID(row, kValue);
            c.item.editType = on ? editText : editNone;
            if (p->valueKind == JnDbSelectionCriterion::kKindInt16 ||
                p->valueKind == JnDbSelectionCriterion::kKindInt32) {
                c.mask = maskIntValue | maskEditType;
                c.intValue = p->intValue();
            } else if (p->valueKind == JnDbSelectionCriterion::kKindDouble) {
                c.mask = maskDistValue | maskEditType;
                c.doubleValue = p->doubleValue();
            } else {
                c.mask = maskText | maskEditType;
                c.item.text = p->textValue;
            }
            fillItemData(&c);
        } else {
            CString shown;
            if (p->valueKind == JnDbSelectionCriterion::kKindInt16) {
                const wchar_t* v = defines.resourceString(p->getValueList(), p->intValue());
                shown = v != nullptr ? v : L"";
            } else if (p->valueKind == JnDbSelectionCriterion::kKindBool) {
                const wchar_t* v = defines.resourceString(p->getValueList(), p->boolValue() ? 1 : 0);
                shown = v != nullptr ? v : L"";
            } else {
                if (p->textValue.IsEmpty()) p->textValue = defaultValueText(p->getValueList());
                shown = p->textValue;
            }
            plain(kValue, shown, on ? editDropList : editNone);
        }
    }
}

bool JnUiGaebObjSelStyleGrid::afterExpandCollapseTreeItem(const QzCellID&, unsigned, bool restoring) {
    if (!restoring) fillGrid();
    return true;
}

void JnUiGaebObjSelStyleGrid::getComboBoxItems(CStringArray& items) const {
    const QzCellID focus = currentCell();
    SelGrid& self = *const_cast<SelGrid*>(this);
    QzTreeGridNode* n = nodeOfRow(focus.row);
    if (n == nullptr || n->parent == nullptr) return;
    const Row r = self.rowOf(n);
    if (r.property == nullptr) return;
    const JnDbSelectionDataBPProp criterion = *r.property;
    QzArray<CString> entries;
    if (focus.col == kOperator)
        entries = QzDbDefinesManager::instance().resourceStringList(criterion.getOperatorList());
    else if (focus.col == kValue) entries = listEntries(criterion.getValueList());
    for (INT_PTR i = 0; i < entries.GetSize(); ++i) items.Add(entries[i]);
}

void JnUiGaebObjSelStyleGrid::readGrid(CDataExchange* pDX) {
    const QzCellID focus = currentCell();
    bool changed = false;
    if (focus.col == kValue) {
        const Row r = rowOf(nodeOfRow(focus.row));
        if (r.property == nullptr) return;
        JnDbSelectionDataBPProp& p = *r.property;
        QzCellData data;
        data.cell = focus;
        if (p.getValueList() == -1) {
            if (p.valueKind == JnDbSelectionCriterion::kKindInt16 ||
                p.valueKind == JnDbSelectionCriterion::kKindInt32) {
                data.mask = maskIntValue;
                if (!getItemData(&data)) failFormat(pDX);
                if (data.intValue != p.intValue()) {
                    p.setIntValue(data.intValue);
                    changed = true;
                }
            } else if (p.valueKind == JnDbSelectionCriterion::kKindDouble) {
                data.mask = maskDistValue;
                if (!getItemData(&data)) failFormat(pDX);
                if (std::fabs(data.doubleValue - p.doubleValue()) > 1e-5) {
                    p.setDoubleValue(data.doubleValue);
                    changed = true;
                }
            } else if (p.valueKind == JnDbSelectionCriterion::kKindText) {
                const CString text = itemText(focus);
                if (text != p.textValue) {
                    p.textValue = text;
                    changed = true;
                }
            }
        } else {
            const CString text = itemText(focus);
            const QzArray<CString>& all = QzDbDefinesManager::instance().resourceStringList(p.getValueList());
            int position = -1;
            for (INT_PTR i = 0; i < all.GetSize() && position < 0; ++i)
                if (all[i] == text) position = static_cast<int>(i);
            if (p.valueKind == JnDbSelectionCriterion::kKindInt16) {
                if (position >= 0 && position != p.intValue()) {
                    p.setIntValue(position);
                    changed = true;
                }
            } else if (p.valueKind == JnDbSelectionCriterion::kKindBool) {
                const bool yes = position != 0;
                if (yes != p.boolValue()) {
                    p.setBoolValue(yes);
                    changed = true;
                }
            } else {
                const CString stored = p.textValue.IsEmpty() ? defaultValueText(p.getValueList()) : p.textValue;
                if (text != stored) {
                    p.textValue = text;
                    changed = true;
                }
            }
        }
    } else {
        QzArray<int> rows;
        // The answer is the count; the rows themselves are in `rows`.
        (void)getSelectedRows(rows, true);
        QzCellData focusData;
        focusData.cell = focus;
        focusData.mask = maskStateMerge;
        const bool tick = getItemData(&focusData) && (focusData.item.state & cellChecked) != 0;
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) {
            const Row r = rowOf(node(rows[i]));
            if (r.item == nullptr) continue;
            if (focus.col == kCriterion) {
                if (tick == ticked(r.item)) continue;
                // Whole branches follow their tick; single criteria do not pass it on.
                const bool recursive = r.depth == 0 || (r.depth == 1 && (r.styleBranch || r.list != kNoList));
                r.item->setStatus(JnDbExtCatalogDataStatus::kSelected, tick, recursive);
                changed = true;
            } else if (focus.col == kOperator && r.property != nullptr) {
                const CString text = itemText(focus);
                const QzArray<CString>& ops =
                    QzDbDefinesManager::instance().resourceStringList(r.property->getOperatorList());
                for (INT_PTR k = 0; k < ops.GetSize(); ++k)
                    if (ops[k] == text && static_cast<int>(k) != r.property->propOperator) {
                        r.property->propOperator = static_cast<int>(k);
                        changed = true;
                    }
            }
        }
    }
    if (!changed) return;
    // Ticks the parents of ticked entries; the count is not needed.
    (void)getVal().calculateSelectedChildNumber(false, true);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 1);
}
