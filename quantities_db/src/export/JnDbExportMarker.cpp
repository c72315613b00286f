// The export marker on every object an export makes, the collection of earlier
// results, the clean-ups the options ask for and the removal of exported objects.
#include <algorithm>
#include <memory>

#include "JnDbExportManagerImp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVB.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbZone.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispPropsOverrides.h"

namespace {
constexpr const wchar_t* kMarkerKey = L"QEL_KOVAR_AREAS_EXPORT_DATA";
constexpr int kHandleCode = 160;
constexpr int kCountCode = 70;

KvDbDatabase* working() { return kvdbHostApplicationServices()->workingDatabase(); }

resbuf* appendItem(resbuf*& tail, resbuf*& head, int code) {
    resbuf* rb = kvutNewRb(code);
    if (head == nullptr) head = rb;
    else tail->rbnext = rb;
    tail = rb;
    return rb;
}

// The marker's chain from position 0; null when it cannot be read.
resbuf* readChain(KvDbObjectId id) {
    resbuf* chain = nullptr;
    if (QzVoDRecordManager::instance().getXRecord(id, 0, chain, kMarkerKey) != Korv::eOk) {
        kvutRelRb(chain);
        return nullptr;
    }
    return chain;
}
} // namespace

namespace jnexport {
KvArray<KvDbObjectId> objectsOf(KvRxClass* cls) {
    KvArray<KvDbObjectId> ids;
    if (cls != nullptr) QzDbCacheManager::instance().getObjectsOfType(cls, true, true, true, false, false, ids);
    return ids;
}

// The classes of objects that can carry the marker and that the removal erases:
// spaces, zones, stamps, leaders, polylines, lines and arcs (classes the host does
// not have are left out).
const std::vector<KvRxClass*>& markedClasses() {
    static std::vector<KvRxClass*> classes;
    if (classes.empty())
        for (const wchar_t* name :
             {L"QelDbSpace", L"QelDbZone", L"QelDbMvBlockRef", L"KvDbLeader", L"KvDbPolyline", L"KvDbLine", L"KvDbArc"})
            if (KvRxClass* cls = kvrxFindKvRxClass(name)) classes.push_back(cls);
    return classes;
}

bool isLinework(const KvRxClass* cls) {
    return cls == KvDbPolyline::desc() || cls == KvDbLine::desc() || cls == KvDbArc::desc();
}

void eraseObject(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk) return;
    (void)obj->erase();
    obj->close();
}
} // namespace jnexport

bool JnDbExportManagerImp::isExported(KvDbObjectId id) const {
    return !id.isNull() && QzVoDRecordManager::instance().hasXRecord(id, kMarkerKey);
}

void JnDbExportManagerImp::writeExportMarker(KvDbObjectId source, KvDbObject* target, std::vector<XrefKey> keys) {
    if (target == nullptr || !target->isWriteEnabled()) return;
    resbuf *head = nullptr, *tail = nullptr;
    appendItem(tail, head, kHandleCode)->resval.mnInt64 = static_cast<int64_t>(source.handle().value());
    appendItem(tail, head, kCountCode)->resval.rint = static_cast<short>(keys.size());
    for (const XrefKey& key : keys) {
        appendItem(tail, head, kHandleCode)->resval.mnInt64 = static_cast<int64_t>(key.id.handle().value());
        appendItem(tail, head, kCountCode)->resval.rint = static_cast<short>(key.path.size());
        for (const KvDbObjectId& ref : key.path)
            appendItem(tail, head, kHandleCode)->resval.mnInt64 = static_cast<int64_t>(ref.handle().value());
    }
    (void)QzVoDRecordManager::instance().setXRecordAt(target, 0, head, kMarkerKey);
    kvutRelRb(head);
    KvArray<KvDbObjectId>& made = mExportedBySource[source];
    if (!made.contains(target->objectId())) made.append(target->objectId());
}

