/// \file The area evaluation sheet, its pick buttons and the dispatch of its outputs.
#include "ZevaAreasUi/JnUiAreaEvalPropSheet.h"

#include <vector>

#include "../core/JnUiAreasInput.h"
#include "../core/JnUiScopeExit.h"
#include "ZevaAreasUi/JnUiAreaEvalGRVGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalMainPage.h"
#include "ZevaAreasUi/JnUiAreaEvalOutputs.h"
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalSort.h"
#include "ZevaAreasUi/JnUiAreaEvalTableColPage.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbTmpFileManager.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "mfcx/controls.h"
#include "qelarch/QelDbMassElem.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"

namespace {

enum : unsigned { kSheetMainPage = 1011, kSheetTemplatePage = 1064, kSheetTypeCombo = 1344, kSheetOutputButton = 1167 };
enum : unsigned {
    kSheetRoomsGrid = 1154,
    kSheetGroupsGrid = 1164,
    kSheetVolumesGrid = 1350,
    kSheetOtherVolumesGrid = 1351
};

// The folders in member order, with their registry names.
enum Folder { kIIBV, kDinNfa, kDinNra, kDinGfa, kTableCol, kGrv, kDin2016Gfa, kDin2016TableCol, kDin2016Grv };

using EvalGuard = zeva::areas::ScopeExit;

int collectionType() {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    if (vars == nullptr) return 2;
    vars->close();
    return ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType();
}

template <class T>
T* boundAs(const QzUiCompositeProperty& sheet, unsigned id) {
    return dynamic_cast<T*>(sheet.getProperty(id));
}

int boxState(const QzUiCompositeProperty& sheet, unsigned id, bool* exists = nullptr) {
    auto* b = boundAs<QzUiButton>(sheet, id);
    if (exists != nullptr) *exists = b != nullptr;
    return b != nullptr ? b->getVal() : 0;
}

} // namespace

JnUiAreaEvalPropSheet::JnUiAreaEvalPropSheet(CWnd* parent) : QzUiPropertySheet(parent, 0, 0, 3, CString(), 12051) {
    // No styles are chosen here: the standard OK, Cancel and Help row.
    enableMruAndPreview(false);
    auto* main = new JnUiAreaEvalMainPage(L"ZevaAreasUi", kSheetMainPage, 1520, 0);
    if (addProperty(main)) AddPage(main);
    addTemplatePage();
}

JnUiAreaEvalPropSheet::~JnUiAreaEvalPropSheet() = default;

void JnUiAreaEvalPropSheet::addTemplatePage() {
    auto* page = new JnUiAreaEvalTableColPage(L"ZevaAreasUi", kSheetTemplatePage, 1522);
    if (addProperty(page)) AddPage(page);
}

JnUiAreaEvalMainPage* JnUiAreaEvalPropSheet::mainPage() const {
    return boundAs<JnUiAreaEvalMainPage>(*this, kSheetMainPage);
}

JnUiAreaEvalTableColPage* JnUiAreaEvalPropSheet::templatePage() const {
    return boundAs<JnUiAreaEvalTableColPage>(*this, kSheetTemplatePage);
}

bool JnUiAreaEvalPropSheet::setEvaluationLists(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups,
                                               const QzArray<VolumeEvalData>& ownVolumes,
                                               const QzArray<VolumeEvalData>& otherVolumes) {
    auto* roomsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetRoomsGrid);
    auto* groupsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetGroupsGrid);
    QzArray<AreaEvalData> sorted;
    if (roomsGrid != nullptr) {
        sortAreaEvalEntries(rooms, sorted);
        roomsGrid->setVal(sorted);
    }
    if (groupsGrid != nullptr) {
        sortAreaEvalEntries(groups, sorted);
        groupsGrid->setVal(sorted);
    }
    if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetVolumesGrid)) grid->setVal(ownVolumes);
    if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetOtherVolumesGrid)) grid->setVal(otherVolumes);
    return roomsGrid != nullptr && groupsGrid != nullptr;
}

