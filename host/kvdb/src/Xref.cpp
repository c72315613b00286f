// External references: attached drawings read into separate databases owned
// by the host drawing, nested references, cycles, reload, unload, detach, bind.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbXref.h"
#include "kvdb/KvDbXrefObjectId.h"

namespace {
// Native full paths of the drawings being read, outermost first.
thread_local std::vector<std::string> gResolving;
bool gStrict = false;

using kvdbi::objectOf;

std::string realNative(const std::wstring& winPath) {
    std::string p = kv::WinPath::toNative(winPath);
    char buf[PATH_MAX];
    struct stat sb;
    if (stat(p.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return std::string();
    return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

bool isAbsolute(const std::wstring& p) {
    return (p.size() >= 2 && p[1] == L':') || (!p.empty() && (p[0] == L'\\' || p[0] == L'/'));
}

// The file of a saved path: as given when absolute, else beside the host
// drawing; then the bare file name beside the host drawing.
std::wstring findXrefFile(KvDbDatabase* host, const std::wstring& saved, std::string& native) {
    std::vector<std::wstring> cands;
    std::wstring folder = kv::WinPath::folderOf(host->filename());
    if (isAbsolute(saved) || folder.empty()) cands.push_back(saved);
    if (!folder.empty()) {
        if (!isAbsolute(saved)) cands.push_back(folder + saved);
        cands.push_back(folder + kv::WinPath::fileNameOf(saved));
    }
    for (const std::wstring& c : cands) {
        native = realNative(c);
        if (!native.empty()) return c;
    }
    native.clear();
    return std::wstring();
}

std::vector<KvDbBlockTableRecord*> xrefRecords(KvDbDatabase* db) {
    std::vector<KvDbBlockTableRecord*> out;
    KvDbBlockTable* bt = KvDbBlockTable::cast(objectOf(db->blockTableId()));
    if (!bt) return out;
    kvdbi::HostReadScope reads;
    KvDbSymbolTableIterator* it = nullptr;
    (void)bt->newIterator(it); // a table can always be iterated
    for (; it && !it->done(); it->step()) {
        KvDbObjectId id;
        (void)it->getRecordId(id); // the iterator is not done: cannot fail
        KvDbBlockTableRecord* r = KvDbBlockTableRecord::cast(objectOf(id));
        if (r && r->isFromExternalReference()) out.push_back(r);
    }
    delete it;
    return out;
}

struct PathScope {
    bool pushed = false;
    explicit PathScope(const std::string& native) {
        if (native.empty() || std::find(gResolving.begin(), gResolving.end(), native) != gResolving.end()) return;
        gResolving.push_back(native);
        pushed = true;
    }
    ~PathScope() {
        if (pushed) gResolving.pop_back();
    }
};

std::string hostNative(KvDbDatabase* db) {
    if (!db->imp()->heldNative.empty()) return db->imp()->heldNative;
    return db->filename().empty() ? std::string() : realNative(db->filename());
}

void resolveOne(KvDbDatabase* host, KvDbBlockTableRecord* rec) {
    kvdbi::HostReadScope reads;
    KvDbDatabaseImp::XrefState& st = host->imp()->xrefs[rec->objectId().stub()];
    st.db.reset();
    if (rec->isUnloaded()) {
        st.status = KvDb::kXrfUnloaded;
        return;
    }
    std::string native;
    std::wstring file = findXrefFile(host, rec->pathName(), native);
    if (file.empty()) {
        st.status = KvDb::kXrfFileNotFound;
        return;
    }
    if (std::find(gResolving.begin(), gResolving.end(), native) != gResolving.end()) {
        st.status = KvDb::kXrfUnresolved; // a cycle
        return;
    }
    std::unique_ptr<KvDbDatabase> side(new KvDbDatabase(false, true));
    side->imp()->xrefHost = host;
    side->imp()->xrefFullPath = kv::WinPath::toWindows(native);
    Korv::ErrorStatus es;
    {
        PathScope scope(native);
        es = side->readDwgFile(file.c_str(), _SH_DENYWR);
    }
    if (es != Korv::eOk) {
        st.status = es == Korv::eAlreadyOpen ? KvDb::kXrfFileNotFound : KvDb::kXrfUnresolved;
        return;
    }
    side->setModified(false);
    st.db = std::move(side);
    st.status = KvDb::kXrfResolved;
}

// Layer or linetype of the host for a record of the attached drawing.
template <class Table, class Record>
KvDbObjectId mapRecord(KvDbDatabase* host, KvDbObjectId tableId, KvDbObjectId foreign, const std::wstring& prefix,
                       bool insertBind) {
    Record* fr = Record::cast(objectOf(foreign));
    if (!fr) return KvDbObjectId();
    std::wstring name;
    (void)fr->getName(name); // an open record always has a name
    if (!insertBind && name != L"0" && kvdbi::compareNoCase(name, L"ByLayer") != 0 &&
        kvdbi::compareNoCase(name, L"ByBlock") != 0 && kvdbi::compareNoCase(name, L"Continuous") != 0)
        name = prefix + L"$0$" + name;
    Table* t = nullptr;
    if (kvdbOpenObject(t, tableId, KvDb::kForWrite) != Korv::eOk) return KvDbObjectId();
    KvDbObjectId id;
    if (t->getAt(name.c_str(), id) != Korv::eOk) {
        Record* r = new Record();
        (void)r->copyFrom(fr);          // records of one class: cannot fail
        (void)r->setName(name.c_str()); // a name taken from a valid record: accepted
        if (t->add(id, r) == Korv::eOk) r->close();
        else delete r;
    }
    t->close();
    return id;
}

} // namespace

namespace kvdbi {
void resolveAfterRead(KvDbDatabase* db) {
    PathScope scope(hostNative(db));
    for (KvDbBlockTableRecord* r : xrefRecords(db)) resolveOne(db, r);
}
bool strictXrefWrites(KvDbDatabase* db) { return gStrict && db && db->imp()->xrefHost; }
} // namespace kvdbi

namespace kvdb {
void setStrictXrefWrites(bool strict) { gStrict = strict; }
} // namespace kvdb

// ---- block table record ---------------------------------------------------------
int KvDbBlockTableRecord::xrefStatus() const {
    if (!isFromExternalReference()) return KvDb::kXrfNotAnXref;
    if (mUnloaded) return KvDb::kXrfUnloaded;
    KvDbDatabase* db = database();
    if (!db) return KvDb::kXrfUnresolved;
    auto it = db->imp()->xrefs.find(objectId().stub());
    return it == db->imp()->xrefs.end() ? KvDb::kXrfUnresolved : it->second.status;
}

KvDbDatabase* KvDbBlockTableRecord::xrefDatabase(bool includeUnresolved) const {
    (void)includeUnresolved;
    KvDbDatabase* db = database();
    if (!db || !isFromExternalReference() || mUnloaded) return nullptr;
    auto it = db->imp()->xrefs.find(objectId().stub());
    if (it == db->imp()->xrefs.end()) return nullptr;
    return it->second.db.get();
}

Korv::ErrorStatus KvDbBlockTableRecord::setIsUnloaded(bool unloaded) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!isFromExternalReference()) return Korv::eNotApplicable;
    mUnloaded = unloaded;
    assertWriteEnabled();
    return Korv::eOk;
}

// ---- functions -------------------------------------------------------------------
[[nodiscard]] Korv::ErrorStatus kvdbAttachXref(KvDbDatabase* db, const wchar_t* path, const wchar_t* blockName,
                                               KvDbObjectId& blockId) {
    blockId.setNull();
    if (!db || !blockName) return Korv::eBadInput;
    if (!path || !*path) return Korv::eBadInput;
    KvDbBlockTable* bt = nullptr;
    Korv::ErrorStatus es = db->getBlockTable(bt, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbBlockTableRecord* rec = new KvDbBlockTableRecord();
    es = rec->setName(blockName);
    if (es == Korv::eOk) es = rec->setPathName(path);
    if (es == Korv::eOk) es = bt->add(blockId, rec);
    bt->close();
    if (es != Korv::eOk) {
        delete rec;
        return es;
    }
    rec->close();
    PathScope scope(hostNative(db));
    resolveOne(db, rec);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbResolveCurrentXRefs(KvDbDatabase* db, bool, bool doNewOnly) {
    if (!db) return Korv::eNoDrawing;
    PathScope scope(hostNative(db));
    for (KvDbBlockTableRecord* r : xrefRecords(db)) {
        if (doNewOnly && r->xrefStatus() == KvDb::kXrfResolved) continue;
        resolveOne(db, r);
    }
    kvdbNotifyXrefsResolved(db);
    return Korv::eOk;
}

static KvDbBlockTableRecord* xrefRecordOf(KvDbDatabase* db, KvDbObjectId id) {
    KvDbBlockTableRecord* r = KvDbBlockTableRecord::cast(objectOf(id));
    kvdbi::HostReadScope reads;
    if (!r || r->database() != db || !r->isFromExternalReference()) return nullptr;
    return r;
}

[[nodiscard]] static Korv::ErrorStatus setUnloaded(KvDbObjectId id, bool unloaded) {
    KvDbBlockTableRecord* r = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(r, id, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    if (r->isUnloaded() != unloaded) (void)r->setIsUnloaded(unloaded); // values of a valid entity: accepted
    return r->close();
}

[[nodiscard]] Korv::ErrorStatus kvdbReloadXrefs(KvDbDatabase* db, const KvDbObjectIdArray& ids) {
    if (!db) return Korv::eNoDrawing;
    PathScope scope(hostNative(db));
    for (const KvDbObjectId& id : ids) {
        KvDbBlockTableRecord* r = xrefRecordOf(db, id);
        if (!r) return Korv::eNotApplicable;
        Korv::ErrorStatus es = setUnloaded(id, false);
        if (es != Korv::eOk) return es;
        resolveOne(db, r);
    }
    kvdbNotifyXrefsResolved(db);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbUnloadXrefs(KvDbDatabase* db, const KvDbObjectIdArray& ids) {
    if (!db) return Korv::eNoDrawing;
    for (const KvDbObjectId& id : ids) {
        if (!xrefRecordOf(db, id)) return Korv::eNotApplicable;
        Korv::ErrorStatus es = setUnloaded(id, true);
        if (es != Korv::eOk) return es;
        KvDbDatabaseImp::XrefState& st = db->imp()->xrefs[id.stub()];
        st.db.reset();
        st.status = KvDb::kXrfUnloaded;
    }
    kvdbNotifyXrefsResolved(db);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbDetachXref(KvDbDatabase* db, KvDbObjectId id) {
    if (!db) return Korv::eNoDrawing;
    if (!xrefRecordOf(db, id)) return Korv::eNotApplicable;
    // The references first, in every ordinary block.
    kvdbi::HostReadScope reads;
    KvDbBlockTable* bt = KvDbBlockTable::cast(objectOf(db->blockTableId()));
    KvDbSymbolTableIterator* it = nullptr;
    if (bt) (void)bt->newIterator(it); // a table can always be iterated
    for (; it && !it->done(); it->step()) {
        KvDbObjectId bid;
        (void)it->getRecordId(bid); // the iterator is not done: cannot fail
        KvDbBlockTableRecord* b = KvDbBlockTableRecord::cast(objectOf(bid));
        if (!b || b->isFromExternalReference()) continue;
        for (const KvDbObjectId& eid : b->entityIds()) {
            KvDbBlockReference* ref = KvDbBlockReference::cast(objectOf(eid));
            if (!ref || ref->blockTableRecord() != id) continue;
            KvDbObject* o = nullptr;
            if (kvdbOpenObject(o, eid, KvDb::kForWrite) == Korv::eOk) {
                (void)o->erase(); // an object already erased needs nothing more
                o->close();
            }
        }
    }
    delete it;
    KvDbObject* r = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(r, id, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    es = r->erase();
    r->close();
    db->imp()->xrefs.erase(id.stub());
    kvdbNotifyXrefsResolved(db);
    return es;
}

[[nodiscard]] Korv::ErrorStatus kvdbBindXrefs(KvDbDatabase* db, const KvDbObjectIdArray& ids, bool insertBind) {
    if (!db) return Korv::eNoDrawing;
    kvdbi::HostReadScope reads; // the host walks the records it binds
    for (const KvDbObjectId& id : ids) {
        KvDbBlockTableRecord* r = xrefRecordOf(db, id);
        if (!r) return Korv::eNotApplicable;
        KvDbDatabase* x = r->xrefDatabase();
        if (!x) return Korv::eNotApplicable;
        std::wstring prefix;
        (void)r->getName(prefix); // an open record always has a name
        std::vector<KvDbEntity*> copies;
        for (const KvDbObjectId& eid : r->entityIds()) {
            KvDbEntity* e = KvDbEntity::cast(objectOf(eid));
            // Nested references are not bound: their blocks live in the attached database.
            if (!e || KvDbBlockReference::cast(e)) continue;
            KvRxClass* cls = e->isA();
            KvDbEntity* c = cls ? KvDbEntity::cast(cls->create()) : nullptr;
            if (!c || c->copyFrom(e) != Korv::eOk) {
                delete c;
                continue;
            }
            KvDbObjectId layer = mapRecord<KvDbLayerTable, KvDbLayerTableRecord>(db, db->layerTableId(), e->layerId(),
                                                                                 prefix, insertBind);
            KvDbObjectId ltype = mapRecord<KvDbLinetypeTable, KvDbLinetypeTableRecord>(
                db, db->linetypeTableId(), e->linetypeId(), prefix, insertBind);
            (void)c->setLayer(layer.isNull() ? db->clayer() : layer, false); // values of a valid entity: accepted
            (void)c->setLinetype(ltype.isNull() ? db->byLayerLinetype() : ltype,
                                 false); // values of a valid entity: accepted
            copies.push_back(c);
        }
        KvDbBlockTableRecord* w = nullptr;
        Korv::ErrorStatus es = kvdbOpenObject(w, id, KvDb::kForWrite);
        if (es != Korv::eOk) {
            for (KvDbEntity* c : copies) delete c;
            return es;
        }
        db->imp()->xrefs.erase(id.stub());
        (void)w->setPathName(L""); // values of a valid entity: accepted
        for (KvDbEntity* c : copies) {
            KvDbObjectId layer = c->layerId(), ltype = c->linetypeId();
            if (w->appendKvDbEntity(c) != Korv::eOk) {
                delete c;
                continue;
            }
            (void)c->setLayer(layer, false);    // values of a valid entity: accepted
            (void)c->setLinetype(ltype, false); // values of a valid entity: accepted
            c->close();
        }
        w->close();
    }
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbOriginalXrefFullPathFor(const KvDbDatabase* xrefDb, std::wstring& fullPath) {
    fullPath.clear();
    if (!xrefDb || !xrefDb->imp()->xrefHost) return Korv::eNotApplicable;
    fullPath = xrefDb->imp()->xrefFullPath;
    return Korv::eOk;
}

KvDbDatabase* kvdbXrefHostDatabase(const KvDbDatabase* xrefDb) { return xrefDb ? xrefDb->imp()->xrefHost : nullptr; }
