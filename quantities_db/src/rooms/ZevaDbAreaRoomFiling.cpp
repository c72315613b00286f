/// \file DWG filing of area rooms: the current format and every older one.
/// A room is written only when every list fits its filed count, and read
/// into a fresh set of fields that the room takes over only when the whole
/// record was read.
#include <cmath>
#include <limits>

#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelprofile/QelGeProfileFiling.h"
#include "qelprofile/QelGeRing.h"

using SubAreaData = JnDbAreaRoomData::SubAreaData;
using Fields = ZevaDbAreaRoom::Fields;

namespace {

constexpr size_t kMaxInt16 = static_cast<size_t>(std::numeric_limits<Korv::Int16>::max());
// The least a filed element takes, for the plausibility test of read counts.
constexpr unsigned kMinItemBytes = 1;

bool fitsUInt16(long long v) { return v >= 0 && v <= static_cast<long long>(zq::kMax16); }
bool fitsInt16(long long v) {
    return v >= std::numeric_limits<Korv::Int16>::min() && v <= std::numeric_limits<Korv::Int16>::max();
}

bool subAreaWritable(const SubAreaData& s) {
    return fitsUInt16(s.heightLimit) && zq::fits16(s.ids) && zq::fits16(s.xRefIds) && zq::fits16(s.xRefHandles) &&
           fitsInt16(s.index) && zq::fits16(s.fixedReductionByEdgesArray) && fitsUInt16(s.refurbishClassification);
}

// Every count and every number filed narrower than it is held must fit, or
// nothing at all is written (a wrapped count would corrupt the drawing).
bool roomWritable(const Fields& f) {
    if (!zq::fits16(f.walls) || !zq::fits16(f.wallXRefs) || !zq::fits16(f.wallXRefHandles) ||
        !zq::fits16(f.freeAttributes) || !zq::fits16(f.subAreas) || !zq::fits16(f.disPos) || !fitsUInt16(f.height) ||
        !fitsUInt16(f.refurbishClassification) || !fitsUInt16(f.collectionType) ||
        static_cast<size_t>(f.fixedReductionByEdges.GetSize()) > kMaxInt16)
        return false;
    for (INT_PTR i = 0; i < f.freeAttributes.GetSize(); ++i) {
        const JnDbAreaRoomData::FreeAttr& a = f.freeAttributes[i];
        if (a.kind < 0 || a.kind > 0xFF || !fitsUInt16(a.index)) return false;
    }
    for (INT_PTR i = 0; i < f.subAreas.GetSize(); ++i)
        if (!subAreaWritable(f.subAreas[i])) return false;
    for (INT_PTR g = 0; g < f.disPos.GetSize(); ++g) {
        if (!fitsUInt16(f.disPos[g].length())) return false;
        if (g < f.disRPos.GetSize() && !fitsUInt16(f.disRPos[g].length())) return false;
    }
    return true;
}

void writeRoomIds16(KvDbDwgFiler* filer, const KvArray<KvDbObjectId>& ids, const KvDbDatabase* owner) {
    filer->writeUInt16(static_cast<Korv::UInt16>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) zq::writeOwnSoftPointer(filer, ids[i], owner);
}

// The handle of every id; a null id (an object of an unresolved reference)
// keeps the handle stored for it, so that it can be found again later.
void writeIdHandles16(KvDbDwgFiler* filer, const KvArray<KvDbObjectId>& ids, const QzArray<KvDbHandle>& stored) {
    filer->writeUInt16(static_cast<Korv::UInt16>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) {
        const bool keepStored = ids[i].isNull() && i < stored.GetSize();
        filer->writeKvDbHandle(keepStored ? stored[i] : ids[i].handle());
    }
}

void writePaths32(KvDbDwgFiler* filer, const QzArray<QzArray<KvDbHandle>>& paths) {
    filer->writeUInt32(static_cast<Korv::UInt32>(paths.GetSize()));
    for (INT_PTR i = 0; i < paths.GetSize(); ++i) {
        filer->writeUInt32(static_cast<Korv::UInt32>(paths[i].GetSize()));
        for (INT_PTR k = 0; k < paths[i].GetSize(); ++k) filer->writeKvDbHandle(paths[i][k]);
    }
}

void writeBoundingLists(KvDbDwgFiler* filer, const KvArray<KvDbObjectId>& ids, const KvArray<KvDbObjectId>& xrefs,
                        const QzArray<KvDbHandle>& handles, const QzArray<KvDbHandle>& xrefHandles,
                        const QzArray<QzArray<KvDbHandle>>& paths, const KvDbDatabase* db) {
    writeRoomIds16(filer, ids, db);
    writeRoomIds16(filer, xrefs, db);
    writeIdHandles16(filer, ids, handles);
    zq::writeHandles16(filer, xrefHandles);
    writePaths32(filer, paths);
}

void writeDoubles(KvDbDwgFiler* filer, const QzArray<double>& values) {
    for (INT_PTR i = 0; i < values.GetSize(); ++i) filer->writeDouble(values[i]);
}

// One byte per sector letter: Latin-1, so that ASCII letters stay as they are.
Korv::Int8 sectorByte(wchar_t c) { return static_cast<Korv::Int8>(c <= 0xFF ? c : L'?'); }
wchar_t sectorChar(Korv::Int8 b) { return static_cast<wchar_t>(static_cast<unsigned char>(b)); }

template <class P>
P pointOr(const QzArray<KvArray<P>>& groups, INT_PTR g, int k) {
    if (g < groups.GetSize() && k < groups[g].length()) return groups[g][k];
    return P();
}

KvGeMatrix3d matrixOr(const QzArray<QzArray<KvGeMatrix3d>>& groups, INT_PTR g, int k) {
    if (g < groups.GetSize() && k < groups[g].GetSize()) return groups[g][k];
    return KvGeMatrix3d();
}

// The layout lists may differ in length: a missing point is the origin, a
// missing matrix the identity.
void writeLayout(KvDbDwgFiler* filer, const Fields& f) {
    filer->writeUInt16(static_cast<Korv::UInt16>(f.disPos.GetSize()));
    for (INT_PTR g = 0; g < f.disPos.GetSize(); ++g) {
        const int n = f.disPos[g].length();
        filer->writeUInt16(static_cast<Korv::UInt16>(n));
        for (int k = 0; k < n; ++k) {
            filer->writePoint3d(f.disPos[g][k]);
            filer->writePoint2d(pointOr(f.disStart, g, k));
            filer->writePoint2d(pointOr(f.disEnd, g, k));
            const KvGeMatrix3d mat = matrixOr(f.disLabelMat, g, k), rot = matrixOr(f.disLabelRot, g, k);
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    filer->writeDouble(mat.entry[r][c]);
                    filer->writeDouble(rot.entry[r][c]);
                }
        }
        if (g < f.disRPos.GetSize()) {
            filer->writeUInt16(static_cast<Korv::UInt16>(f.disRPos[g].length()));
            for (int k = 0; k < f.disRPos[g].length(); ++k) filer->writePoint3d(f.disRPos[g][k]);
        } else {
            filer->writeUInt16(0);
        }
    }
}

