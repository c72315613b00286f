#pragma once
/// \file The record of one structural member: its style, justifications, member type, points,
/// height, offsets, roll, radius, geometry type and base curve, with the shared per-object
/// fields of `QzDbData`. The window plug-in compiles the small accessors into its own code, so
/// the field order and types are shared by both modules.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbData.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelbase/QelRmCString.h"

class KvDbCurve;
class KvDbDatabase;
class KvGeMatrix3d;
class QzDispCompCustomMemberBlockData;

class ZEVA_WINDOWDB_API QzDbStrData : public QzDbData {
public:
    // Modified bits (the multiple-selection mask uses the same bits).
    static constexpr uint64_t kStyleIdMod = 0x1;
    static constexpr uint64_t kDescriptionMod = 0x2;
    static constexpr uint64_t kStartPntMod = 0x4;
    static constexpr uint64_t kEndPntMod = 0x8;
    static constexpr uint64_t kJustCrossSectionMod = 0x100;
    static constexpr uint64_t kJustComponentsMod = 0x200;
    static constexpr uint64_t kJustificationMod = 0x400;
    static constexpr uint64_t kTypeMod = 0x800;
    static constexpr uint64_t kHeightMod = 0x1000;
    static constexpr uint64_t kStartOffsetMod = 0x2000;
    static constexpr uint64_t kEndOffsetMod = 0x4000;
    static constexpr uint64_t kRollMod = 0x8000;
    static constexpr uint64_t kRadiusMod = 0x10000;
    /// The geometry type: 0 straight, 1 along an arc, 2 along a polyline.
    enum GeomType : int { kStraight = 0, kArc = 1, kPolyline = 2 };

    QzDbStrData();
    QzDbStrData(const QzDbStrData& other);
    QzDbStrData& operator=(const QzDbStrData& other);
    ~QzDbStrData() override;

    /// Sets (never clears) the multiple-selection bit of every compared field that differs:
    /// style, description and the four enumerations exactly, the offsets and radius beyond
    /// 1e-6; the points, height and roll are not compared.
    virtual void compare(const QzDbStrData& other);
    /// Changes nothing: 0.
    [[nodiscard]] virtual Korv::ErrorStatus setToStandard(KvDbDatabase* drawing);
    /// Appends a record per user block of the drawing (the working one for null), with the
    /// drawing's defaults and the block; the number of records `out` then holds, 0 (and `out`
    /// unchanged) without blocks. The caller owns the new records.
    virtual int getCustomBlocksArray(QzArray<QzDispCompCustomMemberBlockData*>& out, KvDbDatabase* drawing);

    /// Style, description, the enumerations and the geometry type equal, the points within the
    /// host's tolerance, height, offsets, roll and radius within 1e-6 (base fields and the
    /// base curve are not compared).
    bool operator==(const QzDbStrData& other) const;
    bool operator!=(const QzDbStrData& other) const { return !(*this == other); }

    const KvDbObjectId& styleId() const { return mStyleId; }
    const QelRmCString& description() const { return mDescription; }
    const int& justCrossSection() const { return mJustCrossSection; }
    const int& justComponents() const { return mJustComponents; }
    const int& justification() const { return mJustification; }
    const int& type() const { return mType; }
    const KvGePoint3d& startPnt() const { return mStartPnt; }
    const KvGePoint3d& endPnt() const { return mEndPnt; }
    const double& height() const { return mHeight; }
    const double& startOffset() const { return mStartOffset; }
    const double& endOffset() const { return mEndOffset; }
    const double& roll() const { return mRoll; }
    const double& rotation() const { return mRoll; }
    const double& radius() const { return mRadius; }
    const int& geomType() const { return mGeomType; }
    const KvDbCurve* baseCurve() const { return mBaseCurve; }

    void setStyleId(const KvDbObjectId& id) { mStyleId = id, modifyState(kStyleIdMod, true); }
    void setDescription(const QelRmCString& text) { mDescription = text, modifyState(kDescriptionMod, true); }
    void setJustCrossSection(const int& v) { mJustCrossSection = v, modifyState(kJustCrossSectionMod, true); }
    void setJustComponents(const int& v) { mJustComponents = v, modifyState(kJustComponentsMod, true); }
    void setJustification(const int& v) { mJustification = v, modifyState(kJustificationMod, true); }
    void setType(const int& v) { mType = v, modifyState(kTypeMod, true); }
    void setStartPnt(const KvGePoint3d& p) { mStartPnt = p, modifyState(kStartPntMod, true); }
    void setEndPnt(const KvGePoint3d& p) { mEndPnt = p, modifyState(kEndPntMod, true); }
    void setHeight(const double& v) { mHeight = v, modifyState(kHeightMod, true); }
    void setStartOffset(const double& v) { mStartOffset = v, modifyState(kStartOffsetMod, true); }
    void setEndOffset(const double& v) { mEndOffset = v, modifyState(kEndOffsetMod, true); }
    void setRoll(const double& v) { mRoll = v, modifyState(kRollMod, true); }
    void setRotation(const double& v) { setRoll(v); }
    void setRadius(const double& v) { mRadius = v, modifyState(kRadiusMod, true); }
    void setGeomType(const int& v) { mGeomType = v; }
    /// Keeps a private copy of the curve (none for null, or when the copy is no curve).
    void setBaseCurve(const KvDbCurve* curve);
    /// Transforms the held curve; nothing without one.
    void transformBaseCurve(const KvGeMatrix3d& m);

private:
    int mJustCrossSection = 0;
    int mJustComponents = 0;
    int mJustification = 5;
    int mType = 0;
    KvDbObjectId mStyleId;
    QelRmCString mDescription;
    KvGePoint3d mStartPnt;
    KvGePoint3d mEndPnt;
    double mHeight = 0.0;
    double mStartOffset = 0.0;
    double mEndOffset = 0.0;
    double mRoll = 0.0;
    double mRadius = 0.0;
    int mGeomType = kStraight;
    KvDbCurve* mBaseCurve = nullptr;
};
