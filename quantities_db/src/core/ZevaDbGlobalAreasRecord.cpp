/// \file The global areas record: filing across its record versions and the
/// selections that follow external references.
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbGlobalAreasRecord, L"QelDbObject")

ZevaDbGlobalAreasRecord::ZevaDbGlobalAreasRecord() = default;
ZevaDbGlobalAreasRecord::~ZevaDbGlobalAreasRecord() = default;

Korv::ErrorStatus ZevaDbGlobalAreasRecord::open(ZevaDbGlobalAreasRecord*& out, KvDb::OpenMode mode, KvDbDatabase* db) {
    out = nullptr;
    if (db == nullptr) return Korv::eNothingThere;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    KvDbObject* sub = nullptr;
    es = nod->getAt(dictionaryKey(), sub, KvDb::kForRead);
    nod->close();
    if (es != Korv::eOk) return es;
    auto* dict = KvDbDictionary::cast(sub);
    KvDbObjectId id;
    es = dict ? dict->getAt(recordKey(), id) : Korv::eWrongClass;
    sub->close();
    if (es != Korv::eOk) return es;
    return open(out, id, mode);
}

Korv::ErrorStatus ZevaDbGlobalAreasRecord::open(ZevaDbGlobalAreasRecord*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbGlobalAreasRecord::createIn(KvDbDatabase* db) {
    if (db == nullptr) return Korv::eNoDrawing;
    KvDbDictionary* nod = nullptr;
    Korv::ErrorStatus es = db->getNamedObjectsDictionary(nod, KvDb::kForWrite);
    if (es != Korv::eOk) return es;
    KvDbObjectId subId;
    if (nod->getAt(dictionaryKey(), subId) != Korv::eOk) {
        auto* made = new KvDbDictionary;
        if ((es = nod->setAt(dictionaryKey(), made, subId)) != Korv::eOk) {
            delete made;
            nod->close();
            return es;
        }
        made->close();
    }
    nod->close();
    KvDbDictionary* sub = nullptr;
    if ((es = kvdbOpenObject(sub, subId, KvDb::kForWrite)) != Korv::eOk) return es;
    if (!sub->has(recordKey())) {
        auto* rec = new ZevaDbGlobalAreasRecord;
        rec->mRoomGroupInfo = true;
        if ((es = sub->setAt(recordKey(), rec)) != Korv::eOk) delete rec;
        else rec->close();
    }
    sub->close();
    return es;
}

Korv::ErrorStatus ZevaDbGlobalAreasRecord::dwgOutFields(KvDbDwgFiler* f) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbObject::dwgOutFields(f); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(f, kVersion); es != Korv::eOk) return es;
    for (bool b : {mRoomHatching, mFloorAreaHatching, mRoomGroupInfo, mRoomAutoUpdate, mAreasDissection,
                   mGroupAutoUpdate, mFloorAutoUpdate, mGroupHatching, mSelHatchAll})
        f->writeBoolean(b ? 1 : 0);
    // Groups of this record's own drawing keep their identifiers; groups seen
    // through references are filed as null and resolved again on reading.
    const KvDbDatabase* own = database();
    f->writeUInt32(static_cast<Korv::UInt32>(mGroups.GetSize()));
    for (INT_PTR i = 0; i < mGroups.GetSize(); ++i) zq::writeOwnSoftPointer(f, mGroups[i], own);
    f->writeUInt32(static_cast<Korv::UInt32>(mXRefs.GetSize()));
    for (INT_PTR i = 0; i < mXRefs.GetSize(); ++i) f->writeSoftPointerId(mXRefs[i]);
    f->writeUInt32(static_cast<Korv::UInt32>(mHandles.GetSize()));
    for (INT_PTR i = 0; i < mHandles.GetSize(); ++i) f->writeKvDbHandle(mHandles[i]);
    f->writeUInt32(static_cast<Korv::UInt32>(mXRefHandles.GetSize()));
    for (INT_PTR i = 0; i < mXRefHandles.GetSize(); ++i) f->writeKvDbHandle(mXRefHandles[i]);
    f->writeUInt32(static_cast<Korv::UInt32>(mPaths.GetSize()));
    for (INT_PTR i = 0; i < mPaths.GetSize(); ++i) {
        f->writeUInt32(static_cast<Korv::UInt32>(mPaths[i].GetSize()));
        for (INT_PTR k = 0; k < mPaths[i].GetSize(); ++k) f->writeKvDbHandle(mPaths[i][k]);
    }
    f->writeBoolean(mAutomaticStamp ? 1 : 0);
    return f->filerStatus();
}

