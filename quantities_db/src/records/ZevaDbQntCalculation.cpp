/// \file Stored building-part and room calculations: field access, copies,
/// filing in the current and older layouts, and upkeep of the parts that lie
/// in attached references.
#include "ZevaQuantitiesDb/ZevaDbQntCalculation.h"

#include <string>
#include <vector>

#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelbase/QelFilingScope.h"

namespace {

template <class T>
Korv::ErrorStatus openWith(T*& out, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& o) { return kvdbOpenObject(o, id, mode, openErased); });
}

template <class T>
Korv::ErrorStatus openTransWith(T*& out, KvDbObjectId id, KvDb::OpenMode mode, bool openErased) {
    out = nullptr;
    KvDbDatabase* db = id.database();
    KvDbTransactionManager* tm = db ? db->transactionManager() : nullptr;
    if (!id.isNull() && tm == nullptr) return Korv::eBadInput;
    return zq::openAs(out, id, [&](KvDbObject*& o) { return tm->getObject(o, id, mode, openErased); });
}

bool goneOrErased(const KvDbObjectId& id) { return id.isNull() || id.isErased(); }

template <class T>
void removeAtIfPresent(QzArray<T>& list, INT_PTR i) {
    if (i < list.GetSize()) list.RemoveAt(i);
}
void removeAtIfPresent(KvArray<KvDbObjectId>& list, INT_PTR i) {
    if (i < list.length()) list.removeAt(static_cast<int>(i));
}

void writeHandles32(KvDbDwgFiler* filer, const QzArray<KvDbHandle>& handles) {
    filer->writeInt32(static_cast<Korv::Int32>(handles.GetSize()));
    for (INT_PTR i = 0; i < handles.GetSize(); ++i) filer->writeKvDbHandle(handles[i]);
}

Korv::ErrorStatus readHandles32(KvDbDwgFiler* filer, QzArray<KvDbHandle>& handles) {
    handles.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCountInt32(filer, n, 2); es != Korv::eOk) return es;
    handles.SetSize(0, static_cast<INT_PTR>(n)); // grows once, not in steps
    for (unsigned i = 0; i < n; ++i) {
        KvDbHandle h;
        if (filer->readKvDbHandle(&h) != Korv::eOk) return filer->filerStatus();
        handles.Add(h);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus readSoftIds(KvDbDwgFiler* filer, KvArray<KvDbObjectId>& ids) {
    ids.removeAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCountInt32(filer, n, 2); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (filer->readSoftPointerId(&id) != Korv::eOk) return filer->filerStatus();
        ids.append(id);
    }
    return filer->filerStatus();
}

} // namespace

// ---- ZevaDbQntCalculation ------------------------------------------------------------

ZevaDbQntCalculation::ZevaDbQntCalculation() = default;
ZevaDbQntCalculation::~ZevaDbQntCalculation() = default;

const CString& ZevaDbQntCalculation::outputFile() const {
    assertReadEnabled();
    return mOutputFile;
}
void ZevaDbQntCalculation::setOutputFile(const CString& v) {
    assertWriteEnabled();
    mOutputFile = v;
}
const KvDbObjectId& ZevaDbQntCalculation::selectionId() const {
    assertReadEnabled();
    return mSelectionId;
}
void ZevaDbQntCalculation::setSelectionId(KvDbObjectId id) {
    assertWriteEnabled();
    mSelectionId = id;
}
const KvDbObjectId& ZevaDbQntCalculation::rangeId() const {
    assertReadEnabled();
    return mRangeId;
}
void ZevaDbQntCalculation::setRangeId(KvDbObjectId id) {
    assertWriteEnabled();
    mRangeId = id;
}

Korv::ErrorStatus ZevaDbQntCalculation::copyFrom(const KvRxObject* other) {
    const ZevaDbQntCalculation* o = ZevaDbQntCalculation::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    assertWriteEnabled();
    if (Korv::ErrorStatus es = setDescription(o->description().c_str()); es != Korv::eOk) return es;
    mSelectionId = o->mSelectionId;
    mRangeId = o->mRangeId;
    mOutputFile = o->mOutputFile;
    return Korv::eOk;
}

