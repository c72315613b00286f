/// \file The dormer property sheet: its shape buttons, the exchange between
/// the record and the pages, and the feedback of the trial builds.
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"

#include <algorithm>

#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiLayerGroup.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormerElementPages.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormerPreviewGroup.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "kvwin/windows.h"
#include "mfcx/module.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"

namespace {

constexpr unsigned kButtonBitmaps[] = {1040, 1041, 1042, 1044, 1045, 1046, 1047, 1048};
constexpr UINT kFirstShapeButton = 12091, kLastShapeButton = 12099;
constexpr int kStatusUnchanged = 16;

template <class T>
T* find(const QzUiCompositeProperty* owner, unsigned id) {
    return owner != nullptr ? dynamic_cast<T*>(owner->getProperty(id)) : nullptr;
}

} // namespace

// ---- shape buttons ----------------------------------------------------------------------------

JnUiDormerMRUButton::JnUiDormerMRUButton(unsigned id) : QzUiMRUButton(id, kImage) {}

int JnUiDormerMRUButton::shapeOfName(const CString& name) {
    for (int shape = 0; shape < 8; ++shape)
        if (name == zeva::roofui::text(5001u + static_cast<unsigned>(shape))) return shape;
    return -1;
}

void JnUiDormerMRUButton::drawCustomImage(const CRect& rect, CDC&, COLORREF) {
    const int shape = shapeOfName(getVal());
    if (shape < 0) return;
    HBITMAP loaded = nullptr;
    {
        QelRmResourceSwitch scope(L"ZevaRoofUi");
        loaded = ::LoadBitmapW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kButtonBitmaps[shape]));
    }
    if (loaded == nullptr) return;
    BITMAP info = {};
    ::GetObjectW(loaded, sizeof(info), &info);
    CBitmap bitmap;
    bitmap.Attach(loaded);
    drawTransparentBmp((rect.Width() - info.bmWidth) / 2, (rect.Height() - info.bmHeight) / 2, &bitmap,
                       RGB(192, 192, 192));
    bitmap.DeleteObject();
}

// ---- sheet ------------------------------------------------------------------------------------

JnUiDormerPropertySheet::JnUiDormerPropertySheet(CWnd* parent, UINT selectPage)
    : QzUiPropertySheet(parent, selectPage, kSheetId, 3, CString(), 12049) {
    auto* buttons = new QzUiMRUButtonCollection(kShapeButtons, nullptr);
    for (UINT id = kFirstShapeButton; id <= kLastShapeButton; ++id)
        (void)buttons->addProperty(new JnUiDormerMRUButton(id));
    (void)addProperty(buttons);
    for (QzUiPropertyPage* page : std::initializer_list<QzUiPropertyPage*>{
             new JnUiDormerMainPage(L"ZevaRoofUi", 1013, 1067), new JnUiDormerRoofPage(L"ZevaRoofUi", 1014, 1068),
             new JnUiDormerWallPage(L"ZevaRoofUi", 1016, 1069), new JnUiDormerWindowPage(L"ZevaRoofUi", 1024, 1070)}) {
        (void)addProperty(page);
        AddPage(page);
    }
    mLastValidData.setShape(static_cast<ZevaDbDormer::DormerShape>(-1));
    mPendingStatus = 0;
}

JnUiDormerPropertySheet::~JnUiDormerPropertySheet() = default;

namespace {
// The switch of the view the preview shows is the one marked (the switches are made after the
// group, with none marked).
void markShownView(CWnd& sheet, const QzUiMainPreviewGroup& group) {
    if (sheet.GetSafeHwnd() == nullptr) return;
    const QzUiMainPreviewGroup::Preview shown = group.getPreviewType();
    const unsigned marked = shown == QzUiMainPreviewGroup::kFirst    ? QzUiMainPreviewGroup::kFirstButton
                            : shown == QzUiMainPreviewGroup::kSecond ? QzUiMainPreviewGroup::kSecondButton
                                                                     : QzUiMainPreviewGroup::kThirdButton;
    sheet.CheckRadioButton(static_cast<int>(QzUiMainPreviewGroup::kFirstButton),
                           static_cast<int>(QzUiMainPreviewGroup::kThirdButton), static_cast<int>(marked));
}
} // namespace