namespace {
bool readBoolean(KvDbDwgFiler* f) {
    Korv::Boolean b = 0;
    f->readBoolean(&b);
    return b != 0;
}
Korv::ErrorStatus readIds(KvDbDwgFiler* f, QzArray<KvDbObjectId>& ids) {
    ids.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount32(f, n, 2); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        ids.Add(id);
    }
    return f->filerStatus();
}
Korv::ErrorStatus readHandles(KvDbDwgFiler* f, QzArray<KvDbHandle>& handles) {
    handles.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount32(f, n, 2); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        KvDbHandle h;
        if (f->readKvDbHandle(&h) == Korv::eOk) handles.Add(h);
    }
    return f->filerStatus();
}
} // namespace

Korv::ErrorStatus ZevaDbGlobalAreasRecord::dwgInFields(KvDbDwgFiler* f) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbObject::dwgInFields(f); es != Korv::eOk) return es;
    short framework = 0, v = 0;
    if (Korv::ErrorStatus es = zq::readVersions(f, framework, v, kVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());

    ZevaDbGlobalAreasRecord r; // read into a copy: a damaged record changes nothing
    r.mRoomHatching = readBoolean(f);
    r.mFloorAreaHatching = readBoolean(f);
    r.mRoomGroupInfo = readBoolean(f);
    r.mRoomAutoUpdate = readBoolean(f);
    r.mAreasDissection = readBoolean(f);
    if (v > 1) {
        r.mGroupAutoUpdate = readBoolean(f);
        r.mFloorAutoUpdate = readBoolean(f);
    }
    if (v > 2) r.mGroupHatching = readBoolean(f);
    Korv::ErrorStatus es = f->filerStatus();
    if (es == Korv::eOk && v > 3) {
        r.mSelHatchAll = readBoolean(f);
        es = readIds(f, r.mGroups);
    }
    if (es == Korv::eOk) {
        if (v < 5) {
            for (INT_PTR i = 0; i < r.mGroups.GetSize(); ++i) {
                r.mXRefs.Add(KvDbObjectId());
                r.mHandles.Add(KvDbHandle());
            }
        } else {
            es = readIds(f, r.mXRefs);
            if (es == Korv::eOk) es = readHandles(f, r.mHandles);
        }
    }
    if (es == Korv::eOk && v < 7) {
        // Older records name block references; now the reference's block and its handle.
        for (INT_PTR i = 0; i < r.mXRefs.GetSize(); ++i) {
            KvDbBlockReference* ref = nullptr;
            if (!r.mXRefs[i].isNull() && kvdbOpenObject(ref, r.mXRefs[i], KvDb::kForRead) == Korv::eOk) {
                r.mXRefs[i] = ref->blockTableRecord();
                r.mXRefHandles.Add(ref->objectId().handle());
                ref->close();
            } else {
                r.mXRefs[i] = KvDbObjectId();
                r.mXRefHandles.Add(KvDbHandle());
            }
        }
    } else if (es == Korv::eOk) {
        es = readHandles(f, r.mXRefHandles);
        if (es == Korv::eOk && v > 7) {
            unsigned n = 0;
            es = zq::readCount32(f, n, 5);
            for (unsigned i = 0; es == Korv::eOk && i < n; ++i) {
                QzArray<KvDbHandle> path;
                es = readHandles(f, path);
                r.mPaths.Add(path);
            }
        }
        if (es == Korv::eOk && v > 8) r.mAutomaticStamp = readBoolean(f);
    }
    if (es == Korv::eOk) es = f->filerStatus();
    if (es != Korv::eOk) return es;
    r.equaliseLists();
    for (INT_PTR i = 0; i < r.mGroups.GetSize(); ++i) {
        if (!r.mGroups[i].isNull() || r.mXRefs[i].isNull()) continue;
        KvDbObjectId id = zq::resolveInXref(r.mXRefs[i], r.mHandles[i]);
        if (!id.isNull()) r.mGroups[i] = id;
    }
    mRoomHatching = r.mRoomHatching;
    mFloorAreaHatching = r.mFloorAreaHatching;
    mRoomGroupInfo = r.mRoomGroupInfo;
    mRoomAutoUpdate = r.mRoomAutoUpdate;
    mAreasDissection = r.mAreasDissection;
    mGroupAutoUpdate = r.mGroupAutoUpdate;
    mFloorAutoUpdate = r.mFloorAutoUpdate;
    mGroupHatching = r.mGroupHatching;
    mAutomaticStamp = r.mAutomaticStamp;
    mSelHatchAll = r.mSelHatchAll;
    mGroups = r.mGroups;
    mXRefs = r.mXRefs;
    mHandles = r.mHandles;
    mXRefHandles = r.mXRefHandles;
    mPaths = r.mPaths;
    return Korv::eOk;
}