void ZevaDbQntCalculation::getReferencedObjects(KvDbObjectIdArray& ids) const {
    assertReadEnabled();
    ids.append(mSelectionId);
    ids.append(mRangeId);
}

void ZevaDbQntCalculation::displayName(QelRmCString& name) const { name = L"Calculation"; }

void ZevaDbQntCalculation::writeLevelVersions(KvDbDwgFiler* filer, short version) {
    (void)zq::writeVersions(filer, version);
}

Korv::ErrorStatus ZevaDbQntCalculation::readLevelVersions(KvDbDwgFiler* filer, short current, short& version) {
    short framework = 0;
    Korv::ErrorStatus es = zq::readVersions(filer, framework, version, current);
    if (framework != 0) setQelVersion(framework);
    if (es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database() != nullptr ? database() : filer->database());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQntCalculation::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(filer); es != Korv::eOk) return es;
    writeLevelVersions(filer, kVersion);
    filer->writeHardPointerId(mSelectionId);
    filer->writeHardPointerId(mRangeId);
    filer->writeString(static_cast<const wchar_t*>(mOutputFile));
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQntCalculation::readOwnFields(KvDbDwgFiler* filer) {
    short version = 0;
    if (Korv::ErrorStatus es = readLevelVersions(filer, kVersion, version); es != Korv::eOk) return es;
    if (version <= 1) {
        KvDbHardOwnershipId selection, range;
        filer->readHardOwnershipId(&selection);
        filer->readHardOwnershipId(&range);
        mSelectionId = selection;
        mRangeId = range;
    } else {
        KvDbHardPointerId selection, range;
        filer->readHardPointerId(&selection);
        filer->readHardPointerId(&range);
        mSelectionId = selection;
        mRangeId = range;
    }
    std::wstring output;
    filer->readString(output);
    if (filer->filerStatus() == Korv::eOk) mOutputFile = output.c_str();
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQntCalculation::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = QelDbDictRecord::dwgInFields(filer);
    if (es == Korv::eOk) es = readOwnFields(filer);
    return es;
}

Korv::ErrorStatus ZevaDbQntCalculation::dxfOutFields(KvDbDxfFiler* filer) const {
    // A DXF file keeps the record with its filed data, so no result is lost.
    if (filer->filerType() == KvDb::kFileFiler) return Korv::eNotApplicable;
    return dxfOutRecordFields(filer);
}

Korv::ErrorStatus ZevaDbQntCalculation::dxfInFields(KvDbDxfFiler* filer) {
    if (!filer->isModifyingExistingObject()) {
        filer->setError(Korv::eWrongDatabase, L"This object cannot be created from DXF data; it is kept with "
                                              L"its filed data only.");
        return Korv::eWrongDatabase;
    }
    return dxfInRecordFields(filer);
}

Korv::ErrorStatus ZevaDbQntCalculation::open(ZevaDbQntCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                             bool openErased) {
    return openWith(out, id, mode, openErased);
}
Korv::ErrorStatus ZevaDbQntCalculation::openTrans(ZevaDbQntCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                  bool openErased) {
    return openTransWith(out, id, mode, openErased);
}

// ---- ZevaDbQntBpCalculation ----------------------------------------------------------

ZevaDbQntBpCalculation::ZevaDbQntBpCalculation() = default;
ZevaDbQntBpCalculation::~ZevaDbQntBpCalculation() = default;

#define ZQ_CALC_FIELD(CLASS_NAME, TYPE, GETTER, SETTER, MEMBER, EXTRA)                                                 \
    const TYPE& CLASS_NAME::GETTER() const {                                                                           \
        assertReadEnabled();                                                                                           \
        return MEMBER;                                                                                                 \
    }                                                                                                                  \
    void CLASS_NAME::SETTER(const TYPE& v) {                                                                           \
        assertWriteEnabled();                                                                                          \
        MEMBER = v;                                                                                                    \
        EXTRA;                                                                                                         \
    }

ZQ_CALC_FIELD(ZevaDbQntBpCalculation, QzArray<ZevaQntEntity>, entityArray, setEntityArray, mEntities, )
ZQ_CALC_FIELD(ZevaDbQntBpCalculation, KvArray<KvDbObjectId>, bpIdArray, setBpIdArray, mBpIds,
              ZevaDbQntCalculation::setSelectionId(KvDbObjectId()))