void JnUiDormerPropertySheet::addPreviewGroup() {
    // The framework's side panel has no preview controls: they go below the shape buttons.
    zeva::roofui::addPreviewControls(this, kFirstShapeButton, kLastShapeButton, JnUiDormerPreviewGroup::kPlaceholder);
    (void)addProperty(new JnUiDormerPreviewGroup(this, kPreviewGroup));
}

BOOL JnUiDormerPropertySheet::OnInitDialog() {
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Dormer\\Dialog", L"DormerPropertySheet Position", 0);
    SetWindowText(zeva::roofui::text(5009));
    if (JnUiDormerPreviewGroup* group = previewGroup()) markShownView(*this, *group);
    return result;
}

QelRmCString JnUiDormerPropertySheet::getHelpFileName() { return QzUiUtils::getHelpFileNameRoof(); }

bool JnUiDormerPropertySheet::restoreDialogSettings() {
    QzUiMRUButtonCollection* buttons = shapeButtons();
    if (buttons == nullptr) return false;
    for (unsigned id = 5001; id <= 5008; ++id) (void)buttons->add(zeva::roofui::text(id));
    buttons->refresh();
    return true;
}

JnUiDormerRoofGrid* JnUiDormerPropertySheet::roofGrid() const {
    return find<JnUiDormerRoofGrid>(this, JnUiDormerRoofPage::kGridId);
}
JnUiDormerMainGrid* JnUiDormerPropertySheet::mainGrid() const {
    return find<JnUiDormerMainGrid>(this, JnUiDormerMainPage::kGrid);
}
JnUiDormerPreviewGroup* JnUiDormerPropertySheet::previewGroup() const {
    return find<JnUiDormerPreviewGroup>(this, kPreviewGroup);
}
QzUiMRUButtonCollection* JnUiDormerPropertySheet::shapeButtons() const {
    return find<QzUiMRUButtonCollection>(this, kShapeButtons);
}

// The walls page's grids are looked up inside it: 1013 also names the main page.
QzUiAbstractProperty* JnUiDormerPropertySheet::wallsPageChild(unsigned id) const {
    auto* page = find<JnUiDormerWallPage>(this, 1016);
    return page != nullptr ? page->getProperty(id) : nullptr;
}

bool JnUiDormerPropertySheet::isTicked(QzUiAbstractProperty* box) {
    auto* button = dynamic_cast<QzUiButton*>(box);
    return button != nullptr && button->getVal() == 1;
}

bool JnUiDormerPropertySheet::initialize() {
    (void)QzUiPropertySheet::initialize();
    auto* combo = find<JnUiDormerShapeCombo>(this, JnUiDormerMainPage::kShapeCombo);
    if (combo != nullptr) {
        if (JnUiDormerRoofGrid* grid = roofGrid()) grid->setShape(static_cast<int>(combo->getVal()));
        if (QzUiMRUButtonCollection* buttons = shapeButtons()) {
            // False when no button holds the shape: then none is pressed.
            (void)buttons->select(combo->getStringByValue(combo->getVal()));
        }
    }
    if (JnUiDormerPreviewGroup* group = previewGroup()) {
        group->refreshPreview();
        group->correctView();
        markShownView(*this, *group);
    }
    return true;
}

void JnUiDormerPropertySheet::initLastValidData(const JnDbDormerData& data) {
    if (static_cast<int>(mLastValidData.shape()) < 0) mLastValidData = data;
}

void JnUiDormerPropertySheet::swapRoofDefaults(int shape) {
    JnUiDormerRoofGrid* grid = roofGrid();
    if (grid == nullptr) return;
    grid->setShape(shape);
    JnUiDormexDialogManager& manager = JnUiDormexDialogManager::instance();
    JnDbDormerRoofData roof(grid->getVal());
    (void)manager.saveRoofDefaults(mCurrentShape, roof);
    (void)manager.loadRoofDefaults(shape, roof);
    grid->setVal(roof);
    mCurrentShape = shape;
}

void JnUiDormerPropertySheet::updateWallGridsEditable() {
    const bool notOnTop = !isTicked(getProperty(JnUiDormerMainPage::kWallsOnTop));
    const bool eaveKept = !isTicked(getProperty(JnUiDormerMainPage::kInterruptEave));
    if (auto* front = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kFrontWall)))
        front->setElevationEditable((notOnTop && eaveKept) || !eaveKept);
    if (auto* side = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kSideWalls)))
        side->setElevationEditable(notOnTop);
}

