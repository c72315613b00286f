/// \file The gross-volume sheet: the record onto its pages and back, the story
/// names, and the rules that span the pages (sector, finishing, heights carried
/// into the sub-volumes, the story connection).
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"

#include "JnUiGRVIds.h"

#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiGRVDispProps.h"
#include "ZevaAreasUi/JnUiGRVMainPage.h"
#include "ZevaAreasUi/JnUiGRVPreviewGroup.h"
#include "ZevaAreasUi/JnUiGRVSketchPage.h"
#include "ZevaAreasUi/JnUiGRVProjectPage.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesPage.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiComboBox.h"
#include "ZevaBaseUi/QzUiEdit.h"
#include "ZevaBaseUi/QzUiMainStoryGroup.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

using Sub = JnDbVolumeRoomData::SubVolumeData;

using namespace grvid;

template <class C>
C* grvFind(const QzUiCompositeProperty& sheet, unsigned id) {
    return dynamic_cast<C*>(sheet.getProperty(id));
}

void grvSetCheck(const QzUiCompositeProperty& sheet, unsigned id, bool on) {
    if (auto* b = grvFind<QzUiButton>(sheet, id)) b->setVal(on ? 1 : 0);
}

bool grvChecked(const QzUiCompositeProperty& sheet, unsigned id) {
    auto* b = grvFind<QzUiButton>(sheet, id);
    return b != nullptr && b->getVal() == 1;
}

// The fixed thickness between the drawing and the edit: metric drawings show it
// in the shown unit (direction 0 stored to shown, 1 back).
double thicknessFactor(int direction) {
    const KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    return QelUnit::unitMode(db) == 1 ? QelUnit::lengthFactor(db, 2, 0, direction) : 1.0;
}

} // namespace

JnUiGRVPropertySheet::JnUiGRVPropertySheet(CWnd* parent, UINT selectPage, UINT bindingId)
    : QzUiPropertySheet(parent, selectPage, bindingId, 3, CString(), 12045) {
    mCollectionType = static_cast<int>(ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType());
    const bool din2016 = mCollectionType == 2;
    const CString module(L"ZevaAreasUi");
    QzUiPropertyPage* pages[] = {
        new JnUiGRVMainPage(module, din2016 ? 11068 : 1325, din2016 ? 1560 : 1528, 0),
        new JnUiGRVSubVolumesPage(module, 1503, 1527, 0),
        // DIN 277 (2016) drawings need no sketch of what the volume measures.
        din2016 ? nullptr : new JnUiGRVSketchPage(module, 1507, 1530),
        new JnUiGRVProjectPage(module, 1511, 1529, 0),
        new JnUiGRVDispProps(),
    };
    for (QzUiPropertyPage* page : pages)
        if (page != nullptr && addProperty(page)) AddPage(page);
}

JnUiGRVPropertySheet::~JnUiGRVPropertySheet() = default;

JnUiGRVSubVolumesGrid* JnUiGRVPropertySheet::grid() { return grvFind<JnUiGRVSubVolumesGrid>(*this, kGrid); }

void JnUiGRVPropertySheet::carryHeight(JnDbVolumeRoomData& record, double height) {
    const double old = record.height();
    QzArray<Sub> subs = record.subVolumes();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        if (subs[i].height != old) continue;
        subs[i].height = height;
        if (subs[i].state != Sub::kNew && subs[i].state != Sub::kDelete) subs[i].state = Sub::kChanged;
    }
    record.setSubVolumes(subs);
    record.setHeight(height);
}

