/// \file The roof-window property sheet: the record in and out of its pages, the recently used
/// styles and the placement rules that depend on the roof and the edit mode.
#include "ZevaRoofUi/JnUiRWPropertySheet.h"

#include <algorithm>

#include "RWSheetSupport.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiEnumCombo.h"
#include "ZevaBaseUi/QzUiMRUButton.h"
#include "ZevaBaseUi/QzUiNotesButton.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofUi/JnUiCmdDormex.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "ZevaRoofUi/JnUiRWDispPropPage.h"
#include "ZevaRoofUi/JnUiRWMainPage.h"
#include "ZevaRoofUi/JnUiRWMaterialPage.h"
#include "ZevaRoofUi/JnUiRWPreviewGroup.h"
#include "ZevaRoofUi/JnUiRoofCommandHelpers.h"
#include "ZevaRoofUi/JnUiRWSizesCombo.h"
#include "ZevaRoofUi/JnUiRWStylePage.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelOpenShape.h"

using namespace zeva::roofui;

namespace {
const wchar_t* const kMruSection = L"RoofWindow\\Dialog\\MRU";
// The distances a roof window may have when its roof gives no range.
constexpr double kDefaultHighest = 10000.0;
// A radio button's box and the gap before its text.
constexpr int kRadioBoxAndGap = 17;

CString entryName(int i) {
    CString name;
    name.Format(L"Entry%d", i);
    return name;
}
} // namespace

JnUiRWPropertySheet::JnUiRWPropertySheet(CWnd* parent, UINT selectPage)
    : QzUiPropertySheet(parent, selectPage, kSheetId, 3, CString(), 12049) {
    mNoHeightRange = false;
    addMRUButtons(QelDbWindowStyle::desc());
    for (QzUiPropertyPage* page : std::initializer_list<QzUiPropertyPage*>{
             new JnUiRWMainPage(L"ZevaRoofUi", kMainPage, 1074, 0),
             new JnUiRWStylePage(L"ZevaRoofUi", kStylePage, 1075, 0), new JnUiRWMaterialPage, new JnUiRWDispPropPage}) {
        if (addProperty(page)) AddPage(page);
    }
}

JnUiRWPropertySheet::~JnUiRWPropertySheet() = default;

QzUiMRUButtonCollection* JnUiRWPropertySheet::mruButtons() const {
    return rw::child<QzUiMRUButtonCollection>(this, kMruCollectionId);
}

void zeva::roofui::addPreviewControls(CWnd* sheet, unsigned first, unsigned last, unsigned frame) {
    if (sheet == nullptr || !sheet->GetSafeHwnd() || sheet->GetDlgItem(frame) != nullptr) return;
    CRect below(7, 7, 150, 20), left;
    if (CWnd* lastButton = sheet->GetDlgItem(last)) {
        lastButton->GetWindowRect(&below);
        sheet->ScreenToClient(&below);
    }
    if (CWnd* firstButton = sheet->GetDlgItem(first)) {
        firstButton->GetWindowRect(&left);
        sheet->ScreenToClient(&left);
    }
    const int x = left.IsRectEmpty() ? below.left : left.left, width = below.right - x;
    int y = below.bottom + 6;
    const UINT buttons[] = {QzUiMainPreviewGroup::kFirstButton, QzUiMainPreviewGroup::kSecondButton,
                            QzUiMainPreviewGroup::kThirdButton};
    HWND made[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i)
        made[i] = ::CreateWindowExW(0, L"BUTTON", text(5300u + static_cast<unsigned>(i)).GetString(),
                                    WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON, x + i * (width / 3), y,
                                    width / 3, 16, sheet->GetSafeHwnd(),
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(buttons[i])), nullptr, nullptr);
    // Each button as wide as its box and its text, the room left shared out evenly; where the
    // texts need more than the frame's width the buttons keep a third each.
    int needed[3] = {0, 0, 0}, total = 0;
    for (int i = 0; i < 3; ++i) {
        if (made[i] == nullptr) return;
        wchar_t caption[128] = {0};
        const int length = ::GetWindowTextW(made[i], caption, 128);
        HDC dc = ::GetDC(made[i]);
        HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(made[i], WM_GETFONT, 0, 0)));
        SIZE extent{0, 0};
        (void)::GetTextExtentPoint32W(dc, caption, length, &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(made[i], dc);
        needed[i] = kRadioBoxAndGap + static_cast<int>(extent.cx);
        total += needed[i];
    }
    if (total <= width) {
        int left = x;
        for (int i = 0; i < 3; ++i) {
            const int share = i < 2 ? needed[i] + (width - total) / 3 : x + width - left;
            ::MoveWindow(made[i], left, y, share, 16, FALSE);
            left += share;
        }
    }
    y += 20;
    CRect client;
    sheet->GetClientRect(&client);
    const int height = std::max(20, std::min(width, static_cast<int>(client.bottom) - y - 7));
    (void)::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, width, height,
                            sheet->GetSafeHwnd(), reinterpret_cast<HMENU>(static_cast<UINT_PTR>(frame)), nullptr,
                            nullptr);
}

