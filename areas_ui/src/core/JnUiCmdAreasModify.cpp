/// \file The per-class edit of selected area objects: the object's record read,
/// its sheet shown through the dialog manager and, on OK, the record written
/// back with display properties, level and, for rooms, the contour.
#include "ZevaAreasUi/JnUiCmdAreas.h"

#include <algorithm>
#include <vector>

#include "JnUiAreasInput.h"
#include "JnUiScopeExit.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfPlanes.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaAreasUi/JnUiVRBModeless.h"
#include "ZevaQuantitiesDb/JnDbVBManager.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "kvbase/transcript.h"
#include "kvwin/user.h"
#include "qelarch/QelDbMassElem.h"

namespace {

// Values the user confirmed in a sheet that the drawing did not take are lost: said with the
// (first) status, and the command counts as refused.
using zeva::areas::reportUnsaved;

// An object whose record could not be read opens no sheet: the sheet would show defaults in place
// of its values and OK would write them over them. Said with the status, and the command counts as
// refused. A record the drawing simply does not hold (zeva::unlessMissing) keeps its defaults.
void reportUnread(Korv::ErrorStatus status) { reportUnsaved(4060, status); }

// The status of a display-settings save: a class the settings tree keeps no node for (a floor
// area's, as a rule) has nothing to save, which is no failure.
Korv::ErrorStatus displaySaved(Korv::ErrorStatus status) { return status == Korv::eWrongClass ? Korv::eOk : status; }

/// What the automatic switches of the rooms of one edit came to.
struct Recalculation {
    bool toManual = false, succeeded = false, failed = false;

    // The switch of the room changed, or rooms follow their walls: recalculated as
    // the edited switch asks.
    void run(ZevaDbAreaRoom* room, bool automaticChanged, bool autoUpdate) {
        QzGeContourEng::setDirty(true);
        bool ok = true;
        if (automaticChanged && !autoUpdate && !room->getIsAutomatic()) room->resetContourObjects();
        else ok = room->updateDirtyAreaRoom(false, !automaticChanged, false) == Korv::eOk;
        if (automaticChanged) {
            if (!room->getIsAutomatic()) toManual = true;
            else if (ok) succeeded = true;
            else failed = true;
        }
        QzGeContourEng::setDirty(true);
    }

    void print() const {
        if (toManual) zeva::areas::printMessage(1047);
        if (succeeded && failed) zeva::areas::printMessage(1049);
        else if (succeeded) zeva::areas::printMessage(1048);
        else if (failed) zeva::areas::printMessage(1050);
    }
};

// The object's level after its edit: with the planes plug-in its story connection,
// otherwise the story chosen in the sheet, which the record carries. `written` is
// the record's modified mask from before its write.
template <class Data, class Object>
void applyLevel(Data& data, std::uint64_t written, Object* object, bool planes, bool onlyWhenChanged) {
    if (planes) {
        if (onlyWhenChanged && (written & QzDbData::connectedMod()) == 0) return;
        data.setConnected(true);
        data.setStoryConnectionInfo(object);
        double bottom = 0, top = 0;
        QelRmCString bottomName, topName;
        data.storyConnectionInfo(bottom, bottomName, top, topName);
        // Tied to the planes the object stands where they put it, its offset above the bottom
        // plane kept; one that is not stays on the storey it was made on (a room searched at
        // the working elevation of an upper storey would fall to the default bottom plane).
        KvGePoint3d location = object->location();
        if (auto* service = zevaQueryService<ZevaIfPlanes>(L"ZevaDbVarsPlanes")) {
            bool tied = false;
            double plane = 0, topPlane = 0, bottomOffset = 0, topOffset = 0;
            Korv::UInt32 topId = 0, bottomId = 0;
            int type = 0;
            if (service->getConnection(object, tied, plane, topPlane, bottomOffset, topOffset, topId, bottomId, type,
                                       false) == Korv::eOk &&
                tied)
                location.z = plane + bottomOffset;
        }
        (void)object->setLocation(location);
        return;
    }
    if (onlyWhenChanged && (written & JnDbAreaRoomData::kLevel) == 0) return;
    (void)object->setLevel(data.level().GetString());
}

// The story list of a room into its record and the dialog manager's story text.
void readLevel(const ZevaDbAreaRoom* room, JnDbAreaRoomData& data) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    // Always true: the names and the index are the answer (-1 when the object's story is not listed).
    (void)JnDbAreaStoryManager::instance().getStoryList(room, names, ids, index);
    data.setStoryIndex(static_cast<int>(index));
    if (index >= 0 && index < static_cast<long long>(names.size()))
        data.setLevel(names[static_cast<size_t>(index)].c_str());
    data.setLevel(room->level().c_str());
    JnUiAreasDialogManager::instance().setStoryName(room->level().c_str());
}

