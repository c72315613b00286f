/// \file One run of the 2D conversion: in place, or into a new DWG or DXF drawing built from a
/// stripped copy of the current drawing, which is left as it was on every path.
#include <exception>
#include <memory>

#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbStatus.h"
#include "ZevaUtilUi/ZevaUtilUiStatus.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "explode/QuietCommand.h"
#include "explode/RegAppPurge.h"
#include "ZevaUtilUi/ZevaUiConversionJob.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "kvcore/KvEdFrame.h"
#include "kvwin/user.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

CString conversionRunText(unsigned id) { return CString(QelResMgr::getString(L"ZevaBaseUi", id).c_str()); }


// Erases every listed object that opens.
void eraseAll(const std::vector<KvDbObjectId>& ids) {
    for (KvDbObjectId id : ids) {
        KvDbObject* object = nullptr;
        if (kvdbOpenObject(object, id, KvDb::kForWrite) != Korv::eOk) continue;
        (void)object->erase();
        object->close();
    }
}

// Erases (or un-erases) one object for the time of a step.
void setErased(KvDbObjectId id, bool erased) {
    KvDbObject* object = nullptr;
    if (id.isNull() || kvdbOpenObject(object, id, KvDb::kForWrite, true) != Korv::eOk) return;
    (void)object->erase(erased);
    object->close();
}

bool isSystemKey(const std::wstring& key) {
    std::wstring lower;
    for (wchar_t c : key) lower += static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* prefix : {L"qel", L"qz", L"jn", L"zeva", L"zinta"})
        if (lower.rfind(prefix, 0) == 0) return true;
    return false;
}

} // namespace

void ZevaUiConversionJob::run() {
    Korv::ErrorStatus es = Korv::eOk;
    const int mode = settings.mode;
    if (mode == 1) {
        CWnd* main = kvedGetKorvFrame();
        if (::MessageBoxW(main != nullptr ? main->GetSafeHwnd() : nullptr, conversionRunText(10623).GetString(),
                          conversionRunText(10626).GetString(), MB_OKCANCEL | MB_ICONWARNING) == IDOK)
            es = convertInPlace();
    } else if (mode == 2 || mode == 3) {
        outputKind = mode == 2 ? kDwg : kDxfOrSelection;
        convertRooms = false;
        resetClassSets();
        removeCopiedClass(L"KvDb3dSolid");
        es = runToFile();
    } else {
        return;
    }
    if (es == Korv::eOk && mode != 1) {
        CString written;
        written.Format(conversionRunText(10590).GetString(), settings.fileName.GetString());
        kvutPrintf(L"\n%s\n", written.GetString());
    } else if (es != Korv::eOk) {
        CString failed;
        failed.Format(L"%s (%s)", conversionRunText(10591).GetString(), QelResMgr::statusText(es));
        // A run into a file has counted its failed write already; a run in place writes no file,
        // so its failure counts as a refusal, and a script run does not end as a success.
        if (mode == 1) kv::reportCommandRefused(failed.GetString());
        else kvutPrintf(L"\n%s\n", failed.GetString());
    }
}

