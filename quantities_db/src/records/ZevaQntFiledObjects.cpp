/// \file The filed results of the stored calculations: copies, filing in the
/// current and older layouts, and the references into attached drawings.
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"

#include <type_traits>

#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "../core/ZevaQntFilingSupport.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbXrefObjectId.h"

// ---- external-object references ------------------------------------------------------

namespace zq {

void ExtObjectRef::resolve() {
    if (!id.isNull() || xrefId.isNull()) return;
    const KvDbObjectId found = resolveInXref(xrefId, handle);
    if (!found.isNull()) id = found;
}

void ExtObjectRef::updateXRefIds() {
    if (xrefId.isNull()) return;
    const KvDbObjectId block = currentXrefBlock(xrefId, xrefHandle);
    id = resolveInXref(block, handle);
}

void ExtObjectRef::convertBlockReference(const KvDbObjectId& blockReference) {
    xrefId = KvDbObjectId();
    xrefHandle = KvDbHandle();
    KvDbBlockReference* insert = nullptr;
    if (blockReference.isNull() || kvdbOpenObject(insert, blockReference, KvDb::kForRead) != Korv::eOk) return;
    xrefId = insert->blockTableRecord();
    xrefHandle = insert->objectId().handle();
    insert->close();
}

bool ExtObjectRef::pathMatches(const QzArray<KvDbHandle>& other) const {
    if (path.GetSize() != other.GetSize()) return false;
    for (INT_PTR i = 0; i < other.GetSize(); ++i) {
        bool found = false;
        for (INT_PTR k = 0; k < path.GetSize() && !found; ++k) found = path[k] == other[i];
        if (!found) return false;
    }
    return true;
}

static KvDbDatabase* filedDatabase(KvDbDwgFiler* filer) {
    KvDbDatabase* db = filer->database();
    return db != nullptr ? db : kvdbHostApplicationServices()->workingDatabase();
}

void ExtObjectRef::write(KvDbDwgFiler* filer) const {
    writeOwnSoftPointer(filer, id, filedDatabase(filer));
    filer->writeSoftPointerId(xrefId);
    filer->writeKvDbHandle(xrefHandle);
    filer->writeKvDbHandle(handle);
    filer->writeUInt32(static_cast<Korv::UInt32>(path.GetSize()));
    for (INT_PTR i = 0; i < path.GetSize(); ++i) filer->writeKvDbHandle(path[i]);
}

namespace {
/// What an older layout of a reference holds.
enum class RefLayout {
    idOnly,         ///< the object id alone
    blockReference, ///< id, the reference's block reference, the object handle
    withoutPath,    ///< id, reference block, reference handle, object handle
    full            ///< and the path
};

Korv::ErrorStatus readRef(KvDbDwgFiler* filer, ExtObjectRef& ref, RefLayout layout, bool idAsOwnership = false) {
    if (idAsOwnership) {
        KvDbSoftOwnershipId id;
        filer->readSoftOwnershipId(&id);
        ref.id = id;
    } else {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        ref.id = id;
    }
    ref.xrefId = KvDbObjectId();
    ref.xrefHandle = KvDbHandle();
    ref.handle = KvDbHandle();
    ref.path.RemoveAll();
    if (layout == RefLayout::idOnly) return filer->filerStatus();
    KvDbSoftPointerId block;
    filer->readSoftPointerId(&block);
    if (layout == RefLayout::blockReference) {
        filer->readKvDbHandle(&ref.handle);
        if (filer->filerStatus() == Korv::eOk) ref.convertBlockReference(block);
        return filer->filerStatus();
    }
    ref.xrefId = block;
    filer->readKvDbHandle(&ref.xrefHandle);
    filer->readKvDbHandle(&ref.handle);
    if (layout == RefLayout::full) {
        unsigned n = 0;
        if (Korv::ErrorStatus es = readCount32(filer, n, 2); es != Korv::eOk) return es;
        for (unsigned i = 0; i < n; ++i) {
            KvDbHandle h;
            if (filer->readKvDbHandle(&h) != Korv::eOk) break;
            ref.path.Add(h);
        }
    }
    return filer->filerStatus();
}

} // namespace

Korv::ErrorStatus readCountInt32(KvDbDwgFiler* filer, unsigned& count, unsigned minBytesPerElement) {
    Korv::Int32 n = 0;
    count = 0;
    if (Korv::ErrorStatus es = filer->readInt32(&n); es != Korv::eOk) return es;
    if (n < 0) {
        filer->setFilerStatus(Korv::eFileCorrupt);
        return Korv::eFileCorrupt;
    }
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, static_cast<uint64_t>(n), minBytesPerElement); es != Korv::eOk)
        return es;
    count = static_cast<unsigned>(n);
    return Korv::eOk;
}

