/// \file The main page of the roof-window sheet and its size grid.
#include "ZevaRoofUi/JnUiRWMainPage.h"

#include "../dormer/DormerDialogSupport.h"
#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWPropertySheet.h"
#include "ZevaRoofUi/JnUiRWSizesCombo.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelStyleSupport.h"

using namespace zeva::roofui;

namespace {
constexpr int kWidthRow = 1, kHeightRow = 2, kRiseRow = 3, kUpperSideRow = 4, kLowerSideRow = 5;
constexpr unsigned kSideTexts[] = {1852, 1853, 1854};
constexpr unsigned kRowLabels[] = {1855, 1856, 1857, 1858, 1859};
// Distances lie strictly inside the limits the sheet sets from the roof.
constexpr double kDistanceLimit = 100000.0;
} // namespace

// ---- grid ---------------------------------------------------------------------------------

JnUiRWMainGrid::JnUiRWMainGrid(unsigned id)
    : QzUiGridProperty<JnUiGridSizeData>(L"ZevaRoofUi", id, 1, 2, 1, 0, CString(), true) {
    dlg::setTwoColumnHeader(*this);
}

JnUiRWMainGrid::~JnUiRWMainGrid() = default;

CString JnUiRWMainGrid::sideText(int side) {
    if (side < 0 || side > 2) return CString();
    return text(kSideTexts[side]);
}

void JnUiRWMainGrid::getComboBoxItems(CStringArray& items) const {
    const int row = currentCell().row;
    if (row != kUpperSideRow && row != kLowerSideRow) return;
    for (const unsigned id : kSideTexts) items.Add(text(id));
}

void JnUiRWMainGrid::updateGridFromValue() {
    setRowCount(6, false);
    const JnUiGridSizeData value = getVal();
    for (int row = 1; row <= 5; ++row) {
        const QzCellID label(row, 0);
        (void)setItemText(label, text(kRowLabels[row - 1]));
        (void)setItemEditType(label, dlg::kEditNone);
    }
    const auto length = [this](int row, double v, bool editable) {
        const QzCellID cell(row, 1);
        (void)setItemDistValue(cell, v);
        (void)setItemEditType(cell, editable ? dlg::kEditBox : dlg::kEditNone);
    };
    length(kWidthRow, value.size.width, mSizesEditable);
    length(kHeightRow, value.size.height, mSizesEditable);
    if (value.hasRise) {
        length(kRiseRow, value.size.rise, true);
    } else {
        (void)setItemText(QzCellID(kRiseRow, 1), CString());
        (void)setItemEditType(QzCellID(kRiseRow, 1), dlg::kEditNone);
    }
    for (const auto& [row, side] :
         {std::pair<int, int>{kUpperSideRow, value.opUppSide}, {kLowerSideRow, value.opLowSide}}) {
        (void)setItemText(QzCellID(row, 1), sideText(side));
        (void)setItemEditType(QzCellID(row, 1), dlg::kEditCombo);
    }
}

void JnUiRWMainGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.row <= 0 || cell.col != 1 || cell.row > kLowerSideRow) return;
    JnUiGridSizeData& value = getVal();
    QzCellData read;
    read.cell = cell;
    if (cell.row <= kRiseRow) {
        if (cell.row == kRiseRow && !value.hasRise) return;
        read.mask = maskDistValue;
        if (!getItemData(&read)) {
            invalidFormatMessage(pDX);
            dlg::failExchange(pDX);
        }
        if (read.doubleValue < 0.0) {
            noNegativeMessage(pDX);
            dlg::failExchange(pDX);
        }
        if (QzUiUtils::fuzzeq(read.doubleValue, 0.0)) {
            noNullMessage(pDX);
            dlg::failExchange(pDX);
        }
        double& target = cell.row == kWidthRow    ? value.size.width
                         : cell.row == kHeightRow ? value.size.height
                                                  : value.size.rise;
        target = read.doubleValue;
        return;
    }
    read.mask = maskText;
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        dlg::failExchange(pDX);
    }
    const CString shown = itemText(cell);
    for (int side = 0; side < 3; ++side)
        if (shown == sideText(side)) {
            (cell.row == kUpperSideRow ? value.opUppSide : value.opLowSide) = static_cast<int16_t>(side);
            return;
        }
}

// ---- page ---------------------------------------------------------------------------------

JnUiRWMainPage::JnUiRWMainPage(const CString& moduleName, UINT pageId, UINT resizeLayoutId, UINT captionId)
    : QzUiPropertyPage(moduleName, pageId, captionId, resizeLayoutId), mPageId(pageId) {
    addProperty(new JnUiRWMainGrid(kGrid));
    addProperty(new QzUiBitmapButton(kPickButton, CString(L"ZevaRoofUi")));
    addProperty(new QzUiNotesButton(kNotes));
    auto* style = new rw::WindowStyleCombo(kStyleCombo);
    style->setVal(qelarch::standardStyleName());
    addProperty(style);
    addProperty(new JnUiRWSizesCombo(kSizesCombo));
    auto* justify = new QzUiEnumCombo<int>(kJustify);
    for (int value = 0; value < 3; ++value) justify->registerString(text(2009u + static_cast<unsigned>(value)), value);
    addProperty(justify);
    for (const unsigned id : {kProfileSize, kFree, kHeadRadio, kParapetRadio}) addProperty(new QzUiButton(id, false));
    for (const unsigned id : {kHeadDist, kParapetDist}) {
        auto* field = new QzUiDistEdit(id);
        field->setRangeLimits(0.0, kDistanceLimit);
        field->setIntervalType(QzUiMessenger::kOpen);
        field->enableRange(false);
        addProperty(field);
    }
}

