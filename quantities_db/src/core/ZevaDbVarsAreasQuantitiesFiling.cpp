/// \file The settings object: DWG filing, version history, migration to and
/// from the earlier product, and the evaluation lists across external references.
#include <algorithm>
#include <memory>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaDbSettingsSupport.h"
#include "ZevaQntFilingSupport.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"

using Vars = ZevaDbVarsAreasQuantities;

namespace {

void writeLocal(KvDbDwgFiler* f, const QzArray<Vars::localAreaEval>& list, const KvDbDatabase* owner) {
    if (zq::writeCount16(f, static_cast<size_t>(list.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const Vars::localAreaEval& e = list[i];
        zq::writeOwnSoftPointer(f, e.objectId, owner);
        f->writeSoftPointerId(e.xrefId);
        f->writeKvDbHandle(e.handle);
        f->writeKvDbHandle(e.xrefHandle);
        zq::writeHandles16(f, e.refPath);
    }
}

Korv::ErrorStatus readLocal(KvDbDwgFiler* f, QzArray<Vars::localAreaEval>& list) {
    list.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(f, n, 10); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        Vars::localAreaEval e;
        KvDbSoftPointerId object, xref;
        f->readSoftPointerId(&object);
        f->readSoftPointerId(&xref);
        e.objectId = object;
        e.xrefId = xref;
        f->readKvDbHandle(&e.handle);
        f->readKvDbHandle(&e.xrefHandle);
        if (Korv::ErrorStatus es = zq::readHandles16(f, e.refPath); es != Korv::eOk) return es;
        list.Add(e);
    }
    return f->filerStatus();
}

void writeKeyed(KvDbDwgFiler* f, const QzArray<Vars::areaEval>& list, bool withTexts) {
    if (zq::writeCount16(f, static_cast<size_t>(list.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const Vars::areaEval& e = list[i];
        f->writeKvDbHandle(e.handle);
        f->writeString(e.xrefName.GetString());
        f->writeBool(e.selected);
        if (withTexts) {
            f->writeString(e.number.GetString());
            f->writeString(e.description.GetString());
            f->writeString(e.level.GetString());
        }
    }
}

Korv::ErrorStatus readKeyed(KvDbDwgFiler* f, QzArray<Vars::areaEval>& list, bool withTexts) {
    list.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(f, n, 6); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        Vars::areaEval e;
        std::wstring text;
        f->readKvDbHandle(&e.handle);
        f->readString(text);
        e.xrefName = text.c_str();
        f->readBool(&e.selected);
        if (withTexts) {
            f->readString(text);
            e.number = text.c_str();
            f->readString(text);
            e.description = text.c_str();
            f->readString(text);
            e.level = text.c_str();
        }
        list.Add(e);
    }
    return f->filerStatus();
}

void writeXRefQntIds(KvDbDwgFiler* f, const QzArray<Vars::xrefQntId>& list) {
    if (zq::writeCount16(f, static_cast<size_t>(list.GetSize())) != Korv::eOk) return;
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        const Vars::xrefQntId& e = list[i];
        f->writeSoftPointerId(e.xrefDefId);
        f->writeKvDbHandle(e.objectHandle);
        zq::writeHandles16(f, e.refPath);
        f->writeKvDbHandle(e.xrefHandle);
        if (zq::writeCount16(f, static_cast<size_t>(e.ids.GetSize())) != Korv::eOk) return;
        for (INT_PTR k = 0; k < e.ids.GetSize(); ++k) {
            const Vars::qntId& q = e.ids[k];
            f->writeUInt16(q.kind);
            if (zq::writeCount16(f, static_cast<size_t>(q.ids.GetSize())) != Korv::eOk) return;
            for (INT_PTR j = 0; j < q.ids.GetSize(); ++j) f->writeUInt32(q.ids[j]);
            if (zq::writeCount16(f, static_cast<size_t>(q.flags.GetSize())) != Korv::eOk) return;
            for (INT_PTR j = 0; j < q.flags.GetSize(); ++j) f->writeBool(q.flags[j]);
        }
    }
}

Korv::ErrorStatus readXRefQntIds(KvDbDwgFiler* f, QzArray<Vars::xrefQntId>& list) {
    list.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(f, n, 12); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n && f->filerStatus() == Korv::eOk; ++i) {
        Vars::xrefQntId e;
        KvDbSoftPointerId def;
        f->readSoftPointerId(&def);
        e.xrefDefId = def;
        f->readKvDbHandle(&e.objectHandle);
        if (Korv::ErrorStatus es = zq::readHandles16(f, e.refPath); es != Korv::eOk) return es;
        f->readKvDbHandle(&e.xrefHandle);
        unsigned m = 0;
        if (Korv::ErrorStatus es = zq::readCount16(f, m, 9); es != Korv::eOk) return es;
        for (unsigned k = 0; k < m && f->filerStatus() == Korv::eOk; ++k) {
            Vars::qntId q;
            unsigned count = 0;
            f->readUInt16(&q.kind);
            if (Korv::ErrorStatus es = zq::readCount16(f, count, 5); es != Korv::eOk) return es;
            for (unsigned j = 0; j < count; ++j) {
                Korv::UInt32 v = 0;
                f->readUInt32(&v);
                q.ids.Add(v);
            }
            if (Korv::ErrorStatus es = zq::readCount16(f, count, 2); es != Korv::eOk) return es;
            for (unsigned j = 0; j < count; ++j) {
                bool b = false;
                f->readBool(&b);
                q.flags.Add(b);
            }
            e.ids.Add(q);
        }
        list.Add(e);
    }
    return f->filerStatus();
}

// Elements of an attached drawing are filed without their object and found
// again through the reference's block and the object's handle.
void reresolve(QzArray<Vars::localAreaEval>& list) {
    for (INT_PTR i = 0; i < list.GetSize(); ++i) {
        Vars::localAreaEval& e = list[i];
        if (!e.objectId.isNull() || e.xrefId.isNull()) continue;
        KvDbObjectId id = zq::resolveInXref(e.xrefId, e.handle);
        if (!id.isNull()) e.objectId = id;
    }
}

} // namespace

