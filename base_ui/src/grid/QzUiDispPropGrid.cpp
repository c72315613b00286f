/// \file The display-properties grid: components of one representation as
/// rows, the properties chosen by the column mask as columns, each finished
/// cell edit written back into the bound data.
#include "ZevaBaseUi/QzUiDispPropGrid.h"

#include <memory>

#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseUi/QzUiHatchDialog.h"
#include "ZevaBaseUi/QzUiResources.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelCore.h"

namespace {

// Column titles, in bit order from 0x001 to 0x800.
const unsigned kDispTitles[12] = {10538, 10539, 10597, 10540, 10541, 10542, 10543, 10544, 10545, 10546, 10547, 10548};
enum : unsigned { kTextSwitchOn = 10569, kTextSwitchOff = 10570 };
enum : int {
    kImageSwitchOff = 4,
    kImageSwitchOn = 5,
    kImageUnticked = 18,
    kImageTicked = 19,
};

int dispBitsBelow(int mask, int bit) {
    int count = 0;
    for (int b = 1; b < bit && b < (1 << 17); b <<= 1)
        if (mask & b) ++count;
    return count;
}

// A component copy the grid owns for the length of one operation.
std::unique_ptr<QzDispCompData> dispComponentAt(QzDbPropsData* data, int index) {
    QzDispCompData* copy = nullptr;
    if (!data || !data->getDataAt(index, copy)) return nullptr;
    return std::unique_ptr<QzDispCompData>(copy);
}

bool dispIsEntity(const QzDispCompData& comp) { return dynamic_cast<const QzDispCompEntData*>(&comp) != nullptr; }

// Puts a text into an in-place editor: a list is emptied and gets the text,
// then the text is selected exactly, by prefix, or typed into the edit field.
void dispPutEditorText(CWnd* editor, const CString& text) {
    if (!editor || !editor->GetSafeHwnd()) return;
    HWND h = editor->GetSafeHwnd();
    ::SendMessageW(h, CB_RESETCONTENT, 0, 0);
    ::SendMessageW(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.GetString()));
    if (::SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.GetString())) ==
        CB_ERR)
        editor->SetWindowText(text);
}

void dispReselect(CWnd* editor, const CString& text) {
    if (!editor || !editor->GetSafeHwnd()) return;
    if (::SendMessageW(editor->GetSafeHwnd(), CB_SELECTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(text.GetString())) == CB_ERR)
        editor->SetWindowText(text);
}

} // namespace

QzUiDispPropGrid::QzUiDispPropGrid(int id)
    : QzUiGridProperty<QzDbPropsDataPtr>(zeva::ui::kResourceModule, static_cast<unsigned>(id), 1, 2, 1, 1, CString(),
                                         true) {
    setRowResize(false);
    setFixedColumn3D(false);
}

int QzUiDispPropGrid::columnOf(int bit) const { return (columnMask & bit) ? dispBitsBelow(columnMask, bit) : -1; }

CString QzUiDispPropGrid::columnHeaderText(int column) const { return itemText(QzCellID(0, column)); }

void QzUiDispPropGrid::fillHeaderRow(int mask) {
    int column = 0;
    for (int i = 0; i < 12; ++i) {
        if (!(mask & (1 << i))) continue;
        QzCellData data;
        data.cell = QzCellID(0, column);
        data.mask = maskText | maskFormat;
        // The title is used as a format with the column index as its argument.
        data.item.text.Format(zeva::ui::text(kDispTitles[i]), column);
        data.item.format = DT_CENTER | DT_WORDBREAK;
        setItemData(&data);
        ++column;
    }
}

