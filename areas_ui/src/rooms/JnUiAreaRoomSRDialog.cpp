/// \file The fixed reduction by edges: the dialog, its grid of per-edge values
/// and the preview of the contour.
#include "ZevaAreasUi/JnUiAreaRoomSRDialog.h"

#include "../core/JnUiGridCells.h"
#include "JnUiBoundControl.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

enum : unsigned {
    kIdGrid = 1392,
    kIdGlobal = 1389,
    kIdByEdges = 1390,
    kIdValue = 1391,
    kIdArea = 1007,
    kIdFrame = 1393
};
const UINT kPreviewId = 60000;
const double kEdgeValueLimit = 1000000.0;

// The drawing's length factor, drawing units to shown units.
double lengthFactor() { return QelUnit::lengthFactor(kvdbHostApplicationServices()->workingDatabase(), 2, 0, 0); }

} // namespace

// ---- the grid -------------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiAreaRoomSRGrid, QzUiGridCtrl)
ON_WM_LBUTTONUP()
ON_WM_KEYUP()
ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

JnUiAreaRoomSRGrid::JnUiAreaRoomSRGrid(unsigned int id)
    : QzUiGridProperty(L"ZevaAreasUi", id, 1, 2, 1, 1, CString(), true) {
    setCanMultiCellRange(true);
    zeva::areas::setGridTextCell(*this, 0, 0, zeva::areas::text(8090), editNone);
    zeva::areas::setGridTextCell(*this, 0, 1, zeva::areas::text(8091), editNone);
    setEditable(true);
    setAllowAddRows(false);
    setAllowAddColumns(false);
}

JnUiAreaRoomSRGrid::~JnUiAreaRoomSRGrid() = default;

void JnUiAreaRoomSRGrid::valueToGrid() {
    const double factor = lengthFactor();
    mValues = getVal();
    const int n = static_cast<int>(mValues.GetSize());
    setRowCount(n + 1, false);
    zeva::areas::setGridTextCell(*this, 0, 0, zeva::areas::text(5079), editNone);
    zeva::areas::setGridTextCell(*this, 0, 1, zeva::areas::text(5080), editNone);
    for (int i = 1; i <= n; ++i) {
        CString number, value;
        number.Format(L"%d", i);
        value.Format(L"%.*f", static_cast<int>(mPrecision), mValues[i - 1] * factor);
        zeva::areas::setGridTextCell(*this, i, 0, number, editNone);
        zeva::areas::setGridTextCell(*this, i, 1, value, editText);
    }
    if (mFirstFill && GetSafeHwnd()) {
        autoSize();
        mFirstFill = false;
    }
}

void JnUiAreaRoomSRGrid::updateValueFromGrid(CDataExchange* pDX) {
    if (!gridToValue(pDX) && pDX != nullptr) pDX->Fail();
}

bool JnUiAreaRoomSRGrid::gridToValue(CDataExchange* pDX) {
    const double factor = lengthFactor();
    const QzCellID cell = currentCell();
    if (rows() <= 1 || cell.row < 1 || cell.col < 1) return true;
    double v = 0.0;
    const CString text = itemText(cell);
    if (text.IsEmpty() || !QzUiUtils::stringToDist(text, v)) {
        invalidFormatMessage(pDX);
        return false;
    }
    if (v < -kEdgeValueLimit || v > kEdgeValueLimit) {
        CString low, high;
        low.Format(L"%d", static_cast<int>(-kEdgeValueLimit));
        high.Format(L"%d", static_cast<int>(kEdgeValueLimit));
        rangeMessage(pDX, low, high);
        return false;
    }
    mValues = getVal();
    const int n = static_cast<int>(mValues.GetSize());
    // A factor of 0 would make every value infinite: the typed number is taken as it stands.
    const double stored = factor != 0.0 ? v / factor : v;
    if (cell.col == 1) {
        QzMultiCellRange selected = selectedMultiCellRange();
        if (!selected.containsRow(cell.row)) selected.Add(cell.row);
        for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
            const int k = selected[i];
            if (k >= 1 && k <= n) mValues[k - 1] = stored;
        }
    }
    setVal(mValues);
    return true;
}

void JnUiAreaRoomSRGrid::notifySelection() {
    if (QzUiCompositeProperty* container = getContainer())
        container->childWasChanged(static_cast<QzUiLeafProperty<QzArray<double>>*>(this),
                                   static_cast<unsigned>(currentCell().row - 1));
}

void JnUiAreaRoomSRGrid::OnLButtonUp(UINT flags, CPoint point) {
    QzUiGridCtrl::OnLButtonUp(flags, point);
    notifySelection();
}

void JnUiAreaRoomSRGrid::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    notifySelection();
    CWnd::OnKeyUp(key, repeat, flags);
}

// A plain window's handling: the base grid's right-button menu does not open here.
void JnUiAreaRoomSRGrid::OnRButtonUp(UINT flags, CPoint point) { CWnd::OnRButtonUp(flags, point); }