void Vars::dwgOutOwnFields(KvDbDwgFiler* f) const {
    f->writeString(mRoomNumber.GetString());
    f->writeString(mGroupNumber.GetString());
    f->writeUInt32(mQuantityId);
    f->writeUInt32(mIntQntId);
    f->writeDouble(mLengthPrecision);
    f->writeDouble(mAreaPrecision);
    f->writeDouble(mVolumePrecision);
    f->writeBoolean(mUseAreaRounding ? 1 : 0);
    f->writeUInt8(static_cast<Korv::UInt8>(mAreaRoundingType));
    f->writeDouble(mAreaRoundingValue);
    f->writeUInt16(static_cast<Korv::UInt16>(mCalculationType));
    f->writeUInt16(static_cast<Korv::UInt16>(mCollectionType));
    f->writeBool(mNeglectBelowFlag);
    f->writeDouble(mNegligibleArea);
    f->writeBool(mWallArea);
    f->writeDouble(mMinWallArea);
    f->writeDouble(mMinWallWidth);
    f->writeBool(mWallVolume);
    f->writeDouble(mMinWallVolume);
    f->writeBool(mFloorSlabArea);
    f->writeDouble(mMinFloorSlabArea);
    f->writeBool(mFloorSlabVolume);
    f->writeDouble(mMinFloorSlabVolume);
    for (bool b : {mWallAreaChanged, mSlabAreaChanged, mQIDLayersStatus, mIncludeSketch, mUseVmrStory, mVOB2006,
                   mConsiderRFBToContour, mIgnoreDemolishedToContour, mConsiderRFBToRMM, mIgnoreDemolishedToRMM})
        f->writeBool(b);
    const KvDbDatabase* owner = database();
    writeLocal(f, mRoomsForAreaEval, owner);
    writeKeyed(f, mExtRoomsForAreaEval, true);
    writeLocal(f, mGroupsForAreaEval, owner);
    writeKeyed(f, mExtGroupsForAreaEval, true);
    writeLocal(f, mGRVForAreaEval, owner);
    writeKeyed(f, mExtGRVForAreaEval, false);
    writeXRefQntIds(f, mXRefQntIds);
    f->writeUInt16(mExportStatus);
    f->writeUInt16(mRoomsSpacesToggle);
}

