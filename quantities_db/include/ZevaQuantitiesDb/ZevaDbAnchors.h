#pragma once
/// \file Anchors of area objects: an entity kept at a fixed offset from its
/// reference (volume-room elements), a quantity label kept at the insertion
/// point of its block reference or at a
/// characteristic point of a member, slab, room or virtual boundary, and a
/// surface label kept at the middle of one segment of a room's outline.
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelDbAnchor.h"

class ZEVA_QNTDB_API ZevaDbAnchorEnt : public QelDbAnchorToRef {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAnchorEnt);
    ZevaDbAnchorEnt();
    explicit ZevaDbAnchorEnt(const KvGeVector3d& offset);
    ~ZevaDbAnchorEnt() override;

    virtual void setOffset(const KvGeVector3d& offset) { mOffset = offset; }
    virtual KvGeVector3d offset() const { return mOffset; }
    static const wchar_t* displayName() { return L"ZevaEntityAnchor"; }

    /// 3 for null or an object that is no entity anchor.
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    /// The anchored entity's origin becomes the reference's origin plus the offset.
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGeVector3d mOffset;
};

class ZEVA_QNTDB_API ZevaDbAnchorQuantityIdToBlock : public QelDbAnchorToRef {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAnchorQuantityIdToBlock);
    ZevaDbAnchorQuantityIdToBlock();
    ~ZevaDbAnchorQuantityIdToBlock() override;
    static const wchar_t* displayName() { return L"QuantityIdToBlock Anchor"; }
    /// The label goes to the insertion point of its block reference when that moved.
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbAnchorQuantityIdToGeo : public QelDbAnchorEntToCurve {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAnchorQuantityIdToGeo);
    ZevaDbAnchorQuantityIdToGeo();
    ~ZevaDbAnchorQuantityIdToGeo() override;
    static const wchar_t* displayName() { return L"QuantityIdToGeo Anchor"; }
    /// Rooms: the inner reference point of the outline; virtual boundaries:
    /// their midpoint. Other objects keep the coordinate system.
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
};

class ZEVA_QNTDB_API ZevaDbAnchorSurfaceIdToRoom : public QelDbAnchorEntToCurve {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbAnchorSurfaceIdToRoom);
    ZevaDbAnchorSurfaceIdToRoom();
    ~ZevaDbAnchorSurfaceIdToRoom() override;
    static const wchar_t* displayName() { return L"SurfaceIdToRoom Anchor"; }
    static constexpr short kFormatVersion = 1;

    int& segmentIndex() { return mSegmentIndex; }
    void setSegmentIndex(int index) { mSegmentIndex = index; }
    /// The middle of segment `segmentIndex` of the room's first outline ring;
    /// an index outside the ring leaves the coordinate system.
    void updateEcs(QelEcsData& ecs) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mSegmentIndex = -1;
};