// The framework's side panel has no preview controls: the three view buttons and the frame of
// the preview go below the style buttons.
void JnUiRWPropertySheet::addPreviewGroup() {
    addPreviewControls(this, kFirstMruButtonId, kLastMruButtonId, kPreviewFrame);
    (void)addProperty(new JnUiRWPreviewGroup(this, kPreviewGroup, QzUiMainPreviewGroup::kFirstButton,
                                             QzUiMainPreviewGroup::kSecondButton, QzUiMainPreviewGroup::kThirdButton,
                                             kPreviewFrame));
}

JnUiRWPreviewGroup* JnUiRWPropertySheet::previewGroup() const {
    return rw::child<JnUiRWPreviewGroup>(this, kPreviewGroup);
}

BOOL JnUiRWPropertySheet::OnInitDialog() {
    // Made here so that the pages find the working copy; the pointer is not needed.
    (void)JnDbRoofWindowDisplayManager::baseInstance().getCurrentContent(ZevaDbRoofWindow::desc(), true);
    const BOOL result = QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(rw::kDialogSection, L"RoofWindowPropertySheet Position", 0);
    SetWindowText(text(5027));
    if (mNoHeightRange) rw::enableWindow(getProperty(JnUiRWMainPage::kFree), false);
    applyPlacementEnabling(rw::isSet(getProperty(JnUiRWMainPage::kFree)),
                           !rw::isSet(getProperty(JnUiRWMainPage::kHeadRadio)));
    if (JnUiDormexDialogManager::instance().editMode() == 1)
        rw::enableWindow(getProperty(JnUiRWMainPage::kJustify), false);
    return result;
}

void JnUiRWPropertySheet::applyPlacementEnabling(bool free, bool fromParapet) {
    QzUiAbstractProperty* freeBox = getProperty(JnUiRWMainPage::kFree);
    QzUiAbstractProperty* parapetRadio = getProperty(JnUiRWMainPage::kParapetRadio);
    QzUiAbstractProperty* headRadio = getProperty(JnUiRWMainPage::kHeadRadio);
    auto* head = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kHeadDist);
    auto* parapet = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kParapetDist);
    if (freeBox == nullptr || parapetRadio == nullptr || headRadio == nullptr || head == nullptr || parapet == nullptr)
        return;
    const bool locked = mNoHeightRange || (free && JnUiDormexDialogManager::instance().editMode() != 1);
    if (locked) {
        rw::setButton(parapetRadio, 1);
        rw::setButton(headRadio, 0);
        rw::enableDistance(head, false);
        rw::enableDistance(parapet, false);
        rw::enableWindow(parapetRadio, false);
        rw::enableWindow(headRadio, false);
        return;
    }
    rw::setButton(parapetRadio, fromParapet ? 1 : 0);
    rw::setButton(headRadio, fromParapet ? 0 : 1);
    rw::enableWindow(parapetRadio, true);
    rw::enableWindow(headRadio, true);
    rw::enableDistance(head, !fromParapet);
    rw::enableDistance(parapet, fromParapet);
}

