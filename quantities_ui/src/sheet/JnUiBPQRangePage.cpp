/// \file The range page of the building-part sheet: columns and property sets
/// per building-part type of the chosen take-off range.
#include "ZevaQuantitiesUi/JnUiBPQRangePage.h"

#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiCatalogGroup.h"
#include "ZevaBaseUi/QzUiCheckListBox.h"
#include "ZevaBaseUi/QzUiListBox.h"
#include "ZevaBaseUi/QzUiStringEdit.h"
#include "ZevaBaseUi/QzUiStyleCombo.h"
#include "ZevaQuantitiesDb/JnDbPropSetsManager.h"
#include "ZevaQuantitiesDb/JnDbRangeManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesUi/JnUiBPQMainPage.h"
#include "ZevaQuantitiesUi/JnUiBPQ_PropSetsDialog.h"
#include "ZevaQuantitiesUi/JnUiCmdQuantities.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "kvwin/user.h"

namespace {

enum : unsigned {
    kTypeList = 1028,
    kColumnList = 1030,
    kPropSetButton = 1145,
    kRangeGroup = 1097,
    kRangeCombo = 1036,
    kRangeDescription = 1086
};
constexpr int kR = -1, kP = -2; // the refurbishment and the property-set column

struct TypeRow {
    int textId;
    int condition;            // 0 always, 1 roof service, 2 refurbishment service
    std::vector<int> columns; // negative text ids (other than R and P) are added disabled
};

const TypeRow kRangeTypes[JnUiBPQRangePage::kTypeCount] = {
    {5007, 0, {5019, 5027, 5020, 5021, 5022, 5023, 5024, 5025, -5026, -5028, -5029, -5030, -5031, kR, kP}},
    {5189, 0, {5019, 5027, 5020, 5021, 5033, -5026, -5028, -5031, -5030, kR, kP}},
    {5177, 0, {5019, 5020, 5029, 5030, 5021, 5033, -5026, -5028, kR, kP}},
    {5008, 0, {5019, 5027, 5020, 5029, 5030, 5032, 5021, 5033, 5193, -5028, -5026, kR, kP}},
    {5009,
     0,
     {5019, 5027, 5020, 5034, 5035, 5213, 5036, 5037, 5029, 5030, 5032, 5021, 5033, 5193, -5028, -5026, kR, kP}},
    {5010, 0, {5038, 5020, 5029, 5030, 5032, 5039, 5021, 5022, 5033, -5026, -5046, -5028, kR, kP}},
    {5176, 0, {5019, 5027, 5020, 5029, 5030, 5032, 5021, 5033, 5193, -5026, -5028, kR, kP}},
    {5011, 0, {5019, 5027, 5020, 5040, 5022, 5041, 5033, -5026, -5042, -5043, -5044, -5030, -5028, kR, kP}},
    {5012, 0, {5019, 5027, 5020, 5045, 5022, 5040, 5047, 5048, 5033, -5026, -5042, -5043, -5044, -5030, -5028, kR, kP}},
    {5013, 0, {5019, 5027, 5020, 5056, 5049, 5022, 5050, 5033, -5028, -5026, kR, kP}},
    {8579, 0, {5019, 5027, 5020, 8588, 5030, 5031, 8589, 8590, 8591, 5021, -5026, -5028, kR, kP}},
    {8578, 0, {5019, 5027, 5020, 5029, 5030, 5031, 5021, -5026, -5028, kR, kP}},
    {5014,
     0,
     {5027, 5020, 5051, 5052, 5053, 5054, 5055, 5056, 5174, 5057, 5058, 5059, 5060, 5061, 5062, -5028, kR, kP}},
    {5192,
     0,
     {5019, 5027, 5020, 5056, 5051, 5052, 5053, 5054, 5049, 5061, 5062, 5022, 5050, 5033, -5028, -5026, kR, kP}},
    {5015, 1, {5027, 5020, 5022, 5051, 5052, 5053, 5056, 5061, 5062, -5028, kR, kP}},
    {5016, 0, {5027, 5020, 5031, 5029, 5030, 5063, 5032, 5049, 5022, -5026, -5028, -5064, kR, kP}},
    {5191, 0, {5020, 5049, 5022, -5026, -5028, kR, kP}},
    {5017, 0, {5019, 5020, 5216, -5026, -5028, kR, kP}},
    {5018, 0, {5215, 5216, -5026, -5028, kR, kP}},
    {5175, 0, {5215, -5026, -5028, -5031, -5021, kR, kP}},
    {5223, 2, {5027, 5020, 5029, 5030, 5032, 5056, 5021, 5022, -5026, -5028, kR, kP}},
    {5224, 2, {5027, 5020, 5029, 5030, 5032, 5056, 5021, 5022, -5026, -5028, kR, kP}},
};

// Kept once found, for as long as the plug-in stays loaded.
ZevaIfDormex* gRangeRoofService = nullptr;
ZevaIfRefurbish* gRangeRefurbishService = nullptr;

void lookUpRangeServices() {
    if (gRangeRoofService == nullptr) gRangeRoofService = queryIfDormex();
    if (gRangeRefurbishService == nullptr) gRangeRefurbishService = queryIfRefurbish();
}

bool typeOffered(int type) {
    const int condition = kRangeTypes[type].condition;
    return condition == 0 || (condition == 1 && gRangeRoofService != nullptr) ||
           (condition == 2 && gRangeRefurbishService != nullptr);
}

bool isPropSetColumn(int textId) { return textId == 5217 || textId == 5229; }

} // namespace