void forgetRoom() {
    JnDbAreaRoomManager::instance().setCurrentRoom(nullptr);
    JnUiAreasDialogManager::instance().setEditedRoom(nullptr);
}

void editOneRoom(const KvDbObjectId& id) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    JnDbAreaRoomData data;
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) return;
    // Closed and forgotten on every way out, an exception from the sheet included.
    const zeva::areas::ScopeExit done([room] {
        room->close();
        forgetRoom();
    });
    (void)manager.readRoomData(room, data);
    (void)JnDbAreaRoomDisplayManager::instance().loadDispProps(room);
    dialogs.setEditedRoom(room);
    manager.setCurrentRoom(room);
    readLevel(room, data);
    data.resetModifiedFlag();
    const bool planes = ZevaDbApp::isLoadedPlanesUi();
    bool displayChanged = false;
    if (dialogs.editAreaRoom(data, 1, &displayChanged)) {
        (void)dialogs.saveRoomSettings(data);
        const bool automaticChanged = data.isAutomatic() != room->getIsAutomatic();
        bool autoUpdate = false;
        // Switches that cannot be read count as off: the edited values stay until the next update.
        (void)manager.getRoomAutoUpdate(autoUpdate);
        Korv::ErrorStatus stored = room->upgradeOpen();
        if (stored == Korv::eOk) {
            const std::uint64_t written = data.state();
            stored = manager.writeRoomData(room, data);
            if (displayChanged) {
                const Korv::ErrorStatus display =
                    displaySaved(JnDbAreaRoomDisplayManager::instance().saveDispProps(room));
                if (stored == Korv::eOk) stored = display;
            }
            applyLevel(data, written, room, planes, false);
            if (automaticChanged || autoUpdate) {
                Recalculation recalculation;
                recalculation.run(room, automaticChanged, autoUpdate);
                recalculation.print();
            }
        }
        if (stored != Korv::eOk) reportUnsaved(4058, stored);
    }
}

} // namespace

