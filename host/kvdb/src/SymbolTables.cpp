// Symbol tables and their records.
#include <cmath>
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <unordered_set>

#include "KvDbImp.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

KV_DEFINE_MEMBERS(KvDbSymbolTable, KvDbObject)
KV_DEFINE_MEMBERS(KvDbSymbolTableRecord, KvDbObject)

struct KvDbSymbolTableImp {
    std::vector<KvDbObjectId> order;
    std::map<std::wstring, KvDbObjectId, kvdbi::NoCaseLess> byName;
    bool indexDirty = false;
};

namespace kvdbi {
const std::wstring& tableRecordName(KvDbObjectId id) {
    static const std::wstring empty;
    KvDbStub* s = id.stub();
    if (!s) return empty;
    if (s->flags & KvDbStub::kPendingRead) loadPending(s);
    KvDbSymbolTableRecord* r = KvDbSymbolTableRecord::cast(s->object);
    HostReadScope reads; // an open entity or a table reads the names of its records as they are
    return r ? r->name() : empty;
}
} // namespace kvdbi

// Rebuilds the name index after the table was read (records may be read later
// than their table).
static void index(KvDbSymbolTableImp* imp) {
    if (!imp->indexDirty) return;
    imp->indexDirty = false;
    imp->byName.clear();
    for (const KvDbObjectId& id : imp->order) {
        if (id.isErased()) continue;
        const std::wstring& n = kvdbi::tableRecordName(id);
        if (!n.empty()) imp->byName[n] = id;
    }
}

KvDbSymbolTable::KvDbSymbolTable() : mImp(new KvDbSymbolTableImp) {}
KvDbSymbolTable::~KvDbSymbolTable() = default;

Korv::ErrorStatus KvDbSymbolTable::getAt(const wchar_t* name, KvDbObjectId& id, bool getErased) const {
    id.setNull();
    if (!name) return Korv::eBadInput;
    index(mImp.get());
    auto it = mImp->byName.find(name);
    if (it != mImp->byName.end() && !it->second.isErased()) {
        id = it->second;
        return Korv::eOk;
    }
    if (getErased) {
        for (auto r = mImp->order.rbegin(); r != mImp->order.rend(); ++r)
            if (r->isErased() && kvdbi::compareNoCase(kvdbi::tableRecordName(*r), name) == 0) {
                id = *r;
                return Korv::eOk;
            }
    }
    return Korv::eKeyAbsent;
}

Korv::ErrorStatus KvDbSymbolTable::getAt(const wchar_t* name, KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                                         bool openErased) const {
    rec = nullptr;
    KvDbObjectId id;
    Korv::ErrorStatus es = getAt(name, id, openErased);
    if (es != Korv::eOk) return es;
    return kvdbOpenObject(rec, id, mode, openErased);
}

bool KvDbSymbolTable::has(const wchar_t* name) const {
    KvDbObjectId id;
    return getAt(name, id) == Korv::eOk;
}

bool KvDbSymbolTable::has(KvDbObjectId id) const {
    for (const KvDbObjectId& i : mImp->order)
        if (i == id) return !id.isErased();
    return false;
}

Korv::ErrorStatus KvDbSymbolTable::add(KvDbSymbolTableRecord* rec) {
    KvDbObjectId id;
    return add(id, rec);
}

static bool validSymbolName(const std::wstring& n) {
    if (n.empty()) return false;
    for (wchar_t c : n)
        if (wcschr(L"<>/\\\":;?*=`", c) && !(c == L'*' && n[0] == L'*')) return false;
    return true;
}

Korv::ErrorStatus KvDbSymbolTable::add(KvDbObjectId& id, KvDbSymbolTableRecord* rec) {
    id.setNull();
    if (!rec) return Korv::eBadInput;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!rec->isKindOf(recordClass())) return Korv::eWrongClass;
    if (!validSymbolName(rec->name())) return Korv::eInvalidKey;
    if (has(rec->name().c_str())) return Korv::eDuplicateKey;
    if (!rec->isNewObject()) return Korv::eAlreadyInDb;
    KvDbDatabase* db = database();
    if (!db) return Korv::eNotInDatabase;
    Korv::ErrorStatus es = kvdbi::appendObject(db, rec, objectId(), id);
    if (es != Korv::eOk) return es;
    index(mImp.get());
    mImp->order.push_back(id);
    mImp->byName[rec->name()] = id;
    assertWriteEnabled();
    return Korv::eOk;
}

void KvDbSymbolTable::renameRecord(const std::wstring& oldName, const std::wstring& newName, KvDbObjectId id) {
    index(mImp.get());
    auto it = mImp->byName.find(oldName);
    if (it != mImp->byName.end() && it->second == id) mImp->byName.erase(it);
    mImp->byName[newName] = id;
}

Korv::ErrorStatus KvDbSymbolTable::newIterator(KvDbSymbolTableIterator*& it, bool atBeginning, bool skipDeleted) const {
    it = new KvDbSymbolTableIterator(mImp->order, skipDeleted);
    it->start(atBeginning, skipDeleted);
    return Korv::eOk;
}

