/// \file The material assignment grid: one row per component, the columns
/// chosen by the mask, finished cell edits and context-menu commands written
/// back into the bound material data.
#include "ZevaBaseUi/QzUiMaterialAssignGrid.h"

#include "ZevaBaseUi/QzUiMaterialSelectionDialog.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

enum : unsigned {
    kTextNumber = 10301,
    kTextComponent = 10302,
    kTextMaterial = 10303,
    kTextSource = 10304,
    kTextFromStyle = 10305,
    kTextFromObject = 10306,
    kTextSetSource = 10307,
    kTextChooseMaterial = 10308,
};

// The four columns in the order they appear, with their head texts.
struct MaterialColumn {
    int bit;
    unsigned title;
};
const MaterialColumn kMaterialColumns[4] = {{QzUiMaterialAssignGrid::colNumber, kTextNumber},
                                            {QzUiMaterialAssignGrid::colComponent, kTextComponent},
                                            {QzUiMaterialAssignGrid::colMaterial, kTextMaterial},
                                            {QzUiMaterialAssignGrid::colSource, kTextSource}};

int materialColumnCount(int mask) {
    int count = 0;
    for (int bit = 0; bit < 16; ++bit)
        if (mask & (1 << bit)) ++count;
    return count;
}

// The names of the working drawing's material definitions, in the style manager's order.
QzArray<CString> materialDefinitionNames() {
    QzArray<CString> names;
    // A drawing without the style dictionary lists no names.
    (void)QzUiStyleManager::instance().getStyleNames(QelDbMaterialDef::desc(), names, nullptr);
    return names;
}

} // namespace

BEGIN_MESSAGE_MAP(QzUiMaterialAssignGrid, QzUiGridCtrl)
ON_WM_CONTEXTMENU()
ON_COMMAND_RANGE(10, 110, OnMenuCommand)
END_MESSAGE_MAP()

QzUiMaterialAssignGrid::QzUiMaterialAssignGrid(unsigned id)
    : QzUiGridProperty<QzDbMaterialData>(zeva::ui::kResourceModule, id, 1, 2, 1, 1, CString(), true) {
    setRowResize(false);
    setFixedColumn3D(false);
    setCustomItemsEnabled(true);
    disableTrack();
    setFixedColumnCount(1);
}

QzUiMaterialAssignGrid::~QzUiMaterialAssignGrid() = default;

void QzUiMaterialAssignGrid::fillHeaderRow() {
    int column = 0;
    for (const MaterialColumn& c : kMaterialColumns) {
        if (!(columnMask & c.bit)) continue;
        QzCellData data;
        data.cell = QzCellID(0, column);
        data.mask = maskText | maskFormat;
        // The head text is used as a format with the column index as its argument.
        data.item.text.Format(zeva::ui::text(c.title), column);
        data.item.format = DT_CENTER | DT_WORDBREAK;
        setItemData(&data);
        ++column;
    }
}

void QzUiMaterialAssignGrid::fillRow(int index, const QzDbMaterialCompData& comp) {
    const int row = index + 1;
    int column = 0;
    auto set = [&](const CString& text, UINT edit) {
        const QzCellID at(row, column++);
        setItemText(at, text);
        setItemFormat(at, 0);
        setItemEditType(at, edit);
    };
    if (columnMask & colNumber) {
        CString number;
        number.Format(L"%d", comp.compIndex);
        set(number, editNone);
    }
    if (columnMask & colComponent) set(CString(comp.compName.GetString()), editNone);
    if (columnMask & colMaterial) set(CString(comp.materialName.GetString()), editComboBox);
    if (columnMask & colSource) {
        const QzCellID at(row, column++);
        if (comp.source == QzDbMaterialCompData::kStyle) setItemText(at, zeva::ui::text(kTextFromStyle));
        else if (comp.source == QzDbMaterialCompData::kObject) setItemText(at, zeva::ui::text(kTextFromObject));
        setItemFormat(at, 0);
        setItemEditType(at, objectSourceAllowed ? static_cast<UINT>(editComboBox) : static_cast<UINT>(editNone));
    }
}

void QzUiMaterialAssignGrid::updateGridFromValue() {
    const QzDbMaterialData value = getVal();
    const int n = static_cast<int>(value.compIndices.length());
    if (n == 0) return;
    const int columnCount = materialColumnCount(columnMask);
    bool columnsChanged = false;
    if (columns() != columnCount) {
        setColumnCount(columnCount, false);
        columnsChanged = true;
    }
    if (rows() == n + 1) {
        rowsChanged = false;
    } else {
        setRowCount(n + 1, true);
        rowsChanged = true;
    }
    fillHeaderRow();
    for (int k = 0; k < n; ++k) {
        QzDbMaterialCompData comp;
        value.getComponent(k, comp);
        // The rows are numbered 1 ... n - 1 and 0 for the last component.
        comp.compIndex = k + 1 < n ? k + 1 : 0;
        fillRow(k, comp);
    }
    if (columnsChanged) {
        setFixedColumnCount(1);
        restoreColumnSizesFromReg(kGridId, columnSizesKey);
    }
}

