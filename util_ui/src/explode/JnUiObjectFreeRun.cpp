/// \file The object-free copy's run: the working drawing prepared inside one undo group, copied
/// and put back; the copy cleaned of the system and written as a drawing file.
#include <cwctype>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "explode/QuietCommand.h"
#include "explode/RegAppPurge.h"
#include "ZevaUtilUi/JnUiObjectFreeJob.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdSysVars.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLayout.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDict.h"
#include "kvge/KvGeMatrix3d.h"
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"
#include "qelbase/QelResMgr.h"

void zeva::utilui::sendQuietCommand(const wchar_t* name, const wchar_t* option) {
    resbuf echo{};
    const bool hadEcho = kvedGetVar(L"CMDECHO", &echo) == RTNORM;
    resbuf off{};
    off.restype = RTSHORT;
    off.resval.rint = 0;
    (void)kvedSetVar(L"CMDECHO", &off);
    resbuf* tokens = option != nullptr ? kvutBuildList(RTSTR, name, RTSTR, option, 0) : kvutBuildList(RTSTR, name, 0);
    (void)kvedCommandS(tokens);
    kvutRelRb(tokens);
    if (hadEcho) (void)kvedSetVar(L"CMDECHO", &echo);
}

namespace {

void objectFreeErase(KvDbObjectId id) {
    if (id.isNull() || !id.isValid()) return;
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)object->erase();
    object->close();
}

// Erases the records of a symbol table that come from or depend on an external reference.
void objectFreeEraseDependent(KvDbDatabase* db, KvDbObjectId tableId) {
    KvDbSymbolTable* table = nullptr;
    if (kvdbOpenObject(table, tableId, KvDb::kForRead) != Korv::eOk) return;
    std::vector<KvDbObjectId> dependent;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
            bool external = record->isDependent();
            if (auto* block = KvDbBlockTableRecord::cast(record))
                external = external || block->isFromExternalReference();
            if (external) dependent.push_back(record->objectId());
            record->close();
        }
        delete it;
    }
    table->close();
    (void)db;
    for (KvDbObjectId id : dependent) objectFreeErase(id);
}

// Erases the references of model space whose block is gone.
void objectFreeEraseDanglingReferences(KvDbDatabase* db) {
    KvDbBlockTableRecord* space = nullptr;
    if (kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    std::vector<KvDbObjectId> dangling;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (space->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
            if (auto* reference = KvDbBlockReference::cast(entity)) {
                const KvDbObjectId block = reference->blockTableRecord();
                if (block.isNull() || !block.isValid() || block.isErased()) dangling.push_back(entity->objectId());
            }
            entity->close();
        }
        delete it;
    }
    space->close();
    for (KvDbObjectId id : dangling) objectFreeErase(id);
}

} // namespace