Korv::ErrorStatus writeSubArea(KvDbDwgFiler* filer, const SubAreaData& s, bool roomDirty, const KvDbDatabase* db) {
    filer->writeString(s.name.GetString());
    filer->writeUInt16(s.accountability);
    filer->writeInt8(static_cast<Korv::Int8>(s.sign));
    filer->writeUInt16(static_cast<Korv::UInt16>(s.heightLimit));
    if (Korv::ErrorStatus es = qelDwgOutProfile(filer, s.profile); es != Korv::eOk) return es;
    filer->writePoint2d(s.insPoint);
    if (Korv::ErrorStatus es = qelDwgOutProfile(filer, s.dissectProfile); es != Korv::eOk) return es;
    writeBoundingLists(filer, s.ids, s.xRefIds, s.handles, s.xRefHandles, s.refPathArray, db);
    filer->writeBoolean(roomDirty);
    filer->writeVector2d(s.positionOffset);
    filer->writeInt16(static_cast<Korv::Int16>(s.index));
    filer->writeUInt16(static_cast<Korv::UInt16>(s.fixedReductionByEdgesArray.GetSize()));
    writeDoubles(filer, s.fixedReductionByEdgesArray);
    filer->writeBool(s.isDormerSubArea);
    filer->writeUInt16(static_cast<Korv::UInt16>(s.refurbishClassification));
    return filer->filerStatus();
}

