/// \file Where area rooms sit in a drawing: the text style of their stamps
/// and their place at the bottom of their block's draw order.
#include "core/UndoPause.h"
#include "ZevaQuantitiesDb/ZevaRoomTextStyle.h"

#include <cwchar>
#include <memory>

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
        (void)defaults.getDouble(L"Height", h, formatHeight(h));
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
                (void)settings.setString(L"FileName", file);
            settings.setMeasurementDep(true);
            if (style != nullptr) (void)settings.setDouble(L"Height", style->textSize());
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
        (void)settings.setString(L"FileName", kFallbackFont);
    }
    settings.setMeasurementDep(true);
    double size = h;
    (void)settings.getDouble(L"Height", size, formatHeight(h));
    style->setTextSize(size);
    if (table->add(style.get()) == Korv::eOk) style.release()->close();
    table->close();
}

bool JnDbAreaRoomDataManagerImp::moveToBottom(KvDbEntity* object) {
    if (object == nullptr) return false;
    const KvDbObjectId ownerId = object->ownerId();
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
    KvDbSortentsTable* table = nullptr;
    KvDbObject* entry = nullptr;
    if (dict->getAt(KvDbSortentsTable::dictionaryKey(), entry, KvDb::kForWrite) == Korv::eOk) {
        table = KvDbSortentsTable::cast(entry);
        if (table == nullptr) {
            entry->close();
            dict->close();
            return false;
        }
    } else {
        if (dict->upgradeOpen() != Korv::eOk) {
            dict->close();
            return false;
        }
        auto made = std::make_unique<KvDbSortentsTable>();
        if (dict->setAt(KvDbSortentsTable::dictionaryKey(), made.get()) != Korv::eOk) {
            dict->close();
            return false;
        }
        table = made.release();
        table->setBlockId(ownerId);
    }
    dict->close();

    if (kvdbOpenObject(block, ownerId, KvDb::kForRead) != Korv::eOk) {
        table->close();
        return false;
    }
    const KvDbObjectIdArray entities = block->entityIds();
    block->close();
    // Multi-view blocks keep their place (the class exists only where the
    // framework provides it).
    const KvRxClass* multiViewClass = kvrxFindKvRxClass(L"QelDbMvBlockRef");
    KvDbObjectIdArray above;
    for (int i = 0; i < entities.length(); ++i) {
        const KvDbObjectId& id = entities[i];
        if (id == object->objectId() || id.isErased()) continue;
        KvDbObject* other = nullptr;
        // The object itself is open already; others must open to be looked at.
        if (kvdbOpenObject(other, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool frameworkObject = QelDbGeo::cast(other) != nullptr;
        const bool multiViewBlock = multiViewClass != nullptr && other->isKindOf(multiViewClass);
        other->close();
        if (frameworkObject && !multiViewBlock) above.append(id);
    }
    bool done = true;
    if (!above.isEmpty()) done = table->moveAbove(above, object->objectId()) == Korv::eOk;
    table->close();
    return done;
}
