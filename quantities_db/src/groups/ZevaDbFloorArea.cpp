/// \file The floor area's life cycle and filing: opening, style, copies,
/// clones, referenced objects, DWG filing of every data version and the DXF
/// rule. A record is written only when every list fits its 16-bit count and
/// read into fresh lists that the object takes over only when all was read.
#include <cmath>
#include <limits>

#include "ZevaBaseDb/ZevaDbApp.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/ZevaDbAppQuantities.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbTransactionManager.h"
#include "kvwin/locale.h"
#include "qelbase/QelResMgr.h"
#include "qelprofile/QelGeProfileFiling.h"

using DwgData = JnDbFloorPlanAreaDwgData;
using NfaData = JnDbFloorPlanAreaDwgDataNFA;
using ExtData = JnDbFloorPlanAreaExtData;
using FloorArea = JnDbAreaFloorData::FloorArea;
using FloorAreaNFA = JnDbAreaFloorData::FloorAreaNFA;

ZQ_DEFINE_DB(ZevaDbFloorArea, L"QelDbGeo")

int ZevaDbFloorArea::recalculations = 0;

ZevaDbFloorArea::ZevaDbFloorArea() = default;
ZevaDbFloorArea::~ZevaDbFloorArea() = default;

Korv::ErrorStatus ZevaDbFloorArea::open(ZevaDbFloorArea*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                        bool openErased) {
    return zq::openAs(out, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, openErased); });
}

Korv::ErrorStatus ZevaDbFloorArea::openTrans(ZevaDbFloorArea*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                             bool openErased) {
    return zq::openTransAs(out, id, mode, openErased);
}

void ZevaDbFloorArea::getRoomsOnCategory(const CString& category, KvArray<KvDbObjectId>& ids) const {
    assertReadEnabled();
    auto it = mRoomsOnCategory.find(category.GetString());
    if (it == mRoomsOnCategory.end()) return;
    for (int i = 0; i < it->second.length(); ++i) ids.append(it->second[i]);
}

void ZevaDbFloorArea::setRoomsOnCategory(const CString& category, const KvArray<KvDbObjectId>& ids) {
    assertWriteEnabled();
    mRoomsOnCategory[category.GetString()] = ids;
}

std::wstring ZevaDbFloorArea::displayName() {
    std::wstring text;
    if (!QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), 8071, text)) text.clear();
    return text;
}

// ---- style ------------------------------------------------------------------------------

namespace {
bool isFloorStyle(const KvDbObjectId& id, bool allowErased) {
    if (id.isNull() || !id.isValid() || (!allowErased && id.isErased())) return false;
    KvDbObject* obj = nullptr;
    if (kvdbOpenObject(obj, id, KvDb::kForRead, allowErased) != Korv::eOk) return false;
    const bool ok = ZevaDbAreaFloorStyle::cast(obj) != nullptr;
    obj->close();
    return ok;
}

KvDbObjectId standardStyleOf(KvDbDatabase* db) {
    return db != nullptr ? ZevaDictAreaFloorStyle::getStandardStyle(db) : KvDbObjectId();
}
} // namespace

KvDbObjectId ZevaDbFloorArea::styleId() const {
    assertReadEnabled();
    if (!mStyleId.isNull() && mStyleId.isValid() && !mStyleId.isErased()) return mStyleId;
    return standardStyleOf(kvdbHostApplicationServices()->workingDatabase());
}

Korv::ErrorStatus ZevaDbFloorArea::setStyleId(const KvDbObjectId& id) {
    if (id.isNull()) return Korv::eNullId;
    if (id == mStyleId) return Korv::eOk;
    if (!isFloorStyle(id, true)) return Korv::eNotInDatabase;
    assertWriteEnabled();
    mStyleId = id;
    return Korv::eOk;
}

KvRxClass* ZevaDbFloorArea::styleClass() const {
    assertReadEnabled();
    return isFloorStyle(mStyleId, false) ? ZevaDbAreaFloorStyle::desc() : nullptr;
}

// ---- copies, clones and references ----------------------------------------------------

Korv::ErrorStatus ZevaDbFloorArea::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbFloorArea* src = cast(other);
    if (src == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = QelDbGeo::copyFrom(other); es != Korv::eOk) return es;
    mStyleId = src->mStyleId.isNull() ? KvDbObjectId() : src->styleId();
    mGFA = src->mGFA;
    mCFA = src->mCFA;
    mNFA = src->mNFA;
    mStartPoint = src->mStartPoint;
    mFiledRules = src->mFiledRules;
    return Korv::eOk;
}