bool JnUiAreaEvalPropSheet::getEvaluationLists(QzArray<AreaEvalData>& rooms, QzArray<AreaEvalData>& groups,
                                               QzArray<VolumeEvalData>& ownVolumes,
                                               QzArray<VolumeEvalData>& otherVolumes) {
    auto* roomsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetRoomsGrid);
    auto* groupsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetGroupsGrid);
    if (roomsGrid != nullptr) rooms = roomsGrid->getVal();
    if (groupsGrid != nullptr) groups = groupsGrid->getVal();
    if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetVolumesGrid)) ownVolumes = grid->getVal();
    if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetOtherVolumesGrid)) otherVolumes = grid->getVal();
    return roomsGrid != nullptr && groupsGrid != nullptr;
}

BOOL JnUiAreaEvalPropSheet::OnInitDialog() {
    QzUiPropertySheet::OnInitDialog();
    EnableSaveRestore(L"Areas\\Dialog", L"AreaEvalPropSheet Position", 0);
    return TRUE;
}

QelRmCString JnUiAreaEvalPropSheet::getHelpFileName() { return QzUiUtils::getHelpFileNameAreasQuantitiesGaeb(); }

void JnUiAreaEvalPropSheet::retitleTemplatePage() {
    JnUiAreaEvalTableColPage* page = templatePage();
    if (page == nullptr) return;
    RemovePage(page);
    mTemplateTitle = mEvaluationType != 0 ? zeva::areas::text(static_cast<unsigned>(mEvaluationType)) : CString();
    if (!mTemplateTitle.IsEmpty()) {
        page->m_psp.pszTitle = mTemplateTitle.GetString();
        page->m_psp.dwFlags |= PSP_USETITLE;
    }
    AddPage(page);
    page->setTemplateFolder(mCurrentFolder);
}

bool JnUiAreaEvalPropSheet::initialize() {
    const int type = collectionType();
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    (void)manager.loadOutputPaths(mFolders[kIIBV], mFolders[kDinNfa], mFolders[kDinNra], mFolders[kDinGfa],
                                  mFolders[kTableCol], mFolders[kGrv], mFolders[kDin2016Gfa],
                                  mFolders[kDin2016TableCol], mFolders[kDin2016Grv]);
    bool b[8];
    (void)manager.loadEvaluationSettings(mLastPage, b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    const bool din2016 = type == 2;
    switch (mLastPage) {
    case 0:
        mEvaluationType = 5032;
        mCurrentFolder = mFolders[kIIBV];
        break;
    case 1:
        mEvaluationType = din2016 ? 5116 : 5033;
        mCurrentFolder = mFolders[din2016 ? kDinNra : kDinNfa];
        break;
    case 2:
        mEvaluationType = 5034;
        mCurrentFolder = mFolders[din2016 ? kDin2016Gfa : kDinGfa];
        break;
    case 3:
        mEvaluationType = 5035;
        mCurrentFolder = mFolders[din2016 ? kDin2016TableCol : kTableCol];
        break;
    case 4:
        mEvaluationType = 8042;
        mCurrentFolder = mFolders[din2016 ? kDin2016Grv : kGrv];
        break;
    default: break;
    }
    retitleTemplatePage();
    if (GetSafeHwnd() != nullptr) SetWindowText(zeva::areas::text(5040));
    return true;
}

void JnUiAreaEvalPropSheet::selectAll(unsigned int checkBoxId) {
    JnUiAreaEvalMainPage* main = mainPage();
    auto* roomsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetRoomsGrid);
    auto* groupsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetGroupsGrid);
    bool exists = false;
    const bool on = boxState(*this, checkBoxId, &exists) == 1;
    if (!exists || main == nullptr || roomsGrid == nullptr) return;
    if (checkBoxId == 1163) {
        QzArray<AreaEvalData> rooms = roomsGrid->getVal();
        for (int i = 0; i < rooms.GetSize(); ++i) rooms[i].selected = on;
        roomsGrid->setVal(rooms);
        auto* here = boundAs<QzUiDistPrecStatic>(*this, 1159);
        auto* other = boundAs<QzUiDistPrecStatic>(*this, 1165);
        if (here != nullptr && other != nullptr) {
            double h = 0, o = 0;
            for (int i = 0; i < rooms.GetSize(); ++i)
                if (rooms[i].selected) (rooms[i].xrefName.IsEmpty() ? h : o) += 1;
            here->setVal(h);
            other->setVal(o);
        }
        return;
    }
    if (groupsGrid == nullptr) return;
    QzArray<AreaEvalData> groups = groupsGrid->getVal();
    QzArray<AreaEvalData> rooms = roomsGrid->getVal();
    for (int i = 0; i < groups.GetSize(); ++i) {
        groups[i].selected = on;
        int count = 0;
        if (on && groups[i].xrefName.IsEmpty()) main->selectGroupRooms(groups[i], rooms, count);
    }
    groupsGrid->setVal(groups);
    roomsGrid->setVal(rooms);
    main->updateRoomAndGroupCounts();
}

