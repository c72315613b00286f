/// \file The anchors of a dormer's roof and walls to the dormer.
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaRoofDb/ZevaDbAnchorDormer.h"
#include "ZevaRoofDb/ZevaDbDormer.h"
#include "anchors/ZevaDormerAnchorSupport.h"
#include "core/ZevaRoofShellFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelScaleInfo.h"

using namespace zr::anchors;

// The DXF form of the anchor classes: their base class's data only.
#define ZR_ANCHOR_DXF(CLASS_NAME, CPP_PARENT)                                                                          \
    Korv::ErrorStatus CLASS_NAME::dxfInFields(KvDbDxfFiler* filer) {                                                   \
        return zeva::dxfInThroughBase(filer, [&] { return CPP_PARENT::dxfInFields(filer); });                          \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfOutFields(KvDbDxfFiler* filer) const {                                            \
        return zeva::dxfOutThroughBase(filer, [&] { return CPP_PARENT::dxfOutFields(filer); });                        \
    }

// The element anchors file nothing beyond their framework base and their version head.
#define ZR_ELEMENT_ANCHOR_FILING(CLASS_NAME, CPP_PARENT)                                                               \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgOutFields(filer); es != Korv::eOk) return es;                        \
        if (Korv::ErrorStatus es = writeHead(filer, kVersion); es != Korv::eOk) return es;                             \
        return filer->filerStatus();                                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgInFields(filer); es != Korv::eOk) return es;                         \
        short version = 0;                                                                                             \
        return readHead(filer, this, kVersion, version);                                                               \
    }                                                                                                                  \
    ZR_ANCHOR_DXF(CLASS_NAME, CPP_PARENT)

ZR_DEFINE_DB(ZevaDbAnchorRoofToDormer, L"QelDbAnchorEntToLayoutCell")
ZevaDbAnchorRoofToDormer::ZevaDbAnchorRoofToDormer() = default;
ZevaDbAnchorRoofToDormer::~ZevaDbAnchorRoofToDormer() = default;
ZR_ELEMENT_ANCHOR_FILING(ZevaDbAnchorRoofToDormer, QelDbAnchorEntToLayoutCell)

Korv::ErrorStatus ZevaDbAnchorRoofToDormer::scaleBy(const QelScaleInfo& info) {
    if (!makeWritable(this)) return Korv::eNeedsWriteOpen;
    const Korv::ErrorStatus es = QelDbAnchorEntToLayoutCell::scaleBy(info);
    (void)setOffset(offset() * info.lengthFactor());
    return es;
}

ZR_DEFINE_DB(ZevaDbAnchorWallToDormer, L"QelDbAnchorEntToLayoutNode")
ZevaDbAnchorWallToDormer::ZevaDbAnchorWallToDormer() = default;
ZevaDbAnchorWallToDormer::~ZevaDbAnchorWallToDormer() = default;
ZR_ELEMENT_ANCHOR_FILING(ZevaDbAnchorWallToDormer, QelDbAnchorEntToLayoutNode)

namespace zr::element_anchors {
// The wall being placed (the record's owner), open for notify beside the caller's open.
struct OwnerWall {
    KvDbObject* obj = nullptr;
    QelDbWall* wall = nullptr;
    explicit OwnerWall(const KvDbObjectId& id) {
        if (kvdbOpenObject(obj, id, KvDb::kForNotify) == Korv::eOk) wall = QelDbWall::cast(obj);
    }
    ~OwnerWall() { release(); }
    OwnerWall(const OwnerWall&) = delete;
    OwnerWall& operator=(const OwnerWall&) = delete;
    void release() {
        if (obj != nullptr) obj->close();
        obj = nullptr;
        wall = nullptr;
    }
    /// Sets the wall's base line with the Z axis as its normal, announcing the change on the
    /// record first: on the caller's write open, or through an open of its own.
    void setBaseLine(QelEcsData& ecs, const KvGePoint3d& start, const KvGePoint3d& end) {
        ecs.beginChange();
        if (wall->isWriteEnabled()) {
            (void)wall->setBaseLine(start, end, KvGeVector3d::kZAxis);
            return;
        }
        const KvDbObjectId id = wall->objectId();
        release();
        QelDbWall* writable = nullptr;
        if (kvdbOpenObject(writable, id, KvDb::kForWrite) != Korv::eOk) return;
        (void)writable->setBaseLine(start, end, KvGeVector3d::kZAxis);
        writable->close();
    }
};
} // namespace zr::element_anchors
using namespace zr::element_anchors;

void ZevaDbAnchorWallToDormer::updateEcs(QelEcsData& ecs) {
    QelDbAnchorEntToLayoutNode::updateEcs(ecs);
    ZevaDbDormer* dormer = nullptr;
    if (ZevaDbDormer::open(dormer, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    const KvGePoint3d dormerStart = dormer->startPoint(), dormerEnd = dormer->endPoint();
    KvGeVector3d d = dormer->direction();
    dormer->close();
    OwnerWall owner(ecs.entityId());
    if (owner.wall == nullptr) return;
    QelDbWall* wall = owner.wall;
    const KvGeTol tol(1e-6, 1e-6);
    const double y = offset().y;
    const KvGePoint3d s = wall->startPoint(), e = wall->endPoint();
    const KvGeVector3d n = wall->normal(), w = wall->direction();
    const bool upright = n.isEqualTo(KvGeVector3d::kZAxis, tol);
    if (w.isCodirectionalTo(d, tol)) {
        if (s.isEqualTo(dormerStart, tol) && e.isEqualTo(dormerEnd, tol) && upright) return;
        owner.setBaseLine(ecs, dormerStart, dormerEnd);
    } else if (w.isCodirectionalTo(-d, tol)) {
        // A wall against the dormer's direction keeps the reversed base line; one whose offset
        // lies off 1e-6 is moved across by twice that offset.
        if (std::fabs(y - 1e-6) <= 1e-6) {
            if (s.isEqualTo(dormerEnd, tol) && e.isEqualTo(dormerStart, tol) && upright) return;
            owner.setBaseLine(ecs, dormerEnd, dormerStart);
        } else {
            const KvGeVector3d shift = d.normalize().perpVector() * (2.0 * y);
            const KvGePoint3d s2 = dormerStart + shift, e2 = dormerEnd + shift;
            if (s.isEqualTo(e2, tol) && e.isEqualTo(s2, tol) && upright) return;
            owner.setBaseLine(ecs, e2, s2);
        }
    }
}
