/// \file The entity update manager.
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"

#include <cmath>
#include <memory>

#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"

namespace {
std::unique_ptr<JnDbEntityUpdateManager> gUpdateManager;
bool gActive = false;
} // namespace

JnDbEntityUpdateManager::~JnDbEntityUpdateManager() = default;

JnDbEntityUpdateManager& JnDbEntityUpdateManager::instance() {
    if (!gUpdateManager) gUpdateManager.reset(new JnDbEntityUpdateManager);
    return *gUpdateManager;
}

void JnDbEntityUpdateManager::killInstance() {
    gUpdateManager.reset();
    gActive = false;
}

void JnDbEntityUpdateManager::setActive() { gActive = true; }
bool JnDbEntityUpdateManager::isActive() { return gActive; }

void JnDbEntityUpdateManager::append(const KvDbObjectId& id, int version) {
    if (!gActive) return;
    for (auto it = mPending.begin(); it != mPending.end();)
        it = it->first.isValid() ? std::next(it) : mPending.erase(it);
    mPending.emplace(id, version);
}

Korv::ErrorStatus JnDbEntityUpdateManager::updateEntities() {
    mRecalculated = 0;
    if (mPending.empty()) return Korv::eOk;
    std::vector<std::wstring> stories;
    // The answer only tells host stories from the stories file's; the names are the list.
    (void)JnDbAreaStoryManager::instance().getStories(stories, false);
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    (void)unlockLayers(true, db);
    for (const auto& entry : mPending) {
        if (!entry.first.isValid()) continue;
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, entry.first, KvDb::kForRead) != Korv::eOk) continue;
        // Only area rooms are refreshed: one whose stored dissection no longer covers its
        // outline is dissected and recalculated anew; one that matches is left alone.
        bool stale = false;
        if (obj->isA() == ZevaDbAreaRoom::desc()) {
            const auto* room = static_cast<const ZevaDbAreaRoom*>(obj);
            stale = std::fabs(std::fabs(room->profile().area()) - std::fabs(room->dissectProfile().area())) > 1e-6;
        }
        obj->close();
        if (!stale) continue;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, entry.first, KvDb::kForWrite) != Korv::eOk) continue;
        const QelGeProfile outline(room->profile());
        room->setProfile(outline);
        JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
        JnDbAreaRoomData data;
        if (manager.readRoomData(room, data) == Korv::eOk && manager.writeRoomData(room, data) == Korv::eOk)
            ++mRecalculated;
        room->close();
    }
    (void)unlockLayers(false, db);
    return Korv::eOk;
}

Korv::ErrorStatus JnDbEntityUpdateManager::unlockLayers(bool unlock, KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    KvDbLayerTable* table = nullptr;
    Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    if (unlock) {
        mThawed.clear();
        mUnlocked.clear();
        KvDbSymbolTableIterator* it = nullptr;
        if ((es = table->newIterator(it)) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbObjectId id;
                if (it->getRecordId(id) != Korv::eOk || id.isErased()) continue;
                KvDbLayerTableRecord* layer = nullptr;
                if ((es = kvdbOpenObject(layer, id, KvDb::kForWrite)) != Korv::eOk) continue;
                std::wstring name;
                // The name of a record open for write.
                (void)layer->getName(name);
                if (layer->isFrozen()) {
                    mThawed.push_back(name);
                    es = layer->setIsFrozen(false);
                }
                if (layer->isLocked()) {
                    mUnlocked.push_back(name);
                    layer->setIsLocked(false);
                }
                layer->close();
            }
            delete it;
        }
    } else {
        for (const std::wstring& name : mThawed) {
            KvDbLayerTableRecord* layer = nullptr;
            if (table->getAt(name.c_str(), layer, KvDb::kForWrite) != Korv::eOk) continue;
            es = layer->setIsFrozen(true);
            layer->close();
        }
        for (const std::wstring& name : mUnlocked) {
            if (name == L"0") continue; // the zero layer stays unlocked
            KvDbLayerTableRecord* layer = nullptr;
            if (table->getAt(name.c_str(), layer, KvDb::kForWrite) != Korv::eOk) continue;
            layer->setIsLocked(true);
            layer->close();
        }
        mThawed.clear();
        mUnlocked.clear();
    }
    table->close();
    return es;
}