JnUiBPQRangePage::JnUiBPQRangePage() : QzUiPropertyPage(L"ZevaQuantitiesUi", 1004, 0, 1413) {
    addProperty(new QzUiListBox(kTypeList));
    addProperty(new JnUiCheckListBoxEx(kColumnList));
    addProperty(new QzUiButton(kPropSetButton, false));
    addProperty(new QzUiCatalogGroup(kRangeGroup, kRangeCombo, kRangeDescription, 1093, 1047, 1094, 0,
                                     ZevaDictBuildPartsRange::desc(), nullptr, false));
}

JnUiBPQRangePage::~JnUiBPQRangePage() = default;

QzUiCatalogGroup* JnUiBPQRangePage::catalogGroup() const {
    return dynamic_cast<QzUiCatalogGroup*>(getProperty(kRangeGroup));
}

void JnUiBPQRangePage::buildColumnLists() {
    const bool refurbish = gRangeRefurbishService != nullptr;
    const int propSetText = ZevaDbApp::isLoadedGaebExportUi() ? 5229 : 5217;
    for (int t = 0; t < kTypeCount; ++t) {
        mColumns[t].RemoveAll();
        for (int column : kRangeTypes[t].columns) {
            if (column == kR) mColumns[t].Add({5225, refurbish});
            else if (column == kP) mColumns[t].Add({propSetText, true});
            else mColumns[t].Add({column < 0 ? -column : column, column > 0});
        }
    }
}

bool JnUiBPQRangePage::fillColumnList() {
    auto* list = dynamic_cast<JnUiCheckListBoxEx*>(getProperty(kColumnList));
    if (list == nullptr) return false;
    if (list->GetSafeHwnd()) list->ResetContent();
    QzArray<linesStruct> columns;
    QzArray<bool> checks;
    if (mCurrentType >= 0 && mCurrentType < kTypeCount && typeOffered(mCurrentType)) {
        columns.Copy(mColumns[mCurrentType]);
        checks.Copy(mChecks[mCurrentType]);
    }
    // A range record whose list does not fit the columns shows them unchecked.
    if (checks.GetSize() != columns.GetSize()) {
        checks.RemoveAll();
        for (INT_PTR i = 0; i < columns.GetSize(); ++i) checks.Add(false);
    }
    if (list->GetSafeHwnd())
        for (INT_PTR i = 0; i < columns.GetSize(); ++i)
            (void)list->AddString(zeva::quantities::text(static_cast<unsigned>(columns[i].textId)).GetString(),
                                  columns[i].enabled,
                                  isPropSetColumn(columns[i].textId) ? static_cast<unsigned>(kPropSetButton) : 0u);
    if (auto* button = dynamic_cast<QzUiButton*>(getProperty(kPropSetButton)); button && button->GetSafeHwnd())
        button->ShowWindow(columns.GetSize() > 0 ? SW_SHOW : SW_HIDE);
    list->setVal(checks);
    return true;
}

