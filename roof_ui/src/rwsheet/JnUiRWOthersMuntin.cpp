/// \file The muntins page of the roof-window Others sheet and its block grid.
#include "ZevaRoofUi/JnUiRWOthersMuntin.h"

#include <cwctype>
#include <memory>

#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaRoofDb/ZevaDbAppDormex.h"
#include "ZevaRoofDb/ZevaDbDispPropsRoofWindowOther.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelRegistrySection.h"
#include "qeldisplay/QelDispComp.h"

using namespace zeva::roofui;

namespace {
using TopPaneCombo = QzUiEnumCombo<QelWindowMuntinsBlock::WindowTopPaneLitesPattern>;
using LitesPatternCombo = QzUiEnumCombo<QelMuntinsBlock::LitesPattern>;
using HubStyleCombo = QzUiEnumCombo<QelMuntinsBlock::HubStyle>;

constexpr unsigned kMuntinPrefixText = 1593, kMuntinCaptionText = 1594;
constexpr unsigned kEmptyNameText = 1921, kDuplicateNameText = 1922;
constexpr UINT kMuntinNumberFormat = 17, kMuntinNameFormat = 0;
constexpr int kMuntinMmUnit = 25, kMuntinInchUnit = 31;
constexpr double kNewMuntinSize = 25.0, kNewMuntinRadius = 150.0, kMmPerInch = 25.4;
constexpr unsigned short kNewMuntinColor = 24;
constexpr double kMuntinLengthLimit = 1000000.0;

bool windowTypeOffers(int windowType, bool withoutFive) {
    if (windowType < 1 || windowType > 15 || windowType == 8) return false;
    return !(withoutFive && windowType == 5);
}

// The controls beside the grid; `complete` when the page has every one of them.
struct MuntinControls {
    explicit MuntinControls(const QzUiCompositeProperty* page)
        : grid(rw::child<JnUiMuntinsGrid>(page, JnUiRWOthersMuntin::kGrid)),
          topPane(rw::child<TopPaneCombo>(page, JnUiRWOthersMuntin::kTopPaneCombo)),
          litesPattern(rw::child<LitesPatternCombo>(page, JnUiRWOthersMuntin::kLitesPatternCombo)),
          hubStyle(rw::child<HubStyleCombo>(page, JnUiRWOthersMuntin::kHubStyle)),
          width(rw::child<QzUiDistEdit>(page, JnUiRWOthersMuntin::kWidth)),
          depth(rw::child<QzUiDistEdit>(page, JnUiRWOthersMuntin::kDepth)),
          radius(rw::child<QzUiDistEdit>(page, JnUiRWOthersMuntin::kRadius)),
          litesA(rw::child<QzUiIntEdit>(page, JnUiRWOthersMuntin::kLitesCountA)),
          litesB(rw::child<QzUiIntEdit>(page, JnUiRWOthersMuntin::kLitesCountB)),
          topPaneCount(rw::child<QzUiIntEdit>(page, JnUiRWOthersMuntin::kTopPaneCount)),
          patternCount(rw::child<QzUiIntEdit>(page, JnUiRWOthersMuntin::kPatternCount)),
          firstOption(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kFirstOption)),
          secondOption(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kSecondOption)),
          disable(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kDisable)),
          topPaneMode(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kTopPaneMode)),
          litesMode(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kLitesMode)),
          litesOnce(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kLitesOnce)),
          litesCounted(rw::child<QzUiButton>(page, JnUiRWOthersMuntin::kLitesCounted)) {}

    bool complete() const {
        return grid && topPane && litesPattern && hubStyle && width && depth && radius && litesA && litesB &&
               topPaneCount && patternCount && firstOption && secondOption && disable && topPaneMode && litesMode &&
               litesOnce && litesCounted;
    }

    JnUiMuntinsGrid* grid;
    TopPaneCombo* topPane;
    LitesPatternCombo* litesPattern;
    HubStyleCombo* hubStyle;
    QzUiDistEdit *width, *depth, *radius;
    QzUiIntEdit *litesA, *litesB, *topPaneCount, *patternCount;
    QzUiButton *firstOption, *secondOption, *disable, *topPaneMode, *litesMode, *litesOnce, *litesCounted;
};

