/// \file The main page of the area evaluation.
#include "ZevaAreasUi/JnUiAreaEvalMainPage.h"

#include <utility>

#include "ZevaAreasUi/JnUiAreaEvalGRVGrid.h"
#include "ZevaAreasUi/JnUiAreaEvalRoomsGrid.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiEvalStoryDialog.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiStatic.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"

namespace {

// The bound children of the page, in the order they are made.
enum : unsigned {
    kTypeCombo = 1344,
    kReadOther = 1343,
    kPickRooms = 1161,
    kPickVolumes = 1193,
    kRooms = 1079,
    kGroups = 1158,
    kRoomsAll = 1163,
    kGroupsAll = 1162,
    kRoomsHere = 1159,
    kRoomsOther = 1165,
    kGroupsHere = 1160,
    kGroupsOther = 1166,
    kRoomsGrid = 1154,
    kGroupsGrid = 1164,
    kAllInternal = 1348,
    kInternal = 1357,
    kAllExternal = 1352,
    kExternal = 1211,
    kVolumesHere = 1349,
    kVolumesOther = 1353,
    kLabelHere = 1128,
    kLabelOther = 1201,
    kVolumesGrid = 1350,
    kOtherVolumesGrid = 1351
};

// Where each grid keeps its column widths and sort order.
constexpr std::pair<unsigned, const wchar_t*> kGridSections[] = {{kRoomsGrid, L"Areas_Room\\Dialog"},
                                                                 {kGroupsGrid, L"Areas_RoomGroup\\Dialog"},
                                                                 {kVolumesGrid, L"Areas_FloorAreas\\Dialog"},
                                                                 {kOtherVolumesGrid, L"Areas_FloorAreas\\Dialog"}};

constexpr unsigned kRoomModeIds[] = {kPickRooms, kRooms,      kGroups,     kRoomsAll,    kGroupsAll,
                                     kRoomsHere, kRoomsOther, kGroupsHere, kGroupsOther, kRoomsGrid,
                                     1360,       1194,        1361,        1199,         kGroupsGrid};
constexpr unsigned kVolumeModeIds[] = {kPickVolumes, kAllInternal, kInternal,        kAllExternal,
                                       kExternal,    kVolumesHere, kVolumesOther,    kLabelHere,
                                       kLabelOther,  kVolumesGrid, kOtherVolumesGrid};

// The path an entry is seen through: its reference path and its own handle.
QzArray<KvDbHandle> entryPath(const QzArray<KvDbHandle>& refPath, const KvDbHandle& own) {
    QzArray<KvDbHandle> path = refPath;
    if (!own.isNull()) path.Add(own);
    return path;
}

bool samePath(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b) {
    if (a.GetSize() != b.GetSize()) return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (!(a.GetAt(i) == b.GetAt(i))) return false;
    return true;
}

template <class List>
void countSelected(const List& list, double& here, double& other) {
    here = other = 0;
    for (int i = 0; i < list.GetSize(); ++i) {
        if (!list.GetAt(i).selected) continue;
        if (list.GetAt(i).xrefName.IsEmpty()) here += 1;
        else other += 1;
    }
}

// Objects of another drawing have no identity in this drawing's database: their
// entries keep the file path and the handle, and lose the identifier of the side
// database they were read from.
template <class Entry>
void forgetOtherDrawingIds(QzArray<Entry>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        if (!list[i].xrefName.IsEmpty()) list[i].objectId = KvDbObjectId();
}

} // namespace