int KvDbSymbolTable::numRecords() const {
    int n = 0;
    for (const KvDbObjectId& id : mImp->order)
        if (!id.isErased()) ++n;
    return n;
}

Korv::ErrorStatus KvDbSymbolTable::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    bool file = filer->filerType() == KvDb::kFileFiler;
    uint32_t n = 0;
    for (const KvDbObjectId& id : mImp->order)
        if (!file || !id.isErased()) ++n;
    filer->writeUInt32(n);
    for (const KvDbObjectId& id : mImp->order)
        if (!file || !id.isErased()) filer->writeHardOwnershipId(id);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbSymbolTable::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    mImp->order.clear();
    mImp->byName.clear();
    uint32_t n = 0;
    if (filer->readUInt32(&n) != Korv::eOk) return filer->filerStatus();
    for (uint32_t i = 0; i < n; ++i) {
        KvDbHardOwnershipId id;
        if (filer->readHardOwnershipId(&id) != Korv::eOk) return filer->filerStatus();
        if (!id.isNull()) mImp->order.push_back(id);
    }
    mImp->indexDirty = true;
    return filer->filerStatus();
}

int kvdbi::dropMissingRecords(KvDbSymbolTable* table) {
    auto& order = table->imp()->order;
    auto missing = [](const KvDbObjectId& id) {
        KvDbStub* s = id.stub();
        return !s || (!s->object && !(s->flags & KvDbStub::kPendingRead));
    };
    auto from = std::remove_if(order.begin(), order.end(), missing);
    int dropped = static_cast<int>(order.end() - from);
    order.erase(from, order.end());
    if (dropped) table->imp()->indexDirty = true;
    return dropped;
}

int kvdbi::dropForeignRecords(KvDbSymbolTable* table) {
    auto& order = table->imp()->order;
    const KvRxClass* kind = table->recordClass();
    auto foreign = [kind](const KvDbObjectId& id) {
        const KvDbStub* s = id.stub();
        return s && s->object && !s->object->isKindOf(kind);
    };
    auto from = std::remove_if(order.begin(), order.end(), foreign);
    int dropped = static_cast<int>(order.end() - from);
    order.erase(from, order.end());
    if (dropped) table->imp()->indexDirty = true;
    return dropped;
}

namespace {
// The records every table of the drawing lists.
std::unordered_set<const KvDbStub*> listedRecords(KvDbDatabase* db) {
    std::unordered_set<const KvDbStub*> listed;
    for (const auto& e : db->imp()->byHandle) {
        const KvDbStub* s = e.second;
        if (s->flags & (KvDbStub::kErased | KvDbStub::kPendingRead)) continue;
        if (const auto* t = KvDbSymbolTable::cast(s->object))
            for (const KvDbObjectId& id : t->imp()->order) listed.insert(id.stub());
    }
    return listed;
}
} // namespace

std::vector<KvDbObjectId> kvdbi::unlistedRecords(KvDbDatabase* db) {
    const std::unordered_set<const KvDbStub*> listed = listedRecords(db);
    std::vector<KvDbObjectId> ids;
    for (const auto& e : db->imp()->byHandle) {
        KvDbStub* s = e.second;
        if (s->flags & (KvDbStub::kErased | KvDbStub::kPendingRead)) continue;
        if (KvDbSymbolTableRecord::cast(s->object) && !listed.count(s)) ids.push_back(KvDbObjectId(s));
    }
    return ids;
}

void kvdbi::adoptUnlistedRecords(KvDbDatabase* db, std::vector<std::wstring>* moved) {
    const std::vector<KvDbObjectId> ids = unlistedRecords(db);
    if (ids.empty()) return;
    KvDbDatabaseImp* m = db->imp();
    struct Kind {
        KvDbObjectId table;
        const wchar_t* name;
    };
    const Kind kinds[] = {{m->blockTable, L"block"},
                          {m->layerTable, L"layer"},
                          {m->linetypeTable, L"linetype"},
                          {m->textStyleTable, L"text style"},
                          {m->dimStyleTable, L"dimension style"},
                          {m->regAppTable, L"application"},
                          {m->viewTable, L"view"},
                          {m->ucsTable, L"UCS"},
                          {m->viewportTable, L"viewport"}};
    for (const KvDbObjectId& id : ids) {
        KvDbSymbolTableRecord* rec = KvDbSymbolTableRecord::cast(id.stub()->object);
        const Kind* kind = nullptr;
        KvDbSymbolTable* table = nullptr;
        for (const Kind& k : kinds) {
            auto* t = k.table.stub() ? KvDbSymbolTable::cast(k.table.stub()->object) : nullptr;
            if (t && rec->isA() == t->recordClass()) {
                kind = &k;
                table = t;
            }
        }
        if (!table) continue;
        const std::wstring& name = rec->name();
        if (table->has(name.c_str())) {
            // The table keeps the record it holds. This one is erased, and a block that lists it
            // among its entities (a damaged file can) lets it go, so that no save writes it back.
            KvDbStub* owner = rec->state()->owner.stub();
            if (auto* block = owner ? KvDbBlockTableRecord::cast(owner->object) : nullptr) {
                std::vector<KvDbObjectId>& entities = block->ownedEntities();
                entities.erase(std::remove(entities.begin(), entities.end(), id), entities.end());
            }
            rec->state()->erased = true;
            id.stub()->flags |= KvDbStub::kErased;
            kvdbi::classMayBeGone(id.stub());
            if (moved) moved->push_back(std::wstring(kind->name) + L" " + name + L" left out (its table has the name)");
            continue;
        }
        table->imp()->order.push_back(id);
        table->imp()->indexDirty = true;
        rec->state()->owner = kind->table;
        if (moved) moved->push_back(std::wstring(kind->name) + L" " + name);
    }
}

