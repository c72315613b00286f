#pragma once
/// \file Anchors: objects that tie an architecture object to another.
///
/// An anchor is a database object of its own; the anchored object keeps its
/// identifier (QelDbGeo::anchorId) and the anchor lists the objects it ties.
/// `QelDbAnchorToRef` places an object relative to a reference object: it
/// keeps the reference's identifier and the reference's coordinate system at
/// the time of anchoring. `QelDbAnchorEntToCurve` positions an object along a
/// curve by up to three axis components (x, y, z), each an offset that a unit
/// change scales.
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelEcsData.h"

class QelScaleInfo;

class KV_EXPORT QelDbAnchor : public QelDbObject {
public:
    KV_DECLARE_MEMBERS(QelDbAnchor);
    QelDbAnchor();
    ~QelDbAnchor() override;

    /// The objects the anchor ties, in the order they were tied.
    KvDbObjectIdArray tiedObjects() const { assertReadEnabled(); return mTied; }
    /// Adds an object once; 3 for a null identifier.
    [[nodiscard]] Korv::ErrorStatus addTiedObject(const KvDbObjectId& object);
    /// 2 when the object is not tied.
    [[nodiscard]] Korv::ErrorStatus removeTiedObject(const KvDbObjectId& object);
    /// Recomputes the coordinate system of the object the anchor places; the
    /// base anchors leave it as it is.
    virtual void updateEcs(QelEcsData& ecs);
    /// The building element that holds the anchored object (a wall, window
    /// assembly or curtain wall); the base anchors refer to none (null id).
    virtual KvDbObjectId referencedElementId() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectIdArray mTied;
};

class KV_EXPORT QelDbAnchorToRef : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorToRef);
    QelDbAnchorToRef();
    ~QelDbAnchorToRef() override;

    KvDbObjectId referenceId() const { assertReadEnabled(); return mRef; }
    [[nodiscard]] Korv::ErrorStatus setReferenceId(const KvDbObjectId& reference);
    /// The reference's coordinate system when the anchor was made or last set.
    KvGeMatrix3d refEcs() const { assertReadEnabled(); return mRefEcs; }
    [[nodiscard]] Korv::ErrorStatus setRefEcs(const KvGeMatrix3d& ecs);
    /// The reference: an infill placed in a window assembly or curtain wall refers to it.
    KvDbObjectId referencedElementId() const override { return referenceId(); }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mRef;
    KvGeMatrix3d mRefEcs;
};

/// One axis component of a curve anchor: a distance along its axis.
class KV_EXPORT QelAnchorAxisComponent {
public:
    double offset() const { return mOffset; }
    void setOffset(double offset) { mOffset = offset; }
    /// Multiplies the distance by the description's factor.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale);

private:
    double mOffset = 0.0;
};

class KV_EXPORT QelDbAnchorEntToCurve : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorEntToCurve);
    QelDbAnchorEntToCurve();
    ~QelDbAnchorEntToCurve() override;

    /// The component of axis 0 (x), 1 (y) or 2 (z); null when the anchor has none.
    QelAnchorAxisComponent* xComponent() { return component(0); }
    QelAnchorAxisComponent* yComponent() { return component(1); }
    QelAnchorAxisComponent* zComponent() { return component(2); }
    /// Gives the axis a component with the offset; 8 for another axis.
    [[nodiscard]] Korv::ErrorStatus setComponent(int axis, double offset);
    /// The curve (or other object) the anchored object is placed on.
    KvDbObjectId curveId() const { assertReadEnabled(); return mCurve; }
    [[nodiscard]] Korv::ErrorStatus setCurveId(const KvDbObjectId& curve);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelAnchorAxisComponent* component(int axis);
    QelAnchorAxisComponent mComps[3];
    bool mHas[3] = {false, false, false};
    KvDbObjectId mCurve;
};

namespace qelbase {
/// Registers the anchor classes (idempotent; runs when the library is loaded).
KV_EXPORT void initAnchorClasses();
} // namespace qelbase