ZQ_CALC_FIELD(ZevaDbQntBpCalculation, KvArray<KvDbObjectId>, bpXRefIdArray, setBpXRefIdArray, mBpXRefIds, )
ZQ_CALC_FIELD(ZevaDbQntBpCalculation, QzArray<KvDbHandle>, bpXRefHandles, setBpXRefHandles, mBpXRefHandles, )
ZQ_CALC_FIELD(ZevaDbQntBpCalculation, QzArray<QzArray<KvDbHandle>>, bpRefPathArray, setBpRefPathArray, mBpRefPaths, )
ZQ_CALC_FIELD(ZevaDbQntBpCalculation, QzArray<KvDbHandle>, bpHandles, setBpHandles, mBpHandles, )
ZQ_CALC_FIELD(ZevaDbQntRoomCalculation, QzArray<ZevaQntRoom>, roomsArray, setRoomsArray, mRooms, )
ZQ_CALC_FIELD(ZevaDbQntRoomCalculation, QzArray<ZevaQntRoomSelection>, selectionArray, setSelectionArray, mSelections, )
#undef ZQ_CALC_FIELD

const bool& ZevaDbQntBpCalculation::selection() const {
    assertReadEnabled();
    return mSelection;
}
void ZevaDbQntBpCalculation::setSelection(bool v) {
    assertWriteEnabled();
    mSelection = v;
    ZevaDbQntCalculation::setSelectionId(KvDbObjectId());
}
void ZevaDbQntBpCalculation::setSelectionId(KvDbObjectId id) { ZevaDbQntCalculation::setSelectionId(id); }

void ZevaDbQntBpCalculation::displayName(QelRmCString& name) const { name = L"Bp Calculation"; }

Korv::ErrorStatus ZevaDbQntBpCalculation::copyFrom(const KvRxObject* other) {
    const ZevaDbQntBpCalculation* o = ZevaDbQntBpCalculation::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    if (Korv::ErrorStatus es = ZevaDbQntCalculation::copyFrom(other); es != Korv::eOk) return es;
    mEntities = o->mEntities;
    mBpIds = o->mBpIds;
    mBpXRefIds = o->mBpXRefIds;
    mBpXRefHandles = o->mBpXRefHandles;
    mBpRefPaths = o->mBpRefPaths;
    mBpHandles = o->mBpHandles;
    mSelection = o->mSelection;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQntBpCalculation::setToStandard(KvDbDatabase* db) {
    assertWriteEnabled();
    setSelectionId(ZevaDictSelection(db).isUsable() ? ZevaDictSelection::getStandardStyle(db) : KvDbObjectId());
    setRangeId(ZevaDictBuildPartsRange(db).isUsable() ? ZevaDictBuildPartsRange::getStandardStyle(db) : KvDbObjectId());
    mEntities.RemoveAll();
    mBpIds.removeAll();
    mBpXRefIds.removeAll();
    mBpXRefHandles.RemoveAll();
    mBpRefPaths.RemoveAll();
    mBpHandles.RemoveAll();
    mSelection = true;
    return Korv::eOk;
}

void ZevaDbQntBpCalculation::removePartAt(INT_PTR i) {
    removeAtIfPresent(mBpIds, i);
    removeAtIfPresent(mBpXRefIds, i);
    removeAtIfPresent(mBpXRefHandles, i);
    removeAtIfPresent(mBpRefPaths, i);
    removeAtIfPresent(mBpHandles, i);
}

template <class Pred>
void ZevaDbQntBpCalculation::removeSubAreas(Pred drop) {
    for (INT_PTR e = 0; e < mEntities.GetSize(); ++e) {
        QzArray<ZevaQntSubArea>& subs = mEntities[e].subAreaArray();
        for (INT_PTR s = subs.GetSize() - 1; s >= 0; --s)
            if (drop(subs[s])) subs.RemoveAt(s);
    }
}

void ZevaDbQntBpCalculation::updateXRefIds() {
    assertWriteEnabled();
    const INT_PTR parts = mBpIds.length();
    for (INT_PTR i = parts - 1; i >= 0; --i) {
        if (i >= static_cast<INT_PTR>(mBpXRefIds.length()) || mBpXRefIds[i].isNull()) continue;
        zq::ExtObjectRef ref;
        ref.xrefId = mBpXRefIds[i];
        ref.xrefHandle = i < mBpXRefHandles.GetSize() ? mBpXRefHandles[i] : KvDbHandle();
        ref.handle = i < mBpHandles.GetSize() ? mBpHandles[i] : KvDbHandle();
        ref.updateXRefIds();
        if (goneOrErased(ref.id)) {
            removePartAt(i);
            continue;
        }
        mBpXRefIds[i] = ref.xrefId;
        mBpIds[i] = ref.id;
    }
    removeSubAreas([](ZevaQntSubArea& s) {
        if (s.entityId().isNull() && s.entityXRefId().isNull()) return false;
        s.updateXRefIds();
        return goneOrErased(s.entityId());
    });
}

void ZevaDbQntBpCalculation::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& definitions) {
    assertWriteEnabled();
    auto listed = [&](const KvDbObjectId& id) {
        if (id.isNull()) return false;
        for (INT_PTR k = 0; k < static_cast<INT_PTR>(definitions.length()); ++k)
            if (definitions[k] == id) return true;
        return false;
    };
    for (INT_PTR i = static_cast<INT_PTR>(mBpXRefIds.length()) - 1; i >= 0; --i)
        if (listed(mBpXRefIds[i])) removePartAt(i);
    removeSubAreas([&](const ZevaQntSubArea& s) { return listed(s.entityXRefId()); });
}

