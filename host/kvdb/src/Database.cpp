// The drawing database: objects by handle, tables, header variables, summary
// information and the host application services.
#include <algorithm>
#include <atomic>
#include <cwchar>
#include <cwctype>

#include "KvDbImp.h"
#include "kvdb/KvDbChangeCount.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrecord.h"
#include "kvdb/KvDbLayout.h"

KV_DEFINE_MEMBERS(KvDbDatabase, KvRxObject)

namespace kvdbi {

int compareNoCase(std::wstring_view a, std::wstring_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue; // the same letter folds the same
        wint_t x = std::towupper(static_cast<wint_t>(a[i]));
        wint_t y = std::towupper(static_cast<wint_t>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void ClassesMet::add(const KvRxClass* cls) {
    if (!mWhole) return;
    // A proxy files the class its data names, not its own.
    if (!cls || cls->isDerivedFrom(KvDbProxyObject::desc()) || cls->isDerivedFrom(KvDbProxyEntity::desc())) {
        lost();
        return;
    }
    mLast = cls;
    if (std::find(mClasses.begin(), mClasses.end(), cls) == mClasses.end()) mClasses.push_back(cls);
}

const std::vector<const KvRxClass*>* ClassesMet::classes() {
    if (!mWhole) return nullptr;
    // A class taken out of the registry since is gone: its name is not asked for.
    if (const unsigned long revision = kvrxClassDictionaryRevision(); revision != mRevision) {
        const std::vector<KvRxClass*> registered = kvrxAllClasses();
        for (const KvRxClass* cls : mClasses)
            if (std::find(registered.begin(), registered.end(), cls) == registered.end()) {
                lost();
                return nullptr;
            }
        mRevision = revision;
    }
    return &mClasses;
}

void classMayBeGone(const KvDbStub* stub) {
    if (stub && stub->database && !(stub->flags & KvDbStub::kDbGone)) stub->database->imp()->classesMet.lost();
}

namespace {
// Files a new object under its new stub (the handle the stub has): in the
// handle index, owned by `owner`, open for write.
void fileNew(KvDbDatabaseImp* imp, KvDbStub* stub, KvDbObject* obj, KvDbObjectId owner, KvDbObjectId& id) {
    // A new handle is above every handle in use: it goes in at the end.
    imp->byHandle.insert(stub->handle, stub);
    stub->object = obj;
    imp->classesMet.met(obj->isA());
    KvDbObjectState* st = obj->state();
    st->stub = stub;
    st->owner = owner;
    kvdbi::setWriteOpen(st, true);
    st->newOpen = true;
    st->modified = false;
    id = KvDbObjectId(stub);
}
// Vertices appended while the polyline was in memory join with it, and so do
// attributes appended to a block reference in memory.
void joinOwned(KvDbObject* obj) {
    if (KvDbHeavyPolyline* hp = KvDbHeavyPolyline::cast(obj)) hp->joinDatabase();
    if (KvDbBlockReference* br = KvDbBlockReference::cast(obj)) br->joinDatabase();
}
} // namespace

[[nodiscard]] Korv::ErrorStatus appendObject(KvDbDatabase* db, KvDbObject* obj, KvDbObjectId owner, KvDbObjectId& id) {
    id.setNull();
    if (!db || !obj) return Korv::eBadInput;
    if (!obj->isNewObject()) return Korv::eAlreadyInDb;
    KvDbDatabaseImp* imp = db->imp();
    const uint64_t h = imp->handseed++;
    fileNew(imp, newStub(db, h), obj, owner, id);
    notifyAppended(obj);
    if (KvDbTransactionManager* tm = db->transactionManager()) tm->noteAppended(obj);
    undoNoteAppended(obj);
    joinOwned(obj);
    obj->joinedDatabase();
    return Korv::eOk;
}

ReadAppends::ReadAppends(KvDbDatabase* db) : mDb(db) {
    const KvDbDatabaseImp* m = db->imp();
    const KvDbTransactionManager* tm = db->transactionManager();
    const bool recording = m->undoRecording && m->undoDepth > 0 && !m->undoing && gFiling == 0;
    mDirect = m->reactors.empty() && (!tm || tm->numActiveTransactions() == 0) && !recording;
}

ReadAppends::~ReadAppends() {
    if (mNext < kRun) dropStubs(mStubs + mNext, kRun - mNext);
    if (mAppended == 0) return;
    mDb->imp()->changes += mAppended; // what notifyAppended counts for each
    mDb->setModified(true);
}

ReadAppends::Kind ReadAppends::kindOf(KvDbObject* o) {
    const KvRxClass* c = o->isA();
    for (size_t k = 0; k < 4; ++k)
        if (mClasses[k] == c) return mKinds[k];
    const size_t k = mNextClass++ % 4;
    mClasses[k] = c;
    const bool reference = KvDbBlockReference::cast(o) != nullptr;
    mKinds[k] = {reference || KvDbHeavyPolyline::cast(o), reference};
    return mKinds[k];
}

Korv::ErrorStatus ReadAppends::append(KvDbBlockTableRecord* block, KvDbEntity* e, KvDbObjectId& id) {
    if (!mDirect) {
        const Korv::ErrorStatus es = block->appendKvDbEntity(id, e);
        if (es == Korv::eOk && kindOf(e).reference) mReferences.push_back(id);
        return es;
    }
    id.setNull();
    if (!e) return Korv::eBadInput;
    if (!block->isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!e->isNewObject()) return Korv::eAlreadyInDb;
    if (block->database() != mDb) return Korv::eNotInDatabase;
    if (mNext == kRun) {
        newStubs(mDb, mStubs, kRun);
        mNext = 0;
    }
    KvDbStub* stub = mStubs[mNext++];
    KvDbDatabaseImp* imp = mDb->imp();
    stub->handle = imp->handseed++;
    fileNew(imp, stub, e, block->objectId(), id);
    ++mAppended;
    const Kind kind = kindOf(e);
    if (kind.joins) joinOwned(e);
    e->joinedDatabase();
    block->ownedEntities().push_back(id);
    if (kind.reference) mReferences.push_back(id);
    e->setDatabaseDefaults(mDb);
    block->assertWriteEnabled();
    return Korv::eOk;
}

bool isRegisteredApp(KvDbDatabase* db, const std::wstring& app) {
    KvDbStub* s = db->regAppTableId().stub();
    if (!s) return false;
    if (s->flags & KvDbStub::kPendingRead) loadPending(s);
    KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object);
    return t && t->has(app.c_str());
}

} // namespace kvdbi

// Adds a record to a table during the build of a new drawing or its repair;
// a record of that name already there stays and answers.
template <class R>
static KvDbObjectId addRecord(KvDbObjectId tableId, const wchar_t* name, std::vector<std::wstring>* made,
                              const wchar_t* kind, R* rec = nullptr) {
    KvDbSymbolTable* t = KvDbSymbolTable::cast(tableId.stub()->object);
    KvDbObjectId id;
    if (t->getAt(name, id) == Korv::eOk) {
        delete rec;
        return id;
    }
    if (!rec) rec = new R();
    kvdbi::gFiling++;
    (void)rec->setName(name); // a name taken from a valid record: accepted
    kvdbi::gFiling--;
    kvdbi::setWriteOpen(t->state(), true);
    (void)t->add(id, rec); // a free name in the drawing's own table: cannot fail
    kvdbi::setWriteOpen(t->state(), false);
    t->state()->modified = false;
    rec->close();
    if (made) made->push_back(std::wstring(kind) + L" " + name);
    return id;
}

// A table of the drawing, made when the drawing has none.
template <class T>
static void addTable(KvDbDatabase* db, KvDbObjectId& id, const wchar_t* name, std::vector<std::wstring>* made) {
    KvDbStub* s = id.stub();
    if (s && (s->flags & KvDbStub::kPendingRead)) kvdbi::loadPending(s);
    if (s && T::cast(s->object) && !(s->flags & KvDbStub::kErased)) return;
    T* t = new T();
    (void)kvdbi::appendObject(db, t, KvDbObjectId(), id); // a new object of the drawing: cannot fail
    t->close();
    if (made) made->push_back(std::wstring(L"table ") + name);
}

KvDbDatabase::KvDbDatabase(bool buildDefaultDrawing, bool noDocument) : mImp(new KvDbDatabaseImp) {
    kvdbi::initClasses();
    mImp->self = this;
    static std::atomic<uint64_t> serials{0};
    mImp->serial = ++serials;
    mImp->noDocument = noDocument;
    mImp->undoRecording = !noDocument;
    mImp->tm.reset(new KvDbTransactionManager(this));
    if (buildDefaultDrawing) kvdbi::buildDefaultDrawing(this);
}

uint64_t KvDbDatabase::serialNumber() const { return mImp->serial; }

uint64_t kvdbChangeCount(const KvDbDatabase* db) { return db ? db->imp()->changes : 0; }

long kvdbObjectsOpenForWrite(const KvDbDatabase* db) { return db ? db->imp()->writeOpens : 0; }

// The tables, layouts and standard records of a new drawing.
Korv::ErrorStatus kvdbAddDefaultVisualStyles(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eBadInput;
    KvDbDictionary* named = nullptr;
    if (Korv::ErrorStatus es = db->getNamedObjectsDictionary(named, KvDb::kForWrite); es != Korv::eOk) return es;
    if (named->has(L"KORV_VISUALSTYLE")) {
        named->close();
        return Korv::eDuplicateKey;
    }
    auto* styles = new KvDbDictionary();
    KvDbObjectId stylesId;
    if (Korv::ErrorStatus es = named->setAt(L"KORV_VISUALSTYLE", styles, stylesId); es != Korv::eOk) {
        delete styles;
        named->close();
        return es;
    }
    named->close();
    for (const wchar_t* name : {L"2dWireframe", L"Wireframe", L"Hidden", L"Realistic", L"Conceptual"}) {
        auto* style = new KvDbXrecord();
        KvDbObjectId id;
        if (styles->setAt(name, style, id) == Korv::eOk) style->close();
        else delete style;
    }
    styles->close();
    return Korv::eOk;
}

void kvdbi::buildDefaultDrawing(KvDbDatabase* self) {
    completeDrawing(self, nullptr);
    // The two paper-space layouts of a new drawing; a drawing read from a file has what it holds.
    const KvDbObjectId paper0 =
        addRecord<KvDbBlockTableRecord>(self->imp()->blockTable, KVDB_PAPER_SPACE L"0", nullptr, L"block");
    (void)addDefaultLayouts(self, self->paperSpaceId(), paper0); // a new drawing's own dictionary: cannot fail
    self->imp()->modified = false;
}

void kvdbi::completeDrawing(KvDbDatabase* db, std::vector<std::wstring>* made, std::vector<std::wstring>* moved) {
    KvDbDatabaseImp* m = db->imp();
    addTable<KvDbBlockTable>(db, m->blockTable, L"BLOCK_RECORD", made);
    addTable<KvDbLayerTable>(db, m->layerTable, L"LAYER", made);
    addTable<KvDbLinetypeTable>(db, m->linetypeTable, L"LTYPE", made);
    addTable<KvDbTextStyleTable>(db, m->textStyleTable, L"STYLE", made);
    addTable<KvDbDimStyleTable>(db, m->dimStyleTable, L"DIMSTYLE", made);
    addTable<KvDbRegAppTable>(db, m->regAppTable, L"APPID", made);
    addTable<KvDbViewTable>(db, m->viewTable, L"VIEW", made);
    addTable<KvDbUCSTable>(db, m->ucsTable, L"UCS", made);
    addTable<KvDbViewportTable>(db, m->viewportTable, L"VPORT", made);
    KvDbStub* nodStub = m->nod.stub();
    if (!nodStub || !KvDbDictionary::cast(nodStub->object) || (nodStub->flags & KvDbStub::kErased)) {
        KvDbDictionary* nod = new KvDbDictionary();
        (void)kvdbi::appendObject(db, nod, KvDbObjectId(), m->nod); // a new object of the drawing: cannot fail
        nod->close();
        if (made) made->push_back(L"named-objects dictionary");
    }
    // Records that lost their table join the one made for them before the
    // standard records are looked for.
    adoptUnlistedRecords(db, moved);

    addRecord<KvDbBlockTableRecord>(m->blockTable, KVDB_MODEL_SPACE, made, L"block");
    addRecord<KvDbBlockTableRecord>(m->blockTable, KVDB_PAPER_SPACE, made, L"block");
    addRecord<KvDbLinetypeTableRecord>(m->linetypeTable, L"ByBlock", made, L"linetype");
    addRecord<KvDbLinetypeTableRecord>(m->linetypeTable, L"ByLayer", made, L"linetype");
    KvDbLinetypeTableRecord* cont = new KvDbLinetypeTableRecord();
    kvdbi::gFiling++;
    (void)cont->setComments(L"Solid line"); // cannot fail
    kvdbi::gFiling--;
    KvDbObjectId contId = addRecord<KvDbLinetypeTableRecord>(m->linetypeTable, L"Continuous", made, L"linetype", cont);
    KvDbLayerTableRecord* zero = new KvDbLayerTableRecord();
    kvdbi::gFiling++;
    zero->setLinetypeObjectId(contId);
    kvdbi::gFiling--;
    KvDbObjectId layer0 = addRecord<KvDbLayerTableRecord>(m->layerTable, L"0", made, L"layer", zero);
    if (m->clayer.isNull()) m->clayer = layer0;
    KvDbObjectId standard = addRecord<KvDbTextStyleTableRecord>(m->textStyleTable, L"Standard", made, L"text style");
    if (m->textstyle.isNull()) m->textstyle = standard;
    addRecord<KvDbDimStyleTableRecord>(m->dimStyleTable, L"Standard", made, L"dimension style");
    addRecord<KvDbRegAppTableRecord>(m->regAppTable, L"KORV", made, L"application");
    addRecord<KvDbViewportTableRecord>(m->viewportTable, L"*Active", made, L"viewport");
}

KvDbDatabase::~KvDbDatabase() {
    std::vector<KvDbDatabaseReactor*> rs = mImp->reactors;
    for (KvDbDatabaseReactor* r : rs) r->goodbye(this);
    mImp->reactors.clear();
    if (kvdbHostApplicationServices()->workingDatabase() == this)
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    (void)closeInput(true); // the drawing is dropped anyway
    // Objects learn first, then go; stubs stay and answer "no object".
    for (const auto& e : mImp->byHandle) kvdbi::sayGoodbye(e.second);
    for (const auto& e : mImp->byHandle) kvdbi::dropStubObject(e.second);
    mImp->tm.reset();
}

const std::vector<KvDbDatabaseReactor*>& KvDbDatabase::reactors() const { return mImp->reactors; }
bool KvDbDatabase::noDocument() const { return mImp->noDocument; }

void KvDbDatabase::addReactor(KvDbDatabaseReactor* r) const {
    auto& rs = mImp->reactors;
    if (r && std::find(rs.begin(), rs.end(), r) == rs.end()) rs.push_back(r);
}
void KvDbDatabase::removeReactor(KvDbDatabaseReactor* r) const {
    auto& rs = mImp->reactors;
    rs.erase(std::remove(rs.begin(), rs.end(), r), rs.end());
}
KvDbTransactionManager* KvDbDatabase::transactionManager() const { return mImp->tm.get(); }

Korv::ErrorStatus KvDbDatabase::getFilename(const wchar_t*& fileName) const {
    fileName = mImp->filename.c_str();
    return mImp->filename.empty() ? Korv::eNotApplicable : Korv::eOk;
}
const std::wstring& KvDbDatabase::filename() const { return mImp->filename; }
void KvDbDatabase::setFilename(const wchar_t* fileName) { mImp->filename = fileName ? fileName : L""; }
KvDb::DwgVersion KvDbDatabase::originalFileVersion() const { return mImp->originalVersion; }
const std::wstring& KvDbDatabase::originalFileSavedByRelease() const { return mImp->savedByRelease; }
void KvDbDatabase::setOriginalFileVersion(KvDb::DwgVersion v) { mImp->originalVersion = v; }
int KvDbDatabase::numberOfProxies() const { return mImp->proxies; }

Korv::ErrorStatus KvDbDatabase::addKvDbObject(KvDbObjectId& id, KvDbObject* obj) {
    return kvdbi::appendObject(this, obj, KvDbObjectId(), id);
}

Korv::ErrorStatus KvDbDatabase::getKvDbObjectId(KvDbObjectId& id, bool createIfNotFound, const KvDbHandle& handle,
                                                uint32_t) {
    id.setNull();
    if (handle.isNull()) return Korv::eNullId;
    if (KvDbStub* known = mImp->byHandle.find(handle.value())) {
        id = KvDbObjectId(known);
        return Korv::eOk;
    }
    if (!createIfNotFound) return Korv::eKeyAbsent;
    KvDbStub* s = kvdbi::newStub(this, handle.value());
    mImp->byHandle.insert(handle.value(), s);
    if (handle.value() >= mImp->handseed) mImp->handseed = handle.value() + 1;
    id = KvDbObjectId(s);
    return Korv::eOk;
}

KvDbHandle KvDbDatabase::handseed() const { return KvDbHandle(mImp->handseed); }

KvDbObjectIdArray KvDbDatabase::allObjectIds() const {
    KvDbObjectIdArray a;
    for (const auto& e : mImp->byHandle)
        if (e.second->object || (e.second->flags & KvDbStub::kPendingRead)) a.append(KvDbObjectId(e.second));
    return a;
}

KvDbObjectId KvDbDatabase::blockTableId() const { return mImp->blockTable; }
KvDbObjectId KvDbDatabase::layerTableId() const { return mImp->layerTable; }
KvDbObjectId KvDbDatabase::linetypeTableId() const { return mImp->linetypeTable; }
KvDbObjectId KvDbDatabase::textStyleTableId() const { return mImp->textStyleTable; }
KvDbObjectId KvDbDatabase::dimStyleTableId() const { return mImp->dimStyleTable; }
KvDbObjectId KvDbDatabase::regAppTableId() const { return mImp->regAppTable; }
KvDbObjectId KvDbDatabase::viewTableId() const { return mImp->viewTable; }
KvDbObjectId KvDbDatabase::UCSTableId() const { return mImp->ucsTable; }
KvDbObjectId KvDbDatabase::viewportTableId() const { return mImp->viewportTable; }
KvDbObjectId KvDbDatabase::namedObjectsDictionaryId() const { return mImp->nod; }

template <class T>
[[nodiscard]] static Korv::ErrorStatus openAs(KvDbObjectId id, T*& out, KvDb::OpenMode mode) {
    out = nullptr;
    if (id.isNull()) return Korv::eNullId;
    return kvdbOpenObject(out, id, mode);
}
Korv::ErrorStatus KvDbDatabase::getBlockTable(KvDbBlockTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->blockTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getLayerTable(KvDbLayerTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->layerTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getLinetypeTable(KvDbLinetypeTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->linetypeTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getTextStyleTable(KvDbTextStyleTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->textStyleTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getDimStyleTable(KvDbDimStyleTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->dimStyleTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getRegAppTable(KvDbRegAppTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->regAppTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getViewTable(KvDbViewTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->viewTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getUCSTable(KvDbUCSTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->ucsTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getViewportTable(KvDbViewportTable*& t, KvDb::OpenMode m) const {
    return openAs(mImp->viewportTable, t, m);
}
Korv::ErrorStatus KvDbDatabase::getNamedObjectsDictionary(KvDbDictionary*& d, KvDb::OpenMode m) const {
    return openAs(mImp->nod, d, m);
}

Korv::ErrorStatus KvDbDatabase::getSymbolTable(KvDbSymbolTable*& table, KvRxClass* recordClass,
                                               KvDb::OpenMode mode) const {
    table = nullptr;
    if (!recordClass) return Korv::eBadInput;
    const struct {
        KvRxClass* record;
        KvDbObjectId table;
    } tables[] = {
        {KvDbBlockTableRecord::desc(), mImp->blockTable},
        {KvDbLayerTableRecord::desc(), mImp->layerTable},
        {KvDbLinetypeTableRecord::desc(), mImp->linetypeTable},
        {KvDbTextStyleTableRecord::desc(), mImp->textStyleTable},
        {KvDbDimStyleTableRecord::desc(), mImp->dimStyleTable},
        {KvDbRegAppTableRecord::desc(), mImp->regAppTable},
        {KvDbViewTableRecord::desc(), mImp->viewTable},
        {KvDbUCSTableRecord::desc(), mImp->ucsTable},
        {KvDbViewportTableRecord::desc(), mImp->viewportTable},
    };
    for (const auto& t : tables)
        if (t.record == recordClass) return openAs(t.table, table, mode);
    return Korv::eWrongClass;
}

static KvDbObjectId recordIn(KvDbObjectId tableId, const wchar_t* name) {
    KvDbStub* s = tableId.stub();
    if (!s) return KvDbObjectId();
    if (s->flags & KvDbStub::kPendingRead) kvdbi::loadPending(s);
    KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object);
    KvDbObjectId id;
    if (t) (void)t->getAt(name, id); // a missing entry answers null
    return id;
}
KvDbObjectId KvDbDatabase::modelSpaceId() const { return recordIn(mImp->blockTable, KVDB_MODEL_SPACE); }
KvDbObjectId KvDbDatabase::paperSpaceId() const { return recordIn(mImp->blockTable, KVDB_PAPER_SPACE); }
KvDbObjectId KvDbDatabase::byLayerLinetype() const { return recordIn(mImp->linetypeTable, L"ByLayer"); }
KvDbObjectId KvDbDatabase::byBlockLinetype() const { return recordIn(mImp->linetypeTable, L"ByBlock"); }
KvDbObjectId KvDbDatabase::continuousLinetype() const { return recordIn(mImp->linetypeTable, L"Continuous"); }

// Header variables: reactors hear of every change.
template <class T, class V>
[[nodiscard]] static Korv::ErrorStatus setVar(KvDbDatabase* db, const wchar_t* name, T& member, V value) {
    for (KvDbDatabaseReactor* r : db->reactors()) r->headerSysVarWillChange(db, name);
    member = value;
    db->setModified(true);
    kvdbi::noteChange(db);
    for (KvDbDatabaseReactor* r : db->reactors()) r->headerSysVarChanged(db, name, true);
    return Korv::eOk;
}

KvDb::MeasurementValue KvDbDatabase::measurement() const {
    return static_cast<KvDb::MeasurementValue>(mImp->measurement);
}
Korv::ErrorStatus KvDbDatabase::setMeasurement(KvDb::MeasurementValue v) {
    if (v != KvDb::kEnglish && v != KvDb::kMetric) return Korv::eOutOfRange;
    return setVar(this, L"MEASUREMENT", mImp->measurement, static_cast<int>(v));
}
int KvDbDatabase::insunits() const { return mImp->insunits; }
Korv::ErrorStatus KvDbDatabase::setInsunits(int u) {
    if (u < 0 || u > 24) return Korv::eOutOfRange;
    return setVar(this, L"INSUNITS", mImp->insunits, u);
}
int KvDbDatabase::lunits() const { return mImp->lunits; }
Korv::ErrorStatus KvDbDatabase::setLunits(int u) {
    if (u < 1 || u > 5) return Korv::eOutOfRange;
    return setVar(this, L"LUNITS", mImp->lunits, u);
}
int KvDbDatabase::luprec() const { return mImp->luprec; }
Korv::ErrorStatus KvDbDatabase::setLuprec(int p) {
    if (p < 0 || p > 8) return Korv::eOutOfRange;
    return setVar(this, L"LUPREC", mImp->luprec, p);
}
KvDbObjectId KvDbDatabase::clayer() const { return mImp->clayer; }
Korv::ErrorStatus KvDbDatabase::setClayer(KvDbObjectId layer) {
    if (layer.isNull() || layer.database() != this) return Korv::eBadInput;
    return setVar(this, L"CLAYER", mImp->clayer, layer);
}
KvGePoint2d KvDbDatabase::hpOrigin() const {
    std::wstring value;
    double x = 0, y = 0;
    if (getHeaderVar(L"HPORIGIN", value) != Korv::eOk || swscanf(value.c_str(), L"%lf,%lf", &x, &y) != 2) return {};
    return KvGePoint2d(x, y);
}
Korv::ErrorStatus KvDbDatabase::setHpOrigin(const KvGePoint2d& origin) {
    wchar_t text[80] = {0};
    std::swprintf(text, 80, L"%.17g,%.17g", origin.x, origin.y);
    return setHeaderVar(L"HPORIGIN", text);
}
KvDbObjectId KvDbDatabase::textstyle() const { return mImp->textstyle; }
Korv::ErrorStatus KvDbDatabase::setTextstyle(KvDbObjectId s) {
    if (s.isNull() || s.database() != this) return Korv::eBadInput;
    return setVar(this, L"TEXTSTYLE", mImp->textstyle, s);
}
int KvDbDatabase::dwgCodePage() const { return mImp->codepage; }

std::wstring KvDbDatabase::originalFileName() const {
    std::wstring value;
    if (getHeaderVar(L"ORIGFILENAME", value) == Korv::eOk && !value.empty()) return value;
    return filename();
}
Korv::ErrorStatus KvDbDatabase::setOriginalFileName(const wchar_t* fileName) {
    return setHeaderVar(L"ORIGFILENAME", fileName != nullptr ? fileName : L"");
}

Korv::ErrorStatus KvDbDatabase::getHeaderVar(const wchar_t* name, std::wstring& value) const {
    if (!name) return Korv::eBadInput;
    for (const auto& v : mImp->headerVars)
        if (kvdbi::compareNoCase(v.first, name) == 0) {
            value = v.second;
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}
Korv::ErrorStatus KvDbDatabase::setHeaderVar(const wchar_t* name, const wchar_t* value) {
    if (!name || !*name) return Korv::eInvalidKey;
    for (KvDbDatabaseReactor* r : mImp->reactors) r->headerSysVarWillChange(this, name);
    bool found = false;
    for (auto& v : mImp->headerVars)
        if (kvdbi::compareNoCase(v.first, name) == 0) {
            v.second = value ? value : L"";
            found = true;
        }
    if (!found) mImp->headerVars.emplace_back(name, value ? value : L"");
    mImp->modified = true;
    kvdbi::noteChange(this);
    for (KvDbDatabaseReactor* r : mImp->reactors) r->headerSysVarChanged(this, name, true);
    return Korv::eOk;
}
std::vector<std::pair<std::wstring, std::wstring>> KvDbDatabase::headerVars() const { return mImp->headerVars; }

bool KvDbDatabase::isModified() const { return mImp->modified; }
void KvDbDatabase::setModified(bool m) { mImp->modified = m; }

// ---- summary information ------------------------------------------------------------
KvDbDatabaseSummaryInfo::KvDbDatabaseSummaryInfo() = default;
KvDbDatabaseSummaryInfo::~KvDbDatabaseSummaryInfo() = default;

bool KvDbDatabaseSummaryInfo::Fields::operator==(const Fields& o) const {
    return title == o.title && subject == o.subject && author == o.author && keywords == o.keywords &&
           comments == o.comments && lastSavedBy == o.lastSavedBy && revisionNumber == o.revisionNumber &&
           hyperlinkBase == o.hyperlinkBase && custom == o.custom;
}

[[nodiscard]] static Korv::ErrorStatus getField(const std::optional<std::wstring>& f, wchar_t*& text) {
    text = f ? kvutNewString(f->c_str()) : nullptr;
    return Korv::eOk;
}
[[nodiscard]] static Korv::ErrorStatus setField(std::optional<std::wstring>& f, const wchar_t* text) {
    if (text) f = std::wstring(text);
    else f.reset();
    return Korv::eOk;
}
#define KV_SUMMARY_FIELD(NAME, member)                                                                                 \
    Korv::ErrorStatus KvDbDatabaseSummaryInfo::get##NAME(wchar_t*& t) const { return getField(fields.member, t); }     \
    Korv::ErrorStatus KvDbDatabaseSummaryInfo::set##NAME(const wchar_t* t) { return setField(fields.member, t); }
KV_SUMMARY_FIELD(Title, title)
KV_SUMMARY_FIELD(Subject, subject)
KV_SUMMARY_FIELD(Author, author)
KV_SUMMARY_FIELD(Keywords, keywords)
KV_SUMMARY_FIELD(Comments, comments)
KV_SUMMARY_FIELD(LastSavedBy, lastSavedBy)
KV_SUMMARY_FIELD(RevisionNumber, revisionNumber)
KV_SUMMARY_FIELD(HyperlinkBase, hyperlinkBase)
#undef KV_SUMMARY_FIELD

int KvDbDatabaseSummaryInfo::numCustomInfo() const { return static_cast<int>(fields.custom.size()); }
Korv::ErrorStatus KvDbDatabaseSummaryInfo::addCustomSummaryInfo(const wchar_t* key, const wchar_t* value) {
    if (!key || !*key) return Korv::eInvalidKey;
    for (auto& c : fields.custom)
        if (kvdbi::compareNoCase(c.first, key) == 0) return Korv::eDuplicateKey;
    fields.custom.emplace_back(key, value ? value : L"");
    return Korv::eOk;
}
Korv::ErrorStatus KvDbDatabaseSummaryInfo::getCustomSummaryInfo(const wchar_t* key, wchar_t*& value) const {
    value = nullptr;
    if (!key) return Korv::eBadInput;
    for (auto& c : fields.custom)
        if (kvdbi::compareNoCase(c.first, key) == 0) {
            value = kvutNewString(c.second.c_str());
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}
Korv::ErrorStatus KvDbDatabaseSummaryInfo::getCustomSummaryInfo(int index, wchar_t*& key, wchar_t*& value) const {
    key = value = nullptr;
    if (index < 0 || index >= numCustomInfo()) return Korv::eInvalidIndex;
    key = kvutNewString(fields.custom[static_cast<size_t>(index)].first.c_str());
    value = kvutNewString(fields.custom[static_cast<size_t>(index)].second.c_str());
    return Korv::eOk;
}
Korv::ErrorStatus KvDbDatabaseSummaryInfo::setCustomSummaryInfo(const wchar_t* key, const wchar_t* value) {
    if (!key) return Korv::eBadInput;
    for (auto& c : fields.custom)
        if (kvdbi::compareNoCase(c.first, key) == 0) {
            c.second = value ? value : L"";
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}
Korv::ErrorStatus KvDbDatabaseSummaryInfo::deleteCustomSummaryInfo(const wchar_t* key) {
    if (!key) return Korv::eBadInput;
    for (auto it = fields.custom.begin(); it != fields.custom.end(); ++it)
        if (kvdbi::compareNoCase(it->first, key) == 0) {
            fields.custom.erase(it);
            return Korv::eOk;
        }
    return Korv::eKeyAbsent;
}

[[nodiscard]] Korv::ErrorStatus kvdbGetSummaryInfo(KvDbDatabase* db, KvDbDatabaseSummaryInfo*& info) {
    info = nullptr;
    if (!db) return Korv::eNoDrawing;
    info = new KvDbDatabaseSummaryInfo();
    info->fields = db->imp()->summary;
    info->mDb = db;
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info, KvDbDatabase* db) {
    if (!info) return Korv::eBadInput;
    if (!db) return Korv::eNoDrawing;
    if (db->imp()->summary == info->fields) return Korv::eOk;
    db->imp()->summary = info->fields;
    db->setModified(true);
    return Korv::eOk;
}

[[nodiscard]] Korv::ErrorStatus kvdbPutSummaryInfo(const KvDbDatabaseSummaryInfo* info) {
    if (!info) return Korv::eBadInput;
    return kvdbPutSummaryInfo(info, info->mDb);
}

// ---- host application services ----------------------------------------------------------
KvDbHostApplicationServices::~KvDbHostApplicationServices() = default;
KvDbDatabase* KvDbHostApplicationServices::workingDatabase() const { return mWorking; }
KvDbLayoutManager* KvDbHostApplicationServices::layoutManager() const {
    static KvDbLayoutManager manager;
    return &manager;
}
void KvDbHostApplicationServices::setWorkingDatabase(KvDbDatabase* db) { mWorking = db; }
const wchar_t* KvDbHostApplicationServices::getMachineRegistryProductRootKey() const {
    return L"SOFTWARE\\Korvex\\R24\\Korvex";
}
const wchar_t* KvDbHostApplicationServices::getUserRegistryProductRootKey() const {
    return L"Software\\Korvex\\R24\\Korvex";
}
const wchar_t* KvDbHostApplicationServices::getCurrentProfileRegistryKey() const {
    return L"Software\\Korvex\\R24\\Korvex\\Profiles\\<<Unnamed Profile>>";
}
const wchar_t* KvDbHostApplicationServices::releaseText() const { return L"Korvex R24"; }

static KvDbHostApplicationServices* gServices = nullptr;
KvDbHostApplicationServices* kvdbHostApplicationServices() {
    // Never destroyed: databases deleted during static destruction still ask it.
    static KvDbHostApplicationServices* defaults = new KvDbHostApplicationServices();
    return gServices ? gServices : defaults;
}
void kvdbSetHostApplicationServices(KvDbHostApplicationServices* s) {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    gServices = s;
    if (s && !s->workingDatabase()) s->setWorkingDatabase(working);
}