JnUiAreaEvalMainPage::JnUiAreaEvalMainPage(const CString& moduleName, UINT templateId, UINT resizeLayoutId,
                                           UINT captionId)
    : QzUiPropertyPage(moduleName, templateId, captionId, resizeLayoutId) {
    addProperty(new QzUiStringComboBox(kTypeCombo));
    addProperty(new QzUiButton(kReadOther, false));
    addProperty(new QzUiBitmapButton(kPickRooms, moduleName));
    addProperty(new QzUiBitmapButton(kPickVolumes, moduleName));
    for (unsigned id : {kRooms, kGroups, kRoomsAll, kGroupsAll}) addProperty(new QzUiButton(id, false));
    for (unsigned id : {kRoomsHere, kRoomsOther, kGroupsHere, kGroupsOther}) {
        auto* counter = new QzUiDistPrecStatic(id);
        counter->setUnits(2);
        counter->setPrecision(0);
        addProperty(counter);
    }
    addProperty(new JnUiAreaEvalRoomsGrid(kRoomsGrid));
    const std::pair<unsigned, unsigned> labels[] = {{1360, 8043}, {1194, 8044}, {1361, 8045}, {1199, 8046}};
    for (const auto& [id, text] : labels) {
        auto* label = new QzUiStringStatic(id);
        label->setVal(zeva::areas::text(text));
        addProperty(label);
    }
    addProperty(new JnUiAreaEvalRoomsGrid(kGroupsGrid));
    for (unsigned id : {kAllInternal, kInternal, kAllExternal, kExternal}) addProperty(new QzUiButton(id, false));
    for (unsigned id : {kVolumesHere, kVolumesOther}) {
        auto* counter = new QzUiDistPrecStatic(id);
        counter->setUnits(2);
        counter->setPrecision(0);
        addProperty(counter);
    }
    const std::pair<unsigned, unsigned> volumeLabels[] = {{kLabelHere, 8047}, {kLabelOther, 8048}};
    for (const auto& [id, text] : volumeLabels) {
        auto* label = new QzUiStringStatic(id);
        label->setVal(zeva::areas::text(text));
        addProperty(label);
    }
    addProperty(new JnUiAreaEvalGRVGrid(kVolumesGrid));
    addProperty(new JnUiAreaEvalGRVGrid(kOtherVolumesGrid));
}

JnUiAreaEvalMainPage::~JnUiAreaEvalMainPage() = default;

CString JnUiAreaEvalMainPage::evaluationText() const {
    auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kTypeCombo));
    return combo != nullptr ? combo->getVal() : CString();
}

bool JnUiAreaEvalMainPage::isGrossFloorArea() const { return evaluationText() == zeva::areas::text(5034); }

int JnUiAreaEvalMainPage::checkState(unsigned int id) const {
    if (auto* b = dynamic_cast<QzUiButton*>(getProperty(id))) return b->getVal();
    if (auto* b = dynamic_cast<QzUiBitmapButton*>(getProperty(id))) return b->getVal();
    return 0;
}

void JnUiAreaEvalMainPage::setCheck(unsigned int id, int state) {
    if (auto* b = dynamic_cast<QzUiButton*>(getProperty(id))) b->setVal(state);
}

void JnUiAreaEvalMainPage::enableBound(unsigned int id, bool enable) {
    if (getProperty(id) == nullptr) return;
    enableProperty(id, enable);
}

void JnUiAreaEvalMainPage::showVolumeControls(bool volumes) {
    if (GetSafeHwnd() == nullptr) return;
    for (unsigned id : kRoomModeIds)
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(volumes ? SW_HIDE : SW_SHOW);
    for (unsigned id : kVolumeModeIds)
        if (CWnd* w = GetDlgItem(static_cast<int>(id))) w->ShowWindow(volumes ? SW_SHOW : SW_HIDE);
}

void JnUiAreaEvalMainPage::enableRoomControls(bool enable) {
    if (GetSafeHwnd() != nullptr)
        for (int id : {1360, 1194, 1361, 1199, 1133})
            if (CWnd* w = GetDlgItem(id)) w->EnableWindow(enable);
    for (unsigned id : {kReadOther, kPickRooms, kRooms, kRoomsAll, kGroups, kGroupsAll, kRoomsGrid, kGroupsGrid,
                        kRoomsHere, kGroupsHere, kRoomsOther, kGroupsOther})
        enableBound(id, enable);
}

void JnUiAreaEvalMainPage::enableVolumeControls() {
    const auto all = [this](std::initializer_list<unsigned> ids) {
        for (unsigned id : ids)
            if (getProperty(id) == nullptr) return false;
        return true;
    };
    if (all({kInternal, kAllInternal, kVolumesHere, kLabelHere, kVolumesGrid}))
        for (unsigned id : {kAllInternal, kVolumesHere, kLabelHere, kVolumesGrid})
            enableBound(id, checkState(kInternal) > 0);
    if (all({kExternal, kAllExternal, kVolumesOther, kLabelOther, kOtherVolumesGrid}))
        for (unsigned id : {kAllExternal, kVolumesOther, kLabelOther, kOtherVolumesGrid})
            enableBound(id, checkState(kExternal) > 0);
    if (all({kInternal, kPickVolumes})) enableBound(kPickVolumes, checkState(kInternal) == 1);
}