void ZevaDbFloorArea::getReferencedObjects(KvArray<KvDbObjectId>& ids) const {
    assertReadEnabled();
    ids.append(styleId());
    auto addAll = [&ids](const KvArray<KvDbObjectId>& list) {
        for (int i = 0; i < list.length(); ++i) ids.append(list[i]);
    };
    for (const FloorArea* list : {&mGFA, &mCFA})
        for (INT_PTR i = 0; i < list->dwgData.GetSize(); ++i) {
            const DwgData& e = list->dwgData[i];
            ids.append(e.objectId);
            ids.append(e.xrefId);
            addAll(e.partIds);
            addAll(e.partXrefIds);
        }
    for (INT_PTR i = 0; i < mNFA.dwgData.GetSize(); ++i) {
        ids.append(mNFA.dwgData[i].roomId);
        ids.append(mNFA.dwgData[i].xrefId);
    }
}

bool ZevaDbFloorArea::mayDeepClone(int context, KvDbDatabase* target) {
    if (context == 0 || context == 8) return false;
    if (context != 1) return true;
    KvArray<KvDbObjectId> existing;
    KvDbDatabase* previous = kvdbHostApplicationServices()->workingDatabase();
    if (target != nullptr && target != previous) kvdbHostApplicationServices()->setWorkingDatabase(target);
    QzDbCacheManager::instance().getObjectsOfType(desc(), true, false, false, false, false, existing);
    if (target != nullptr && target != previous) kvdbHostApplicationServices()->setWorkingDatabase(previous);
    if (existing.isEmpty()) return true;
    std::wstring text;
    if (QelResMgr::loadString(ZevaDbAppQuantities::moduleNameText(), 4012, text)) kvutPrintf(L"%s", text.c_str());
    return false;
}

Korv::ErrorStatus ZevaDbFloorArea::subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                bool primary) const {
    clone = nullptr;
    KvDbDatabase* target = nullptr;
    if (mapping.destDb(target) != Korv::eOk) target = nullptr;
    if (!mayDeepClone(mapping.deepCloneContext(), target)) return Korv::eOk;
    const Korv::ErrorStatus es = QelDbGeo::subDeepClone(owner, clone, mapping, primary);
    if (es != Korv::eOk) clone = nullptr;
    return es;
}

// ---- rule set -------------------------------------------------------------------------

namespace {
bool is2016Class(wchar_t c) { return c == L'R' || c == L'S'; }
} // namespace

bool ZevaDbFloorArea::uses2016Rules() const {
    if (mFiledRules >= 0) return mFiledRules == 1;
    if (mNFA.dwgData.GetSize() > 0) return is2016Class(mNFA.dwgData[0].sector);
    if (mCFA.dwgData.GetSize() > 0) return is2016Class(mCFA.dwgData[0].areaClass);
    if (mGFA.dwgData.GetSize() > 0) return is2016Class(mGFA.dwgData[0].areaClass);
    return true;
}

// ---- DWG filing -----------------------------------------------------------------------

