/// \file The rooms of the group hatching and the look-up of stored outlines by point.
#include "JnDbAreaRoomGroupHatching.h"

#include <cmath>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbProfileUtils.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace zq {
namespace {

void addOccurrence(QzArray<roomId_XRefHandle>& occurrences, QzArray<roomId_XRefHandle>& pairs,
                   const roomId_XRefHandle& e) {
    occurrences.Add(e);
    if (!pairs.contains(e)) pairs.Add(e);
}

// The groups whose members are hatched; unreadable switches count as "hatch all".
QzArray<KvDbObjectId> hatchedGroups() {
    JnDbAreaRoomGroupManager& manager = JnDbAreaRoomGroupManager::instance();
    bool all = true;
    if (manager.getSelHatchAll(all) != Korv::eOk) all = true;
    QzArray<KvDbObjectId> groups;
    if (all) {
        KvArray<KvDbObjectId> ids;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, false, false, true, false, ids);
        for (int i = 0; i < ids.length(); ++i) groups.Add(ids[i]);
    } else if (manager.getSelHatchGroups(groups) != Korv::eOk) {
        groups.RemoveAll();
    }
    return groups;
}

} // namespace

void hatchedRooms(const QzArray<roomId_XRefHandle>* extra, QzArray<roomId_XRefHandle>& out) {
    out.RemoveAll();
    QzArray<roomId_XRefHandle> occurrences, pairs;
    const QzArray<KvDbObjectId> groups = hatchedGroups();
    for (INT_PTR g = 0; g < groups.GetSize(); ++g) {
        ZevaDbRoomGroup* group = nullptr;
        if (kvdbOpenObject(group, groups[g], KvDb::kForRead) != Korv::eOk) continue;
        const QzArray<JnDbAreaRoomGroupData::SubRoom>& members = group->subRooms();
        for (INT_PTR m = 0; m < members.GetSize(); ++m) {
            // Members in other drawing files are never drawn here.
            if (!members[m].xrefName.IsEmpty()) continue;
            addOccurrence(occurrences, pairs,
                          {members[m].roomId, groups[g], members[m].xrefHandle, members[m].refPath});
        }
        group->close();
    }
    if (extra != nullptr)
        for (INT_PTR i = 0; i < extra->GetSize(); ++i) addOccurrence(occurrences, pairs, (*extra)[i]);

    for (INT_PTR p = 0; p < pairs.GetSize(); ++p) {
        const roomId_XRefHandle& pair = pairs[p];
        bool shared = false;
        for (INT_PTR o = 0; o < occurrences.GetSize();) {
            const roomId_XRefHandle& e = occurrences[o];
            if (e.roomId == pair.roomId && e.xrefHandle == pair.xrefHandle && e.refPath == pair.refPath &&
                e.groupId != pair.groupId) {
                // Gone for the pairs that follow as well.
                occurrences.RemoveAt(o);
                shared = true;
                o = 0;
                continue;
            }
            ++o;
        }
        if (!shared) out.Add(pair);
    }
}

bool groupingAtPoint(const KvGePoint2d& pick, const KvGePoint2d& reference) {
    ZevaDbAreasGroupingManager* groupings = nullptr;
    if (JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead) != Korv::eOk) return false;
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    bool found = false;
    if (groupings->getGroupingsOf(pick, ids, inserts, paths)) {
        for (INT_PTR i = 0; i < ids.GetSize() && !found; ++i) {
            QelGeRing ring;
            if (!groupings->findGrouping(ids[i], inserts[i], paths[i], ring)) continue;
            const KvGePoint2d c = QzDbProfileUtils::centroid(ring);
            found = std::fabs(c.x - reference.x) <= 1e-5 && std::fabs(c.y - reference.y) <= 1e-5;
        }
    }
    groupings->close();
    return found;
}

} // namespace zq