namespace {

// The two framework dictionaries whose entries the copy trims to the source's: the display
// representation sets and the display configurations.
const wchar_t* const kFrameworkDictionaries[] = {L"QEL_DISP_REP_SETS", L"QEL_DISP_REP_CONFIGURATIONS"};
// The names the two default layouts of a new drawing are moved out of the way under.
const wchar_t* const kPlaceholders[] = {L"_", L"__"};

KvDbLayoutManager* objectFreeLayouts() { return kvdbHostApplicationServices()->layoutManager(); }

// A dictionary's entry names, when the dictionary exists in the drawing.
bool objectFreeNameMap(KvDbDatabase* db, const wchar_t* key, std::vector<std::wstring>& names, KvDbObjectIdArray& ids) {
    names.clear();
    ids.setLogicalLength(0);
    QelDict dict(key, nullptr, db);
    KvDbObjectId id;
    if (dict.dictionaryId(id) != Korv::eOk) return false;
    return dict.getNameList(names, ids) == Korv::eOk;
}

// The source's paper-space layouts come over as new layout blocks with their tab order; the
// placeholders of an earlier copy do not. `last` gets the first failing block insert's status
// (eOk when none fails); the result is the source block table's open status.
Korv::ErrorStatus objectFreeCopyLayouts(KvDbDatabase* source, KvDbDatabase* copy, Korv::ErrorStatus& last) {
    KvDbBlockTable* table = nullptr;
    if (Korv::ErrorStatus es = source->getBlockTable(table, KvDb::kForRead); es != Korv::eOk) return last = es;
    last = Korv::eOk;
    std::vector<std::pair<std::wstring, KvDbObjectId>> blocks;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            KvDbBlockTableRecord* record = nullptr;
            if (it->getRecordId(id) != Korv::eOk || kvdbOpenObject(record, id, KvDb::kForRead) != Korv::eOk) continue;
            std::wstring name;
            (void)record->getName(name); // an open record has a name
            const bool layout = record->isLayout();
            record->close();
            if (layout && _wcsicmp(name.c_str(), L"*Model_Space") != 0) blocks.push_back({name, id});
        }
        delete it;
    }
    table->close();
    for (const auto& block : blocks) {
        int tab = 0;
        KvDbLayout* layout = nullptr;
        if (kvdbOpenObject(layout, kvdbLayoutOfBlock(block.second), KvDb::kForRead) == Korv::eOk) {
            const std::wstring name = layout->getLayoutName();
            tab = layout->getTabOrder();
            layout->close();
            if (name == kPlaceholders[0] || name == kPlaceholders[1]) continue;
        }
        KvDbObjectId made;
        const Korv::ErrorStatus es = copy->insert(made, block.first.c_str(), block.first.c_str(), source);
        if (last == Korv::eOk) last = es;
        KvDbBlockTableRecord* record = nullptr;
        if (kvdbOpenObject(record, made, KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId layoutId = kvdbLayoutOfBlock(made);
        record->close();
        if (kvdbOpenObject(layout, layoutId, KvDb::kForWrite) == Korv::eOk) {
            layout->setTabOrder(tab);
            layout->close();
        }
    }
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus JnUiObjectFreeJob::copyDatabase(KvDbDatabase* source, KvDbDatabase*& copy) {
    copy = nullptr;
    if (source == nullptr) return Korv::eBadInput;
    // The caller owns the new drawing from here on, whatever fails later.
    copy = new KvDbDatabase(true, true);
    (void)kvdbAddDefaultVisualStyles(copy); // the standard styles the viewports are matched by
#define KVDB_HEADER_VAR(get, set, ...) (void)copy->set(source->get());
#include "kvdb/KvDbHeaderVars.def"
#undef KVDB_HEADER_VAR
    (void)copy->setLunits(source->lunits());
    (void)copy->setLuprec(source->luprec());
    (void)copy->setMeasurement(source->measurement());

    // The first failure of the copy's steps is its result: a failure a later step's success
    // hid would let the run save a copy that lacks what failed.
    Korv::ErrorStatus result = Korv::eOk;
    const auto keep = [&result](Korv::ErrorStatus es) {
        if (result == Korv::eOk) result = es;
    };
    KvDbLayoutManager* layouts = objectFreeLayouts();
    if (layouts != nullptr) {
        keep(layouts->renameLayout(L"Layout1", kPlaceholders[0], copy));
        keep(layouts->renameLayout(L"Layout2", kPlaceholders[1], copy));
    }
    std::vector<std::wstring> sourceNames[2];
    KvDbObjectIdArray sourceIds[2];
    for (int i = 0; i < 2; ++i)
        (void)objectFreeNameMap(source, kFrameworkDictionaries[i], sourceNames[i], sourceIds[i]);

    Korv::ErrorStatus inserts = Korv::eOk;
    if (Korv::ErrorStatus es = objectFreeCopyLayouts(source, copy, inserts); es != Korv::eOk) return es;
    keep(inserts);
    const Korv::ErrorStatus modelSpace = copy->insert(KvGeMatrix3d::kIdentity, source);
    keep(modelSpace);
    if (modelSpace == Korv::eOk) {
        objectFreeEraseDependent(copy, copy->blockTableId());
        objectFreeEraseDanglingReferences(copy);
        for (KvDbObjectId table : {copy->textStyleTableId(), copy->linetypeTableId(), copy->regAppTableId(),
                                   copy->dimStyleTableId(), copy->layerTableId()})
            objectFreeEraseDependent(copy, table);
    }
    int viewports = 0;
    const Korv::ErrorStatus viewportStatus = JnDbImportAlienDwgManager::copyViewportRecords(source, copy, &viewports);
    if (viewports > 0) keep(viewportStatus);

    // What the new drawing brought of the framework dictionaries and the source lacks goes.
    for (int i = 0; i < 2; ++i) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (!objectFreeNameMap(copy, kFrameworkDictionaries[i], names, ids)) continue;
        for (int k = 0; k < ids.length(); ++k) {
            bool kept = false;
            for (const std::wstring& name : sourceNames[i]) kept = kept || name == names[static_cast<size_t>(k)];
            if (!kept) objectFreeErase(ids[k]);
        }
    }
    return result;
}

Korv::ErrorStatus JnUiObjectFreeJob::deletePlaceholderLayouts(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    const bool tiles = db->tilemode();
    Korv::ErrorStatus es = Korv::eOk;
    if (KvDbLayoutManager* layouts = objectFreeLayouts()) {
        es = layouts->deleteLayout(kPlaceholders[0], db);
        zeva::keepFirstFailure(es, layouts->deleteLayout(kPlaceholders[1], db));
    }
    // Deleting a layout may switch the drawing to another tab; the tile mode is kept.
    zeva::keepFirstFailure(es, db->setTilemode(tiles));
    return es;
}

Korv::ErrorStatus JnUiObjectFreeJob::saveDatabase(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    try {
        return QelAppServices::saveDrawing(db, settings.fileName.GetString());
    } catch (const std::exception&) {
        return Korv::eInvalidContext;
    }
}

Korv::ErrorStatus zeva::utilui::purgeRegApps(KvDbDatabase* db, const std::function<bool(const std::wstring&)>& drop) {
    if (db == nullptr) return Korv::eBadInput;
    KvDbRegAppTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getRegAppTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObjectIdArray ids;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, KvDb::kForRead) != Korv::eOk) continue;
            std::wstring name = record->name();
            for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
            if (drop(name)) ids.append(record->objectId());
            record->close();
        }
        delete it;
    }
    table->close();
    Korv::ErrorStatus es = db->purge(ids);
    for (int i = 0; es == Korv::eOk && i < ids.length(); ++i) {
        KvDbObject* record = nullptr;
        if ((es = kvdbOpenObject(record, ids[i], KvDb::kForWrite)) != Korv::eOk) break;
        es = record->erase();
        record->close();
    }
    return es;
}