QzUiDistEdit* muntinLengthEdit(unsigned id) {
    auto* edit = new QzUiDistEdit(id);
    edit->setVal(1.0);
    edit->setIntervalType(QzUiMessenger::kOpenClosed);
    edit->setRangeLimits(0.0, kMuntinLengthLimit);
    edit->enableRange(true);
    return edit;
}

QzUiIntEdit* muntinCountEdit(unsigned id, int low) {
    auto* edit = new QzUiIntEdit(id);
    edit->setVal(1);
    edit->setIntervalType(QzUiMessenger::kClosed);
    edit->setRangeLimits(low, 100);
    edit->enableRange(true);
    return edit;
}

unsigned char muntinCount(int value) { return static_cast<unsigned char>(value); }

void showControl(QzUiAbstractProperty* control, bool show) {
    if (auto* window = dynamic_cast<CWnd*>(control); window != nullptr && window->GetSafeHwnd())
        window->ShowWindow(show ? SW_SHOW : SW_HIDE);
}
} // namespace

// ---- grid ---------------------------------------------------------------------------------

JnUiMuntinsGrid::JnUiMuntinsGrid(unsigned id)
    : QzUiGridProperty<JnUiMuntinsBlockArray>(L"ZevaRoofUi", id, 1, 2, 1, 1, CString(), true) {
    setRowResize(false);
    setAllowAddRows(true);
    setAllowOnlyAppend(true);
    notifyOnSelection = true;
    CString number, name;
    number.Format(text(1919).GetString(), 0);
    name.Format(text(1920).GetString(), 1);
    (void)setItemText(QzCellID(0, 0), number);
    (void)setItemFormat(QzCellID(0, 0), kMuntinNumberFormat);
    (void)setItemText(QzCellID(0, 1), name);
    (void)setItemFormat(QzCellID(0, 1), 1);
}

JnUiMuntinsGrid::~JnUiMuntinsGrid() = default;

void JnUiMuntinsGrid::setRow(int row, const QzDispCompWindowMuntinsBlockData& block) {
    if (row <= 0) return;
    CString number;
    number.Format(L"%d", row);
    (void)setItemText(QzCellID(row, 0), number);
    (void)setItemFormat(QzCellID(row, 0), kMuntinNumberFormat);
    (void)setItemText(QzCellID(row, 1), block.blockName() != nullptr ? CString(block.blockName()) : CString());
    (void)setItemFormat(QzCellID(row, 1), kMuntinNameFormat);
    (void)setItemEditType(QzCellID(row, 1), editText);
}

QzDispCompWindowMuntinsBlockData* JnUiMuntinsGrid::selectedBlock() {
    JnUiMuntinsBlockArray& blocks = getVal();
    const int index = lastSelectedRow - 1 < 0 ? 0 : lastSelectedRow - 1;
    if (index >= blocks.GetSize()) return nullptr;
    return &blocks[index];
}

CString JnUiMuntinsGrid::nextBlockName() const {
    const CString prefix = text(kMuntinPrefixText);
    const JnUiMuntinsBlockArray& blocks = getVal();
    long highest = 0;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i) {
        const wchar_t* name = blocks[i].blockName();
        if (name == nullptr || prefix.IsEmpty()) continue;
        CString rest(name);
        if (rest.Find(prefix) != 0) continue;
        rest = rest.Mid(prefix.GetLength());
        rest.Trim();
        if (rest.IsEmpty() || !std::iswdigit(rest[rest.GetLength() - 1])) continue;
        const long number = std::wcstol(rest.GetString(), nullptr, 10);
        if (number != 0 && number > highest) highest = number;
    }
    CString next;
    next.Format(L"%ls%ld", prefix.GetString(), highest + 1);
    return next;
}

void JnUiMuntinsGrid::updateGridFromValue() {
    const JnUiMuntinsBlockArray& blocks = getVal();
    const int n = static_cast<int>(blocks.GetSize());
    if (rows() - 1 != n) setRowCount(n + 1, false);
    for (int i = 0; i < n; ++i) setRow(i + 1, blocks[i]);
}