void JnUiDormerPropertySheet::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned from = child != nullptr ? child->getId() : 0;
    if (from == 1013 && (code == JnUiDormerMainPage::kWallsOnTop || code == JnUiDormerMainPage::kInterruptEave)) {
        updateWallGridsEditable();
    } else if (from == 1016 && code == JnUiDormerWallPage::kCreateWalls) {
        const bool walls = isTicked(wallsPageChild(JnUiDormerWallPage::kCreateWalls));
        auto* window = find<JnUiDormerWindowPage>(this, 1024);
        if (auto* box = find<QzUiButton>(window, JnUiDormerWindowPage::kCreateWindows)) {
            if (!walls) box->setVal(0);
            if (box->GetSafeHwnd()) {
                if (!walls) box->SetCheck(0);
                box->EnableWindow(walls ? TRUE : FALSE);
            }
        }
        if (window != nullptr) window->updateWindowControls();
        if (JnUiDormerRoofGrid* grid = roofGrid()) grid->setWallsCreated(walls);
    } else if (from == kShapeButtons) {
        auto* buttons = shapeButtons();
        auto* combo = find<JnUiDormerShapeCombo>(this, JnUiDormerMainPage::kShapeCombo);
        if (buttons != nullptr && combo != nullptr) {
            const ZevaDbDormer::DormerShape shape = combo->getValueByString(buttons->getSelectedName());
            combo->setVal(shape);
            swapRoofDefaults(static_cast<int>(shape));
        }
    }
    if (JnUiDormerPreviewGroup* group = previewGroup()) group->refreshPreview();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

LRESULT JnUiDormerPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT result = QzUiPropertySheet::WindowProc(message, wParam, lParam);
    if (message == kCalculationErrorMessage) onCalculationError();
    return result;
}

bool JnUiDormerPropertySheet::setDormerData(const JnDbDormerData& data) {
    bool complete = true;
    mCurrentShape = static_cast<int>(data.shape());
    if (auto* combo = find<JnUiDormerShapeCombo>(this, JnUiDormerMainPage::kShapeCombo)) combo->setVal(data.shape());
    else complete = false;
    if (JnUiDormerMainGrid* grid = mainGrid()) grid->setVal(data);
    else complete = false;
    const struct {
        unsigned id;
        bool on;
    } boxes[] = {{JnUiDormerMainPage::kWallsOnTop, data.wallsOnTop()},
                 {JnUiDormerMainPage::kInterruptEave, data.interruptEave()},
                 {JnUiDormerMainPage::kRecreate, data.wasModified()},
                 {JnUiDormerWindowPage::kCreateWindows, data.createWindows()},
                 {JnUiDormerWallPage::kCreateWalls, data.createWalls()}};
    for (const auto& b : boxes) {
        if (auto* box = find<QzUiButton>(this, b.id)) box->setVal(b.on ? 1 : 0);
        else complete = false;
    }
    if (auto* notes = find<QzUiNotesButton>(this, JnUiDormerMainPage::kNotes))
        notes->setVal(CString(data.notes().GetString()));
    else complete = false;
    if (auto* layer = find<QzUiLayerGroup>(this, JnUiDormerMainPage::kLayerGroup))
        layer->setToLayer(CString(data.layer().GetString()));
    if (JnUiDormerRoofGrid* grid = roofGrid()) {
        grid->setShape(static_cast<int>(data.shape()));
        grid->setWallsCreated(data.createWalls());
        grid->setVal(data.roofData());
    } else {
        complete = false;
    }
    if (auto* grid = find<JnUiDormerWindowGrid>(this, JnUiDormerWindowPage::kGrid)) grid->setVal(data.windowData());
    else complete = false;
    if (find<JnUiDormerWallPage>(this, 1016) != nullptr) {
        if (auto* box = dynamic_cast<QzUiButton*>(wallsPageChild(JnUiDormerWallPage::kFrontDifferent)))
            box->setVal(data.frontWallIsDifferent() ? 1 : 0);
        auto* side = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kSideWalls));
        auto* front = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kFrontWall));
        if (side != nullptr && front != nullptr) {
            side->setVal(data.sideWalls());
            side->setElevationEditable(!data.wallsOnTop());
            front->setVal(data.frontWall());
            front->setElevationEditable(data.interruptEave() || !data.wallsOnTop());
        } else {
            complete = false;
        }
    }
    (void)initialize();
    initLastValidData(data);
    return complete;
}