void JnUiAreaEvalPropSheet::updateOutputButton() {
    auto* button = boundAs<QzUiButton>(*this, kSheetOutputButton);
    if (button == nullptr) return;
    const auto value = [this](unsigned id, bool& exists) {
        auto* counter = boundAs<QzUiDistPrecStatic>(*this, id);
        exists = exists && counter != nullptr;
        return counter != nullptr ? counter->getVal() : 0.0;
    };
    bool all = true;
    const double r1 = value(1159, all), r2 = value(1165, all), g1 = value(1160, all), g2 = value(1166, all);
    const int rooms = all ? static_cast<int>(r1 + r2) : 0, groups = all ? static_cast<int>(g1 + g2) : 0;
    bool enable = (rooms > 0 && boxState(*this, 1079) == 1) || (groups > 0 && boxState(*this, 1158) == 1);
    if (mEvaluationType == 5034) enable = true;
    if (mEvaluationType == 8042) {
        bool volumes = true;
        const double own = value(1349, volumes), other = value(1353, volumes);
        bool internal = false, external = false;
        const int internalState = boxState(*this, 1357, &internal), externalState = boxState(*this, 1211, &external);
        if (volumes && internal && external)
            enable = (own != 0 && internalState == 1) || (other != 0 && externalState == 1);
    }
    enableProperty(kSheetOutputButton, enable);
}

void JnUiAreaEvalPropSheet::childWasChanged(QzUiAbstractProperty* child, unsigned int) {
    const unsigned id = child != nullptr ? child->getId() : 0;
    switch (id) {
    case 1161: pickRoomsAndGroups(); break;
    case 1193: pickVolumes(); break;
    case 1162:
    case 1163: selectAll(id); break;
    case kSheetOutputButton: runOutput(); break;
    case kSheetTypeCombo: {
        auto* combo = boundAs<QzUiStringComboBox>(*this, kSheetTypeCombo);
        JnUiAreaEvalMainPage* main = mainPage();
        if (combo == nullptr || main == nullptr) break;
        const CString text = combo->getVal();
        mEvaluationType = 8042;
        for (unsigned t : {5032u, 5033u, 5116u, 5034u, 5035u})
            if (text == zeva::areas::text(t)) {
                mEvaluationType = static_cast<int>(t);
                break;
            }
        const bool din2016 = collectionType() == 2;
        switch (mEvaluationType) {
        case 5032: mCurrentFolder = mFolders[kIIBV]; break;
        case 5033: mCurrentFolder = mFolders[kDinNfa]; break;
        case 5116: mCurrentFolder = mFolders[kDinNra]; break;
        case 5034: mCurrentFolder = mFolders[din2016 ? kDin2016Gfa : kDinGfa]; break;
        case 5035: mCurrentFolder = mFolders[din2016 ? kDin2016TableCol : kTableCol]; break;
        default: mCurrentFolder = mFolders[din2016 ? kDin2016Grv : kGrv]; break;
        }
        main->showVolumeControls(mEvaluationType == 8042);
        if (JnUiAreaEvalTableColPage* old = templatePage()) {
            RemovePage(old);
            (void)removeProperty(kSheetTemplatePage);
        }
        addTemplatePage();
        retitleTemplatePage();
        break;
    }
    default: break;
    }
    updateOutputButton();
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
}

