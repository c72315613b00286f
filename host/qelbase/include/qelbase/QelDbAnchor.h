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
    KvDbObjectIdArray tiedObjects() const {
        assertReadEnabled();
        return mTied;
    }
    /// Adds an object once; 3 for a null identifier.
    [[nodiscard]] Korv::ErrorStatus addTiedObject(const KvDbObjectId& object);
    /// 2 when the object is not tied.
    [[nodiscard]] Korv::ErrorStatus removeTiedObject(const KvDbObjectId& object);
    /// Recomputes the coordinate system of the object the anchor places; the
    /// base anchors leave it as it is.
    virtual void updateEcs(QelEcsData& ecs);
    // What the framework passes on when the anchored object is changed (the
    // object is open for write, the anchor too). Each base announces the change,
    // sets the record and commits it; the object then takes the record.
    /// The object is transformed: the base moves the record's origin by the
    /// matrix and leaves the axes to the anchor; the update stays pending, so
    /// updateEcs follows.
    [[nodiscard]] virtual Korv::ErrorStatus transformBy(const KvGeMatrix3d& m, QelEcsData& ecs);
    /// The object is moved to a point: the base makes it the record's origin.
    [[nodiscard]] virtual Korv::ErrorStatus setLocation(const KvGePoint3d& p, QelEcsData& ecs);
    /// The object is turned about its own z axis by the angle (radians).
    [[nodiscard]] virtual Korv::ErrorStatus setRotation(double angle, QelEcsData& ecs);
    /// The object is given a coordinate system: the base takes it as it is.
    [[nodiscard]] virtual Korv::ErrorStatus setEcs(const KvGeMatrix3d& m, QelEcsData& ecs);
    /// The objects the anchor needs beside the objects it ties (copied along
    /// when the anchored object is written to another drawing), appended once
    /// each; the base needs none.
    [[nodiscard]] virtual Korv::ErrorStatus getReferencedObjects(KvDbObjectIdArray& ids) const;
    /// The building element that holds the anchored object (a wall, window
    /// assembly or curtain wall); the base anchors refer to none (null id).
    virtual KvDbObjectId referencedElementId() const;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    /// The anchor version the last dwgInFields read (the current one before any read).
    Korv::Int16 readVersion() const { return mReadVersion; }

private:
    KvDbObjectIdArray mTied;
    Korv::Int16 mReadVersion = 2;
};

class KV_EXPORT QelDbAnchorToRef : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorToRef);
    QelDbAnchorToRef();
    ~QelDbAnchorToRef() override;

    /// How the anchored object depends on its reference. kFollowReference (5):
    /// a change of the reference is sent to the anchored object as a message
    /// (qel::sendToAnchoredObjects), whose base places it anew through this
    /// anchor. kPlainReference (0), the default, sends nothing.
    enum ReferenceKind { kPlainReference = 0, kFollowReference = 5 };
    KvDbObjectId referenceId() const {
        assertReadEnabled();
        return mRef;
    }
    int referenceKind() const {
        assertReadEnabled();
        return mRefKind;
    }
    /// 3 for a kind other than 0 and 5.
    [[nodiscard]] Korv::ErrorStatus setReferenceId(const KvDbObjectId& reference, int kind = kPlainReference);
    /// The reference's coordinate system when the anchor was made or last set.
    KvGeMatrix3d refEcs() const {
        assertReadEnabled();
        return mRefEcs;
    }
    [[nodiscard]] Korv::ErrorStatus setRefEcs(const KvGeMatrix3d& ecs);
    /// The reference: an infill placed in a window assembly or curtain wall refers to it.
    KvDbObjectId referencedElementId() const override { return referenceId(); }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mRef;
    KvGeMatrix3d mRefEcs;
    int mRefKind = kPlainReference;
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
    KvDbObjectId curveId() const {
        assertReadEnabled();
        return mCurve;
    }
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