void JnUiAreaEvalMainPage::enableRoomsGrid(bool enable) { enableBound(kRoomsGrid, enable); }
void JnUiAreaEvalMainPage::enableGroupsGrid(bool enable) { enableBound(kGroupsGrid, enable); }

void JnUiAreaEvalMainPage::reEnable() {
    const bool rooms = checkState(kRooms) == 1, groups = checkState(kGroups) == 1;
    enableBound(kRoomsAll, rooms);
    enableBound(kGroupsAll, groups);
    enableBound(kPickRooms, rooms || groups);
    enableRoomsGrid(rooms);
    enableGroupsGrid(groups);
}

void JnUiAreaEvalMainPage::updateRoomAndGroupCounts() {
    auto* roomsHere = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kRoomsHere));
    auto* roomsOther = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kRoomsOther));
    if (roomsHere != nullptr && roomsOther != nullptr) {
        double here = 0, other = 0;
        if (auto* grid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kRoomsGrid)))
            countSelected(grid->getVal(), here, other);
        roomsHere->setVal(here);
        roomsOther->setVal(other);
    }
    auto* groupsHere = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kGroupsHere));
    auto* groupsOther = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kGroupsOther));
    if (groupsHere != nullptr && groupsOther != nullptr) {
        double here = 0, other = 0;
        if (auto* grid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kGroupsGrid)))
            countSelected(grid->getVal(), here, other);
        groupsHere->setVal(here);
        groupsOther->setVal(other);
    }
}

void JnUiAreaEvalMainPage::updateVolumeCounts() {
    auto* grid = dynamic_cast<JnUiAreaEvalGRVGrid*>(getProperty(kVolumesGrid));
    auto* counter = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kVolumesHere));
    if (grid != nullptr && counter != nullptr && getProperty(kAllInternal) != nullptr) {
        double n = 0;
        for (int i = 0; i < grid->getVal().GetSize(); ++i) n += grid->getVal()[i].selected ? 1 : 0;
        counter->setVal(n);
    }
    auto* other = dynamic_cast<JnUiAreaEvalGRVGrid*>(getProperty(kOtherVolumesGrid));
    auto* otherCounter = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kVolumesOther));
    if (other != nullptr && otherCounter != nullptr) {
        double n = 0;
        for (int i = 0; i < other->getVal().GetSize(); ++i) n += other->getVal()[i].selected ? 1 : 0;
        otherCounter->setVal(n);
    }
}

void JnUiAreaEvalMainPage::selectGroupRooms(const AreaEvalData& group, QzArray<AreaEvalData>& rooms, int& count) {
    ZevaDbRoomGroup* object = nullptr;
    if (ZevaDbRoomGroup::open(object, group.objectId, KvDb::kForRead) != Korv::eOk) return;
    const QzArray<JnDbAreaRoomGroupData::SubRoom> members = object->subRooms();
    object->close();
    // A member is seen through the references the group is seen through, then
    // through its own; the group's own handle is no reference on that way (with it
    // no path of a room entry could ever match).
    const QzArray<KvDbHandle>& groupPath = group.refPath;
    for (int m = 0; m < members.GetSize(); ++m) {
        const JnDbAreaRoomGroupData::SubRoom& member = members.GetAt(m);
        CString memberDrawing = member.xrefName;
        memberDrawing.Trim();
        if (!memberDrawing.IsEmpty()) continue;
        QzArray<KvDbHandle> expected = groupPath;
        const QzArray<KvDbHandle> memberPath = entryPath(member.refPath, member.handle);
        for (int i = 0; i < memberPath.GetSize(); ++i) expected.Add(memberPath.GetAt(i));
        for (int r = 0; r < rooms.GetSize(); ++r) {
            AreaEvalData& room = rooms[r];
            if (room.objectId.isNull() || room.objectId != member.roomId) continue;
            if (samePath(entryPath(room.refPath, room.handle), expected)) {
                room.selected = true;
                break;
            }
        }
    }
    count = 0;
    for (int r = 0; r < rooms.GetSize(); ++r) count += rooms[r].selected && rooms[r].xrefName.IsEmpty() ? 1 : 0;
}

