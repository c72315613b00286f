/// \file The walls and window pages of the dormer property sheet with their grids.
#include "ZevaRoofUi/JnUiDormerElementPages.h"

#include "DormerDialogSupport.h"
#include "DormerStyleLookup.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiTransparentBitmap.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiEndcapsDlg.h"
#include "ZevaRoofUi/JnUiRevealsDlg.h"
#include "kvwin/windows.h"
#include "qelarch/QelDbCleanupGroup.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbOpeningStyles.h"

namespace {

using zeva::roofui::text;
using zeva::roofui::dlg::kEditBox;
using zeva::roofui::dlg::kEditCombo;
using zeva::roofui::dlg::kEditNone;
namespace styles = zeva::roofui::styles;

constexpr int kElementRows = 10;

int elementEditMode() { return JnUiDormexDialogManager::instance().editMode(); }

void elementLabel(QzUiGridCtrl& grid, int row, const CString& label) {
    (void)grid.setItemText(QzCellID(row, 0), label);
    (void)grid.setItemFormat(QzCellID(row, 0), DT_LEFT);
    (void)grid.setItemEditType(QzCellID(row, 0), kEditNone);
}

void elementText(QzUiGridCtrl& grid, int row, const CString& value, UINT editor) {
    (void)grid.setItemText(QzCellID(row, 1), value);
    (void)grid.setItemEditType(QzCellID(row, 1), editor);
}

void elementDistance(QzUiGridCtrl& grid, int row, double value, UINT editor) {
    (void)grid.setItemDistValue(QzCellID(row, 1), value);
    (void)grid.setItemEditType(QzCellID(row, 1), editor);
}

CString elementYesNo(bool on) { return text(on ? 1844 : 1845); }

void elementAddTexts(CStringArray& items, std::initializer_list<unsigned> ids) {
    for (unsigned id : ids) items.Add(text(id));
}

void elementAddNames(CStringArray& items, const KvRxClass* cls) {
    const QzArray<CString> names = styles::names(cls);
    for (INT_PTR i = 0; i < names.GetSize(); ++i) items.Add(names[i]);
}

// The value the current row's text stands for among the texts, in order; `fallback` when none matches.
int elementChoice(const CString& shown, std::initializer_list<unsigned> ids, int fallback) {
    int value = 0;
    for (unsigned id : ids) {
        if (shown == text(id)) return value;
        ++value;
    }
    return fallback;
}

// Whether the wall style refers to the base width, and what the row shows otherwise: the sum
// of its components' widths (0 when it cannot be opened).
bool elementStyleUsesBaseWidth(const KvDbObjectId& styleId, double& summedWidth) {
    summedWidth = 0.0;
    QelDbWallStyle* style = nullptr;
    if (styleId.isNull() || kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return false;
    bool uses = false;
    for (int i = 0; i < static_cast<int>(style->wallComponents().size()); ++i) {
        QelWallStyleExpression width, offset;
        if (!style->componentWidthExpression(i, width) || !style->componentEdgeOffsetExpression(i, offset)) continue;
        if (width.usesBaseWidth() || offset.usesBaseWidth()) uses = true;
        summedWidth += width.value(0.0);
    }
    style->close();
    return uses;
}

bool elementIsWindow(const JnDbDormerWindowAssemblyData& w) {
    return w.buildingPart() == JnDbDormerWindowAssemblyData::kWindow;
}

const KvRxClass* elementStyleClass(const JnDbDormerWindowAssemblyData& w) {
    return elementIsWindow(w) ? QelDbWindowStyle::desc() : QelDbWindowAssemblyStyle::desc();
}

// Shapes with a rise: segment and round arches and their kin.
bool elementShapeHasRise(int shape) { return shape == 5 || shape == 6 || shape == 7 || shape == 10; }

bool elementStyleHasRise(const JnDbDormerWindowAssemblyData& w) {
    KvDbObject* object = nullptr;
    if (w.styleId().isNull() || kvdbOpenObject(object, w.styleId(), KvDb::kForRead) != Korv::eOk) return false;
    int shape = -1;
    if (elementIsWindow(w)) {
        if (auto* style = QelDbWindowStyle::cast(object)) shape = style->shapeType();
    } else if (auto* style = QelDbWindowAssemblyStyle::cast(object)) {
        shape = style->shapeType();
    }
    object->close();
    return elementShapeHasRise(shape);
}

// The window-assembly style outline that fixes the size; only for building part 2.
constexpr int kElementAssemblyPart = 2;

} // namespace

// ---- the grids' shared reading ---------------------------------------------------------------

// The current row's value cell as a distance in the drawing's units; an empty or unparsable
// text shows the grid's format message, a refused negative one its no-negative message, and
// the exchange fails.
struct JnUiDormerGridReader {
    template <class Grid>
    static double distance(Grid& grid, CDataExchange* pDX, bool nonNegative) {
        double value = 0.0;
        if (!QzUiUtils::stringToDist(grid.itemText(QzCellID(grid.currentCell().row, 1)), value)) grid.failFormat(pDX);
        if (nonNegative && value < 0.0) {
            grid.noNegativeMessage(pDX);
            zeva::roofui::dlg::failExchange(pDX);
        }
        return value;
    }
};

// ---- walls ------------------------------------------------------------------------------------

JnUiDormerWallGrid::JnUiDormerWallGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerWallData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}
JnUiDormerWallGrid::~JnUiDormerWallGrid() = default;

