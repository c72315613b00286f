/// \file The planes manager's object kinds and visibility switches: the kind of an entity, the
/// switches per kind (connected and unconnected apart), the data of the visibility dialog and
/// the switches applied to the entities of every layout.
#include <map>
#include <set>

#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMembers.h"

namespace {

// The kinds by exact class name, value = position; the three member kinds share one name and
// are told apart by member type, so only the first of equal names enters the table.
const std::map<std::wstring, ZevaDbPlanesManager::EntityViz>& kindsByName() {
    static const std::map<std::wstring, ZevaDbPlanesManager::EntityViz> table = [] {
        const wchar_t* const names[] = {L"QelDbWall",
                                        L"QelsDbMember",
                                        L"QelsDbMember",
                                        L"QelsDbMember",
                                        L"QelDbDoor",
                                        L"QelDbWindow",
                                        L"QelDbOpening",
                                        L"QelDbStair",
                                        L"QelDbRailing",
                                        L"QelDbMvBlockRef",
                                        L"QelDbMassElem",
                                        L"QelDbSlab",
                                        L"QelDbCurtainWallLayout",
                                        L"QelDbWindowAssembly",
                                        L"ZevaDbAreaRoom",
                                        L"ZevaDbRoomGroup",
                                        L"ZevaDbVB",
                                        L"ZevaDbQuantityId",
                                        L"ZevaDbSurfaceId",
                                        L"QelDbRoof",
                                        L"QelDbRoofSlab",
                                        L"QelDbCurtainWallUnit",
                                        L"QelDbMassGroup",
                                        L"ZevaDbFloorArea",
                                        L"QelDbColumnGrid",
                                        L"QelDbCeilingGrid",
                                        L"QelDbPolygon",
                                        L"KvDbCamera",
                                        L"QelDbDimensionGroup",
                                        L"ZevaDbRoofWindow",
                                        L"QelDbSpace",
                                        L"QelDbZone"};
        std::map<std::wstring, ZevaDbPlanesManager::EntityViz> t;
        for (int i = 0; i < 32; ++i) t.emplace(names[i], static_cast<ZevaDbPlanesManager::EntityViz>(i));
        return t;
    }();
    return table;
}

[[noreturn]] void badVisibilityIndex() { throw "BadVisibilityIndex"; }

size_t bitOf(ZevaDbPlanesManager::EntityViz kind) {
    const auto bit = static_cast<size_t>(static_cast<unsigned>(kind));
    if (bit >= ZevaDbPlanesManager::kVisibilityBits) badVisibilityIndex();
    return bit;
}

// Each entity of the drawing's layouts opened for read in turn.
template <class F>
void forEachEntityOf(const KvArray<KvDbObjectId>& blocks, F f) {
    for (int b = 0; b < blocks.length(); ++b) {
        KvDbBlockTableRecord* block = nullptr;
        if (kvdbOpenObject(block, blocks[b], KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectIdArray ids = block->entityIds();
        block->close();
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            f(entity);
            entity->close();
        }
    }
}

} // namespace

bool ZevaDbPlanesManager::isVolumeRoomPart(const KvDbEntity* entity) {
    if (entity == nullptr) return false;
    const KvRxClass* cls = entity->isA();
    if (cls == QelDbMassElem::desc()) return QzDbDefinesManager::isVolumeRoom(QelDbGeo::cast(entity), true);
    if (cls == QelDbMassGroup::desc()) return !QzDbDefinesManager::isVolumeRoom(QelDbGeo::cast(entity), true);
    return false;
}

bool ZevaDbPlanesManager::getVizFlagFor(const KvDbEntity* entity, EntityViz& kind) {
    if (entity == nullptr || entity->isA() == nullptr) return false;
    const KvRxClass* cls = entity->isA();
    if (cls == QelsDbMember::desc()) {
        const int type = QelsDbMember::cast(entity)->memberType();
        kind = type == QelsDbMember::kColumn ? kColumn : type == QelsDbMember::kBeam ? kBeam : kBrace;
        return true;
    }
    if (cls == QelDbMassGroup::desc()) {
        if (!QzDbDefinesManager::isVolumeRoom(QelDbGeo::cast(entity), true)) return false;
        kind = kVolumeRoomGroup;
        return true;
    }
    const auto& table = kindsByName();
    auto it = table.find(cls->name());
    if (it == table.end()) return false;
    kind = it->second;
    return true;
}

bool ZevaDbPlanesManager::getVizFlagFor(const KvDbObjectId& id, EntityViz& kind) {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool known = getVizFlagFor(entity, kind);
    entity->close();
    return known;
}

bool ZevaDbPlanesManager::isVisible(EntityViz kind) const {
    assertReadEnabled();
    return mVisible.test(bitOf(kind));
}

bool ZevaDbPlanesManager::isUnconnectedVisible(EntityViz kind) const {
    assertReadEnabled();
    return mUnconnectedVisible.test(bitOf(kind));
}

void ZevaDbPlanesManager::setVisible(EntityViz kind, bool visible) {
    assertWriteEnabled();
    mVisible.set(bitOf(kind), visible);
}

void ZevaDbPlanesManager::setUnconnectedVisible(EntityViz kind, bool visible) {
    assertWriteEnabled();
    mUnconnectedVisible.set(bitOf(kind), visible);
}

void ZevaDbPlanesManager::setVisible(KvRxClass* cls, bool visible) {
    assertWriteEnabled();
    if (cls == nullptr) throw "NULLclass";
    // The kind of the class's objects, from a temporary instance.
    KvRxObject* made = cls->create();
    EntityViz kind = kWall;
    const bool known = getVizFlagFor(KvDbEntity::cast(made), kind);
    delete made;
    if (!known) return;
    setVisible(kind, visible);
    setUnconnectedVisible(kind, visible);
}

Korv::ErrorStatus ZevaDbPlanesManager::isVisible(const KvDbEntity* entity, bool& visible) const {
    assertReadEnabled();
    EntityViz kind = kWall;
    if (!getVizFlagFor(entity, kind)) return Korv::eNotApplicable;
    bool viaAnchor = false;
    visible = isConnected(entity, viaAnchor) ? isVisible(kind) : isUnconnectedVisible(kind);
    return Korv::eOk;
}

bool ZevaDbPlanesManager::isVisible(const KvDbObjectId& id) const {
    KvDbEntity* entity = nullptr;
    if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return true;
    bool visible = true;
    if (isVisible(entity, visible) != Korv::eOk) visible = true;
    entity->close();
    return visible;
}

void ZevaDbPlanesManager::getLayoutBlocks(KvArray<KvDbObjectId>& out, KvDbDatabase* db) {
    out.removeAll();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it, true, true) == Korv::eOk && it != nullptr) {
        for (; !it->done(); it->step(true, true)) {
            KvDbObjectId id;
            KvDbBlockTableRecord* block = nullptr;
            if (it->getRecordId(id) != Korv::eOk || kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
            if (block->isLayout() && !block->isFromExternalReference()) out.append(id);
            block->close();
        }
        delete it;
    }
    table->close();
}

