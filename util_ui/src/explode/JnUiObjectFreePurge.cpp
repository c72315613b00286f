/// \file The object-free copy's removal of what is left of the system in a side copy: its
/// entities (after their replacement), extended data, anchors, dictionary entries and xrecords.
#include <cwchar>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelResMgr.h"

namespace {

constexpr const wchar_t* kPurgeXdataApp = L"ZintarelXData";

// Whether the object carries values of the system's extended data.
bool purgeHasSystemXdata(const KvDbObject* object) {
    resbuf* chain = object->xData(kPurgeXdataApp);
    const bool has = chain != nullptr;
    if (chain != nullptr) kvutRelRb(chain);
    return has;
}

// Replaces the system's extended data of the object by the application item alone (which
// removes its values). The object is opened for write when it is not.
Korv::ErrorStatus purgeStripXdata(KvDbObject* object) {
    if (!purgeHasSystemXdata(object)) return Korv::eOk;
    if (!object->isWriteEnabled())
        if (Korv::ErrorStatus es = object->upgradeOpen(); es != Korv::eOk) return es;
    resbuf* chain = QzDbXdata::createQzChain();
    const Korv::ErrorStatus es = object->setXData(chain);
    QzDbXdata::killChain(chain);
    return es;
}

// Erases each listed object that opens; the first failure is the result.
Korv::ErrorStatus purgeEraseList(const JnUiObjectIdList& ids) {
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId id : ids) {
        KvDbObject* object = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(object, id, KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = object->erase();
            object->close();
        }
        if (es != Korv::eOk && result == Korv::eOk) result = es;
    }
    return result;
}

// Releases a framework entity from an anchor of a system class.
Korv::ErrorStatus purgeSystemAnchor(KvDbEntity* entity) {
    QelDbGeo* geo = QelDbGeo::cast(entity);
    if (geo == nullptr || geo->anchorId().isNull()) return Korv::eOk;
    bool system = false;
    {
        KvDbObject* anchor = nullptr;
        if (kvdbOpenObject(anchor, geo->anchorId(), KvDb::kForRead) != Korv::eOk) return Korv::eOk;
        system = JnUiObjectFreeJob::isSystemObject(anchor);
        anchor->close();
    }
    if (!system) return Korv::eOk;
    if (!geo->isWriteEnabled())
        if (Korv::ErrorStatus es = geo->upgradeOpen(); es != Korv::eOk) return es;
    return geo->releaseAnchor(true);
}

} // namespace

bool JnUiObjectFreeJob::isSystemObject(const KvDbObject* object) {
    if (object == nullptr) return false;
    // A proxy keeps the name of the class it was filed by: a system object the drawing cannot
    // load must go as surely as one it can.
    return isSystemClass(object->isA()->name()) || isSystemClass(object->filedClassName());
}