namespace {

bool floorAreaWritable(const DwgData& e, bool gross) {
    if (!zq::fits16(e.xrefPath)) return false;
    if (!gross) return true;
    if (!zq::fits16(e.partIds) || !zq::fits16(e.partXrefIds) || !zq::fits16(e.partHandles) ||
        !zq::fits16(e.partXrefHandles) || !zq::fits16(e.partXrefPaths))
        return false;
    for (INT_PTR i = 0; i < e.partXrefPaths.GetSize(); ++i)
        if (!zq::fits16(e.partXrefPaths[i])) return false;
    return true;
}

bool floorAreaWritable(const FloorArea& list, bool gross) {
    if (!zq::fits16(list.dwgData) || !zq::fits16(list.extData)) return false;
    for (INT_PTR i = 0; i < list.dwgData.GetSize(); ++i)
        if (!floorAreaWritable(list.dwgData[i], gross)) return false;
    return true;
}

Korv::Int8 oemByte(wchar_t c) {
    char byte = '?';
    if (WideCharToMultiByte(CP_OEMCP, 0, &c, 1, &byte, 1, "?", nullptr) != 1) byte = '?';
    return static_cast<Korv::Int8>(byte);
}

wchar_t fromOemByte(Korv::Int8 b) {
    const char byte = static_cast<char>(b);
    wchar_t c = L'?';
    if (MultiByteToWideChar(CP_OEMCP, 0, &byte, 1, &c, 1) != 1) c = L'?';
    return c;
}

void writeFloorIds16(KvDbDwgFiler* filer, const KvArray<KvDbObjectId>& ids, const KvDbDatabase* own) {
    filer->writeUInt16(static_cast<Korv::UInt16>(ids.length()));
    for (int i = 0; i < ids.length(); ++i) {
        if (own != nullptr) zq::writeOwnSoftPointer(filer, ids[i], own);
        else filer->writeSoftPointerId(ids[i]);
    }
}

void writeExt(KvDbDwgFiler* filer, const QzArray<ExtData>& ext, bool rules2016) {
    filer->writeUInt16(static_cast<Korv::UInt16>(ext.GetSize()));
    for (INT_PTR i = 0; i < ext.GetSize(); ++i) {
        const ExtData& e = ext[i];
        filer->writeString(e.path.GetString());
        filer->writeKvDbHandle(e.floorAreaHandle);
        if (rules2016) {
            filer->writeDouble(e.areaR);
            filer->writeDouble(e.areaS);
            filer->writeDouble(-1.0);
        } else {
            filer->writeDouble(e.areaA);
            filer->writeDouble(e.areaB);
            filer->writeDouble(e.areaC);
        }
    }
}

// Reading: every element checks the filer, so a damaged record ends at the
// first bad item instead of filling lists with garbage.
struct Reader {
    KvDbDwgFiler* filer;
    short d;
    Korv::ErrorStatus es = Korv::eOk;
    bool ok() {
        if (es == Korv::eOk) es = filer->filerStatus();
        return es == Korv::eOk;
    }
    bool count16(unsigned& n, unsigned minBytes = 1) {
        if (!ok()) return false;
        es = zq::readCount16(filer, n, minBytes);
        return ok();
    }
    CString text() {
        std::wstring s;
        filer->readString(s);
        return CString(s.c_str());
    }
    KvDbObjectId soft() {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        return id;
    }
    KvDbHandle handle() {
        KvDbHandle h;
        filer->readKvDbHandle(&h);
        return h;
    }
    double real() {
        double v = 0.0;
        filer->readDouble(&v);
        return v;
    }
    bool handles(QzArray<KvDbHandle>& out) {
        if (!ok()) return false;
        es = zq::readHandles16(filer, out);
        return ok();
    }
    bool ids(KvArray<KvDbObjectId>& out) {
        unsigned n = 0;
        if (!count16(n)) return false;
        for (unsigned i = 0; i < n && ok(); ++i) out.append(soft());
        return ok();
    }
    bool ext(QzArray<ExtData>& out, int& rules) {
        unsigned n = 0;
        if (!count16(n)) return false;
        for (unsigned i = 0; i < n && ok(); ++i) {
            ExtData e;
            e.path = text();
            e.floorAreaHandle = handle();
            const double a = real(), b = real(), c = real();
            if (std::fabs(c + 1.0) > 1e-6) {
                e.areaA = a;
                e.areaB = b;
                e.areaC = c;
                rules = 0;
            } else {
                e.areaR = a;
                e.areaS = b;
                rules = 1;
            }
            if (ok()) out.Add(e);
        }
        return ok();
    }
    bool byDifference(int& v) {
        Korv::UInt16 u = 0;
        filer->readUInt16(&u);
        v = u;
        return ok();
    }
    // The reference fields of an entry by data version (null when absent).
    void refs(KvDbObjectId& xrefId, KvDbHandle& ownHandle, KvDbHandle& xrefHandle, QzArray<KvDbHandle>& path) {
        if (d >= 7) {
            xrefId = soft();
            ownHandle = handle();
        }
        if (d >= 8) xrefHandle = handle();
        if (d >= 9) handles(path);
    }
};

// Data version 7 stored the block reference instead of its block: take the
// block and the reference's handle from the reference while it exists.
void blockFromReference(KvDbObjectId& xrefId, KvDbHandle& xrefHandle) {
    if (xrefId.isNull()) return;
    KvDbBlockReference* ref = nullptr;
    if (kvdbOpenObject(ref, xrefId, KvDb::kForRead) == Korv::eOk) {
        xrefHandle = ref->handle();
        xrefId = ref->blockTableRecord();
        ref->close();
    } else {
        xrefId = KvDbObjectId();
        xrefHandle = KvDbHandle();
    }
}

bool readGross(Reader& r, DwgData& e) {
    e.name = r.text();
    e.remark = r.text();
    Korv::Int8 cls = 0;
    r.filer->readInt8(&cls);
    e.areaClass = fromOemByte(cls);
    e.sign = '+';
    if (r.d >= 6) {
        Korv::Int8 sign = '+';
        r.filer->readInt8(&sign);
        e.sign = static_cast<char>(sign);
    }
    if (!r.ok()) return false;
    r.es = qelDwgInProfile(r.filer, *e.profile);
    if (!r.ok()) return false;
    e.area = r.real();
    if (r.d >= 2) e.objectId = r.soft();
    r.refs(e.xrefId, e.objectHandle, e.xrefHandle, e.xrefPath);
    if (r.d >= 3) e.story = r.text();
    if (!r.ok()) return false;
    if (r.d >= 4) {
        if (!r.ids(e.partIds)) return false;
        if (r.d >= 7) {
            if (!r.ids(e.partXrefIds) || !r.handles(e.partHandles)) return false;
        }
        if (r.d >= 8 && !r.handles(e.partXrefHandles)) return false;
        if (r.d >= 9) {
            unsigned n = 0;
            if (!r.count16(n)) return false;
            for (unsigned i = 0; i < n && r.ok(); ++i) {
                QzArray<KvDbHandle> path;
                if (!r.handles(path)) return false;
                e.partXrefPaths.Add(path);
            }
        }
        // Older versions: one null entry per part.
        const int parts = e.partIds.length();
        while (e.partXrefIds.length() < parts) e.partXrefIds.append(KvDbObjectId());
        while (e.partHandles.GetSize() < parts) e.partHandles.Add(KvDbHandle());
        while (e.partXrefHandles.GetSize() < parts) e.partXrefHandles.Add(KvDbHandle());
        while (e.partXrefPaths.GetSize() < parts) e.partXrefPaths.Add(QzArray<KvDbHandle>());
        if (r.d == 7) {
            for (int i = 0; i < e.partXrefIds.length() && i < e.partXrefHandles.GetSize(); ++i)
                blockFromReference(e.partXrefIds[i], e.partXrefHandles[i]);
        }
    }
    if (r.d == 7) blockFromReference(e.xrefId, e.xrefHandle);
    return r.ok();
}

bool readConstruction(Reader& r, DwgData& e) {
    e.name = r.text();
    e.remark = r.text();
    Korv::Int8 cls = 0;
    r.filer->readInt8(&cls);
    e.areaClass = fromOemByte(cls);
    e.objectId = r.soft();
    r.refs(e.xrefId, e.objectHandle, e.xrefHandle, e.xrefPath);
    if (!r.ok()) return false;
    r.es = qelDwgInProfile(r.filer, *e.profile);
    if (!r.ok()) return false;
    e.area = r.real();
    if (r.d >= 3) e.story = r.text();
    if (r.d == 7) blockFromReference(e.xrefId, e.xrefHandle);
    return r.ok();
}

bool readRoom(Reader& r, NfaData& e) {
    e.roomId = r.soft();
    r.refs(e.xrefId, e.roomHandle, e.xrefHandle, e.xrefPath);
    e.area = r.real();
    if (r.d == 7) blockFromReference(e.xrefId, e.xrefHandle);
    return r.ok();
}

} // namespace