void JnUiRWPropertySheet::setData(const JnDbRoofWindowData& data, const QzDbMaterialData& materials) {
    const CString name = rw::windowStyleName(data.styleId());
    auto* mainStyle = rw::child<QzUiStyleCombo>(this, JnUiRWMainPage::kStyleCombo);
    auto* pageStyle = rw::child<QzUiStyleCombo>(this, JnUiRWStylePage::kStyleCombo);
    if (mainStyle != nullptr && pageStyle != nullptr) {
        mainStyle->setVal(name);
        pageStyle->setVal(name);
    }
    if (auto* notes = rw::child<QzUiNotesButton>(this, JnUiRWMainPage::kNotes)) notes->setVal(data.notes().GetString());
    if (auto* page = rw::child<JnUiRWMaterialPage>(this, kMaterialPageId)) page->SetData(&materials);
    if (QzUiMRUButtonCollection* buttons = mruButtons()) {
        if (!buttons->select(name)) (void)buttons->add(name);
        buttons->refresh();
    }
    QzSizeData size;
    size.width = data.width();
    size.height = data.height();
    size.rise = data.rise();
    if (auto* sizes = rw::child<JnUiRWSizesCombo>(this, JnUiRWMainPage::kSizesCombo)) (void)sizes->selectSize(size);
    rw::setButton(getProperty(JnUiRWMainPage::kProfileSize), data.useDrawnSize() ? 1 : 0);
    if (auto* justify = rw::child<QzUiEnumCombo<int>>(this, JnUiRWMainPage::kJustify))
        if (data.justify() >= 0 && data.justify() <= 2) justify->setVal(data.justify());

    double lowest = 0.0, highest = kDefaultHighest;
    QelDbGeo* roof = nullptr;
    if (!data.masterRoofId().isNull() && kvdbOpenObject(roof, data.masterRoofId(), KvDb::kForRead) == Korv::eOk) {
        // 3 only for another object or a roof without upper surface: the range stays as set above.
        (void)JnDbRoofWindowManager::instance().getRoofHeightRange(roof, lowest, highest);
        roof->close();
    }
    if (lowest == highest) mNoHeightRange = true;
    auto* head = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kHeadDist);
    auto* parapet = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kParapetDist);
    if (head != nullptr && parapet != nullptr && getProperty(JnUiRWMainPage::kParapetRadio) != nullptr &&
        getProperty(JnUiRWMainPage::kHeadRadio) != nullptr) {
        head->setRangeLimits(lowest, highest);
        parapet->setRangeLimits(lowest, highest);
        head->setVal(data.headDist());
        parapet->setVal(data.parapetDist());
    }
    QzUiAbstractProperty* freeBox = getProperty(JnUiRWMainPage::kFree);
    rw::setButton(freeBox, data.free() ? 1 : 0);
    applyPlacementEnabling(data.free(), data.fromParapet());
    if (mNoHeightRange && JnUiDormexDialogManager::instance().editMode() != 1) rw::enableWindow(freeBox, false);

    if (auto* grid = rw::child<JnUiRWMainGrid>(this, JnUiRWMainPage::kGrid)) {
        JnUiGridSizeData value;
        value.size = size;
        value.hasRise = styleHasRise(name);
        value.opUppSide = data.opUppSide();
        value.opLowSide = data.opLowSide();
        grid->setVal(value);
        grid->setSizesEditable(!data.useDrawnSize());
    }
    if (auto* page = rw::child<JnUiRWDispPropPage>(this, kDisplayPropertiesPageId))
        page->setLayerName(data.layer().GetString());
}

bool JnUiRWPropertySheet::getData(JnDbRoofWindowData& data, QzDbMaterialData& materials) {
    bool complete = true;
    if (auto* combo = rw::child<QzUiStyleCombo>(this, JnUiRWMainPage::kStyleCombo)) {
        KvDbObjectId id = rw::windowStyleId(combo->getVal());
        if (id.isNull()) id = rw::windowStyleId(rw::windowStyleName(KvDbObjectId()));
        data.setStyleId(id);
    } else {
        complete = false;
    }
    if (auto* page = rw::child<JnUiRWMaterialPage>(this, kMaterialPageId); page != nullptr && page->GetData())
        materials = *page->GetData();
    else complete = false;
    if (QzUiAbstractProperty* box = getProperty(JnUiRWMainPage::kProfileSize)) data.setUseDrawnSize(rw::isSet(box));
    else complete = false;
    if (QzUiAbstractProperty* box = getProperty(JnUiRWMainPage::kFree)) data.setFree(rw::isSet(box));
    else complete = false;
    if (auto* justify = rw::child<QzUiEnumCombo<int>>(this, JnUiRWMainPage::kJustify)) {
        if (justify->getVal() >= 0 && justify->getVal() <= 2) data.setJustify(static_cast<int16_t>(justify->getVal()));
    } else {
        complete = false;
    }
    auto* head = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kHeadDist);
    auto* parapet = rw::child<QzUiDistEdit>(this, JnUiRWMainPage::kParapetDist);
    QzUiAbstractProperty* parapetRadio = getProperty(JnUiRWMainPage::kParapetRadio);
    if (head != nullptr && parapet != nullptr && parapetRadio != nullptr &&
        getProperty(JnUiRWMainPage::kHeadRadio) != nullptr) {
        data.setParapetDist(parapet->getVal());
        data.setHeadDist(head->getVal());
        data.setFromParapet(rw::isSet(parapetRadio));
    } else {
        complete = false;
    }
    if (auto* grid = rw::child<JnUiRWMainGrid>(this, JnUiRWMainPage::kGrid)) {
        const JnUiGridSizeData value = grid->getVal();
        data.setWidth(value.size.width);
        data.setHeight(value.size.height);
        data.setRise(value.size.rise);
        data.setOpUppSide(value.opUppSide);
        data.setOpLowSide(value.opLowSide);
    } else {
        complete = false;
    }
    if (auto* notes = rw::child<QzUiNotesButton>(this, JnUiRWMainPage::kNotes))
        data.setNotes(QelRmCString(notes->getVal().GetString()));
    else complete = false;
    if (auto* page = rw::child<JnUiRWDispPropPage>(this, kDisplayPropertiesPageId)) {
        CString layer;
        page->getLayerName(layer);
        data.setLayer(QelRmCString(layer.GetString()));
    } else {
        complete = false;
    }
    return complete;
}