void QzUiDispPropGrid::fillRow(int index, QzDbPropsData* data) {
    std::unique_ptr<QzDispCompData> comp = dispComponentAt(data, index);
    if (!comp || !dispIsEntity(*comp)) return;
    const auto& ent = static_cast<const QzDispCompEntData&>(*comp);
    const int row = index + 1;
    const bool locked = ent.byMaterialAllowed && ent.byMaterial;
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();
    int column = 0;
    auto cell = [&](int bit) { return (columnMask & bit) ? QzCellID(row, column++) : QzCellID(); };
    auto set = [&](const QzCellID& at, const CString& text, int image, UINT format, UINT edit) {
        if (!at.isValid()) return;
        setItemText(at, text);
        setItemImage(at, image);
        setItemFormat(at, format);
        setItemEditType(at, edit);
    };
    // A component whose material decides shows its properties read-only.
    auto edit = [&](UINT own) { return locked ? static_cast<UINT>(editNone) : own; };

    const std::wstring name = ent.name() ? ent.name() : L"";
    const auto shown = componentTexts.find(name);
    set(cell(colName), shown != componentTexts.end() ? shown->second : CString(name.c_str()), -1, 0, editNone);
    set(cell(colVisible), CString(), ent.visible ? kImageTicked : kImageUnticked, 1, editCheckBox);
    set(cell(colByMaterial), CString(), ent.byMaterialAllowed ? (ent.byMaterial ? kImageTicked : kImageUnticked) : -1,
        1, ent.byMaterialAllowed ? editCheckBox : editNone);
    CString text;
    if (layers.getLayerName(ent.layer, text) != Korv::eOk) text.Empty();
    set(cell(colLayer), text, -1, 0, edit(editComboBox));
    if (QzCellID at = cell(colColor); at.isValid()) {
        set(at, CString(ent.color.colorNameForDisplay().c_str()), -1, 0, edit(editButton));
        setItemColor(at, ent.color);
    }
    if (layers.getLinetypeName(ent.linetype, text) != Korv::eOk) text.Empty();
    set(cell(colLinetype), text, -1, 0, edit(editComboBox));
    if (QzCellID at = cell(colLinetypeScale); at.isValid()) {
        set(at, CString(), -1, 0, edit(editText));
        setItemDistValue(at, ent.linetypeScale, 2);
    }
    wchar_t weight[64] = {0};
    QelCore::lineWeightName(static_cast<KvDb::LineWeight>(ent.lineweight), weight, 64);
    set(cell(colLineweight), CString(weight), -1, 0, edit(editComboBox));

    const QzCellID pattern = cell(colHatchPattern), scale = cell(colHatchScale), angle = cell(colHatchAngle),
                   hatchSwitch = cell(colHatchSwitch);
    if (comp->compType() == QzDispCompData::kDispCompHatch) {
        const auto* hatch = dynamic_cast<const QzDispCompHatchData*>(comp.get());
        if (!hatch) return;
        const CString name = hatch->patternType != 0 ? CString(hatch->patternName.GetString())
                             : hatch->doubleHatch    ? QzDispCompHatchData::userDefinedDoubleLabel()
                                                     : QzDispCompHatchData::userDefinedLabel();
        set(pattern, name, -1, 0, edit(editButton));
        if (scale.isValid()) {
            set(scale, CString(), -1, 0, edit(editText));
            setItemDistValue(scale, hatch->patternType != 0 ? hatch->scale : hatch->spacing, 2);
        }
        if (angle.isValid()) {
            set(angle, CString(), -1, 0, edit(editText));
            setItemAngValue(angle, hatch->angle);
        }
        set(hatchSwitch, zeva::ui::text(hatch->hatchSwitch ? kTextSwitchOn : kTextSwitchOff),
            hatch->hatchSwitch ? kImageSwitchOn : kImageSwitchOff, 0, edit(editCheckBox));
    } else {
        for (const QzCellID& at : {pattern, scale, angle, hatchSwitch}) set(at, CString(), -1, 0, editNone);
    }
}

void QzUiDispPropGrid::updateGridFromValue() {
    QzDbPropsData* data = getVal().get();
    if (!data) return;
    const int columnCount = dispBitsBelow(columnMask, 1 << 17);
    bool columnsChanged = false;
    if (columnCount != columns()) {
        setColumnCount(columnCount, false);
        columnsChanged = true;
    }
    const int rowCount = static_cast<int>(data->numComponents()) + 1;
    if (rows() == rowCount) {
        rowsChanged = false;
    } else {
        setRowCount(rowCount, true);
        rowsChanged = true;
    }
    fillHeaderRow(columnMask);
    for (int i = 0; i + 1 < rowCount; ++i) fillRow(i, data);
    if (columnsChanged) restoreColumnSizesFromReg(kWidthsId, columnSizesKey);
}

void QzUiDispPropGrid::getComboBoxItems(CStringArray& items) const {
    const CString title = columnHeaderText(currentCell().col);
    QzArray<CString> names;
    if (title == zeva::ui::text(10540)) {
        // A drawing whose layers cannot be listed offers none; the value typed stays.
        (void)QzDbLayerManager_::instance().getLayerNames(names, true);
    } else if (title == zeva::ui::text(10542)) {
        // A drawing whose line types cannot be listed offers none; the value typed stays.
        (void)QzDbLayerManager_::instance().getLinetypeNames(names);
    } else if (title == zeva::ui::text(10544)) {
        QzUiUtils::getLineWeightNames(items);
        return;
    }
    for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
}

void QzUiDispPropGrid::getCheckBoxData(CString& text, int& image) const {
    switch (image) {
    case kImageTicked: image = kImageUnticked; break;
    case kImageUnticked: image = kImageTicked; break;
    case kImageSwitchOn:
        image = kImageSwitchOff;
        text = zeva::ui::text(kTextSwitchOff);
        break;
    case kImageSwitchOff:
        image = kImageSwitchOn;
        text = zeva::ui::text(kTextSwitchOn);
        break;
    default: break;
    }
}

