/// \file The tender dialog manager's object lists: the objects of the applied-materials
/// pages, highlighting (also through external references), showing, picking and isolating.
#include <algorithm>
#include <list>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaebDialogManager.h"
#include "ZevaGaebExportUi/JnUiOPMExternalMaterials.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSubentHighlight.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxDictionary.h"
#include "qelbase/QelUiSelection.h"

namespace {

constexpr int kRoomKind = 67;

bool listHas(const KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) return true;
    return false;
}

// Puts the identifier next to an equal one already listed, else at the end.
void insertBeside(KvDbObjectIdArray& ids, const KvDbObjectId& id) {
    for (int i = 0; i < ids.length(); ++i)
        if (ids[i] == id) {
            ids.insertAt(i, id);
            return;
        }
    ids.append(id);
}

bool isAreaRoom(const KvDbObjectId& id) {
    KvRxDictionary* classes = kvrxClassDictionary();
    auto* roomClass = classes != nullptr ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbAreaRoom")) : nullptr;
    if (roomClass == nullptr) return false;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool room = object->isKindOf(roomClass);
    object->close();
    return room;
}

bool inBuildingPartList(int kind) {
    const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
    return kinds != nullptr && std::find(kinds->begin(), kinds->end(), kind) != kinds->end();
}

void appendKindIds(int kind, KvDbObjectIdArray& out, bool unique) {
    JnDbObjectDatas* list = nullptr;
    if (QzDbObjectIdManager::instance().getObjectIds(kind, list) != Korv::eOk || list == nullptr) return;
    for (int i = 0; i < list->length(); ++i) {
        const KvDbObjectId& id = list->idAt(i);
        if (!unique || !listHas(out, id)) out.append(id);
    }
}

// The classes the user may pick, found once per process.
const std::vector<KvRxClass*>& pickClasses() {
    static const std::vector<KvRxClass*> classes = [] {
        std::list<KvRxClass*> found;
        QzDbDefinesManager::instance().getClassList(0, found, true);
        QzDbDefinesManager::instance().getClassList(1, found, true);
        return std::vector<KvRxClass*>(found.begin(), found.end());
    }();
    return classes;
}

KvDbDatabase* workingDrawing() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

void redraw(const KvDbObjectId& id, int mode) {
    ads_name name;
    if (kvdbGetAdsName(name, id) == Korv::eOk) (void)kvedRedraw(name, mode);
}

// The full path of an object seen through an external reference: the references of the
// enclosing records, the carrier and the object; empty when no carrier opens.
KvDbFullSubentPath xrefPath(const KvDbObjectId& id) {
    KvDbFullSubentPath path;
    const QzXRefObjMap* map = ZevaDbApp::getObjFromXRefsMap();
    auto found = map != nullptr ? map->find(id) : QzXRefObjMap::const_iterator();
    if (map == nullptr || found == map->end()) return path;
    for (INT_PTR e = 0; e < found->second.GetSize(); ++e) {
        const xref* entry = found->second[e];
        if (entry == nullptr) continue;
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, entry->defId, KvDb::kForRead) != Korv::eOk) continue;
        const bool ofDrawing = block->xrefDatabase(true) == id.database();
        block->close();
        KvDbBlockReference* carrier = nullptr;
        if (!ofDrawing || kvdbOpenObject(carrier, entry->refId, KvDb::kForRead) != Korv::eOk) continue;
        carrier->close();
        std::vector<KvDbObjectId> outer;
        const QzArray<xref>& records = ZevaDbApp::getXRefsMap();
        for (INT_PTR h = entry->path.GetSize() - 1; h >= 0; --h)
            for (INT_PTR r = 0; r < records.GetSize(); ++r)
                if (records[r].refHandle == entry->path[h]) {
                    outer.insert(outer.begin(), records[r].refId);
                    break;
                }
        path.objectIds = outer;
        path.objectIds.push_back(entry->refId);
        path.objectIds.push_back(id);
        return path;
    }
    return path;
}

