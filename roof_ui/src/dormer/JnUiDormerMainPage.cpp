/// \file The main page of the dormer property sheet and its grid of main dimensions.
#include "ZevaRoofUi/JnUiDormerMainPage.h"

#include "DormerDialogSupport.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvwin/windows.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

namespace {

using zeva::roofui::dlg::failExchange;
using zeva::roofui::dlg::kEditBox;
using zeva::roofui::dlg::kEditNone;
using zeva::roofui::dlg::kEnterKey;
using zeva::roofui::dlg::kHeightLimit;
using zeva::roofui::dlg::kSettingsSection;

} // namespace

void zeva::roofui::addShapeItems(JnUiDormerShapeCombo& combo) {
    for (int shape = 0; shape < 8; ++shape)
        combo.registerString(text(5001u + static_cast<unsigned>(shape)), static_cast<ZevaDbDormer::DormerShape>(shape));
}

// ---- grid -------------------------------------------------------------------------------------

JnUiDormerMainGrid::JnUiDormerMainGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}

JnUiDormerMainGrid::~JnUiDormerMainGrid() = default;

void JnUiDormerMainGrid::updateGridFromValue() {
    setRowCount(4, true);
    const JnDbDormerData& d = getVal();
    const bool editing = JnUiDormexDialogManager::instance().editMode() != 0;
    const struct {
        const wchar_t* letter;
        unsigned label;
        double value;
        UINT editor;
    } rows[] = {{L"A - ", 1801, d.length(), editing ? kEditBox : kEditNone},
                {L"B - ", 1802, d.insertionHeight(), kEditBox},
                {L"C - ", 1803, d.roofEdgeDistance(), kEditNone}};
    int row = 1;
    for (const auto& r : rows) {
        CString label;
        label.Format(L"%s", (CString(r.letter) + zeva::roofui::text(r.label)).GetString());
        (void)setItemText(QzCellID(row, 0), label);
        (void)setItemFormat(QzCellID(row, 0), 0);
        (void)setItemEditType(QzCellID(row, 0), kEditNone);
        (void)setItemDistValue(QzCellID(row, 1), r.value);
        (void)setItemFormat(QzCellID(row, 1), 0);
        (void)setItemEditType(QzCellID(row, 1), r.editor);
        ++row;
    }
}

double JnUiDormerMainGrid::checkLength(CDataExchange* pDX, const CString& text) {
    double value = 0.0;
    if (!QzUiUtils::stringToDist(text, value)) failFormat(pDX);
    if (value < 0.0) {
        noNegativeMessage(pDX);
        failExchange(pDX);
    }
    if (QzUiUtils::fuzzeq(value, 0.0)) {
        noNullMessage(pDX);
        failExchange(pDX);
    }
    return value;
}

double JnUiDormerMainGrid::checkInsertionHeight(CDataExchange* pDX, const CString& text) {
    double value = 0.0;
    if (!QzUiUtils::stringToDist(text, value)) failFormat(pDX);
    const JnDbDormerData& d = getVal();
    double lower = -kHeightLimit, upper = kHeightLimit;
    if (!d.masterRoofId().isNull() && d.masterRoofId().isValid()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, d.masterRoofId(), KvDb::kForRead) == Korv::eOk) {
            if (auto* roof = QelDbGeo::cast(object)) {
                // 3 only for another object or a roof without upper surface: the range stays as set above.
                (void)JnDbRoofWindowManager::instance().getRoofHeightRange(roof, lower, upper);
            }
            object->close();
        }
    }
    if (value < lower || value > upper) {
        CString low, high;
        (void)QzUiUtils::distToString(lower, low);
        (void)QzUiUtils::distToString(upper, high);
        rangeMessage(pDX, low, high);
        failExchange(pDX);
    }
    if (JnUiDormexDialogManager::instance().editMode() == 0) return value;
    // The walls must stay below the dormer's roof at the new height.
    JnDbDormerData sheetValues(d);
    // A control the sheet lacks leaves the dormer's value.
    if (JnUiDormerPropertySheet* sheet = zeva::roofui::dlg::sheetOf(this)) (void)sheet->getDormerData(sheetValues);
    if (sheetValues.wallsOnTop()) return value;
    const double top = sheetValues.masterRoofElevation() + value;
    bool tooHigh = sheetValues.sideWalls().wallElevation() > top;
    if (sheetValues.frontWallIsDifferent() && !sheetValues.interruptEave())
        tooHigh = tooHigh || sheetValues.frontWall().wallElevation() - top > 0.00001;
    if (tooHigh) {
        zeva::roofui::dlg::warn(pDX, zeva::roofui::text(4018));
        failExchange(pDX);
    }
    return value;
}

void JnUiDormerMainGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.col < 1) return;
    const CString text = itemText(QzCellID(cell.row, 1));
    JnDbDormerData d(getVal());
    if (cell.row == 1) {
        if (JnUiDormexDialogManager::instance().editMode() == 0) return;
        const double length = checkLength(pDX, text);
        d.setLength(length);
        const KvGeVector3d along = (d.secondPointTransf() - d.firstPointTransf()).normal();
        d.setSecondPointTransf(d.firstPointTransf() + along * length);
    } else if (cell.row == 2) {
        d.setInsertionHeight(checkInsertionHeight(pDX, text));
    } else {
        return;
    }
    setVal(d);
}