Korv::ErrorStatus Vars::readVersionHead(KvDbDwgFiler* f, short& frameworkVersion, short& objectVersion) {
    const Korv::ErrorStatus es = zq::readVersions(f, frameworkVersion, objectVersion, kVersion);
    mReadVersion = objectVersion;
    return es;
}

std::function<void()> Vars::dwgInOwnFields(KvDbDwgFiler* f) {
    const std::function<void()> nothing = [] {};
    const short version = mReadVersion;
    // Everything is read into a copy first: a record that turns out damaged
    // leaves the object as it was.
    auto copy = std::make_shared<Vars>();
    Vars& read = *copy;
    std::wstring text;
    f->readString(text);
    read.mRoomNumber = text.c_str();
    f->readString(text);
    read.mGroupNumber = text.c_str();
    f->readUInt32(&read.mQuantityId);
    f->readUInt32(&read.mIntQntId);
    f->readDouble(&read.mLengthPrecision);
    f->readDouble(&read.mAreaPrecision);
    f->readDouble(&read.mVolumePrecision);
    Korv::Boolean rounding = 0;
    f->readBoolean(&rounding);
    read.mUseAreaRounding = rounding != 0;
    Korv::UInt8 roundingType = 0;
    f->readUInt8(&roundingType);
    read.mAreaRoundingType = static_cast<RoundingType>(roundingType);
    f->readDouble(&read.mAreaRoundingValue);
    Korv::UInt16 calculation = 0, collection = 0;
    f->readUInt16(&calculation);
    f->readUInt16(&collection);
    read.mCalculationType = static_cast<CalculationType>(calculation);
    read.mCollectionType = static_cast<CollectionType>(collection);
    f->readBool(&read.mNeglectBelowFlag);
    f->readDouble(&read.mNegligibleArea);
    f->readBool(&read.mWallArea);
    f->readDouble(&read.mMinWallArea);
    f->readDouble(&read.mMinWallWidth);
    f->readBool(&read.mWallVolume);
    f->readDouble(&read.mMinWallVolume);
    f->readBool(&read.mFloorSlabArea);
    f->readDouble(&read.mMinFloorSlabArea);
    f->readBool(&read.mFloorSlabVolume);
    f->readDouble(&read.mMinFloorSlabVolume);
    for (bool* b : {&read.mWallAreaChanged, &read.mSlabAreaChanged, &read.mQIDLayersStatus, &read.mIncludeSketch,
                    &read.mUseVmrStory, &read.mVOB2006, &read.mConsiderRFBToContour, &read.mIgnoreDemolishedToContour,
                    &read.mConsiderRFBToRMM, &read.mIgnoreDemolishedToRMM})
        f->readBool(b);
    if (f->filerStatus() != Korv::eOk) return nothing;
    Korv::ErrorStatus es = readLocal(f, read.mRoomsForAreaEval);
    if (es == Korv::eOk) es = readKeyed(f, read.mExtRoomsForAreaEval, true);
    if (es == Korv::eOk) es = readLocal(f, read.mGroupsForAreaEval);
    if (es == Korv::eOk) es = readKeyed(f, read.mExtGroupsForAreaEval, true);
    if (es == Korv::eOk) es = readLocal(f, read.mGRVForAreaEval);
    if (es == Korv::eOk) es = readKeyed(f, read.mExtGRVForAreaEval, false);
    if (es == Korv::eOk) es = readXRefQntIds(f, read.mXRefQntIds);
    if (es != Korv::eOk) {
        // A list the stream cannot hold: its status is the record's.
        f->setFilerStatus(es);
        return nothing;
    }
    if (version >= kVersion) {
        f->readUInt16(&read.mExportStatus);
        f->readUInt16(&read.mRoomsSpacesToggle);
    }
    if (f->filerStatus() != Korv::eOk) return nothing;
    reresolve(read.mRoomsForAreaEval);
    reresolve(read.mGroupsForAreaEval);
    reresolve(read.mGRVForAreaEval);
    return [this, copy, version] { takeReadFields(*copy, version); };
}