Korv::ErrorStatus JnUiObjectFreeJob::purgeRegisteredApplication(KvDbDatabase* db) {
    return zeva::utilui::purgeRegApps(db, [](const std::wstring& name) { return name == L"ZINTARELXDATA"; });
}

Korv::ErrorStatus JnUiObjectFreeJob::createSideCopy(KvDbDatabase*& side) {
    side = nullptr;
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    if (current == nullptr) return Korv::eNoDrawing;
    ZevaUiConversionJob lister(3);
    lister.settings = settings;
    KvApDocManager* documents = kvDocManager();
    KvApDocument* document = documents->curDocument();
    if (document != nullptr)
        if (Korv::ErrorStatus es = documents->lockDocument(document); es != Korv::eOk) return es;

    KvDbObjectId roofWindowBlock;
    if (ZevaIfDormex* roof = queryIfDormex()) roofWindowBlock = roof->getRoofWindowBlockId(nullptr);
    KvDbObjectId refurbishObject;
    if (ZevaIfRefurbish* refurbish = queryIfRefurbish()) refurbishObject = refurbish->conversionObject(current);

    // Whatever happens once the group has begun, it is ended and undone, so the working drawing
    // keeps no bound reference, erased object or area block of the run; undo recording and the
    // document lock come back as well.
    // Drawing the area objects may give the drawing its default display system; undo takes its
    // objects back, the name of the current configuration is put back here.
    struct Restore {
        KvDbDatabase* current;
        KvApDocument* document;
        bool groupOpen = false;
        bool groupMade = false;
        bool hadConfiguration = false;
        std::wstring configuration;
        ~Restore() {
            if (groupOpen) zeva::utilui::sendQuietCommand(L"_.UNDO", L"_END");
            current->disableUndoRecording(false);
            if (groupMade) zeva::utilui::sendQuietCommand(L"_.U");
            if (hadConfiguration) (void)current->setHeaderVar(L"QELDISPREPCONFIG", configuration.c_str());
            if (document != nullptr) (void)kvDocManager()->unlockDocument(document);
        }
    } restore{current, document};
    restore.hadConfiguration = current->getHeaderVar(L"QELDISPREPCONFIG", restore.configuration) == Korv::eOk;

    current->disableUndoRecording(true);
    Korv::ErrorStatus es = Korv::eOk;
    try {
        std::vector<KvDbObjectId> ids;
        std::vector<std::wstring> names;
        if (settings.includeXRefs)
            if ((es = lister.collectBlocks(ids, names, current, 2)) != Korv::eOk) return es;
        current->disableUndoRecording(false);
        zeva::utilui::sendQuietCommand(L"_.UNDO", L"_BEGIN");
        restore.groupOpen = restore.groupMade = true;
        objectFreeErase(roofWindowBlock);
        objectFreeErase(refurbishObject);
        if (settings.includeXRefs)
            for (const std::wstring& name : names) {
                es = kvedXrefBind(name.c_str(), settings.insertXRefs, true);
                if (es == Korv::eBadInput) es = Korv::eOk;
                if (es != Korv::eOk) break;
            }
        if (es == Korv::eOk) es = convertAreaObjects(current);
        zeva::utilui::sendQuietCommand(L"_.UNDO", L"_END");
        restore.groupOpen = false;
        if (es != Korv::eOk) return es;
        current->disableUndoRecording(true);
        es = copyDatabase(current, side);
    } catch (const std::exception&) {
        es = Korv::eInvalidContext;
    }
    return es;
}

