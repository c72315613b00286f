#pragma once
/// \file The anchor that ties an object to a node of a layout grid: the grid
/// is the anchor's reference, the node its index, and the object stands at the
/// node moved by the anchor's offset (in the grid's axes), with the grid's axes.
#include "kvge/KvGeVector3d.h"
#include "qelbase/QelDbAnchor.h"

class QelDbLayoutGrid2d;

class KV_EXPORT QelDbAnchorEntToLayoutNode : public QelDbAnchorToRef {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorEntToLayoutNode);
    QelDbAnchorEntToLayoutNode();
    ~QelDbAnchorEntToLayoutNode() override;

    /// The node (a cell for the cell anchor) of the reference grid; 0 when new.
    int index() const {
        assertReadEnabled();
        return mIndex;
    }
    /// 3 for a negative index.
    [[nodiscard]] Korv::ErrorStatus setIndex(int index);
    KvGeVector3d offset() const {
        assertReadEnabled();
        return mOffset;
    }
    [[nodiscard]] Korv::ErrorStatus setOffset(const KvGeVector3d& offset);
    /// Two anchor switches (false for a new anchor) and the rotation about the node (radians,
    /// 0 for a new anchor): the object's axes are the node's turned by it. 3 for a non-finite
    /// rotation.
    bool flagA() const {
        assertReadEnabled();
        return mFlagA;
    }
    bool flagB() const {
        assertReadEnabled();
        return mFlagB;
    }
    void setFlagA(bool on) {
        assertWriteEnabled();
        mFlagA = on;
    }
    void setFlagB(bool on) {
        assertWriteEnabled();
        mFlagB = on;
    }
    double rotation() const {
        assertReadEnabled();
        return mRotation;
    }
    [[nodiscard]] Korv::ErrorStatus setRotation(double angle);
    /// Takes the other anchor's layout settings one for one: index, offset, both switches and
    /// the rotation (not the reference). Needs a write open.
    void copyLayoutSettingsFrom(const QelDbAnchorEntToLayoutNode& other);

    /// Places the object at the node (cell) plus the offset, turned by the rotation. A reference
    /// that is no layout grid or does not open, or an index the grid does not have, leaves the
    /// record as it is; so does a wall, which its base line places.
    void updateEcs(QelEcsData& ecs) override;
    /// The offset is a length: the unit change multiplies it.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    /// The coordinate system the offset is taken in: the node's.
    [[nodiscard]] virtual Korv::ErrorStatus placeMatrix(const QelDbLayoutGrid2d* grid, KvGeMatrix3d& m) const;

private:
    int mIndex = 0;
    KvGeVector3d mOffset;
    bool mFlagA = false, mFlagB = false;
    double mRotation = 0.0;
};