void Vars::takeReadFields(const Vars& read, short version) {
    mRoomNumber = read.mRoomNumber;
    mGroupNumber = read.mGroupNumber;
    mQuantityId = read.mQuantityId;
    mIntQntId = read.mIntQntId;
    mLengthPrecision = read.mLengthPrecision;
    mAreaPrecision = read.mAreaPrecision;
    mVolumePrecision = read.mVolumePrecision;
    mUseAreaRounding = read.mUseAreaRounding;
    mAreaRoundingType = read.mAreaRoundingType;
    mAreaRoundingValue = read.mAreaRoundingValue;
    mCalculationType = read.mCalculationType;
    mCollectionType = read.mCollectionType;
    mNeglectBelowFlag = read.mNeglectBelowFlag;
    mNegligibleArea = read.mNegligibleArea;
    mWallArea = read.mWallArea;
    mMinWallArea = read.mMinWallArea;
    mMinWallWidth = read.mMinWallWidth;
    mWallVolume = read.mWallVolume;
    mMinWallVolume = read.mMinWallVolume;
    mFloorSlabArea = read.mFloorSlabArea;
    mMinFloorSlabArea = read.mMinFloorSlabArea;
    mFloorSlabVolume = read.mFloorSlabVolume;
    mMinFloorSlabVolume = read.mMinFloorSlabVolume;
    mWallAreaChanged = read.mWallAreaChanged;
    mSlabAreaChanged = read.mSlabAreaChanged;
    mQIDLayersStatus = read.mQIDLayersStatus;
    mIncludeSketch = read.mIncludeSketch;
    mUseVmrStory = read.mUseVmrStory;
    mVOB2006 = read.mVOB2006;
    mConsiderRFBToContour = read.mConsiderRFBToContour;
    mIgnoreDemolishedToContour = read.mIgnoreDemolishedToContour;
    mConsiderRFBToRMM = read.mConsiderRFBToRMM;
    mIgnoreDemolishedToRMM = read.mIgnoreDemolishedToRMM;
    mRoomsForAreaEval = read.mRoomsForAreaEval;
    mGroupsForAreaEval = read.mGroupsForAreaEval;
    mGRVForAreaEval = read.mGRVForAreaEval;
    mExtRoomsForAreaEval = read.mExtRoomsForAreaEval;
    mExtGroupsForAreaEval = read.mExtGroupsForAreaEval;
    mExtGRVForAreaEval = read.mExtGRVForAreaEval;
    mXRefQntIds = read.mXRefQntIds;
    if (version >= kVersion) {
        mExportStatus = read.mExportStatus;
        mRoomsSpacesToggle = read.mRoomsSpacesToggle;
    }
}

// ---- versions ----

int Vars::getVersion() const { return ZevaDbApp::varsVersion(mHistory, mMigration, mVersion); }

void Vars::getBuildHistory(QzArray<CString>& out) const {
    out.RemoveAll();
    for (INT_PTR i = 0; i < mHistory.GetSize(); ++i) out.Add(mHistory[i].symbolicVersion);
}

// ---- migration ----

namespace {
uint64_t gLastMigrated = 0;

// The exchange block with the migrator, in its order: drawing; room and group
// number; the two counters; four doubles; four integers; seven rule switches;
// six minimum sizes; four display switches; four refurbishment switches; the
// three object lists; the three keyed lists; the reference identifiers.
typedef bool (*VarsDataFn)(KvDbDatabase*, CString*, unsigned*, double*, int*, bool*, double*, bool*, bool*,
                           QzArray<Vars::localAreaEval>*, QzArray<Vars::areaEval>*, QzArray<Vars::xrefQntId>*);

struct Exchange {
    CString texts[2];
    unsigned counters[2] = {1, 1};
    double doubles[4] = {2, 2, 2, 0.25};
    int ints[4] = {0, 3, 0, 2};
    bool rules[7] = {true, true, true, true, false, false, false};
    double sizes[6] = {0, 0, 0, 0, 0, 0};
    bool display[4] = {true, true, true, true};
    bool refurbish[4] = {true, true, true, true};
    QzArray<Vars::localAreaEval> lists[3];
    QzArray<Vars::areaEval> keyed[3];
    QzArray<Vars::xrefQntId> xrefs;
    bool call(FARPROC fn, KvDbDatabase* db) {
        auto f = reinterpret_cast<VarsDataFn>(reinterpret_cast<void*>(fn));
        return f != nullptr &&
               f(db, texts, counters, doubles, ints, rules, sizes, display, refurbish, lists, keyed, &xrefs);
    }
};
} // namespace