namespace {

/// The class version; above `current` nothing more is read (301).
Korv::ErrorStatus readClassVersion(KvDbDwgFiler* filer, short& version, short current) {
    version = 0;
    if (Korv::ErrorStatus es = filer->readInt16(&version); es != Korv::eOk) return es;
    if (version > current) return Korv::eNewerVersion;
    if (version < 1) {
        filer->setFilerStatus(Korv::eFileCorrupt);
        return Korv::eFileCorrupt;
    }
    return Korv::eOk;
}

template <class T, class ReadOne>
Korv::ErrorStatus readList(KvDbDwgFiler* filer, QzArray<T>& list, unsigned minBytes, ReadOne readOne) {
    unsigned n = 0;
    if (Korv::ErrorStatus es = readCountInt32(filer, n, minBytes); es != Korv::eOk) return es;
    // Read into a list of its own, sized once, that replaces the old one only when
    // every element was read: a failure leaves the old list, and nothing is copied.
    QzArray<T> read;
    read.resizeExactly(static_cast<INT_PTR>(n));
    for (unsigned i = 0; i < n; ++i)
        if (Korv::ErrorStatus es = readOne(read[static_cast<INT_PTR>(i)]); es != Korv::eOk) return es;
    list = std::move(read);
    return filer->filerStatus();
}

Korv::ErrorStatus readBools(KvDbDwgFiler* filer, QzArray<bool>& list) {
    return readList(filer, list, 1, [filer](bool& v) { return filer->readBool(&v); });
}

void writeBools(KvDbDwgFiler* filer, const QzArray<bool>& list) {
    filer->writeInt32(static_cast<Korv::Int32>(list.GetSize()));
    for (INT_PTR i = 0; i < list.GetSize(); ++i) filer->writeBool(list[i]);
}

Korv::ErrorStatus readText(KvDbDwgFiler* filer, CString& text) {
    std::wstring s;
    if (Korv::ErrorStatus es = filer->readString(s); es != Korv::eOk) return es;
    text = s.c_str();
    return Korv::eOk;
}

} // namespace

} // namespace zq

using zq::ExtObjectRef;

// ---- ZevaQntObject -------------------------------------------------------------------

ZevaQntObject::ZevaQntObject() = default;
ZevaQntObject::~ZevaQntObject() = default;

void ZevaQntObject::setSingleMainId(unsigned int id) {
    mMainIds.RemoveAll();
    mMainIds.Add(id);
}

unsigned int ZevaQntObject::singleMainId() const { return mMainIds.GetSize() == 1 ? mMainIds[0] : 0u; }

