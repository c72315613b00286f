#pragma once
/// \file The contour segment: a ring segment that remembers the object it came from
/// (also inside external references), and the ring helpers shared by the contour code.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "qelprofile/QelGeSegment2d.h"

class QelGeRing;

class ZEVA_QNTDB_API ZevaGeSegment2d : public QelGeSegment2d, public KvRxObject {
public:
    ZQ_DECLARE_MEMBERS(ZevaGeSegment2d);
    /// The filed format of the segment's own data.
    static constexpr short kOwnVersion = 4;
    static constexpr short kBirthVersion = 20;

    ZevaGeSegment2d(double height, KvDbObjectId crtId);
    ZevaGeSegment2d(const ZevaGeSegment2d& other);
    ZevaGeSegment2d& operator=(const ZevaGeSegment2d& other);
    ~ZevaGeSegment2d() override;

    ZevaGeSegment2d* clone() const override { return new ZevaGeSegment2d(*this); }
    /// The curve; the own fields too when `other` is a contour segment.
    void copyFrom(const QelGeSegment2d& other) override;
    /// The same through the run-time protocol: always eOk (a plain segment gives its
    /// curve only; another class changes nothing).
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    const wchar_t* filingClassName() const override { return L"ZevaGeSegment2d"; }

    short QelBirthVersion() const { return kBirthVersion; }
    short QelCurrentVersion() const { return zq::kFrameworkVersion; }

    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;

    double height() const { return mHeight; }
    void setHeight(double v) { mHeight = v; }
    KvDbObjectId crtId() const { return mCrtId; }
    void setCrtId(KvDbObjectId v) { mCrtId = v; }
    KvDbObjectId xRefId() const { return mXRefId; }
    void setXRefId(KvDbObjectId v) { mXRefId = v; }
    const KvDbHandle& handle() const { return mHandle; }
    void setHandle(const KvDbHandle& v) { mHandle = v; }
    const KvDbHandle& xRefHandle() const { return mXRefHandle; }
    void setXRefHandle(const KvDbHandle& v) { mXRefHandle = v; }
    const QzArray<KvDbHandle>& refPath() const { return mRefPath; }
    void setRefPath(const QzArray<KvDbHandle>& v) { mRefPath = v; }

    /// Finds the creating object again after external references changed; a segment
    /// whose object is gone keeps its geometry with every reference cleared; while
    /// the reference is unloaded or unreachable the references stay.
    void updateXRefIds();

private:
    void copyOwn(const ZevaGeSegment2d& other);

    double mHeight = 0.0;
    KvDbObjectId mCrtId;
    KvDbObjectId mXRefId;
    KvDbHandle mHandle;
    KvDbHandle mXRefHandle;
    QzArray<KvDbHandle> mRefPath;
};

/// Start of segment 0; the origin for a ring without segments.
ZEVA_QNTDB_API KvGePoint2d ringStartPoint(const QelGeRing& ring);
/// End of the last segment; the origin for a ring without segments.
ZEVA_QNTDB_API KvGePoint2d ringEndPoint(const QelGeRing& ring);
/// Start and end meet under the global tolerance; false without segments.
ZEVA_QNTDB_API bool isClosed(const QelGeRing& ring);
ZEVA_QNTDB_API bool isLineSegment(const QelGeSegment2d& seg);
/// Exactly two segments, both lines (out along a line and back).
ZEVA_QNTDB_API bool isTwoLineRing(const QelGeRing& ring);
/// At least two segments, not a two-line ring, valid, closed, not self-intersecting.
ZEVA_QNTDB_API bool isPolygonRing(const QelGeRing& ring);