void JnUiDormerWallGrid::getComboBoxItems(CStringArray& items) const {
    switch (currentCell().row) {
    case 1: elementAddNames(items, QelDbWallStyle::desc()); break;
    case 3: elementAddTexts(items, {1808, 1809, 1810, 1811}); break;
    case 4: elementAddTexts(items, {1812, 1813}); break;
    case 5:
    case 9: elementAddTexts(items, {1844, 1845}); break;
    case 7: elementAddNames(items, QelDbCleanupGroupDef::desc()); break;
    default: break;
    }
}

void JnUiDormerWallGrid::updateGridFromValue() {
    setRowCount(kElementRows, true);
    static const unsigned kLabels[] = {1833, 1846, 1834, 1847, 1848, 1849, 1850, 1817, 1911};
    for (int row = 1; row < kElementRows; ++row) elementLabel(*this, row, text(kLabels[row - 1]));

    const JnDbDormerWallData& w = getVal();
    const auto differs = [&w](int kind) {
        return w.isDataDifferent(static_cast<JnDbDormerWallData::DataDifference>(kind));
    };
    const CString varies = text(1851);
    const int mode = elementEditMode();
    const bool cleanup = w.doCleanup();

    elementText(*this, 1, differs(0) ? varies : styles::nameOrStandard(QelDbWallStyle::desc(), w.wallStyleId()),
                kEditCombo);

    double summed = 0.0;
    const bool uses = elementStyleUsesBaseWidth(w.wallStyleId(), summed);
    mBaseWidthEditable = !differs(0) && uses;
    const UINT baseWidthEditor = mBaseWidthEditable ? kEditBox : kEditNone;
    if (differs(1)) elementText(*this, 2, varies, baseWidthEditor);
    else elementDistance(*this, 2, uses ? w.baseWidth() : summed, baseWidthEditor);

    const int justify = static_cast<int>(w.justifyType());
    elementText(*this, 3, differs(2) ? varies : text(justify >= 0 && justify <= 3 ? 1808u + justify : 1808u),
                kEditCombo);

    const UINT cleanupEditor = !differs(4) && cleanup ? kEditCombo : kEditNone;
    elementText(*this, 4, differs(3) ? varies : text(w.graphlinePosition() == 1 ? 1813 : 1812), cleanupEditor);
    elementText(*this, 5, differs(4) ? varies : elementYesNo(cleanup), kEditCombo);
    const UINT radiusEditor = !differs(4) && cleanup ? kEditBox : kEditNone;
    if (differs(5)) elementText(*this, 6, varies, radiusEditor);
    else elementDistance(*this, 6, w.cleanupRadius(), radiusEditor);
    elementText(*this, 7, differs(6) ? varies : styles::nameOrStandard(QelDbCleanupGroupDef::desc(), w.cleanupGroup()),
                cleanupEditor);

    if (mode == 0) mElevationEditable = false;
    const UINT elevationEditor = mode == 1 && mElevationEditable ? kEditBox : kEditNone;
    if (differs(9)) elementText(*this, 8, varies, elevationEditor);
    else if (mode == 0 || mElevationEditable) elementDistance(*this, 8, w.wallElevation(), elevationEditor);
    else elementText(*this, 8, CString(), elevationEditor);

    elementText(*this, 9, differs(10) ? varies : elementYesNo(w.wallIsReversed()), kEditCombo);
}

void JnUiDormerWallGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.col < 1 || cell.row >= kElementRows) return;
    const CString shown = itemText(QzCellID(cell.row, 1));
    JnDbDormerWallData w(getVal());
    switch (cell.row) {
    case 1: w.setWallStyleId(styles::idByNameOrStandard(QelDbWallStyle::desc(), shown)); break;
    case 2:
        if (!mBaseWidthEditable) return;
        w.setBaseWidth(JnUiDormerGridReader::distance(*this, pDX, true));
        break;
    case 3:
        w.setJustifyType(static_cast<QelArch::WallJustifType>(elementChoice(shown, {1808, 1809, 1810, 1811}, 0)));
        break;
    case 4:
        w.setGraphlinePosition(
            static_cast<JnDbDormerWallData::GraphlinePosition>(elementChoice(shown, {1812, 1813}, 0)));
        break;
    case 5: w.setDoCleanup(shown == text(1844)); break;
    case 6: w.setCleanupRadius(JnUiDormerGridReader::distance(*this, pDX, true)); break;
    case 7: w.setCleanupGroup(styles::idByNameOrStandard(QelDbCleanupGroupDef::desc(), shown)); break;
    case 8: {
        if (!mElevationEditable) return;
        const double value = JnUiDormerGridReader::distance(*this, pDX, false);
        const JnUiDormerPropertySheet* sheet = zeva::roofui::dlg::sheetOf(this);
        const double limit = sheet != nullptr ? sheet->wallElevationLimit() : value;
        if (value - limit > 0.00001) {
            zeva::roofui::dlg::warn(pDX, text(4017));
            zeva::roofui::dlg::failExchange(pDX);
        }
        w.setWallElevation(value);
        break;
    }
    case 9: w.setWallIsReverse(shown == text(1844)); break;
    default: return;
    }
    // The walls now agree on what was just set.
    static const int kDifferenceOfRow[] = {0, 0, 1, 2, 3, 4, 5, 6, 9, 10};
    w.setDataDifference(static_cast<JnDbDormerWallData::DataDifference>(kDifferenceOfRow[cell.row]), false);
    setVal(w);
}

JnUiDormerWallPage::JnUiDormerWallPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId, UINT captionId)
    : QzUiPropertyPage(moduleName, pageId, captionId, resizeLayoutId) {
    addProperty(new JnUiDormerWallGrid(kSideWalls));
    addProperty(new JnUiDormerWallGrid(kFrontWall));
    addProperty(new QzUiButton(kCreateWalls, false));
    addProperty(new QzUiButton(kFrontDifferent, false));
}
JnUiDormerWallPage::~JnUiDormerWallPage() = default;

BOOL JnUiDormerWallPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    updateWallControls();
    return TRUE;
}