void QzUiMaterialAssignGrid::getComboBoxItems(CStringArray& items) const {
    const CString title = itemText(QzCellID(0, currentCell().col));
    if (title == zeva::ui::text(kTextMaterial)) {
        const QzArray<CString> names = materialDefinitionNames();
        for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
    } else if (title == zeva::ui::text(kTextSource)) {
        items.Add(zeva::ui::text(kTextFromStyle));
        items.Add(zeva::ui::text(kTextFromObject));
    }
}

void QzUiMaterialAssignGrid::updateValueFromGrid(CDataExchange*) {
    QzDbMaterialData value = getVal();
    const QzCellID cell = currentCell();
    const int index = cell.row - 1;
    if (index < 0) return;
    QzDbMaterialCompData comp;
    value.getComponent(index, comp);
    int column = 0;
    for (const MaterialColumn& c : kMaterialColumns) {
        if (columnMask & c.bit) {
            if (column == cell.col) {
                const CString text = itemText(cell);
                switch (c.bit) {
                case colNumber: comp.compIndex = _wtoi(text.GetString()); break;
                case colComponent: comp.compName = text.GetString(); break;
                case colMaterial: comp.materialName = text.GetString(); break;
                case colSource:
                    if (text == zeva::ui::text(kTextFromStyle)) comp.source = QzDbMaterialCompData::kStyle;
                    else if (text == zeva::ui::text(kTextFromObject)) comp.source = QzDbMaterialCompData::kObject;
                    break;
                default: break;
                }
            }
            ++column;
        }
        // A change that reaches the style makes the owning page modified; the
        // source is judged as it was before this edit.
        if (c.bit == colMaterial && (columnMask & colMaterial) && comp.source == QzDbMaterialCompData::kStyle &&
            isCellModified(cell)) {
            if (QzUiCompositeProperty* container = getContainer()) container->setModified(true);
        }
    }
    value.setComponent(index, comp);
    setVal(value);
}

void QzUiMaterialAssignGrid::OnContextMenu(CWnd*, CPoint point) {
    const QzCellRange range = selectedCellRange();
    const QzDbMaterialData value = getVal();
    CMenu* menu = buildContextMenu();
    // The grid prepares no menu when it offers no commands of its own; the
    // material commands still need one.
    if (!menu) {
        menu = new CMenu;
        menu->CreatePopupMenu();
        replaceContextMenu(menu);
    }
    if (range.minRow < range.maxRow && value.sources.GetSize() > 1) {
        menu->AppendMenu(MF_STRING, cmdSourceStyle, zeva::ui::text(kTextSetSource) + zeva::ui::text(kTextFromStyle));
        if (value.sourceEditable)
            menu->AppendMenu(MF_STRING, cmdSourceObject,
                             zeva::ui::text(kTextSetSource) + zeva::ui::text(kTextFromObject));
        menu->AppendMenu(MF_SEPARATOR);
        menu->AppendMenu(MF_STRING, cmdChooseMaterial, zeva::ui::text(kTextChooseMaterial));
    }
    if (menu->GetMenuItemCount() > 0) menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void QzUiMaterialAssignGrid::OnMenuCommand(UINT id) {
    const QzCellRange range = selectedCellRange();
    QzDbMaterialData value = getVal();
    if (id == cmdSourceStyle || id == cmdSourceObject) {
        const auto source = id == cmdSourceStyle ? QzDbMaterialCompData::kStyle : QzDbMaterialCompData::kObject;
        for (int row = range.minRow; row <= range.maxRow; ++row)
            if (row >= 1 && row - 1 < value.sources.GetSize()) value.sources[row - 1] = source;
    } else if (id == cmdChooseMaterial) {
        CWnd* parent = GetParent();
        if (!parent) return;
        const QzArray<CString> names = materialDefinitionNames();
        QzArray<bool> flags;
        flags.SetSize(names.GetSize());
        for (INT_PTR i = 0; i < flags.GetSize(); ++i) flags[i] = false;
        QzUiMaterialSelectionDialog dialog(names, flags, parent);
        if (dialog.DoModal() == IDOK) {
            dialog.getSelection(flags);
            CString chosen;
            for (INT_PTR i = 0; i < flags.GetSize() && i < names.GetSize(); ++i)
                if (flags[i]) chosen += names[i];
            if (chosen.IsEmpty()) return;
            for (int row = range.minRow; row <= range.maxRow; ++row)
                if (row >= 1 && row - 1 < value.materialNames.GetSize())
                    value.materialNames[row - 1] = chosen.GetString();
        }
    }
    setVal(value);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, 0);
}

void QzUiMaterialAssignGrid::saveColumnSizesToReg(UINT id, const CString& section) { saveWidthsByTitle(id, section); }

void QzUiMaterialAssignGrid::restoreColumnSizesFromReg(UINT id, const CString& section) {
    autoSize(false);
    if (section.IsEmpty()) return;
    columnSizesKey = section;
    restoreWidthsByTitle(id, section, rowsChanged);
}