bool JnUiAreaEvalPropSheet::saveDialogSettings() {
    short index = 1;
    if (auto* combo = boundAs<QzUiStringComboBox>(*this, kSheetTypeCombo)) {
        const CString text = combo->getVal();
        if (text == zeva::areas::text(5032)) index = 0;
        else if (text == zeva::areas::text(5033) || text == zeva::areas::text(5116)) index = 1;
        else if (text == zeva::areas::text(5034)) index = 2;
        else if (text == zeva::areas::text(5035)) index = 3;
        else index = 4;
    }
    const auto on = [this](unsigned id) { return boxState(*this, id) == 1; };
    return JnUiAreasDialogManager::instance().saveEvaluationSettings(index, on(1163), on(1162), on(1079), on(1158),
                                                                     on(1348), on(1352), on(1357), on(1211));
}

CString JnUiAreaEvalPropSheet::proposedXmlPath(const CString& root, const CString& xmlFolder,
                                               const CString& drawingName) {
    // A name too short for its extension leaves nothing of it.
    const int keep = drawingName.GetLength() > 4 ? drawingName.GetLength() - 4 : 0;
    return root + xmlFolder + drawingName.Left(keep) + L"_Fla.xml";
}

void JnUiAreaEvalPropSheet::writeXml(const QzArray<AreaEvalData>& rooms, const QzArray<AreaEvalData>& groups) {
    CString drawing;
    resbuf rb = {};
    if (kvedGetVar(L"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR) {
        drawing = rb.resval.rstring;
        kvutDelString(rb.resval.rstring);
    }
    const CString proposed =
        proposedXmlPath(zeva::areas::evaluationOutputRoot(), JnUiAreasDialogManager::instance().loadXmlPath(), drawing);
    CFileDialog dialog(FALSE, L"*.xml", proposed.GetString(), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       L"XML Files (*.xml)|*.xml|All Files (*.*)|*.*||", nullptr);
    if (dialog.DoModal() != IDOK) return;
    if (JnUiAreaEvalOutputs::instance().xml(dialog.GetPathName(), rooms, groups) != 0)
        kvutPrintf(L"Error creating XML output!");
}

void JnUiAreaEvalPropSheet::runOutput() {
    QzDbTmpFileManager::instance().removeAllTmpFiles();
    JnUiAreaEvalTableColPage* page = templatePage();
    if (page == nullptr) return;
    const CString relative = page->templatePath();
    if (relative.IsEmpty()) return;
    const CString templatePath = zeva::areas::evaluationOutputRoot() + relative;
    const CString outputPath = templatePath.Left(templatePath.GetLength() - 1) + L"s";

    QzArray<AreaEvalData> rooms, groups;
    QzArray<VolumeEvalData> own, others;
    if (auto* grid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetRoomsGrid)) rooms = grid->getVal();
    if (auto* grid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetGroupsGrid)) groups = grid->getVal();
    if (boxState(*this, 1357) == 1)
        if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetVolumesGrid)) own = grid->getVal();
    if (boxState(*this, 1211) == 1)
        if (auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetOtherVolumesGrid)) others = grid->getVal();
    const auto keepSelected = [](auto& list) {
        for (int i = static_cast<int>(list.GetSize()); i-- > 0;)
            if (!list[i].selected) list.RemoveAt(i);
    };
    keepSelected(own);
    keepSelected(others);
    bool exists = false;
    const int roomsBox = boxState(*this, 1079, &exists);
    if (exists) {
        if (roomsBox == 1) keepSelected(rooms);
        else rooms.RemoveAll();
    }
    const int groupsBox = boxState(*this, 1158, &exists);
    if (exists) {
        if (groupsBox == 1) keepSelected(groups);
        else groups.RemoveAll();
    }

    // The representations are put back however the output ends.
    (void)useStandardRoomRepresentation();
    EvalGuard restore([this] { (void)restoreRoomRepresentations(); });
    JnUiAreaEvalOutputs& outputs = JnUiAreaEvalOutputs::instance();
    switch (mEvaluationType) {
    case 5032:
        if (!outputs.formWofl(templatePath, outputPath, rooms, groups) &&
            !outputs.formLiving(templatePath, outputPath, rooms, groups))
            (void)outputs.template2BV(templatePath, outputPath, rooms, groups, this);
        break;
    case 5033:
    case 5116: (void)outputs.nfaDin277(templatePath, outputPath, rooms, groups, this); break;
    case 5034: (void)outputs.gfaDin277(templatePath, outputPath); break;
    case 5035:
        if (templatePath.GetLength() >= 10 && templatePath.Right(10) == zeva::areas::text(5070))
            writeXml(rooms, groups);
        else (void)outputs.tableColumns(templatePath, outputPath, rooms, groups);
        break;
    case 8042: (void)outputs.grossVolume(templatePath, outputPath, own, others); break;
    default: break;
    }
}