bool JnUiGRVPropertySheet::setVolumeRoomData(JnDbVolumeRoomData& data) {
    bool complete = true;
    mRecord = data;
    if (auto* name = grvFind<QzUiStringEdit>(*this, kName)) name->setVal(data.description().GetString());
    else complete = false;
    const wchar_t sector = data.sector();
    if (mCollectionType == 2) {
        if (sector == L'a' || sector == L'b' || sector == L'c') data.setSector(L'R');
    } else if (sector == L'R' || sector == L'S') {
        data.setSector(L'a');
    }
    const wchar_t shown = data.sector();
    const bool s = mCollectionType == 2 ? shown == L'S' : shown == L'b';
    const bool c = mCollectionType != 2 && shown == L'c';
    grvSetCheck(*this, kSectorR, !s && !c);
    grvSetCheck(*this, kSectorS, s);
    if (mCollectionType != 2) grvSetCheck(*this, kSectorC, c);
    auto* group = grvFind<QzUiMainStoryGroup>(*this, kStoryGroup);
    if (group != nullptr) {
        group->setTopOffset(data.topLevel());
        group->setBottomOffset(data.bottomLevel());
        (void)group->setAbsoluteHeight(data.height());
        group->setStoryData(data);
        group->setConnectToStory(data.takeFromStory());
    } else {
        complete = false;
    }
    if (data.finishing() < 0) data.setFinishing(0);
    if (data.fixedFinishingVal() < 0) data.setFixedFinishingVal(0);
    const bool fixed = data.fixedFinishing();
    grvSetCheck(*this, kFixed, fixed);
    grvSetCheck(*this, kProportional, !fixed);
    enableProperty(kThickness, fixed);
    enableProperty(kAllowance, !fixed);
    if (auto* e = grvFind<QzUiDistPrecEdit>(*this, kAllowance)) e->setVal(data.finishing());
    else complete = false;
    if (auto* e = grvFind<QzUiDistPrecEdit>(*this, kThickness))
        e->setVal(data.fixedFinishingVal() * thicknessFactor(0));
    else complete = false;
    if (JnUiGRVSubVolumesGrid* g = grid()) {
        g->setVal(data);
        data = g->getVal();
    } else {
        complete = false;
    }
    if (auto* display = dynamic_cast<JnUiGRVDispProps*>(getProperty(kDisplayPage))) display->setLayerName(data.layer());
    else complete = false;
    return complete;
}

wchar_t JnUiGRVPropertySheet::sectorFromRadios() {
    if (mCollectionType == 2) return grvChecked(*this, kSectorS) ? L'S' : L'R';
    if (grvChecked(*this, kSectorC)) return L'c';
    return grvChecked(*this, kSectorS) ? L'b' : L'a';
}

bool JnUiGRVPropertySheet::getVolumeRoomData(JnDbVolumeRoomData& data) {
    bool complete = true;
    data = mRecord;
    data.setConnected(true);
    if (JnUiGRVSubVolumesGrid* g = grid()) data = g->getVal();
    if (auto* name = grvFind<QzUiStringEdit>(*this, kName)) data.setDescription(name->getVal().GetString());
    else complete = false;
    data.setSector(sectorFromRadios());
    if (auto* group = grvFind<QzUiMainStoryGroup>(*this, kStoryGroup)) {
        data.setBottomLevel(group->getBottomOffset());
        data.setTopLevel(group->getTopOffset());
        double height = data.height();
        if (group->getAbsoluteHeight(height)) data.setHeight(height);
        data.setTakeFromStory(group->getConnectToStory());
        (void)group->getStoryData(data); // a storey the group does not show leaves the record's own
    } else {
        complete = false;
    }
    unsigned comboId = 2137;
    if (auto* main = dynamic_cast<JnUiGRVMainPage*>(getProperty(mCollectionType == 2 ? 11068 : 1325)))
        comboId = main->storyComboId();
    // Without the page's combo filled the record keeps its story.
    if (auto* combo = grvFind<QzUiComboBox>(*this, comboId); combo != nullptr && !mStoryNames.IsEmpty()) {
        const int at = combo->GetSafeHwnd() != nullptr ? combo->GetCurSel() : combo->getVal();
        data.setStory(storyName(at).GetString());
    }
    data.setFixedFinishing(!grvChecked(*this, kProportional));
    if (auto* e = grvFind<QzUiDistPrecEdit>(*this, kAllowance)) data.setFinishing(e->getVal());
    if (auto* e = grvFind<QzUiDistPrecEdit>(*this, kThickness))
        data.setFixedFinishingVal(e->getVal() * thicknessFactor(1));
    if (auto* display = dynamic_cast<JnUiGRVDispProps*>(getProperty(kDisplayPage))) {
        CString layer;
        display->getLayerName(layer);
        data.setLayer(layer.GetString());
    } else {
        complete = false;
    }
    data.setIsDummyStory(true);
    data.setFromModify(JnUiAreasDialogManager::instance().isModifying());
    return complete;
}