Korv::ErrorStatus JnUiObjectFreeJob::openBlockForWalk(const KvDbObjectId& blockId, KvDbBlockTableRecord*& block,
                                                      std::vector<KvDbObjectId>& entities) {
    block = nullptr;
    entities.clear();
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, blockId, KvDb::kForRead); es != Korv::eOk) return es;
    block = KvDbBlockTableRecord::cast(object);
    if (block == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    KvDbBlockTableRecordIterator* it = nullptr;
    if (block->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            if (it->getEntityId(id) == Korv::eOk) entities.push_back(id);
        }
        delete it;
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::purgeSystemEntities(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    if (Korv::ErrorStatus es = QelAppServices::listBlocks(db, 1, blocks, names); es != Korv::eOk) return es;
    for (KvDbObjectId blockId : blocks) {
        KvDbBlockTableRecord* block = nullptr;
        std::vector<KvDbObjectId> entities;
        if (Korv::ErrorStatus es = openBlockForWalk(blockId, block, entities); es != Korv::eOk) return es;
        for (KvDbObjectId entityId : entities) {
            KvDbEntity* entity = nullptr;
            if (kvdbOpenObject(entity, entityId, KvDb::kForRead) != Korv::eOk) {
                block->close();
                return ZevaUtilUi::eBlockEntityNotOpened;
            }
            Korv::ErrorStatus es = Korv::eOk;
            if (isSystemObject(entity)) {
                es = entity->upgradeOpen();
                if (es == Korv::eOk) {
                    KvDbObjectId replacement;
                    (void)replaceSystemEntity(block, entity, replacement);
                    es = entity->erase();
                    if (es == Korv::eOk) ++removedCount;
                }
            } else {
                es = purgeStripXdata(entity);
                if (es == Korv::eOk) es = purgeSystemAnchor(entity);
                if (es == Korv::eOk) {
                    JnUiObjectIdList collected;
                    (void)purgeAttachments(entity, collected);
                    es = purgeEraseList(collected);
                }
            }
            entity->close();
            if (es != Korv::eOk) {
                block->close();
                return es;
            }
        }
        block->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::collectDictionaryEntries(KvDbDictionary* dictionary, JnUiObjectIdList& graph,
                                                              bool marked) {
    if (dictionary == nullptr) return Korv::eBadInput;
    std::unique_ptr<KvDbDictionaryIterator> it(dictionary->newIterator());
    if (it == nullptr) return Korv::eOk;
    for (; !it->done(); it->next()) {
        const std::wstring key = it->name() != nullptr ? it->name() : L"";
        KvDbObject* entry = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(entry, it->objectId(), KvDb::kForRead); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = purgeStripXdata(entry); es != Korv::eOk) {
            entry->close();
            return es;
        }
        bool m = marked;
        if (!m) {
            // The display framework's configurations and sets stay whole: the sets were given
            // the replacements of the system's representations.
            if (key.empty() || key == L"QEL_DISP_REP_CONFIGURATIONS" || key == L"QEL_DISP_REP_SETS") {
                entry->close();
                continue;
            }
            m = isSystemObject(entry) || KvDbXrecord::cast(entry) != nullptr;
        }
        if (KvDbDictionary* sub = KvDbDictionary::cast(entry))
            if (Korv::ErrorStatus es = collectDictionaryEntries(sub, graph, m); es != Korv::eOk) {
                entry->close();
                return es;
            }
        if (m) graph.push_back(entry->objectId());
        else (void)purgeAttachments(entry, graph);
        entry->close();
    }
    return Korv::eOk;
}

Korv::ErrorStatus JnUiObjectFreeJob::purgeNamedObjects(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    const KvDbObjectId rootId = db->namedObjectsDictionaryId();
    if (rootId.isNull() || !rootId.isValid()) return ZevaUtilUi::eNoNamedObjects;
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, rootId, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbDictionary* root = KvDbDictionary::cast(object);
    if (root == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    JnUiObjectIdList graph;
    const Korv::ErrorStatus walked = collectDictionaryEntries(root, graph, false);
    root->close();
    const Korv::ErrorStatus erased = purgeEraseList(graph);
    return walked != Korv::eOk ? walked : erased;
}

Korv::ErrorStatus JnUiObjectFreeJob::moveToSuffixLayer(KvDbEntity* entity) {
    if (entity == nullptr) return Korv::eBadInput;
    const KvDbObjectId layerId = entity->layerId();
    if (layerId.isNull() || !layerId.isValid()) return Korv::eBadInput;
    KvDbLayerTableRecord* layer = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(layer, layerId, KvDb::kForRead); es != Korv::eOk) return es;
    std::wstring name;
    (void)layer->getName(name); // an open record has a name
    name += QelResMgr::getString(L"ZevaBaseUi", 10120);
    KvDbDatabase* db = layer->database();
    if (db == nullptr) {
        layer->close();
        return Korv::eBadInput;
    }
    KvDbLayerTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForWrite); es != Korv::eOk) {
        layer->close();
        return es;
    }
    KvDbObjectId target;
    Korv::ErrorStatus es = Korv::eOk;
    if (table->has(name.c_str())) {
        es = table->getAt(name.c_str(), target);
    } else {
        auto* copy = KvDbLayerTableRecord::cast(layer->clone());
        es = copy != nullptr ? copy->setName(name.c_str()) : Korv::eBadInput;
        if (es == Korv::eOk) es = table->add(target, copy);
        if (es != Korv::eOk) delete copy;
        else copy->close();
    }
    table->close();
    layer->close();
    if (es != Korv::eOk) return es;
    return entity->setLayer(target, true);
}