void JnUiMuntinsGrid::updateValueFromGrid(CDataExchange* pDX) {
    const QzCellID cell = currentCell();
    if (cell.col != 1) return;
    JnUiMuntinsBlockArray& blocks = getVal();
    QzCellData read;
    read.cell = cell;
    read.mask = maskText;
    if (!getItemData(&read)) {
        invalidFormatMessage(pDX);
        if (pDX != nullptr) pDX->Fail();
        return;
    }
    const CString name = itemText(cell);
    const HWND owner = GetParent() != nullptr ? GetParent()->GetSafeHwnd() : nullptr;
    const auto refuse = [&](unsigned message) {
        ::MessageBoxW(owner, text(message).GetString(), text(kMuntinCaptionText).GetString(), MB_OK | MB_ICONWARNING);
        if (pDX != nullptr) pDX->Fail();
    };
    if (name.IsEmpty()) return refuse(kEmptyNameText);
    const INT_PTR index = cell.row - 1;
    for (INT_PTR i = 0; i < blocks.GetSize(); ++i)
        if (i != index && blocks[i].blockName() != nullptr && name == blocks[i].blockName())
            return refuse(kDuplicateNameText);
    if (index < 0 || index >= blocks.GetSize()) return;
    blocks[index].setBlockName(name.GetString());
    blocks[index].setName(name.GetString());
}

bool JnUiMuntinsGrid::afterInsertRowCol(const QzCellID& cell) {
    const CString name = nextBlockName();
    KvDbDatabase* drawing = kvdbHostApplicationServices()->workingDatabase();
    if (drawing == nullptr) return false;
    QelWindowMuntinsBlock standard(name.GetString());
    (void)standard.setToStandard(drawing);
    (void)standard.setBlockName(name.GetString());
    QzDispCompWindowMuntinsBlockData block(name.GetString());
    block = standard;
    block.setName(block.blockName());

    QelRegistrySection settings(drawing, ZevaDbAppDormex::getApp(), L"RoofWindow\\DispProps");
    (void)settings.setUnitCode(kMuntinMmUnit);
    double size = kNewMuntinSize, radius = kNewMuntinRadius;
    if (settings.isImperial() == 1) {
        (void)settings.setUnitCode(kMuntinInchUnit);
        size /= kMmPerInch;
        radius /= kMmPerInch;
    }
    block.muntinWidth = settings.readReal(L"MuntinWidth", size);
    block.muntinDepth = settings.readReal(L"MuntinDepth", size);
    block.muntinRadius = settings.readReal(L"MuntinRadius", radius);
    block.litesCountA = block.litesCountB = block.topPaneCount = 2;
    block.firstOption = block.secondOption = true;
    block.patternMode = 1;
    block.colorIndex = kNewMuntinColor;
    kv::setConstantColorIndex<kNewMuntinColor>(block.color);

    JnUiMuntinsBlockArray& blocks = getVal();
    blocks.Add(block);
    setRow(rows() - 1, blocks[blocks.GetSize() - 1]);
    return QzUiGridProperty<JnUiMuntinsBlockArray>::afterInsertRowCol(cell);
}

bool JnUiMuntinsGrid::afterDeleteRowCol(const QzCellID& cell) {
    JnUiMuntinsBlockArray& blocks = getVal();
    // A row the grid added without a block (no drawing) has nothing to remove.
    if (cell.row != -1 && cell.row - 1 >= 0 && cell.row - 1 < blocks.GetSize()) blocks.RemoveAt(cell.row - 1);
    return QzUiGridProperty<JnUiMuntinsBlockArray>::afterDeleteRowCol(cell);
}

// ---- page ---------------------------------------------------------------------------------