bool JnUiAreaEvalMainPage::initialize() {
    (void)JnUiAreasDialogManager::instance().loadEvaluationSettings(mActivePage, mRoomsAll, mGroupsAll, mRooms, mGroups,
                                                                    mAllInternalGRV, mAllExternalGRV, mInternalGRV,
                                                                    mExternalGRV);
    if (auto* combo = dynamic_cast<QzUiStringComboBox*>(getProperty(kTypeCombo))) {
        const bool din2016 = ZevaDbVarsAreasQuantities::getCurrentDwgCollectionType() == 2;
        QzArray<CString> texts;
        for (unsigned id : {5032u, din2016 ? 5116u : 5033u, 5034u, 5035u, 8042u}) texts.Add(zeva::areas::text(id));
        if (combo->GetSafeHwnd() != nullptr) (void)combo->AddStrings(texts);
        enableRoomControls(true);
        if (mActivePage >= 0 && mActivePage <= 4) {
            combo->setVal(texts[mActivePage]);
            showVolumeControls(mActivePage == 4);
        }
    }
    const bool gfa = isGrossFloorArea();
    if (getProperty(kRooms) != nullptr && getProperty(kRoomsAll) != nullptr) {
        setCheck(kRooms, mRooms ? 1 : 0);
        setCheck(kRoomsAll, mRoomsAll ? 1 : 0);
        enableBound(kRoomsAll, mRooms);
    }
    if (getProperty(kRoomsGrid) != nullptr && getProperty(kRooms) != nullptr)
        enableRoomsGrid(!gfa && checkState(kRooms) == 1);
    if (getProperty(kGroups) != nullptr && getProperty(kGroupsAll) != nullptr) {
        setCheck(kGroups, mGroups ? 1 : 0);
        setCheck(kGroupsAll, mGroupsAll ? 1 : 0);
        enableBound(kGroupsAll, mGroups);
    }
    setCheck(kInternal, mInternalGRV ? 1 : 0);
    setCheck(kAllInternal, mAllInternalGRV ? 1 : 0);
    setCheck(kExternal, mExternalGRV ? 1 : 0);
    setCheck(kAllExternal, mAllExternalGRV ? 1 : 0);
    enableVolumeControls();
    if (getProperty(kGroupsGrid) != nullptr && getProperty(kGroups) != nullptr)
        enableGroupsGrid(checkState(kGroups) == 1);
    enableBound(kPickRooms, checkState(kRooms) == 1 || checkState(kGroups) == 1);
    if (gfa) enableRoomControls(false);

    auto* roomsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kRoomsGrid));
    auto* groupsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kGroupsGrid));
    if (roomsGrid != nullptr && getProperty(kRoomsAll) != nullptr && getProperty(kRooms) != nullptr &&
        checkState(kRoomsAll) == 1)
        for (int i = 0; i < roomsGrid->getVal().GetSize(); ++i) roomsGrid->getVal()[i].selected = true;
    if (groupsGrid != nullptr && roomsGrid != nullptr && getProperty(kGroupsAll) != nullptr &&
        getProperty(kRooms) != nullptr && getProperty(kGroups) != nullptr && getProperty(kRoomsHere) != nullptr &&
        checkState(kGroupsAll) == 1) {
        QzArray<AreaEvalData>& groups = groupsGrid->getVal();
        QzArray<AreaEvalData> rooms = roomsGrid->getVal();
        for (int i = 0; i < groups.GetSize(); ++i) {
            groups[i].selected = true;
            int count = 0;
            if (groups[i].xrefName.IsEmpty()) selectGroupRooms(groups[i], rooms, count);
        }
        roomsGrid->setVal(rooms);
    }
    // The volume controls take the rows of the room check boxes and the places of the room grids.
    if (GetSafeHwnd() != nullptr) {
        const auto rectOf = [this](int id, CRect& r) {
            CWnd* w = GetDlgItem(id);
            if (w == nullptr) return false;
            w->GetWindowRect(&r);
            ScreenToClient(&r);
            return true;
        };
        const std::pair<int, int> rows[] = {{kInternal, kRooms},      {kAllInternal, kRooms}, {kVolumesHere, kRooms},
                                            {kLabelHere, kRooms},     {kExternal, kGroups},   {kAllExternal, kGroups},
                                            {kVolumesOther, kGroups}, {kLabelOther, kGroups}};
        for (const auto& [id, ref] : rows) {
            CRect own, reference;
            if (!rectOf(id, own) || !rectOf(ref, reference)) continue;
            GetDlgItem(id)->MoveWindow(own.left, reference.top, own.Width(), reference.Height(), TRUE);
        }
        const std::pair<int, int> grids[] = {{kVolumesGrid, kRoomsGrid}, {kOtherVolumesGrid, kGroupsGrid}};
        for (const auto& [id, ref] : grids) {
            CRect own, reference;
            if (!rectOf(id, own) || !rectOf(ref, reference)) continue;
            GetDlgItem(id)->MoveWindow(reference.left, reference.top, reference.Width(), reference.Height(), TRUE);
        }
    }
    for (const auto& [gridId, boxId] : {std::pair<unsigned, unsigned>{kVolumesGrid, kAllInternal},
                                        std::pair<unsigned, unsigned>{kOtherVolumesGrid, kAllExternal}}) {
        auto* grid = dynamic_cast<JnUiAreaEvalGRVGrid*>(getProperty(gridId));
        if (grid != nullptr && getProperty(boxId) != nullptr && checkState(boxId) == 1)
            for (int i = 0; i < grid->getVal().GetSize(); ++i) grid->getVal()[i].selected = true;
    }
    updateVolumeCounts();
    enableVolumeControls();
    updateRoomAndGroupCounts();
    return true;
}