void editAreaRooms(const KvArray<KvDbObjectId>& ids) {
    const zeva::areas::ScopeExit done(forgetRoom);
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    JnDbAreaRoomDisplayManager& display = JnDbAreaRoomDisplayManager::instance();
    ZevaDbApp::updateXRefsData();

    KvArray<KvDbObjectId> rooms;
    for (int i = 0; i < ids.length(); ++i)
        if (QzDbUtils::getClass(ids[i]) == ZevaDbAreaRoom::desc()) rooms.append(ids[i]);
    std::vector<JnDbAreaRoomData> records;
    JnDbAreaRoomData merged;
    std::vector<KvDbObjectId> styles;
    bool droppedOne = false;
    for (int i = 0; i < rooms.length();) {
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForRead) != Korv::eOk) {
            rooms.removeAt(i);
            droppedOne = true;
            continue;
        }
        JnDbAreaRoomData data;
        (void)manager.readRoomData(room, data);
        const KvDbObjectId style = room->styleId();
        if (!style.isNull() && std::find(styles.begin(), styles.end(), style) == styles.end()) {
            styles.push_back(style);
            (void)display.loadStyleDispProps(style);
        }
        (void)display.loadObjectDispProps(room);
        dialogs.setEditedRoom(room);
        manager.setCurrentRoom(room);
        readLevel(room, data);
        room->close();
        data.resetModifiedFlag();
        if (records.empty()) merged = data;
        else (void)merged.multipleSelectionAdd(data);
        records.push_back(data);
        ++i;
    }
    merged.resetModifiedFlag();

    dialogs.setSelectedRooms(rooms);
    bool displayChanged = false;
    const bool confirmed = !records.empty() && dialogs.editAreaRoom(merged, 2, &displayChanged);
    dialogs.clearSelectedRooms();
    bool autoUpdate = false;
    // Switches that cannot be read count as off: the edited values stay until the next update.
    (void)manager.getRoomAutoUpdate(autoUpdate);
    // A room that could not be read before the sheet leaves every room as it was.
    if (!confirmed || droppedOne) return;
    (void)dialogs.saveRoomSettings(merged);
    QzDbDispPropsManager& tree = JnDbAreaDisplayOperations::baseInstance();
    if (displayChanged) (void)tree.applySystemDefaults(false);
    styles.clear();
    const bool planes = ZevaDbApp::isLoadedPlanesUi();
    Recalculation recalculation;
    // A room the drawing does not let take the values keeps its own; the others still take them.
    Korv::ErrorStatus firstFailure = Korv::eOk;
    for (int i = 0; i < rooms.length(); ++i) {
        ZevaDbAreaRoom* room = nullptr;
        if (const Korv::ErrorStatus es = ZevaDbAreaRoom::open(room, rooms[i], KvDb::kForWrite); es != Korv::eOk) {
            if (firstFailure == Korv::eOk) firstFailure = es;
            continue;
        }
        const zeva::areas::ScopeExit closeRoom([room] { room->close(); });
        JnDbAreaRoomData& data = records[static_cast<size_t>(i)];
        const bool collectionChanged = data.collectionType() != merged.collectionType();
        (void)data.multipleSelectionCheck(merged);
        // The sector codes belong to the edition.
        if (collectionChanged) data.setSector(merged.sector());
        const bool automaticChanged =
            (data.state() & JnDbAreaRoomData::kIsAutomatic) != 0 && room->getIsAutomatic() != merged.isAutomatic();
        const std::uint64_t written = data.state();
        const Korv::ErrorStatus recordWritten = manager.writeRoomData(room, data);
        if (firstFailure == Korv::eOk) firstFailure = recordWritten;
        if (displayChanged) {
            try {
                const KvDbObjectId styleId = room->styleId();
                if (!styleId.isNull() && std::find(styles.begin(), styles.end(), styleId) == styles.end()) {
                    KvDbObject* style = nullptr;
                    if (kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk) {
                        styles.push_back(styleId);
                        (void)tree.applyToStyle(ZevaDbAreaRoom::desc(), style, false);
                        style->close();
                    }
                }
                KvDbObject* object = room;
                (void)tree.applyToEntity(object, false);
            } catch (...) {
                // One room's display properties do not stop the others' write.
            }
        }
        applyLevel(data, written, room, planes, true);
        if (automaticChanged || autoUpdate) recalculation.run(room, automaticChanged, autoUpdate);
    }
    recalculation.print();
    if (firstFailure != Korv::eOk) reportUnsaved(4059, firstFailure);
}

namespace {

void editRoomGroup(const KvDbObjectId& id) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    JnDbAreaRoomGroupData data;
    ZevaDbRoomGroup* group = nullptr;
    if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) return;
    const zeva::areas::ScopeExit done([group, &manager, &dialogs] {
        group->close();
        manager.setCurrentRoomGroup(nullptr);
        dialogs.setEditedRoomGroup(nullptr);
    });
    if (const Korv::ErrorStatus es = zeva::unlessMissing(manager.getRoomGroupData(group, data)); es != Korv::eOk) {
        reportUnread(es);
        return;
    }
    (void)JnDbAreaRoomGroupDisplayManager::instance().loadDispProps(group);
    dialogs.setEditedRoomGroup(group);
    manager.setCurrentRoomGroup(group);
    (void)group->upgradeOpen();
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    // Always true: the names and the index are the answer (-1 when the object's story is not listed).
    (void)JnDbAreaStoryManager::instance().getStoryList(group, names, ids, index);
    data.setStoryIndex(static_cast<int>(index));
    const bool planes = ZevaDbApp::isLoadedPlanesUi();
    data.setLevel(group->level().c_str());
    dialogs.setStoryName(group->level().c_str());
    data.resetModifiedFlag();
    dialogs.groupRoomsChanged = 0;
    if (dialogs.editRoomGroup(1, data)) {
        (void)dialogs.saveRoomGroupSettings(data);
        // The values the user confirmed that the drawing does not take are lost: said with the
        // status (the first), and the command counts as refused.
        Korv::ErrorStatus stored = group->upgradeOpen();
        if (group->isWriteEnabled()) {
            const std::uint64_t written = data.state();
            stored = manager.setRoomGroupData(group, data);
            const Korv::ErrorStatus display =
                displaySaved(JnDbAreaRoomGroupDisplayManager::instance().saveDispProps(group));
            if (stored == Korv::eOk) stored = display;
            applyLevel(data, written, group, planes, false);
            group->updateData();
        }
        if (stored != Korv::eOk) {
            reportUnsaved(4055, stored);
        }
    }
    bool hatching = false;
    if (dialogs.groupRoomsChanged != 0 && manager.getGroupHatching(hatching) == Korv::eOk && hatching)
        manager.updateAllRoomGroups(false);
}