bool JnDbExportManagerImp::readExportSource(KvDbObjectId id, KvDbObjectId& source) const {
    source = KvDbObjectId();
    if (id.isNull() || !isExported(id)) return false;
    resbuf* chain = readChain(id);
    if (chain == nullptr) return false;
    // A chain too short or of the wrong codes counts as no marker.
    const bool valid =
        chain->restype == kHandleCode && chain->rbnext != nullptr && chain->rbnext->restype == kCountCode;
    if (valid && id.database() != nullptr)
        // A handle the drawing lacks leaves the source null, which the caller reads as none.
        (void)id.database()->getKvDbObjectId(source, true, KvDbHandle(static_cast<uint64_t>(chain->resval.mnInt64)));
    kvutRelRb(chain);
    return valid;
}

bool JnDbExportManagerImp::readExportXrefSources(const KvDbObject* object, std::vector<XrefKey>& keys) const {
    keys.clear();
    if (object == nullptr) return false;
    resbuf* chain = readChain(object->objectId());
    if (chain == nullptr) return false;
    KvDbDatabase* db = object->database();
    const resbuf* rb = chain->rbnext;
    int n = rb != nullptr && rb->restype == kCountCode ? rb->resval.rint : 0;
    rb = rb ? rb->rbnext : nullptr;
    for (int e = 0; e < n && rb != nullptr; ++e) {
        KvDbHandle sourceHandle;
        if (rb->restype == kHandleCode) sourceHandle = static_cast<uint64_t>(rb->resval.mnInt64);
        rb = rb->rbnext;
        int m = 0;
        if (rb != nullptr && rb->restype == kCountCode) {
            m = rb->resval.rint;
            rb = rb->rbnext;
        }
        std::vector<KvDbObjectId> path;
        for (int k = 0; k < m && rb != nullptr; ++k, rb = rb->rbnext) {
            KvDbObjectId ref;
            if (rb->restype == kHandleCode && db != nullptr &&
                db->getKvDbObjectId(ref, false, KvDbHandle(static_cast<uint64_t>(rb->resval.mnInt64))) == Korv::eOk)
                path.push_back(ref);
        }
        if (path.empty()) continue;
        KvDbBlockReference* insert = nullptr;
        if (kvdbOpenObject(insert, path.front(), KvDb::kForRead) != Korv::eOk) continue;
        const KvDbObjectId defId = insert->blockTableRecord();
        insert->close();
        KvDbBlockTableRecord* def = nullptr;
        if (kvdbOpenObject(def, defId, KvDb::kForRead) != Korv::eOk) continue;
        KvDbDatabase* xdb = def->isFromExternalReference() ? def->xrefDatabase() : nullptr;
        def->close();
        KvDbObjectId sourceId;
        if (xdb != nullptr && xdb->getKvDbObjectId(sourceId, true, sourceHandle) == Korv::eOk && !sourceId.isNull())
            keys.push_back({sourceId, path});
    }
    kvutRelRb(chain);
    return true;
}

bool JnDbExportManagerImp::findExported(KvDbObjectId source, KvDbObjectId& out, KvRxClass* cls) const {
    out = KvDbObjectId();
    auto it = mExportedBySource.find(source);
    if (it == mExportedBySource.end() || it->second.isEmpty()) return false;
    KvRxClass* wanted = cls;
    if (wanted == nullptr) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, source, KvDb::kForRead) != Korv::eOk) return false;
        wanted = obj->isA();
        obj->close();
    }
    for (int i = 0; i < it->second.length(); ++i) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, it->second[i], KvDb::kForRead) != Korv::eOk) continue;
        const bool match = obj->isA() == wanted;
        obj->close();
        if (match) {
            out = it->second[i];
            return true;
        }
    }
    return false;
}

JnDbExportManagerImp::XrefKey JnDbExportManagerImp::makeXrefKey(KvDbObjectId id, const KvDbHandle& xrefHandle,
                                                                const QzArray<KvDbHandle>& path) const {
    XrefKey key;
    key.id = id;
    const KvDbObjectId holder = ZevaDbApp::getXRefIdFor(id, xrefHandle, path);
    if (!holder.isNull()) key.path.push_back(holder);
    const QzArray<xref>& refs = ZevaDbApp::getXRefsMap();
    for (INT_PTR i = path.GetSize() - 1; i >= 0; --i)
        for (INT_PTR r = 0; r < refs.GetSize(); ++r)
            if (refs[r].refHandle == path[i]) {
                key.path.insert(key.path.begin(), refs[r].refId);
                break;
            }
    return key;
}