int ZevaUiConversionJob::countExplodeObjects(std::vector<KvDbObjectId>& blocks, bool dropEmpty) {
    int total = 0;
    for (size_t i = blocks.size(); i-- > 0;) {
        std::vector<KvDbObjectId> objects;
        (void)collectBlockEntities(blocks[i], objects, false);
        total += static_cast<int>(objects.size());
        if (objects.empty() && dropEmpty) blocks.erase(blocks.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return total;
}

Korv::ErrorStatus ZevaUiConversionJob::cleanBlockDictionaries(KvDbObjectId block) {
    KvDbObject* object = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(object, block, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbBlockTableRecord* record = KvDbBlockTableRecord::cast(object);
    if (record == nullptr) {
        object->close();
        return Korv::eWrongClass;
    }
    KvDbBlockTableRecordIterator* it = nullptr;
    if (record->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbEntity* entity = nullptr;
            if (it->getEntity(entity, KvDb::kForRead) != Korv::eOk) continue;
            const KvDbObjectId extension = entity->extensionDictionary();
            entity->close();
            KvDbDictionary* dictionary = nullptr;
            if (extension.isNull() || kvdbOpenObject(dictionary, extension, KvDb::kForWrite) != Korv::eOk) continue;
            purgeSystemDictionaries(dictionary);
            dictionary->close();
        }
        delete it;
    }
    record->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaUiConversionJob::purgeNamedObjectDictionary(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    KvDbDictionary* root = nullptr;
    if (Korv::ErrorStatus es = db->getNamedObjectsDictionary(root, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbDictionaryIterator* it = root->newIterator();
    if (it == nullptr) {
        root->close();
        return ZevaUtilUi::eNoDictionaryIterator;
    }
    std::vector<KvDbObjectId> found;
    for (; !it->done(); it->next())
        if (it->name() != nullptr && *it->name() != L'\0' && isSystemKey(it->name())) found.push_back(it->objectId());
    delete it;
    root->close();
    // Every entry is tried; the first one that stays is the result.
    Korv::ErrorStatus result = Korv::eOk;
    for (KvDbObjectId id : found) {
        KvDbObject* object = nullptr;
        const Korv::ErrorStatus opened = kvdbOpenObject(object, id, KvDb::kForWrite);
        if (opened != Korv::eOk) {
            zeva::keepFirstFailure(result, opened);
            continue;
        }
        if (KvDbDictionary* dictionary = KvDbDictionary::cast(object)) {
            zeva::keepFirstFailure(result, clearDictionary(dictionary));
            zeva::keepFirstFailure(result, dictionary->erase());
        }
        object->close();
    }
    return result;
}

Korv::ErrorStatus ZevaUiConversionJob::purgeRegApps(KvDbDatabase* db) {
    return zeva::utilui::purgeRegApps(db, [](const std::wstring& name) { return name.rfind(L"KORV", 0) != 0; });
}

Korv::ErrorStatus ZevaUiConversionJob::buildOutputDatabase(KvDbDatabase* source, KvDbDatabase*& output,
                                                           int& bindCount) {
    output = nullptr;
    bindCount = 0;
    if (source == nullptr) return Korv::eBadInput;
    zeva::utilui::sendQuietCommand(L"_.AUDIT", L"_N"); // reports the drawing's errors, fixes none
    const int kind = settings.includeAllLayouts ? 1 : 0;
    // Strips the building objects (and, when asked, what lies on frozen layers) of a block.
    const auto strip = [this](KvDbObjectId block) {
        std::vector<KvDbObjectId> ids;
        if (collectBlockEntities(block, ids, false) == Korv::eOk) eraseAll(ids);
        if (!settings.neglectFrozenLayers) return;
        ids.clear();
        if (collectNeglectedEntities(block, ids) == Korv::eOk) eraseAll(ids);
    };

    // The source's layers are thawed and unlocked for the copy and put back in any case; a layer
    // that cannot be changed either way stops the run.
    Korv::ErrorStatus layers = setLayerStates(true, source);
    // The copy is made of the thawed and unlocked layers: those the user froze or locked are
    // frozen and locked there again.
    const std::set<std::wstring> frozenInSource = thawedLayers, lockedInSource = unlockedLayers;
    KvDbDatabase* copy = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    try {
        std::vector<KvDbObjectId> xrefs;
        std::vector<std::wstring> names;
        es = collectBlocks(xrefs, names, source, 2);
        if (es == Korv::eOk && settings.includeXRefs) {
            const bool undoWas = source->undoRecording();
            source->setUndoRecording(true);
            for (const std::wstring& name : names) {
                Korv::ErrorStatus bound = kvedXrefBind(name.c_str(), settings.insertXRefs, true);
                if (bound == Korv::eBadInput) bound = kvedXrefDetach(name.c_str(), true);
                if (bound != Korv::eOk) {
                    es = bound;
                    break;
                }
                ++bindCount;
            }
            if (es == Korv::eOk) es = source->wblock(copy);
            source->setUndoRecording(undoWas);
        } else if (es == Korv::eOk) {
            es = source->wblock(copy);
            if (es == Korv::eOk) {
                KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
                kvdbHostApplicationServices()->setWorkingDatabase(copy);
                for (const std::wstring& name : names) (void)kvedXrefDetach(name.c_str(), true);
                kvdbHostApplicationServices()->setWorkingDatabase(working);
            }
        }
    } catch (const std::exception&) {
        es = Korv::eInvalidContext;
    }
    zeva::keepFirstFailure(layers, setLayerStates(false, source));
    if (es == Korv::eOk) es = layers;
    if (es != Korv::eOk) {
        delete copy;
        return es;
    }
    (void)collectFrozenLayers(source);

    // A layer of the copy left locked would keep the building objects on it from being erased.
    layers = setLayerStates(true, copy);
    thawedLayers.insert(frozenInSource.begin(), frozenInSource.end());
    unlockedLayers.insert(lockedInSource.begin(), lockedInSource.end());
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    if (layers == Korv::eOk && collectBlocks(blocks, names, copy, kind) == Korv::eOk)
        for (KvDbObjectId block : blocks) {
            strip(block);
            (void)cleanBlockDictionaries(block);
        }
    zeva::keepFirstFailure(layers, setLayerStates(false, copy));
    if (layers != Korv::eOk) {
        delete copy;
        return layers;
    }

    try {
        es = copy->wblock(output);
    } catch (const std::exception&) {
        es = Korv::eInvalidContext;
    }
    delete copy;
    if (es != Korv::eOk) {
        delete output;
        output = nullptr;
        return es;
    }

    // The block definitions go over from a scratch drawing that holds them stripped.
    idMapping = KvDbIdMapping();
    KvDbObjectId roofWindowBlock;
    if (ZevaIfDormex* roof = queryIfDormex()) roofWindowBlock = roof->getRoofWindowBlockId(nullptr);
    setErased(roofWindowBlock, true);
    // A table that does not come over leaves the output without blocks, line types, text styles,
    // layers or dimension styles the drawing uses: the first failure stops the run, so no file
    // is written that lacks them.
    Korv::ErrorStatus first = Korv::eOk;
    const auto keepFirst = [&first](Korv::ErrorStatus step) {
        if (first == Korv::eOk) first = step;
    };
    auto scratch = std::make_unique<KvDbDatabase>(true, true);
    keepFirst(transferSymbolTable(source, scratch.get(), source->blockTableId(), KvDb::kDrcIgnore, true));
    setErased(roofWindowBlock, false);
    if (first == Korv::eOk) {
        blocks.clear();
        names.clear();
        if (collectBlocks(blocks, names, scratch.get(), kind) == Korv::eOk)
            for (KvDbObjectId block : blocks) strip(block);
        idMapping = KvDbIdMapping();
        keepFirst(transferSymbolTable(scratch.get(), output, scratch->blockTableId(), KvDb::kDrcReplace, true));
    }
    scratch.reset();

    idMapping = KvDbIdMapping();
    const KvDbObjectId tables[] = {source->linetypeTableId(), source->textStyleTableId(), source->layerTableId(),
                                   source->dimStyleTableId()};
    for (const KvDbObjectId& table : tables)
        if (first == Korv::eOk)
            keepFirst(transferSymbolTable(source, output, table, KvDb::kDrcIgnore, table == source->dimStyleTableId()));
    if (first == Korv::eOk) keepFirst(setLayerStates(true, output));
    if (first != Korv::eOk) {
        delete output;
        output = nullptr;
    }
    return first;
}

void ZevaUiConversionJob::reportConverted() const {
    CString done;
    done.Format(conversionRunText(10593).GetString(), convertedCount);
    kvutPrintf(L"\n%s", done.GetString());
    if (notDrawn.empty()) return;
    int count = 0;
    CString kinds;
    for (const auto& [name, n] : notDrawn) {
        count += n;
        CString one;
        one.Format(L"%s%s %d", kinds.IsEmpty() ? L"" : L", ", name.c_str(), n);
        kinds += one;
    }
    CString left;
    left.Format(conversionRunText(10595).GetString(), count, kinds.GetString());
    kvutPrintf(L"\n%s", left.GetString());
}

Korv::ErrorStatus ZevaUiConversionJob::explodeBlocks(KvDbDatabase* source, KvDbDatabase* output) {
    if (source == nullptr || output == nullptr) return Korv::eBadInput;
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    if (Korv::ErrorStatus es = collectBlocks(blocks, names, source, settings.includeAllLayouts ? 1 : 0);
        es != Korv::eOk)
        return es;
    const int total = countExplodeObjects(blocks, true);
    objectCount = 0;
    convertedCount = 0;
    notDrawn.clear();
    (void)kvedSetStatusBarProgressMeter(conversionRunText(10592).GetString(), 0, total);
    // Every block is converted, so the count is whole; the first block that fails is the
    // result, as its objects are missing from the output.
    Korv::ErrorStatus first = Korv::eOk;
    for (KvDbObjectId block : blocks) zeva::keepFirstFailure(first, explodeBlock(source, output, block));
    kvedRestoreStatusBar();
    reportConverted();
    return first;
}

Korv::ErrorStatus ZevaUiConversionJob::runToFile() {
    KvDbHostApplicationServices* services = kvdbHostApplicationServices();
    KvDbDatabase* current = services->workingDatabase();
    if (current == nullptr) return Korv::eNoDrawing;
    KvApDocManager* documents = kvDocManager();
    KvApDocument* document = documents->curDocument();
    if (Korv::ErrorStatus es = documents->lockDocument(document); es != Korv::eOk) return es;

    // Whatever happens, the current drawing gets back its undo recording, its coordinate system,
    // its layer states, the working-drawing role and every external reference bound for the run.
    struct Restore {
        ZevaUiConversionJob* job;
        KvDbDatabase* current;
        KvApDocument* document;
        bool undoWas;
        KvGeMatrix3d ucs;
        int bindCount = 0;
        ~Restore() {
            kvdbHostApplicationServices()->setWorkingDatabase(current);
            if (document != nullptr) document->ucsToWorld() = ucs;
            current->setUndoRecording(undoWas);
            if (job->settings.includeXRefs)
                for (int i = 0; i < bindCount; ++i) zeva::utilui::sendQuietCommand(L"_.U");
            if (document != nullptr) (void)kvDocManager()->unlockDocument(document);
        }
    } restore{this, current, document, current->undoRecording(),
              document != nullptr ? document->ucsToWorld() : KvGeMatrix3d::kIdentity};

    if (document != nullptr) document->ucsToWorld() = KvGeMatrix3d::kIdentity;
    current->setUndoRecording(false);

    // The refurbishment module's own object stays out of the copy, and comes back at once.
    struct LeftOut {
        KvDbObjectId id;
        explicit LeftOut(KvDbObjectId object) : id(object) { setErased(id, true); }
        ~LeftOut() { setErased(id, false); }
    };
    KvDbDatabase* built = nullptr;
    Korv::ErrorStatus es = Korv::eOk;
    {
        ZevaIfRefurbish* refurbish = queryIfRefurbish();
        const LeftOut refurbishObject(refurbish != nullptr ? refurbish->conversionObject(current) : KvDbObjectId());
        kv::noteWriteError(0);
        es = buildOutputDatabase(current, built, restore.bindCount);
    }
    std::unique_ptr<KvDbDatabase> output(built);
    if (es != Korv::eOk) {
        // The target stays unwritten, named as a failed write with the reason: the drawing's
        // copy through the temporary folder could not be written there (named with the copy),
        // or the copy could not be made or given its tables.
        kv::reportFailedWrite(settings.fileName.GetString(), es);
        clearNeglectedLayers();
        return es;
    }
    if (output == nullptr) return Korv::eLockViolation;

    services->setWorkingDatabase(output.get());
    const std::set<std::wstring> thawed = thawedLayers, unlocked = unlockedLayers;
    thawedLayers.clear();
    unlockedLayers.clear();
    // A step that fails leaves the output without objects, with the system's entries or
    // applications, or with its layers thawed and unlocked: the first failure stops the run
    // before the file is written. The current drawing's layers are put back in any case.
    es = setLayerStates(true, current);
    if (es == Korv::eOk) es = explodeBlocks(current, output.get());
    zeva::keepFirstFailure(es, setLayerStates(false, current));
    thawedLayers = thawed;
    unlockedLayers = unlocked;

    if (es == Korv::eOk) es = purgeNamedObjectDictionary(output.get());
    if (es == Korv::eOk) es = purgeRegApps(output.get());
    const bool plan = QelDispRepManager::currentViewDirection().isParallelTo(KvGeVector3d::kZAxis);
    if (es == Korv::eOk && (plan || settings.mode == 3))
        es = flattenBlockDefinitions(output.get(), plan, settings.mode == 3);
    services->setWorkingDatabase(current);
    zeva::keepFirstFailure(es, setLayerStates(false, output.get()));
    if (es != Korv::eOk) {
        kv::reportFailedWrite(settings.fileName.GetString(), es);
        clearNeglectedLayers();
        return es;
    }
    kv::noteWriteError(0);
    es = saveOutput(output.get());
    // The old file stays; the user learns which file was not written and why.
    if (es != Korv::eOk) kv::reportFailedWrite(settings.fileName.GetString(), es);
    output.reset();
    clearNeglectedLayers();
    zeva::utilui::sendQuietCommand(L"_REGENALL");
    return es;
}

Korv::ErrorStatus ZevaUiConversionJob::convertBlockInPlace(KvDbObjectId block) {
    std::vector<KvDbObjectId> objects;
    if (Korv::ErrorStatus es = collectBlockEntities(block, objects, false); es != Korv::eOk) return es;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    ZevaUiOutputMap outputMap;
    if (Korv::ErrorStatus es = explodeEntities(db, db, objects, outputMap, false, false, false); es != Korv::eOk) {
        for (auto& entry : outputMap) delete entry.second;
        return es;
    }
    ZevaUiObjectBlockMap objectBlocks;
    if (settings.buildingPartsToBlocks) (void)createObjectBlocks(db, outputMap, objectBlocks);
    eraseAll(objects);
    KvDbBlockTableRecord* record = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(record, block, KvDb::kForWrite);
    if (es != Korv::eOk) {
        for (auto& entry : outputMap) delete entry.second;
        for (auto& [key, made] : objectBlocks)
            if (made.block != nullptr) made.block->close();
        return es;
    }
    es = postObjectBlocks(record, outputMap, objectBlocks);
    record->close();
    return es;
}

Korv::ErrorStatus ZevaUiConversionJob::convertInPlace() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    outputKind = kInPlace;
    convertRooms = true;
    resetClassSets();
    removeCopiedClass(L"KvDb3dSolid");
    if (settings.includeXRefs) {
        std::vector<KvDbObjectId> xrefs;
        std::vector<std::wstring> names;
        if (Korv::ErrorStatus es = collectBlocks(xrefs, names, db, 2); es != Korv::eOk) return es;
        try {
            for (const std::wstring& name : names)
                if (Korv::ErrorStatus es = kvedXrefBind(name.c_str(), settings.insertXRefs, true); es != Korv::eOk)
                    return es;
        } catch (const std::exception&) {
            return Korv::eBadInput;
        }
    }
    KvApDocManager* documents = kvDocManager();
    if (Korv::ErrorStatus es = documents->lockDocument(documents->curDocument()); es != Korv::eOk) return es;
    (void)collectFrozenLayers(db);
    (void)setLayerStates(true, db);
    std::vector<KvDbObjectId> blocks;
    std::vector<std::wstring> names;
    Korv::ErrorStatus es = collectBlocks(blocks, names, db, settings.includeAllLayouts ? 1 : 0);
    if (es == Korv::eOk) {
        const int total = countExplodeObjects(blocks, true);
        convertedCount = 0;
        objectCount = 0;
        notDrawn.clear();
        (void)kvedSetStatusBarProgressMeter(conversionRunText(10592).GetString(), 0, total);
        // Every block is converted; the first failure is the run's, a later success does not hide it.
        for (KvDbObjectId block : blocks) zeva::keepFirstFailure(es, convertBlockInPlace(block));
        kvedRestoreStatusBar();
        reportConverted();
    }
    (void)setLayerStates(false, db);
    clearNeglectedLayers();
    if (QelDispRepManager::currentViewDirection().isParallelTo(KvGeVector3d::kZAxis))
        (void)flattenBlockDefinitions(db, true, false);
    (void)documents->unlockDocument(documents->curDocument());
    return es;
}
