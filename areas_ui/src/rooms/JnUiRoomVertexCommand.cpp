/// \file "ZEVA_AREA_ROOM_ADD_VERTEX": vertices inserted into the contour of a
/// manual area room point by point, each marked by a point object while the
/// command runs, with a keyword that takes the last one back.
#include <vector>

#include "../core/JnUiAreasCommands.h"
#include "../core/JnUiAreasInput.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiCmdAreas.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {

const wchar_t* const kUndoKeyword = L"ZEVA_UNDO_KW";

// A manual area room picked by the user; null when the prompt was cancelled.
KvDbObjectId pickManualRoom() {
    const CString prompt = L"\n" + zeva::areas::text(1037) + L": ";
    for (;;) {
        ads_name picked = {0, 0};
        ads_point point = {0, 0, 0};
        const int rc = kvedEntSel(prompt.GetString(), picked, point);
        if (rc == RTCAN || rc == RTNONE) return KvDbObjectId();
        KvDbObjectId id;
        if (rc != RTNORM || kvdbGetObjectId(id, picked) != Korv::eOk) continue;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool automatic = room->getIsAutomatic();
        room->close();
        // Only a manual room keeps a contour of its own to edit: an automatic one is asked for
        // again, and a script's pick ends the run at its line.
        if (!automatic) return id;
        zeva::areas::refuseAnswer(4021);
    }
}

KvDbObjectId addMarker(const KvGePoint3d& at) {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTableRecord* space = nullptr;
    if (db == nullptr || kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk) return {};
    auto* point = new KvDbPoint(at);
    point->setDatabaseDefaults(db);
    KvDbObjectId id;
    if (space->appendKvDbEntity(id, point) != Korv::eOk) {
        delete point;
        id = KvDbObjectId();
    } else {
        point->close();
    }
    space->close();
    return id;
}

void eraseMarker(const KvDbObjectId& id) {
    KvDbEntity* marker = nullptr;
    if (kvdbOpenObject(marker, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)marker->erase();
    marker->close();
}

// The text that says why no vertex went in at the point: on an arc, or on no edge between two
// vertices (outside or inside the contour, or on a vertex it has already).
unsigned refusalOf(Korv::ErrorStatus es) { return es == Korv::eNotApplicable ? 4066 : 4065; }

// Takes the vertex under the last marker out of the room's outer contour again.
void stepBack(const KvDbObjectId& roomId, std::vector<KvDbObjectId>& markers) {
    ZevaDbAreaRoom* room = nullptr;
    if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite) != Korv::eOk) return;
    QzArray<double> reductions = room->fixedReductionByEdgesArray();
    const QelGeProfile& profile = room->profile();
    // Each vertex with the bulge of the edge it starts: a curved edge elsewhere stays curved.
    KvArray<KvGePoint2d> vertices;
    KvArray<double> bulges;
    if (profile.numRings() > 0)
        for (int i = 0; i < profile.ringAt(0)->numSegments(); ++i) {
            vertices.append(profile.ringAt(0)->segmentAt(i)->startPoint());
            bulges.append(profile.ringAt(0)->segmentAt(i)->bulge());
        }
    KvDbPoint* marker = nullptr;
    if (kvdbOpenObject(marker, markers.back(), KvDb::kForWrite) == Korv::eOk) {
        // The marker stands in the drawing; the outline is kept in the room's own coordinates.
        const KvGePoint3d at = room->getEcs().inverse() * marker->position();
        for (int i = 0; i < vertices.length(); ++i) {
            if (!vertices[i].isEqualTo(KvGePoint2d(at.x, at.y))) continue;
            vertices.removeAt(i);
            bulges.removeAt(i);
            const INT_PTR reduction = i > 0 ? i - 1 : reductions.GetSize() - 1;
            if (reduction >= 0 && reduction < reductions.GetSize()) reductions.RemoveAt(reduction);
            break;
        }
        (void)marker->erase();
        marker->close();
    }
    markers.pop_back();
    // The outer contour without the vertex; holes and further rings stay.
    QelGeProfile outline;
    outline.takeRing(QelGeRing(vertices, bulges));
    for (int r = 1; r < profile.numRings(); ++r) outline.takeRing(*profile.ringAt(r));
    const QelGeProfile before = profile;
    room->setProfile(outline);
    room->followOutline(before);
    room->setFixedReductionByEdgesArray(reductions);
    (void)room->updateDirtyAreaRoom(false, true, false);
    room->close();
}

} // namespace

namespace zeva::areas::cmd {

void areaRoomAddVertex() {
    if (!JnUiCmdAreas::editGuard()) return;
    const KvDbObjectId roomId = pickManualRoom();
    if (roomId.isNull()) return;
    JnUiAreasDialogManager& dialogs = JnUiAreasDialogManager::instance();
    dialogs.highlightObject(roomId, true);
    ZevaDbApp::updateXRefsData();
    std::vector<KvDbObjectId> markers;
    for (;;) {
        CString prompt = L"\n" + text(1030);
        if (!markers.empty()) {
            prompt += L" [" + text(2005) + L"]";
            kvedInitGet(0, (text(2005) + L" _ " + kUndoKeyword).GetString());
        }
        prompt += L": ";
        ads_point p = {0, 0, 0};
        const int rc = kvedGetPoint(nullptr, prompt.GetString(), p);
        if (rc == RTCAN || rc == RTNONE) break;
        if (rc == RTKWORD) {
            if (!markers.empty()) stepBack(roomId, markers);
            continue;
        }
        if (rc != RTNORM) continue;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite) != Korv::eOk) continue;
        const KvGePoint3d at = userToWorld(KvGePoint3d(p[0], p[1], p[2]));
        // A point the outline cannot take is refused at once: no marker, the room as it was.
        if (const Korv::ErrorStatus es = JnDbAreaRoomManager::instance().updateFixedReduction(room, at);
            es != Korv::eOk) {
            room->close();
            refuseAnswer(refusalOf(es));
            continue;
        }
        const KvDbObjectId marker = addMarker(at);
        if (!marker.isNull()) markers.push_back(marker);
        (void)room->updateDirtyAreaRoom(false, true, false);
        room->close();
    }
    for (const KvDbObjectId& marker : markers) eraseMarker(marker);
    dialogs.highlightObject(roomId, false);
}

} // namespace zeva::areas::cmd
