// Undo by recorded states: groups of object states recorded before the first
// change inside the group, restored in reverse order.
#include "KvDbImp.h"
#include "kvdb/KvDbKeptJournal.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"

namespace kvdbi {

static KvDbDatabaseImp* recordingImp(KvDbObject* obj) {
    if (gFiling > 0) return nullptr;
    KvDbDatabase* db = obj->database();
    if (!db) return nullptr;
    KvDbDatabaseImp* m = db->imp();
    if (!m->undoRecording || m->undoDepth == 0 || m->undoing) return nullptr;
    return m;
}

// Records the object's state from before the change, once per undo group. An
// object open for write has its state from before the open; one erased with its
// owner was never opened: its state is taken now, before the change.
static void noteStateBeforeChange(KvDbObject* obj) {
    KvDbDatabaseImp* m = recordingImp(obj);
    if (!m) return;
    KvDbStub* s = obj->state()->stub;
    if (m->undoOpen.has(s)) return;
    KvDbDatabaseImp::UndoEntry e;
    e.stub = s;
    e.state = obj->state()->hasCancelSnapshot ? obj->state()->rare().cancelSnapshot : snapshot(obj);
    m->undoOpen.add(std::move(e));
}

void undoNoteWriteOpen(KvDbObject* obj) { noteStateBeforeChange(obj); }

void undoNoteAppended(KvDbObject* obj) {
    KvDbDatabaseImp* m = recordingImp(obj);
    if (!m) return;
    KvDbDatabaseImp::UndoEntry e;
    e.stub = obj->state()->stub;
    e.appended = true;
    m->undoOpen.add(std::move(e));
}

void undoNoteErase(KvDbObject* obj) { noteStateBeforeChange(obj); }

UndoPosition undoPosition(const KvDbDatabaseImp* m) {
    if (m->undoDepth == 0) return {};
    return {m->undoOpen.serial, m->undoOpen.entries.size()};
}

void undoForgetSince(KvDbDatabaseImp* m, const UndoPosition& at) {
    KvDbDatabaseImp::UndoGroup& g = m->undoOpen;
    if (at.group == 0 || m->undoDepth == 0 || g.serial != at.group || g.entries.size() < at.entries) return;
    for (size_t i = at.entries; i < g.entries.size(); ++i) g.recorded.erase(g.entries[i].stub);
    g.entries.erase(g.entries.begin() + static_cast<std::ptrdiff_t>(at.entries), g.entries.end());
}

} // namespace kvdbi

namespace {
// A record's own part of a kept state, carried with the state's bytes.
struct RecordHold : kvdbi::KeptPart {
    explicit RecordHold(std::shared_ptr<kvdb::KeptHold> h) : hold(std::move(h)) {}
    std::shared_ptr<kvdb::KeptHold> hold;
};
} // namespace

kvdb::KeptHold::~KeptHold() = default;

bool kvdb::keepWithState(KvDbDwgFiler* filer, std::shared_ptr<KeptHold> hold) {
    if (filer == nullptr || hold == nullptr || filer->filerType() != KvDb::kUndoFiler) return false;
    auto* f = dynamic_cast<kvdbi::ItemFiler*>(filer);
    if (f == nullptr) return false;
    f->kept = kvdbi::KeptRef(new RecordHold(std::move(hold)));
    return true;
}

kvdb::KeptHold* kvdb::keptWithState(KvDbDwgFiler* filer) {
    if (filer == nullptr || filer->filerType() != KvDb::kUndoFiler) return nullptr;
    auto* f = dynamic_cast<kvdbi::ItemFiler*>(filer);
    auto* part = f != nullptr ? dynamic_cast<RecordHold*>(f->kept.get()) : nullptr;
    return part != nullptr ? part->hold.get() : nullptr;
}

bool KvDbDatabase::undoRecording() const { return mImp->undoRecording; }

std::wstring KvDbDatabase::activeLayoutName() const { return mImp->activeLayout; }
void KvDbDatabase::setActiveLayoutName(const wchar_t* name) {
    mImp->activeLayout = name != nullptr && *name != 0 ? name : L"Model";
    mImp->layoutScales.emplace(mImp->activeLayout, std::make_pair(1.0, 1.0));
}
bool KvDbDatabase::layoutPrintScale(const wchar_t* layout, double& numerator, double& denominator) const {
    const std::wstring name = layout != nullptr ? layout : L"";
    const auto it = mImp->layoutScales.find(name);
    if (it == mImp->layoutScales.end()) {
        if (name != L"Model") return false;
        numerator = denominator = 1;
        return true;
    }
    numerator = it->second.first;
    denominator = it->second.second;
    return true;
}
void KvDbDatabase::setLayoutPrintScale(const wchar_t* layout, double numerator, double denominator) {
    mImp->layoutScales[layout != nullptr ? layout : L""] = std::make_pair(numerator, denominator);
}
void KvDbDatabase::setUndoRecording(bool on) { mImp->undoRecording = on; }