int JnUiGRVPropertySheet::storyIndex(const CString& name) {
    int index = -1;
    if (name.IsEmpty()) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        long long own = -1;
        // Always true: the names and the index are the answer (-1 when the object's story is not listed).
        (void)JnDbAreaStoryManager::instance().getStoryList(JnUiAreasDialogManager::instance().currentVolumeRoom(),
                                                            names, ids, own);
        index = static_cast<int>(own);
    } else {
        for (INT_PTR i = 0; i < mStoryNames.GetSize() && index < 0; ++i)
            if (mStoryNames[i] == name) index = static_cast<int>(i);
    }
    return index < 0 ? 0 : index;
}

CString JnUiGRVPropertySheet::storyName(int index) const {
    if (index < 0) index = 0;
    return index < mStoryNames.GetSize() ? mStoryNames[index] : CString();
}

BOOL JnUiGRVPropertySheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"GRVPropertySheet Position", 0);
    return 1;
}

void JnUiGRVPropertySheet::addPreviewGroup() {
    (void)addProperty(new JnUiGRVPreviewGroup(this, kPreviewGroup, QzUiMainPreviewGroup::kFirstButton, 0,
                                              QzUiMainPreviewGroup::kThirdButton, kPreviewPlace));
}

void JnUiGRVPropertySheet::updatePreview() {
    if (auto* preview = dynamic_cast<JnUiGRVPreviewGroup*>(getProperty(kPreviewGroup))) preview->updatePreview();
}

QelRmCString JnUiGRVPropertySheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

bool JnUiGRVPropertySheet::initialize() {
    if (GetSafeHwnd() != nullptr) {
        SetWindowText(zeva::areas::text(5064));
        // Every page window exists before the user sees the first page.
        SetActivePage(GetPageCount() - 1);
        SetActivePage(0);
    }
    updatePreview();
    return true;
}

void JnUiGRVPropertySheet::storyChanged(unsigned comboId) {
    auto* combo = grvFind<QzUiComboBox>(*this, comboId);
    JnUiGRVSubVolumesGrid* g = grid();
    if (combo == nullptr || g == nullptr) return;
    CString text;
    if (combo->GetSafeHwnd() != nullptr) {
        const int at = combo->GetCurSel();
        if (at >= 0) combo->GetLBText(at, text);
        else combo->GetWindowText(text);
    }
    text.Trim();
    if (!text.IsEmpty() && combo->GetSafeHwnd() != nullptr && combo->FindStringExact(0, text) < 0) {
        combo->SetCurSel(combo->AddString(text));
        mStoryNames.Add(text);
    }
    JnDbVolumeRoomData copy = g->getVal();
    copy.setStory(text.GetString());
    g->setVal(copy);
}

void JnUiGRVPropertySheet::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    JnUiGRVSubVolumesGrid* g = grid();
    if (g != nullptr) {
        JnDbVolumeRoomData copy = g->getVal();
        bool store = true;
        switch (id) {
        case kName:
            if (auto* name = grvFind<QzUiStringEdit>(*this, kName)) copy.setDescription(name->getVal().GetString());
            copy.setSector(sectorFromRadios());
            break;
        case kSectorR:
        case kSectorS:
        case kSectorC: copy.setSector(sectorFromRadios()); break;
        case kProportional:
            enableProperty(kAllowance, true);
            enableProperty(kThickness, false);
            copy.setFixedFinishing(false);
            break;
        case kFixed:
            enableProperty(kAllowance, false);
            enableProperty(kThickness, true);
            copy.setFixedFinishing(true);
            break;
        case kTop:
        case kHeight:
        case kBottom: {
            auto* group = grvFind<QzUiMainStoryGroup>(*this, kStoryGroup);
            double height = copy.height();
            if (copy.is3dSolid() || group == nullptr || !group->getAbsoluteHeight(height)) store = false;
            else carryHeight(copy, height);
            break;
        }
        case 2137:
        case 2138:
            if (GetSafeHwnd() != nullptr) UpdateData(TRUE);
            storyChanged(id);
            store = false;
            break;
        case kConnect: {
            auto* main = dynamic_cast<JnUiGRVMainPage*>(getProperty(mCollectionType == 2 ? 11068 : 1325));
            copy.setTakeFromStory(main != nullptr && main->updateStoryControls());
            auto* group = grvFind<QzUiMainStoryGroup>(*this, kStoryGroup);
            double height = copy.height();
            if (group != nullptr && group->getAbsoluteHeight(height)) copy.setHeight(height);
            break;
        }
        default: store = false; break;
        }
        if (store) g->setVal(copy);
    }
    updatePreview();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}