// ---- iterators ---------------------------------------------------------------------
KvDbSymbolTableIterator::KvDbSymbolTableIterator(std::vector<KvDbObjectId> ids, bool skipDeleted)
    : mIds(std::move(ids)), mSkipDeleted(skipDeleted) {}
KvDbSymbolTableIterator::~KvDbSymbolTableIterator() = default;
void KvDbSymbolTableIterator::skip(bool forward) {
    while (!done() && mSkipDeleted && mIds[static_cast<size_t>(mPos)].isErased()) mPos += forward ? 1 : -1;
}
void KvDbSymbolTableIterator::start(bool atBeginning, bool skipDeleted) {
    mSkipDeleted = skipDeleted;
    mPos = atBeginning ? 0 : static_cast<long>(mIds.size()) - 1;
    skip(atBeginning);
}
bool KvDbSymbolTableIterator::done() const { return mPos < 0 || mPos >= static_cast<long>(mIds.size()); }
void KvDbSymbolTableIterator::step(bool forward, bool skipDeleted) {
    mSkipDeleted = skipDeleted;
    mPos += forward ? 1 : -1;
    skip(forward);
}
Korv::ErrorStatus KvDbSymbolTableIterator::getRecordId(KvDbObjectId& id) const {
    if (done()) return Korv::eNothingThere;
    id = mIds[static_cast<size_t>(mPos)];
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSymbolTableIterator::getRecord(KvDbSymbolTableRecord*& rec, KvDb::OpenMode mode,
                                                     bool openErased) const {
    rec = nullptr;
    if (done()) return Korv::eNothingThere;
    return kvdbOpenObject(rec, mIds[static_cast<size_t>(mPos)], mode, openErased);
}

// ---- records --------------------------------------------------------------------------
KvDbSymbolTableRecord::KvDbSymbolTableRecord() = default;
KvDbSymbolTableRecord::~KvDbSymbolTableRecord() = default;

Korv::ErrorStatus KvDbSymbolTableRecord::getName(wchar_t*& name) const {
    name = kvutNewString(mName.c_str());
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSymbolTableRecord::getName(const wchar_t*& name) const {
    name = mName.c_str();
    return Korv::eOk;
}
Korv::ErrorStatus KvDbSymbolTableRecord::getName(std::wstring& name) const {
    name = mName;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTableRecord::setName(const wchar_t* name) {
    if (!name || !validSymbolName(name)) return Korv::eInvalidKey;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    std::wstring n(name);
    if (KvDbStub* s = ownerId().stub()) {
        if (KvDbSymbolTable* t = KvDbSymbolTable::cast(s->object)) {
            KvDbObjectId other;
            if (t->getAt(name, other) == Korv::eOk && other != objectId()) return Korv::eDuplicateKey;
            t->renameRecord(mName, n, objectId());
        }
    }
    mName = n;
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbSymbolTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mName.c_str());
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbSymbolTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbObject::dwgInFields(filer); es != Korv::eOk) return es;
    filer->readString(mName);
    return filer->filerStatus();
}

// ---- tables ---------------------------------------------------------------------------
#define KVDB_DEFINE_TABLE(TABLE, RECORD, DXF)                                                                          \
    KV_DEFINE_MEMBERS_CREATABLE(TABLE, KvDbSymbolTable, 0, 0, 0, DXF, nullptr)                                         \
    TABLE::TABLE() = default;                                                                                          \
    TABLE::~TABLE() = default;                                                                                         \
    KvRxClass* TABLE::recordClass() const { return RECORD::desc(); }                                                   \
    Korv::ErrorStatus TABLE::getAt(const wchar_t* name, RECORD*& rec, KvDb::OpenMode mode, bool openErased) const {    \
        rec = nullptr;                                                                                                 \
        KvDbObjectId id;                                                                                               \
        Korv::ErrorStatus es = KvDbSymbolTable::getAt(name, id, openErased);                                           \
        if (es != Korv::eOk) return es;                                                                                \
        return kvdbOpenObject(rec, id, mode, openErased);                                                              \
    }

KVDB_DEFINE_TABLE(KvDbBlockTable, KvDbBlockTableRecord, L"BLOCK_TABLE")
KVDB_DEFINE_TABLE(KvDbLayerTable, KvDbLayerTableRecord, L"LAYER_TABLE")
KVDB_DEFINE_TABLE(KvDbLinetypeTable, KvDbLinetypeTableRecord, L"LTYPE_TABLE")
KVDB_DEFINE_TABLE(KvDbTextStyleTable, KvDbTextStyleTableRecord, L"STYLE_TABLE")
KVDB_DEFINE_TABLE(KvDbDimStyleTable, KvDbDimStyleTableRecord, L"DIMSTYLE_TABLE")
KVDB_DEFINE_TABLE(KvDbRegAppTable, KvDbRegAppTableRecord, L"APPID_TABLE")
KVDB_DEFINE_TABLE(KvDbViewTable, KvDbViewTableRecord, L"VIEW_TABLE")
KVDB_DEFINE_TABLE(KvDbUCSTable, KvDbUCSTableRecord, L"UCS_TABLE")
KVDB_DEFINE_TABLE(KvDbViewportTable, KvDbViewportTableRecord, L"VPORT_TABLE")
#undef KVDB_DEFINE_TABLE

#define KVDB_DEFINE_PLAIN_RECORD(RECORD, DXF)                                                                          \
    KV_DEFINE_MEMBERS_CREATABLE(RECORD, KvDbSymbolTableRecord, 0, 0, 0, DXF, nullptr)                                  \
    RECORD::RECORD() = default;                                                                                        \
    RECORD::~RECORD() = default;

KV_DEFINE_MEMBERS_CREATABLE(KvDbDimStyleTableRecord, KvDbSymbolTableRecord, 0, 0, 0, L"DIMSTYLE", nullptr)
KvDbDimStyleTableRecord::KvDbDimStyleTableRecord() = default;
KvDbDimStyleTableRecord::~KvDbDimStyleTableRecord() = default;
Korv::ErrorStatus KvDbDimStyleTableRecord::setLength(int index, double v) {
    if (!std::isfinite(v) || v < 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mLengths[index] = v;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbDimStyleTableRecord::setDimtxsty(KvDbObjectId style) {
    if (!style.isNull()) {
        KvDbObject* object = nullptr;
        if (Korv::ErrorStatus es = kvdbOpenObject(object, style, KvDb::kForRead); es != Korv::eOk) return es;
        const bool textStyle = KvDbTextStyleTableRecord::cast(object) != nullptr;
        object->close();
        if (!textStyle) return Korv::eWrongClass;
    }
    assertWriteEnabled();
    mTextStyle = style;
    return Korv::eOk;
}
void KvDbDimStyleTableRecord::setDxfGroups(std::vector<std::pair<int, std::wstring>> groups) {
    assertWriteEnabled();
    mDxfGroups = std::move(groups);
}
Korv::ErrorStatus KvDbDimStyleTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    for (double v : mLengths) filer->writeDouble(v);
    filer->writeUInt32(static_cast<Korv::UInt32>(mDxfGroups.size()));
    for (const auto& g : mDxfGroups) {
        filer->writeInt16(static_cast<Korv::Int16>(g.first));
        filer->writeString(g.second);
    }
    filer->writeHardPointerId(mTextStyle);
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbDimStyleTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    for (double& v : mLengths) filer->readDouble(&v);
    mDxfGroups.clear();
    mTextStyle = KvDbObjectId();
    // Styles filed before they kept DXF groups end after their lengths.
    if (filer->filerStatus() != Korv::eOk || filer->bytesLeft() == 0) return filer->filerStatus();
    Korv::UInt32 n = 0;
    if (filer->readUInt32(&n) != Korv::eOk) return filer->filerStatus();
    for (Korv::UInt32 i = 0; i < n; ++i) {
        Korv::Int16 code = 0;
        std::wstring value;
        if (filer->readInt16(&code) != Korv::eOk || filer->readString(value) != Korv::eOk) return filer->filerStatus();
        mDxfGroups.emplace_back(code, std::move(value));
    }
    // Styles filed before they kept a text style end after their DXF groups.
    if (filer->filerStatus() != Korv::eOk || filer->bytesLeft() == 0) return filer->filerStatus();
    KvDbHardPointerId textStyle;
    if (filer->readHardPointerId(&textStyle) == Korv::eOk) mTextStyle = textStyle;
    return filer->filerStatus();
}
KVDB_DEFINE_PLAIN_RECORD(KvDbRegAppTableRecord, L"APPID")
KVDB_DEFINE_PLAIN_RECORD(KvDbViewTableRecord, L"VIEW")
KVDB_DEFINE_PLAIN_RECORD(KvDbUCSTableRecord, L"UCS")
KVDB_DEFINE_PLAIN_RECORD(KvDbViewportTableRecord, L"VPORT")
#undef KVDB_DEFINE_PLAIN_RECORD
Korv::ErrorStatus KvDbViewportTableRecord::setCircleSides(int sides) {
    if (sides < 1 || sides > 20000) return Korv::eBadInput;
    assertWriteEnabled();
    mCircleSides = sides;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbViewportTableRecord::setCenterPoint(const KvGePoint2d& centre) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return Korv::eBadInput;
    assertWriteEnabled();
    mCenter = centre;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbViewportTableRecord::setHeight(double height) {
    if (!std::isfinite(height) || height <= 0.0) return Korv::eBadInput;
    assertWriteEnabled();
    mHeight = height;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbViewportTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writePoint2d(mCenter);
    filer->writeDouble(mHeight);
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbViewportTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    mCenter = KvGePoint2d();
    mHeight = 100.0;
    // Records filed before they kept their view end after their name.
    if (filer->filerStatus() != Korv::eOk || filer->bytesLeft() == 0) return filer->filerStatus();
    KvGePoint2d centre;
    double height = 0.0;
    if (filer->readPoint2d(&centre) != Korv::eOk || filer->readDouble(&height) != Korv::eOk)
        return filer->filerStatus();
    mCenter = centre;
    // A damaged height leaves the default rather than a view of no size.
    if (std::isfinite(height) && height > 0.0) mHeight = height;
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbViewportTableRecord::setSunId(KvDbObjectId id) {
    assertWriteEnabled();
    mSunId = id;
    return Korv::eOk;
}

// ---- block records -----------------------------------------------------------------------
KV_DEFINE_MEMBERS_CREATABLE(KvDbBlockTableRecord, KvDbSymbolTableRecord, 0, 0, 0, L"BLOCK_RECORD", nullptr)
KvDbBlockTableRecord::KvDbBlockTableRecord() = default;
KvDbBlockTableRecord::~KvDbBlockTableRecord() = default;

bool KvDbBlockTableRecord::isLayout() const {
    return kvdbi::compareNoCase(mName, KVDB_MODEL_SPACE) == 0 ||
           kvdbi::compareNoCase(mName.substr(0, 12), KVDB_PAPER_SPACE) == 0;
}

Korv::ErrorStatus KvDbBlockTableRecord::appendKvDbEntity(KvDbEntity* entity) {
    KvDbObjectId id;
    return appendKvDbEntity(id, entity);
}

Korv::ErrorStatus KvDbBlockTableRecord::appendKvDbEntity(KvDbObjectId& id, KvDbEntity* entity) {
    id.setNull();
    if (!entity) return Korv::eBadInput;
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    if (!entity->isNewObject()) return Korv::eAlreadyInDb;
    KvDbDatabase* db = database();
    if (!db) return Korv::eNotInDatabase;
    Korv::ErrorStatus es = kvdbi::appendObject(db, entity, objectId(), id);
    if (es != Korv::eOk) return es;
    mEntities.push_back(id);
    entity->setDatabaseDefaults(db);
    assertWriteEnabled();
    return Korv::eOk;
}

// The entities of a block (for a resolved external reference those of the
// attached drawing's model space), erased ones only when asked for.
static std::vector<KvDbObjectId> blockEntities(const KvDbBlockTableRecord* block, bool withErased) {
    const KvDbBlockTableRecord* owner = block;
    std::optional<kvdbi::HostReadScope> reads; // the attached drawing's model space, as it is
    if (block->isFromExternalReference()) {
        reads.emplace();
        KvDbDatabase* x = block->xrefDatabase();
        KvDbStub* s = x ? x->modelSpaceId().stub() : nullptr;
        if (s && (s->flags & KvDbStub::kPendingRead)) kvdbi::loadPending(s);
        owner = s ? KvDbBlockTableRecord::cast(s->object) : nullptr;
        if (!owner) return {};
    }
    std::vector<KvDbObjectId> ids;
    for (const KvDbObjectId& id : owner->ownedEntities())
        if (withErased || !id.isErased()) ids.push_back(id);
    return ids;
}

Korv::ErrorStatus KvDbBlockTableRecord::newIterator(KvDbBlockTableRecordIterator*& it, bool atBeginning,
                                                    bool skipDeleted) const {
    it = new KvDbBlockTableRecordIterator(blockEntities(this, !skipDeleted), skipDeleted);
    it->start(atBeginning, skipDeleted);
    return Korv::eOk;
}

KvDbObjectIdArray KvDbBlockTableRecord::entityIds() const {
    KvDbObjectIdArray a;
    for (const KvDbObjectId& id : blockEntities(this, false)) a.append(id);
    return a;
}

Korv::ErrorStatus KvDbBlockTableRecord::setPathName(const wchar_t* path) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    mPathName = path ? path : L"";
    assertWriteEnabled();
    return Korv::eOk;
}

void KvDbBlockTableRecord::setOriginXYZ(double x, double y, double z) {
    assertWriteEnabled();
    mOrigin[0] = x;
    mOrigin[1] = y;
    mOrigin[2] = z;
}

Korv::ErrorStatus KvDbBlockTableRecord::setComments(const wchar_t* text) {
    if (!isWriteEnabled()) return Korv::eNeedsWriteOpen;
    mComments = text ? text : L"";
    assertWriteEnabled();
    return Korv::eOk;
}

Korv::ErrorStatus KvDbBlockTableRecord::subErase(bool erasing) {
    if (isLayout() && erasing && kvdbi::gLayoutDeletion == 0) return Korv::eNotApplicable;
    for (const KvDbObjectId& id : mEntities)
        (void)kvdbi::eraseOwned(id, erasing); // an owned object already erased needs nothing more
    return Korv::eOk;
}

Korv::ErrorStatus KvDbBlockTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mPathName.c_str());
    if (!mPathName.empty()) filer->writeBool(mUnloaded);
    filer->writeString(mComments.c_str());
    for (double d : mOrigin) filer->writeDouble(d);
    // A state kept for cancel, transactions and undo holds only the number of
    // entities: while the record is open the list only grows at its end, so
    // cutting it back restores it. Opening a large block for write therefore
    // costs no copy of its list.
    if (filer->filerType() == KvDb::kUndoFiler) {
        filer->writeUInt32(static_cast<uint32_t>(mEntities.size()));
        return filer->filerStatus();
    }
    bool file = filer->filerType() == KvDb::kFileFiler;
    uint32_t n = 0;
    for (const KvDbObjectId& id : mEntities)
        if (!file || !id.isErased()) ++n;
    if (kvdbi::ItemFiler* items = file ? filer->plainItemFiler() : nullptr) {
        // Into the drawing file: the count and the identifiers in one piece, as
        // item by item below.
        uint8_t* at = items->room(5 + 9 * size_t(n));
        at = kvdbi::ItemFiler::item(at, kvdbi::ItemFiler::tUInt32, n);
        for (const KvDbObjectId& id : mEntities)
            if (!id.isErased()) at = kvdbi::ItemFiler::item(at, kvdbi::ItemFiler::tHardOwn, items->filedId(id));
        return filer->filerStatus();
    }
    filer->writeUInt32(n);
    for (const KvDbObjectId& id : mEntities)
        if (!file || !id.isErased()) filer->writeHardOwnershipId(id);
    return filer->filerStatus();
}

Korv::ErrorStatus KvDbBlockTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    filer->readString(mPathName);
    mUnloaded = false;
    if (!mPathName.empty()) filer->readBool(&mUnloaded);
    filer->readString(mComments);
    for (double& d : mOrigin) filer->readDouble(&d);
    if (filer->filerType() == KvDb::kUndoFiler) {
        uint32_t kept = 0;
        if (filer->readUInt32(&kept) != Korv::eOk) return filer->filerStatus();
        if (kept < mEntities.size()) mEntities.resize(kept);
        return filer->filerStatus();
    }
    mEntities.clear();
    uint32_t n = 0;
    if (filer->readUInt32(&n) != Korv::eOk) return filer->filerStatus();
    mEntities.reserve(std::min<uint32_t>(n, 1u << 20)); // a damaged count reserves little
    if (kvdbi::ItemFiler* items = filer->plainItemFiler()) {
        // From the drawing file: the identifiers in one piece when they are all
        // there as filed; anything else is read item by item below.
        const size_t bytes = 9 * size_t(n);
        const uint8_t* at = items->ahead(bytes);
        bool whole = at != nullptr;
        for (size_t k = 0; whole && k < bytes; k += 9)
            whole = kvdbi::ItemFiler::isItem(at + k, kvdbi::ItemFiler::tHardOwn);
        if (whole) {
            items->skip(bytes);
            for (size_t k = 0; k < bytes; k += 9) {
                uint64_t value = 0;
                kvdbi::ItemFiler::value(at + k, value);
                KvDbObjectId id = items->idOfFiled(value);
                if (!id.isNull()) mEntities.push_back(id);
            }
            return filer->filerStatus();
        }
    }
    for (uint32_t i = 0; i < n; ++i) {
        KvDbHardOwnershipId id;
        if (filer->readHardOwnershipId(&id) != Korv::eOk) return filer->filerStatus();
        if (!id.isNull()) mEntities.push_back(id);
    }
    return filer->filerStatus();
}

