/// \file The tender module's database reactor.
#include "ZevaGaebExportDb/ZevaDbGaeReactor.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/QzDbObjectIdManager.h"
#include "kvdb/KvDbDatabase.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDrawingState.h"

ZG_DEFINE_NOCTOR(ZevaDbGaeReactor, L"KvDbDatabaseReactor")

namespace {

enum class Watched { kNone, kStyle, kObject };

/// Watched by exact class: wall, slab and roof-slab styles, and their objects.
Watched watched(const KvDbObject* obj) {
    if (obj == nullptr) return Watched::kNone;
    const KvRxClass* cls = obj->isA();
    if (cls == QelDbWallStyle::desc() || cls == QelDbSlabStyle::desc() || cls == QelDbRoofSlabStyle::desc())
        return Watched::kStyle;
    if (cls == QelDbWall::desc() || cls == QelDbSlab::desc() || cls == QelDbRoofSlab::desc()) return Watched::kObject;
    return Watched::kNone;
}

/// Nothing is followed while notifications are suppressed or the framework changes the
/// drawing in bulk.
Watched gate(const KvDbDatabase* db, const KvDbObject* obj) {
    if (ZevaDbApp::isNotificationSuppressed()) return Watched::kNone;
    if (const QelDrawingState* state = QelDrawingState::of(const_cast<KvDbDatabase*>(db));
        state != nullptr && state->isBulkChange())
        return Watched::kNone;
    return watched(obj);
}

KvDbObjectId styleOf(const KvDbObject* obj) {
    JnDbObjectData data;
    if (QzDbObjectIdManager::instance().getStyleId(obj, data) != Korv::eOk || data.styleKind != 0)
        return KvDbObjectId();
    return data.styleId;
}

JnDbDataPlies pliesOf(const KvDbObject* obj) {
    JnDbDataPlies plies;
    (void)plies.initPlies(const_cast<KvDbObject*>(obj));
    return plies;
}

} // namespace

ZevaDbGaeReactor::~ZevaDbGaeReactor() { detachFromAll(); }

int ZevaDbGaeReactor::find(const KvDbObjectId& id) const {
    for (int i = 0; i < mIds.length(); ++i)
        if (mIds[i] == id) return i;
    return -1;
}

void ZevaDbGaeReactor::addEntry(const KvDbObjectId& id, const KvDbObjectId& style, const JnDbDataPlies& plies) {
    if (find(id) >= 0 || mStyles.length() != mIds.length() || mPlies.GetSize() != mIds.length()) return;
    mIds.append(id);
    mStyles.append(style);
    mPlies.Add(plies);
}

void ZevaDbGaeReactor::removeEntry(int index) {
    mIds.removeAt(index);
    mStyles.removeAt(index);
    mPlies.RemoveAt(index);
}

void ZevaDbGaeReactor::objectOpenedForModify(const KvDbDatabase* db, const KvDbObject* obj) {
    const Watched kind = gate(db, obj);
    if (kind == Watched::kNone || find(obj->objectId()) >= 0) return;
    addEntry(obj->objectId(), kind == Watched::kStyle ? obj->objectId() : styleOf(obj), pliesOf(obj));
}

void ZevaDbGaeReactor::objectModified(const KvDbDatabase* db, const KvDbObject* obj) {
    const Watched kind = gate(db, obj);
    if (kind == Watched::kNone || mStyles.length() != mIds.length() || mPlies.GetSize() != mIds.length()) return;
    const KvDbObjectId id = obj->objectId();
    const int at = find(id);
    if (at < 0) return;
    // The object has been closed when its change is reported: read it through a new open.
    KvDbObject* now = nullptr;
    if (kvdbOpenObject(now, id, KvDb::kForRead) == Korv::eOk) {
        JnDbExtMaterialStyleManager& manager = JnDbExtMaterialStyleManager::instance();
        if (kind == Watched::kStyle) {
            const JnDbDataPlies plies = pliesOf(now);
            now->close();
            now = nullptr;
            QzArray<int> changes;
            bool differ = false;
            (void)plies.compare(mPlies[at], changes, differ);
            if (differ) (void)manager.updateEntitiesMaterialPlies(id, plies, changes);
        } else if (ZevaDbApp::isLoadedGaebExportUi() && styleOf(now) != mStyles[at]) {
            (void)manager.addForUpdateEntityMaterialPlies(id, false);
        }
        if (now != nullptr) now->close();
    }
    // The update may have watched other objects meanwhile: find the entry again.
    const int still = find(id);
    if (still >= 0) removeEntry(still);
}

void ZevaDbGaeReactor::objectErased(const KvDbDatabase* db, const KvDbObject* obj, bool erased) {
    if (!erased || gate(db, obj) == Watched::kNone) return;
    const int at = find(obj->objectId());
    if (at >= 0) removeEntry(at);
}

void ZevaDbGaeReactor::removeEntriesOfDatabase(const KvDbDatabase* database) {
    if (database == nullptr) return;
    for (int i = mIds.length() - 1; i >= 0; --i)
        if (mIds[i].database() == database || mStyles[i].database() == database) removeEntry(i);
}

void ZevaDbGaeReactor::attachTo(KvDbDatabase* database) {
    if (database == nullptr || isAttachedTo(database)) return;
    database->addReactor(this);
    mDatabases.Add(database);
}

void ZevaDbGaeReactor::detachFrom(KvDbDatabase* database) {
    const INT_PTR at = mDatabases.find(database);
    if (at < 0) return;
    database->removeReactor(this);
    mDatabases.RemoveAt(at);
}

void ZevaDbGaeReactor::detachFromAll() {
    for (KvDbDatabase* db : mDatabases) db->removeReactor(this);
    mDatabases.RemoveAll();
}

bool ZevaDbGaeReactor::isAttachedTo(KvDbDatabase* database) const { return mDatabases.find(database) >= 0; }
