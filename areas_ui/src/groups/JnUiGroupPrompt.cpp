/// \file The room-group creation prompt and the "ZEVA_AREA_GROUP" command.
#include "ZevaAreasUi/JnUiGroupPrompt.h"

#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "../rooms/JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaAreasUi/JnUiGroupModeless.h"
#include "ZevaAreasUi/JnUiRoomModeless.h"
#include "ZevaAreasUi/JnUiRoomParameters.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvcore/KvEdFrame.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {

const wchar_t* const kMemberClasses = L"ZevaDbAreaRoom,ZevaDbRoomGroup";

bool isMemberClass(const KvDbObjectId& id, bool& isRoom) {
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    isRoom = object->isA() == ZevaDbAreaRoom::desc();
    const bool member = isRoom || object->isA() == ZevaDbRoomGroup::desc();
    object->close();
    return member;
}

} // namespace

JnUiGroupPrompt::JnUiGroupPrompt() : QzUiSelectPrompt(L"", zeva::areas::text(1020), nullptr) {
    setEscape(false);
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.editMode = 0;
    manager.setMode(0);
    (void)manager.loadRoomGroupSettings(mGroupData);
    mGroupData.setLayer(QelRmCString(getLayerName(L"ROOMGROUP").GetString()));
    JnDbAreaRoomGroupManager::FreeAttrs styleAttributes;
    (void)JnDbAreaRoomGroupManager::instance().mergeStyleFreeAttributes(mGroupData, styleAttributes);
    addItem(new QzUiPromptItem(zeva::areas::text(2003), static_cast<QzUiPromptHandler>(&JnUiGroupPrompt::selectRooms)));
    addItem(new QzUiPromptItem(zeva::areas::baseUiText(10206),
                               static_cast<QzUiPromptHandler>(&JnUiGroupPrompt::undoLastGroup)));
    addItem(new QzUiPromptItem(zeva::areas::baseUiText(10205),
                               static_cast<QzUiPromptHandler>(&JnUiGroupPrompt::editProperties)));
    prepareGroup();
    // The palette beside the prompt shows and edits the record of the group being built.
    auto* palette = new JnUiGroupModeless(this, &mGroupData);
    if (palette->Create(1008, kvedGetKorvFrame())) {
        setSelectDialog(palette);
        focusCommandLine();
    } else {
        delete palette;
    }
}

void JnUiGroupPrompt::refreshPalette() {
    if (auto* palette = dynamic_cast<JnUiGroupModeless*>(selectDialog())) palette->updateControls();
}

JnUiGroupPrompt::~JnUiGroupPrompt() {
    if (mGroup != nullptr) {
        if (mGroup->objectId().isNull()) {
            delete mGroup;
        } else {
            (void)mGroup->erase();
            mGroup->close();
        }
        mGroup = nullptr;
    }
    (void)JnUiAreasDialogManager::instance().saveRoomGroupSettings(mGroupData);
}

void JnUiGroupPrompt::prepareGroup() {
    ZevaDbRoomGroup* group = nullptr;
    if (JnDbAreaRoomGroupManager::instance().createRoomGroup(mGroupData, group) == Korv::eOk) {
        mGroup = group;
    } else {
        delete group;
        mGroup = nullptr;
    }
}

void JnUiGroupPrompt::applyDataChanges() {
    if (mGroup == nullptr) return;
    // The record keeps its marks for the groups that follow. This write only shows the sheet's
    // values on the group still being placed: placing it writes the same marked record again and
    // says when that fails (finishGroup), so a refusal here loses nothing.
    JnDbAreaRoomGroupData copy = mGroupData;
    (void)JnDbAreaRoomGroupManager::instance().setRoomGroupData(mGroup, copy);
}

JnDbAreaRoomGroupData::SubRoom JnUiGroupPrompt::member(const KvDbObjectId& id,
                                                       const std::vector<KvDbObjectId>& containers) const {
    JnDbAreaRoomGroupData::SubRoom m;
    m.roomId = id;
    m.handle = id.handle();
    // The insert that holds the object directly, and the inserts around it.
    if (const xref* entry = zeva::areas::subareas::referenceEntry(zeva::areas::subareas::referenceOf(containers))) {
        m.xrefId = entry->defId;
        m.xrefHandle = entry->refHandle;
        m.refPath = entry->path;
    }
    m.initData(-1.0);
    return m;
}

bool JnUiGroupPrompt::hasMember(const JnDbAreaRoomGroupData::SubRoom& candidate) {
    return JnUiAreasDialogManager::isGroupMember(mGroupData.subRooms(), candidate);
}

bool JnUiGroupPrompt::askStampPoint() {
    KvGePoint2d point;
    if (!zeva::areas::askPlanPoint(1021, point)) return false;
    mGroupData.setStartPoint(point);
    return true;
}