BOOL JnUiDormerWallPage::OnKillActive() {
    for (unsigned id : {kSideWalls, kFrontWall})
        if (!zeva::roofui::dlg::endGridEdit(dynamic_cast<QzUiGridCtrl*>(getProperty(id)))) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiDormerWallPage::saveDialogSettings() {
    for (unsigned id : {kSideWalls, kFrontWall})
        zeva::roofui::dlg::saveGridLayout(dynamic_cast<QzUiGridCtrl*>(getProperty(id)), id);
    return true;
}

bool JnUiDormerWallPage::restoreDialogSettings() {
    for (unsigned id : {kSideWalls, kFrontWall})
        zeva::roofui::dlg::restoreGridLayout(dynamic_cast<QzUiGridCtrl*>(getProperty(id)), id);
    return true;
}

void JnUiDormerWallPage::updateWallControls() {
    auto* create = dynamic_cast<QzUiButton*>(getProperty(kCreateWalls));
    if (create == nullptr) return;
    const BOOL on = create->getVal() == 1 ? TRUE : FALSE;
    auto* differs = dynamic_cast<QzUiButton*>(getProperty(kFrontDifferent));
    auto* side = dynamic_cast<JnUiDormerWallGrid*>(getProperty(kSideWalls));
    if (differs != nullptr && side != nullptr) {
        if (differs->GetSafeHwnd()) differs->EnableWindow(on);
        if (side->GetSafeHwnd()) side->EnableWindow(on);
    }
    updateFrontWallControls(true);
}

void JnUiDormerWallPage::updateFrontWallControls(bool initial) {
    auto* create = dynamic_cast<QzUiButton*>(getProperty(kCreateWalls));
    auto* differs = dynamic_cast<QzUiButton*>(getProperty(kFrontDifferent));
    auto* front = dynamic_cast<JnUiDormerWallGrid*>(getProperty(kFrontWall));
    if (create == nullptr || differs == nullptr || front == nullptr) return;
    const bool on = create->getVal() == 1 && differs->getVal() == 1;
    if (front->GetSafeHwnd()) front->EnableWindow(on ? TRUE : FALSE);
    if (!on || initial) return;
    // The front wall just became a wall of its own: it starts at the side walls' elevation
    // where they may set one, else at the drawing's elevation, which is in drawing units already.
    auto* side = dynamic_cast<JnUiDormerWallGrid*>(getProperty(kSideWalls));
    JnDbDormerWallData record(front->getVal());
    record.setWallElevation(side != nullptr && side->elevationEditable() ? side->getVal().wallElevation()
                                                                         : QzUiUtils::defaultElevation());
    front->setVal(record);
}

void JnUiDormerWallPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    if (id == kCreateWalls) updateWallControls();
    if (id == kFrontDifferent) updateFrontWallControls(false);
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, id);
}

// ---- window -----------------------------------------------------------------------------------

JnUiDormerWindowGrid::JnUiDormerWindowGrid(unsigned id)
    : QzUiGridProperty<JnDbDormerWindowAssemblyData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    setEditable(true);
    zeva::roofui::dlg::setTwoColumnHeader(*this);
}
JnUiDormerWindowGrid::~JnUiDormerWindowGrid() = default;

void JnUiDormerWindowGrid::getComboBoxItems(CStringArray& items) const {
    switch (currentCell().row) {
    case 1: elementAddTexts(items, {1806, 1807}); break;
    case 2: elementAddNames(items, elementStyleClass(getVal())); break;
    case 3:
    case 5: elementAddTexts(items, {1844, 1845}); break;
    default: break;
    }
}

