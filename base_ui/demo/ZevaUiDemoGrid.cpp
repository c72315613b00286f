// UIDEMOGRID: a value-bound grid over a list of rooms on the framework's
// dialog base, and the report table of the same rooms.
#include "ZevaUiDemoGrid.h"

#include <vector>

#include "ZevaBaseUi/QzUiDialog.h"
#include "ZevaBaseUi/QzUiGridProperty.h"
#include "ZevaBaseUi/QzUiTTable.h"
#include "kvbase/transcript.h"

namespace {

constexpr unsigned kTemplate = 200;
constexpr unsigned kGridId = 1200;

struct Room {
    CString name;
    double area = 0.0;
};
using Rooms = std::vector<Room>;

class RoomGrid : public QzUiGridProperty<Rooms> {
public:
    RoomGrid() : QzUiGridProperty<Rooms>(L"ZevaUiDemo", kGridId, 1, 2, 1, 0, CString(), true) { setAllowAddRows(true); }
    void updateGridFromValue() override {
        const Rooms& rooms = getVal();
        setRowCount(1 + static_cast<int>(rooms.size()), true);
        setItemText(QzCellID(0, 0), L"Raum");
        setItemText(QzCellID(0, 1), L"Fläche");
        for (size_t i = 0; i < rooms.size(); ++i) {
            const QzCellID name(static_cast<int>(i) + 1, 0), area(static_cast<int>(i) + 1, 1);
            setItemText(name, rooms[i].name);
            setItemDoubleValue(area, rooms[i].area, 2);
            setItemEditType(name, editText);
            setItemEditType(area, editText);
        }
        layOut();
    }
    void updateValueFromGrid(CDataExchange* dx) override {
        Rooms rooms;
        for (int row = 1; row < rows(); ++row) {
            Room room;
            room.name = itemText(QzCellID(row, 0));
            QzCellData data;
            data.cell = QzCellID(row, 1);
            data.mask = maskDoubleValue;
            if (!itemText(data.cell).IsEmpty()) {
                if (!getItemData(&data)) {
                    invalidFormatMessage(dx);
                    dx->Fail();
                }
                room.area = data.doubleValue;
            }
            rooms.push_back(room);
        }
        setVal(rooms);
    }
    // Rows of 20 pixels, a narrow name column: the grid's centre lies on the
    // area of the second room.
    void layOut() {
        if (!GetSafeHwnd()) return;
        for (int row = 0; row < rows(); ++row) setRowHeight(row, 20);
        setColumnWidth(0, 60);
        setColumnWidth(1, 141);
        resetScrollBars();
    }
};

class GridDialog : public QzUiDialog {
public:
    GridDialog() : QzUiDialog(L"ZevaUiDemo", kTemplate) { addProperty(mGrid = new RoomGrid); }
    unsigned getHelpId() override { return kTemplate + 12000; }
    BOOL OnInitDialog() override {
        QzUiDialog::OnInitDialog();
        mGrid->layOut();
        return TRUE;
    }
    void childWasChanged(QzUiAbstractProperty* child, unsigned int code) override {
        QzUiDialog::childWasChanged(child, code);
        codes.push_back(code);
    }
    RoomGrid* mGrid = nullptr;
    std::vector<unsigned> codes;
};

CString positionText(const QzUiTPosition& a, const QzUiTPosition& b) {
    CString text;
    text.Format(L"(%lld, %lld)-(%lld, %lld)", a.getx(), a.gety(), b.getx(), b.gety());
    return text;
}

CString valueText(const VARIANT& value) {
    CString text;
    if (value.vt == VT_BSTR) text.Format(L"\"%s\"", value.bstrVal ? value.bstrVal : L"");
    else if (value.vt == VT_R8) text.Format(L"%.2f", value.dblVal);
    else text.Format(L"<%d>", static_cast<int>(value.vt));
    return text;
}

// Prints every call it gets.
class PrintingSink : public QzUiTOutputImpl {
public:
    bool writeValue(const QzUiTPosition& a, const QzUiTPosition& b, VARIANT value, double precision, bool border,
                    bool bold) override {
        _variant_t owned;
        owned.Attach(value);
        kvutPrintf(L"  writeValue %s %s precision %.0f%s%s\n", positionText(a, b).GetString(),
                   valueText(owned).GetString(), precision, border ? L" border" : L"", bold ? L" bold" : L"");
        return true;
    }
    bool writeCell(const QzUiTPosition& a, const QzUiTPosition& b, QzUiTCell& cell) override {
        const _variant_t value = cell.getValue();
        kvutPrintf(L"  writeCell %s %s precision %.0f%s%s\n", positionText(a, b).GetString(),
                   valueText(value).GetString(), cell.getStyle().getPrecision(),
                   cell.getStyle().getBorder() ? L" border" : L"", cell.getStyle().getBold() ? L" bold" : L"");
        return true;
    }
    bool writeBorderAround(const QzUiTPosition& a, const QzUiTPosition& b) override {
        kvutPrintf(L"  writeBorderAround %s\n", positionText(a, b).GetString());
        return true;
    }
};

void flushTable(const Rooms& rooms) {
    QzUiTTable table(L"Räume");
    table.addColumn(new QzUiTSimpleColumn(L"Raum", L"Raum"));
    table.addColumn(new QzUiTSimpleColumn(L"Fläche", L"Fläche m²"));
    table.setColumnPrecision(L"Fläche", 2.0);
    for (const Room& room : rooms) {
        auto* row = new QzUiTSimpleRow(room.name, &table, L"Raum", nullptr);
        QzUiTCell area;
        area.setValue(_variant_t(room.area));
        row->addCell(L"Fläche", area);
        table.addRow(row);
    }
    kvutPrintf(L"UIDEMOGRID: report table\n");
    PrintingSink sink;
    table.flush(sink);
}

} // namespace

void zevaUiDemoGrid() {
    GridDialog dialog;
    dialog.mGrid->setVal(Rooms{{L"Wohnen", 24.5}, {L"Küche", 9.75}, {L"Bad", 6.2}});
    if (dialog.DoModal() != IDOK) {
        kvutPrintf(L"UIDEMOGRID: cancelled\n");
        return;
    }
    const Rooms rooms = dialog.mGrid->getVal();
    kvutPrintf(L"UIDEMOGRID: %d room(s)\n", static_cast<int>(rooms.size()));
    for (const Room& room : rooms) kvutPrintf(L"  %s %.2f\n", room.name.GetString(), room.area);
    CString codes;
    for (unsigned code : dialog.codes) codes.AppendFormat(L" 0x%X", code);
    kvutPrintf(L"UIDEMOGRID: codes%s\n", codes.GetString());
    flushTable(rooms);
}