// Boundaries with differing settings are asked about first; on OK every
// selected boundary takes the edited settings and keeps its own end points.
void editVirtualBoundaries(const KvDbObjectIdArray& objects) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbVBManager* manager = JnDbVBManager::instance();
    if (manager == nullptr) return;
    KvArray<KvDbObjectId> ids;
    for (int i = 0; i < objects.length(); ++i) ids.append(objects[i]);
    QzArray<JnDbVBData> records;
    // Only for the question whether the boundaries differ: a boundary that cannot be read is refused by the writes
    // below, which say the first failure.
    (void)manager->getVBDataById(ids, records);
    if (!manager->isEqual(records) && MessageBoxW(nullptr, zeva::areas::baseUiText(10428).GetString(), L"Korvex",
                                                  MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    ZevaDbVB* first = nullptr;
    if (ZevaDbVB::open(first, ids[0], KvDb::kForRead) != Korv::eOk) return;
    JnDbVBData edited;
    if (const Korv::ErrorStatus es = zeva::unlessMissing(manager->getVBData(first, edited)); es != Korv::eOk) {
        first->close();
        reportUnread(es);
        return;
    }
    dialogs.setEditedVirtualBoundary(first);
    JnUiVRBModeless palette(1, nullptr, &edited);
    first->close();
    const INT_PTR answer = palette.DoModal();
    dialogs.setEditedVirtualBoundary(nullptr);
    if (answer != IDOK) return;
    edited.setStory(palette.storyName());
    (void)dialogs.saveVirtualBoundarySettings(edited);
    // A boundary the drawing does not let take the settings keeps its own; the others still
    // take them, and the first failure is said with its status (the command counts as refused).
    Korv::ErrorStatus firstFailure = Korv::eOk;
    for (int i = 0; i < ids.length(); ++i) {
        ZevaDbVB* boundary = nullptr;
        Korv::ErrorStatus es = ZevaDbVB::open(boundary, ids[i], KvDb::kForRead);
        if (es == Korv::eOk) {
            JnDbVBData own;
            // A boundary whose own end points could not be read is not given another's.
            es = zeva::unlessMissing(manager->getVBData(boundary, own));
            edited.setStory(palette.storyName());
            edited.setStartPoint(own.startPoint());
            edited.setEndPoint(own.endPoint());
            if (es == Korv::eOk) es = boundary->upgradeOpen();
            if (es == Korv::eOk) {
                edited.markAllModified();
                es = manager->setVBData(edited, boundary);
            }
            boundary->close();
        }
        if (firstFailure == Korv::eOk) firstFailure = es;
    }
    if (firstFailure != Korv::eOk) reportUnsaved(4056, firstFailure);
}

void editFloorArea(const KvDbObjectId& id) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbAreaFloorManager& manager = JnDbAreaFloorManager::instance();
    JnDbAreaFloorData data;
    ZevaDbFloorArea* floor = nullptr;
    const zeva::areas::ScopeExit done([&floor, &manager, &dialogs] {
        if (floor != nullptr) floor->close();
        manager.setCurrentFloorArea(nullptr);
        dialogs.setEditedFloorArea(nullptr);
    });
    if (ZevaDbFloorArea::open(floor, id, KvDb::kForRead) == Korv::eOk) {
        if (const Korv::ErrorStatus es = zeva::unlessMissing(manager.getFloorData(floor, data)); es != Korv::eOk) {
            reportUnread(es);
            return;
        }
        (void)JnDbAreaFloorDisplayManager::instance().loadDispProps(floor);
        dialogs.setEditedFloorArea(floor);
        manager.setCurrentFloorArea(floor);
    }
    data.resetModifiedFlag();
    // A floor area that could not be read still gets its sheet, and nothing is written.
    if (dialogs.editFloorArea(1, data) && floor != nullptr) {
        // The values the user confirmed that the drawing does not take are lost: said with the
        // status, and the command counts as refused.
        Korv::ErrorStatus written = floor->upgradeOpen();
        if (written == Korv::eOk) written = manager.setFloorData(floor, data);
        if (written != Korv::eOk) {
            reportUnsaved(4054, written);
            return;
        }
        // The record is kept; display settings the drawing does not take are said as well.
        written = displaySaved(JnDbAreaFloorDisplayManager::instance().saveDispProps(floor));
        if (written != Korv::eOk) reportUnsaved(4054, written);
        floor->updateData();
        zeva::areas::ensureSortents();
        (void)JnDbAreaRoomManager::instance().moveToBottom(floor);
    }
}