// ---- page -------------------------------------------------------------------------------------

JnUiDormerMainPage::JnUiDormerMainPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId)
    : QzUiPropertyPage(moduleName, pageId, 0, resizeLayoutId) {
    auto* combo = new JnUiDormerShapeCombo(kShapeCombo);
    zeva::roofui::addShapeItems(*combo);
    addProperty(combo);
    addProperty(new JnUiDormerMainGrid(kGrid));
    addProperty(new QzUiBitmapButton(kTakeOver, CString(L"ZevaRoofUi")));
    addProperty(new QzUiNotesButton(kNotes));
    addProperty(new QzUiButton(kWallsOnTop, false));
    addProperty(new QzUiButton(kInterruptEave, false));
    addProperty(new QzUiButton(kRecreate, false));
    addProperty(new QzUiLayerGroup(kLayerGroup, 12137, 12136, L"DORMER"));
    addProperty(new QzUiTransparentBitmap(kPicture, 1058, CString(L"ZevaRoofUi"), RGB(192, 192, 192)));
}

JnUiDormerMainPage::~JnUiDormerMainPage() = default;

JnUiDormerMainGrid* JnUiDormerMainPage::grid() const { return dynamic_cast<JnUiDormerMainGrid*>(getProperty(kGrid)); }
JnUiDormerShapeCombo* JnUiDormerMainPage::shapeCombo() const {
    return dynamic_cast<JnUiDormerShapeCombo*>(getProperty(kShapeCombo));
}

BOOL JnUiDormerMainPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    if (JnUiDormexDialogManager::instance().editMode() == 0)
        if (auto* notes = dynamic_cast<QzUiNotesButton*>(getProperty(kNotes)); notes && notes->GetSafeHwnd())
            notes->EnableWindow(FALSE);
    if (auto* recreate = dynamic_cast<QzUiButton*>(getProperty(kRecreate)); recreate && recreate->GetSafeHwnd())
        recreate->EnableWindow(recreate->getVal() == 1 ? TRUE : FALSE);
    return TRUE;
}

BOOL JnUiDormerMainPage::OnKillActive() {
    JnUiDormerMainGrid* g = grid();
    if (g != nullptr && g->GetSafeHwnd() && g->isEditControlCreated())
        if (!g->endInPlaceEdit(g->currentCell(), kEnterKey)) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

void JnUiDormerMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    JnUiDormerPropertySheet* sheet = zeva::roofui::dlg::sheetOf(this);
    if (id == kShapeCombo && sheet != nullptr) {
        if (JnUiDormerShapeCombo* combo = shapeCombo()) {
            const int shape = static_cast<int>(combo->getVal());
            sheet->swapRoofDefaults(shape);
            if (QzUiMRUButtonCollection* buttons = sheet->shapeButtons()) {
                // False when no button holds the shape: then none is pressed.
                (void)buttons->select(combo->getStringByValue(static_cast<ZevaDbDormer::DormerShape>(shape)));
            }
        }
    } else if (id == kTakeOver) {
        takeOverDormer();
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, id);
}

bool JnUiDormerMainPage::saveDialogSettings() {
    JnUiDormerMainGrid* g = grid();
    if (g == nullptr) return true;
    g->saveColumnSizesToReg(kGrid, kSettingsSection);
    if (g->allowSorting()) g->saveSortOrderToReg(kGrid, kSettingsSection);
    return true;
}

bool JnUiDormerMainPage::restoreDialogSettings() {
    JnUiDormerMainGrid* g = grid();
    if (g == nullptr) return true;
    g->restoreColumnSizesFromReg(kGrid, kSettingsSection);
    if (g->allowSorting()) g->restoreSortOrderFromReg(kGrid, kSettingsSection);
    return true;
}

void JnUiDormerMainPage::takeOverDormer() {
    JnUiDormerPropertySheet* sheet = zeva::roofui::dlg::sheetOf(this);
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnDbDormerData current;
    (void)sheet->getDormerData(current); // a control the sheet lacks leaves the record's value
    JnDbDormerData picked;
    if (!zeva::roofui::pickDormerData(picked)) {
        sheet->displayDialog(true);
        return;
    }
    // The picked dormer's parameters at this dormer's place.
    picked.setWallsId(KvArray<KvDbObjectId>());
    picked.markAllModified();
    picked.setFirstPointTransf(current.firstPointTransf());
    picked.setSecondPointTransf(current.secondPointTransf());
    picked.setInsertionHeight(current.insertionHeight());
    picked.setDirectionX(current.directionX());
    picked.setMasterRoofBody(current.masterRoofBody());
    picked.setSelectedFaces(current.selectedFaces());
    picked.setMasterRoofElevation(current.masterRoofElevation());
    picked.setMasterRoofId(current.masterRoofId());
    picked.roofData().setRoofId(KvDbObjectId());
    // The dormer being edited is rebuilt from the taken-over parameters when they differ.
    picked.recreateOnApply = true;
    (void)sheet->setDormerData(picked);
    sheet->displayDialog(true);
}
