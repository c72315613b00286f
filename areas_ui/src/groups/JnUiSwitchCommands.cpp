/// \file The display switches of the drawing: area dissection, room hatching,
/// room-group information, floor-area hatching and the hatching of chosen room groups. Each redraws
/// the objects that show the switch and every block reference.
#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "../rooms/JnUiSubAreaWork.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntity.h"

namespace {

// The objects of a class marked for redraw: of the model space, or also of the
// layouts and the other blocks. Objects that do not open are skipped.
void redrawObjects(KvRxClass* cls, bool everySpace) {
    KvArray<KvDbObjectId> ids;
    QzDbCacheManager::instance().getObjectsOfType(cls, true, everySpace, everySpace, false, false, ids);
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        e->recordGraphicsModified(true);
        e->close();
    }
}

// The guard, the label prefixes, the switch, the redraw of the objects that
// show it (of `shownBy`, in the model space only when `modelSpaceOnly`) and of
// every block reference.
template <class Toggle>
void toggleCommand(Toggle toggle, KvRxClass* shownBy, bool modelSpaceOnly = false) {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    (void)toggle();
    redrawObjects(shownBy, !modelSpaceOnly);
    redrawObjects(KvDbBlockReference::desc(), true);
}

// Chooses the hatched groups, also inside external references: false when the
// selection was cancelled.
bool chooseHatchedGroups(JnDbAreaRoomGroupManager& groups) {
    (void)groups.setSelHatchAll(false);
    std::vector<kvcore::NestedPick> picked;
    for (;;) {
        const int rc = zeva::areas::selectNested(zeva::areas::text(1001), L"ZevaDbRoomGroup", picked);
        if (rc == RTCAN) return false;
        if (rc == RTNORM) break;
        if (rc == RTNONE) {
            // Enter: every group.
            (void)groups.setSelHatchAll(true);
            picked.clear();
            break;
        }
    }
    // The five lists stay parallel: one entry in each per group.
    QzArray<KvDbObjectId> ids, xrefIds;
    QzArray<KvDbHandle> handles, xrefHandles;
    QzArray<QzArray<KvDbHandle>> paths;
    for (const kvcore::NestedPick& pick : picked) {
        if (pick.nesting == 1) continue;
        const xref* through = nullptr;
        if (pick.nesting == 2) {
            // A group of a reference the drawing's list does not know cannot be told apart.
            through = zeva::areas::subareas::referenceEntry(zeva::areas::subareas::referenceOf(pick.containers));
            if (through == nullptr) continue;
        }
        ids.Add(pick.id);
        handles.Add(pick.id.handle());
        xrefIds.Add(through != nullptr ? through->defId : KvDbObjectId());
        xrefHandles.Add(through != nullptr ? through->refHandle : KvDbHandle());
        paths.Add(through != nullptr ? through->path : QzArray<KvDbHandle>());
    }
    if (picked.empty()) {
        // Every group seen through a reference, by the reference that shows it.
        for (const auto& seen : *ZevaDbApp::getObjFromXRefsMap()) {
            ZevaDbRoomGroup* group = nullptr;
            if (ZevaDbRoomGroup::open(group, seen.first, KvDb::kForRead) != Korv::eOk) continue;
            group->close();
            for (INT_PTR r = 0; r < seen.second.GetSize(); ++r) {
                const xref* through = seen.second[r];
                ids.Add(seen.first);
                xrefIds.Add(through->defId);
                handles.Add(seen.first.handle());
                xrefHandles.Add(through->refHandle);
                paths.Add(through->path);
            }
        }
    }
    (void)groups.setSelHatchGroups(ids, xrefIds, handles, xrefHandles, paths);
    (void)groups.toggleGroupHatching();
    return true;
}

} // namespace

namespace zeva::areas::cmd {

void areaDissection() {
    toggleCommand([] { return JnDbAreaRoomManager::instance().toggleAreasDissection(); }, ZevaDbAreaRoom::desc());
}

void areaFloorHatch() {
    toggleCommand([] { return JnDbAreaFloorManager::instance().toggleFloorAreaHatching(); }, ZevaDbFloorArea::desc(),
                  true);
}

void areaRoomHatch() {
    toggleCommand([] { return JnDbAreaRoomManager::instance().toggleRoomHatching(); }, ZevaDbAreaRoom::desc());
}

void areaRoomGroupInfo() {
    toggleCommand([] { return JnDbAreaRoomGroupManager::instance().toggleRoomGroupInfo(); }, ZevaDbRoomGroup::desc());
}

void roomGroupHatch() {
    if (!JnUiCmdAreas::editGuard()) return;
    ZevaDbAppQuantities::readPrefixFromReg();
    JnDbAreaRoomGroupManager& groups = JnDbAreaRoomGroupManager::instance();
    bool hatching = false;
    // Switches that cannot be read count as off: the command then offers the groups to hatch.
    (void)groups.getGroupHatching(hatching);
    if (hatching) {
        (void)groups.setSelHatchAll(true);
        (void)groups.toggleGroupHatching();
        zeva::areas::printMessage(1006);
    } else if (!chooseHatchedGroups(groups)) {
        return; // cancelled: no redraw
    }
    redrawObjects(ZevaDbRoomGroup::desc(), true);
    redrawObjects(KvDbBlockReference::desc(), true);
}

} // namespace zeva::areas::cmd