void JnUiRWPropertySheet::selectStyle(const CString& name) {
    if (QzUiMRUButtonCollection* buttons = mruButtons()) {
        if (!buttons->select(name)) (void)buttons->add(name);
        buttons->refresh();
    }
    auto* mainStyle = rw::child<QzUiStyleCombo>(this, JnUiRWMainPage::kStyleCombo);
    if (auto* catalog = rw::child<QzUiCatalogGroup>(this, JnUiRWStylePage::kCatalog); mainStyle && catalog) {
        mainStyle->setVal(name);
        (void)catalog->selectStyle(name, true);
    }
    if (auto* page = rw::child<JnUiRWMaterialPage>(this, kMaterialPageId)) (void)page->selectStyle(name);
    if (auto* sizes = rw::child<JnUiRWSizesCombo>(this, JnUiRWMainPage::kSizesCombo); sizes && mainStyle) {
        sizes->setStyle(QelRmCString(mainStyle->getVal().GetString()));
        sizes->refreshList();
    }
    if (auto* page = rw::child<JnUiRWStylePage>(this, kStylePage)) (void)page->initialize();
    QzDbFillingStyleData style;
    style.styleName = name;
    (void)QzUiStyleManager::instance().removeNamePrefix(style.styleName);
    // A style that cannot be read leaves the defaults shown.
    (void)JnDbRoofWindowManager::instance().getWindowStyleData(style);
    enableProfileSize(!style.profileId.isNull());
    auto* grid = rw::child<JnUiRWMainGrid>(this, JnUiRWMainPage::kGrid);
    if (auto* sizes = rw::child<JnUiRWSizesCombo>(this, JnUiRWMainPage::kSizesCombo); grid && sizes) {
        JnUiGridSizeData value = grid->getVal();
        value.hasRise = styleHasRise(name);
        grid->setVal(value);
        (void)sizes->selectSize(value.size);
    }
    if (auto* page = rw::child<JnUiRWDispPropPage>(this, kDisplayPropertiesPageId); page && isInit())
        (void)page->selectStyle(name);
}

void JnUiRWPropertySheet::enableProfileSize(bool on) {
    QzUiAbstractProperty* box = getProperty(JnUiRWMainPage::kProfileSize);
    auto* grid = rw::child<JnUiRWMainGrid>(this, JnUiRWMainPage::kGrid);
    if (box == nullptr || grid == nullptr) return;
    rw::enableWindow(box, on);
    grid->setSizesEditable(on ? !rw::isSet(box) : true);
}

bool JnUiRWPropertySheet::styleHasRise(const CString& name) {
    const KvDbObjectId id = rw::windowStyleId(name);
    QelDbWindowStyle* style = nullptr;
    if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool rise = QelOpenShape::hasRise(style->shapeType()) && style->profileId().isNull();
    style->close();
    return rise;
}

bool JnUiRWPropertySheet::removeStyle(const CString& name) {
    bool removed = true;
    auto* mainStyle = rw::child<QzUiStyleCombo>(this, JnUiRWMainPage::kStyleCombo);
    removed = mainStyle != nullptr && mainStyle->remove(name) && removed;
    QzUiMRUButtonCollection* buttons = mruButtons();
    removed = buttons != nullptr && buttons->remove(name) && removed;
    auto* catalog = rw::child<QzUiCatalogGroup>(this, JnUiRWStylePage::kCatalog);
    removed = catalog != nullptr && catalog->remove(name) && removed;
    if (buttons != nullptr) selectStyle(buttons->getSelectedName());
    return removed;
}