Korv::ErrorStatus ZevaQntObject::dwgOutFields(KvDbDwgFiler* filer) const {
    filer->writeInt16(kVersion);
    filer->writeInt32(static_cast<Korv::Int32>(mMainIds.GetSize()));
    for (INT_PTR i = 0; i < mMainIds.GetSize(); ++i) filer->writeUInt32(mMainIds[i]);
    filer->writeString(static_cast<const wchar_t*>(mName));
    filer->writeUInt32(mIntQntId);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntObject::dwgInFields(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    if (version == 1) {
        Korv::UInt32 id = 0;
        filer->readUInt32(&id);
        mMainIds.RemoveAll();
        if (filer->filerStatus() == Korv::eOk) mMainIds.Add(id);
    } else if (Korv::ErrorStatus es = zq::readList(filer, mMainIds, 4,
                                                   [filer](unsigned int& v) {
                                                       Korv::UInt32 x = 0;
                                                       const Korv::ErrorStatus r = filer->readUInt32(&x);
                                                       v = x;
                                                       return r;
                                                   });
               es != Korv::eOk) {
        return es;
    }
    if (Korv::ErrorStatus es = zq::readText(filer, mName); es != Korv::eOk) return filer->filerStatus();
    if (version >= 3) {
        Korv::UInt32 id = 0;
        filer->readUInt32(&id);
        mIntQntId = id;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntObject::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutMarker(filer, className(), kVersion);
}
Korv::ErrorStatus ZevaQntObject::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInMarker(filer, className(), kVersion);
}

// The DXF form of a derived class: its base's, then its own marker.
#define ZQ_FILED_DXF(CLASS_NAME, BASE_NAME)                                                                            \
    Korv::ErrorStatus CLASS_NAME::dxfOutFields(KvDbDxfFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = BASE_NAME::dxfOutFields(filer); es != Korv::eOk) return es;                         \
        return zq::dxfOutMarker(filer, className(), kVersion);                                                         \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfInFields(KvDbDxfFiler* filer) {                                                   \
        if (Korv::ErrorStatus es = BASE_NAME::dxfInFields(filer); es != Korv::eOk) return es;                          \
        return zq::dxfInMarker(filer, className(), kVersion);                                                          \
    }

// ---- ZevaQntSubArea ------------------------------------------------------------------

ZevaQntSubArea::ZevaQntSubArea() {
    mVobArea.Add(false);
    mVobAreaUC.Add(false);
    mVobVolume.Add(false);
}
ZevaQntSubArea::~ZevaQntSubArea() = default;
ZQ_FILED_DXF(ZevaQntSubArea, ZevaQntObject)

Korv::ErrorStatus ZevaQntSubArea::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    filer->writeBool(mSubtract);
    filer->writeInt32(static_cast<Korv::Int32>(mValues.GetSize()));
    for (INT_PTR i = 0; i < mValues.GetSize(); ++i) filer->writeDouble(mValues[i]);
    filer->writeString(static_cast<const wchar_t*>(mSurface));
    filer->writeUInt8(static_cast<Korv::UInt8>(mType & 0xFF));
    mRef.write(filer);
    filer->writeDouble(mVolume);
    filer->writeUInt16(mReserved);
    filer->writeInt16(mPly);
    zq::writeBools(filer, mVobArea);
    zq::writeBools(filer, mVobVolume);
    zq::writeBools(filer, mVobAreaUC);
    filer->writeInt16(mRefType);
    filer->writeInt16(mDistinction);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntSubArea::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    filer->readBool(&mSubtract);
    if (version <= 3) {
        // One flag each, kept as one-element lists.
        bool area = false, volume = false;
        filer->readBool(&area);
        filer->readBool(&volume);
        mVobArea.RemoveAll();
        mVobArea.Add(area);
        mVobVolume.RemoveAll();
        mVobVolume.Add(volume);
    }
    if (version == 1) {
        double v = 0.0;
        filer->readDouble(&v);
        mValues.RemoveAll();
        mValues.Add(v);
    } else if (Korv::ErrorStatus es =
                   zq::readList(filer, mValues, 8, [filer](double& v) { return filer->readDouble(&v); });
               es != Korv::eOk) {
        return es;
    }
    if (zq::readText(filer, mSurface) != Korv::eOk) return filer->filerStatus();
    Korv::UInt8 type = 0;
    filer->readUInt8(&type);
    mType = type;
    const zq::RefLayout layout = version <= 5   ? zq::RefLayout::idOnly
                                 : version == 6 ? zq::RefLayout::blockReference
                                 : version == 7 ? zq::RefLayout::withoutPath
                                                : zq::RefLayout::full;
    if (Korv::ErrorStatus es = zq::readRef(filer, mRef, layout); es != Korv::eOk) return es;
    filer->readDouble(&mVolume);
    filer->readUInt16(&mReserved);
    mPly = -1;
    if (version >= 3) filer->readInt16(&mPly);
    if (version >= 4) {
        if (Korv::ErrorStatus es = zq::readBools(filer, mVobArea); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = zq::readBools(filer, mVobVolume); es != Korv::eOk) return es;
    }
    if (version >= 5)
        if (Korv::ErrorStatus es = zq::readBools(filer, mVobAreaUC); es != Korv::eOk) return es;
    mRefType = -1;
    if (version >= 9) filer->readInt16(&mRefType);
    mDistinction = -1;
    if (version >= 10) filer->readInt16(&mDistinction);
    if (filer->filerStatus() == Korv::eOk) mRef.resolve();
    return filer->filerStatus();
}