bool JnUiGroupPrompt::postRoomGroup() {
    mGroupData.setConnected(true);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    KvDbObjectId id;
    if (db == nullptr || kvdbOpenObject(space, db->currentSpaceId(), KvDb::kForWrite) != Korv::eOk ||
        space->appendKvDbEntity(id, mGroup) != Korv::eOk) {
        if (space != nullptr) space->close();
        delete mGroup;
        mGroup = nullptr;
        return false;
    }
    space->close();
    mCreatedGroups.append(id);
    if (ZevaDbApp::isLoadedPlanesUi()) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray storyIds;
        long long index = 0;
        // Always true: the names and the index are the answer (-1 when the object's story is not listed).
        (void)JnDbAreaStoryManager::instance().getStoryList(nullptr, names, storyIds, index);
        const int story = mGroupData.storyIndex();
        const KvDbObjectId storyId = story >= 0 && story < storyIds.length() ? storyIds[story] : KvDbObjectId();
        (void)mGroupData.applyStoryConnectionData(mGroup, storyId);
        mGroupData.setStoryConnectionInfo(mGroup);
    } else {
        (void)mGroupData.connectToDummyStory(mGroup, mGroupData.level());
        (void)mGroup->setLocation(mGroup->location() + KvGeVector3d(0, 0, QzUiUtils::defaultElevation()));
    }
    mGroup->close();
    mGroup = nullptr;
    return true;
}

bool JnUiGroupPrompt::finishGroup(bool roomAdded) {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    JnDbAreaRoomGroupData written = mGroupData;
    // A group that cannot be written or added keeps its members and its number, so
    // that the user sees why and can place it again.
    if (mGroup == nullptr || manager.setRoomGroupData(mGroup, written) != Korv::eOk) {
        zeva::areas::refuseAnswer(4052);
        return false;
    }
    mGroup->updateData();
    if (!postRoomGroup()) {
        zeva::areas::refuseAnswer(4052);
        prepareGroup();
        return false;
    }
    bool hatching = false;
    if (roomAdded && manager.getGroupHatching(hatching) == Korv::eOk && hatching) manager.updateAllRoomGroups(false);
    CString number = mGroupData.roomGroupNo();
    mGroupData.setRoomGroupNo(stepRoomNumber(number, false));
    mGroupData.setSubRooms(QzArray<JnDbAreaRoomGroupData::SubRoom>());
    refreshPalette();
    return true;
}

void JnUiGroupPrompt::unhighlight() {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    for (const KvDbObjectId& id : mHighlighted) dialogs.highlightObject(id, false);
    mHighlighted.clear();
    for (const KvDbFullSubentPath& path : mHighlightedPaths)
        if (!path.objectIds.empty()) (void)kvedHighlightSubentPath(path.objectIds.front(), path, false);
    mHighlightedPaths.clear();
}

int JnUiGroupPrompt::doPrompt() {
    CString display, keywords;
    getPromptStrings(display, keywords);
    if (display.Right(1) == L":") display = display.Left(display.GetLength() - 1);
    display = L"\n" + display + L": ";
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    bool roomAdded = false;
    for (;;) {
        kvedInitGet(RSG_OTHER, keywords.GetString());
        kvcore::NestedPick pick;
        const int rc = kvcore::getNestedEntity(display.GetString(), pick);
        if (rc == RTCAN) {
            setEscape(true);
            unhighlight();
            return kCancelled;
        }
        if (rc == RTNONE) {
            if (mGroupData.subRooms().GetSize() == 0 || !askStampPoint()) {
                setEscape(true);
                unhighlight();
                return kCancelled;
            }
            unhighlight();
            if (finishGroup(roomAdded)) {
                roomAdded = false;
                prepareGroup();
            }
            continue;
        }
        if (rc == RTKWORD) {
            wchar_t text[512] = {0};
            if (kvedGetInput(text, 512) != RTNORM) continue;
            const int code = callSelectedItem(CString(text));
            if (code == kDone || code == kCancelled || code == 50) return code;
            if (code == 40) return kAgain;
            if (!mPlaceNow) continue;
            if (mGroupData.subRooms().GetSize() == 0 || !askStampPoint()) {
                setEscape(true);
                unhighlight();
                return kCancelled;
            }
            mPlaceNow = false;
            unhighlight();
            if (finishGroup(roomAdded)) {
                roomAdded = false;
                prepareGroup();
            }
            continue;
        }
        if (rc != RTNORM) continue;
        if (pick.nesting == 1) {
            zeva::areas::refuseAnswer(4034);
            continue;
        }
        bool isRoom = false;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) {
            unhighlight();
            return kCancelled;
        }
        object->close();
        if (!isMemberClass(pick.id, isRoom)) {
            zeva::areas::refuseAnswer(4003);
            continue;
        }
        dialogs.setRoomAdded(false);
        const JnDbAreaRoomGroupData::SubRoom m =
            member(pick.id, pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>());
        if (hasMember(m)) {
            zeva::areas::refuseAnswer(4008);
            continue;
        }
        QzArray<JnDbAreaRoomGroupData::SubRoom> members = mGroupData.subRooms();
        members.Add(m);
        mGroupData.setSubRooms(members);
        if (pick.nesting == 2 && !pick.containers.empty()) {
            KvDbFullSubentPath path;
            path.objectIds = pick.containers;
            path.objectIds.push_back(pick.id);
            if (kvedHighlightSubentPath(path.objectIds.front(), path, true) == RTNORM)
                mHighlightedPaths.push_back(path);
        } else {
            dialogs.highlightObject(pick.id, true);
            mHighlighted.push_back(pick.id);
        }
        if (isRoom) {
            dialogs.setRoomAdded(true);
            roomAdded = true;
        }
    }
}