void promptUntilEnter(const CString& prompt) {
    for (;;) {
        wchar_t answer[512] = {0};
        if (kvedGetString(1, prompt.GetString(), answer) != RTNORM || answer[0] == 0) return;
    }
}

// Runs a framework command quietly ("CMDECHO" 0 while it runs).
int quietCommand(resbuf* tokens) {
    resbuf saved = {};
    const bool haveEcho = kvedGetVar(L"CMDECHO", &saved) == RTNORM;
    resbuf off = {};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    (void)kvedSetVar(L"CMDECHO", &off);
    const int rc = kvedCommandS(tokens);
    if (haveEcho) (void)kvedSetVar(L"CMDECHO", &saved);
    return rc;
}

} // namespace

void JnUiGaebDialogManager::collectBuildingPartIds(KvDbObjectIdArray& out) {
    out.setLogicalLength(0);
    if (mMode == kFullSheet) {
        const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
        for (int kind : kinds != nullptr ? *kinds : std::list<int>()) {
            if (kind == kRoomKind) continue;
            appendKindIds(kind, out, true);
            const int styleKind = QzDbDefinesManager::instance().objectStyle(kind);
            if (styleKind != -1) appendKindIds(styleKind, out, false);
        }
        if (ZevaDbVarsGaebExport* vars = ZevaDbVarsGaebExport::get(KvDb::kForRead)) {
            const KvDbObjectIdArray& selection = vars->getExtMatSelection();
            for (int i = 0; i < selection.length(); ++i) {
                const KvDbObjectId& id = selection[i];
                if (!id.isNull() && id.isValid() && !id.isErased() && !listHas(out, id)) out.append(id);
            }
            vars->close();
        }
        return;
    }
    if (mMode == kSelectionSheet) {
        const KvDbObjectIdArray& selected = JnUiOPMExternalMaterials::paletteSelection;
        for (int i = 0; i < selected.length(); ++i)
            if (!isAreaRoom(selected[i])) insertBeside(out, selected[i]);
    } else if (mMode == kBuildingParts && mBuildingPartData != nullptr) {
        for (INT_PTR i = 0; i < mBuildingPartData->GetSize(); ++i)
            insertBeside(out, (*mBuildingPartData)[i].entityId().getId());
    }
    const int listed = out.length();
    for (int i = 0, walked = 0; walked < listed; ++walked) {
        const KvDbObjectId id = out[i];
        if (!inBuildingPartList(QzDbDefinesManager::instance().objectFromKvDbObject(id, true))) {
            out.removeAt(i);
            continue;
        }
        JnDbObjectData style;
        if (QzDbObjectIdManager::instance().getStyleId(id, style) == Korv::eOk && style.styleKind == 0 &&
            !style.styleId.isNull() && !listHas(out, style.styleId))
            out.append(style.styleId);
        ++i;
    }
}

void JnUiGaebDialogManager::collectRoomIds(KvDbObjectIdArray& out) {
    out.setLogicalLength(0);
    if (mMode == kFullSheet) {
        appendKindIds(kRoomKind, out, false);
    } else if (mMode == kSelectionSheet) {
        out = JnUiOPMExternalMaterials::paletteSelection;
        for (int i = out.length() - 1; i >= 0; --i)
            if (!isAreaRoom(out[i])) out.removeAt(i);
    } else if (mMode == kRooms && mRoomData != nullptr) {
        const QzArray<QzQntRoomData>& rooms = mRoomData->rooms();
        for (INT_PTR i = 0; i < rooms.GetSize(); ++i) out.append(rooms[i].room.getId());
    }
}

void JnUiGaebDialogManager::highlightObjects(const KvDbObjectIdArray& ids, bool on) {
    KvDbDatabase* working = workingDrawing();
    bool elsewhere = false;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].database() == working) redraw(ids[i], on ? 3 : 4);
        else elsewhere = true;
    }
    if (!elsewhere) return;
    for (int i = 0; i < ids.length(); ++i) {
        if (ids[i].database() == working) continue;
        const KvDbFullSubentPath path = xrefPath(ids[i]);
        if (!path.objectIds.empty()) (void)kvedHighlightSubentPath(path.objectIds.front(), path, on);
    }
}

