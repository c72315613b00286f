/// \file The room group's copies and filing: every data version is read, a
/// record is written only when its lists fit their 16-bit counts, and a record
/// is taken over only when it was read whole.
#include <limits>

#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "core/ZevaQntFilingSupport.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvwin/files.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeProfileFiling.h"

using SubRoom = JnDbAreaRoomGroupData::SubRoom;
using FreeAttr = JnDbAreaRoomData::FreeAttr;

Korv::ErrorStatus ZevaDbRoomGroup::copyFrom(const KvRxObject* other) {
    assertWriteEnabled();
    const ZevaDbRoomGroup* src = cast(other);
    if (src == nullptr) return Korv::eBadInput;
    if (Korv::ErrorStatus es = QelDbGeo::copyFrom(other); es != Korv::eOk) return es;
    mStyleId = src->mStyleId.isNull() ? KvDbObjectId() : src->styleId();
    mStartPoint = src->mStartPoint;
    mLevel = src->mLevel;
    mNumber = src->mNumber;
    mDescription = src->mDescription;
    mIsGlobalReduction = src->mIsGlobalReduction;
    mGlobalReduction = src->mGlobalReduction;
    mFreeAttributes = src->mFreeAttributes;
    mSubRooms = src->mSubRooms;
    mArea = src->mArea;
    mLivingArea = src->mLivingArea;
    mUnfinishedArea = src->mUnfinishedArea;
    mParents = src->mParents;
    mPerimeter = src->mPerimeter;
    mDefRotation = src->mDefRotation;
    return Korv::eOk;
}

namespace {

bool groupWritable(const QzArray<FreeAttr>& attrs, const QzArray<SubRoom>& members) {
    if (static_cast<size_t>(attrs.GetSize()) > zq::kMax16 || static_cast<size_t>(members.GetSize()) > zq::kMax16)
        return false;
    for (INT_PTR i = 0; i < attrs.GetSize(); ++i)
        if (attrs[i].kind < 0 || attrs[i].kind > 0xFF || attrs[i].index < 0 || attrs[i].index > 0xFFFF) return false;
    for (INT_PTR i = 0; i < members.GetSize(); ++i)
        if (static_cast<size_t>(members[i].refPath.GetSize()) > zq::kMax16) return false;
    return true;
}

// A stored file path that names no drawing file (nothing there, or a folder): the member
// is not found.
bool fileMissing(const CString& path) {
    struct _stat64 st;
    return _wstat64(path.GetString(), &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG;
}
} // namespace

Korv::ErrorStatus ZevaDbRoomGroup::dwgOutFields(KvDbDwgFiler* filer) const {
    assertReadEnabled();
    if (!groupWritable(mFreeAttributes, mSubRooms)) {
        filer->setFilerStatus(Korv::eOutOfRange);
        return Korv::eOutOfRange;
    }
    if (Korv::ErrorStatus es = QelDbGeo::dwgOutFields(filer); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = zq::writeVersions(filer, kDataVersion); es != Korv::eOk) return es;
    const KvDbDatabase* own = database();
    filer->writeHardPointerId(mStyleId);
    filer->writePoint2d(mStartPoint);
    filer->writeString(mLevel.c_str());
    filer->writeString(mNumber.GetString());
    filer->writeString(mDescription.GetString());
    filer->writeDouble(mGlobalReduction);
    filer->writeBoolean(mIsGlobalReduction);
    filer->writeDouble(mArea);
    filer->writeDouble(mLivingArea);
    filer->writeUInt16(mParents);
    filer->writeDouble(mUnfinishedArea);
    filer->writeDouble(mPerimeter);
    filer->writeBoolean(false);
    filer->writeUInt16(static_cast<Korv::UInt16>(mFreeAttributes.GetSize()));
    for (INT_PTR i = 0; i < mFreeAttributes.GetSize(); ++i) {
        const FreeAttr& a = mFreeAttributes[i];
        filer->writeString(a.name.GetString());
        filer->writeString(a.value.GetString());
        filer->writeUInt8(static_cast<Korv::UInt8>(a.kind));
        filer->writeUInt16(static_cast<Korv::UInt16>(a.index));
    }
    filer->writeUInt16(static_cast<Korv::UInt16>(mSubRooms.GetSize()));
    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        const SubRoom& m = mSubRooms[i];
        const bool ownRoom = m.xrefName.IsEmpty() && !m.roomId.isNull();
        filer->writeKvDbHandle(ownRoom ? m.roomId.handle() : m.handle);
        filer->writeHardPointerId(m.roomId.isNull() || m.roomId.database() != own ? KvDbObjectId() : m.roomId);
        filer->writeString(m.xrefName.GetString());
        filer->writeString(m.number.GetString());
        filer->writeDouble(m.area);
        filer->writeHardPointerId(m.xrefId);
        filer->writeKvDbHandle(m.xrefHandle);
        zq::writeHandles16(filer, m.refPath);
    }
    filer->writeSoftPointerId(mTempId);
    filer->writeDouble(mDefRotation);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaDbRoomGroup::dwgInFields(KvDbDwgFiler* filer) {
    assertWriteEnabled();
    if (Korv::ErrorStatus es = QelDbGeo::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, d = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, d, kDataVersion); es != Korv::eOk) return es;
    ZevaDbVarsAreasQuantities::migrateVars(database());