KvDbBlockTableRecordIterator::KvDbBlockTableRecordIterator(std::vector<KvDbObjectId> ids, bool skipDeleted)
    : mIds(std::move(ids)), mSkipDeleted(skipDeleted) {}
KvDbBlockTableRecordIterator::~KvDbBlockTableRecordIterator() = default;
void KvDbBlockTableRecordIterator::skip(bool forward) {
    while (!done() && mSkipDeleted && mIds[static_cast<size_t>(mPos)].isErased()) mPos += forward ? 1 : -1;
}
void KvDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted) {
    mSkipDeleted = skipDeleted;
    mPos = atBeginning ? 0 : static_cast<long>(mIds.size()) - 1;
    skip(atBeginning);
}
bool KvDbBlockTableRecordIterator::done() const { return mPos < 0 || mPos >= static_cast<long>(mIds.size()); }
void KvDbBlockTableRecordIterator::step(bool forward, bool skipDeleted) {
    mSkipDeleted = skipDeleted;
    mPos += forward ? 1 : -1;
    skip(forward);
}
Korv::ErrorStatus KvDbBlockTableRecordIterator::getEntityId(KvDbObjectId& id) const {
    if (done()) return Korv::eNothingThere;
    id = mIds[static_cast<size_t>(mPos)];
    return Korv::eOk;
}
Korv::ErrorStatus KvDbBlockTableRecordIterator::getEntity(KvDbEntity*& entity, KvDb::OpenMode mode,
                                                          bool openErased) const {
    entity = nullptr;
    if (done()) return Korv::eNothingThere;
    return kvdbOpenObject(entity, mIds[static_cast<size_t>(mPos)], mode, openErased);
}

