/// \file The main and projections pages of the gross-volume sheet.
#include "JnUiGRVIds.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiGRVMainPage.h"
#include "ZevaAreasUi/JnUiGRVProjectPage.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiMainStoryGroup.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"

namespace {
using namespace grvid;

JnUiGRVPropertySheet* sheetOf(const QzUiCompositeProperty& page) {
    return dynamic_cast<JnUiGRVPropertySheet*>(page.getContainer());
}

void grvRefresh(CWnd& page) {
    if (page.GetSafeHwnd() != nullptr) page.UpdateData(FALSE);
}
} // namespace

// ---- main page -------------------------------------------------------------------

JnUiGRVMainPage::JnUiGRVMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId, UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    mStoryComboId = JnDbAreaStoryManager::instance().getUseVmrStory() ? 2138 : 2137;
    addProperty(new QzUiStringEdit(2136));
    addProperty(new QzUiComboBox(mStoryComboId));
    addProperty(new QzUiButton(1326, false));
    addProperty(new QzUiButton(1327, false));
    if (templateId != 11068) addProperty(new QzUiButton(1328, false));
    addProperty(new QzUiMainStoryGroup(2146, kConnect, kBottom, kTop, kHeight, 2131, 2130, 2132, 2133));
}

JnUiGRVMainPage::~JnUiGRVMainPage() = default;

bool JnUiGRVMainPage::updateStoryControls() {
    auto* box = dynamic_cast<QzUiButton*>(getProperty(kConnect));
    if (sheetOf(*this) == nullptr || box == nullptr) return false;
    const bool connected = box->getVal() == 1;
    enableProperty(kTop, connected);
    enableProperty(kBottom, connected);
    enableProperty(kHeight, !connected);
    return connected;
}

bool JnUiGRVMainPage::initialize() {
    JnUiGRVPropertySheet* sheet = sheetOf(*this);
    if (sheet == nullptr) return true;
    JnUiGRVSubVolumesGrid* grid = sheet->grid();
    auto* combo = dynamic_cast<QzUiComboBox*>(getProperty(mStoryComboId));
    auto* connect = dynamic_cast<QzUiButton*>(getProperty(kConnect));
    if (auto* r = dynamic_cast<QzUiButton*>(getProperty(1326))) {
        // The record's own sector stays checked when the sheet set it.
        bool any = false;
        for (unsigned id : {1326u, 1327u, 1328u})
            if (auto* b = dynamic_cast<QzUiButton*>(getProperty(id))) any = any || b->getVal() == 1;
        if (!any) r->setVal(1);
    }
    const CString story = grid != nullptr ? CString(grid->getVal().story().GetString()) : CString();
    if (combo != nullptr && grid != nullptr && combo->GetSafeHwnd() != nullptr) {
        combo->ResetContent();
        sheet->storyNames().RemoveAll();
        std::vector<std::wstring> names;
        // The answer tells host stories from the stories file's, no failure: the names are the answer.
        (void)JnDbAreaStoryManager::instance().getStories(names, false);
        for (const std::wstring& n : names) {
            (void)combo->AddString(n.c_str());
            sheet->storyNames().Add(CString(n.c_str()));
        }
        if (!story.IsEmpty() && combo->FindStringExact(0, story) < 0) {
            (void)combo->AddString(story);
            sheet->storyNames().Add(story);
        }
        const int at = sheet->storyIndex(story);
        combo->SetCurSel(at);
        combo->setVal(at);
        QzUiUtils::setComboBoxDropDownSize(*combo, 7);
        if (mStoryComboId == 2138)
            if (CWnd* other = GetDlgItem(2137)) other->ShowWindow(SW_HIDE);
    }
    if (!ZevaDbApp::isLoadedPlanesUi() && connect != nullptr) {
        connect->setVal(0);
        enableProperty(kConnect, false);
        enableProperty(kHeight, true);
    }
    if (sheet->isSolidMode()) {
        if (auto* group = dynamic_cast<QzUiMainStoryGroup*>(getProperty(2146)); group != nullptr && grid != nullptr) {
            // False only for a group without an absolute-height edit, which then has nothing to show.
            (void)group->setAbsoluteHeight(grid->getVal().height());
        }
        if (connect != nullptr) connect->setVal(0);
        for (unsigned id : {kConnect, kHeight, kTop, kBottom}) enableProperty(id, false);
    }
    return true;
}