    auto text = [filer]() {
        std::wstring s;
        filer->readString(s);
        return s;
    };
    auto real = [filer]() {
        double v = 0.0;
        filer->readDouble(&v);
        return v;
    };
    auto fail = [filer]() {
        Korv::ErrorStatus es = filer->filerStatus();
        if (es == Korv::eOk) es = Korv::eFileCorrupt;
        filer->setFilerStatus(es);
        return es;
    };

    if (d < 3) {
        QelGeProfile dropped;
        if (qelDwgInProfile(filer, dropped) != Korv::eOk) return fail();
    }
    KvDbHardPointerId hardStyle;
    filer->readHardPointerId(&hardStyle);
    KvDbObjectId style = hardStyle;
    KvGePoint2d start;
    filer->readPoint2d(&start);
    const std::wstring level = text();
    const QelRmCString number = text().c_str(), description = text().c_str();
    double reduction = 0.0;
    if (d >= 11) {
        reduction = real();
    } else {
        Korv::UInt16 whole = 0;
        filer->readUInt16(&whole);
        reduction = whole;
    }
    Korv::Boolean isReduction = 0;
    filer->readBoolean(&isReduction);
    if (d < 3) {
        KvGeVector2d dropped;
        filer->readVector2d(&dropped);
    }
    const double area = real();
    double living = 0.0;
    Korv::UInt16 parents = 0;
    if (d >= 2) {
        living = real();
        filer->readUInt16(&parents);
    }
    const double unfinished = d >= 4 ? real() : 0.0;
    const double perimeter = real();
    Korv::Boolean reserved = 0;
    filer->readBoolean(&reserved);
    if (filer->filerStatus() != Korv::eOk) return fail();

    QzArray<FreeAttr> attrs;
    unsigned n = 0;
    if (zq::readCount16(filer, n, 3) != Korv::eOk) return fail();
    for (unsigned i = 0; i < n; ++i) {
        FreeAttr a;
        a.name = text().c_str();
        a.value = text().c_str();
        if (d >= 5) {
            Korv::UInt8 kind = 0;
            filer->readUInt8(&kind);
            a.kind = kind;
        }
        if (d >= 7) {
            Korv::UInt16 index = 0;
            filer->readUInt16(&index);
            a.index = index;
        }
        if (filer->filerStatus() != Korv::eOk) return fail();
        attrs.Add(a);
    }
    QzArray<SubRoom> members;
    if (zq::readCount16(filer, n, 3) != Korv::eOk) return fail();
    for (unsigned i = 0; i < n; ++i) {
        SubRoom m;
        filer->readKvDbHandle(&m.handle);
        if (d >= 3) {
            KvDbHardPointerId id;
            filer->readHardPointerId(&id);
            m.roomId = id;
        }
        m.xrefName = text().c_str();
        if (d >= 4) m.number = text().c_str();
        m.area = real();
        if (d >= 8) {
            KvDbHardPointerId id;
            filer->readHardPointerId(&id);
            m.xrefId = id;
        }
        if (d >= 9) filer->readKvDbHandle(&m.xrefHandle);
        if (d >= 10 && zq::readHandles16(filer, m.refPath) != Korv::eOk) return fail();
        if (filer->filerStatus() != Korv::eOk) return fail();
        if (d == 8 && !m.xrefId.isNull()) {
            // Data version 8 stored the block reference instead of its block.
            KvDbBlockReference* ref = nullptr;
            if (kvdbOpenObject(ref, m.xrefId, KvDb::kForRead) == Korv::eOk) {
                m.xrefHandle = ref->handle();
                m.xrefId = ref->blockTableRecord();
                ref->close();
            } else {
                m.xrefId = KvDbObjectId();
                m.xrefHandle = KvDbHandle();
            }
        }
        if (!m.xrefName.IsEmpty() && fileMissing(m.xrefName)) m.xrefMissing = true;
        members.Add(m);
    }
    KvDbObjectId tempId;
    KvDbHandle drag(0x21);
    if (d >= 3) {
        KvDbSoftPointerId id;
        filer->readSoftPointerId(&id);
        tempId = id;
    } else {
        filer->readKvDbHandle(&drag);
    }
    const double rotation = d >= 6 ? real() : 0.0;
    if (filer->filerStatus() != Korv::eOk) return fail();

