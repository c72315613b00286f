/// \file The gross-volume evaluation lists: the volume rooms of the drawing,
/// of its attached references and of other drawing files, and the choice the
/// drawing's settings keep.
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "core/ZevaQntObjectKinds.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "core/ZevaQntSideDrawing.h"
#include "core/ZevaQntSupportFiles.h"
#include "JnDbVolumeRoomManagerImp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "mfcx/module.h"
#include "qelarch/QelDbMassElem.h"

namespace {
using Vars = ZevaDbVarsAreasQuantities;

// Under the 2016 rules the old letters are left out, under the others R and S.
bool passesSector(wchar_t sector, int collectionType) {
    const bool oldLetter = sector == L'a' || sector == L'b' || sector == L'c';
    const bool newLetter = sector == L'R' || sector == L'S';
    if (collectionType == Vars::kDin277_2016) return !oldLetter;
    return !newLetter;
}

struct VolumeCandidate {
    KvDbObjectId id, xrefId;
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
};

// The group when it opens as a volume room (read), else null.
QelDbMassGroup* openRoom(const KvDbObjectId& id) {
    QelDbMassGroup* group = nullptr;
    if (id.isNull() || kvdbOpenObject(group, id, KvDb::kForRead) != Korv::eOk) return nullptr;
    if (zq::isVolumeRoom(group, false)) return group;
    group->close();
    return nullptr;
}

void showText(unsigned id) { (void)AfxMessageBox(qnt::moduleText(id).c_str(), MB_OK); }
} // namespace

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::getVolumeEvaluation(QzArray<VolumeEvalData>& own,
                                                                    QzArray<VolumeEvalData>& files, int) {
    own.RemoveAll();
    files.RemoveAll();
    Korv::ErrorStatus firstFailure = Korv::eOk;
    QzArray<Vars::localAreaEval> local;
    QzArray<Vars::areaEval> stored;
    int type = Vars::kDin277_2016;
    if (Vars* vars = Vars::get(KvDb::kForRead)) {
        local = vars->GRVForAreaEval();
        stored = vars->extGRVForAreaEval();
        type = vars->collectionType();
        vars->close();
    }
    std::vector<VolumeCandidate> candidates;
    KvDbObjectIdArray groups;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, groups);
    for (int i = 0; i < groups.length(); ++i) candidates.push_back({groups[i], {}, {}, {}});
    if (const QzXRefObjMap* seen = ZevaDbApp::getObjFromXRefsMap()) {
        for (const auto& entry : *seen) {
            QelDbMassGroup* group = openRoom(entry.first);
            if (group == nullptr) continue;
            group->close();
            for (INT_PTR k = 0; k < entry.second.GetSize(); ++k)
                if (const xref* occurrence = entry.second[k])
                    candidates.push_back({entry.first, occurrence->refId, occurrence->refHandle, occurrence->path});
        }
    }
    for (const VolumeCandidate& c : candidates) {
        QelDbMassGroup* group = openRoom(c.id);
        if (group == nullptr) continue;
        JnDbVolumeRoomData data;
        // An unreadable record still lists its group (its body is measured all the same) under the
        // record's defaults; the first such failure is the answer.
        zeva::keepFirstFailure(firstFailure, zeva::unlessMissing(getVolumeRoomData(group, data)));
        group->close();
        if (!passesSector(data.sector(), type)) continue;
        VolumeEvalData e;
        e.objectId = c.id;
        e.xrefId = c.xrefId;
        e.xrefHandle = c.xrefHandle;
        e.refPath = c.refPath;
        e.handle = c.id.handle();
        e.selected = AreaEvalLists::isListed(local, c.id, c.xrefHandle, c.refPath);
        e.description = data.description();
        e.story = data.story();
        own.Add(e);
    }
    for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
        const zq::SideDrawing drawing(stored[i].xrefName.GetString());
        if (drawing.status() != Korv::eOk) continue; // a drawing that is gone drops its entry
        QelDbMassGroup* group = nullptr;
        if (kvdbOpenObject(group, drawing.idOf(stored[i].handle), KvDb::kForRead) != Korv::eOk) continue;
        JnDbVolumeRoomData data;
        // An unreadable record still lists its group (its body is measured all the same) under the
        // record's defaults; the first such failure is the answer.
        zeva::keepFirstFailure(firstFailure, zeva::unlessMissing(getVolumeRoomData(group, data)));
        group->close();
        if (!passesSector(data.sector(), type)) continue;
        VolumeEvalData e;
        e.selected = stored[i].selected;
        e.description = data.description();
        e.story = data.story();
        e.xrefName = stored[i].xrefName;
        e.handle = stored[i].handle;
        files.Add(e);
    }
    return firstFailure;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::addVolumeRoomsFromDrawing(QzArray<VolumeEvalData>& list,
                                                                          const CString& path,
                                                                          const QelRmCString& story) {
    const zq::SideDrawing drawing(path.GetString());
    if (drawing.status() != Korv::eOk) return Korv::eBadInput;
    KvDbObjectIdArray rooms;
    getVolumeRooms(drawing.db(), rooms);
    if (rooms.isEmpty()) showText(4006);
    bool duplicates = false;
    Korv::ErrorStatus firstFailure = Korv::eOk;
    for (int i = 0; i < rooms.length(); ++i) {
        QelDbMassGroup* group = openRoom(rooms[i]);
        if (group == nullptr) continue;
        JnDbVolumeRoomData data;
        // An unreadable record still lists its group (its body is measured all the same) under the
        // record's defaults; the first such failure is the answer.
        zeva::keepFirstFailure(firstFailure, zeva::unlessMissing(getVolumeRoomData(group, data)));
        group->close();
        const bool wanted = story.IsEmpty() ? !data.story().IsEmpty() : data.story() == story;
        if (!wanted) continue;
        bool listed = false;
        for (INT_PTR k = 0; k < list.GetSize() && !listed; ++k)
            listed = list[k].xrefName == path && drawing.idOf(list[k].handle) == rooms[i];
        if (listed) {
            duplicates = true;
            continue;
        }
        VolumeEvalData e;
        e.selected = true;
        e.description = data.description();
        e.story = data.story();
        e.xrefName = path;
        e.handle = rooms[i].handle();
        list.Add(e);
    }
    if (duplicates) showText(4004);
    return firstFailure;
}

Korv::ErrorStatus JnDbVolumeRoomDataManagerImp::saveVolumesForAreaEval(const QzArray<VolumeEvalData>& files,
                                                                       const QzArray<VolumeEvalData>& own) {
    Vars* vars = Vars::get(KvDb::kForWrite);
    if (vars == nullptr) return Korv::eDataMissing;
    QzArray<VolumeEvalData> all;
    for (INT_PTR i = 0; i < files.GetSize(); ++i)
        if (!files[i].xrefName.IsEmpty()) all.Add(files[i]);
    for (INT_PTR i = 0; i < own.GetSize(); ++i) {
        if (!own[i].selected) continue;
        VolumeEvalData e = own[i];
        e.xrefName.Empty(); // own and attached entries are kept by identifier
        all.Add(e);
    }
    QzArray<Vars::localAreaEval> local;
    QzArray<Vars::areaEval> named;
    AreaEvalLists::toStored(all, local, named);
    vars->setExtGRVForAreaEval(named);
    vars->setGRVForAreaEval(local);
    vars->close();
    Vars::migrateToOldVars(kvdbHostApplicationServices()->workingDatabase());
    return Korv::eOk;
}