Korv::ErrorStatus ZevaDbFloorArea::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    // A list longer than a 16-bit count refuses the whole record before any byte.
    bool ok = floorAreaWritable(mGFA, true) && floorAreaWritable(mCFA, false) && zq::fits16(mNFA.dwgData) &&
              zq::fits16(mNFA.extData) && zq::fits16(mHideHatches);
    for (INT_PTR i = 0; ok && i < mNFA.dwgData.GetSize(); ++i) ok = zq::fits16(mNFA.dwgData[i].xrefPath);
    for (const auto& [key, ids] : mRoomsOnCategory) ok = ok && zq::fits16(ids);
    if (!ok) {
        filer->setFilerStatus(Korv::eOutOfRange);
        return Korv::eOutOfRange;
    }
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kDataVersion); es != Korv::eOk) return es;
    const KvDbDatabase* own = database();
    const bool rules2016 = uses2016Rules();
    filer->writeHardPointerId(mStyleId);
    filer->writePoint2d(mStartPoint);
    filer->writeBoolean(false);

    filer->writeUInt16(static_cast<Korv::UInt16>(mNFA.dwgData.GetSize()));
    for (INT_PTR i = 0; i < mNFA.dwgData.GetSize(); ++i) {
        const NfaData& e = mNFA.dwgData[i];
        zq::writeOwnSoftPointer(filer, e.roomId, own);
        filer->writeSoftPointerId(e.xrefId);
        filer->writeKvDbHandle(e.roomHandle);
        filer->writeKvDbHandle(e.xrefHandle);
        zq::writeHandles16(filer, e.xrefPath);
        filer->writeDouble(e.area);
    }
    writeExt(filer, mNFA.extData, rules2016);
    filer->writeUInt16(static_cast<Korv::UInt16>(mNFA.byDifference));

    filer->writeUInt16(static_cast<Korv::UInt16>(mGFA.dwgData.GetSize()));
    for (INT_PTR i = 0; i < mGFA.dwgData.GetSize(); ++i) {
        const DwgData& e = mGFA.dwgData[i];
        filer->writeString(e.name.GetString());
        filer->writeString(e.remark.GetString());
        filer->writeInt8(oemByte(e.areaClass));
        filer->writeInt8(static_cast<Korv::Int8>(e.sign));
        if (Korv::ErrorStatus es = qelDwgOutProfile(filer, *e.profile); es != Korv::eOk) return es;
        filer->writeDouble(e.area);
        zq::writeOwnSoftPointer(filer, e.objectId, own);
        filer->writeSoftPointerId(e.xrefId);
        filer->writeKvDbHandle(e.objectHandle);
        filer->writeKvDbHandle(e.xrefHandle);
        zq::writeHandles16(filer, e.xrefPath);
        filer->writeString(e.story.GetString());
        writeFloorIds16(filer, e.partIds, own);
        writeFloorIds16(filer, e.partXrefIds, nullptr);
        zq::writeHandles16(filer, e.partHandles);
        zq::writeHandles16(filer, e.partXrefHandles);
        filer->writeUInt16(static_cast<Korv::UInt16>(e.partXrefPaths.GetSize()));
        for (INT_PTR p = 0; p < e.partXrefPaths.GetSize(); ++p) zq::writeHandles16(filer, e.partXrefPaths[p]);
    }
    writeExt(filer, mGFA.extData, rules2016);
    filer->writeUInt16(static_cast<Korv::UInt16>(mGFA.byDifference));

    filer->writeUInt16(static_cast<Korv::UInt16>(mCFA.dwgData.GetSize()));
    for (INT_PTR i = 0; i < mCFA.dwgData.GetSize(); ++i) {
        const DwgData& e = mCFA.dwgData[i];
        filer->writeString(e.name.GetString());
        filer->writeString(e.remark.GetString());
        filer->writeInt8(oemByte(e.areaClass));
        zq::writeOwnSoftPointer(filer, e.objectId, own);
        filer->writeSoftPointerId(e.xrefId);
        filer->writeKvDbHandle(e.objectHandle);
        filer->writeKvDbHandle(e.xrefHandle);
        zq::writeHandles16(filer, e.xrefPath);
        if (Korv::ErrorStatus es = qelDwgOutProfile(filer, *e.profile); es != Korv::eOk) return es;
        filer->writeDouble(e.area);
        filer->writeString(e.story.GetString());
    }
    writeExt(filer, mCFA.extData, rules2016);
    filer->writeUInt16(static_cast<Korv::UInt16>(mCFA.byDifference));

    filer->writeUInt32(static_cast<Korv::UInt32>(mRoomsOnCategory.size()));
    for (const auto& [key, ids] : mRoomsOnCategory) {
        filer->writeString(key.c_str());
        writeFloorIds16(filer, ids, own);
    }
    writeFloorIds16(filer, mHideHatches, nullptr);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbFloorArea::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kDataVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());

    Reader r{filer, version};
    KvDbHardPointerId hardStyle;
    filer->readHardPointerId(&hardStyle);
    KvDbObjectId style = hardStyle;
    KvGePoint2d start;
    filer->readPoint2d(&start);
    Korv::Boolean reserved = 0;
    filer->readBoolean(&reserved);

    FloorArea gfa, cfa;
    FloorAreaNFA nfa;
    std::map<std::wstring, KvArray<KvDbObjectId>> categories;
    KvArray<KvDbObjectId> hide;
    int rules = -1;
    unsigned n = 0;
    auto fail = [&]() {
        const Korv::ErrorStatus es = r.es != Korv::eOk ? r.es : Korv::eFileCorrupt;
        filer->setFilerStatus(es);
        return es;
    };

    if (!r.count16(n)) return fail();
    for (unsigned i = 0; i < n; ++i) {
        NfaData e;
        if (!readRoom(r, e)) return fail();
        nfa.dwgData.Add(e);
    }
    if (!r.ext(nfa.extData, rules) || !r.byDifference(nfa.byDifference)) return fail();

    if (!r.count16(n)) return fail();
    for (unsigned i = 0; i < n; ++i) {
        DwgData e;
        if (!readGross(r, e)) return fail();
        gfa.dwgData.Add(e);
    }
    if (!r.ext(gfa.extData, rules) || !r.byDifference(gfa.byDifference)) return fail();

    if (!r.count16(n)) return fail();
    for (unsigned i = 0; i < n; ++i) {
        DwgData e;
        if (!readConstruction(r, e)) return fail();
        cfa.dwgData.Add(e);
    }
    if (!r.ext(cfa.extData, rules) || !r.byDifference(cfa.byDifference)) return fail();

    if (!r.ok()) return fail();
    if (Korv::ErrorStatus es = zq::readCount32(filer, n, 3); es != Korv::eOk) {
        r.es = es;
        return fail();
    }
    for (unsigned i = 0; i < n; ++i) {
        wchar_t* raw = nullptr;
        filer->readString(&raw);
        KvArray<KvDbObjectId> ids;
        if (!r.ids(ids)) {
            delete[] raw;
            return fail();
        }
        if (raw != nullptr) categories[raw] = ids;
        delete[] raw;
    }
    if (version >= 5 && !r.ids(hide)) return fail();
    if (!r.ok()) return fail();

    // At most one list is derived from the others: the first one set wins.
    if (gfa.byDifference != 0) cfa.byDifference = nfa.byDifference = 0;
    if (cfa.byDifference != 0) nfa.byDifference = 0;

    // A missing style is left null: styleId() shows the standard style, and
    // nothing is made in another drawing (or in one being read) meanwhile.
    if (style.isNull() || !style.isValid() || style.isErased()) style = KvDbObjectId();
    // Without external entries the rule set shows in the filed classes of the entries.
    if (rules < 0 && cfa.dwgData.GetSize() > 0) rules = is2016Class(cfa.dwgData[0].areaClass) ? 1 : 0;
    if (rules < 0 && gfa.dwgData.GetSize() > 0) rules = is2016Class(gfa.dwgData[0].areaClass) ? 1 : 0;

    mStyleId = style;
    mStartPoint = start;
    mGFA = gfa;
    mCFA = cfa;
    mNFA = nfa;
    mRoomsOnCategory = std::move(categories);
    mHideHatches = hide;
    mFiledRules = rules;
    restoreXRefIds();
    if (version < 5) JnDbEntityUpdateManager::instance().append(objectId(), version);
    return filer->filerStatus();
}

