// Anchors to a node or a cell of a layout grid.
#include "qelarch/QelDbAnchorEntToLayoutNode.h"

#include <cmath>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbAnchorEntToLayoutCell.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelbase/QelScaleInfo.h"

KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorEntToLayoutNode, QelDbAnchorToRef, 0, 0, 0, nullptr, nullptr)
KV_DEFINE_MEMBERS_CREATABLE(QelDbAnchorEntToLayoutCell, QelDbAnchorEntToLayoutNode, 0, 0, 0, nullptr, nullptr)

namespace {
constexpr Korv::Int16 kLayoutAnchorVersion = 2; // 2: the two switches and the rotation
} // namespace

QelDbAnchorEntToLayoutNode::QelDbAnchorEntToLayoutNode() = default;
QelDbAnchorEntToLayoutNode::~QelDbAnchorEntToLayoutNode() = default;

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::setIndex(int index) {
    if (index < 0) return Korv::eBadInput;
    assertWriteEnabled();
    mIndex = index;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::setOffset(const KvGeVector3d& offset) {
    assertWriteEnabled();
    mOffset = offset;
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::setRotation(double angle) {
    if (!std::isfinite(angle)) return Korv::eBadInput;
    assertWriteEnabled();
    mRotation = angle;
    return Korv::eOk;
}

void QelDbAnchorEntToLayoutNode::copyLayoutSettingsFrom(const QelDbAnchorEntToLayoutNode& other) {
    assertWriteEnabled();
    mIndex = other.index();
    mOffset = other.offset();
    mFlagA = other.flagA();
    mFlagB = other.flagB();
    mRotation = other.rotation();
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::placeMatrix(const QelDbLayoutGrid2d* grid, KvGeMatrix3d& m) const {
    return grid->nodeMatrix(mIndex, m);
}

void QelDbAnchorEntToLayoutNode::updateEcs(QelEcsData& ecs) {
    QelDbAnchorToRef::updateEcs(ecs);
    {
        // A wall keeps the place its base line gives it.
        KvDbObject* owner = nullptr;
        if (kvdbOpenObject(owner, ecs.entityId(), KvDb::kForNotify) == Korv::eOk) {
            const bool wall = QelDbWall::cast(owner) != nullptr;
            owner->close();
            if (wall) return;
        }
    }
    QelDbLayoutGrid2d* grid = nullptr;
    if (kvdbOpenObject(grid, referenceId(), KvDb::kForRead) != Korv::eOk) return;
    KvGeMatrix3d place;
    const Korv::ErrorStatus es = placeMatrix(grid, place);
    grid->close();
    if (es != Korv::eOk) return;
    const KvGeMatrix3d target =
        place * KvGeMatrix3d::translation(mOffset) * KvGeMatrix3d::rotation(mRotation, KvGeVector3d::kZAxis);
    if (target.isEqualTo(ecs.ecs())) return;
    ecs.beginChange();
    ecs.setEcs(target);
    ecs.finishChange();
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::scaleBy(const QelScaleInfo& scale) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::scaleBy(scale); es != Korv::eOk) return es;
    assertWriteEnabled();
    mOffset *= scale.scaleFactor();
    return Korv::eOk;
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::dwgOutFields(KvDbDwgFiler* filer) const {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgOutFields(filer); es != Korv::eOk) return es;
    filer->writeInt16(kLayoutAnchorVersion);
    filer->writeInt32(mIndex);
    filer->writeDouble(mOffset.x);
    filer->writeDouble(mOffset.y);
    filer->writeDouble(mOffset.z);
    filer->writeBool(mFlagA);
    filer->writeBool(mFlagB);
    filer->writeDouble(mRotation);
    return filer->filerStatus();
}

Korv::ErrorStatus QelDbAnchorEntToLayoutNode::dwgInFields(KvDbDwgFiler* filer) {
    if (Korv::ErrorStatus es = QelDbAnchorToRef::dwgInFields(filer); es != Korv::eOk) return es;
    Korv::Int16 version = 0;
    filer->readInt16(&version);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version > kLayoutAnchorVersion) return Korv::eNewerVersion;
    Korv::Int32 index = 0;
    KvGeVector3d offset;
    filer->readInt32(&index);
    filer->readDouble(&offset.x);
    filer->readDouble(&offset.y);
    filer->readDouble(&offset.z);
    if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
    if (version < 1 || index < 0) return Korv::eFileCorrupt;
    bool flagA = false, flagB = false;
    double rotation = 0.0;
    if (version >= 2) {
        filer->readBool(&flagA);
        filer->readBool(&flagB);
        filer->readDouble(&rotation);
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        if (!std::isfinite(rotation)) return Korv::eFileCorrupt;
    }
    mIndex = index;
    mOffset = offset;
    mFlagA = flagA;
    mFlagB = flagB;
    mRotation = rotation;
    return Korv::eOk;
}

QelDbAnchorEntToLayoutCell::QelDbAnchorEntToLayoutCell() = default;
QelDbAnchorEntToLayoutCell::~QelDbAnchorEntToLayoutCell() = default;

Korv::ErrorStatus QelDbAnchorEntToLayoutCell::placeMatrix(const QelDbLayoutGrid2d* grid, KvGeMatrix3d& m) const {
    return grid->cellMatrix(index(), m);
}