// ---- reading ----

Korv::ErrorStatus readIds16(KvDbDwgFiler* filer, KvArray<KvDbObjectId>& ids) {
    ids.removeAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, n, kMinItemBytes); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        KvDbSoftPointerId id;
        if (Korv::ErrorStatus es = filer->readSoftPointerId(&id); es != Korv::eOk) return es;
        ids.append(id);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus readPaths32(KvDbDwgFiler* filer, QzArray<QzArray<KvDbHandle>>& paths) {
    paths.RemoveAll();
    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount32(filer, n, 4); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        unsigned m = 0;
        if (Korv::ErrorStatus es = zq::readCount32(filer, m, kMinItemBytes); es != Korv::eOk) return es;
        QzArray<KvDbHandle> path;
        for (unsigned k = 0; k < m; ++k) {
            KvDbHandle h;
            if (Korv::ErrorStatus es = filer->readKvDbHandle(&h); es != Korv::eOk) return es;
            path.Add(h);
        }
        paths.Add(path);
    }
    return filer->filerStatus();
}

Korv::ErrorStatus readDoubles(KvDbDwgFiler* filer, unsigned n, QzArray<double>& values) {
    values.RemoveAll();
    for (unsigned i = 0; i < n; ++i) {
        double d = 0.0;
        if (Korv::ErrorStatus es = filer->readDouble(&d); es != Korv::eOk) return es;
        values.Add(d);
    }
    return filer->filerStatus();
}

bool readFlag(KvDbDwgFiler* filer) {
    Korv::Boolean b = 0;
    filer->readBoolean(&b);
    return b != 0;
}

Korv::UInt16 readU16(KvDbDwgFiler* filer) {
    Korv::UInt16 v = 0;
    filer->readUInt16(&v);
    return v;
}

KvArray<KvDbObjectId> nullIds(int n) {
    KvArray<KvDbObjectId> ids;
    for (int i = 0; i < n; ++i) ids.append(KvDbObjectId());
    return ids;
}

QzArray<KvDbHandle> handlesOf(const KvArray<KvDbObjectId>& ids) {
    QzArray<KvDbHandle> handles;
    for (int i = 0; i < ids.length(); ++i) handles.Add(ids[i].handle());
    return handles;
}

QzArray<QzArray<KvDbHandle>> emptyPaths(int n) {
    QzArray<QzArray<KvDbHandle>> paths;
    for (int i = 0; i < n; ++i) paths.Add(QzArray<KvDbHandle>());
    return paths;
}

QzArray<double> oneReductionPerEdge(const QelGeProfile& profile, double reduction) {
    QzArray<double> values;
    const int edges = profile.numRings() > 0 ? profile.ringAt(0)->numSegments() : 0;
    for (int i = 0; i < edges; ++i) values.Add(reduction);
    return values;
}

// Before format 15 the external-reference list held the inserts: each becomes
// the block of its reference, and the insert's handle is kept beside it.
void convertInsertsToBlocks(KvArray<KvDbObjectId>& xrefs, QzArray<KvDbHandle>& xrefHandles) {
    xrefHandles.RemoveAll();
    for (int i = 0; i < xrefs.length(); ++i) {
        KvDbBlockReference* insert = nullptr;
        if (!xrefs[i].isNull() && kvdbOpenObject(insert, xrefs[i], KvDb::kForRead) == Korv::eOk) {
            xrefHandles.Add(insert->objectId().handle());
            xrefs[i] = insert->blockTableRecord();
            insert->close();
        } else {
            xrefs[i] = KvDbObjectId();
            xrefHandles.Add(KvDbHandle());
        }
    }
}