uint64_t Vars::lastMigratedSerial() { return gLastMigrated; }

void Vars::migrateVars(KvDbDatabase* database) {
    if (zeva::firstMigrationOf(gLastMigrated, database)) migrateFromOldVars(database);
}

void Vars::migrateFromOldVars(KvDbDatabase* database) {
    Exchange x;
    migrateFrom(
        database, "needVarsMigrationToAreasQuantities", "getVarsDataAreasQuantities",
        [&](FARPROC fetch) { return x.call(fetch, database); },
        [&](Vars& vars) {
            vars.mRoomNumber = x.texts[0];
            vars.mGroupNumber = x.texts[1];
            vars.mQuantityId = x.counters[0];
            vars.mIntQntId = x.counters[1];
            vars.mLengthPrecision = x.doubles[0];
            vars.mAreaPrecision = x.doubles[1];
            vars.mVolumePrecision = x.doubles[2];
            vars.mAreaRoundingValue = x.doubles[3];
            vars.mUseAreaRounding = x.ints[0] != 0;
            vars.mAreaRoundingType = static_cast<RoundingType>(x.ints[1]);
            vars.mCalculationType = static_cast<CalculationType>(x.ints[2]);
            vars.mCollectionType = static_cast<CollectionType>(x.ints[3]);
            vars.mNeglectBelowFlag = x.rules[0];
            vars.mWallArea = x.rules[1];
            vars.mWallVolume = x.rules[2];
            vars.mFloorSlabArea = x.rules[3];
            vars.mFloorSlabVolume = x.rules[4];
            vars.mWallAreaChanged = x.rules[5];
            vars.mSlabAreaChanged = x.rules[6];
            vars.mNegligibleArea = x.sizes[0];
            vars.mMinWallArea = x.sizes[1];
            vars.mMinWallWidth = x.sizes[2];
            vars.mMinWallVolume = x.sizes[3];
            vars.mMinFloorSlabArea = x.sizes[4];
            vars.mMinFloorSlabVolume = x.sizes[5];
            vars.mQIDLayersStatus = x.display[0];
            vars.mIncludeSketch = x.display[1];
            vars.mUseVmrStory = x.display[2];
            vars.mVOB2006 = x.display[3];
            vars.mConsiderRFBToContour = x.refurbish[0];
            vars.mIgnoreDemolishedToContour = x.refurbish[1];
            vars.mConsiderRFBToRMM = x.refurbish[2];
            vars.mIgnoreDemolishedToRMM = x.refurbish[3];
            vars.mRoomsForAreaEval = x.lists[0];
            vars.mGroupsForAreaEval = x.lists[1];
            vars.mGRVForAreaEval = x.lists[2];
            vars.mExtRoomsForAreaEval = x.keyed[0];
            vars.mExtGroupsForAreaEval = x.keyed[1];
            vars.mExtGRVForAreaEval = x.keyed[2];
            vars.mXRefQntIds = x.xrefs;
        });
}

