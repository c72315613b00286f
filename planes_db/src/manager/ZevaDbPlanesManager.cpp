/// \file The planes manager as a stored object: its plane list, where it lives in a drawing
/// (attach, open, detach), its filing and its audit.
#include "ZevaPlanesDb/ZevaDbPlanesManager.h"

#include <algorithm>

#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaPlanesDb/JnPlanesMsgObject.h"
#include "ZevaPlanesDb/ZevaDbVarsPlanes.h"
#include "kvdb/KvDbAuditInfo.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbProxy.h"

ZEVA_DEFINE_CTOR(ZevaDbPlanesManager)

ZEVA_DEFINE_RX(ZevaDbPlanesManager,
               zpl::registerDbKind(L"ZevaDbPlanesManager", L"QelDbDictRecord", &ZevaDbPlanesManager::pseudoConstructor))

namespace {
[[noreturn]] void badPlaneId() { throw "BadPlaneID"; }
[[noreturn]] void badPlaneIndex() { throw "BadPlaneIndex"; }
} // namespace

ZevaDbPlanesManager::ZevaDbPlanesManager() {
    mVisible.set();
    mUnconnectedVisible.set();
}

ZevaDbPlanesManager::~ZevaDbPlanesManager() { delete mMsgObject; }

void ZevaDbPlanesManager::displayName(QelRmCString& out) const { out = L"Zeva Planes Manager"; }

void ZevaDbPlanesManager::setToStandard(KvDbDatabase*) {}

// ---- the plane list ----

// Look-ups run from the last plane to the first.
ZevaDbPlanesManager::Planes::iterator ZevaDbPlanesManager::findPlane(unsigned long id) {
    auto it = std::find_if(mPlanes.rbegin(), mPlanes.rend(), [id](const JnRefPlane& p) { return p.id == id; });
    return it == mPlanes.rend() ? mPlanes.end() : std::prev(it.base());
}

ZevaDbPlanesManager::Planes::const_iterator ZevaDbPlanesManager::findPlane(unsigned long id) const {
    return const_cast<ZevaDbPlanesManager*>(this)->findPlane(id);
}

void ZevaDbPlanesManager::addPlane(const JnRefPlane& plane) {
    assertWriteEnabled();
    mPlanes.push_back(plane);
    mPlanes.back().id = mNextPlaneId++;
}

void ZevaDbPlanesManager::insertPlaneAt(unsigned index, const JnRefPlane& plane) {
    assertWriteEnabled();
    if (index >= mPlanes.size()) badPlaneIndex();
    auto it = mPlanes.insert(mPlanes.begin() + index, plane);
    it->id = mNextPlaneId++;
}

void ZevaDbPlanesManager::delPlane(unsigned long id) {
    assertWriteEnabled();
    if (findPlane(id) == mPlanes.end()) badPlaneId();
    disconnect(id);
    mPlanes.erase(findPlane(id));
}

void ZevaDbPlanesManager::delPlaneAt(unsigned index) {
    assertWriteEnabled();
    if (index >= mPlanes.size()) badPlaneIndex();
    const Korv::UInt32 id = mPlanes[index].id;
    disconnect(id);
    mPlanes.erase(findPlane(id));
}

void ZevaDbPlanesManager::modPlane(const JnRefPlane& plane) {
    assertWriteEnabled();
    auto it = findPlane(plane.id);
    if (it == mPlanes.end()) badPlaneId();
    it->elevation = plane.elevation;
    it->name = plane.name;
}

const ZevaDbPlanesManager::JnRefPlane& ZevaDbPlanesManager::plane(unsigned long id) const {
    assertReadEnabled();
    auto it = findPlane(id);
    if (it == mPlanes.end()) badPlaneId();
    return *it;
}

const ZevaDbPlanesManager::JnRefPlane& ZevaDbPlanesManager::planeAt(unsigned index) const {
    assertReadEnabled();
    if (index >= mPlanes.size()) badPlaneIndex();
    return mPlanes[index];
}

unsigned ZevaDbPlanesManager::planeCount() const {
    assertReadEnabled();
    return static_cast<unsigned>(mPlanes.size());
}

bool ZevaDbPlanesManager::hasPlane(unsigned long id) const {
    assertReadEnabled();
    return findPlane(id) != mPlanes.end();
}

unsigned long ZevaDbPlanesManager::top() const {
    assertReadEnabled();
    return mTopId;
}

unsigned long ZevaDbPlanesManager::bottom() const {
    assertReadEnabled();
    return mBottomId;
}

void ZevaDbPlanesManager::setTop(unsigned long id) {
    assertWriteEnabled();
    if (findPlane(id) == mPlanes.end()) badPlaneId();
    mTopId = static_cast<Korv::UInt32>(id);
}