void QzUiDispPropGrid::callButtonDialog(CWnd* editor) {
    const CString title = columnHeaderText(currentCell().col);
    CString previous;
    if (editor && editor->GetSafeHwnd()) {
        HWND h = editor->GetSafeHwnd();
        const LRESULT count = ::SendMessageW(h, CB_GETCOUNT, 0, 0);
        if (count == 1) {
            wchar_t buffer[512] = {0};
            ::SendMessageW(h, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(buffer));
            previous = buffer;
        } else {
            editor->GetWindowText(previous);
        }
    }
    if (title == zeva::ui::text(10541)) {
        KvCmColor colour = itemColor(currentCell());
        short layerIndex = 7;
        CString layerColourName;
        // Without a current layer the colour dialog offers white (7).
        (void)QzDbLayerManager_::instance().getLayerColorIndex(layerIndex, layerColourName);
        if (kvedSetColorDialogTrueColor(colour, true, layerIndex, 7)) {
            dispPutEditorText(editor, CString(colour.colorNameForDisplay().c_str()));
            setItemColor(currentCell(), colour);
        } else {
            dispReselect(editor, previous);
        }
    } else if (title == zeva::ui::text(10545)) {
        CWnd* parent = GetParent();
        if (!parent) return;
        CString name = previous;
        QzUiHatchDialog dialog(name, parent);
        if (dialog.DoModal() == IDOK) dispPutEditorText(editor, dialog.patternName);
        else dispReselect(editor, previous);
    }
}

void QzUiDispPropGrid::updateValueFromGrid(CDataExchange* pDX) {
    QzDbPropsData* data = getVal().get();
    const CString single = QzDispCompHatchData::userDefinedLabel();
    const CString doubled = QzDispCompHatchData::userDefinedDoubleLabel();
    const QzCellID cell = currentCell();
    const int index = cell.row - 1;
    if (!data || index < 0) return;
    std::unique_ptr<QzDispCompData> comp = dispComponentAt(data, index);
    if (!comp || !dispIsEntity(*comp)) return;
    auto& ent = static_cast<QzDispCompEntData&>(*comp);
    auto* hatch = dynamic_cast<QzDispCompHatchData*>(comp.get());
    QzDbLayerManager_& layers = QzDbLayerManager_::instance();

    // A distance that must be above 0; a refused text fails the exchange.
    auto positiveDistance = [&](QzCellData& read) {
        read.mask = maskDistValue;
        if (!getItemData(&read)) failFormat(pDX);
        if (read.doubleValue < 0) {
            noNegativeMessage(pDX);
            pDX->Fail();
        }
        if (QzUiUtils::fuzzeq(read.doubleValue, 0.0)) {
            noNullMessage(pDX);
            pDX->Fail();
        }
        return read.doubleValue;
    };

    int column = 0;
    for (int bit = 1; bit <= colHatchSwitch; bit <<= 1) {
        if (!(columnMask & bit)) continue;
        if (column++ != cell.col) continue;
        QzCellData read;
        read.cell = cell;
        switch (bit) {
        case colVisible:
            read.mask = maskImage;
            // The cell is this row's own, so the read cannot miss; an unset image reads as not ticked.
            (void)getItemData(&read);
            ent.visible = read.item.image == kImageTicked;
            break;
        case colByMaterial:
            read.mask = maskImage;
            // As above: the row's own cell.
            (void)getItemData(&read);
            ent.byMaterial = read.item.image == kImageTicked;
            break;
        case colLayer: {
            // A name the drawing does not know keeps the component's layer.
            KvDbObjectId id;
            if (layers.getLayerKeyStyleId(id, itemText(cell)) == Korv::eOk && !id.isNull()) ent.layer = id;
            break;
        }
        case colColor: ent.color = itemColor(cell); break;
        case colLinetype: {
            KvDbObjectId id;
            if (layers.getLinetypeId(id, itemText(cell), kvdbHostApplicationServices()->workingDatabase()) ==
                    Korv::eOk &&
                !id.isNull())
                ent.linetype = id;
            break;
        }
        case colLinetypeScale: ent.linetypeScale = positiveDistance(read); break;
        case colLineweight: ent.lineweight = QzUiUtils::getLineWeightFromName(itemText(cell)); break;
        case colHatchPattern:
            if (hatch) {
                const CString text = itemText(cell);
                hatch->patternName = text.GetString();
                if (text == single || text == doubled) {
                    hatch->patternType = 0;
                    hatch->doubleHatch = text == doubled;
                } else {
                    hatch->patternType = 1;
                }
            }
            break;
        case colHatchScale:
            if (hatch) {
                const double value = positiveDistance(read);
                (hatch->patternType == 0 ? hatch->spacing : hatch->scale) = value;
            }
            break;
        case colHatchAngle:
            if (hatch) {
                read.mask = maskAngValue;
                if (!getItemData(&read)) failFormat(pDX);
                hatch->angle = read.doubleValue;
            }
            break;
        case colHatchSwitch:
            if (hatch) hatch->hatchSwitch = itemImage(cell) != kImageSwitchOff;
            break;
        default: break;
        }
        break;
    }
    // False only for an index outside the record; the index comes from the record itself.
    (void)data->setDataAt(index, comp.get());
}

void QzUiDispPropGrid::saveColumnSizesToReg(UINT id, const CString& key) { saveWidthsByTitle(id, key); }

void QzUiDispPropGrid::restoreColumnSizesFromReg(UINT id, const CString& key) {
    if (key.IsEmpty()) return;
    columnSizesKey = key;
    autoSize();
    restoreWidthsByTitle(id, key, rowsChanged);
}
