// DWG filing of segments, rings and profiles.
#include "qelprofile/QelGeProfileFiling.h"

#include <cmath>
#include <memory>
#include <string>

#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "kvrx/KvRxObject.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qelprofile/QelGeSegment2d.h"

namespace {
// Kind byte of a filed segment: the same bits as the segment's kind (bit 0 line,
// bit 1 arc); 0 for a segment without curve.
constexpr Korv::UInt8 kFiledEmpty = 0;
constexpr Korv::UInt8 kFiledLine = 1;
constexpr Korv::UInt8 kFiledArc = 2;
// The least a filed segment takes: its class name's length and its kind byte.
constexpr uint64_t kMinSegmentBytes = 3;
constexpr uint64_t kMinRingBytes = 8;

bool finite(const KvGePoint2d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
} // namespace

Korv::ErrorStatus QelGeSegment2d::dwgOutFields(KvDbDwgFiler* filer) const {
    if (filer == nullptr) return Korv::eNullPointer;
    const Korv::UInt8 kind = isEmpty() ? kFiledEmpty : (isArc() ? kFiledArc : kFiledLine);
    filer->writeUInt8(kind);
    if (kind != kFiledEmpty) {
        filer->writePoint2d(startPoint());
        filer->writePoint2d(endPoint());
        filer->writeDouble(bulge());
    }
    return filer->filerStatus();
}

Korv::ErrorStatus QelGeSegment2d::dwgInFields(KvDbDwgFiler* filer) {
    if (filer == nullptr) return Korv::eNullPointer;
    Korv::UInt8 kind = kFiledEmpty;
    filer->readUInt8(&kind);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (kind == kFiledEmpty) {
        setCurve(nullptr);
        return Korv::eOk;
    }
    KvGePoint2d start, end;
    double bulge = 0;
    filer->readPoint2d(&start);
    filer->readPoint2d(&end);
    filer->readDouble(&bulge);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    // Damaged numbers or an arc without extent are refused rather than built.
    const bool arcOk = kind != kFiledArc || (std::isfinite(bulge) && bulge != 0.0 && !start.isEqualTo(end));
    if ((kind != kFiledLine && kind != kFiledArc) || !finite(start) || !finite(end) || !arcOk) {
        filer->setFilerStatus(Korv::eFileCorrupt);
        return Korv::eFileCorrupt;
    }
    QelGeSegment2d made(start, end, kind == kFiledArc ? bulge : 0.0);
    setCurve(made.releaseCurve());
    return Korv::eOk;
}

QelGeSegment2d* qelCreateSegment(const wchar_t* className) {
    if (className == nullptr) return nullptr;
    if (std::wstring(className) == L"QelGeSegment2d") return new QelGeSegment2d();
    const KvRxClass* cls = kvrxFindKvRxClass(className);
    KvRxObject* obj = cls != nullptr ? cls->create() : nullptr;
    if (obj == nullptr) return nullptr;
    auto* seg = dynamic_cast<QelGeSegment2d*>(obj);
    if (seg == nullptr) delete obj;
    return seg;
}

Korv::ErrorStatus qelDwgOutRing(KvDbDwgFiler* filer, const QelGeRing& ring) {
    if (filer == nullptr) return Korv::eNullPointer;
    filer->writeInt32(ring.id());
    filer->writeUInt32(static_cast<Korv::UInt32>(ring.numSegments()));
    for (int i = 0; i < ring.numSegments(); ++i) {
        const QelGeSegment2d* s = ring.segmentAt(i);
        filer->writeString(s->filingClassName());
        if (Korv::ErrorStatus es = s->dwgOutFields(filer); es != Korv::eOk) return es;
    }
    return filer->filerStatus();
}

Korv::ErrorStatus qelDwgInRing(KvDbDwgFiler* filer, QelGeRing& ring) {
    if (filer == nullptr) return Korv::eNullPointer;
    ring.removeAllSegments();
    Korv::Int32 id = 0;
    Korv::UInt32 n = 0;
    filer->readInt32(&id);
    filer->readUInt32(&n);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, n, kMinSegmentBytes); es != Korv::eOk) return es;
    QelGeRing read;
    read.setId(id);
    for (Korv::UInt32 i = 0; i < n; ++i) {
        std::wstring name;
        filer->readString(name);
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        std::unique_ptr<QelGeSegment2d> seg(qelCreateSegment(name.c_str()));
        if (!seg) {
            // A segment class nobody registered: its data cannot be skipped.
            filer->setFilerStatus(Korv::eFileCorrupt);
            return Korv::eFileCorrupt;
        }
        if (Korv::ErrorStatus es = seg->dwgInFields(filer); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = read.appendSegment(seg.release()); es != Korv::eOk) return es;
    }
    ring = read;
    return Korv::eOk;
}

Korv::ErrorStatus qelDwgOutProfile(KvDbDwgFiler* filer, const QelGeProfile& profile) {
    if (filer == nullptr) return Korv::eNullPointer;
    filer->writeUInt32(static_cast<Korv::UInt32>(profile.numRings()));
    for (int i = 0; i < profile.numRings(); ++i)
        if (Korv::ErrorStatus es = qelDwgOutRing(filer, *profile.ringAt(i)); es != Korv::eOk) return es;
    return filer->filerStatus();
}

Korv::ErrorStatus qelDwgInProfile(KvDbDwgFiler* filer, QelGeProfile& profile) {
    if (filer == nullptr) return Korv::eNullPointer;
    profile.removeAllRings();
    Korv::UInt32 n = 0;
    filer->readUInt32(&n);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, n, kMinRingBytes); es != Korv::eOk) return es;
    QelGeProfile read;
    for (Korv::UInt32 i = 0; i < n; ++i) {
        auto ring = std::make_unique<QelGeRing>();
        if (Korv::ErrorStatus es = qelDwgInRing(filer, *ring); es != Korv::eOk) return es;
        if (Korv::ErrorStatus es = read.appendRing(ring.release()); es != Korv::eOk) return es;
    }
    profile = read;
    return Korv::eOk;
}