Korv::ErrorStatus JnUiAreaEvalPropSheet::useStandardRoomRepresentation() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    QelDbDispRepSet* set = QzDbEntityUtils::getViewSetByDirection(KvGeVector3d(1, 1, 1), KvDb::kForWrite, db);
    if (set == nullptr) return Korv::eNullId;
    mDisplaySet = set->objectId();
    EvalGuard closeSet([set] { set->close(); });
    mKeptRepresentations.setLogicalLength(0);
    for (const KvDbObjectId& id : std::vector<KvDbObjectId>(set->dispReps())) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool rooms = rep->worksWith() == ZevaDbAreaRoom::desc();
        rep->close();
        if (rooms) mKeptRepresentations.append(id);
    }
    for (int i = 0; i < mKeptRepresentations.length(); ++i) {
        const Korv::ErrorStatus es = set->removeDispRep(mKeptRepresentations[i]);
        if (es != Korv::eOk) return es;
    }
    mStandardRepresentation = KvDbObjectId();
    KvArray<KvDbObjectId> reps;
    QzArray<CString> names;
    // A drawing without display representations of rooms offers no standard representation.
    (void)QzDbEntityUtils::getViewsForEnt(ZevaDbAreaRoom::desc(), reps, names, false, true);
    for (int i = 0; i < reps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        if (kvdbOpenObject(rep, reps[i], KvDb::kForRead) != Korv::eOk) continue;
        if (rep->isA() == ZevaDbDispRepAreaRoom::desc()) mStandardRepresentation = reps[i];
        rep->close();
    }
    if (mStandardRepresentation.isNull()) return Korv::eNullId;
    return set->addDispRep(mStandardRepresentation);
}