    // A missing style is left null: styleId() shows the standard style, and
    // nothing is made in another drawing (or in one being read) meanwhile.
    if (style.isNull() || !style.isValid() || style.isErased()) style = KvDbObjectId();
    mStyleId = style;
    mStartPoint = start;
    mNumber = number;
    mDescription = description;
    mGlobalReduction = reduction;
    mIsGlobalReduction = isReduction != 0;
    mArea = area;
    mLivingArea = living;
    mParents = parents;
    mUnfinishedArea = unfinished;
    mPerimeter = perimeter;
    mFreeAttributes = attrs;
    mSubRooms = members;
    mTempId = tempId;
    mAcceptDragFrom = drag;
    mDefRotation = rotation;
    mLevel = level;
    if (mLevel.empty()) mLevel = JnDbAreaStoryManager::instance().levelOrOwnStory(this, L"");
    relinkStyledAttributes();

    // Members inside external references get their ids back while the reference is resolved.
    for (INT_PTR i = 0; i < mSubRooms.GetSize(); ++i) {
        SubRoom& m = mSubRooms[i];
        if (m.roomId.isNull() && !m.xrefId.isNull()) m.roomId = zq::resolveInXref(m.xrefId, m.handle);
    }
    if (d < 4) {
        updateData();
        JnDbEntityUpdateManager::instance().append(objectId(), d);
    }
    return filer->filerStatus();
}

// Attributes whose value the group keeps (kind 2) follow their style's
// definitions again, as the style may have changed since the group was filed.
void ZevaDbRoomGroup::relinkStyledAttributes() {
    bool styled = false;
    for (INT_PTR i = 0; i < mFreeAttributes.GetSize() && !styled; ++i)
        styled = mFreeAttributes[i].kind == FreeAttr::kStyleAttribute;
    ZevaDbAreaRoomGroupStyle* style = nullptr;
    if (!styled || mStyleId.isNull() || ZevaDbAreaRoomGroupStyle::open(style, mStyleId, KvDb::kForRead) != Korv::eOk)
        return;
    JnDbAreaRoomGroupStyleData data;
    const Korv::ErrorStatus es = JnDbAreaRoomGroupManager::instance().getStyleData(style, data);
    style->close();
    if (es == Korv::eOk) zq::relinkStyledAttributes(mFreeAttributes, data.freeAttributes);
}

// No DXF groups of its own: the object travels in a DXF file with its filed data.
Korv::ErrorStatus ZevaDbRoomGroup::dxfInFields(KvDbDxfFiler* filer) {
    return zq::dxfInThroughBase(filer, [&] { return QelDbGeo::dxfInFields(filer); });
}

Korv::ErrorStatus ZevaDbRoomGroup::dxfOutFields(KvDbDxfFiler* filer) const {
    return zq::dxfOutThroughBase(filer, [&] { return QelDbGeo::dxfOutFields(filer); });
}
