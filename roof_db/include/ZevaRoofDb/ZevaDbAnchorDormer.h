#pragma once
/// \file The anchors that keep a dormer on its master roof (a roof, a roof slab or a composite
/// roof) and the anchors that keep the dormer's roof and walls on the dormer.
///
/// A dormer anchor glues the dormer to one face of its host: whenever the framework asks for the
/// dormer's placement, the anchor finds the face under the dormer, takes the dormer's axes from
/// it (x along the face's eave, y up the slope) and places the dormer at the face's anchor point
/// plus the dormer's offset. The running command tells whether a move, copy, mirror, scale or
/// rotation of the dormer changes its offset on the roof or only follows the roof.
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbAnchorEntToLayoutNode.h"
#include "qelbase/QelDbAnchor.h"
#include "qelprofile/QelGeProfile.h"

class QelDbGeo;

/// The dormer's offset from the anchor point (filed) and its accessors, in each dormer anchor.
#define ZR_DORMER_ANCHOR_OFFSET                                                                                        \
    KvGeVector3d offset() const {                                                                                      \
        assertReadEnabled();                                                                                           \
        return mState.offset;                                                                                          \
    }                                                                                                                  \
    void setOffset(const KvGeVector3d& offset) {                                                                       \
        assertWriteEnabled();                                                                                          \
        mState.offset = offset;                                                                                        \
    }                                                                                                                  \
    /* The whole placement on the roof (face, anchor point, axes, offset), to take back an edit; */                    \
    /* the command's marks go. */                                                                                      \
    ZevaDormerAnchorState placementState() const {                                                                     \
        assertReadEnabled();                                                                                           \
        return mState;                                                                                                 \
    }                                                                                                                  \
    void restorePlacementState(const ZevaDormerAnchorState& state) {                                                   \
        assertWriteEnabled();                                                                                          \
        mState = state;                                                                                                \
        mState.movedAlone = mState.mirrored = mState.copiedAlone = mState.keepOffset = false;                          \
        mState.scaledAlone = false;                                                                                    \
        mState.lastTranslation = KvGeVector3d();                                                                       \
    }

/// What a dormer anchor keeps of its last face evaluation and of the running command, shared
/// by the three dormer anchors (only faceIndex, offset, roofMode and slabRotation are filed).
struct ZEVA_ROOFDB_API ZevaDormerAnchorState {
    Korv::Int16 faceIndex = -1;
    KvGePoint3d anchorPoint;
    KvGeVector3d edgeDirection, slopeDirection, offset, lastOffset, faceNormal, lastTranslation;
    bool movedAlone = false, mirrored = false, copiedAlone = false, keepOffset = false;
    bool recomputeOffset = true;
    // Scaled by SCALE without its roof: it stands where the scaling put it in plan, at the
    // insertion height it has there (until it is placed).
    bool scaledAlone = false;
    // Left where the command put it with no face of its roof under it (until it is placed on a
    // face again): an edit of the dormer alone that ends so did not fit.
    bool standsOnNoFace = false;
};

/// A dormer on a host roof.
class ZEVA_ROOFDB_API ZevaDbAnchorDormerToRoof : public QelDbAnchorToRef {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorDormerToRoof);
    static constexpr short kVersion = 2;
    ZevaDbAnchorDormerToRoof();
    ~ZevaDbAnchorDormerToRoof() override;

    /// 2 for a host that is not exactly a roof; otherwise the face outlines are taken from it
    /// and the anchor point is the roof's location.
    [[nodiscard]] Korv::ErrorStatus initialize(const QelDbGeo* host);
    /// The plan outlines of the roof's sloped faces, each ring carrying its face number as its
    /// identifier; horizontal faces and invalid rings are left out. Empty for another host.
    static void faceProfiles(const QelDbGeo* host, QelGeProfile& profile);
    /// How far the anchor point is raised for the roof's thickness on a face whose downward
    /// normal is `down`: the thickness over the sine of its angle to Z; 0 on a horizontal face.
    static double thicknessLift(double thickness, const KvGeVector3d& down);
    ZR_DORMER_ANCHOR_OFFSET
    /// The state of the last placement (read only; for the framework's diagnostics and tests).
    const ZevaDormerAnchorState& state() const { return mState; }
    int roofMode() const { return mRoofMode; }
    int modeChangeCount() const { return mModeChangeCount; }
    const wchar_t* displayName() const { return L"DormerToRoof Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus getReferencedObjects(KvDbObjectIdArray& ids) const override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info) override;
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p, QelEcsData& ecs) override;
    /// Turns the dormer by `angle` (radians), the offsets about Z with it.
    [[nodiscard]] Korv::ErrorStatus setRotation(double angle, QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus setEcs(const KvGeMatrix3d& m, QelEcsData& ecs) override;
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) override;