// The parallel lists of bounding objects, the room's and a sub-area's alike:
// ids, blocks of their references, handles, insert handles and insert paths
// (the paths filed from format `pathsSince` on).
Korv::ErrorStatus readBoundingLists(KvDbDwgFiler* filer, short v, short pathsSince, KvArray<KvDbObjectId>& ids,
                                    KvArray<KvDbObjectId>& xrefs, QzArray<KvDbHandle>& handles,
                                    QzArray<KvDbHandle>& xrefHandles, QzArray<QzArray<KvDbHandle>>& paths) {
    if (Korv::ErrorStatus es = readIds16(filer, ids); es != Korv::eOk) return es;
    if (v >= 13) {
        if (Korv::ErrorStatus es = readIds16(filer, xrefs); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = zq::readHandles16(filer, handles); es != Korv::eOk) return es;
    } else {
        xrefs = nullIds(ids.length());
        handles = handlesOf(ids);
    }
    if (v >= 15) {
        if (Korv::ErrorStatus es = zq::readHandles16(filer, xrefHandles); es != Korv::eOk) return es;
    } else {
        convertInsertsToBlocks(xrefs, xrefHandles);
    }
    if (v >= pathsSince) return readPaths32(filer, paths);
    paths = emptyPaths(ids.length());
    return filer->filerStatus();
}

// Bounding objects of loaded external references are found again by handle.
void resolveXRefObjects(KvArray<KvDbObjectId>& ids, const KvArray<KvDbObjectId>& xrefs,
                        const QzArray<KvDbHandle>& handles) {
    if (ids.length() != xrefs.length() || ids.length() != handles.GetSize()) return;
    for (int i = 0; i < ids.length(); ++i) {
        if (!ids[i].isNull() || xrefs[i].isNull()) continue;
        const KvDbObjectId found = zq::resolveInXref(xrefs[i], handles[i]);
        if (!found.isNull()) ids[i] = found;
    }
}

Korv::ErrorStatus readSubArea(KvDbDwgFiler* filer, short v, SubAreaData& s, Fields& f) {
    s.name = zq::readRmText(filer);
    s.accountability = readU16(filer);
    Korv::Int8 sign = 0;
    filer->readInt8(&sign);
    s.sign = static_cast<char>(sign);
    s.heightLimit = static_cast<SubAreaData::HeightLimit>(readU16(filer));
    if (v >= 2) {
        if (Korv::ErrorStatus es = qelDwgInProfile(filer, s.profile); es != Korv::eOk) return es;
    } else {
        QelGeRing ring;
        if (Korv::ErrorStatus es = qelDwgInRing(filer, ring); es != Korv::eOk) return es;
        s.profile.removeAllRings();
        s.profile.takeRing(ring);
    }
    if (v >= 3) filer->readPoint2d(&s.insPoint);
    if (Korv::ErrorStatus es = qelDwgInProfile(filer, s.dissectProfile); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es =
            readBoundingLists(filer, v, 17, s.ids, s.xRefIds, s.handles, s.xRefHandles, s.refPathArray);
        es != Korv::eOk)
        return es;
    f.isDirty = readFlag(filer);
    filer->readVector2d(&s.positionOffset);
    if (v >= 11) {
        Korv::Int16 index = -1;
        filer->readInt16(&index);
        s.index = index;
    }
    if (v >= 20) {
        unsigned n = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, n, kMinItemBytes); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = readDoubles(filer, n, s.fixedReductionByEdgesArray); es != Korv::eOk) return es;
    } else {
        s.fixedReductionByEdgesArray = oneReductionPerEdge(s.profile, f.fixedReduction);
    }
    if (v >= 21) {
        filer->readBool(&s.isDormerSubArea);
        s.refurbishClassification = readU16(filer);
    }
    s.isStored = true;
    return filer->filerStatus();
}