void JnUiAreaEvalMainPage::childWasChanged(QzUiAbstractProperty* child, unsigned int code) {
    const bool gfa = isGrossFloorArea();
    enableRoomControls(!gfa);
    const unsigned id = child != nullptr ? child->getId() : 0;
    const bool rooms = checkState(kRooms) == 1;
    auto* roomsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kRoomsGrid));
    auto* groupsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kGroupsGrid));
    switch (id) {
    case kRooms:
        reEnable();
        if (auto* here = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kRoomsHere))) {
            if (auto* other = dynamic_cast<QzUiDistPrecStatic*>(getProperty(kRoomsOther))) {
                double h = 0, o = 0;
                if (rooms && roomsGrid != nullptr) countSelected(roomsGrid->getVal(), h, o);
                here->setVal(h);
                other->setVal(o);
            }
        }
        break;
    case kGroups:
        reEnable();
        updateRoomAndGroupCounts();
        break;
    case kPickRooms:
    case kGroupsAll:
    case kRoomsAll:
    case kTypeCombo:
        if (!gfa) {
            reEnable();
        } else {
            enableRoomsGrid(false);
            enableGroupsGrid(false);
        }
        break;
    case kRoomsGrid:
        reEnable();
        updateRoomAndGroupCounts();
        break;
    case kGroupsGrid:
        reEnable();
        if (roomsGrid != nullptr && groupsGrid != nullptr) {
            const QzArray<AreaEvalData> groupList = groupsGrid->getVal();
            QzArray<AreaEvalData> roomList = roomsGrid->getVal();
            for (int i = 0; i < groupList.GetSize(); ++i) {
                CString path = groupList[i].xrefName;
                path.Trim();
                int count = 0;
                if (groupList[i].selected && path.IsEmpty()) selectGroupRooms(groupList[i], roomList, count);
            }
            roomsGrid->setVal(roomList);
            updateRoomAndGroupCounts();
        }
        break;
    case kReadOther: readFromOtherDrawing(); break;
    case kInternal:
    case kExternal: enableVolumeControls(); break;
    case kAllInternal:
    case kAllExternal: {
        auto* grid =
            dynamic_cast<JnUiAreaEvalGRVGrid*>(getProperty(id == kAllInternal ? kVolumesGrid : kOtherVolumesGrid));
        if (grid != nullptr)
            for (int i = 0; i < grid->getVal().GetSize(); ++i) grid->getVal()[i].selected = checkState(id) >= 1;
        updateVolumeCounts();
        break;
    }
    case kVolumesGrid:
    case kOtherVolumesGrid: updateVolumeCounts(); break;
    default: break;
    }
    if (GetSafeHwnd() != nullptr) UpdateData(FALSE);
    if (QzUiCompositeProperty* container = getContainer()) container->childWasChanged(child, code);
}

