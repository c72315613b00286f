#pragma once
/// \file Cross-section shapes of regular structural members: from a shape kind and a few sizes,
/// the body of a column (section in z = 0, along +Z), of a beam (section in y = 0, along +Y,
/// turned about Z towards the direction) or of a slab, and the section's outline as points
/// with one bulge per vertex. Run-time objects only: never filed, never registered.
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "kvrx/KvRxObject.h"
#include "kvbase/KvArray.h"

class KvGeMatrix3d;
namespace Volumod {
class Body;
}

class ZEVA_WINDOWDB_API QzStructureShape : public KvRxObject {
public:
    QzStructureShape() = default;
    /// Width, depth and thickness in metres, stored in the working drawing's units.
    QzStructureShape(double width, double depth, double thickness);
    QzStructureShape(const QzStructureShape&) = default;
    QzStructureShape& operator=(const QzStructureShape&) = default;
    ~QzStructureShape() override;

    /// Depth, height, width and thickness (not the direction); 3 for null.
    [[nodiscard]] virtual Korv::ErrorStatus copy(const QzStructureShape* other);
    /// Does nothing.
    virtual void setConstraintParam(double& value) const;
    /// The base engines empty the body and both arrays: eOk.
    [[nodiscard]] virtual Korv::ErrorStatus columnEngine(double length, Volumod::Body& body,
                                                         KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) const;
    [[nodiscard]] virtual Korv::ErrorStatus beamEngine(double length, Volumod::Body& body,
                                                       KvArray<KvGePoint3d>& outline, KvArray<double>& bulges) const;

    double depth() const { return mDepth; }
    double width() const { return mWidth; }
    double height() const { return mHeight; }
    double thickness() const { return mThickness; }
    const KvGeVector3d& direction() const { return mDirection; }
    /// 29 for a negative size (nothing stored).
    [[nodiscard]] Korv::ErrorStatus setDepth(double value);
    [[nodiscard]] Korv::ErrorStatus setWidth(double value);
    [[nodiscard]] Korv::ErrorStatus setThickness(double value);
    [[nodiscard]] Korv::ErrorStatus setHeight(double value);
    [[nodiscard]] Korv::ErrorStatus setDirection(const KvGeVector3d& direction);
    /// Every point transformed in place.
    void transformBy(KvArray<KvGePoint3d>& points, const KvGeMatrix3d& matrix) const;
    /// A size that counts as none: 0 to 2e-6.
    static bool isTooSmall(double size);

protected:
    /// The counter-clockwise angle from +Y to the direction (0 to 2π; 0 for a zero direction).
    double directionAngle() const;
    static void clearOutputs(Volumod::Body& body, KvArray<KvGePoint3d>& outline, KvArray<double>& bulges);

private:
    double mDepth = 0.0;
    double mWidth = 0.0;
    double mHeight = 0.0;
    double mThickness = 0.0;
    KvGeVector3d mDirection{0, 0, 0};
};

/// A circle of radius `width`; its beam body is empty.
class ZEVA_WINDOWDB_API QzStructureShapeCircular : public QzStructureShape {
public:
    QzStructureShapeCircular();
    double radius() const { return width(); }
    [[nodiscard]] Korv::ErrorStatus setRadius(double r) { return setWidth(r); }
    [[nodiscard]] Korv::ErrorStatus columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const override;
};

/// An ellipse: major radius `depth` along X, minor radius `width` along Y; its beam body is empty.
class ZEVA_WINDOWDB_API QzStructureShapeElliptical : public QzStructureShape {
public:
    QzStructureShapeElliptical();
    double majorRadius() const { return depth(); }
    double minorRadius() const { return width(); }
    [[nodiscard]] Korv::ErrorStatus setMajorRadius(double r) { return setDepth(r); }
    [[nodiscard]] Korv::ErrorStatus setMinorRadius(double r) { return setWidth(r); }
    [[nodiscard]] Korv::ErrorStatus columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const override;
};

/// A drawing's profile definition resized to width by depth.
class ZEVA_WINDOWDB_API QzStructureShapeCustom : public QzStructureShape {
public:
    QzStructureShapeCustom() = default;
    const KvDbObjectId& profileId() const { return mProfileId; }
    /// 3 for an identifier that is not valid (nothing stored).
    [[nodiscard]] Korv::ErrorStatus setProfileId(const KvDbObjectId& id);
    /// Also the other custom shape's profile; 3 for null or another kind.
    [[nodiscard]] Korv::ErrorStatus copy(const QzStructureShape* other) override;
    [[nodiscard]] Korv::ErrorStatus columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const override;
    [[nodiscard]] Korv::ErrorStatus beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                               KvArray<double>& bulges) const override;
    /// The profile at its own size extruded along +Z by the thickness.
    [[nodiscard]] virtual Korv::ErrorStatus slabEngine(double thickness, Volumod::Body& body) const;

private:
    /// The definition's profile (resized unless `ownSize`) as a body along +Z, its reference
    /// point moved onto the Z axis.
    Korv::ErrorStatus profileBody(double length, bool ownSize, Volumod::Body& body) const;
    KvDbObjectId mProfileId;
};

/// An I-section: flanges of width `width`, depth `depth`, flange and web `thickness`.
class ZEVA_WINDOWDB_API QzStructureShapeIBeam : public QzStructureShape {
public:
    QzStructureShapeIBeam();
    [[nodiscard]] Korv::ErrorStatus columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const override;
    [[nodiscard]] Korv::ErrorStatus beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                               KvArray<double>& bulges) const override;
};

/// A rectangle: depth along X, width along Y.
class ZEVA_WINDOWDB_API QzStructureShapeRectangular : public QzStructureShape {
public:
    QzStructureShapeRectangular();
    [[nodiscard]] Korv::ErrorStatus columnEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                                 KvArray<double>& bulges) const override;
    [[nodiscard]] Korv::ErrorStatus beamEngine(double length, Volumod::Body& body, KvArray<KvGePoint3d>& outline,
                                               KvArray<double>& bulges) const override;
};