bool JnUiDormerPropertySheet::getDormerData(JnDbDormerData& data) {
    bool complete = true;
    if (JnUiDormerMainGrid* grid = mainGrid()) data = grid->getVal();
    else complete = false;
    if (auto* combo = find<JnUiDormerShapeCombo>(this, JnUiDormerMainPage::kShapeCombo)) data.setShape(combo->getVal());
    else complete = false;
    const auto ticked = [&](unsigned id) {
        auto* box = find<QzUiButton>(this, id);
        if (box == nullptr) complete = false;
        return box != nullptr && box->getVal() == 1;
    };
    data.setWallsOnTop(ticked(JnUiDormerMainPage::kWallsOnTop));
    data.setInterruptEave(ticked(JnUiDormerMainPage::kInterruptEave));
    data.setRecreateFlag(ticked(JnUiDormerMainPage::kRecreate));
    if (auto* notes = find<QzUiNotesButton>(this, JnUiDormerMainPage::kNotes))
        data.setNotes(QelRmCString(notes->getVal().GetString()));
    else complete = false;
    if (auto* layer = find<QzUiLayerGroup>(this, JnUiDormerMainPage::kLayerGroup))
        data.setLayer(QelRmCString(layer->getSelectedLayer().GetString()));
    if (JnUiDormerRoofGrid* grid = roofGrid()) data.setRoofData(grid->getVal());
    else complete = false;
    const int shape = static_cast<int>(data.shape());
    if (shape >= 0 && shape <= 7)
        data.setHeight(JnUiDormexDialogManager::dormerHeight(shape, data.roofData(), data.length()));
    data.setCreateWindows(ticked(JnUiDormerWindowPage::kCreateWindows));
    if (auto* grid = find<JnUiDormerWindowGrid>(this, JnUiDormerWindowPage::kGrid)) data.setWindowData(grid->getVal());
    else complete = false;
    data.setCreateWalls(ticked(JnUiDormerWallPage::kCreateWalls));
    if (find<JnUiDormerWallPage>(this, 1016) != nullptr) {
        data.setFrontWallIsDifferent(isTicked(wallsPageChild(JnUiDormerWallPage::kFrontDifferent)));
        auto* side = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kSideWalls));
        auto* front = dynamic_cast<JnUiDormerWallGrid*>(wallsPageChild(JnUiDormerWallPage::kFrontWall));
        if (side != nullptr && front != nullptr) {
            data.setSideWalls(side->getVal());
            data.setFrontWall(front->getVal());
        } else {
            complete = false;
        }
    }
    return complete;
}

void JnUiDormerPropertySheet::onCalculationStatus(int status) {
    if (status == kStatusUnchanged) return;
    CWnd* ok = GetSafeHwnd() ? GetDlgItem(IDOK) : nullptr;
    if (status == 0) {
        if (JnUiDormerPreviewGroup* group = previewGroup()) mLastValidData = group->previewData();
        mPendingStatus = 0;
        if (ok != nullptr) ok->EnableWindow(TRUE);
        return;
    }
    if (static_cast<int>(mLastValidData.shape()) >= 0 && mPendingStatus == 0) {
        mPendingStatus = status;
        if (GetSafeHwnd()) PostMessage(kCalculationErrorMessage, 0, 0);
    }
    if (ok != nullptr) ok->EnableWindow(FALSE);
}

void JnUiDormerPropertySheet::onCalculationError() {
    if (mPendingStatus < 1000) mPendingStatus = 10002;
    const int status = mPendingStatus;
    CString message;
    QelRmCString format;
    format.loadString(L"ZevaRoofDb", 4047);
    message.Format(CString(format.GetString()).GetString(), zeva::roofui::getDormerErrorText(status).GetString());
    EnableWindow(FALSE);
    const int answer = ::MessageBoxW(GetSafeHwnd(), message.GetString(), zeva::roofui::text(4046).GetString(),
                                     MB_YESNO | MB_ICONWARNING);
    JnUiDormerPreviewGroup* group = previewGroup();
    if (answer == IDNO) {
        const JnDbDormerData valid(mLastValidData);
        if (group != nullptr) group->setPreviewData(valid);
        (void)setDormerData(valid);
        mPendingStatus = 0;
    }
    if (group != nullptr) group->refreshPreview();
    UpdateData(FALSE);
    EnableWindow(TRUE);
}