Korv::ErrorStatus JnUiAreaEvalPropSheet::restoreRoomRepresentations() {
    if (mDisplaySet.isNull()) return Korv::eNullId;
    QelDbDispRepSet* set = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(set, mDisplaySet, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (!mStandardRepresentation.isNull()) {
        int index = -1;
        const bool kept = [&] {
            for (int i = 0; i < mKeptRepresentations.length(); ++i)
                if (mKeptRepresentations[i] == mStandardRepresentation) return true;
            return false;
        }();
        if (!kept && set->containsDispRep(mStandardRepresentation, index))
            es = set->removeDispRep(mStandardRepresentation);
    }
    for (int i = 0; i < mKeptRepresentations.length(); ++i) {
        int index = -1;
        if (!set->containsDispRep(mKeptRepresentations[i], index)) es = set->addDispRep(mKeptRepresentations[i]);
    }
    set->close();
    mKeptRepresentations.setLogicalLength(0);
    mDisplaySet = KvDbObjectId();
    mStandardRepresentation = KvDbObjectId();
    return es;
}

// ---- the pick buttons: rooms, groups and volume rooms picked in the drawing ----

namespace {

using Paths = QzArray<QzArray<KvDbHandle>>;

// Appended unless the same id with the same path is listed already.
void appendPick(const KvDbObjectId& id, const QzArray<KvDbHandle>& path, KvArray<KvDbObjectId>& ids, Paths& paths) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id && i < paths.GetSize() && paths[i] == path) return;
    ids.append(id);
    paths.Add(path);
}

// An entry is picked when a pick names its object: in the drawing itself (the
// first pick of that id has no path), or through the references of its path.
template <class Entry>
bool isPicked(const Entry& entry, const KvArray<KvDbObjectId>& ids, const Paths& paths) {
    if (entry.objectId.isNull()) return false;
    int first = -1;
    for (int i = 0; i < ids.length() && first < 0; ++i)
        if (ids[i] == entry.objectId) first = i;
    if (first < 0) return false;
    if (first < paths.GetSize() && paths[first].GetSize() == 0) return true;
    QzArray<KvDbHandle> own = entry.refPath;
    if (!entry.xrefHandle.isNull()) own.Add(entry.xrefHandle);
    for (int i = first; i < ids.length(); ++i)
        if (ids[i] == entry.objectId && i < paths.GetSize() && paths[i] == own) return true;
    return false;
}

int selectedHere(const QzArray<AreaEvalData>& list) {
    int n = 0;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (list[i].selected && list[i].xrefName.IsEmpty()) ++n;
    return n;
}

} // namespace

namespace {

// A nested selection of the evaluation picks: the items of the drawing itself
// and of its external references (those of plain blocks are not evaluated).
// False when the prompt was not answered with a selection.
bool selectEvaluated(unsigned promptId, const wchar_t* classes, std::vector<kvcore::NestedPick>& items) {
    std::vector<kvcore::NestedPick> picks;
    const CString prompt = L"\n" + zeva::areas::text(promptId) + L": ";
    const QzUiSelectionText::InForce selectionTexts;
    if (kvcore::getNestedSelection(prompt.GetString(), classes, picks) != RTNORM) return false;
    items.clear();
    for (const kvcore::NestedPick& pick : picks)
        if (pick.nesting != 1) items.push_back(pick);
    return true;
}

} // namespace

void JnUiAreasDialogManager::selectEvalRoomsAndGroups(KvArray<KvDbObjectId>& roomIds, KvArray<KvDbObjectId>& groupIds,
                                                      Paths& roomPaths, Paths& groupPaths) {
    for (;;) {
        std::vector<kvcore::NestedPick> items;
        if (!selectEvaluated(1022, L"ZevaDbAreaRoom,ZevaDbRoomGroup", items)) return;
        // Only rooms inside plain blocks: asked for again, and a script's selection ends the run.
        if (items.empty()) {
            zeva::areas::refuseAnswer(4006);
            continue;
        }
        for (const kvcore::NestedPick& item : items) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, item.id, KvDb::kForRead) != Korv::eOk) return;
            const bool room = object->isA() == ZevaDbAreaRoom::desc();
            object->close();
            if (room) appendPick(item.id, zeva::areas::referencePathOf(item), roomIds, roomPaths);
            else appendPick(item.id, zeva::areas::referencePathOf(item), groupIds, groupPaths);
        }
        return;
    }
}