JnUiRWOthersMuntin::JnUiRWOthersMuntin(int shapeType, int windowType, UINT templateId, UINT resizeLayoutId)
    : QzUiPropertyPage(L"ZevaRoofUi", templateId, 0, resizeLayoutId), mShapeType(shapeType), mWindowType(windowType),
      mTemplateId(templateId) {
    addProperty(new JnUiMuntinsGrid(kGrid));
    addProperty(new TopPaneCombo(kTopPaneCombo));
    addProperty(new LitesPatternCombo(kLitesPatternCombo));
    fillPatternCombos();
    addProperty(muntinLengthEdit(kWidth));
    addProperty(muntinLengthEdit(kDepth));
    addProperty(new QzUiButton(kSecondOption, false));
    addProperty(new QzUiButton(kFirstOption, false));
    auto* hub = new HubStyleCombo(kHubStyle);
    hub->registerString(text(1579), QelMuntinsBlock::kHubOpen);
    hub->registerString(text(1580), QelMuntinsBlock::kHubClosed);
    addProperty(hub);
    addProperty(muntinCountEdit(kLitesCountA, 1));
    addProperty(muntinCountEdit(kLitesCountB, 1));
    addProperty(muntinLengthEdit(kRadius));
    addProperty(muntinCountEdit(kTopPaneCount, 0));
    for (const unsigned id : {kDisable, kTopPaneMode, kLitesMode, kLitesOnce, kLitesCounted})
        addProperty(new QzUiButton(id, false));
    addProperty(muntinCountEdit(kPatternCount, 1));
}

JnUiRWOthersMuntin::~JnUiRWOthersMuntin() = default;

QzArray<int> JnUiRWOthersMuntin::topPanePatterns(int shape, int windowType) {
    QzArray<int> values;
    if (shape >= 0 && shape <= 12 && windowTypeOffers(windowType, false)) {
        values.Add(QelWindowMuntinsBlock::kTopPaneRectangular);
        values.Add(QelWindowMuntinsBlock::kTopPaneDiamond);
    }
    const bool spokes = shape == 1 || shape == 2 || shape == 3;
    if (spokes && windowTypeOffers(windowType, true)) {
        values.Add(QelWindowMuntinsBlock::kTopPaneSpokes);
        values.Add(QelWindowMuntinsBlock::kTopPaneHubSpokes);
    }
    const bool curved = shape == 1 || shape == 2 || shape == 5 || shape == 7 || shape == 10;
    if (curved && windowTypeOffers(windowType, true)) values.Add(QelWindowMuntinsBlock::kTopPaneCurved);
    return values;
}

void JnUiRWOthersMuntin::fillPatternCombos() {
    if (auto* topPane = rw::child<TopPaneCombo>(this, kTopPaneCombo)) {
        const QzArray<int> values = topPanePatterns(mShapeType, mWindowType);
        for (INT_PTR i = 0; i < values.GetSize(); ++i)
            topPane->registerString(text(1581u + static_cast<unsigned>(values[i])),
                                    static_cast<QelWindowMuntinsBlock::WindowTopPaneLitesPattern>(values[i]));
    }
    if (auto* lites = rw::child<LitesPatternCombo>(this, kLitesPatternCombo)) {
        lites->registerString(text(1581), QelMuntinsBlock::kLitesRectangular);
        lites->registerString(text(1582), QelMuntinsBlock::kLitesDiamond);
    }
}

bool JnUiRWOthersMuntin::setDispPropsData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    if (auto* grid = rw::child<JnUiMuntinsGrid>(this, kGrid)) {
        JnUiMuntinsBlockArray blocks;
        (void)data->getDispCompWindowMuntinsBlockData(blocks); // the count: the list holds them
        grid->setVal(blocks);
    }
    // Records without roof-window other data leave the switch off.
    std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    if (auto* roofWindow = dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(other.get()))
        mMuntinsDisabled = roofWindow->disableMuntins();
    return true;
}

bool JnUiRWOthersMuntin::getDispPropsData(QzDbPropsData* data) {
    if (data == nullptr) return false;
    if (auto* grid = rw::child<JnUiMuntinsGrid>(this, kGrid)) data->setDispCompWindowMuntinsBlockData(grid->getVal());
    // Only roof-window other data carries the switch; other kinds are written as they came.
    std::unique_ptr<QzDbAbstractOtherData> other(data->otherData());
    if (auto* roofWindow = dynamic_cast<ZevaDbDispPropsRoofWindowOther*>(other.get())) {
        (void)roofWindow->setDisableMuntins(mMuntinsDisabled);
        data->setOtherData(*roofWindow);
    }
    return true;
}