// ---- ZevaQntEntity -------------------------------------------------------------------

ZevaQntEntity::ZevaQntEntity() = default;
ZevaQntEntity::~ZevaQntEntity() = default;
ZQ_FILED_DXF(ZevaQntEntity, ZevaQntObject)

Korv::ErrorStatus ZevaQntEntity::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    filer->writeInt32(static_cast<Korv::Int32>(mSubAreas.GetSize()));
    for (INT_PTR i = 0; i < mSubAreas.GetSize(); ++i)
        if (Korv::ErrorStatus es = mSubAreas[i].dwgOutFields(filer); es != Korv::eOk) return es;
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntEntity::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    return zq::readList(filer, mSubAreas, 16, [filer](ZevaQntSubArea& s) { return s.dwgInFields(filer); });
}

// ---- ZevaQntSubEntity ----------------------------------------------------------------

ZevaQntSubEntity::ZevaQntSubEntity() = default;
ZevaQntSubEntity::~ZevaQntSubEntity() = default;
ZQ_FILED_DXF(ZevaQntSubEntity, ZevaQntEntity)

void ZevaQntSubEntity::updateXRefIds() {
    mRef.updateXRefIds();
    QzArray<ZevaQntSubArea>& subs = subAreaArray();
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) subs[i].updateXRefIds();
}

Korv::ErrorStatus ZevaQntSubEntity::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaQntEntity::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    mRef.write(filer);
    filer->writeString(static_cast<const wchar_t*>(mSurface));
    filer->writeUInt16(static_cast<Korv::UInt16>(mType));
    filer->writeBool(mSubtract);
    filer->writeUInt16(static_cast<Korv::UInt16>(zq::filedNumber(mEntityType)));
    filer->writeUInt16(static_cast<Korv::UInt16>(mRoomObjType));
    filer->writeUInt16(static_cast<Korv::UInt16>(mDescState));
    filer->writeInt16(mRefType);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntSubEntity::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = ZevaQntEntity::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    const zq::RefLayout layout = version <= 5   ? zq::RefLayout::idOnly
                                 : version == 6 ? zq::RefLayout::blockReference
                                 : version == 7 ? zq::RefLayout::withoutPath
                                                : zq::RefLayout::full;
    if (Korv::ErrorStatus es = zq::readRef(filer, mRef, layout, version <= 2); es != Korv::eOk) return es;
    if (zq::readText(filer, mSurface) != Korv::eOk) return filer->filerStatus();
    auto read16 = [filer](auto& field) {
        Korv::UInt16 v = 0;
        filer->readUInt16(&v);
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
    };
    read16(mType);
    filer->readBool(&mSubtract);
    short filedType = 0;
    if (version >= 2) read16(filedType);
    mEntityType = zq::entityTypeOfFiled(filedType);
    if (version >= 4) read16(mRoomObjType);
    else mRoomObjType = filedType;
    mDescState = 0;
    if (version >= 5) read16(mDescState);
    mRefType = -1;
    if (version >= 9) filer->readInt16(&mRefType);
    if (filer->filerStatus() == Korv::eOk) mRef.resolve();
    return filer->filerStatus();
}