Korv::ErrorStatus readLayout(KvDbDwgFiler* filer, Fields& f) {
    unsigned groups = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, groups, 2); es != Korv::eOk) return es;
    for (unsigned g = 0; g < groups; ++g) {
        unsigned n = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, n, 32 * sizeof(double)); es != Korv::eOk) return es;
        KvArray<KvGePoint3d> pos;
        KvArray<KvGePoint2d> start, end;
        QzArray<KvGeMatrix3d> mats, rots;
        for (unsigned k = 0; k < n; ++k) {
            KvGePoint3d p;
            KvGePoint2d a, b;
            filer->readPoint3d(&p);
            filer->readPoint2d(&a);
            filer->readPoint2d(&b);
            KvGeMatrix3d mat, rot;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c) {
                    filer->readDouble(&mat.entry[r][c]);
                    filer->readDouble(&rot.entry[r][c]);
                }
            if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
            pos.append(p);
            start.append(a);
            end.append(b);
            mats.Add(mat);
            rots.Add(rot);
        }
        unsigned m = 0;
        if (Korv::ErrorStatus es = zq::readCount16(filer, m, kMinItemBytes); es != Korv::eOk) return es;
        KvArray<KvGePoint3d> rpos;
        for (unsigned k = 0; k < m; ++k) {
            KvGePoint3d p;
            if (Korv::ErrorStatus es = filer->readPoint3d(&p); es != Korv::eOk) return es;
            rpos.append(p);
        }
        f.disPos.Add(pos);
        f.disStart.Add(start);
        f.disEnd.Add(end);
        f.disLabelMat.Add(mats);
        f.disLabelRot.Add(rots);
        f.disRPos.Add(rpos);
    }
    return filer->filerStatus();
}

// Legacy placeholders written as an asterisk by earlier releases.
QelRmCString withoutAsterisk(const QelRmCString& text, const wchar_t* replacement) {
    return text.Find(L'*') >= 0 ? QelRmCString(replacement) : text;
}

} // namespace

/// The room's filing steps that need its private fields.
struct ZevaDbAreaRoomFiling {
    static Korv::ErrorStatus read(KvDbDwgFiler* filer, short v, Fields& f);
    static void reconcileFreeAttributes(Fields& f);
};