void ZevaDbGlobalAreasRecord::equaliseLists() {
    INT_PTR n = mGroups.GetSize();
    n = std::max(n, mXRefs.GetSize());
    n = std::max(n, mHandles.GetSize());
    n = std::max(n, mXRefHandles.GetSize());
    n = std::max(n, mPaths.GetSize());
    while (mGroups.GetSize() < n) mGroups.Add(KvDbObjectId());
    while (mXRefs.GetSize() < n) mXRefs.Add(KvDbObjectId());
    while (mHandles.GetSize() < n) mHandles.Add(KvDbHandle());
    while (mXRefHandles.GetSize() < n) mXRefHandles.Add(KvDbHandle());
    while (mPaths.GetSize() < n) mPaths.Add(QzArray<KvDbHandle>());
}

void ZevaDbGlobalAreasRecord::removeSelection(INT_PTR i) {
    equaliseLists();
    mGroups.RemoveAt(i);
    mXRefs.RemoveAt(i);
    mHandles.RemoveAt(i);
    mXRefHandles.RemoveAt(i);
    mPaths.RemoveAt(i);
}

void ZevaDbGlobalAreasRecord::updateXRefIds() {
    assertWriteEnabled();
    equaliseLists();
    for (INT_PTR i = mGroups.GetSize() - 1; i >= 0; --i) {
        if (mXRefs[i].isNull()) continue;
        KvDbObjectId id = zq::resolveInXref(zq::currentXrefBlock(mXRefs[i], mXRefHandles[i]), mHandles[i]);
        if (id.isNull() || id.isErased()) removeSelection(i);
        else mGroups[i] = id;
    }
}

void ZevaDbGlobalAreasRecord::deleteRefToErasedXRef(const QzArray<KvDbObjectId>& erased) {
    assertWriteEnabled();
    equaliseLists();
    for (INT_PTR i = mGroups.GetSize() - 1; i >= 0; --i)
        if (!mXRefs[i].isNull() && erased.contains(mXRefs[i])) removeSelection(i);
}

void ZevaDbGlobalAreasRecord::deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle,
                                                             const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    equaliseLists();
    for (INT_PTR i = mGroups.GetSize() - 1; i >= 0; --i)
        if (mXRefHandles[i] == xrefHandle && mPaths[i] == path) removeSelection(i);
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbGlobalAreasRecord::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbObject::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbGlobalAreasRecord::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbObject::dxfOutFields(filer); });
}