// ---- layers, linetypes, text styles ---------------------------------------------------------
KV_DEFINE_MEMBERS_CREATABLE(KvDbLayerTableRecord, KvDbSymbolTableRecord, 0, 0, 0, L"LAYER", nullptr)
KvDbLayerTableRecord::KvDbLayerTableRecord() = default;
KvDbLayerTableRecord::~KvDbLayerTableRecord() = default;
void KvDbLayerTableRecord::setIsOff(bool v) {
    assertWriteEnabled();
    mOff = v;
}
Korv::ErrorStatus KvDbLayerTableRecord::setIsFrozen(bool v) {
    assertWriteEnabled();
    mFrozen = v;
    return Korv::eOk;
}
void KvDbLayerTableRecord::setIsLocked(bool v) {
    assertWriteEnabled();
    mLocked = v;
}
Korv::ErrorStatus KvDbLayerTableRecord::setIsPlottable(bool v) {
    assertWriteEnabled();
    mPlottable = v;
    return Korv::eOk;
}
void KvDbLayerTableRecord::setColorIndex(int index) {
    assertWriteEnabled();
    if (index >= 1 && index <= 255) (void)mColor.setColorIndex(static_cast<Korv::UInt16>(index)); // in range
}
void KvDbLayerTableRecord::setVPDFLT(bool v) {
    assertWriteEnabled();
    mVPDFLT = v;
}
Korv::ErrorStatus KvDbLayerTableRecord::setColor(const KvCmColor& color) {
    if (color.isByLayer() || color.isByBlock()) return Korv::eBadInput;
    assertWriteEnabled();
    mColor = color;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLayerTableRecord::setPlotStyleName(const wchar_t* name) {
    assertWriteEnabled();
    mPlotStyle = name ? name : L"";
    return Korv::eOk;
}
bool KvDbLayerTableRecord::isResolved() const {
    const size_t bar = mName.find(L'|');
    if (bar == std::wstring::npos || !database()) return false;
    KvDbBlockTable* blocks = nullptr;
    if (kvdbOpenObject(blocks, database()->blockTableId(), KvDb::kForRead) != Korv::eOk) return false;
    KvDbBlockTableRecord* xref = nullptr;
    bool resolved = false;
    if (blocks->getAt(mName.substr(0, bar).c_str(), xref, KvDb::kForRead) == Korv::eOk) {
        resolved = xref->isFromExternalReference() && xref->xrefStatus() == 1;
        xref->close();
    }
    blocks->close();
    return resolved;
}
void KvDbLayerTableRecord::setLinetypeObjectId(KvDbObjectId id) {
    assertWriteEnabled();
    mLinetype = id;
}
Korv::ErrorStatus KvDbLayerTableRecord::setLineWeight(int weight) {
    assertWriteEnabled();
    mLineWeight = weight;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLayerTableRecord::setDescription(const wchar_t* text) {
    assertWriteEnabled();
    mDescription = text ? text : L"";
    return Korv::eOk;
}
Korv::ErrorStatus KvDbLayerTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeBool(mOff);
    filer->writeBool(mFrozen);
    filer->writeBool(mLocked);
    filer->writeBool(mPlottable);
    filer->writeBool(mVPDFLT);
    mColor.dwgOut(filer);
    filer->writeInt16(static_cast<int16_t>(mLineWeight));
    filer->writeString(mPlotStyle.c_str());
    filer->writeHardPointerId(mLinetype);
    filer->writeString(mDescription.c_str());
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbLayerTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    filer->readBool(&mOff);
    filer->readBool(&mFrozen);
    filer->readBool(&mLocked);
    filer->readBool(&mPlottable);
    filer->readBool(&mVPDFLT);
    mColor.dwgIn(filer);
    int16_t w = -3;
    filer->readInt16(&w);
    filer->readString(mPlotStyle);
    mLineWeight = w;
    KvDbHardPointerId lt;
    filer->readHardPointerId(&lt);
    mLinetype = lt;
    filer->readString(mDescription);
    return filer->filerStatus();
}

KV_DEFINE_MEMBERS_CREATABLE(KvDbLinetypeTableRecord, KvDbSymbolTableRecord, 0, 0, 0, L"LTYPE", nullptr)
KvDbLinetypeTableRecord::KvDbLinetypeTableRecord() = default;
KvDbLinetypeTableRecord::~KvDbLinetypeTableRecord() = default;
Korv::ErrorStatus KvDbLinetypeTableRecord::setComments(const wchar_t* text) {
    assertWriteEnabled();
    mComments = text ? text : L"";
    return Korv::eOk;
}
void KvDbLinetypeTableRecord::setPatternLength(double v) {
    assertWriteEnabled();
    mPatternLength = v;
}
void KvDbLinetypeTableRecord::setNumDashes(int n) {
    assertWriteEnabled();
    mDashes.resize(static_cast<size_t>(std::max(n, 0)));
}
void KvDbLinetypeTableRecord::setDashLengthAt(int i, double v) {
    assertWriteEnabled();
    if (i >= 0 && i < numDashes()) mDashes[static_cast<size_t>(i)] = v;
}
Korv::ErrorStatus KvDbLinetypeTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mComments.c_str());
    filer->writeDouble(mPatternLength);
    filer->writeUInt32(static_cast<uint32_t>(mDashes.size()));
    for (double d : mDashes) filer->writeDouble(d);
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbLinetypeTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    filer->readString(mComments);
    filer->readDouble(&mPatternLength);
    uint32_t n = 0;
    filer->readUInt32(&n);
    mDashes.clear();
    for (uint32_t i = 0; i < n && filer->filerStatus() == Korv::eOk; ++i) {
        double d = 0;
        filer->readDouble(&d);
        mDashes.push_back(d);
    }
    return filer->filerStatus();
}