void ZevaDbPlanesManager::getVisibilityData(JnVizData& data) const {
    assertReadEnabled();
    KvDbDatabase* db = database();
    const wchar_t* path = nullptr;
    data.drawingPath = db != nullptr && db->getFilename(path) == Korv::eOk && path != nullptr ? path : L"";
    std::wstring name = data.drawingPath;
    if (size_t slash = name.rfind(L'\\'); slash != std::wstring::npos) name = name.substr(slash + 1);
    if (size_t dot = name.rfind(L'.'); dot != std::wstring::npos) name = name.substr(0, dot);
    data.drawingName = name;
    data.currentDrawing =
        db != nullptr && kvdbHostApplicationServices() && kvdbHostApplicationServices()->workingDatabase() == db;

    std::set<EntityViz> connected, unconnected;
    KvArray<KvDbObjectId> blocks;
    getLayoutBlocks(blocks, db);
    forEachEntityOf(blocks, [&](KvDbEntity* entity) {
        EntityViz kind = kWall;
        if (isVolumeRoomPart(entity) || !getVizFlagFor(entity, kind)) return;
        bool viaAnchor = false;
        (isConnected(entity->objectId(), viaAnchor) ? connected : unconnected).insert(kind);
    });
    data.connected.clear();
    data.unconnected.clear();
    for (EntityViz kind : connected) data.connected.emplace_back(kind, isVisible(kind));
    for (EntityViz kind : unconnected) data.unconnected.emplace_back(kind, isUnconnectedVisible(kind));
}

void ZevaDbPlanesManager::setVisibilityData(const JnVizData& data) {
    assertWriteEnabled();
    for (const auto& [kind, visible] : data.connected) setVisible(kind, visible);
    for (const auto& [kind, visible] : data.unconnected) setUnconnectedVisible(kind, visible);
}

void ZevaDbPlanesManager::refreshVisibility(KvDbEntity* entity) const {
    assertReadEnabled();
    bool visible = true;
    if (entity == nullptr || isVolumeRoomPart(entity) || isVisible(entity, visible) != Korv::eOk) return;
    const int wanted = visible ? 0 : 1;
    if (entity->visibility() == wanted) return;
    const bool wasWritable = entity->isWriteEnabled();
    if (!wasWritable && entity->upgradeOpen() != Korv::eOk) return;
    (void)entity->setVisibility(wanted, true);
    if (!wasWritable) entity->downgradeOpen();
}

void ZevaDbPlanesManager::refreshVisibility() const {
    assertReadEnabled();
    KvArray<KvDbObjectId> blocks;
    getLayoutBlocks(blocks, database());
    forEachEntityOf(blocks, [&](KvDbEntity* entity) { refreshVisibility(entity); });
}