void JnDbExportManagerImp::collectExportedObjects() {
    for (KvRxClass* cls : jnexport::markedClasses()) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbObjectId source;
            if (!readExportSource(ids[i], source)) continue;
            if (jnexport::isLinework(cls)) {
                jnexport::eraseObject(ids[i]); // exported linework is always made anew
                continue;
            }
            KvArray<KvDbObjectId>& made = mExportedBySource[source];
            if (!made.contains(ids[i])) made.append(ids[i]);
        }
    }
    for (KvRxClass* cls : {QelDbSpace::desc(), QelDbZone::desc()}) {
        QzArray<QzDbObjectId> seen;
        QzDbCacheManager::instance().getObjectsOfType(cls, false, false, false, true, false, seen);
        for (INT_PTR i = 0; i < seen.GetSize(); ++i) {
            const XrefKey key = makeXrefKey(seen[i].getId(), seen[i].getXRefHandle(), seen[i].getRefPath());
            KvDbObjectId source;
            if (!readExportSource(seen[i].getId(), source) || source.isNull()) continue;
            std::vector<XrefKey>& made = mExportedByXrefSource[XrefKey{source, key.path}];
            if (std::find(made.begin(), made.end(), key) == made.end()) made.push_back(key);
        }
    }
}

void JnDbExportManagerImp::removeStamps(KvRxClass* sourceClass) {
    KvRxClass* stamp = kvrxFindKvRxClass(L"QelDbMvBlockRef");
    KvRxClass* leader = kvrxFindKvRxClass(L"KvDbLeader");
    for (const auto& entry : mExportedBySource) {
        KvDbObject* source = nullptr;
        if (kvdbOpenObject(source, entry.first, KvDb::kForRead, true) != Korv::eOk) continue;
        const bool match = source->isA() == sourceClass;
        source->close();
        if (!match) continue;
        for (int i = 0; i < entry.second.length(); ++i) {
            KvDbObject* obj = nullptr;
            if (kvdbOpenObject(obj, entry.second[i], KvDb::kForWrite) != Korv::eOk) continue;
            if ((stamp != nullptr && obj->isA() == stamp) || (leader != nullptr && obj->isA() == leader))
                (void)obj->erase();
            obj->close();
        }
    }
}

namespace {
// Removes every display override the object carries, last first.
void clearOverrides(KvDbObjectId id) {
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForWrite) != Korv::eOk) return;
    for (int i = qeldisplay::numDispPropsOverrides(obj) - 1; i >= 0; --i) {
        QelDbDispPropsOverride* removed = nullptr;
        if (qeldisplay::removeDispPropsOverrideAt(obj, i, removed) == Korv::eOk) delete removed;
    }
    obj->close();
}

// The purgeable, unmarked-or-marked records of a style dictionary without its standard record.
KvDbObjectIdArray purgeCandidates(QelDict& dict, KvDbObjectId& standard) {
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    standard = KvDbObjectId();
    if (dict.getNameList(names, ids) != Korv::eOk) return KvDbObjectIdArray();
    KvDbObjectIdArray candidates;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == QelDict::standardEntryName()) standard = ids[static_cast<int>(i)];
        else candidates.append(ids[static_cast<int>(i)]);
    }
    if (dict.database() == nullptr || dict.database()->purge(candidates) != Korv::eOk) return KvDbObjectIdArray();
    if (dict.reduceToPurgeable(candidates) != Korv::eOk) return KvDbObjectIdArray();
    return candidates;
}