void JnUiRWPropertySheet::refreshStyleLists() {
    auto* mainStyle = rw::child<QzUiStyleCombo>(this, JnUiRWMainPage::kStyleCombo);
    auto* pageStyle = rw::child<QzUiStyleCombo>(this, JnUiRWStylePage::kStyleCombo);
    auto* page = rw::child<JnUiRWStylePage>(this, kStylePage);
    if (mainStyle == nullptr || pageStyle == nullptr || page == nullptr) return;
    (void)mainStyle->initialize();
    if (page->isInit()) (void)pageStyle->initialize();
}

bool JnUiRWPropertySheet::getShapeAndWindowType(int& shape, int& windowType) const {
    const auto* shapes = rw::child<QzUiEnumCombo<QelOpenShape::ShapeType>>(this, JnUiRWStylePage::kShapeCombo);
    const auto* types = rw::child<QzUiEnumCombo<QelArch::WindowType>>(this, JnUiRWStylePage::kWindowType);
    if (shapes == nullptr || types == nullptr) return false;
    shape = static_cast<int>(shapes->getVal());
    windowType = static_cast<int>(types->getVal());
    return true;
}

bool JnUiRWPropertySheet::initialize() {
    if (auto* pageStyle = rw::child<QzUiStyleCombo>(this, JnUiRWStylePage::kStyleCombo))
        selectStyle(pageStyle->getVal());
    // The preview shows the window from the start, not only after a first change.
    if (JnUiRWPreviewGroup* group = previewGroup()) {
        group->resetPreview();
        group->updatePreview();
    }
    return true;
}

void JnUiRWPropertySheet::childWasChanged(QzUiAbstractProperty* changed, unsigned int code) {
    const unsigned id = changed != nullptr ? changed->getId() : 0;
    auto* page = rw::child<JnUiRWStylePage>(this, kStylePage);
    if (id == kStylePage && page != nullptr && code == JnUiRWStylePage::kDeleted) {
        (void)removeStyle(page->currentStyleName());
    } else if (id == kStylePage && page != nullptr && code == JnUiRWStylePage::kImported) {
        refreshStyleLists();
        selectStyle(page->currentStyleName());
    } else if (id == kMruCollectionId) {
        if (QzUiMRUButtonCollection* buttons = mruButtons()) {
            const CString chosen = buttons->getSelectedName();
            if (page == nullptr || page->confirmLeaveStyle()) selectStyle(chosen);
            else buttons->restoreLastSelection();
        }
    }
    if (JnUiRWPreviewGroup* group = previewGroup(); group != nullptr && changed != group) group->updatePreview();
    if (GetSafeHwnd()) UpdateData(FALSE);
}

QelRmCString JnUiRWPropertySheet::getHelpFileName() {
    CPropertyPage* active = GetSafeHwnd() ? GetActivePage() : nullptr;
    if (active != nullptr && dynamic_cast<JnUiRWMaterialPage*>(active) != nullptr)
        return QzUiUtils::getHelpFileNameBase();
    return QzUiUtils::getHelpFileNameRoof();
}

bool JnUiRWPropertySheet::restoreDialogSettings() {
    QzArray<CString> names;
    // A drawing without the style dictionary lists no names.
    (void)QzUiStyleManager::instance().getStyleNames(QelDbWindowStyle::desc(), names, nullptr);
    QzRegistry_ settings(kMruSection, KvDb::kForWrite, CString(), false);
    QzUiMRUButtonCollection* buttons = mruButtons();
    if (buttons == nullptr) return true;
    for (int i = 0; i < kMruEntries; ++i) {
        CString name;
        if (!settings.getString(entryName(i).GetString(), name)) continue;
        if (names.find(name) < 0) continue;
        if (!buttons->select(name)) (void)buttons->add(name);
    }
    return true;
}

bool JnUiRWPropertySheet::saveDialogSettings() {
    QzRegistry_ settings(kMruSection, KvDb::kForWrite, CString(), false);
    QzUiMRUButtonCollection* buttons = mruButtons();
    if (buttons == nullptr) return true;
    // Buttons without a style stand for nothing: writing them would wipe the entries kept
    // above the strip's own.
    int written = 0;
    for (QzUiPropertyIterator it = buttons->getIterator(); !it.isDone(); it.next())
        if (auto* button = dynamic_cast<QzUiMRUButton*>(it.current()); button && !button->getVal().IsEmpty())
            zeva::remembered(settings.setString(entryName(written++).GetString(), button->getVal()));
    return true;
}