JnUiRWMainPage::~JnUiRWMainPage() = default;

BOOL JnUiRWMainPage::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    if (JnUiDormexDialogManager::instance().editMode() == 0) rw::enableWindow(getProperty(kNotes), false);
    if (auto* sizes = rw::child<JnUiRWSizesCombo>(this, kSizesCombo)) (void)sizes->initialize();
    return TRUE;
}

BOOL JnUiRWMainPage::OnKillActive() {
    if (!rw::commitCellEdit(rw::child<JnUiRWMainGrid>(this, kGrid))) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}

bool JnUiRWMainPage::saveDialogSettings() {
    rw::saveGridLayout(rw::child<JnUiRWMainGrid>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWMainPage::restoreDialogSettings() {
    rw::restoreGridLayout(rw::child<JnUiRWMainGrid>(this, kGrid), kGrid);
    return true;
}

void JnUiRWMainPage::childWasChanged(QzUiAbstractProperty* changed, unsigned int) {
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    auto* grid = rw::child<JnUiRWMainGrid>(this, kGrid);
    auto* sizes = rw::child<JnUiRWSizesCombo>(this, kSizesCombo);
    auto* head = rw::child<QzUiDistEdit>(this, kHeadDist);
    auto* parapet = rw::child<QzUiDistEdit>(this, kParapetDist);
    switch (id) {
    case kStyleCombo:
        if (auto* combo = rw::child<QzUiStyleCombo>(this, kStyleCombo))
            if (JnUiRWPropertySheet* sheet = rw::sheetOf(this)) sheet->selectStyle(combo->getVal());
        break;
    case kSizesCombo:
        if (grid != nullptr && sizes != nullptr) {
            QzSizeData chosen;
            if (sizes->getSelectedSize(chosen) >= 0) {
                JnUiGridSizeData value = grid->getVal();
                value.size.width = chosen.width;
                value.size.height = chosen.height;
                value.size.rise = chosen.rise;
                grid->setVal(value);
            }
        }
        break;
    case kGrid:
        // True when the size became the custom entry; either way the combo shows the size.
        if (grid != nullptr && sizes != nullptr) (void)sizes->selectSize(grid->getVal().size);
        break;
    case kPickButton: matchRoofWindow(); break;
    case kHeadRadio:
    case kParapetRadio:
        rw::enableDistance(head, id == kHeadRadio);
        rw::enableDistance(parapet, id != kHeadRadio);
        break;
    case kProfileSize:
        if (grid != nullptr && getProperty(kProfileSize) != nullptr) {
            if (rw::isSet(getProperty(kProfileSize))) {
                grid->setSizesEditable(false);
                QzDbFillingStyleData style;
                if (auto* combo = rw::child<QzUiStyleCombo>(this, kStyleCombo)) style.styleName = combo->getVal();
                // A style that cannot be read leaves the defaults shown.
                (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
                JnUiGridSizeData value = grid->getVal();
                double width = 0.0, height = 0.0;
                if (QzDbProfileUtils::getProfileSize(style.profileId, width, height)) {
                    value.size.width = width;
                    value.size.height = height;
                }
                grid->setVal(value);
            } else {
                grid->setSizesEditable(true);
            }
            // True when the size became the custom entry; either way the combo shows the size.
            if (sizes != nullptr) (void)sizes->selectSize(grid->getVal().size);
        }
        break;
    case kFree:
        if (JnUiDormexDialogManager::instance().editMode() != 1 && head != nullptr && parapet != nullptr &&
            getProperty(kFree) != nullptr && getProperty(kHeadRadio) != nullptr &&
            getProperty(kParapetRadio) != nullptr) {
            const bool free = rw::isSet(getProperty(kFree));
            rw::setButton(getProperty(kParapetRadio), 1);
            rw::setButton(getProperty(kHeadRadio), 0);
            rw::enableDistance(head, false);
            rw::enableDistance(parapet, !free);
            rw::enableWindow(getProperty(kParapetRadio), !free);
            rw::enableWindow(getProperty(kHeadRadio), !free);
        }
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(this, id);
}

void JnUiRWMainPage::matchRoofWindow() {
    JnUiRWPropertySheet* sheet = dynamic_cast<JnUiRWPropertySheet*>(getContainer());
    if (sheet == nullptr) return;
    sheet->displayDialog(false);
    JnDbRoofWindowData picked;
    QzDbMaterialData materials;
    if (pickRoofWindowData(picked, materials)) {
        picked.markAllModified();
        sheet->setData(picked, materials);
    }
    sheet->displayDialog(true);
    // Nothing picked leaves the record without a style: the standard window style is chosen.
    const CString name = rw::windowStyleName(picked.styleId());
    sheet->refreshStyleLists();
    sheet->selectStyle(name);
}