void JnUiBPQRangePage::storeColumnChecks() {
    auto* list = dynamic_cast<JnUiCheckListBoxEx*>(getProperty(kColumnList));
    if (list == nullptr || mCurrentType < 0 || mCurrentType >= kTypeCount) return;
    mChecks[mCurrentType].Copy(list->getVal());
}

bool JnUiBPQRangePage::initialize() {
    lookUpRangeServices();
    buildColumnLists();
    mCurrentType = 0;
    if (auto* types = dynamic_cast<QzUiListBox*>(getProperty(kTypeList)); types && types->GetSafeHwnd())
        for (int t = 0; t < kTypeCount; ++t)
            (void)types->AddString(zeva::quantities::text(static_cast<unsigned>(kRangeTypes[t].textId)).GetString(),
                                   typeOffered(t));
    QzUiCatalogGroup* group = catalogGroup();
    if (group != nullptr && group->combo() != nullptr && group->combo()->GetSafeHwnd()) {
        CString name;
        if (auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer()))
            if (JnUiBPQMainPage* main = sheet->mainPage())
                if (auto* range = dynamic_cast<QzUiStyleCombo*>(main->getProperty(1103))) name = range->getVal();
        JnDbRangeData data;
        data.setStrRange(name.GetString());
        // A range the drawing does not hold (the main page's new name) starts with no columns ticked.
        (void)JnDbRangeManager::instance().getRangeData(data);
        (void)group->selectStyle(name, true);
        for (int t = 0; t < kTypeCount && t < data.rangeArray().GetSize(); ++t) mChecks[t].Copy(data.rangeArray()[t]);
        mPropSets = data.psRange();
        mCheckAllWorkPositions.Copy(data.entityCheckAllWorkPositions());
    }
    (void)fillColumnList();
    mRangeStored = false;
    return true;
}

void JnUiBPQRangePage::loadRange() {
    QzUiCatalogGroup* group = catalogGroup();
    if (group == nullptr) return;
    JnDbRangeData data;
    data.setStrRange(group->getSelectedName().GetString());
    // A range the catalogue lists but the drawing cannot give shows no columns ticked.
    (void)JnDbRangeManager::instance().getRangeData(data);
    showRangeData(data);
}

void JnUiBPQRangePage::showRangeData(const JnDbRangeData& data) {
    if (QzUiCatalogGroup* group = catalogGroup()) group->description()->setVal(data.description().GetString());
    for (int t = 0; t < kTypeCount; ++t) {
        mChecks[t].RemoveAll();
        if (t < data.rangeArray().GetSize()) mChecks[t].Copy(data.rangeArray()[t]);
    }
    mPropSets = data.psRange();
    mCheckAllWorkPositions.Copy(data.entityCheckAllWorkPositions());
    (void)fillColumnList();
}

void JnUiBPQRangePage::fillRangeData(JnDbRangeData& data) {
    QzUiCatalogGroup* group = catalogGroup();
    if (group == nullptr) return;
    data.setDescription(group->description()->getVal().GetString());
    QzArray<QzArray<bool>> lists;
    for (int t = 0; t < kTypeCount; ++t) lists.Add(mChecks[t]);
    data.setRangeArray(lists);
    data.setPSRange(mPropSets);
    data.setEntityCheckAllWorkPositions(mCheckAllWorkPositions);
    mRangeStored = true;
    data.setStrRange(group->getSelectedName().GetString());
}

CString JnUiBPQRangePage::storeRange() {
    JnDbRangeData data;
    fillRangeData(data);
    if (QzUiCatalogGroup* group = catalogGroup()) {
        QzUiStringStatic* description = group->description();
        data.setStrRange((mSwitchingRange ? group->getOldName() : group->getSelectedName()).GetString());
        data.setDescription((mSwitchingRange ? description->getOldVal() : description->getVal()).GetString());
        if (!JnDbRangeManager::instance().saveRange(data)) {
            // The page keeps the edits: they can be stored again or under another name.
            const CString name(data.strRange().GetString());
            setModified(true);
            zeva::quantities::reportNotStored(4045, name, Korv::eOk, this);
            return CString();
        }
    }
    return CString(data.strRange().GetString());
}

