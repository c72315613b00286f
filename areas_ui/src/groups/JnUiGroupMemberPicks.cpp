/// \file Members of the room-group sheet picked in the drawing and shown there.
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvge/KvGePoint3d.h"

bool JnUiAreasDialogManager::isGroupMember(const QzArray<JnDbAreaRoomGroupData::SubRoom>& members,
                                           const JnDbAreaRoomGroupData::SubRoom& candidate) {
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        const JnDbAreaRoomGroupData::SubRoom& m = members[i];
        if (!m.xrefName.IsEmpty()) continue;
        if (m.roomId == candidate.roomId && m.xrefHandle == candidate.xrefHandle && m.refPath == candidate.refPath)
            return true;
    }
    return false;
}

void JnUiAreasDialogManager::selectGroupMembers(QzArray<JnDbAreaRoomGroupData::SubRoom>& members,
                                                double reduction) {
    const KvArray<KvDbObjectId> ids = zeva::areas::selectObjects(1022, L"ZevaDbAreaRoom,ZevaDbRoomGroup");
    ZevaDbRoomGroup* edited = JnDbAreaRoomGroupManager::instance().currentRoomGroup();
    const KvDbObjectId own = edited != nullptr ? edited->objectId() : KvDbObjectId();
    for (int i = 0; i < ids.length(); ++i) {
        JnDbAreaRoomGroupData::SubRoom m;
        m.roomId = ids[i];
        m.handle = ids[i].handle();
        if ((!own.isNull() && ids[i] == own) || isGroupMember(members, m)) {
            zeva::areas::printMessage(4019);
            continue;
        }
        m.initData(reduction);
        members.Add(m);
        if (m.isAreaRoom) setRoomAdded(true);
    }
}

void JnUiAreasDialogManager::showGroupMember(int row, const QzArray<JnDbAreaRoomGroupData::SubRoom>& members) {
    const int index = row - 1;
    if (index < 0 || index >= static_cast<int>(members.GetSize())) return;
    const JnDbAreaRoomGroupData::SubRoom& m = members[index];
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    // A member inside a reference is highlighted through the inserts that hold it.
    KvDbFullSubentPath path;
    if (!m.xrefHandle.isNull() && db != nullptr) {
        bool complete = true;
        QzArray<KvDbHandle> inserts = m.refPath;
        inserts.Add(m.xrefHandle);
        for (INT_PTR i = 0; i < inserts.GetSize() && complete; ++i) {
            KvDbObjectId insert;
            complete = db->getKvDbObjectId(insert, false, inserts[i]) == Korv::eOk && !insert.isNull();
            if (complete) path.objectIds.push_back(insert);
        }
        if (!complete) path.objectIds.clear();
        else path.objectIds.push_back(m.roomId);
    }
    const bool nested = !path.objectIds.empty() && kvedHighlightSubentPath(path.objectIds.front(), path, true) == RTNORM;
    if (!nested) highlightObject(m.roomId, true);
    wchar_t answer[512] = {0};
    (void)kvedGetString(1, (L"\n" + zeva::areas::text(1024)).GetString(), answer, 512);
    if (nested) (void)kvedHighlightSubentPath(path.objectIds.front(), path, false);
    else highlightObject(m.roomId, false);
}

void JnUiAreasDialogManager::selectGroupMembersInDrawing(const CString& path,
                                                         QzArray<JnDbAreaRoomGroupData::SubRoom>& members, int) {
    if (path.IsEmpty()) return;
    {
        KvDbDatabase side(false, true);
        if (side.readDwgFile(path.GetString()) != Korv::eOk) return;
    }
    KvDbObjectId block, insert;
    const KvGePoint3d origin(0, 0, 0);
    if (kvedXrefAttach(path.GetString(), L"XRef", &block, &insert, &origin) != Korv::eOk || insert.isNull()) return;
    const CString prompt = L"\n" + zeva::areas::text(1022) + L": ";
    for (;;) {
        kvcore::NestedPick pick;
        if (kvcore::getNestedEntity(prompt.GetString(), pick) != RTNORM) break;
        // Only objects of the attached drawing count.
        if (pick.nesting != 2 || pick.containers.empty() || pick.containers.front() != insert) {
            zeva::areas::printMessage(4003);
            continue;
        }
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, pick.id, KvDb::kForRead) != Korv::eOk) continue;
        const bool member = object->isA() == ZevaDbAreaRoom::desc() || object->isA() == ZevaDbRoomGroup::desc();
        object->close();
        if (!member) {
            zeva::areas::printMessage(4003);
            continue;
        }
        JnDbAreaRoomGroupData::SubRoom m;
        m.handle = pick.id.handle();
        m.xrefName = path;
        bool listed = false;
        for (INT_PTR i = 0; i < members.GetSize() && !listed; ++i)
            listed = members[i].xrefName.CompareNoCase(path) == 0 && members[i].handle == m.handle;
        if (listed) {
            zeva::areas::printMessage(4019);
            continue;
        }
        // Read from the file itself: the attached copy goes with the reference.
        m.initData(-1.0);
        members.Add(m);
        if (m.isAreaRoom) setRoomAdded(true);
    }
    (void)kvedXrefDetach(L"XRef");
}
