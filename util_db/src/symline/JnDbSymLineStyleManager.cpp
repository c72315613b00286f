/// \file The styles of the working drawing by name, the scan for symbol lines that use one,
/// their redraw and the collector of a block's entities of one class.
#include <memory>

#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

std::unique_ptr<JnDbSymLineStyleManager>& holder() {
    static std::unique_ptr<JnDbSymLineStyleManager> manager;
    return manager;
}

// The style of that name in the dictionary: 0 and its id, 22 when missing.
Korv::ErrorStatus lookUp(const ZevaDictSymLineStyle& dict, const wchar_t* name, KvDbObjectId& id) {
    id = dict.getAt(name != nullptr ? name : L"");
    return id.isNull() ? Korv::eKeyAbsent : Korv::eOk;
}

// The model-space symbol lines of the working drawing; false when the block table does not open.
bool modelSpaceSymLines(KvArray<KvDbObjectId>& ids) {
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return false;
    KvDbBlockTable* table = nullptr;
    if (kvdbOpenObject(table, db->blockTableId(), KvDb::kForRead) != Korv::eOk) return false;
    KvDbObjectId modelSpace;
    // Every drawing has its model space.
    (void)table->getAt(L"*Model_Space", modelSpace);
    table->close();
    // Its status is the last entity's open; the lines that opened are listed.
    (void)JnDbSymLineStyleManager::getEntityIds(modelSpace, ZevaDbSymLine::desc(), ids);
    return true;
}

} // namespace

JnDbSymLineStyleManager* JnDbSymLineStyleManager::instance() {
    if (!holder()) holder().reset(new JnDbSymLineStyleManager);
    return holder().get();
}

void JnDbSymLineStyleManager::killInstance() { holder().reset(); }

Korv::ErrorStatus JnDbSymLineStyleManager::getStyleId(const CString& name, KvDbObjectId& id) {
    id = KvDbObjectId();
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return Korv::eBadInput;
    ZevaDictSymLineStyle dict(db);
    if (!dict.isUsable()) return Korv::eBadInput;
    return lookUp(dict, name.GetString(), id);
}

Korv::ErrorStatus JnDbSymLineStyleManager::getStyleData(const wchar_t* name, JnDbSymLineStyleData& data) {
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getStyleId(name, id); es != Korv::eOk) return es;
    ZevaDbSymLineStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbSymLineStyle::open(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    data = style->styleData();
    data.mName = name;
    return style->close();
}