void ZevaDbFloorArea::restoreXRefIds() {
    if (mGFA.dwgData.GetSize() == 0 && mCFA.dwgData.GetSize() == 0 && mNFA.dwgData.GetSize() == 0) return;
    for (INT_PTR i = 0; i < mNFA.dwgData.GetSize(); ++i) {
        NfaData& e = mNFA.dwgData[i];
        if (e.roomId.isNull() && !e.xrefId.isNull()) e.roomId = zq::resolveInXref(e.xrefId, e.roomHandle);
    }
    for (FloorArea* list : {&mGFA, &mCFA})
        for (INT_PTR i = 0; i < list->dwgData.GetSize(); ++i) {
            DwgData& e = list->dwgData[i];
            if (e.objectId.isNull() && !e.xrefId.isNull()) e.objectId = zq::resolveInXref(e.xrefId, e.objectHandle);
            if (e.partIds.length() != e.partXrefIds.length() || e.partIds.length() != e.partHandles.GetSize()) continue;
            for (int p = 0; p < e.partIds.length(); ++p)
                if (e.partIds[p].isNull() && !e.partXrefIds[p].isNull())
                    e.partIds[p] = zq::resolveInXref(e.partXrefIds[p], e.partHandles[p]);
        }
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbFloorArea::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbGeo::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbFloorArea::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbGeo::dxfOutFields(filer); });
}