int JnUiGroupPrompt::selectRooms(QzUiPromptItem*) {
    QzUiModeless* palette = selectDialog();
    if (palette != nullptr && palette->GetSafeHwnd()) palette->ShowWindow(SW_HIDE);
    std::vector<kvcore::NestedPick> picks;
    const int rc = zeva::areas::selectNested(zeva::areas::text(1022), kMemberClasses, picks);
    auto showPalette = [palette] {
        if (palette != nullptr && palette->GetSafeHwnd()) palette->ShowWindow(SW_SHOW);
    };
    if (rc != RTNORM) {
        showPalette();
        return kAgain;
    }
    bool roomAdded = false;
    for (const kvcore::NestedPick& pick : picks) {
        // Objects of plain blocks belong to no group.
        if (pick.nesting == 1) continue;
        bool isRoom = false;
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) return kCancelled;
        isRoom = object->isA() == ZevaDbAreaRoom::desc();
        object->close();
        const JnDbAreaRoomGroupData::SubRoom m =
            member(pick.id, pick.nesting == 2 ? pick.containers : std::vector<KvDbObjectId>());
        if (hasMember(m)) continue;
        QzArray<JnDbAreaRoomGroupData::SubRoom> members = mGroupData.subRooms();
        members.Add(m);
        mGroupData.setSubRooms(members);
        roomAdded = roomAdded || isRoom;
    }
    if (mGroupData.subRooms().GetSize() > 0) {
        if (!askStampPoint()) {
            showPalette();
            return kAgain;
        }
        (void)finishGroup(roomAdded);
    }
    return kDone;
}

int JnUiGroupPrompt::editProperties(QzUiPromptItem*) {
    QzUiModeless* palette = selectDialog();
    if (palette != nullptr && palette->GetSafeHwnd()) palette->ShowWindow(SW_HIDE);
    if (mGroup != nullptr) (void)JnDbAreaRoomGroupDisplayManager::instance().removeOverrides(mGroup);
    if (JnUiAreasDialogManager::instance().editRoomGroup(0, mGroupData)) {
        applyDataChanges();
        // The group takes the display properties of the style the sheet chose.
        if (mGroup != nullptr) (void)JnDbAreaRoomGroupDisplayManager::instance().getObjectStyleDispProps(mGroup);
        // With members the group is placed next, as after an empty answer.
        mPlaceNow = mGroupData.subRooms().GetSize() > 0;
        refreshPalette();
    }
    if (palette != nullptr && palette->GetSafeHwnd()) palette->ShowWindow(SW_SHOW);
    return kAgain;
}

int JnUiGroupPrompt::undoLastGroup(QzUiPromptItem*) {
    if (mCreatedGroups.isEmpty()) return kAgain;
    const KvDbObjectId last = mCreatedGroups[mCreatedGroups.length() - 1];
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, last, KvDb::kForWrite) != Korv::eOk) return kAgain;
    JnDbAreaRoomGroupData data;
    if (JnDbAreaRoomGroupManager::instance().getRoomGroupData(group, data) == Korv::eOk)
        mGroupData.setRoomGroupNo(data.roomGroupNo());
    refreshPalette();
    (void)group->erase();
    group->close();
    mCreatedGroups.removeLast();
    return kAgain;
}

namespace zeva::areas::cmd {

void areaGroup() {
    zeva::areas::runPromptCommand(
        [] {
            JnUiGroupPrompt prompt;
            (void)prompt.doPrompt();
        },
        JnDbAreaRoomGroupDisplayManager::baseInstance());
}

} // namespace zeva::areas::cmd
