/// \file Where area rooms sit in a drawing: the text style of their stamps
/// and their place at the bottom of their block's draw order.
#include "core/UndoPause.h"
#include "ZevaQuantitiesDb/ZevaRoomTextStyle.h"

#include <cwchar>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/ZevaQntDrawing.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSortentsTable.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelUnit.h"

namespace {

constexpr const wchar_t* kTextSection = L"AreaRoom\\Text";
constexpr const wchar_t* kStylesSection = L"AreaRoom\\TextStyles\\";
constexpr const wchar_t* kFallbackFont = L"txt.shx";

CString formatHeight(double h) {
    CString text;
    text.Format(L"%f", h);
    return text;
}

} // namespace

void ensureRoomTextStyle(KvDbObjectId& styleId) {
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return;
    CString name;
    {
        QzRegistry_ settings(kTextSection, KvDb::kForRead, L"", false);
        if (!settings.getString(L"TextStyle", name, L"TrelvoAR") || name.IsEmpty()) name = L"TrelvoAR";
    }
    KvDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return;
    if (!table->has(name.GetString())) {
        table->close();
        makeRoomTextStyle(name, 200.0, L"Arial.ttf");
        if (db->getTextStyleTable(table, KvDb::kForRead) != Korv::eOk) return;
    }
    KvDbObjectId id;
    if (table->getAt(name.GetString(), id, false) == Korv::eOk) styleId = id;
    table->close();
}

void makeRoomTextStyle(const CString& name, double height, const CString& font) {
    if (name.IsEmpty()) return;
    KvDbDatabase* db = zq::workingDrawing();
    if (db == nullptr) return;
    const CString section = CString(kStylesSection) + name;
    const int unit = QelUnit::linearUnitOf(db);
    const bool imperial = unit == QelUnit::kFoot || unit == QelUnit::kInch;
    double h = imperial ? height / 25.4 : height;
    {
        QzRegistry_ defaults(section, KvDb::kForRead, L"", false);
        defaults.getDouble(L"Height", h, formatHeight(h));
    }
    zq::UndoPause undo(db);
    KvDbTextStyleTable* table = nullptr;
    if (db->getTextStyleTable(table, KvDb::kForWrite) != Korv::eOk) return;
    QzRegistry_ settings(section, KvDb::kForWrite, L"", false);
    if (table->has(name.GetString())) {
        KvDbSymbolTableRecord* record = nullptr;
        if (table->getAt(name.GetString(), record, KvDb::kForRead) == Korv::eOk) {
            auto* style = KvDbTextStyleTableRecord::cast(record);
            const wchar_t* file = nullptr;
            if (style != nullptr && style->fileName(file) == Korv::eOk && file != nullptr)
                zeva::remembered(settings.setString(L"FileName", file));
            settings.setMeasurementDep(true);
            if (style != nullptr) zeva::remembered(settings.setDouble(L"Height", style->textSize()));
            record->close();
        }
        table->close();
        return;
    }
    auto style = std::make_unique<KvDbTextStyleTableRecord>();
    CString fontFile = font.IsEmpty() ? CString(kFallbackFont) : font;
    CString stored;
    if (settings.getString(L"FileName", stored) && !stored.IsEmpty()) fontFile = stored;
    if (style->setName(name.GetString()) != Korv::eOk) {
        table->close();
        return;
    }
    if (style->setFileName(fontFile.GetString()) != Korv::eOk) {
        (void)style->setFileName(kFallbackFont);
        zeva::remembered(settings.setString(L"FileName", kFallbackFont));
    }
    settings.setMeasurementDep(true);
    double size = h;
    settings.getDouble(L"Height", size, formatHeight(h));
    style->setTextSize(size);
    if (table->add(style.get()) == Korv::eOk) style.release()->close();
    table->close();
}