void ZevaDbQntBpCalculation::deleteRefToErasedXRefReference(const KvDbHandle& referenceHandle,
                                                            const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    for (INT_PTR i = mBpXRefHandles.GetSize() - 1; i >= 0; --i) {
        zq::ExtObjectRef ref;
        ref.path = i < mBpRefPaths.GetSize() ? mBpRefPaths[i] : QzArray<KvDbHandle>();
        if (mBpXRefHandles[i] == referenceHandle && ref.pathMatches(path)) removePartAt(i);
    }
    removeSubAreas([&](const ZevaQntSubArea& s) {
        return s.entityXRefHandle() == referenceHandle && s.reference().pathMatches(path);
    });
}

Korv::ErrorStatus ZevaDbQntBpCalculation::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaDbQntCalculation::dwgOutFields(filer); es != Korv::eOk) return es;
    writeLevelVersions(filer, kVersion);
    filer->writeInt32(static_cast<Korv::Int32>(mEntities.GetSize()));
    for (INT_PTR i = 0; i < mEntities.GetSize(); ++i)
        if (Korv::ErrorStatus es = mEntities[i].dwgOutFields(filer); es != Korv::eOk) return es;
    // A part of an attached drawing is written as null and found again on reading.
    KvDbDatabase* own = database() != nullptr ? database() : filer->database();
    filer->writeInt32(static_cast<Korv::Int32>(mBpIds.length()));
    for (INT_PTR i = 0; i < static_cast<INT_PTR>(mBpIds.length()); ++i) zq::writeOwnSoftPointer(filer, mBpIds[i], own);
    filer->writeInt32(static_cast<Korv::Int32>(mBpXRefIds.length()));
    for (INT_PTR i = 0; i < static_cast<INT_PTR>(mBpXRefIds.length()); ++i) filer->writeSoftPointerId(mBpXRefIds[i]);
    writeHandles32(filer, mBpHandles);
    writeHandles32(filer, mBpXRefHandles);
    filer->writeUInt32(static_cast<Korv::UInt32>(mBpRefPaths.GetSize()));
    for (INT_PTR i = 0; i < mBpRefPaths.GetSize(); ++i) {
        filer->writeUInt32(static_cast<Korv::UInt32>(mBpRefPaths[i].GetSize()));
        for (INT_PTR k = 0; k < mBpRefPaths[i].GetSize(); ++k) filer->writeKvDbHandle(mBpRefPaths[i][k]);
    }
    filer->writeBool(mSelection);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQntBpCalculation::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = ZevaDbQntCalculation::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    short version = 0;
    if ((es = readLevelVersions(filer, kVersion, version)) != Korv::eOk) return es;

    // The entities are read into a list of their own, sized once, that replaces
    // the old one only when everything below was read: every failure leaves the
    // old ones, and nothing is copied.
    unsigned n = 0;
    if ((es = zq::readCountInt32(filer, n, 16)) != Korv::eOk) return es;
    QzArray<ZevaQntEntity> entities;
    entities.resizeExactly(static_cast<INT_PTR>(n));
    for (unsigned i = 0; i < n; ++i)
        if ((es = entities[static_cast<INT_PTR>(i)].dwgInFields(filer)) != Korv::eOk) return es;
    KvArray<KvDbObjectId> ids, xrefIds;
    QzArray<KvDbHandle> handles, xrefHandles;
    QzArray<QzArray<KvDbHandle>> paths;
    if ((es = readSoftIds(filer, ids)) != Korv::eOk) return es;
    if (version >= 2) {
        if ((es = readSoftIds(filer, xrefIds)) != Korv::eOk) return es;
        if ((es = readHandles32(filer, handles)) != Korv::eOk) return es;
    }
    if (version >= 3 && (es = readHandles32(filer, xrefHandles)) != Korv::eOk) return es;
    if (version >= 4) {
        Korv::UInt32 count = 0;
        filer->readUInt32(&count);
        if ((es = kvdbCheckCount(filer, count, 4)) != Korv::eOk) return es;
        paths.SetSize(0, static_cast<INT_PTR>(count)); // grows once, not in steps
        for (Korv::UInt32 i = 0; i < count && filer->filerStatus() == Korv::eOk; ++i) {
            Korv::UInt32 m = 0;
            filer->readUInt32(&m);
            if ((es = kvdbCheckCount(filer, m, 2)) != Korv::eOk) return es;
            QzArray<KvDbHandle> path;
            for (Korv::UInt32 k = 0; k < m; ++k) {
                KvDbHandle h;
                if (filer->readKvDbHandle(&h) != Korv::eOk) return filer->filerStatus();
                path.Add(h);
            }
            paths.Add(std::move(path));
        }
    }
    bool selection = true;
    filer->readBool(&selection);
    if ((es = filer->filerStatus()) != Korv::eOk) return es;

    // Older layouts: missing lists get one empty entry per building part.
    const INT_PTR parts = static_cast<INT_PTR>(ids.length());
    if (version == 1) {
        for (INT_PTR i = 0; i < parts; ++i) {
            xrefIds.append(KvDbObjectId());
            handles.Add(KvDbHandle());
        }
    }
    if (version <= 2) {
        // Version 2 kept the block references of the attached drawings.
        xrefHandles.RemoveAll();
        for (INT_PTR i = 0; i < static_cast<INT_PTR>(xrefIds.length()); ++i) {
            zq::ExtObjectRef ref;
            if (version == 2) ref.convertBlockReference(xrefIds[i]);
            xrefIds[i] = ref.xrefId;
            xrefHandles.Add(ref.xrefHandle);
        }
    }
    if (version <= 3)
        for (INT_PTR i = 0; i < parts; ++i) paths.Add(QzArray<KvDbHandle>());

    mEntities = std::move(entities);
    mBpIds = std::move(ids);
    mBpXRefIds = std::move(xrefIds);
    mBpHandles = std::move(handles);
    mBpXRefHandles = std::move(xrefHandles);
    mBpRefPaths = std::move(paths);
    mSelection = selection;
    if (mBpIds.length() == mBpXRefIds.length() && static_cast<INT_PTR>(mBpIds.length()) == mBpHandles.GetSize())
        for (INT_PTR i = 0; i < parts; ++i)
            if (mBpIds[i].isNull() && !mBpXRefIds[i].isNull()) {
                const KvDbObjectId found = zq::resolveInXref(mBpXRefIds[i], mBpHandles[i]);
                if (!found.isNull()) mBpIds[i] = found;
            }
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQntBpCalculation::open(ZevaDbQntBpCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                               bool openErased) {
    return openWith(out, id, mode, openErased);
}
Korv::ErrorStatus ZevaDbQntBpCalculation::openTrans(ZevaDbQntBpCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                    bool openErased) {
    return openTransWith(out, id, mode, openErased);
}