void JnUiGaebDialogManager::showObjects(const KvDbObjectIdArray& ids) {
    KvDbObjectIdArray pickFirst;
    if (mMode == kSelectionSheet) {
        resbuf* pick = nullptr;
        resbuf* grips = nullptr;
        if (kvedSSGetFirst(&grips, &pick) == RTNORM && pick != nullptr && pick->restype == RTPICKS) {
            int32_t length = 0;
            (void)kvedSSLength(pick->resval.rlname, &length);
            for (int32_t i = 0; i < length; ++i) {
                ads_name entity;
                KvDbObjectId id;
                if (kvedSSName(pick->resval.rlname, i, entity) == RTNORM && kvdbGetObjectId(id, entity) == Korv::eOk)
                    pickFirst.append(id);
            }
        }
        kvutRelRb(pick);
        kvutRelRb(grips);
        highlightObjects(pickFirst, false);
    }
    highlightObjects(ids, true);
    promptUntilEnter(zeva::gaebui::text(1003));
    highlightObjects(ids, false);
    if (mMode == kSelectionSheet) highlightObjects(pickFirst, true);
}

void JnUiGaebDialogManager::selectObjects(KvDbObjectIdArray& ids) {
    const CString prompt = zeva::gaebui::text(1008);
    for (;;) {
        KvDbObjectIdArray picked;
        const QzUiSelectionText::InForce selectionTexts;
        const int status = qel::selectEntities(prompt.GetString(), pickClasses(), picked);
        if (status == qel::kSelectCancelled) return;
        if (status == qel::kSelectNothing) {
            kvutPrintf(L"\n%s", zeva::gaebui::text(4053).GetString());
            kvedAnswerRefused(zeva::gaebui::text(4053).GetString());
            continue;
        }
        if (status == qel::kSelectDone) {
            ids = picked;
            return;
        }
    }
}

void JnUiGaebDialogManager::isolateObjects(KvDbObjectIdArray ids, CString prompt) {
    ZevaDbApp::pushSuppressNotification(true);
    KvDbObjectId temporary;
    // An empty list isolates an invisible object of its own, so that everything else is hidden.
    if (ids.length() == 0)
        if (KvDbDatabase* db = workingDrawing()) {
            KvDbBlockTableRecord* space = nullptr;
            if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) == Korv::eOk) {
                auto* point = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 0, 0));
                (void)point->setVisibility(1); // invisible
                if (space->appendKvDbEntity(temporary, point) == Korv::eOk) point->close();
                else delete point;
                space->close();
            }
            if (!temporary.isNull()) ids.append(temporary);
        }
    ads_name set = {0, 0};
    bool haveSet = false;
    for (int i = 0; i < ids.length(); ++i) {
        ads_name entity;
        if (kvdbGetAdsName(entity, ids[i]) != Korv::eOk) continue;
        if (!haveSet) {
            (void)kvedSSAdd(entity, nullptr, set);
            haveSet = true;
        } else {
            (void)kvedSSAdd(entity, set, set);
        }
    }
    // The command, the selection set and an Enter that ends the selection.
    resbuf* tokens = kvutBuildList(RTSTR, L"QelIsolateObjects", 0);
    resbuf* picks = kvutNewRb(RTPICKS);
    picks->resval.rlname[0] = set[0];
    picks->resval.rlname[1] = set[1];
    tokens->rbnext = picks;
    picks->rbnext = kvutBuildList(RTSTR, L"", 0);
    (void)quietCommand(tokens);
    kvutRelRb(tokens);
    if (haveSet) kvedSSFree(set);
    ZevaDbApp::popSuppressNotification();

    promptUntilEnter(prompt);

    ZevaDbApp::pushSuppressNotification(true);
    resbuf* show = kvutBuildList(RTSTR, L"QelUnIsolateObjects", 0);
    (void)quietCommand(show);
    kvutRelRb(show);
    if (!temporary.isNull()) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, temporary, KvDb::kForWrite) == Korv::eOk) {
            (void)object->erase();
            object->close();
        }
    }
    ZevaDbApp::popSuppressNotification();
}