void ZevaDbPlanesManager::setBottom(unsigned long id) {
    assertWriteEnabled();
    if (findPlane(id) == mPlanes.end()) badPlaneId();
    mBottomId = static_cast<Korv::UInt32>(id);
}

Korv::UInt32 ZevaDbPlanesManager::nextPlaneId() const {
    assertReadEnabled();
    return mNextPlaneId;
}

void ZevaDbPlanesManager::validatePlane(Korv::UInt32& id, unsigned char which) const {
    if (findPlane(id) != mPlanes.end()) return;
    id = (which & 2) != 0 ? mTopId : mBottomId;
}

bool ZevaDbPlanesManager::wasCloned() const {
    assertReadEnabled();
    return mWasCloned;
}

void ZevaDbPlanesManager::setWasCloned(bool cloned) {
    assertWriteEnabled();
    mWasCloned = cloned;
}

size_t ZevaDbPlanesManager::connectionCount() const {
    assertReadEnabled();
    return mConnections.size();
}

// ---- storage and lifetime ----

namespace {

// The dictionary behind `key` of `owner`, or null (the object is closed again when it is not one).
KvDbDictionary* subDictionary(KvDbDictionary* owner, const wchar_t* key, KvDb::OpenMode mode) {
    KvDbObject* obj = nullptr;
    if (owner->getAt(key, obj, mode) != Korv::eOk || obj == nullptr) return nullptr;
    auto* dict = KvDbDictionary::cast(obj);
    if (dict == nullptr) obj->close();
    return dict;
}

Korv::ErrorStatus writable(KvDbObject* obj) { return obj->isWriteEnabled() ? Korv::eOk : obj->upgradeOpen(); }

// The drawing's named-objects dictionary and its "QZ_DIX" dictionary (made when missing), both
// open; on a failure neither is.
Korv::ErrorStatus openDix(KvDbDatabase* db, const wchar_t* dixKey, KvDbDictionary*& nod, KvDbDictionary*& dix) {
    nod = dix = nullptr;
    if (Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead); es != Korv::eOk) return es;
    if (nod->has(dixKey)) {
        dix = subDictionary(nod, dixKey, KvDb::kForRead);
        if (dix == nullptr) {
            nod->close();
            return Korv::eWrongClass;
        }
        return Korv::eOk;
    }
    dix = new KvDbDictionary;
    Korv::ErrorStatus es = writable(nod);
    if (es == Korv::eOk) es = nod->setAt(dixKey, dix);
    if (es != Korv::eOk) {
        delete dix;
        dix = nullptr;
        nod->close();
    }
    return es;
}

} // namespace