void JnUiDormerWindowGrid::updateGridFromValue() {
    setRowCount(kElementRows, true);
    JnDbDormerWindowAssemblyData& w = getVal();
    elementText(*this, 1, text(elementIsWindow(w) ? 1806 : 1807), kEditCombo);
    const KvRxClass* cls = elementStyleClass(w);
    CString styleName;
    if (!styles::nameOf(cls, w.styleId(), styleName)) {
        w.setStyleId(styles::standardId(cls));
        (void)styles::nameOf(cls, w.styleId(), styleName);
    }
    elementText(*this, 2, styleName, kEditCombo);

    mFixedSizeStyle = false;
    double height = 0.0, width = 0.0;
    if (static_cast<int>(w.buildingPart()) == kElementAssemblyPart &&
        JnDbDormerWindowAssemblyManager::instance().getStyleSize(w.styleId(), height, width)) {
        mFixedSizeStyle = true;
        w.setLength(width);
        w.setHeight(height);
        w.setAdjustSize(false);
    }
    const bool adjust = w.adjustSize();

    // The labels follow the size switch as the fixed-size style has left it.
    static const unsigned kFixedLabels[] = {1832, 1833, 1910, 1835, 1836};
    for (int row = 1; row <= 5; ++row) elementLabel(*this, row, text(kFixedLabels[row - 1]));
    const wchar_t* const letters[] = {adjust ? L"A - " : L"D - ", adjust ? L"B - " : L"E - ",
                                      adjust ? L"C - " : L"F - "};
    const unsigned distanceLabels[] = {adjust ? 1837u : 1841u, adjust ? 1838u : 1840u, adjust ? 1839u : 1842u};
    for (int i = 0; i < 3; ++i) elementLabel(*this, 6 + i, CString(letters[i]) + text(distanceLabels[i]));
    elementLabel(*this, 9, text(1843));

    mCreateStyleActive = adjust && !mFixedSizeStyle;
    elementText(*this, 3, mCreateStyleActive ? elementYesNo(w.createStyle()) : CString(),
                mCreateStyleActive ? kEditCombo : kEditNone);

    if (adjust) {
        mParapetHeightActive = elementEditMode() == 1;
        if (mParapetHeightActive) elementDistance(*this, 4, w.parapetHeight(), kEditNone);
        else elementText(*this, 4, CString(), kEditNone);
    } else {
        mParapetHeightActive = true;
        elementDistance(*this, 4, w.parapetHeight(), kEditBox);
    }
    elementText(*this, 5, elementYesNo(adjust), mFixedSizeStyle ? kEditNone : kEditCombo);

    mRiseActive = false;
    if (adjust) {
        if (mFixedSizeStyle) elementText(*this, 6, CString(), kEditNone);
        else elementDistance(*this, 6, w.distFromTop(), kEditBox);
        elementDistance(*this, 7, w.distFromSide(), kEditBox);
        elementDistance(*this, 8, w.distFromBottom(), kEditBox);
    } else {
        const UINT sizeEditor = mFixedSizeStyle ? kEditNone : kEditBox;
        elementDistance(*this, 6, w.length(), sizeEditor);
        elementDistance(*this, 7, w.height(), sizeEditor);
        mRiseActive = elementStyleHasRise(w);
        if (mRiseActive && !mFixedSizeStyle) elementDistance(*this, 8, w.rise(), kEditBox);
        else elementText(*this, 8, CString(), kEditNone);
    }

    mFrameDistanceActive = !w.hasReveals();
    if (mFrameDistanceActive) elementDistance(*this, 9, w.frameDistance(), kEditBox);
    else elementText(*this, 9, CString(), kEditNone);
}

void JnUiDormerWindowGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row < 1 || cell.col < 1 || cell.row >= kElementRows) return;
    const CString shown = itemText(QzCellID(cell.row, 1));
    JnDbDormerWindowAssemblyData w(getVal());
    const auto distance = [this, pDX](bool nonNegative) {
        return JnUiDormerGridReader::distance(*this, pDX, nonNegative);
    };
    switch (cell.row) {
    case 1:
        w.setBuildingPart(
            static_cast<JnDbDormerWindowAssemblyData::BuildingType>(shown == text(1807) ? kElementAssemblyPart : 1));
        // Choosing the type again starts from the standard style of that kind.
        w.setStyleId(styles::standardId(elementStyleClass(w)));
        break;
    case 2: w.setStyleId(styles::idByNameOrStandard(elementStyleClass(w), shown)); break;
    case 3:
        if (!mCreateStyleActive) return;
        w.setCreateStyle(shown == text(1844));
        break;
    case 4:
        if (!mParapetHeightActive) return;
        w.setParapetHeight(distance(false));
        break;
    case 5: w.setAdjustSize(shown == text(1844)); break;
    case 6:
        if (w.adjustSize()) w.setDistFromTop(distance(true));
        else w.setLength(distance(true));
        break;
    case 7:
        if (w.adjustSize()) {
            if (mFixedSizeStyle) return;
            w.setDistFromSide(distance(true));
        } else {
            w.setHeight(distance(true));
        }
        break;
    case 8:
        if (w.adjustSize()) {
            w.setDistFromBottom(distance(true));
        } else {
            if (!mRiseActive) return;
            w.setRise(distance(true));
        }
        break;
    case 9:
        if (!mFrameDistanceActive) return;
        w.setFrameDistance(distance(false));
        break;
    default: return;
    }
    setVal(w);
}

JnUiDormerWindowPage::JnUiDormerWindowPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId, UINT captionId)
    : QzUiPropertyPage(moduleName, pageId, captionId, resizeLayoutId) {
    addProperty(new JnUiDormerWindowGrid(kGrid));
    addProperty(new QzUiButton(kCreateWindows, false));
    addProperty(new QzUiButton(kReveals, false));
    addProperty(new QzUiButton(kEndcaps, false));
    addProperty(new QzUiTransparentBitmap(kPicture, 1059, CString(L"ZevaRoofUi"), RGB(192, 192, 192)));
}
JnUiDormerWindowPage::~JnUiDormerWindowPage() = default;

