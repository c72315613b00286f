#pragma once
/// \file The anchor of a roof window to its roof (a host roof, a roof slab or a composite roof):
/// it remembers the face the window sits on and the window's offset from the midpoint of that
/// face's base edge, and places the window on the face whenever the roof or the window changes,
/// its head or parapet height kept inside the roof's height range.
#include <string>

#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelDbAnchor.h"
#include "qelprofile/QelGeProfile.h"

class ZEVA_ROOFDB_API ZevaDbAnchorWindowToRoof : public QelDbAnchorToRef {
public:
    ZR_DECLARE_MEMBERS(ZevaDbAnchorWindowToRoof);
    static constexpr short kVersion = 1;
    ZevaDbAnchorWindowToRoof();
    ~ZevaDbAnchorWindowToRoof() override;

    /// Takes the roof's location as the anchor point (the anchor open for write). 2 for an
    /// object that is no host roof, roof slab or mass element.
    [[nodiscard]] Korv::ErrorStatus initialize(const QelDbGeo* roof);
    /// The plan rings of the roof's faces, each ring's id the number of its face: host-roof faces
    /// with a valid top, the roof slab's face (0), the exterior faces of a composite roof.
    static void faceProfiles(const QelDbGeo* roof, QelGeProfile& profile);

    /// The face the window sits on (-1 before it is placed) and its offset from the anchor point.
    short faceIndex() const {
        assertReadEnabled();
        return mFaceIndex;
    }
    KvGeVector3d offset() const {
        assertReadEnabled();
        return mOffset;
    }
    /// The midpoint of the face's base edge raised into the face, in the roof's coordinates (a
    /// roof slab's: its location and rotation), as the last placement found it.
    KvGePoint3d anchorPoint() const {
        assertReadEnabled();
        return mAnchorPoint;
    }
    /// The number of faces the host roof had when the anchor last read it (-1: not read).
    int roofFaceCount() const {
        assertReadEnabled();
        return mRoofFaceCount;
    }
    void displayName(std::wstring& name) const { name = L"WindowToRoof Anchor"; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    /// Places the window at the point: the face under it and the offset; 155 when no face takes
    /// it or the roof does not open (the face and offset unchanged).
    [[nodiscard]] Korv::ErrorStatus setLocation(const KvGePoint3d& point, QelEcsData& data) override;
    void updateEcs(QelEcsData& data) override;
    /// The base's transformation; 0 whatever it answers.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& matrix, QelEcsData& data) override;
    [[nodiscard]] Korv::ErrorStatus getReferencedObjects(KvDbObjectIdArray& ids) const override;
    /// 3 for a missing object or one of another class.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    /// The face whose ring takes the location, then its frame with a new offset; false (nothing
    /// changed) when no ring takes it.
    bool setParams(const QelDbGeo* roof, const KvGePoint3d& location);
    /// The frame of the current face; with `recomputeOffset` the offset to the point of the face
    /// under `location`. False for a face index out of range or a face without geometry.
    bool updateParams(const QelDbGeo* roof, bool recomputeOffset, KvGePoint3d location);

private:
    /// The host roof's current face count, kept for the next update.
    void noteFaceCount(const QelDbGeo* roof);

    short mFaceIndex = -1;
    KvGePoint3d mAnchorPoint;
    KvGeVector3d mEdgeDirection, mInwardDirection, mOffset;
    QelGeProfile mFaceProfiles;
    int mRoofFaceCount = -1;
    // Where a mirror that takes the roof along last put the window, with the roof's coordinate
    // system then (not filed): the roof's further notices during that command leave it there.
    bool mMirrorPlaced = false;
    KvGeMatrix3d mMirrorWindowEcs, mMirrorRoofEcs;
};