void JnUiAreasDialogManager::selectEvalVolumes(KvArray<KvDbObjectId>& ids, Paths& paths) {
    for (;;) {
        std::vector<kvcore::NestedPick> items;
        if (!selectEvaluated(1042, L"QelDbMassGroup", items)) return;
        std::vector<kvcore::NestedPick> volumes;
        for (const kvcore::NestedPick& item : items) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, item.id, KvDb::kForRead) != Korv::eOk) return;
            const auto* group = QelDbMassGroup::cast(object);
            if (group != nullptr && QzDbDefinesManager::isVolumeRoom(group, true)) volumes.push_back(item);
            object->close();
        }
        if (volumes.empty()) {
            zeva::areas::refuseAnswer(4027);
            continue;
        }
        for (const kvcore::NestedPick& item : volumes)
            appendPick(item.id, zeva::areas::referencePathOf(item), ids, paths);
        return;
    }
}

void JnUiAreaEvalPropSheet::pickRoomsAndGroups() {
    displayDialog(false);
    KvArray<KvDbObjectId> roomIds, groupIds;
    Paths roomPaths, groupPaths;
    JnUiAreasDialogManager::instance().selectEvalRoomsAndGroups(roomIds, groupIds, roomPaths, groupPaths);
    auto* roomsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetRoomsGrid);
    auto* groupsGrid = boundAs<JnUiAreaEvalRoomsGrid>(*this, kSheetGroupsGrid);
    JnUiAreaEvalMainPage* main = mainPage();
    if (roomsGrid != nullptr) {
        QzArray<AreaEvalData> rooms = roomsGrid->getVal();
        // Picking only ever adds to the selection.
        for (INT_PTR i = 0; i < rooms.GetSize(); ++i)
            if (isPicked(rooms[i], roomIds, roomPaths)) rooms[i].selected = true;
        if (groupsGrid != nullptr && main != nullptr) {
            QzArray<AreaEvalData> groups = groupsGrid->getVal();
            for (INT_PTR i = 0; i < groups.GetSize(); ++i)
                if (isPicked(groups[i], groupIds, groupPaths)) groups[i].selected = true;
            for (INT_PTR i = 0; i < groups.GetSize(); ++i) {
                int count = 0;
                if (groups[i].selected && groupIds.contains(groups[i].objectId))
                    main->selectGroupRooms(groups[i], rooms, count);
            }
            groupsGrid->setVal(groups);
        }
        roomsGrid->setVal(rooms);
    }
    bool exists = false;
    const bool roomsOn = boxState(*this, 1079, &exists) == 1;
    const bool groupsOn = boxState(*this, 1158, &exists) == 1;
    if (auto* counter = boundAs<QzUiDistPrecStatic>(*this, 1160))
        counter->setVal(groupsOn && groupsGrid != nullptr ? selectedHere(groupsGrid->getVal()) : 0);
    if (auto* counter = boundAs<QzUiDistPrecStatic>(*this, 1159))
        counter->setVal(roomsOn && roomsGrid != nullptr ? selectedHere(roomsGrid->getVal()) : 0);
    displayDialog(true);
}

void JnUiAreaEvalPropSheet::pickVolumes() {
    displayDialog(false);
    KvArray<KvDbObjectId> ids;
    Paths paths;
    JnUiAreasDialogManager::instance().selectEvalVolumes(ids, paths);
    auto* grid = boundAs<JnUiAreaEvalGRVGrid>(*this, kSheetVolumesGrid);
    if (JnUiAreaEvalMainPage* main = mainPage(); grid != nullptr && main != nullptr) {
        QzArray<VolumeEvalData> volumes = grid->getVal();
        for (INT_PTR i = 0; i < volumes.GetSize(); ++i)
            if (isPicked(volumes[i], ids, paths)) volumes[i].selected = true;
        grid->setVal(volumes);
        main->updateVolumeCounts();
    }
    displayDialog(true);
}