// ---- ZevaDbQntRoomCalculation --------------------------------------------------------

ZevaDbQntRoomCalculation::ZevaDbQntRoomCalculation() = default;
ZevaDbQntRoomCalculation::~ZevaDbQntRoomCalculation() = default;

bool ZevaDbQntRoomCalculation::allRoomsSelected() const {
    assertReadEnabled();
    return mAllRoomsSelected;
}
void ZevaDbQntRoomCalculation::setAllRoomsSelected(bool v) {
    assertWriteEnabled();
    mAllRoomsSelected = v;
}

void ZevaDbQntRoomCalculation::displayName(QelRmCString& name) const { name = L"Room Calculation"; }

Korv::ErrorStatus ZevaDbQntRoomCalculation::copyFrom(const KvRxObject* other) {
    const ZevaDbQntRoomCalculation* o = ZevaDbQntRoomCalculation::cast(other);
    if (o == nullptr) return Korv::eWrongClass;
    if (Korv::ErrorStatus es = ZevaDbQntCalculation::copyFrom(other); es != Korv::eOk) return es;
    mRooms = o->mRooms;
    mSelections = o->mSelections;
    mAllRoomsSelected = o->mAllRoomsSelected;
    return Korv::eOk;
}

void ZevaDbQntRoomCalculation::markAreaChangingFlag(bool wallAreaChanged, bool slabAreaChanged) {
    if (!wallAreaChanged && !slabAreaChanged) return;
    assertWriteEnabled();
    for (INT_PTR i = 0; i < mRooms.GetSize(); ++i) {
        if (wallAreaChanged) mRooms[i].setWallAreaChanged(true);
        if (slabAreaChanged) mRooms[i].setSlabAreaChanged(true);
    }
}