// The layers, each named once, of the group's members that are on a locked
// layer; empty when every member can be written.
CString lockedMemberLayers(const QelDbMassGroup* group) {
    CString names;
    std::vector<std::wstring> listed;
    const KvDbObjectIdArray members = group->memberIds();
    for (int i = 0; i < members.length(); ++i) {
        KvDbEntity* member = nullptr;
        const Korv::ErrorStatus es = kvdbOpenObject(member, members[i], KvDb::kForWrite);
        if (es == Korv::eOk) {
            member->close();
            continue;
        }
        if (es != Korv::eNotOwner || kvdbOpenObject(member, members[i], KvDb::kForRead) != Korv::eOk) continue;
        const std::wstring layer = member->layer();
        member->close();
        if (std::find(listed.begin(), listed.end(), layer) != listed.end()) continue;
        if (!listed.empty()) names += L",";
        names += layer.c_str();
        listed.push_back(layer);
    }
    return names;
}

// The story connection of a volume room whose story the sheet changed, when the
// story is one of the drawing's.
void connectVolumeRoomToStory(QelDbMassGroup* group, const QelRmCString& story) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    long long index = -1;
    // True only for a list that is not empty; a story the list lacks leaves the volume unconnected below.
    (void)JnDbAreaStoryManager::instance().getStories(names, ids, index);
    const auto found = std::find(names.begin(), names.end(), std::wstring(story.GetString()));
    const auto at = static_cast<int>(found - names.begin());
    if (found == names.end() || at >= ids.length()) return;
    JnDbAreasData connection;
    connection.setConnected(true);
    (void)connection.applyStoryConnectionData(group, ids[at]);
    connection.setStoryConnectionInfo(group);
}

bool isVolumeRoomId(const KvDbObjectId& id) {
    QelDbMassGroup* group = nullptr;
    if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool volume = QzDbDefinesManager::isVolumeRoom(group, true);
    group->close();
    return volume;
}

/// What the volume edit came to: refused (locked layers) or run.
enum class VolumeEdit { kRefused, kDone };