void Vars::migrateToOldVars(KvDbDatabase* database) {
    Exchange x;
    migrateTo(
        database, "setVarsDataAreasQuantities",
        [&](const Vars& vars) {
            x.texts[0] = vars.mRoomNumber;
            x.texts[1] = vars.mGroupNumber;
            x.counters[0] = vars.mQuantityId;
            x.counters[1] = vars.mIntQntId;
            x.doubles[0] = vars.mLengthPrecision;
            x.doubles[1] = vars.mAreaPrecision;
            x.doubles[2] = vars.mVolumePrecision;
            x.doubles[3] = vars.mAreaRoundingValue;
            x.ints[0] = vars.mUseAreaRounding ? 1 : 0;
            x.ints[1] = vars.mAreaRoundingType;
            x.ints[2] = vars.mCalculationType;
            x.ints[3] = vars.mCollectionType;
            const bool rules[7] = {vars.mNeglectBelowFlag, vars.mWallArea,        vars.mWallVolume,
                                   vars.mFloorSlabArea,    vars.mFloorSlabVolume, vars.mWallAreaChanged,
                                   vars.mSlabAreaChanged};
            std::copy(rules, rules + 7, x.rules);
            const double sizes[6] = {vars.mNegligibleArea, vars.mMinWallArea,      vars.mMinWallWidth,
                                     vars.mMinWallVolume,  vars.mMinFloorSlabArea, vars.mMinFloorSlabVolume};
            std::copy(sizes, sizes + 6, x.sizes);
            x.display[0] = vars.mQIDLayersStatus;
            x.display[1] = vars.mIncludeSketch;
            x.display[2] = vars.mUseVmrStory;
            x.display[3] = vars.mVOB2006;
            x.refurbish[0] = vars.mConsiderRFBToContour;
            x.refurbish[1] = vars.mIgnoreDemolishedToContour;
            x.refurbish[2] = vars.mConsiderRFBToRMM;
            x.refurbish[3] = vars.mIgnoreDemolishedToRMM;
            x.lists[0] = vars.mRoomsForAreaEval;
            x.lists[1] = vars.mGroupsForAreaEval;
            x.lists[2] = vars.mGRVForAreaEval;
            x.keyed[0] = vars.mExtRoomsForAreaEval;
            x.keyed[1] = vars.mExtGroupsForAreaEval;
            x.keyed[2] = vars.mExtGRVForAreaEval;
            x.xrefs = vars.mXRefQntIds;
        },
        [&](FARPROC fn) { (void)x.call(fn, database); });
}

// ---- external references ----

namespace {
bool sameHandleSet(const QzArray<KvDbHandle>& a, const QzArray<KvDbHandle>& b) { return a == b; }

void updateList(QzArray<Vars::localAreaEval>& list) {
    for (INT_PTR i = list.GetSize() - 1; i >= 0; --i) {
        Vars::localAreaEval& e = list[i];
        if (e.xrefHandle.isNull()) continue;
        const KvDbObjectId block = zq::currentXrefBlock(e.xrefId, e.xrefHandle);
        KvDbObjectId id = zq::resolveInXref(block, e.handle);
        if (id.isNull() || id.isErased()) list.RemoveAt(i);
        else e.objectId = id;
    }
}
} // namespace

void Vars::updateXRefIds() {
    updateList(mRoomsForAreaEval);
    updateList(mGroupsForAreaEval);
    updateList(mGRVForAreaEval);
}

void Vars::deleteRefToErasedXRef(const QzArray<KvDbObjectId>& erased) {
    for (QzArray<localAreaEval>* list : {&mRoomsForAreaEval, &mGroupsForAreaEval, &mGRVForAreaEval})
        for (INT_PTR i = list->GetSize() - 1; i >= 0; --i)
            if (!(*list)[i].xrefId.isNull() && erased.contains((*list)[i].xrefId)) list->RemoveAt(i);
    for (INT_PTR i = mXRefQntIds.GetSize() - 1; i >= 0; --i)
        if (erased.contains(mXRefQntIds[i].xrefDefId)) mXRefQntIds.RemoveAt(i);
}

void Vars::deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) {
    for (QzArray<localAreaEval>* list : {&mRoomsForAreaEval, &mGroupsForAreaEval, &mGRVForAreaEval})
        for (INT_PTR i = list->GetSize() - 1; i >= 0; --i)
            if ((*list)[i].xrefHandle == xrefHandle && sameHandleSet((*list)[i].refPath, path)) list->RemoveAt(i);
    for (INT_PTR i = mXRefQntIds.GetSize() - 1; i >= 0; --i)
        if (mXRefQntIds[i].objectHandle == xrefHandle && sameHandleSet(mXRefQntIds[i].refPath, path))
            mXRefQntIds.RemoveAt(i);
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbVarsAreasQuantities::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbVars::dxfOutFields(filer); });
}