Korv::ErrorStatus ZevaDbAreaRoomFiling::read(KvDbDwgFiler* filer, short v, Fields& f) {
    if (Korv::ErrorStatus es = qelDwgInProfile(filer, f.profile); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelDwgInProfile(filer, f.dissectProfile); es != Korv::eOk) return es;
    KvDbHardPointerId style;
    filer->readHardPointerId(&style);
    f.styleId = style;
    // A style that is gone is not kept: the room then answers the drawing's standard style.
    if (f.styleId.isNull() || !f.styleId.isValid() || f.styleId.isErased()) f.styleId = KvDbObjectId();
    filer->readPoint2d(&f.startPoint);
    if (v >= 2) filer->readPoint2d(&f.insertPoint);
    f.level = zq::readRmText(filer).GetString();
    if (v >= 7) {
        f.creationLevel = zq::readRmText(filer);
    } else {
        f.creationLevel = f.level.c_str();
    }
    if (v >= 9) {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        f.creationLevelId = id;
    }
    if (v >= 7) filer->readDouble(&f.creationElevation);
    if (v >= 23) f.isAutomatic = readFlag(filer);
    if (v >= 24) f.considerBoundSpaces = readFlag(filer);
    if (Korv::ErrorStatus es =
            readBoundingLists(filer, v, 16, f.walls, f.wallXRefs, f.wallHandles, f.wallXRefHandles, f.wallPaths);
        es != Korv::eOk)
        return es;
    if (v < 23) f.isAutomatic = f.walls.length() > 0;

    f.accountability = readU16(filer);
    Korv::Int8 sector = 0;
    filer->readInt8(&sector);
    f.sector = sectorChar(sector);
    f.roomNumber = zq::readRmText(filer);
    f.description = zq::readRmText(filer);
    f.roomType = withoutAsterisk(zq::readRmText(filer), L"Wohnen/Schlafen");
    f.usageType = withoutAsterisk(zq::readRmText(filer), L"NF");
    f.detailedUsage = withoutAsterisk(zq::readRmText(filer), L"1-Wohnen und Aufenthalt");
    f.NFADivision = withoutAsterisk(zq::readRmText(filer), L"NF");
    f.floorFinish = zq::readRmText(filer);
    f.tluf = zq::readRmText(filer);
    f.tlff = zq::readRmText(filer);
    f.isFixedReduction = readFlag(filer);
    if (v >= 5) {
        filer->readDouble(&f.propReduction);
    } else {
        f.propReduction = readU16(filer);
    }
    filer->readDouble(&f.fixedReduction);
    f.mainAreaName = zq::readRmText(filer);
    f.height = static_cast<ZevaDbAreaRoom::HeightLimit>(readU16(filer));
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;

    unsigned n = 0;
    if (Korv::ErrorStatus es = zq::readCount16(filer, n, 2 * kMinItemBytes); es != Korv::eOk) return es;
    bool styleAttributes = false;
    for (unsigned i = 0; i < n; ++i) {
        JnDbAreaRoomData::FreeAttr a;
        a.name = zq::readRmText(filer);
        a.value = zq::readRmText(filer);
        if (v >= 6) {
            Korv::UInt8 kind = 0;
            filer->readUInt8(&kind);
            a.kind = kind;
            styleAttributes = styleAttributes || kind == JnDbAreaRoomData::FreeAttr::kStyleAttribute;
        }
        if (v >= 10) a.index = readU16(filer);
        if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
        f.freeAttributes.Add(a);
    }
    if (Korv::ErrorStatus es = zq::readCount16(filer, n, 4 * kMinItemBytes); es != Korv::eOk) return es;
    for (unsigned i = 0; i < n; ++i) {
        SubAreaData s;
        if (Korv::ErrorStatus es = readSubArea(filer, v, s, f); es != Korv::eOk) return es;
        f.subAreas.Add(s);
    }
    filer->readVector2d(&f.positionOffset);
    f.isDirty = readFlag(filer);
    if (v >= 4) f.skipColumns = readFlag(filer);
    if (v >= 8) filer->readDouble(&f.defRotation);
    if (v >= 12) f.surfMaterialStyle = withoutAsterisk(zq::readRmText(filer), L"Standard");
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (v >= 14) {
        if (Korv::ErrorStatus es = readLayout(filer, f); es != Korv::eOk) return es;
    }
    f.refurbishClassification =
        v >= 18 ? static_cast<ZevaDbAreaRoom::RefurbishClassification>(readU16(filer)) : ZevaDbAreaRoom::kUnclassified;
    if (v >= 19) {
        filer->readBool(&f.isGlobalFixedReduction);
        Korv::Int16 edges = 0;
        if (Korv::ErrorStatus es = filer->readInt16(&edges); es != Korv::eOk) return es;
        if (edges < 0) return Korv::eFileCorrupt;
        if (Korv::ErrorStatus es = kvdbCheckCount(filer, static_cast<uint64_t>(edges), kMinItemBytes); es != Korv::eOk)
            return es;
        if (Korv::ErrorStatus es = readDoubles(filer, static_cast<unsigned>(edges), f.fixedReductionByEdges);
            es != Korv::eOk)
            return es;
    } else {
        f.isGlobalFixedReduction = true;
        f.fixedReductionByEdges = oneReductionPerEdge(f.profile, f.fixedReduction);
    }
    f.collectionType =
        v >= 22 ? static_cast<ZevaDbAreaRoom::CollectionType>(readU16(filer)) : ZevaDbAreaRoom::kDin277_1987;
    if (Korv::ErrorStatus es = filer->filerStatus(); es != Korv::eOk) return es;
    if (styleAttributes) reconcileFreeAttributes(f);
    return Korv::eOk;
}

// Attributes of kind 2 take their index from the room's style: first by
// index, then the ones left over by name.
void ZevaDbAreaRoomFiling::reconcileFreeAttributes(Fields& f) {
    ZevaDbAreaRoomStyle* style = nullptr;
    if (f.styleId.isNull() || kvdbOpenObject(style, f.styleId, KvDb::kForRead) != Korv::eOk) return;
    const QzArray<JnDbAreaRoomData::FreeAttr> styleAttrs = style->freeAttributes();
    style->close();
    zq::relinkStyledAttributes(f.freeAttributes, styleAttrs);
}