void removeRecords(QelDict& dict, const KvDbObjectIdArray& ids) {
    KvDbObjectId dictId;
    if (ids.isEmpty() || dict.dictionaryId(dictId) != Korv::eOk) return;
    KvDbDictionary* d = nullptr;
    if (kvdbOpenObject(d, dictId, KvDb::kForWrite) != Korv::eOk) return;
    for (int i = 0; i < ids.length(); ++i)
        if (d->remove(ids[i]) == Korv::eOk) jnexport::eraseObject(ids[i]);
    d->close();
}
} // namespace

void JnDbExportManagerImp::removeDisplayOverrides() {
    for (KvRxClass* cls : {QelDbSpace::desc(), QelDbZone::desc()}) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i)
            if (isExported(ids[i])) clearOverrides(ids[i]);
    }
    for (KvRxClass* cls :
         {static_cast<KvRxClass*>(QelDbSpaceStyle::desc()), static_cast<KvRxClass*>(QelDbZoneStyle::desc())}) {
        QelDict dict(qelarch::styleDictionaryName(cls), cls, working());
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk) continue;
        for (int i = 0; i < ids.length(); ++i)
            if (isExported(ids[i])) clearOverrides(ids[i]);
    }
}

void JnDbExportManagerImp::deleteSourceObjects() {
    for (KvRxClass* cls : {ZevaDbAreaRoom::desc(), ZevaDbRoomGroup::desc(), ZevaDbVB::desc()}) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i)
            if (mExportedBySource.count(ids[i]) != 0) jnexport::eraseObject(ids[i]);
    }
    ZevaDbAppQuantities* app = ZevaDbAppQuantities::getApp();
    ZevaIfAreas* service = app != nullptr ? app->areasService() : nullptr;
    if (service == nullptr) return;
    for (KvRxClass* cls : {ZevaDbAreaRoomStyle::desc(), ZevaDbAreaRoomGroupStyle::desc()}) {
        std::unique_ptr<QelDict> dict(service->createDictStyle(cls, working()));
        if (!dict || !dict->isPresent()) continue;
        KvDbObjectId standard;
        removeRecords(*dict, purgeCandidates(*dict, standard));
    }
}

void JnDbExportManagerImp::removeExportedObjects(JnDbExportOptions* options) {
    if (options == nullptr) return;
    options->startLog(false);
    exportLogLine(L"\nRemoving new objects ");
    KvArray<KvDbObjectId> marked;
    for (KvRxClass* cls : jnexport::markedClasses()) {
        const KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        for (int i = 0; i < ids.length(); ++i)
            if (isExported(ids[i])) marked.append(ids[i]);
    }
    if (mMeter != nullptr) mMeter->start(jnexport::text(5394).c_str(), 0, marked.length() + 3);
    for (int i = 0; i < marked.length(); ++i) {
        if (mMeter != nullptr) mMeter->step(1);
        jnexport::eraseObject(marked[i]);
    }
    KvRxClass* stampDef = kvrxFindKvRxClass(L"QelDbMvBlockDef");
    for (KvRxClass* cls : {static_cast<KvRxClass*>(QelDbSpaceStyle::desc()),
                           static_cast<KvRxClass*>(QelDbZoneStyle::desc()), stampDef}) {
        if (mMeter != nullptr) mMeter->step(1);
        const wchar_t* dictName = cls != nullptr ? qelarch::styleDictionaryName(cls) : nullptr;
        if (dictName == nullptr) continue;
        QelDict dict(dictName, cls, working());
        if (!dict.isPresent()) continue;
        KvDbObjectId standard;
        const KvDbObjectIdArray candidates = purgeCandidates(dict, standard);
        KvDbObjectIdArray ownMade;
        for (int i = 0; i < candidates.length(); ++i)
            if (isExported(candidates[i])) ownMade.append(candidates[i]);
        removeRecords(dict, ownMade);
        if (!standard.isNull()) clearOverrides(standard);
    }
    if (mMeter != nullptr) mMeter->stop();
    jnexport::setExportStatus(2);
    mOptions.updateAssociative = 0;
    options->updateAssociative = 0;
    exportLogLine(jnexport::logDateTimeLine().c_str());
    exportLogLine(L"End removing new objects \n");
    exportLogFlush();
}