void ZevaDbQntRoomCalculation::updateXRefIds() {
    assertWriteEnabled();
    QzArray<ZevaQntRoom> rooms = mRooms;
    for (INT_PTR i = rooms.GetSize() - 1; i >= 0; --i) {
        ZevaQntRoom room = rooms[i];
        room.updateXRefIds();
        if (goneOrErased(room.roomId())) rooms.RemoveAt(i);
        else rooms[i] = room;
    }
    setRoomsArray(rooms);
    QzArray<ZevaQntRoomSelection> choices = mSelections;
    for (INT_PTR i = choices.GetSize() - 1; i >= 0; --i) {
        ZevaQntRoomSelection choice = choices[i];
        choice.updateXRefIds();
        if (goneOrErased(choice.entityId())) choices.RemoveAt(i);
        else choices[i] = choice;
    }
    setSelectionArray(choices);
}

void ZevaDbQntRoomCalculation::deleteRefToErasedXRef(const KvArray<KvDbObjectId>& definitions) {
    assertWriteEnabled();
    auto listed = [&](const KvDbObjectId& id) {
        if (id.isNull()) return false;
        for (INT_PTR k = 0; k < static_cast<INT_PTR>(definitions.length()); ++k)
            if (definitions[k] == id) return true;
        return false;
    };
    QzArray<ZevaQntRoom> rooms = mRooms;
    for (INT_PTR i = rooms.GetSize() - 1; i >= 0; --i)
        if (listed(rooms[i].roomXRefId())) rooms.RemoveAt(i);
    setRoomsArray(rooms);
    QzArray<ZevaQntRoomSelection> choices = mSelections;
    for (INT_PTR i = choices.GetSize() - 1; i >= 0; --i)
        if (listed(choices[i].entityXRefId())) choices.RemoveAt(i);
    setSelectionArray(choices);
}

void ZevaDbQntRoomCalculation::deleteRefToErasedXRefReference(const KvDbHandle& referenceHandle,
                                                              const QzArray<KvDbHandle>& path) {
    assertWriteEnabled();
    QzArray<ZevaQntRoom> rooms = mRooms;
    for (INT_PTR i = rooms.GetSize() - 1; i >= 0; --i)
        if (rooms[i].roomXRefHandle() == referenceHandle && rooms[i].reference().pathMatches(path)) rooms.RemoveAt(i);
    setRoomsArray(rooms);
    QzArray<ZevaQntRoomSelection> choices = mSelections;
    for (INT_PTR i = choices.GetSize() - 1; i >= 0; --i)
        if (choices[i].entityXRefHandle() == referenceHandle && choices[i].reference().pathMatches(path))
            choices.RemoveAt(i);
    setSelectionArray(choices);
}