bool JnUiBPQRangePage::askSaveChanges() {
    if (!isModified()) {
        loadRange();
        return true;
    }
    auto* sheet = dynamic_cast<JnUiQntPropSheet*>(getContainer());
    const int answer = ::MessageBoxW(sheet != nullptr ? sheet->GetSafeHwnd() : nullptr,
                                     zeva::quantities::baseUiText(10429).GetString(),
                                     zeva::quantities::text(5065).GetString(), MB_YESNOCANCEL | MB_ICONWARNING);
    if (answer == IDCANCEL) {
        setModified(true);
        return false;
    }
    if (answer == IDYES) {
        if (storeRange().IsEmpty()) return false; // not stored: the edits stay, as on Cancel
        if (sheet != nullptr) sheet->clearResults();
    }
    loadRange();
    if (GetSafeHwnd()) UpdateData(FALSE);
    setModified(false);
    return true;
}

// The property-set dialog for the current type; true on OK.
bool JnUiBPQRangePage::openPropertySets(bool refreshAll) {
    if (mCurrentType < 0 || mCurrentType >= kTypeCount) return false;
    JnDbPropSetsManager::instance().getProps(mPropSets, refreshAll);
    while (mCheckAllWorkPositions.GetSize() < kTypeCount) mCheckAllWorkPositions.Add(false);
    JnUiBPQ_PropSetsDialog dialog;
    dialog.setPropSetsRange(mCurrentType, mPropSets, mCheckAllWorkPositions[mCurrentType]);
    if (dialog.DoModal() != IDOK) return false;
    mPropSets = dialog.getPropSetsRange();
    mCheckAllWorkPositions[mCurrentType] = dialog.getCheckAllWorkPositions();
    return true;
}

void JnUiBPQRangePage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    if (child == nullptr) return;
    auto* list = dynamic_cast<JnUiCheckListBoxEx*>(getProperty(kColumnList));
    switch (child->getId()) {
    case kTypeList:
        mCurrentType = static_cast<QzUiListBox*>(child)->getVal();
        (void)fillColumnList();
        break;
    case kColumnList: {
        storeColumnChecks();
        if (code != 2 || list == nullptr) break;
        const QzArray<bool>& now = list->getVal();
        const QzArray<bool>& before = list->getOldVal();
        const INT_PTR last = now.GetSize() - 1;
        const bool propSetsChecked = last >= 0 && now[last] && !(last < before.GetSize() && before[last]);
        if (!propSetsChecked) {
            setModified(true);
            break;
        }
        if (openPropertySets(false)) {
            setModified(true);
        } else {
            // Without a choice of property sets the column stays off.
            QzArray<bool> unchecked(now);
            unchecked[last] = false;
            list->setVal(unchecked);
            if (mCurrentType >= 0 && mCurrentType < kTypeCount) mChecks[mCurrentType].Copy(unchecked);
        }
        break;
    }
    case kPropSetButton:
        if (openPropertySets(true)) {
            setModified(true);
            if (list != nullptr && list->getVal().GetSize() > 0) {
                QzArray<bool> checked(list->getVal());
                checked[checked.GetSize() - 1] = true;
                list->setVal(checked);
            }
        }
        storeColumnChecks();
        break;
    case kRangeGroup:
        if (code == 1) {
            mSwitchingRange = true;
            (void)askSaveChanges();
        } else if (code == 2) {
            if (catalogGroup() != nullptr && !storeRange().IsEmpty()) setModified(false);
        } else if (code == 4) {
            loadRange();
        }
        mRangeStored = false;
        JnDbPropSetsManager::instance().setDataUpdated(false);
        break;
    default: break;
    }
    if (GetSafeHwnd()) UpdateData(FALSE);
    if (QzUiCompositeProperty* sheet = getContainer()) sheet->childWasChanged(child, code);
    mSwitchingRange = false;
}

BOOL JnUiBPQRangePage::OnSetActive() {
    if (!mRangeStored) JnDbPropSetsManager::instance().setDataUpdated(false);
    return QzUiPropertyPage::OnSetActive();
}

BOOL JnUiBPQRangePage::OnKillActive() {
    if (isModified() && !askSaveChanges()) return FALSE;
    return QzUiPropertyPage::OnKillActive();
}