void JnUiRWOthersMuntin::DoDataExchange(CDataExchange* pDX) {
    QzUiPropertyPage::DoDataExchange(pDX);
    if (pDX->m_bSaveAndValidate) return;
    const std::pair<unsigned, CSpinButtonCtrl*> spins[] = {{kSpinLitesB, &mSpinLitesB},
                                                           {kSpinTopPane, &mSpinTopPane},
                                                           {kSpinPatternCount, &mSpinPatternCount},
                                                           {kSpinLitesA, &mSpinLitesA}};
    for (const auto& [id, spin] : spins)
        if (!spin->GetSafeHwnd() && GetDlgItem(static_cast<int>(id)) != nullptr)
            DDX_Control(pDX, static_cast<int>(id), *spin);
}

BOOL JnUiRWOthersMuntin::OnInitDialog() {
    (void)QzUiPropertyPage::OnInitDialog();
    const struct {
        CSpinButtonCtrl* spin;
        unsigned edit;
        int low;
    } spins[] = {{&mSpinLitesA, kLitesCountA, 1},
                 {&mSpinTopPane, kTopPaneCount, 0},
                 {&mSpinPatternCount, kPatternCount, 1},
                 {&mSpinLitesB, kLitesCountB, 1}};
    for (const auto& s : spins) {
        if (!s.spin->GetSafeHwnd()) continue;
        (void)s.spin->SetBuddy(GetDlgItem(static_cast<int>(s.edit)));
        s.spin->SetRange32(s.low, 100);
    }
    return TRUE;
}