void JnUiAreaEvalMainPage::readFromOtherDrawing() {
    if (getProperty(kTypeCombo) == nullptr) return;
    const CString type = evaluationText();
    const bool volumes = type == zeva::areas::text(8042);
    auto* roomsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kRoomsGrid));
    auto* groupsGrid = dynamic_cast<JnUiAreaEvalRoomsGrid*>(getProperty(kGroupsGrid));
    auto* otherVolumesGrid = dynamic_cast<JnUiAreaEvalGRVGrid*>(getProperty(kOtherVolumesGrid));
    if (volumes ? otherVolumesGrid == nullptr : roomsGrid == nullptr || groupsGrid == nullptr) return;

    CString path;
    if (!zeva::areas::askDrawingFile(this, path)) {
        reEnable();
        return;
    }
    // Rooms of another DIN 277 edition are only told about; the reading goes on.
    if (!volumes) (void)JnUiAreasDialogManager::instance().checkXRefCollectionTypeConflict(nullptr, path);
    const bool netFloor = type == zeva::areas::text(5033) || type == zeva::areas::text(5116);
    const bool warnForm = !volumes && netFloor;
    JnUiEvalStoryDialog stories(warnForm ? 1514 : 1512, warnForm ? 1552 : 1521, this, path, volumes ? 1 : 0);
    auto* sheet = stories.DoModal() == IDOK ? dynamic_cast<QzUiPropertySheet*>(getContainer()) : nullptr;
    if (sheet == nullptr) {
        reEnable();
        return;
    }
    sheet->displayDialog(false);
    CString story;
    bool pick = false;
    // All stories chosen: the user picks the objects in that drawing itself.
    (void)stories.getSelection(story, pick);
    if (volumes) {
        QzArray<VolumeEvalData> list = otherVolumesGrid->getVal();
        if (pick) JnUiAreasDialogManager::instance().selectVolumesFromDrawing(path, list);
        else // the file's groups are listed, one whose record cannot be read without a name
            (void)JnDbVolumeRoomManager::instance()->addVolumeRoomsFromDrawing(list, path, story);
        forgetOtherDrawingIds(list);
        otherVolumesGrid->setVal(list);
        updateVolumeCounts();
        sheet->displayDialog(true);
    } else {
        QzArray<AreaEvalData> rooms = roomsGrid->getVal(), groups = groupsGrid->getVal();
        if (pick) {
            JnUiAreasDialogManager::instance().selectEvalObjectsFromDrawing(path, rooms, groups, -1.0);
        } else {
            (void)JnDbAreaRoomGroupManager::instance().addExternalAreaEvaluation(rooms, groups, path, story);
        }
        forgetOtherDrawingIds(rooms);
        forgetOtherDrawingIds(groups);
        roomsGrid->setVal(rooms);
        groupsGrid->setVal(groups);
        sheet->displayDialog(true);
        updateRoomAndGroupCounts();
    }
    reEnable();
}

bool JnUiAreaEvalMainPage::restoreDialogSettings() {
    for (const auto& [id, section] : kGridSections) {
        auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(id));
        if (grid == nullptr) continue;
        grid->restoreColumnSizesFromReg(id, section);
        if (grid->allowSorting()) grid->restoreSortOrderFromReg(id, section);
    }
    return true;
}

bool JnUiAreaEvalMainPage::saveDialogSettings() {
    for (const auto& [id, section] : kGridSections) {
        auto* grid = dynamic_cast<QzUiGridCtrl*>(getProperty(id));
        if (grid == nullptr) continue;
        grid->saveColumnSizesToReg(id, section);
        if (grid->allowSorting()) grid->saveSortOrderToReg(id, section);
    }
    return true;
}