// ---- the preview ----------------------------------------------------------------

BEGIN_MESSAGE_MAP(JnUiAreaRoomSRPreviewWnd, CWnd)
ON_WM_PAINT()
ON_WM_SIZE()
END_MESSAGE_MAP()

bool JnUiAreaRoomSRPreviewWnd::draw(CDC& dc, const CRect& rect) {
    KvColorSettings colours{};
    const std::uint32_t background =
        kvedGetCurrentColors(&colours) ? static_cast<std::uint32_t>(colours.dwGfxModelBkColor) : RGB(255, 255, 255);
    bool drawn = false;
    if (mOwner != nullptr && mOwner->currentProfile != nullptr) {
        QzArray<int> edges;
        edges.Copy(mOwner->selectedEdges);
        drawn = JnDbAreaRoomManager::instance().drawPreview(*mOwner->currentProfile, edges, dc, rect, background);
    }
    if (!drawn) dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    return drawn;
}

void JnUiAreaRoomSRPreviewWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rect;
    GetClientRect(&rect);
    (void)draw(dc, rect);
}

void JnUiAreaRoomSRPreviewWnd::OnSize(UINT, int, int) {
    if (GetSafeHwnd()) RedrawWindow();
}

// ---- the dialog -----------------------------------------------------------------

JnUiAreaRoomSRDialog::JnUiAreaRoomSRDialog(UINT templateId, UINT resizeLayoutId, CWnd* parent)
    : QzUiDialog(L"ZevaAreasUi", templateId, parent, 3, false, false, 0, 0, false, resizeLayoutId) {
    addProperty(new JnUiAreaRoomSRGrid(kIdGrid));
    addProperty(new QzUiButton(kIdGlobal, false));
    addProperty(new QzUiButton(kIdByEdges, false));
    addProperty(new QzUiDistPrecEdit(kIdValue));
    addProperty(new QzUiStringComboBox(kIdArea));
}

JnUiAreaRoomSRDialog::~JnUiAreaRoomSRDialog() {
    if (mPreview.GetSafeHwnd()) mPreview.DestroyWindow();
}

QelRmCString JnUiAreaRoomSRDialog::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

BOOL JnUiAreaRoomSRDialog::OnInitDialog() {
    QzUiDialog::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"SetFixedReductionDialog");
    return TRUE;
}

void JnUiAreaRoomSRDialog::setData(const JnUiFixedReductionData& data) {
    auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobal);
    auto* byEdges = zeva::areas::boundControl<QzUiButton>(*this, kIdByEdges);
    auto* value = zeva::areas::boundControl<QzUiDistPrecEdit>(*this, kIdValue);
    auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid);
    if (global == nullptr || byEdges == nullptr || value == nullptr || grid == nullptr) return;
    global->setVal(data.global ? 1 : 0);
    byEdges->setVal(data.global ? 0 : 1);
    value->setRangeLimits(-kEdgeValueLimit, kEdgeValueLimit);
    value->setIntervalType(QzUiMessenger::kClosed);
    value->setPrecision(3);
    value->setVal(data.value);
    // Only one existing room has a contour whose edges the grid can show at once.
    if (JnUiAreasDialogManager::instance().editMode == 1) {
        grid->setPrecision(3);
        grid->setVal(data.perEdgeValues);
        currentProfile = data.mainAreaProfile;
        repaintPreview();
    }
    reductionData = data;
}

int JnUiAreaRoomSRDialog::areaIndex(const CString& name, bool wrapAfterMain) const {
    const QzArray<JnDbAreaRoomData::SubAreaData>& areas = reductionData.subAreas;
    const int n = static_cast<int>(areas.GetSize());
    if (n == 0) return -1;
    // The search starts after the main area and comes round to it last.
    for (int k = 0; k < n; ++k) {
        const int i = wrapAfterMain ? (k + 1) % n : k;
        if (areas[i].name == name) return i;
    }
    return -1;
}

bool JnUiAreaRoomSRDialog::initialize() {
    if (JnUiAreasDialogManager::instance().editMode == 0) enableProperty(kIdByEdges, false);
    if (auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdArea)) {
        QzArray<CString> names;
        for (INT_PTR i = 0; i < reductionData.subAreas.GetSize(); ++i) names.Add(reductionData.subAreas[i].name);
        combo->AddStrings(names);
        if (names.GetSize() > 0) combo->setVal(names[0]);
    }
    if (CWnd* frame = GetDlgItem(static_cast<int>(kIdFrame)); frame != nullptr && !mPreview.GetSafeHwnd()) {
        CRect client;
        frame->GetClientRect(&client);
        if (mPreview.CreateEx(0, L"Static", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                              client, frame, kPreviewId)) {
            ::SetParent(mPreview.GetSafeHwnd(), GetSafeHwnd());
            CRect placed;
            frame->GetWindowRect(&placed);
            ScreenToClient(&placed);
            placed.DeflateRect(3, 3);
            mPreview.MoveWindow(&placed);
        }
        repaintPreview();
    }
    if (auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid))
        (void)grid->setCurrentCell(QzCellID(1, 1));
    updateEnabling();
    return true;
}