VolumeEdit editVolumeRoom(const KvDbObjectId& id) {
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    JnDbVolumeRoomManager& manager = *JnDbVolumeRoomManager::instance();
    const zeva::areas::ScopeExit done([&manager] { manager.setCurrentVolumeRoom(nullptr); });
    JnDbVolumeRoomData data;
    QelDbMassGroup* group = nullptr;
    if (kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return VolumeEdit::kDone;
    const zeva::areas::ScopeExit closeGroup([&group, &dialogs] {
        if (group != nullptr) group->close();
        dialogs.setCurrentVolumeRoom(nullptr);
    });
    if (!manager.isVolumeRoomGroup(group)) {
        QzUiUtils::printFailure(L"\n" + zeva::areas::text(4042) + L"\n"); // a script ends here
        return VolumeEdit::kDone;
    }
    manager.setCurrentVolumeRoom(group);
    // A member that cannot be written would leave the volume room half changed.
    const CString locked = lockedMemberLayers(group);
    if (!locked.IsEmpty()) {
        kvutPrintf(L"\n%s %s\n", zeva::areas::baseUiText(4039).GetString(), locked.GetString());
        return VolumeEdit::kRefused;
    }
    dialogs.setCurrentVolumeRoom(group);
    (void)JnDbVolumeRoomDisplayManager::instance().loadDispPropsTree(group);
    const Korv::ErrorStatus read = zeva::unlessMissing(manager.getVolumeRoomData(group, data));
    // The bodies the group still holds: erased ones keep their place in its list (an undo
    // brings them back) but give the sheet nothing to show.
    const KvDbObjectIdArray memberIds = group->memberIds();
    int memberCount = 0;
    for (int i = 0; i < memberIds.length(); ++i)
        if (!memberIds[i].isNull() && !memberIds[i].isErased()) ++memberCount;
    group->close();
    group = nullptr;
    const QelRmCString story = data.story();
    bool edited = false;
    if (memberCount <= 0) {
        QzUiUtils::printFailure(L"\n" + zeva::areas::text(4041) + L"\n"); // a script ends here
    } else if (read != Korv::eOk) {
        reportUnread(read);
        return VolumeEdit::kRefused;
    } else {
        edited = dialogs.editVolumeRoom(1, data, data.is3dSolid());
    }
    if (!edited) return VolumeEdit::kDone;
    // The values the user confirmed in the sheet that the drawing does not take are lost: said
    // with the status, and the command counts as refused.
    Korv::ErrorStatus written = kvdbOpenObject(group, id, KvDb::kForWrite);
    if (written == Korv::eOk) written = manager.setVolumeRoomData(group, data);
    if (written != Korv::eOk) {
        reportUnsaved(4053, written);
        return VolumeEdit::kRefused;
    }
    // The record is kept; display settings the drawing does not take are said as well.
    written = displaySaved(JnDbVolumeRoomDisplayManager::instance().setDispPropsData(group));
    if (written != Korv::eOk) reportUnsaved(4053, written);
    if (ZevaDbApp::isLoadedPlanesUi() && data.story() != story) connectVolumeRoomToStory(group, data.story());
    return VolumeEdit::kDone;
}

} // namespace

bool JnUiCmdAreas::modifyObjects(KvRxClass*, const KvDbObjectIdArray& objects, bool, int&) {
    if (!editGuard()) return false;
    ZevaDbAppQuantities::readPrefixFromReg();
    if (objects.isEmpty()) return false;
    bool handled = true, refused = false, volumeRoom = false;
    (void)runCaught([&] {
        KvDbObject* first = nullptr;
        if (kvdbOpenObject(first, objects[0], KvDb::kForRead) != Korv::eOk) {
            handled = false;
            return;
        }
        KvRxClass* cls = first->isA();
        first->close();
        if (cls != ZevaDbVB::desc() && cls != ZevaDbAreaRoom::desc() && objects.length() > 1) {
            MessageBoxW(nullptr, zeva::areas::baseUiText(10426).GetString(), L"Korvex", MB_ICONWARNING | MB_OK);
            handled = false;
            return;
        }
        ZevaDbApp::updateXRefsData();
        if (cls == ZevaDbAreaRoom::desc()) {
            if (objects.length() == 1) editOneRoom(objects[0]);
            else editAreaRooms(objects);
        } else if (cls == ZevaDbRoomGroup::desc()) {
            editRoomGroup(objects[0]);
        } else if (cls == ZevaDbFloorArea::desc()) {
            editFloorArea(objects[0]);
        } else if (cls == QelDbMassGroup::desc()) {
            // Any other mass group is left to the host and counts as handled.
            if (isVolumeRoomId(objects[0])) {
                volumeRoom = true;
                if (editVolumeRoom(objects[0]) == VolumeEdit::kRefused) refused = true;
            }
        } else if (cls == ZevaDbVB::desc()) {
            editVirtualBoundaries(objects);
        } else {
            handled = false;
        }
    });
    if (!handled || refused) return false;
    if (volumeRoom) JnDbVolumeRoomDisplayManager::baseInstance().createDisplayPropsTree();
    JnDbAreaRoomGroupDisplayManager::baseInstance().createDisplayPropsTree();
    JnDbAreaRoomDisplayManager::baseInstance().createDisplayPropsTree();
    JnDbAreaFloorDisplayManager::baseInstance().createDisplayPropsTree();
    return true;
}