namespace {
// The draw order table of a block, made (with the block's extension dictionary) where
// missing. With `table` it comes open for write; without, a table found is left as it is
// and one just made is closed.
bool sortentsTable(const KvDbObjectId& ownerId, KvDbSortentsTable** table) {
    KvDbBlockTableRecord* block = nullptr;
    if (ownerId.isNull() || kvdbOpenObject(block, ownerId, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectId dictId = block->extensionDictionary();
    if (dictId.isNull()) {
        if (block->upgradeOpen() != Korv::eOk || block->createExtensionDictionary() != Korv::eOk) {
            block->close();
            return false;
        }
        dictId = block->extensionDictionary();
        if (dictId.isNull()) {
            block->close();
            return false;
        }
    }
    block->close();

    KvDbDictionary* dict = nullptr;
    if (kvdbOpenObject(dict, dictId, KvDb::kForRead) != Korv::eOk) return false;
    KvDbObject* entry = nullptr;
    if (dict->getAt(KvDbSortentsTable::dictionaryKey(), entry, table != nullptr ? KvDb::kForWrite : KvDb::kForRead) ==
        Korv::eOk) {
        dict->close();
        KvDbSortentsTable* found = KvDbSortentsTable::cast(entry);
        if (found == nullptr || table == nullptr) {
            entry->close();
            return found != nullptr;
        }
        *table = found;
        return true;
    }
    if (dict->upgradeOpen() != Korv::eOk) {
        dict->close();
        return false;
    }
    auto made = std::make_unique<KvDbSortentsTable>();
    if (dict->setAt(KvDbSortentsTable::dictionaryKey(), made.get()) != Korv::eOk) {
        dict->close();
        return false;
    }
    KvDbSortentsTable* const madeTable = made.release();
    madeTable->setBlockId(ownerId);
    dict->close();
    if (table != nullptr) *table = madeTable;
    else madeTable->close();
    return true;
}

// A framework object rooms go below: host framework geometry other than a multi-view
// block reference (the class exists only where the framework provides it). An object
// that does not open is none.
bool isFramework(const KvDbObjectId& id, const KvRxClass* multiViewClass) {
    KvDbObject* other = nullptr;
    if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) return false;
    const bool framework =
        QelDbGeo::cast(other) != nullptr && (multiViewClass == nullptr || !other->isKindOf(multiViewClass));
    other->close();
    return framework;
}

// Whether the entity is the last one of its block that is not erased.
bool lastOfBlock(const KvDbEntity* entity) {
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, entity->ownerId(), KvDb::kForRead) != Korv::eOk) return false;
    const std::vector<KvDbObjectId>& owned = block->ownedEntities();
    auto it = owned.rbegin();
    while (it != owned.rend() && it->isErased()) ++it;
    const bool last = it != owned.rend() && *it == entity->objectId();
    block->close();
    return last;
}
} // namespace

bool JnDbAreaRoomDataManagerImp::moveToBottom(KvDbEntity* object) {
    if (object == nullptr) return false;
    const KvDbObjectId ownerId = object->ownerId();
    KvDbSortentsTable* table = nullptr;
    if (!sortentsTable(ownerId, &table)) return false;

    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, ownerId, KvDb::kForRead) != Korv::eOk) {
        table->close();
        return false;
    }
    const KvDbObjectIdArray entities = block->entityIds();
    block->close();
    // Multi-view blocks keep their place.
    const KvRxClass* multiViewClass = kvrxFindKvRxClass(L"QelDbMvBlockRef");
    KvDbObjectIdArray above;
    for (int i = 0; i < entities.length(); ++i) {
        const KvDbObjectId& id = entities[i];
        // The object itself is open already; others must open to be looked at.
        if (id == object->objectId() || id.isErased()) continue;
        if (isFramework(id, multiViewClass)) above.append(id);
    }
    bool done = true;
    if (!above.isEmpty()) done = table->moveAbove(above, object->objectId()) == Korv::eOk;
    table->close();
    return done;
}

JnDbBottomMoves::~JnDbBottomMoves() { (void)flush(); }

bool JnDbBottomMoves::add(KvDbEntity* room) {
    if (room == nullptr) return false;
    if (!mHeld.empty() && room->ownerId() != mBlock) (void)flush();
    // A room something was appended after, or one that is no framework object (which the
    // rooms after it would not move), moves at once.
    if (QelDbGeo::cast(room) == nullptr || !lastOfBlock(room)) {
        (void)flush();
        return JnDbAreaRoomManager::instance().moveToBottom(room);
    }
    if (!sortentsTable(room->ownerId(), nullptr)) return false;
    mBlock = room->ownerId();
    mHeld.push_back(room->objectId());
    return true;
}

bool JnDbBottomMoves::flush() {
    if (mHeld.empty()) return true;
    std::vector<KvDbObjectId> rooms;
    rooms.swap(mHeld);
    KvDbSortentsTable* table = nullptr;
    if (!sortentsTable(mBlock, &table)) return false;
    KvDbObjectIdArray order;
    if (table->getFullDrawOrder(order) != Korv::eOk) {
        table->close();
        return false;
    }
    // The order the moves one by one leave: each room goes below the framework objects
    // before it, the rooms before it among them, so that the other objects keep their
    // order, the rooms follow them newest first, and then the framework objects in the
    // order they stood in. Entities appended after the last room stay unlisted.
    std::unordered_map<KvDbObjectId, size_t> heldAt;
    for (size_t i = 0; i < rooms.size(); ++i) heldAt.emplace(rooms[i], i);
    const KvRxClass* multiViewClass = kvrxFindKvRxClass(L"QelDbMvBlockRef");
    KvDbObjectIdArray others, framework;
    size_t seen = 0;
    bool moved = rooms.size() > 1;
    for (int i = 0; i < order.length() && seen < rooms.size(); ++i) {
        const auto held = heldAt.find(order[i]);
        if (held != heldAt.end()) {
            if (held->second != seen) break; // rooms out of their order: not as held back
            ++seen;
            continue;
        }
        if (isFramework(order[i], multiViewClass)) {
            framework.append(order[i]);
            moved = true;
        } else {
            others.append(order[i]);
        }
    }
    bool done = seen == rooms.size();
    if (done && moved) {
        for (auto r = rooms.rbegin(); r != rooms.rend(); ++r) others.append(*r);
        others.append(framework);
        done = table->setRelativeDrawOrder(others) == Korv::eOk;
    }
    table->close();
    return done;
}