Korv::ErrorStatus ZevaDbQntRoomCalculation::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = ZevaDbQntCalculation::dwgOutFields(filer); es != Korv::eOk) return es;
    writeLevelVersions(filer, kVersion);
    filer->writeInt32(static_cast<Korv::Int32>(mRooms.GetSize()));
    for (INT_PTR i = 0; i < mRooms.GetSize(); ++i)
        if (Korv::ErrorStatus es = mRooms[i].dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt32(static_cast<Korv::Int32>(mSelections.GetSize()));
    for (INT_PTR i = 0; i < mSelections.GetSize(); ++i)
        if (Korv::ErrorStatus es = mSelections[i].dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeBool(mAllRoomsSelected);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbQntRoomCalculation::dwgInFields(KvDbDwgFiler* filer) {
    Korv::ErrorStatus es = Korv::eOk;
    QelFilingScope scope(filer, this, desc(), es);
    es = ZevaDbQntCalculation::dwgInFields(filer);
    if (es != Korv::eOk) return es;
    short version = 0;
    if ((es = readLevelVersions(filer, kVersion, version)) != Korv::eOk) return es;
    QzArray<ZevaQntRoom> rooms;
    QzArray<ZevaQntRoomSelection> choices;
    unsigned n = 0;
    if ((es = zq::readCountInt32(filer, n, 16)) != Korv::eOk) return es;
    rooms.SetSize(static_cast<INT_PTR>(n));
    for (unsigned i = 0; i < n; ++i)
        if ((es = rooms[static_cast<INT_PTR>(i)].dwgInFields(filer)) != Korv::eOk) return es;
    if ((es = zq::readCountInt32(filer, n, 4)) != Korv::eOk) return es;
    choices.SetSize(static_cast<INT_PTR>(n));
    for (unsigned i = 0; i < n; ++i)
        if ((es = choices[static_cast<INT_PTR>(i)].dwgInFields(filer)) != Korv::eOk) return es;
    bool all = mAllRoomsSelected;
    if (version >= 3) filer->readBool(&all);
    if ((es = filer->filerStatus()) != Korv::eOk) return es;
    mRooms = rooms;
    mSelections = choices;
    mAllRoomsSelected = all;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaDbQntRoomCalculation::open(ZevaDbQntRoomCalculation*& out, KvDbObjectId id, KvDb::OpenMode mode,
                                                 bool openErased) {
    return openWith(out, id, mode, openErased);
}
Korv::ErrorStatus ZevaDbQntRoomCalculation::openTrans(ZevaDbQntRoomCalculation*& out, KvDbObjectId id,
                                                      KvDb::OpenMode mode, bool openErased) {
    return openTransWith(out, id, mode, openErased);
}

// ---- upkeep of every stored calculation of a drawing ---------------------------------

namespace {
template <class Dict, class Record>
void updateAllOf(KvDbDatabase* db) {
    Dict dict(db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    if (!dict.isPresent() || dict.getNameList(names, ids) != Korv::eOk) return;
    for (int i = 0; i < ids.length(); ++i) {
        Record* record = nullptr;
        if (Record::open(record, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        record->updateXRefIds();
        record->close();
    }
}
} // namespace

void zq::updateBpCalculationXRefIds(KvDbDatabase* db) {
    if (db != nullptr) updateAllOf<ZevaDictQntBpCalculation, ZevaDbQntBpCalculation>(db);
}

void zq::updateRoomCalculationXRefIds(KvDbDatabase* db) {
    if (db != nullptr) updateAllOf<ZevaDictRoomCalculation, ZevaDbQntRoomCalculation>(db);
}

void zq::updateCalculationXRefIds(KvDbDatabase* db) {
    updateBpCalculationXRefIds(db);
    updateRoomCalculationXRefIds(db);
}