protected:
    /// The placement search: the face under `point` becomes the anchor's face and is evaluated.
    bool setParams(const QelDbGeo* host, const KvGePoint3d& point, const QelEcsData& ecs);
    /// The face evaluation of `faceIndex`: anchor point, axes, and (when allowed and asked for)
    /// the offset of `point` from the anchor point.
    bool updateParams(const QelDbGeo* host, const QelEcsData& ecs, bool recompute, KvGePoint3d point);

private:
    ZevaDormerAnchorState mState;
    int mRoofMode = 0;
    int mModeChangeCount = 0;
    QelGeProfile mFaceProfiles;
};

/// A dormer on a host roof slab.
class ZEVA_ROOFDB_API ZevaDbAnchorDormerToRoofSlab : public QelDbAnchorToRef {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorDormerToRoofSlab);
    static constexpr short kVersion = 2;
    ZevaDbAnchorDormerToRoofSlab();
    ~ZevaDbAnchorDormerToRoofSlab() override;

    /// Takes the slab's rotation while it is not known (-1, as anchors filed in version 1
    /// read): called for every roof-slab anchor when a drawing starts.
    void setRotation();
    ZR_DORMER_ANCHOR_OFFSET
    double slabRotation() const { return mSlabRotation; }
    const ZevaDormerAnchorState& state() const { return mState; }
    const wchar_t* displayName() const { return L"DormerToRoofSlab Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus getReferencedObjects(KvDbObjectIdArray& ids) const override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info) override;
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p, QelEcsData& ecs) override;
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) override;

protected:
    bool setParams(const QelDbGeo* host, const KvGePoint3d& point, const QelEcsData& ecs, bool firstEdgeList);
    bool updateParams(const QelDbGeo* host, const QelEcsData& ecs);

private:
    ZevaDormerAnchorState mState;
    double mSlabRotation = -1.0;
};

/// A dormer on a composite roof (a mass element of joined roof bodies).
class ZEVA_ROOFDB_API ZevaDbAnchorDormerToComplexRoof : public QelDbAnchorToRef {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorDormerToComplexRoof);
    static constexpr short kVersion = 1;
    ZevaDbAnchorDormerToComplexRoof();
    ~ZevaDbAnchorDormerToComplexRoof() override;

    /// The face outlines are taken from the composite roof.
    void initialize(const QelDbGeo* host);
    /// The plan outlines of the composite roof's upper faces (those of its first component
    /// body), each ring carrying the number of its face among them. Empty for another host.
    static void faceProfiles(const QelDbGeo* host, QelGeProfile& profile);
    ZR_DORMER_ANCHOR_OFFSET
    Korv::Int16 faceIndex() const { return mState.faceIndex; }
    /// The state of the last placement (read only; for the framework's diagnostics and tests).
    const ZevaDormerAnchorState& state() const { return mState; }
    const wchar_t* displayName() const { return L"DormerToComplexRoof Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus getReferencedObjects(KvDbObjectIdArray& ids) const override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info) override;
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& p, QelEcsData& ecs) override;
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs) override;

protected:
    /// The placement search: the upper face under `point` becomes the anchor's face and is
    /// evaluated.
    bool setParams(const QelDbGeo* host, const KvGePoint3d& point);
    /// The face evaluation of `faceIndex`: anchor point and axes from the face's lowest edge,
    /// and, while `recomputeOffset` is set (it alone decides, whatever the caller allows), the
    /// offset of `point` from the anchor point. The composite roof's bodies are in world
    /// coordinates: no matrix applies.
    bool updateParams(const QelDbGeo* host, bool allowed, KvGePoint3d point);

private:
    ZevaDormerAnchorState mState;
    QelGeProfile mFaceProfiles;
};

/// The dormer's roof on the dormer's cell: the framework places it; scaling scales the offset.
class ZEVA_ROOFDB_API ZevaDbAnchorRoofToDormer : public QelDbAnchorEntToLayoutCell {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorRoofToDormer);
    static constexpr short kVersion = 1;
    ZevaDbAnchorRoofToDormer();
    ~ZevaDbAnchorRoofToDormer() override;
    const wchar_t* displayName() const { return L"RoofToDormer Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    /// Whatever command runs: the framework's scaling, then the offset times the length factor.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& info) override;
};

/// A dormer wall on a node of the dormer: the framework places it, then its base line is kept
/// on the dormer's base line (reversed for a wall that runs against the dormer).
class ZEVA_ROOFDB_API ZevaDbAnchorWallToDormer : public QelDbAnchorEntToLayoutNode {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorWallToDormer);
    static constexpr short kVersion = 1;
    ZevaDbAnchorWallToDormer();
    ~ZevaDbAnchorWallToDormer() override;
    const wchar_t* displayName() const { return L"WallToDormer Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    void updateEcs(QelEcsData& ecs) override;
};