void JnUiAreaRoomSRDialog::updateEnabling() {
    auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobal);
    if (global == nullptr || getProperty(kIdValue) == nullptr || getProperty(kIdGrid) == nullptr ||
        getProperty(kIdArea) == nullptr)
        return;
    const bool one = global->getVal() == 1;
    enableProperty(kIdValue, one);
    enableProperty(kIdGrid, !one);
    enableProperty(kIdArea, !one);
}

void JnUiAreaRoomSRDialog::repaintPreview() {
    CWnd* frame = GetSafeHwnd() ? GetDlgItem(static_cast<int>(kIdFrame)) : nullptr;
    if (!mPreview.GetSafeHwnd() || frame == nullptr) return;
    const UINT flags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;
    frame->RedrawWindow(nullptr, nullptr, flags);
    mPreview.RedrawWindow(nullptr, nullptr, flags);
}

void JnUiAreaRoomSRDialog::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    if (child == nullptr) return;
    auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid);
    if (child->getId() == kIdArea && grid != nullptr) {
        auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdArea);
        QzArray<JnDbAreaRoomData::SubAreaData>& areas = reductionData.subAreas;
        const int shown = areaIndex(combo->getOldVal(), true);
        const int chosen = areaIndex(combo->getVal(), true);
        // The values typed so far go back to the area they belong to.
        if (shown > 0) areas[shown].fixedReductionByEdgesArray = grid->getVal();
        else if (shown == 0) reductionData.perEdgeValues = grid->getVal();
        if (chosen <= 0) {
            grid->setVal(reductionData.perEdgeValues);
            currentProfile = reductionData.mainAreaProfile;
        } else {
            grid->setVal(areas[chosen].fixedReductionByEdgesArray);
            currentProfile = &areas[chosen].profile;
        }
        combo->save();
        if (GetSafeHwnd()) UpdateData(FALSE);
        grid->resetSelectedRange();
        grid->setSelectedMultiCellRange(QzMultiCellRange());
        selectedEdges.RemoveAll();
        repaintPreview();
    } else if (child->getId() == kIdGrid && grid != nullptr) {
        const QzMultiCellRange rows = grid->selectedMultiCellRange();
        selectedEdges.RemoveAll();
        for (INT_PTR i = 0; i < rows.GetSize(); ++i) selectedEdges.Add(rows[i]);
        repaintPreview();
    }
    updateEnabling();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

void JnUiAreaRoomSRDialog::getData(JnUiFixedReductionData& data) {
    auto* global = zeva::areas::boundControl<QzUiButton>(*this, kIdGlobal);
    auto* value = zeva::areas::boundControl<QzUiDistPrecEdit>(*this, kIdValue);
    auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid);
    auto* combo = zeva::areas::boundControl<QzUiStringComboBox>(*this, kIdArea);
    if (global == nullptr || value == nullptr || grid == nullptr || combo == nullptr) return;
    data.global = global->getVal() == 1;
    data.value = value->getVal();
    data.subAreas = reductionData.subAreas;
    data.perEdgeValues = reductionData.perEdgeValues;
    const int shown = areaIndex(combo->getVal(), false);
    if (shown > 0) data.subAreas[shown].fixedReductionByEdgesArray = grid->getVal();
    else data.perEdgeValues = grid->getVal();
    for (INT_PTR i = 0; i < data.perEdgeValues.GetSize(); ++i) {
        double rounded = data.perEdgeValues[i];
        if (QzDbUtils::round(3.0, data.perEdgeValues[i], rounded) == Korv::eOk) data.perEdgeValues[i] = rounded;
    }
}

bool JnUiAreaRoomSRDialog::saveDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid)) {
        grid->saveColumnSizesToReg(kIdGrid, L"Areas\\Dialog");
        if (grid->allowSorting()) grid->saveSortOrderToReg(kIdGrid, L"Areas\\Dialog");
    }
    return QzUiDialog::saveDialogSettings();
}

bool JnUiAreaRoomSRDialog::restoreDialogSettings() {
    if (auto* grid = zeva::areas::boundControl<JnUiAreaRoomSRGrid>(*this, kIdGrid)) {
        grid->restoreColumnSizesFromReg(kIdGrid, L"Areas\\Dialog");
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(kIdGrid, L"Areas\\Dialog");
    }
    return QzUiDialog::restoreDialogSettings();
}

// ---- the dialog manager's part ---------------------------------------------------

bool JnUiAreasDialogManager::editFixedReduction(JnUiFixedReductionData& data) {
    JnUiAreaRoomSRDialog dialog(1066, 1542, nullptr);
    dialog.setData(data);
    if (dialog.DoModal() != IDOK) return false;
    dialog.getData(data);
    return true;
}