KV_DEFINE_MEMBERS_CREATABLE(KvDbTextStyleTableRecord, KvDbSymbolTableRecord, 0, 0, 0, L"STYLE", nullptr)
KvDbTextStyleTableRecord::KvDbTextStyleTableRecord() = default;
KvDbTextStyleTableRecord::~KvDbTextStyleTableRecord() = default;
bool kvdbIsKnownFont(const std::wstring& name) {
    static const wchar_t* const kFonts[] = {L"txt.shx",  L"simplex.shx", L"romans.shx",  L"isocp.shx",
                                            L"gdt.shx",  L"arial.ttf",   L"arialbd.ttf", L"times.ttf",
                                            L"cour.ttf", L"calibri.ttf", L"verdana.ttf"};
    std::wstring lower = name;
    for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
    for (const wchar_t* font : kFonts)
        if (lower == font) return true;
    std::error_code error;
    return name.find(L'\\') != std::wstring::npos &&
           std::filesystem::is_regular_file(kv::WinPath::toNative(name), error);
}

Korv::ErrorStatus KvDbTextStyleTableRecord::setFileName(const wchar_t* name) {
    assertWriteEnabled();
    const std::wstring font = name ? name : L"";
    // No font is the default font; a font the host cannot find is refused. A known
    // font named without its extension ("Arial") is that font, as for text styles.
    const bool bare = font.find(L'.') == std::wstring::npos && font.find(L'\\') == std::wstring::npos;
    if (!font.empty() && !kvdbIsKnownFont(font) &&
        !(bare && (kvdbIsKnownFont(font + L".ttf") || kvdbIsKnownFont(font + L".shx"))))
        return Korv::eFileNotFound;
    mFileName = font;
    return Korv::eOk;
}
void KvDbTextStyleTableRecord::setTextSize(double v) {
    assertWriteEnabled();
    mTextSize = v;
}
void KvDbTextStyleTableRecord::setXScale(double v) {
    assertWriteEnabled();
    mXScale = v;
}
void KvDbTextStyleTableRecord::setObliquingAngle(double v) {
    assertWriteEnabled();
    mOblique = v;
}
Korv::ErrorStatus KvDbTextStyleTableRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeString(mFileName.c_str());
    filer->writeDouble(mTextSize);
    filer->writeDouble(mXScale);
    filer->writeDouble(mOblique);
    filer->writeString(mTypeface.c_str());
    filer->writeBool(mBold);
    filer->writeBool(mItalic);
    filer->writeInt32(mCharset);
    filer->writeInt32(mPitchAndFamily);
    return filer->filerStatus();
}
Korv::ErrorStatus KvDbTextStyleTableRecord::setFont(const wchar_t* typeface, bool bold, bool italic, int charset,
                                                    int pitchAndFamily) {
    assertWriteEnabled();
    mTypeface = typeface != nullptr ? typeface : L"";
    mBold = bold;
    mItalic = italic;
    mCharset = charset;
    mPitchAndFamily = pitchAndFamily;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbTextStyleTableRecord::font(std::wstring& typeface, bool& bold, bool& italic, int& charset,
                                                 int& pitchAndFamily) const {
    assertReadEnabled();
    typeface = mTypeface;
    bold = mBold;
    italic = mItalic;
    charset = mCharset;
    pitchAndFamily = mPitchAndFamily;
    return Korv::eOk;
}
Korv::ErrorStatus KvDbTextStyleTableRecord::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = KvDbSymbolTableRecord::dwgInFields(filer); es != Korv::eOk) return es;
    filer->readString(mFileName);
    filer->readDouble(&mTextSize);
    filer->readDouble(&mXScale);
    filer->readDouble(&mOblique);
    filer->readString(mTypeface);
    filer->readBool(&mBold);
    filer->readBool(&mItalic);
    Korv::Int32 charset = 0, pitch = 0;
    filer->readInt32(&charset);
    filer->readInt32(&pitch);
    mCharset = charset;
    mPitchAndFamily = pitch;
    return filer->filerStatus();
}