// ---- ZevaQntRoom ---------------------------------------------------------------------

ZevaQntRoom::ZevaQntRoom() = default;
ZevaQntRoom::~ZevaQntRoom() = default;
ZQ_FILED_DXF(ZevaQntRoom, ZevaQntObject)
#undef ZQ_FILED_DXF

void ZevaQntRoom::updateXRefIds() {
    mRef.updateXRefIds();
    QzArray<ZevaQntSubEntity> subs = mSubEntities;
    for (INT_PTR i = 0; i < subs.GetSize(); ++i) subs[i].updateXRefIds();
    setSubEntityArray(subs);
}

Korv::ErrorStatus ZevaQntRoom::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kVersion);
    filer->writeDouble(mReduction);
    mRef.write(filer);
    filer->writeInt32(static_cast<Korv::Int32>(mSubEntities.GetSize()));
    for (INT_PTR i = 0; i < mSubEntities.GetSize(); ++i)
        if (Korv::ErrorStatus es = mSubEntities[i].dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeBool(mWallAreaChanged);
    filer->writeBool(mSlabAreaChanged);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntRoom::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = ZevaQntObject::dwgInFields(filer); es != Korv::eOk) return es;
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    filer->readDouble(&mReduction);
    const zq::RefLayout layout = version <= 2   ? zq::RefLayout::idOnly
                                 : version == 3 ? zq::RefLayout::blockReference
                                 : version == 4 ? zq::RefLayout::withoutPath
                                                : zq::RefLayout::full;
    if (Korv::ErrorStatus es = zq::readRef(filer, mRef, layout); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es =
            zq::readList(filer, mSubEntities, 16, [filer](ZevaQntSubEntity& s) { return s.dwgInFields(filer); });
        es != Korv::eOk)
        return es;
    mWallAreaChanged = mSlabAreaChanged = false;
    if (version >= 2) {
        filer->readBool(&mWallAreaChanged);
        filer->readBool(&mSlabAreaChanged);
    }
    if (filer->filerStatus() == Korv::eOk) mRef.resolve();
    return filer->filerStatus();
}

// ---- ZevaQntRoomSelection ------------------------------------------------------------

ZevaQntRoomSelection::ZevaQntRoomSelection() = default;
ZevaQntRoomSelection::~ZevaQntRoomSelection() = default;

Korv::ErrorStatus ZevaQntRoomSelection::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutMarker(filer, className(), kVersion);
}
Korv::ErrorStatus ZevaQntRoomSelection::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInMarker(filer, className(), kVersion);
}

Korv::ErrorStatus ZevaQntRoomSelection::dwgOutFields(KvDbDwgFiler* filer) const {
    filer->writeInt16(kVersion);
    mRef.write(filer);
    filer->writeBool(mSelected);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaQntRoomSelection::dwgInFields(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = zq::readClassVersion(filer, version, kVersion); es != Korv::eOk) return es;
    const zq::RefLayout layout = version == 1   ? zq::RefLayout::idOnly
                                 : version == 2 ? zq::RefLayout::blockReference
                                 : version == 3 ? zq::RefLayout::withoutPath
                                                : zq::RefLayout::full;
    if (Korv::ErrorStatus es = zq::readRef(filer, mRef, layout); es != Korv::eOk) return es;
    filer->readBool(&mSelected);
    if (filer->filerStatus() == Korv::eOk) mRef.resolve();
    return filer->filerStatus();
}