Korv::ErrorStatus KvDbDatabase::beginUndoGroup(const wchar_t* name) {
    if (mImp->undoDepth++ == 0) {
        mImp->undoOpen = KvDbDatabaseImp::UndoGroup();
        mImp->undoOpen.name = name ? name : L"";
        mImp->undoOpen.serial = ++mImp->undoSerial;
    }
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::endUndoGroup() {
    if (mImp->undoDepth == 0) return Korv::eNotOpen;
    if (--mImp->undoDepth > 0) return Korv::eOk;
    if (!mImp->undoOpen.entries.empty()) {
        mImp->undoGroups.push_back(std::move(mImp->undoOpen));
        mImp->undoGroups.back().recorded = {}; // asked only while the group is open
    }
    mImp->undoOpen = KvDbDatabaseImp::UndoGroup();
    return Korv::eOk;
}

int KvDbDatabase::undoGroupDepth() const { return mImp->undoDepth; }

int KvDbDatabase::numUndoGroups() const {
    int n = 0;
    for (const auto& g : mImp->undoGroups)
        if (!g.mark) ++n;
    return n;
}

std::wstring KvDbDatabase::undoGroupName(int fromLast) const {
    int k = 0;
    for (auto it = mImp->undoGroups.rbegin(); it != mImp->undoGroups.rend(); ++it) {
        if (it->mark) continue;
        if (k++ == fromLast) return it->name;
    }
    return std::wstring();
}

Korv::ErrorStatus KvDbDatabase::setUndoMark() {
    if (mImp->undoDepth > 0) return Korv::eInvalidContext;
    KvDbDatabaseImp::UndoGroup g;
    g.mark = true;
    mImp->undoGroups.push_back(std::move(g));
    return Korv::eOk;
}

void KvDbDatabase::clearUndo() {
    mImp->undoGroups.clear();
    mImp->undoOpen = KvDbDatabaseImp::UndoGroup();
}

bool KvDbObject::isUndoing() const {
    const KvDbDatabase* db = database();
    return db != nullptr && db->imp()->undoing;
}

// Undoes one group; the caller checked that no object of it is open for write.
static void undoGroup(KvDbDatabaseImp::UndoGroup& g) {
    for (auto it = g.entries.rbegin(); it != g.entries.rend(); ++it) {
        KvDbStub* s = it->stub;
        if (!s || (s->flags & KvDbStub::kDbGone)) continue;
        if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
        KvDbObject* o = s->object;
        if (!o) continue;
        if (it->appended) {
            (void)kvdbi::eraseOwned(KvDbObjectId(s), true); // an owned object already erased needs nothing more
            continue;
        }
        kvdbi::restore(o, it->state);
        if (!o->isErased()) kvdbi::notifyModified(o);
    }
}

// A block record that is an external reference again (an undone bind) gets its
// attached drawing back.
static void resolveRestoredXrefs(KvDbDatabase* db, const KvDbDatabaseImp::UndoGroup& g) {
    kvdbi::HostReadScope reads;
    for (const auto& e : g.entries) {
        KvDbStub* s = e.stub;
        auto* b = s && !(s->flags & KvDbStub::kDbGone) ? KvDbBlockTableRecord::cast(s->object) : nullptr;
        if (b && !b->isErased() && b->isFromExternalReference() && b->xrefStatus() != KvDb::kXrfResolved &&
            !b->isUnloaded()) {
            (void)kvdbResolveCurrentXRefs(db, false, true); // an unresolved reference stays marked so; undo goes on
            return;
        }
    }
}

// Takes the last group off the stack and undoes it, with nothing recorded meanwhile.
static void undoLastGroup(KvDbDatabase* db, KvDbDatabaseImp* imp) {
    KvDbDatabaseImp::UndoGroup g = std::move(imp->undoGroups.back());
    imp->undoGroups.pop_back();
    imp->undoing = true;
    undoGroup(g);
    resolveRestoredXrefs(db, g);
    imp->undoing = false;
}

static bool groupBusy(const KvDbDatabaseImp::UndoGroup& g) {
    for (const auto& e : g.entries)
        if (e.stub && e.stub->object && e.stub->object->state()->writeOpen) return true;
    return false;
}

Korv::ErrorStatus KvDbDatabase::undo(int count, int* undone) {
    if (undone) *undone = 0;
    if (count < 1) return Korv::eBadInput;
    while (mImp->undoDepth > 0) (void)endUndoGroup(); // a group is open: cannot fail
    auto& gs = mImp->undoGroups;
    // Drop marks at the end: U steps over them.
    int done = 0;
    Korv::ErrorStatus es = Korv::eOk;
    while (done < count) {
        while (!gs.empty() && gs.back().mark) gs.pop_back();
        if (gs.empty()) break;
        if (groupBusy(gs.back())) {
            es = Korv::eAlreadyWriteOpen;
            break;
        }
        undoLastGroup(this, mImp.get());
        ++done;
    }
    if (undone) *undone = done;
    if (es != Korv::eOk) return es;
    return done == 0 ? Korv::eNothingThere : Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::undoOpenGroup() {
    if (mImp->undoDepth == 0 || mImp->undoOpen.entries.empty()) return Korv::eNothingThere;
    if (groupBusy(mImp->undoOpen)) return Korv::eAlreadyWriteOpen;
    KvDbDatabaseImp::UndoGroup g = std::move(mImp->undoOpen);
    mImp->undoOpen = KvDbDatabaseImp::UndoGroup();
    mImp->undoOpen.name = g.name;
    mImp->undoOpen.serial = ++mImp->undoSerial;
    mImp->undoing = true;
    undoGroup(g);
    resolveRestoredXrefs(this, g);
    mImp->undoing = false;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbDatabase::undoBack(int* undone) {
    if (undone) *undone = 0;
    while (mImp->undoDepth > 0) (void)endUndoGroup(); // a group is open: cannot fail
    auto& gs = mImp->undoGroups;
    int done = 0;
    while (!gs.empty()) {
        if (gs.back().mark) {
            gs.pop_back();
            break;
        }
        if (groupBusy(gs.back())) {
            if (undone) *undone = done;
            return Korv::eAlreadyWriteOpen;
        }
        undoLastGroup(this, mImp.get());
        ++done;
    }
    if (undone) *undone = done;
    return done == 0 ? Korv::eNothingThere : Korv::eOk;
}