BOOL JnUiGRVMainPage::OnKillActive() {
    UpdateData(TRUE);
    JnUiGRVPropertySheet* sheet = sheetOf(*this);
    auto* group = dynamic_cast<QzUiMainStoryGroup*>(getProperty(2146));
    JnUiGRVSubVolumesGrid* grid = sheet != nullptr ? sheet->grid() : nullptr;
    double height = 0;
    if (getProperty(kConnect) != nullptr && group != nullptr && grid != nullptr && group->getAbsoluteHeight(height)) {
        JnDbVolumeRoomData copy = grid->getVal();
        if (!copy.is3dSolid()) {
            JnUiGRVPropertySheet::carryHeight(copy, height);
            grid->setVal(copy);
        }
    }
    return QzUiPropertyPage::OnKillActive();
}

void JnUiGRVMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    grvRefresh(*this);
}

// ---- projections page ------------------------------------------------------------

JnUiGRVProjectPage::JnUiGRVProjectPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                       UINT hostResourceId)
    : QzUiPropertyPage(moduleName, templateId, hostResourceId, resizeLayoutId) {
    for (unsigned id : {1365u, 1366u, 1367u, 1368u}) addProperty(new QzUiButton(id, false));
    for (unsigned id : {1369u, 1371u, 1370u, 1372u}) addProperty(new QzUiBitmapButton(id, moduleName));
}

JnUiGRVProjectPage::~JnUiGRVProjectPage() = default;

void JnUiGRVProjectPage::setRadios() {
    const struct {
        unsigned id;
        bool on;
    } radios[] = {{1365, mRoofOption}, {1366, !mRoofOption}, {1367, mFloorOption}, {1368, !mFloorOption}};
    for (const auto& r : radios)
        if (auto* b = dynamic_cast<QzUiButton*>(getProperty(r.id))) b->setVal(r.on ? 1 : 0);
}

bool JnUiGRVProjectPage::initialize() {
    setRadios();
    return true;
}

void JnUiGRVProjectPage::removeProjection(short removedBit, short setBit) {
    JnUiGRVPropertySheet* sheet = sheetOf(*this);
    JnUiGRVSubVolumesGrid* grid = sheet != nullptr ? sheet->grid() : nullptr;
    if (grid == nullptr) return;
    JnDbVolumeRoomData copy = grid->getVal();
    copy.setProjectionFlag(static_cast<short>((copy.projectionFlag() | removedBit) & ~setBit));
    grid->setVal(copy);
}

void JnUiGRVProjectPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    switch (id) {
    case 1365:
    case 1366:
        mRoofOption = id == 1365;
        setRadios();
        break;
    case 1367:
    case 1368:
        mFloorOption = id == 1367;
        setRadios();
        break;
    case 1369:
    case 1371: {
        // The sheet steps aside while the objects are picked in the drawing.
        JnUiGRVPropertySheet* sheet = sheetOf(*this);
        JnUiGRVSubVolumesGrid* grid = sheet != nullptr ? sheet->grid() : nullptr;
        if (grid == nullptr || sheet->getProperty(2135) == nullptr) break;
        sheet->displayDialog(false);
        JnDbVolumeRoomData record = grid->currentRecord();
        const bool roof = id == 1369;
        if (JnUiAreasDialogManager::instance().selectProjectionObjects(record, roof,
                                                                       roof ? mRoofOption : mFloorOption) == 1) {
            grid->setVal(record);
            (void)sheet->setVolumeRoomData(record);
        }
        sheet->displayDialog(true);
        break;
    }
    case 1370: removeProjection(16, JnDbVolumeRoomData::kBuildRoofProjection); break;
    case 1372: removeProjection(32, JnDbVolumeRoomData::kBuildFloorProjection); break;
    default: break;
    }
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    grvRefresh(*this);
}
