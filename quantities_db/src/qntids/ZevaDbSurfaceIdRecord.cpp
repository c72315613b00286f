/// \file The surface label of an area room's edge and the room's surface record.
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaDbAnchors.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbQuantityId.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "core/ZevaQntSupportFiles.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"
#include "../core/ZevaQntFilingSupport.h"

ZQ_DEFINE_DB(ZevaDbSurfaceId, L"ZevaDbQuantityId")
ZQ_DEFINE_DB(ZevaDbSurfaceIdRecord, L"QelDbDictRecord")

// ---- the record ------------------------------------------------------------------------

ZevaDbSurfaceIdRecord::ZevaDbSurfaceIdRecord() = default;
ZevaDbSurfaceIdRecord::~ZevaDbSurfaceIdRecord() = default;

Korv::ErrorStatus ZevaDbSurfaceIdRecord::open(ZevaDbSurfaceIdRecord*& record, KvDbObjectId id, KvDb::OpenMode mode,
                                              bool openErased) {
    return zq::openAs(record, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

int ZevaDbSurfaceIdRecord::find(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) const {
    for (int i = 0; i < static_cast<int>(mData.GetSize()); ++i)
        if (mData[i].xrefHandle == xrefHandle && mData[i].refPath == path) return i;
    return -1;
}

bool ZevaDbSurfaceIdRecord::getSurfaceIdRec(QzDbSurfIdData& data, const KvDbHandle& xrefHandle,
                                            const QzArray<KvDbHandle>& path) const {
    assertReadEnabled();
    const int i = find(xrefHandle, path);
    if (i < 0) return false;
    data = mData[i];
    return true;
}

void ZevaDbSurfaceIdRecord::setSurfaceIdRec(const QzDbSurfIdData& data, const KvDbHandle& xrefHandle,
                                            const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    const int i = find(xrefHandle, path);
    if (i >= 0) mData[i] = data;
}

void ZevaDbSurfaceIdRecord::appendSurfaceIdRec(const QzDbSurfIdData& data) {
    assertWriteEnabled();
    mData.Add(data);
}

namespace {

// One edge list: S pairs (number, flag). Five bytes at least per pair.
Korv::ErrorStatus readEdgeLists(KvDbDwgFiler* filer, QzDbSurfIdData& entry) {
    unsigned count = 0;
    if (Korv::ErrorStatus es = zq::readCount32(filer, count, 5); es != Korv::eOk) return es;
    for (unsigned i = 0; i < count; ++i) {
        Korv::UInt32 number = 0;
        bool flag = false;
        filer->readUInt32(&number);
        filer->readBool(&flag);
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
        entry.idArray.Add(number);
        entry.ownerArray.Add(flag);
    }
    return Korv::eOk;
}

} // namespace

Korv::ErrorStatus ZevaDbSurfaceIdRecord::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kDataVersion); es != Korv::eOk) return es;
    filer->writeUInt32(static_cast<Korv::UInt32>(mData.GetSize()));
    for (INT_PTR i = 0; i < mData.GetSize(); ++i) {
        const QzDbSurfIdData& e = mData[i];
        filer->writeKvDbHandle(e.xrefHandle);
        filer->writeUInt32(static_cast<Korv::UInt32>(e.refPath.GetSize()));
        for (INT_PTR k = 0; k < e.refPath.GetSize(); ++k) filer->writeKvDbHandle(e.refPath[k]);
        // Both lists keep one entry per edge; a shorter flag list files as unflagged.
        filer->writeUInt32(static_cast<Korv::UInt32>(e.idArray.GetSize()));
        for (INT_PTR k = 0; k < e.idArray.GetSize(); ++k) {
            filer->writeUInt32(e.idArray[k]);
            filer->writeBool(k < e.ownerArray.GetSize() && e.ownerArray[k]);
        }
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbSurfaceIdRecord::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kDataVersion); es != Korv::eOk) return es;
    if (version < 1) return Korv::eNewerVersion;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    // Read completely before anything is taken over.
    QzArray<QzDbSurfIdData> read;
    if (version == 1) {
        QzDbSurfIdData entry;
        if (Korv::ErrorStatus es = readEdgeLists(filer, entry); es != Korv::eOk) return es;
        read.Add(entry);
        for (INT_PTR i = 0; i < read.GetSize(); ++i) mData.Add(read[i]);
        return filer->filerStatus();
    }
    unsigned entries = 0;
    if (Korv::ErrorStatus es = zq::readCount32(filer, entries, 16); es != Korv::eOk) return es;
    for (unsigned i = 0; i < entries; ++i) {
        QzDbSurfIdData entry;
        filer->readKvDbHandle(&entry.xrefHandle);
        unsigned pathLength = 0;
        if (Korv::ErrorStatus es = zq::readCount32(filer, pathLength, 8); es != Korv::eOk) return es;
        for (unsigned k = 0; k < pathLength; ++k) {
            KvDbHandle h;
            filer->readKvDbHandle(&h);
            entry.refPath.Add(h);
        }
        if (Korv::ErrorStatus es = readEdgeLists(filer, entry); es != Korv::eOk) return es;
        read.Add(entry);
    }
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    mData = read;
    return Korv::eOk;
}