JnUiDormerWindowGrid* JnUiDormerWindowPage::grid() const {
    return dynamic_cast<JnUiDormerWindowGrid*>(getProperty(kGrid));
}

BOOL JnUiDormerWindowPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    if (JnUiDormerWindowGrid* g = grid()) mRevealsPresent = g->getVal().hasReveals();
    updateWindowControls();
    return TRUE;
}

BOOL JnUiDormerWindowPage::OnKillActive() {
    if (!zeva::roofui::dlg::endGridEdit(grid())) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiDormerWindowPage::saveDialogSettings() {
    zeva::roofui::dlg::saveGridLayout(grid(), kGrid);
    return true;
}

bool JnUiDormerWindowPage::restoreDialogSettings() {
    zeva::roofui::dlg::restoreGridLayout(grid(), kGrid);
    return true;
}

void JnUiDormerWindowPage::updateWindowControls() {
    auto* box = dynamic_cast<QzUiButton*>(getProperty(kCreateWindows));
    const int windows = box != nullptr ? box->getVal() : 0;
    // The create-walls box lives on the walls page; the sheet holds both.
    QzUiCompositeProperty* sheet = getContainer();
    QzUiAbstractProperty* found = sheet != nullptr ? sheet->getProperty(kCreateWalls) : nullptr;
    if (auto* walls = dynamic_cast<QzUiButton*>(found); walls != nullptr && box != nullptr) {
        const bool wallsOn = walls->getVal() == 1;
        if (!wallsOn) box->setVal(0);
        if (box->GetSafeHwnd()) {
            box->EnableWindow(wallsOn ? TRUE : FALSE);
            if (!wallsOn) box->SetCheck(0);
        }
    }
    auto* reveals = dynamic_cast<QzUiButton*>(getProperty(kReveals));
    auto* endcaps = dynamic_cast<QzUiButton*>(getProperty(kEndcaps));
    JnUiDormerWindowGrid* g = grid();
    if (g != nullptr && reveals != nullptr && endcaps != nullptr) {
        const BOOL on = windows == 1 ? TRUE : FALSE;
        for (CWnd* window : {static_cast<CWnd*>(g), static_cast<CWnd*>(reveals), static_cast<CWnd*>(endcaps)})
            if (window->GetSafeHwnd()) window->EnableWindow(on);
    }
    updateEndcapsButton(windows == 1);
}

void JnUiDormerWindowPage::updateEndcapsButton(bool windowsOn) {
    auto* endcaps = dynamic_cast<QzUiButton*>(getProperty(kEndcaps));
    if (endcaps != nullptr && endcaps->GetSafeHwnd())
        endcaps->EnableWindow(windowsOn && !mRevealsPresent ? TRUE : FALSE);
}

void JnUiDormerWindowPage::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    JnUiDormerWindowGrid* g = grid();
    if (id == kCreateWindows) {
        updateWindowControls();
    } else if (id == kReveals && g != nullptr) {
        JnDbDormerWindowAssemblyData copy(g->getVal());
        JnUiRevealsDlg dialog(1006, 12147, this);
        dialog.setRevealsData(copy.revealsData());
        if (dialog.DoModal() == 1) {
            JnDbRevealsData reveals(copy.revealsData());
            dialog.getRevealsData(reveals);
            copy.setRevealsData(reveals);
            copy.setEndcapStyleId(KvDbObjectId());
            mRevealsPresent = copy.hasReveals();
            g->setVal(copy);
            auto* box = dynamic_cast<QzUiButton*>(getProperty(kCreateWindows));
            updateEndcapsButton(box != nullptr && box->getVal() == 1);
        }
    } else if (id == kEndcaps && g != nullptr) {
        JnDbDormerWindowAssemblyData copy(g->getVal());
        JnUiEndcapsDlg dialog(1017, 12146, this);
        dialog.setEndcapStyleId(copy.endcapStyleId());
        if (dialog.DoModal() == 1) {
            KvDbObjectId chosen = copy.endcapStyleId();
            dialog.getEndcapStyleId(chosen);
            copy.setEndcapStyleId(chosen);
            g->setVal(copy);
        }
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(this, id);
}