Korv::ErrorStatus JnUiObjectFreeJob::run() {
    removedCount = 0;
    KvDbDatabase* current = kvdbHostApplicationServices()->workingDatabase();
    if (current == nullptr) return Korv::eNoDrawing;
    const bool undoWas = current->undoRecording();

    KvDbDatabase* made = nullptr;
    Korv::ErrorStatus es = createSideCopy(made);
    std::unique_ptr<KvDbDatabase> side(made);
    current->setUndoRecording(undoWas);
    if (es != Korv::eOk) return es;
    if (side == nullptr) return Korv::eLockViolation;

    // The side copy is the working drawing while it is cleaned (the system's objects explode
    // against the working drawing's styles), the current drawing again afterwards in any case.
    struct WorkingScope {
        KvDbDatabase* current;
        ~WorkingScope() { kvdbHostApplicationServices()->setWorkingDatabase(current); }
    } working{current};
    try {
        kvdbHostApplicationServices()->setWorkingDatabase(side.get());
        // Each step that fails stops the run before anything is written: a hidden area block, a
        // system representation, entry or registered application left behind would otherwise
        // reach a file reported as written.
        if ((es = showAreaObjectBlocks(side.get())) != Korv::eOk) return es;
        if ((es = assignAreaBlockLayers(side.get())) != Korv::eOk) return es;
        if ((es = convertDisplayRepresentations(side.get())) != Korv::eOk) return es;
        if ((es = purgeSystemEntities(side.get())) != Korv::eOk) return es;
        if ((es = purgeNamedObjects(side.get())) != Korv::eOk) return es;
        if ((es = purgeRegisteredApplication(side.get())) != Korv::eOk) return es;

        KvDbDatabase* built = nullptr;
        es = copyDatabase(side.get(), built);
        std::unique_ptr<KvDbDatabase> output(built);
        kvdbHostApplicationServices()->setWorkingDatabase(current);
        side.reset();
        // A copy that failed would be saved empty and reported as written.
        if (es != Korv::eOk) return es;
        if ((es = purgeNamedObjects(output.get())) != Korv::eOk) return es;
        if ((es = deletePlaceholderLayouts(output.get())) != Korv::eOk) return es;
        kv::noteWriteError(0);
        if ((es = saveDatabase(output.get())) != Korv::eOk) return es;
        output.reset();

        // Written a second time from what the file reads back as, as a host without the system
        // would see it.
        KvDbDatabase* read = nullptr;
        bool reject = false;
        if (QelAppServices::readDrawing(settings.fileName.GetString(), read, reject, 32)) {
            std::unique_ptr<KvDbDatabase> reread(read);
            (void)reread->closeInput();
            es = saveDatabase(reread.get());
        }
    } catch (const std::exception&) {
        es = Korv::eInvalidContext;
    }
    if (es == Korv::eOk) {
        CString done;
        done.Format(QelResMgr::getString(L"ZevaBaseUi", 10593).c_str(), static_cast<int>(removedCount));
        kvutPrintf(L"\n%s", done.GetString());
    }
    return es;
}