Korv::ErrorStatus ZevaDbPlanesManager::wblockCloneInto(KvDbDatabase* dest, KvDbIdMapping& map) const {
    assertReadEnabled();
    if (dest == nullptr || dest == database()) return Korv::eBadInput;
    KvDbDictionary* nod = nullptr;
    KvDbDictionary* dix = nullptr;
    if (Korv::ErrorStatus es = openDix(dest, dictionaryKey(), nod, dix); es != Korv::eOk) return es;
    nod->close();
    const KvDbObjectId dixId = dix->objectId();
    const bool taken = dix->has(key());
    dix->close();
    if (taken) return Korv::eNullPointer; // 26: the destination has a manager of its own
    KvDbObjectIdArray ids;
    ids.append(objectId());
    Korv::ErrorStatus es = dest->wblockCloneObjects(ids, dixId, map, KvDb::kDrcIgnore);
    KvDbIdPair pair(objectId(), KvDbObjectId(), false);
    if (es != Korv::eOk || !map.compute(pair) || pair.value().isNull()) return es != Korv::eOk ? es : Korv::eNotCreated;
    // The manager goes along with the objects the caller named: it is not one of them.
    pair.setIsPrimary(false);
    (void)map.change(pair); // the pair was just found in the map: it is changed
    ZevaDbPlanesManager* clone = nullptr;
    if ((es = kvdbOpenObject(clone, pair.value(), KvDb::kForWrite)) != Korv::eOk) return es;
    clone->mWasCloned = true;
    clone->close();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbPlanesManager::attach(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNothingThere;
    KvDbDictionary* nod = nullptr;
    KvDbDictionary* dix = nullptr;
    if (Korv::ErrorStatus es = openDix(db, dictionaryKey(), nod, dix); es != Korv::eOk) return es;
    // A manager of an older drawing stands directly in the named-objects dictionary.
    if (nod->has(key())) {
        Korv::ErrorStatus es = writable(nod);
        if (es == Korv::eOk) es = writable(dix);
        KvDbObjectId id;
        if (es == Korv::eOk) es = nod->remove(key(), id);
        KvDbObject* old = nullptr;
        if (es == Korv::eOk) es = kvdbOpenObject(old, id, KvDb::kForWrite);
        if (es == Korv::eOk) {
            es = dix->setAt(key(), old);
            old->close();
        }
        nod->close();
        dix->close();
        return es;
    }
    nod->close();
    if (dix->has(key())) {
        dix->close();
        return Korv::eNullPointer; // 26: the drawing has its manager
    }
    ZevaDbPlanesManager* manager = nullptr;
    try {
        manager = new ZevaDbPlanesManager;
    } catch (...) {
        // An allocation that fails leaves no manager: reported below as not created.
    }
    if (manager == nullptr) {
        dix->close();
        return Korv::eNotCreated;
    }
    manager->setToStandard(db);
    Korv::ErrorStatus es = writable(dix);
    if (es == Korv::eOk) es = dix->setAt(key(), manager);
    if (es == Korv::eOk) manager->close();
    else delete manager;
    dix->close();
    return es;
}

Korv::ErrorStatus ZevaDbPlanesManager::detach(KvDbDatabase* db) {
    ZevaDbPlanesManager* manager = nullptr;
    if (open(manager, KvDb::kForWrite, db) != Korv::eOk || manager == nullptr) return Korv::eNothingThere;
    const Korv::ErrorStatus es = manager->erase();
    manager->close();
    return es;
}

Korv::ErrorStatus ZevaDbPlanesManager::open(ZevaDbPlanesManager*& out, KvDb::OpenMode mode, KvDbDatabase* db) {
    out = nullptr;
    if (db == nullptr) return Korv::eNothingThere;
    KvDbDictionary* nod = nullptr;
    if (Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbObject* obj = nullptr;
    Korv::ErrorStatus es = nod->getAt(dictionaryKey(), obj, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return es;
    auto* dix = KvDbDictionary::cast(obj);
    if (dix == nullptr) {
        obj->close();
        return Korv::eWrongClass;
    }
    obj = nullptr;
    es = dix->getAt(key(), obj, mode);
    dix->close();
    if (es != Korv::eOk || obj == nullptr) return es != Korv::eOk ? es : Korv::eKeyAbsent;
    if (KvDbProxyObject::cast(obj) != nullptr) {
        obj->close(); // saved by a newer build: the planes stay off for this drawing
        return Korv::eDataMissing;
    }
    out = ZevaDbPlanesManager::cast(obj);
    if (out == nullptr) {
        obj->close();
        return Korv::eWrongClass;
    }
    return Korv::eOk;
}

void ZevaDbPlanesManager::onInitDwg() {
    assertWriteEnabled();
    for (auto it = mConnections.begin(); it != mConnections.end();) {
        if (it->first.isValid()) {
            ++it;
            continue;
        }
        beforeConnectionChange(it->first);
        it = mConnections.erase(it);
    }
    // Offsets are not filed: they are the entities' heights measured from their planes.
    for (auto& [id, record] : mConnections) {
        const unsigned char bits = validPlanesFor(id, record.type);
        if (bits == 0) continue;
        beforeConnectionChange(id);
        if (readConnection(id, record.type, record.bottomOffset, record.topOffset) != Korv::eOk) continue;
        if (hasPlane(record.bottomId)) record.bottomOffset -= plane(record.bottomId).elevation;
        if (hasPlane(record.topId)) record.topOffset -= plane(record.topId).elevation;
    }
    if (mWasCloned) refreshEntityXdata();
    mWasCloned = false;
}

Korv::ErrorStatus ZevaDbPlanesManager::audit(KvDbAuditInfo* info) {
    if (Korv::ErrorStatus es = kvdbAuditObject(this, info); es != Korv::eOk) return es;
    int found = 0, fixed = 0;
    for (auto it = mConnections.begin(); it != mConnections.end();) {
        if (it->first.isValid() && !it->first.isErased()) {
            ++it;
            continue;
        }
        info->printError(this, L"RefPlaneMgr: entity erased");
        ++found;
        if (info->fixErrors()) {
            assertWriteEnabled();
            beforeConnectionChange(it->first);
            it = mConnections.erase(it);
            ++fixed;
        } else {
            ++it;
        }
    }
    info->errorsFound(found);
    info->errorsFixed(fixed);
    if (found == 0) return Korv::eOk;
    return static_cast<Korv::ErrorStatus>(found == fixed ? 120 : 122);
}

// ---- filing ----

Korv::ErrorStatus ZevaDbPlanesManager::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zeva::writeVersions(filer, kDataVersion); es != Korv::eOk) return es;
    filer->writeUInt32(mNextPlaneId);
    filer->writeUInt32(mTopId);
    filer->writeUInt32(mBottomId);
    filer->writeUInt32(static_cast<Korv::UInt32>(mPlanes.size()));
    for (const JnRefPlane& p : mPlanes) {
        filer->writeUInt32(p.id);
        filer->writeDouble(p.elevation);
        filer->writeString(p.name);
    }
    // A kept state holds its position in the journal instead of the records.
    if (filer->filerType() == KvDb::kUndoFiler) {
        if (mJournal == nullptr) mJournal = std::make_shared<kvdb::MapJournal<Connections>>();
        if (kvdb::keepWithState(filer, kvdb::MapJournal<Connections>::keep(mJournal))) {
            filer->writeUInt32(kConnectionsInJournal);
            writeTail(filer);
            return filer->filerStatus();
        }
    }
    filer->writeUInt32(static_cast<Korv::UInt32>(mConnections.size()));
    for (const auto& [id, record] : mConnections) {
        filer->writeSoftPointerId(KvDbSoftPointerId(id));
        filer->writeUInt8(static_cast<Korv::UInt8>(record.type & 0xFF));
        filer->writeUInt32(record.bottomId);
        filer->writeUInt32(record.topId);
    }
    writeTail(filer);
    return filer->filerStatus();
}

void ZevaDbPlanesManager::writeTail(KvDbDwgFiler* filer) const {
    const unsigned long long visible = mVisible.to_ullong(), unconnected = mUnconnectedVisible.to_ullong();
    filer->writeUInt32(static_cast<Korv::UInt32>(visible & 0xFFFFFFFFu));
    filer->writeUInt32(static_cast<Korv::UInt32>(visible >> 32));
    filer->writeUInt32(static_cast<Korv::UInt32>(unconnected & 0xFFFFFFFFu));
    filer->writeUInt32(static_cast<Korv::UInt32>(unconnected >> 32));
    filer->writeBool(mWasCloned);
}

Korv::ErrorStatus ZevaDbPlanesManager::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zeva::readVersions(filer, framework, version, kDataVersion); es != Korv::eOk) return es;
    setQelVersion(framework);
    ZevaDbVarsPlanes::migrateVars(database());

    // Read into locals: a damaged record leaves the manager as it was.
    Korv::UInt32 next = 1, topId = 0, bottomId = 0, count = 0;
    filer->readUInt32(&next);
    filer->readUInt32(&topId);
    filer->readUInt32(&bottomId);
    filer->readUInt32(&count);
    Planes planes;
    for (Korv::UInt32 i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
        JnRefPlane p;
        filer->readUInt32(&p.id);
        filer->readDouble(&p.elevation);
        if (filer->readString(p.name) != Korv::eOk) p.name.clear();
        planes.push_back(std::move(p));
    }
    Connections connections;
    std::bitset<kVisibilityBits> visible = mVisible, unconnected = mUnconnectedVisible;
    // A state kept for cancel, a transaction or undo: the records are put back from the journal.
    bool journalled = false;
    if (version >= 2) {
        filer->readUInt32(&count);
        journalled = count == kConnectionsInJournal && filer->filerType() == KvDb::kUndoFiler;
        if (journalled) count = 0;
        for (Korv::UInt32 i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
            KvDbSoftPointerId id;
            Korv::UInt8 type = 0;
            ConnexRecord record;
            filer->readSoftPointerId(&id);
            filer->readUInt8(&type);
            filer->readUInt32(&record.bottomId);
            filer->readUInt32(&record.topId);
            record.type = static_cast<ConnexType>(type);
            // Offsets are not filed; a re-read while the drawing is open keeps them.
            if (auto kept = mConnections.find(id); kept != mConnections.end()) {
                record.topOffset = kept->second.topOffset;
                record.bottomOffset = kept->second.bottomOffset;
            }
            connections.emplace(id, record);
        }
        Korv::UInt32 halves[4] = {0, 0, 0, 0};
        for (Korv::UInt32& h : halves) filer->readUInt32(&h);
        visible = std::bitset<kVisibilityBits>((static_cast<unsigned long long>(halves[1]) << 32) | halves[0]);
        unconnected = std::bitset<kVisibilityBits>((static_cast<unsigned long long>(halves[3]) << 32) | halves[2]);
    }
    bool cloned = false;
    if (version >= 3) filer->readBool(&cloned);
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    // A position of another record's journal, or one no longer recorded: nothing to go back to.
    if (journalled && !kvdb::MapJournal<Connections>::revert(mJournal, mConnections, kvdb::keptWithState(filer)))
        return Korv::eBadInput;
    mNextPlaneId = next;
    mTopId = topId;
    mBottomId = bottomId;
    mPlanes = std::move(planes);
    if (!journalled) {
        if (mJournal != nullptr) mJournal->beforeAll(mConnections);
        mConnections = std::move(connections);
    }
    mVisible = visible;
    mUnconnectedVisible = unconnected;
    mWasCloned = cloned;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbPlanesManager::dxfInFields(KvDbDxfFiler* filer) {
    return zeva::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbPlanesManager::dxfOutFields(KvDbDxfFiler* filer) const {
    return zeva::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}