Korv::ErrorStatus ZevaDbAreaRoom::dwgOutFields(KvDbDwgFiler* filer) const {
    if (!roomWritable(mF)) {
        filer->setFilerStatus(Korv::eOutOfRange);
        return Korv::eOutOfRange;
    }
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    const KvDbDatabase* db = database();
    filer->writeInt16(kCurrentVersion);
    filer->writeInt16(kFormatVersion);
    if (Korv::ErrorStatus es = qelDwgOutProfile(filer, mF.profile); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = qelDwgOutProfile(filer, mF.dissectProfile); es != Korv::eOk) return es;
    filer->writeHardPointerId(mF.styleId);
    filer->writePoint2d(mF.startPoint);
    filer->writePoint2d(mF.insertPoint);
    filer->writeString(mF.level.c_str());
    filer->writeString(mF.creationLevel.GetString());
    filer->writeSoftPointerId(mF.creationLevelId);
    filer->writeDouble(mF.creationElevation);
    filer->writeBoolean(mF.isAutomatic);
    filer->writeBoolean(mF.considerBoundSpaces);
    writeBoundingLists(filer, mF.walls, mF.wallXRefs, mF.wallHandles, mF.wallXRefHandles, mF.wallPaths, db);
    filer->writeUInt16(mF.accountability);
    filer->writeInt8(sectorByte(mF.sector));
    for (const QelRmCString* text : {&mF.roomNumber, &mF.description, &mF.roomType, &mF.usageType, &mF.detailedUsage,
                                     &mF.NFADivision, &mF.floorFinish, &mF.tluf, &mF.tlff})
        filer->writeString(text->GetString());
    filer->writeBoolean(mF.isFixedReduction);
    filer->writeDouble(mF.propReduction);
    filer->writeDouble(mF.fixedReduction);
    filer->writeString(mF.mainAreaName.GetString());
    filer->writeUInt16(static_cast<Korv::UInt16>(mF.height));
    filer->writeUInt16(static_cast<Korv::UInt16>(mF.freeAttributes.GetSize()));
    for (INT_PTR i = 0; i < mF.freeAttributes.GetSize(); ++i) {
        const JnDbAreaRoomData::FreeAttr& a = mF.freeAttributes[i];
        filer->writeString(a.name.GetString());
        filer->writeString(a.value.GetString());
        filer->writeUInt8(static_cast<Korv::UInt8>(a.kind));
        filer->writeUInt16(static_cast<Korv::UInt16>(a.index));
    }
    filer->writeUInt16(static_cast<Korv::UInt16>(mF.subAreas.GetSize()));
    for (INT_PTR i = 0; i < mF.subAreas.GetSize(); ++i)
        if (Korv::ErrorStatus es = writeSubArea(filer, mF.subAreas[i], mF.isDirty, db); es != Korv::eOk) return es;
    filer->writeVector2d(mF.positionOffset);
    filer->writeBoolean(mF.isDirty);
    filer->writeBoolean(mF.skipColumns);
    filer->writeDouble(mF.defRotation);
    filer->writeString(mF.surfMaterialStyle.GetString());
    writeLayout(filer, mF);
    filer->writeUInt16(static_cast<Korv::UInt16>(mF.refurbishClassification));
    filer->writeBool(mF.isGlobalFixedReduction);
    filer->writeInt16(static_cast<Korv::Int16>(mF.fixedReductionByEdges.GetSize()));
    writeDoubles(filer, mF.fixedReductionByEdges);
    filer->writeUInt16(static_cast<Korv::UInt16>(mF.collectionType));
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbAreaRoom::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kFormatVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());
    Fields f;
    if (Korv::ErrorStatus es = ZevaDbAreaRoomFiling::read(filer, version, f); es != Korv::eOk) {
        filer->setFilerStatus(es);
        return es;
    }
    resolveXRefObjects(f.walls, f.wallXRefs, f.wallHandles);
    for (INT_PTR i = 0; i < f.subAreas.GetSize(); ++i)
        resolveXRefObjects(f.subAreas[i].ids, f.subAreas[i].xRefIds, f.subAreas[i].handles);

    // Texts are taken over as their setters would: the previous values are remembered.
    mLastUsageType = mF.usageType;
    mLastNFADivision = mF.NFADivision;
    mF = std::move(f);
    mIsMirrored.RemoveAll();
    mRoofCuttingLines.clear();

    if (filer->filerType() == KvDb::kFileFiler &&
        (version <= 5 || std::fabs(mF.dissectProfile.area() - mF.profile.area()) > 0.00001))
        JnDbEntityUpdateManager::instance().append(objectId(), version);
    return Korv::eOk;
}