// ---- the surface label --------------------------------------------------------------------

ZevaDbSurfaceId::ZevaDbSurfaceId() = default;
ZevaDbSurfaceId::~ZevaDbSurfaceId() = default;

Korv::ErrorStatus ZevaDbSurfaceId::open(ZevaDbSurfaceId*& label, KvDbObjectId id, KvDb::OpenMode mode,
                                        bool openErased) {
    return zq::openAs(label, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

const wchar_t* ZevaDbSurfaceId::getLayerKey(QelRmCString& key) const {
    key = L"QID_ROOM";
    return key.GetString();
}

void ZevaDbSurfaceId::displayName(QelRmCString& name) const { name = qnt::moduleText(8067).c_str(); }

int ZevaDbSurfaceId::edgeIndex() const {
    QelDbAnchor* anchor = nullptr;
    if (openAnchor(anchor, KvDb::kForRead) != Korv::eOk) return -1;
    const ZevaDbAnchorSurfaceIdToRoom* edge = ZevaDbAnchorSurfaceIdToRoom::cast(anchor);
    const int index = edge != nullptr ? const_cast<ZevaDbAnchorSurfaceIdToRoom*>(edge)->segmentIndex() : -1;
    closeAnchor(anchor);
    return index;
}

unsigned ZevaDbSurfaceId::value() const {
    assertReadEnabled();
    const int index = edgeIndex();
    if (index < 0) return 0;
    unsigned number = 0;
    if (JnDbQuantityIdManager::instance().getSurfaceIdData(QzDbObjectId(entityId(), xrefHandle(), refPath()), index,
                                                           number) != Korv::eOk)
        return 0;
    return number;
}

void ZevaDbSurfaceId::message(const KvDbObject* sender, int kind) {
    ZevaDbQuantityId::message(sender, kind);
    if (isErased() || kind != 1 || ZevaDbAreaRoom::cast(sender) == nullptr) return;
    const auto* room = ZevaDbAreaRoom::cast(sender);
    const QelGeRing* ring = room->profile().isValid() ? room->profile().ringAt(0) : nullptr;
    const int segments = ring != nullptr ? ring->numSegments() : -1;
    const int index = edgeIndex();
    if (index < 0 && segments < 0) return;
    const bool upgraded = !isWriteEnabled() && upgradeOpen() == Korv::eOk;
    if (!isWriteEnabled()) return;
    if (index >= 0 && index < segments) {
        const QelGeSegment2d* segment = ring->segmentAt(index);
        KvGeVector2d d = segment->endPoint() - segment->startPoint();
        if (d.length() > 1e-10) d.normalize();
        const double scale = JnDbQuantityIdManager::instance().labelScale();
        setLabelOffset(KvGeVector2d(-d.y * scale, d.x * scale));
    } else {
        (void)erase();
    }
    if (upgraded) (void)downgradeOpen();
}

namespace {

// Sets the label flag of one edge in the room's own-drawing entry.
void setOwnerFlag(const KvDbObjectId& room, int index, bool flag) {
    ZevaDbSurfaceIdRecord* record = nullptr;
    if (index < 0 ||
        JnDbQuantityIdManager::instance().getSurfaceIdXRecordById(room, record, KvDb::kForWrite) != Korv::eOk)
        return;
    QzDbSurfIdData data;
    const QzArray<KvDbHandle> none;
    if (record->getSurfaceIdRec(data, KvDbHandle(), none) && index < data.ownerArray.GetSize()) {
        data.ownerArray[index] = flag;
        record->setSurfaceIdRec(data, KvDbHandle(), none);
    }
    record->close();
}

} // namespace

void ZevaDbSurfaceId::releaseAnchor() {
    const int index = edgeIndex();
    const bool upgraded = !isWriteEnabled() && upgradeOpen() == Korv::eOk;
    if (isWriteEnabled()) {
        const KvDbObjectId anchor = anchorId();
        (void)QelDbGeo::releaseAnchor(true);
        KvDbObject* obj = nullptr;
        if (!anchor.isNull() && kvdbOpenObject(obj, anchor, KvDb::kForWrite) == Korv::eOk) {
            (void)obj->erase();
            obj->close();
        }
    }
    if (upgraded) (void)downgradeOpen();
    setOwnerFlag(entityId(), index, false);
}

Korv::ErrorStatus ZevaDbSurfaceId::subErase(bool erasing) {
    if (Korv::ErrorStatus es = ZevaDbQuantityId::subErase(erasing); es != Korv::eOk) return es;
    // Also on unerase: the flags follow the labels at the next numbering
    // (refreshSurfaceIdFlags), which finds an unerased label again.
    setOwnerFlag(entityId(), edgeIndex(), false);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbSurfaceId::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (Korv::ErrorStatus es = ZevaDbQuantityId::dwgOutFields(filer); es != Korv::eOk) return es;
    return zq::writeVersions(filer, kDataVersion);
}

Korv::ErrorStatus ZevaDbSurfaceId::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = ZevaDbQuantityId::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kDataVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    return filer->filerStatus();
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbSurfaceIdRecord::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbDictRecord::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbSurfaceIdRecord::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbDictRecord::dxfOutFields(filer); });
}
