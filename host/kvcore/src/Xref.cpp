// External references from the editor: attach, bind, detach with the events
// of the reference sub-commands.
#include "kvbase/transcript.h"
#include "kvcore/KvEdXref.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

namespace {

KvDbDatabase* hostOf(KvDbDatabase* db) { return db ? db : kvdbHostApplicationServices()->workingDatabase(); }

// The block record of an external reference by name: 22 none, 3 not a reference.
[[nodiscard]] Korv::ErrorStatus findXref(KvDbDatabase* db, const wchar_t* name, KvDbObjectId& id) {
    if (!db || !name || !*name) return Korv::eBadInput;
    KvDbBlockTable* bt = nullptr;
    Korv::ErrorStatus es = db->getBlockTable(bt, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    es = bt->getAt(name, id);
    bt->close();
    if (es != Korv::eOk) return Korv::eKeyAbsent;
    KvDbBlockTableRecord* rec = nullptr;
    if (kvdbOpenObject(rec, id, KvDb::kForRead) != Korv::eOk) return Korv::eKeyAbsent;
    bool isXref = rec->isFromExternalReference();
    rec->close();
    return isXref ? Korv::eOk : Korv::eBadInput;
}

template <typename F>
void fire(F f) {
    kvedEditor()->forEachReactor(f);
}

} // namespace

[[nodiscard]] Korv::ErrorStatus kvedXrefAttach(const wchar_t* path, const wchar_t* blockName, KvDbObjectId* blockIdOut,
                                 KvDbObjectId* refIdOut, const KvGePoint3d* insertPoint, const KvGeScale3d* scale,
                                 const double* rotation, bool quiet, KvDbDatabase* hostDb, const wchar_t*) {
    KvDbDatabase* db = hostOf(hostDb);
    if (!db || !path || !blockName) return Korv::eBadInput;
    std::wstring p = path;
    fire([&](KvEditorReactor* r) { r->xrefSubcommandAttachItem(db, 0, p.c_str()); });
    fire([&](KvEditorReactor* r) { r->xrefSubcommandAttachItem(db, 2, p.c_str()); });
    KvDbObjectId blockId;
    Korv::ErrorStatus es = kvdbAttachXref(db, path, blockName, blockId);
    if (es == Korv::eOk) {
        KvDbDatabase* from = nullptr;
        KvDbBlockTableRecord* rec = nullptr;
        if (kvdbOpenObject(rec, blockId, KvDb::kForRead) == Korv::eOk) {
            from = rec->xrefDatabase();
            rec->close();
        }
        fire([&](KvEditorReactor* r) { r->beginAttach(db, p.c_str(), from); });
        if (insertPoint) {
            KvDbBlockTableRecord* ms = nullptr;
            es = kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite);
            if (es == Korv::eOk) {
                auto* ref = new KvDbBlockReference(*insertPoint, blockId);
                if (scale) (void)ref->setScaleFactors(*scale);  // values of a valid entity: accepted
                if (rotation) (void)ref->setRotation(*rotation);  // values of a valid entity: accepted
                KvDbObjectId refId;
                es = ms->appendKvDbEntity(refId, ref);
                if (es == Korv::eOk) {
                    ref->close();
                    if (refIdOut) *refIdOut = refId;
                } else {
                    delete ref;
                }
                ms->close();
            }
        }
        fire([&](KvEditorReactor* r) { r->endAttach(db); });
    }
    if (es == Korv::eOk && blockIdOut) *blockIdOut = blockId;
    fire([&](KvEditorReactor* r) { r->xrefSubcommandAttachItem(db, es == Korv::eOk ? 3 : 5, p.c_str()); });
    fire([&](KvEditorReactor* r) { r->xrefSubcommandAttachItem(db, 4, p.c_str()); });
    if (!quiet && es != Korv::eOk)
        kvutPrintf(L"Cannot attach %s (status %d).\n", path, static_cast<int>(es));
    return es;
}

namespace {

using ItemEvent = void (KvEditorReactor::*)(KvDbDatabase*, int, KvDbObjectId);

// Bind and detach run the same course around their work on one reference block:
// announce (0, 2), run, report done (3) or failed (5), close (4).
template <typename Run>
[[nodiscard]] Korv::ErrorStatus runOnXref(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb, ItemEvent item, Run run) {
    KvDbDatabase* db = hostOf(hostDb);
    KvDbObjectId id;
    Korv::ErrorStatus es = findXref(db, blockName, id);
    if (es != Korv::eOk) {
        if (!quiet) kvutPrintf(L"%s is no external reference.\n", blockName ? blockName : L"");
        return es;
    }
    fire([&](KvEditorReactor* r) { (r->*item)(db, 0, id); });
    fire([&](KvEditorReactor* r) { (r->*item)(db, 2, id); });
    es = run(db, id);
    fire([&](KvEditorReactor* r) { (r->*item)(db, es == Korv::eOk ? 3 : 5, id); });
    fire([&](KvEditorReactor* r) { (r->*item)(db, 4, id); });
    return es;
}

} // namespace

[[nodiscard]] Korv::ErrorStatus kvedXrefBind(const wchar_t* blockName, bool insertBind, bool quiet, KvDbDatabase* hostDb) {
    return runOnXref(blockName, quiet, hostDb, &KvEditorReactor::xrefSubcommandBindItem,
                     [&](KvDbDatabase* db, const KvDbObjectId& id) {
                         KvDbObjectIdArray ids;
                         ids.append(id);
                         return kvdbBindXrefs(db, ids, insertBind);
                     });
}

[[nodiscard]] Korv::ErrorStatus kvedXrefDetach(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb) {
    return runOnXref(blockName, quiet, hostDb, &KvEditorReactor::xrefSubcommandDetachItem,
                     [](KvDbDatabase* db, const KvDbObjectId& id) { return kvdbDetachXref(db, id); });
}
