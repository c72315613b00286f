/// \file The contour segment, its filing and the ring helpers.
#include "ZevaQuantitiesDb/ZevaGeSegment2d.h"
#include "core/ZevaQntXRefPair.h"

#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelprofile/QelGeRing.h"

ZQ_DEFINE_PLAIN(ZevaGeSegment2d, L"QelGeSegment2d", 0.0, KvDbObjectId())

ZevaGeSegment2d::ZevaGeSegment2d(double height, KvDbObjectId crtId) : mHeight(height), mCrtId(crtId) {}
ZevaGeSegment2d::ZevaGeSegment2d(const ZevaGeSegment2d& other) : QelGeSegment2d(other), KvRxObject() { copyOwn(other); }
ZevaGeSegment2d& ZevaGeSegment2d::operator=(const ZevaGeSegment2d& other) {
    if (this != &other) copyFrom(static_cast<const QelGeSegment2d&>(other));
    return *this;
}
ZevaGeSegment2d::~ZevaGeSegment2d() = default;

void ZevaGeSegment2d::copyOwn(const ZevaGeSegment2d& o) {
    mHeight = o.mHeight;
    mCrtId = o.mCrtId;
    mXRefId = o.mXRefId;
    mHandle = o.mHandle;
    mXRefHandle = o.mXRefHandle;
    mRefPath = o.mRefPath;
}

void ZevaGeSegment2d::copyFrom(const QelGeSegment2d& other) {
    if (this == &other) return;
    QelGeSegment2d::copyFrom(other);
    if (auto* seg = dynamic_cast<const ZevaGeSegment2d*>(&other)) copyOwn(*seg);
}

Korv::ErrorStatus ZevaGeSegment2d::copyFrom(const KvRxObject* other) {
    if (auto* seg = dynamic_cast<const QelGeSegment2d*>(other)) copyFrom(*seg);
    return Korv::eOk;
}

Korv::ErrorStatus ZevaGeSegment2d::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelGeSegment2d::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(zq::kFrameworkVersion);
    if (Korv::ErrorStatus es = filer->writeInt16(kOwnVersion); es != Korv::eOk) return es;
    filer->writeDouble(mHeight);
    // An object of an attached drawing is found again from its reference and handle;
    // its identifier of this session is not filed.
    KvDbDatabase* working = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    const bool foreign = !mCrtId.isNull() && mCrtId.database() != working;
    filer->writeSoftPointerId(foreign && !mXRefId.isNull() && !mHandle.isNull() ? KvDbObjectId() : mCrtId);
    filer->writeSoftPointerId(mXRefId);
    filer->writeKvDbHandle(mHandle);
    filer->writeKvDbHandle(mXRefHandle);
    filer->writeUInt32(static_cast<Korv::UInt32>(mRefPath.GetSize()));
    for (INT_PTR i = 0; i < mRefPath.GetSize(); ++i) filer->writeKvDbHandle(mRefPath[i]);
    return filer->filerStatus();
}

Korv::ErrorStatus ZevaGeSegment2d::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelGeSegment2d::dwgInFields(filer); es != Korv::eOk) return es;
    short framework = 0, version = 0;
    if (Korv::ErrorStatus es = zq::readVersions(filer, framework, version, kOwnVersion); es != Korv::eOk) return es;
    KvDbSoftPointerId crt, xref;
    filer->readDouble(&mHeight);
    filer->readSoftPointerId(&crt);
    mCrtId = crt;
    mXRefId = KvDbObjectId();
    mHandle = KvDbHandle();
    mXRefHandle = KvDbHandle();
    if (version >= 2) {
        filer->readSoftPointerId(&xref);
        mXRefId = xref;
        filer->readKvDbHandle(&mHandle);
    }
    if (version >= 3) {
        filer->readKvDbHandle(&mXRefHandle);
    } else if (!mXRefId.isNull()) {
        // Older segments kept the insert itself: take its block and its handle.
        KvDbBlockReference* insert = nullptr;
        if (kvdbOpenObject(insert, mXRefId, KvDb::kForRead) == Korv::eOk) {
            mXRefId = insert->blockTableRecord();
            mXRefHandle = insert->objectId().handle();
            insert->close();
        } else {
            mXRefId = KvDbObjectId();
        }
    }
    mRefPath.RemoveAll();
    if (version >= 4) {
        unsigned n = 0;
        if (Korv::ErrorStatus es = zq::readCount32(filer, n, 2); es != Korv::eOk) return es;
        for (unsigned i = 0; i < n; ++i) {
            KvDbHandle h;
            filer->readKvDbHandle(&h);
            mRefPath.Add(h);
        }
    }
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (mCrtId.isNull() && !mXRefId.isNull()) mCrtId = zq::resolveInXref(mXRefId, mHandle);
    return filer->filerStatus();
}

void ZevaGeSegment2d::updateXRefIds() {
    if (mXRefId.isNull()) return;
    // An unloaded or unreachable reference keeps the segment's references, so that
    // they resolve again once the reference is back.
    KvDbObjectId candidate;
    switch (zq::resolveXRefPair(mXRefId, mHandle, mXRefHandle, nullptr, candidate)) {
    case zq::XRefPairState::kResolved: mCrtId = candidate; break;
    case zq::XRefPairState::kUnavailable: break;
    case zq::XRefPairState::kGone:
        mCrtId = KvDbObjectId();
        mXRefId = KvDbObjectId();
        mHandle = KvDbHandle();
        mXRefHandle = KvDbHandle();
        break;
    }
}

// ---- ring helpers ----

KvGePoint2d ringStartPoint(const QelGeRing& ring) {
    return ring.numSegments() > 0 ? ring.segmentAt(0)->startPoint() : KvGePoint2d();
}

KvGePoint2d ringEndPoint(const QelGeRing& ring) {
    return ring.numSegments() > 0 ? ring.segmentAt(ring.numSegments() - 1)->endPoint() : KvGePoint2d();
}

bool isClosed(const QelGeRing& ring) {
    return ring.numSegments() > 0 && ringStartPoint(ring).isEqualTo(ringEndPoint(ring), KvGeContext::gTol);
}

bool isLineSegment(const QelGeSegment2d& seg) { return seg.isLine(); }

bool isTwoLineRing(const QelGeRing& ring) {
    return ring.numSegments() == 2 && isLineSegment(*ring.segmentAt(0)) && isLineSegment(*ring.segmentAt(1));
}

bool isPolygonRing(const QelGeRing& ring) {
    return ring.numSegments() >= 2 && !isTwoLineRing(ring) && ring.isValid() && isClosed(ring) &&
           !ring.isSelfIntersecting();
}