Korv::ErrorStatus JnDbSymLineStyleManager::getStyleData(const KvDbObjectId& id, JnDbSymLineStyleData& data) {
    ZevaDbSymLineStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbSymLineStyle::open(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    data = style->styleData();
    if (data.mName.IsEmpty()) data.mName = QelDict::standardEntryName();
    return style->close();
}

Korv::ErrorStatus JnDbSymLineStyleManager::getStyleName(const KvDbObjectId& id, CString& name) {
    name = L"";
    ZevaDbSymLineStyle* style = nullptr;
    const Korv::ErrorStatus es = ZevaDbSymLineStyle::open(style, id, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    name = style->styleData().mName;
    (void)style->close();
    return es;
}

Korv::ErrorStatus JnDbSymLineStyleManager::applyStyleData(const wchar_t* name, const JnDbSymLineStyleData& data) {
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getStyleId(name, id); es != Korv::eOk) return es;
    ZevaDbSymLineStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbSymLineStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    style->setExtDescription(QelRmCString(data.mDescription.GetString()));
    style->setStyleData(data);
    return style->close();
}

Korv::ErrorStatus JnDbSymLineStyleManager::deleteStyle(const wchar_t* name) {
    KvDbObjectId id;
    if (Korv::ErrorStatus es = getStyleId(name, id); es != Korv::eOk) return es;
    if (isStyleUsed(id)) return zu::kStyleInUse;
    ZevaDbSymLineStyle* style = nullptr;
    if (Korv::ErrorStatus es = ZevaDbSymLineStyle::open(style, id, KvDb::kForWrite); es != Korv::eOk) return es;
    // The user asked for the style to go: a refused erase is the answer.
    const Korv::ErrorStatus es = style->erase();
    const Korv::ErrorStatus closed = style->close();
    return es != Korv::eOk ? es : closed;
}

bool JnDbSymLineStyleManager::createStyle(const JnDbSymLineStyleData& data, KvDbObjectId& id) {
    id = KvDbObjectId();
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return false;
    ZevaDictSymLineStyle dict(db);
    if (!dict.isUsable()) return false;
    const JnDbSymLineStyleData copy = data;
    const Korv::ErrorStatus found = lookUp(dict, copy.mName.GetString(), id);
    if (found == Korv::eOk) return false;
    // Any look-up failure but a missing name creates nothing.
    if (found != Korv::eKeyAbsent) {
        id = KvDbObjectId();
        return false;
    }
    auto* record = new ZevaDbSymLineStyle;
    if (dict.addNewRecord(copy.mName.GetString(), record, id) != Korv::eOk) {
        delete record;
        id = KvDbObjectId();
        return false;
    }
    ZevaDbSymLineStyle* style = nullptr;
    if (ZevaDbSymLineStyle::open(style, id, KvDb::kForWrite) != Korv::eOk) return false;
    (void)style->close();
    return applyStyleData(copy.mName.GetString(), copy) == Korv::eOk;
}

Korv::ErrorStatus JnDbSymLineStyleManager::getRecordList(QelStrObjIdList& list) const {
    list.removeAll();
    KvDbDatabase* db = zu::workingDrawing();
    if (db == nullptr) return Korv::eBadInput;
    ZevaDictSymLineStyle dict(db);
    if (!dict.isUsable()) return Korv::eBadInput;
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    const Korv::ErrorStatus es = dict.getNameList(names, ids);
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(ids.length()); ++i)
        list.append(names[i].c_str(), ids[static_cast<int>(i)]);
    return es;
}

Korv::ErrorStatus JnDbSymLineStyleManager::getEntityIds(const KvDbObjectId& blockId, const KvRxClass* cls,
                                                        KvArray<KvDbObjectId>& ids) {
    if (blockId.isNull()) return Korv::eBadInput;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, blockId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
    KvDbBlockTableRecord* block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) {
        object->close();
        return Korv::eBadInput;
    }
    const KvDbObjectIdArray members = block->entityIds();
    block->close();
    Korv::ErrorStatus last = Korv::eOk;
    for (const KvDbObjectId& id : members) {
        KvDbEntity* entity = nullptr;
        last = kvdbOpenObject(entity, id, KvDb::kForRead);
        if (last != Korv::eOk) continue;
        if (entity->isKindOf(cls)) ids.append(id);
        entity->close();
    }
    return last;
}

bool JnDbSymLineStyleManager::isStyleUsed(KvDbObjectId& styleId) {
    KvArray<KvDbObjectId> ids;
    if (!modelSpaceSymLines(ids)) return false;
    for (const KvDbObjectId& id : ids) {
        if (id.isNull()) continue;
        ZevaDbSymLine* line = nullptr;
        if (ZevaDbSymLine::open(line, id, KvDb::kForRead) != Korv::eOk) continue;
        const bool uses = line->getStyleId() == styleId;
        line->close();
        if (uses) return true;
    }
    return false;
}

void JnDbSymLineStyleManager::updateSymLines() {
    KvArray<KvDbObjectId> ids;
    if (!modelSpaceSymLines(ids)) return;
    for (const KvDbObjectId& id : ids) {
        ZevaDbSymLine* line = nullptr;
        if (ZevaDbSymLine::open(line, id, KvDb::kForWrite) != Korv::eOk) continue;
        line->recordGraphicsModified(true);
        line->close();
    }
}
