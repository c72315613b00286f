/// \file The areas reactor around host commands.
#include "ZevaAreasUi/QzUiAreasReactor.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <vector>

#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbIdMapping.h"

namespace {

// The size of the external-reference map at the previous command start.
int gLastXRefMapSize = 0;

bool isOneOf(const wchar_t* name, std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* n : names)
        if (std::wcscmp(name, n) == 0) return true;
    return false;
}

} // namespace

QzUiAreasReactor::~QzUiAreasReactor() = default;

void QzUiAreasReactor::commandWillStart(const wchar_t* name) {
    if (name == nullptr) return;
    if (std::wcscmp(name, L"OPEN") == 0) JnDbEntityUpdateManager::setActive();
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(true);
        app->pushCommand(CString(name));
        app->setNeedUpdateBeforeDraw(true);
        gLastXRefMapSize = static_cast<int>(ZevaDbApp::getXRefsMap().GetSize());
    }
}

void QzUiAreasReactor::commandEnded(const wchar_t* name) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if (app == nullptr || name == nullptr) return;
    if (isOneOf(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE", L"UNDO", L"_UNDO", L"U",
                       L"_U", L"ERASE", L"COPY", L"MIRROR", L"QSAVE", L"SAVEAS", L"SAVE"})) {
        if (std::wcscmp(name, L"XATTACH") != 0) ZevaDbApp::updateXRefsData();
        if (isOneOf(name, {L"External References", L"-XREF", L"XATTACH", L"REFCLOSE"})) app->updateXRefIds();
    }
    if (isOneOf(name, {L"ZEVA_BPQUANTITIES", L"ZEVA_ROOMQUANTITIES", L"ZEVA_XML_OUTPUT"}))
        app->saveXRefQntIds();
    (void)app->updateAreas();
    app->popCommand();
    app->setNeedUpdateBeforeDraw(true);
}

// A cancelled or failed command recalculates nothing.
void QzUiAreasReactor::stopCommand() {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp()) {
        app->setCommand(false);
        app->popCommand();
        app->setNeedUpdateBeforeDraw(true);
    }
}

void QzUiAreasReactor::commandCancelled(const wchar_t*) { stopCommand(); }
void QzUiAreasReactor::commandFailed(const wchar_t*) { stopCommand(); }
void QzUiAreasReactor::modelessOperationWillStart(const wchar_t* context) { commandWillStart(context); }
void QzUiAreasReactor::modelessOperationEnded(const wchar_t* context) { commandEnded(context); }

namespace {

// A group's member list with its entries pointed at copies: an entry whose room
// opens keeps it (its handle refreshed); an entry that names a copied room by
// handle (or, with `byId`, by id) takes the copy.
bool rebuildMembers(ZevaDbRoomGroup* group, const std::map<KvDbObjectId, KvDbObjectId>& copies, bool byId) {
    QzArray<JnDbAreaRoomGroupData::SubRoom> members;
    members.Copy(group->subRooms());
    bool changed = false;
    for (INT_PTR i = 0; i < members.GetSize(); ++i) {
        JnDbAreaRoomGroupData::SubRoom& m = members[i];
        auto hit = copies.end();
        if (byId) {
            hit = copies.find(m.roomId);
        } else {
            ZevaDbAreaRoom* room = nullptr;
            if (!m.roomId.isNull() && ZevaDbAreaRoom::open(room, m.roomId, KvDb::kForRead) == Korv::eOk) {
                if (!room->objectId().handle().isNull() && m.handle != room->objectId().handle()) {
                    m.handle = room->objectId().handle();
                    changed = true;
                }
                room->close();
                continue;
            }
            if (!m.roomId.isNull() || m.handle.isNull()) continue;
            for (auto it = copies.begin(); it != copies.end(); ++it)
                if (it->first.handle() == m.handle) hit = it;
        }
        if (hit == copies.end()) continue;
        m.roomId = hit->second;
        m.handle = hit->second.handle();
        if (hit->second.database() == group->database()) {
            m.xrefId = KvDbObjectId();
            m.xrefHandle = KvDbHandle();
            m.refPath.RemoveAll();
        }
        changed = true;
    }
    if (changed && group->upgradeOpen() == Korv::eOk) group->setSubRooms(members);
    return changed;
}

} // namespace

void QzUiAreasReactor::endDeepClone(KvDbIdMapping& idMap) {
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    if ((app != nullptr && app->pickCommand() == L"QELRENOVATION") ||
        idMap.deepCloneContext() == KvDb::kDcWblkObjects)
        return;
    std::map<KvDbObjectId, KvDbObjectId> copies;
    std::vector<KvDbObjectId> rooms, groups;
    for (const auto& entry : idMap.pairs()) {
        const KvDbIdPair& pair = entry.second;
        if (!pair.isCloned() || !pair.isPrimary()) continue;
        KvDbObject* source = nullptr;
        if (kvdbOpenObject(source, pair.key(), KvDb::kForRead) != Korv::eOk) continue;
        const bool isRoom = ZevaDbAreaRoom::cast(source) != nullptr,
                   isGroup = ZevaDbRoomGroup::cast(source) != nullptr;
        source->close();
        if (isRoom) rooms.push_back(pair.value());
        if (isGroup) groups.push_back(pair.value());
        if (isRoom || isGroup) copies[pair.key()] = pair.value();
    }
    for (const KvDbObjectId& id : groups) {
        ZevaDbRoomGroup* group = nullptr;
        if (ZevaDbRoomGroup::open(group, id, KvDb::kForRead) != Korv::eOk) continue;
        (void)rebuildMembers(group, copies, false);
        group->close();
    }
    if (idMap.deepCloneContext() == KvDb::kDcExplode) {
        KvArray<KvDbObjectId> all;
        QzDbCacheManager::instance().getObjectsOfType(ZevaDbRoomGroup::desc(), true, true, true, false, false,
                                                      all);
        for (int i = 0; i < all.length(); ++i) {
            if (std::find(groups.begin(), groups.end(), all[i]) != groups.end()) continue;
            ZevaDbRoomGroup* group = nullptr;
            if (ZevaDbRoomGroup::open(group, all[i], KvDb::kForRead) != Korv::eOk) continue;
            (void)rebuildMembers(group, copies, true);
            group->close();
        }
    }
    for (const KvDbObjectId& id : rooms) (void)JnDbQuantityIdManager::instance().updateSurfaceIdsOfRoom(id);
}

void QzUiAreasReactor::xrefSubcommandAttachItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::xrefSubcommandOverlayItem(KvDbDatabase*, int activity, const wchar_t*) {
    if (activity == 4) ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::xrefSubcommandDetachItem(KvDbDatabase*, int activity, KvDbObjectId) {
    if (activity == 3) ZevaDbApp::updateXRefsData();
}

void QzUiAreasReactor::documentBecameCurrent(KvApDocument*) {
    if (ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp())
        (void)app->updateFreeAttrIndexesLists(false);
    JnDbAreaRoomGroupManager::instance().updateAllRoomGroups(false);
}
