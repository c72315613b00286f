// External references from the editor: attach, bind, detach, reload, unload
// with the events of the reference sub-commands, and the reference commands.
#include <cassert>
#include <string>
#include <vector>

#include "kvbase/WinPath.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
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
                                               KvDbObjectId* refIdOut, const KvGePoint3d* insertPoint,
                                               const KvGeScale3d* scale, const double* rotation, bool quiet,
                                               KvDbDatabase* hostDb, const wchar_t*) {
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
                if (scale) (void)ref->setScaleFactors(*scale);   // values of a valid entity: accepted
                if (rotation) (void)ref->setRotation(*rotation); // values of a valid entity: accepted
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
    if (!quiet && es != Korv::eOk) kvutPrintf(L"Cannot attach %s (status %d).\n", path, static_cast<int>(es));
    return es;
}

namespace {

using ItemEvent = void (KvEditorReactor::*)(KvDbDatabase*, int, KvDbObjectId);

// Bind and detach run the same course around their work on one reference block:
// announce (0, 2), run, report done (3) or failed (5), close (4).
template <typename Run>
[[nodiscard]] Korv::ErrorStatus runOnXref(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb, ItemEvent item,
                                          Run run) {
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

[[nodiscard]] Korv::ErrorStatus kvedXrefBind(const wchar_t* blockName, bool insertBind, bool quiet,
                                             KvDbDatabase* hostDb) {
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

namespace {

// Reload and unload hand the one block to the drawing's function for a list of them.
[[nodiscard]] Korv::ErrorStatus runOnXrefList(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb,
                                              ItemEvent item,
                                              Korv::ErrorStatus (*run)(KvDbDatabase*, const KvDbObjectIdArray&)) {
    return runOnXref(blockName, quiet, hostDb, item, [run](KvDbDatabase* db, const KvDbObjectId& id) {
        KvDbObjectIdArray ids;
        ids.append(id);
        return run(db, ids);
    });
}

} // namespace

[[nodiscard]] Korv::ErrorStatus kvedXrefReload(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb) {
    return runOnXrefList(blockName, quiet, hostDb, &KvEditorReactor::xrefSubcommandReloadItem, &kvdbReloadXrefs);
}

[[nodiscard]] Korv::ErrorStatus kvedXrefUnload(const wchar_t* blockName, bool quiet, KvDbDatabase* hostDb) {
    return runOnXrefList(blockName, quiet, hostDb, &KvEditorReactor::xrefSubcommandUnloadItem, &kvdbUnloadXrefs);
}

namespace {

// The names of every external reference of the working drawing, in table order.
std::vector<std::wstring> allXrefNames() {
    std::vector<std::wstring> names;
    KvDbDatabase* db = hostOf(nullptr);
    KvDbBlockTable* bt = nullptr;
    if (!db || db->getBlockTable(bt, KvDb::kForRead) != Korv::eOk) return names;
    KvDbSymbolTableIterator* it = nullptr;
    if (bt->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            KvDbBlockTableRecord* rec = nullptr;
            if (it->getRecordId(id) != Korv::eOk || kvdbOpenObject(rec, id, KvDb::kForRead) != Korv::eOk) continue;
            const wchar_t* name = nullptr;
            if (rec->isFromExternalReference() && rec->getName(name) == Korv::eOk && name) names.push_back(name);
            rec->close();
        }
        delete it;
    }
    bt->close();
    return names;
}

// A list of reference names as typed: separated by commas, blanks around a name
// dropped; "*" stands for every reference of the drawing.
std::vector<std::wstring> xrefNamesOf(const std::wstring& typed) {
    std::vector<std::wstring> names;
    size_t from = 0;
    while (from <= typed.size()) {
        size_t to = typed.find(L',', from);
        if (to == std::wstring::npos) to = typed.size();
        const std::wstring name = kv::trimmed(typed.substr(from, to - from));
        if (name == L"*") {
            for (const std::wstring& n : allXrefNames()) names.push_back(n);
        } else if (!name.empty()) {
            names.push_back(name);
        }
        from = to + 1;
    }
    return names;
}

// Asks for a drawing file and an insertion point and attaches the file under its
// file name without extension, with one block reference at the point.
void attachFromPrompts() {
    wchar_t path[1024] = L"";
    if (kvedGetString(1, L"Enter the name of the drawing file to attach: ", path, 1024) != RTNORM || !*path) return;
    std::wstring name = kv::WinPath::fileNameOf(path);
    const size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos && dot > 0) name.erase(dot);
    ads_point p;
    if (kvedGetPoint(nullptr, L"Specify insertion point: ", p) != RTNORM) return;
    const KvGePoint3d at(p[0], p[1], p[2]);
    if (kvedXrefAttach(path, name.c_str(), nullptr, nullptr, &at, nullptr, nullptr, false) == Korv::eOk)
        kvutPrintf(L"Attached %s as %s.\n", path, name.c_str());
}

using XrefOperation = Korv::ErrorStatus (*)(const wchar_t*, bool, KvDbDatabase*);

// The command-line form of the reference manager: an option, then the names.
void xrefFromPrompts() {
    kvedInitGet(0, L"Bind Detach Reload Unload Attach");
    wchar_t option[512] = L"";
    const int rc = kvedGetKword(L"Enter an option [Bind/Detach/Reload/Unload/Attach] <Reload>: ", option);
    if (rc != RTNORM && rc != RTNONE) return;
    const std::wstring chosen = rc == RTNONE ? L"Reload" : option;
    if (chosen == L"Attach") {
        attachFromPrompts();
        return;
    }
    XrefOperation operation = &kvedXrefReload;
    if (chosen == L"Detach") operation = &kvedXrefDetach;
    else if (chosen == L"Unload") operation = &kvedXrefUnload;
    else if (chosen == L"Bind")
        operation = [](const wchar_t* name, bool quiet, KvDbDatabase* db) {
            return kvedXrefBind(name, false, quiet, db);
        };
    wchar_t typed[1024] = L"";
    const std::wstring prompt = L"Enter xref name(s) to " + chosen + L": ";
    if (kvedGetString(1, prompt.c_str(), typed, 1024) != RTNORM) return;
    for (const std::wstring& name : xrefNamesOf(typed)) {
        const Korv::ErrorStatus es = operation(name.c_str(), false, nullptr);
        if (es != Korv::eOk && es != Korv::eKeyAbsent && es != Korv::eBadInput)
            kvutPrintf(L"Cannot %s %s (status %d).\n", chosen.c_str(), name.c_str(), static_cast<int>(es));
    }
}

// The host edits no reference in place, so there is never an editing session to close.
void refClose() { kvutPrintf(L"No reference is being edited in place.\n"); }

const bool gXrefCommandsRegistered = [] {
    KvEdCommandStack& cs = KvEdCommandStack::instance();
    auto add = [&cs](const wchar_t* global, const wchar_t* local, void (*handler)()) {
        [[maybe_unused]] Korv::ErrorStatus es = cs.addCommand(L"KORVEX_HOST", global, local, KvEd::kModal, handler);
        assert(es == Korv::eOk && "a host command name is registered twice");
    };
    // The reference manager is typed as XREF and announced under its own name.
    add(L"External References", L"XREF", &xrefFromPrompts);
    add(L"-XREF", L"-XREF", &xrefFromPrompts);
    add(L"XATTACH", L"XATTACH", &attachFromPrompts);
    add(L"REFCLOSE", L"REFCLOSE", &refClose);
    return true;
}();

} // namespace