bool JnUiRWOthersMuntin::saveDialogSettings() {
    rw::saveGridLayout(rw::child<JnUiMuntinsGrid>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWOthersMuntin::restoreDialogSettings() {
    rw::restoreGridLayout(rw::child<JnUiMuntinsGrid>(this, kGrid), kGrid);
    return true;
}

bool JnUiRWOthersMuntin::initialize() {
    rw::setButton(getProperty(kDisable), mMuntinsDisabled ? 1 : 0);
    showSelectedBlock();
    enableControls();
    showPatternCombo(rw::isSet(getProperty(kTopPaneMode)));
    return true;
}

void JnUiRWOthersMuntin::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    switch (id) {
    case kGrid: showSelectedBlock(); break;
    case kDisable: mMuntinsDisabled = rw::isSet(getProperty(kDisable)); break;
    case kLitesMode:
        if (!rw::isSet(getProperty(kLitesOnce)) && !rw::isSet(getProperty(kLitesCounted)))
            rw::setButton(getProperty(kLitesOnce), 1);
        applyToSelectedBlock();
        break;
    default: applyToSelectedBlock(); break;
    }
    showPatternCombo(rw::isSet(getProperty(kTopPaneMode)));
    enableControls();
    if (GetSafeHwnd()) (void)UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(changed, code);
}

void JnUiRWOthersMuntin::showSelectedBlock() {
    const MuntinControls c(this);
    if (!c.complete()) return;
    QzDispCompWindowMuntinsBlockData* block = c.grid->selectedBlock();
    if (block == nullptr) return;
    c.width->setVal(block->muntinWidth);
    c.depth->setVal(block->muntinDepth);
    rw::setButton(c.firstOption, block->firstOption ? 1 : 0);
    rw::setButton(c.secondOption, block->secondOption ? 1 : 0);
    c.hubStyle->setVal(static_cast<QelMuntinsBlock::HubStyle>(block->hubStyle));
    c.radius->setVal(block->muntinRadius);
    c.litesA->setVal(block->litesCountA);
    c.litesB->setVal(block->litesCountB);
    c.topPaneCount->setVal(block->topPaneCount);
    const auto topPane = static_cast<QelWindowMuntinsBlock::WindowTopPaneLitesPattern>(block->topPanePattern);
    switch (block->patternMode) {
    case 0:
        rw::setButton(c.topPaneMode, 1);
        rw::setButton(c.litesMode, 0);
        if (!c.topPane->getStringByValue(topPane).IsEmpty()) {
            c.topPane->setVal(topPane);
        } else {
            // The shape and window type do not offer the stored pattern.
            block->topPanePattern = 0;
            c.topPane->setVal(QelWindowMuntinsBlock::kTopPaneRectangular);
            if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(c.topPane, 0);
        }
        break;
    case 1:
        rw::setButton(c.topPaneMode, 0);
        rw::setButton(c.litesMode, 1);
        rw::setButton(c.litesOnce, 1);
        rw::setButton(c.litesCounted, 0);
        c.litesPattern->setVal(static_cast<QelMuntinsBlock::LitesPattern>(block->litesPattern));
        break;
    case 2:
        rw::setButton(c.topPaneMode, 0);
        rw::setButton(c.litesMode, 1);
        rw::setButton(c.litesCounted, 1);
        rw::setButton(c.litesOnce, 0);
        c.patternCount->setVal(block->patternCount);
        c.litesPattern->setVal(static_cast<QelMuntinsBlock::LitesPattern>(block->litesPattern));
        break;
    default: break;
    }
}

void JnUiRWOthersMuntin::applyToSelectedBlock() {
    const MuntinControls c(this);
    if (!c.complete()) return;
    QzDispCompWindowMuntinsBlockData* block = c.grid->selectedBlock();
    if (block == nullptr) return;
    block->muntinWidth = c.width->getVal();
    block->muntinDepth = c.depth->getVal();
    block->firstOption = rw::isSet(c.firstOption);
    block->secondOption = rw::isSet(c.secondOption);
    block->hubStyle = c.hubStyle->getVal();
    block->muntinRadius = c.radius->getVal();
    block->litesCountA = muntinCount(c.litesA->getVal());
    block->litesCountB = muntinCount(c.litesB->getVal());
    block->topPaneCount = muntinCount(c.topPaneCount->getVal());
    if (rw::isSet(c.topPaneMode)) {
        block->patternMode = 0;
        block->topPanePattern = c.topPane->getVal();
        return;
    }
    block->litesPattern = c.litesPattern->getVal();
    if (rw::isSet(c.litesOnce)) {
        block->patternMode = 1;
    } else {
        block->patternMode = 2;
        block->patternCount = muntinCount(c.patternCount->getVal());
    }
}

void JnUiRWOthersMuntin::enableControls() {
    const MuntinControls c(this);
    if (!c.complete()) return;
    const bool disabled = rw::isSet(c.disable);
    const bool anyBlock = c.grid->getVal().GetSize() > 0;
    rw::enableWindow(c.grid, !disabled);
    rw::enableWindow(c.disable, anyBlock);
    const bool editable = !disabled && anyBlock;
    for (QzUiAbstractProperty* control : std::initializer_list<QzUiAbstractProperty*>{
             c.topPane, c.litesPattern, c.width, c.depth, c.secondOption, c.firstOption, c.hubStyle, c.litesA, c.litesB,
             c.radius, c.topPaneCount, c.topPaneMode, c.litesMode, c.litesOnce, c.litesCounted, c.patternCount})
        rw::enableWindow(control, editable);
    const bool topPaneMode = rw::isSet(c.topPaneMode);
    if (topPaneMode || !editable) {
        for (QzUiAbstractProperty* control :
             std::initializer_list<QzUiAbstractProperty*>{c.litesOnce, c.litesCounted, c.patternCount})
            rw::enableWindow(control, false);
    } else {
        rw::enableWindow(c.patternCount, rw::isSet(c.litesCounted));
    }
    if (!editable) return;
    bool count = true, hub = true;
    if (topPaneMode) {
        switch (c.topPane->getVal()) {
        case QelWindowMuntinsBlock::kTopPaneRectangular:
        case QelWindowMuntinsBlock::kTopPaneDiamond:
        case QelWindowMuntinsBlock::kTopPaneCurved: count = hub = false; break;
        case QelWindowMuntinsBlock::kTopPaneSpokes: hub = false; break;
        default: break;
        }
    } else {
        count = hub = false;
    }
    rw::enableWindow(c.topPaneCount, count);
    rw::enableWindow(c.hubStyle, hub);
    rw::enableWindow(c.radius, hub);
}

void JnUiRWOthersMuntin::showPatternCombo(bool topPane) {
    showControl(getProperty(kTopPaneCombo), topPane);
    showControl(getProperty(kLitesPatternCombo), !topPane);
}
