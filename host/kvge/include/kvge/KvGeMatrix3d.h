#pragma once
/// \file 4 × 4 matrix of 3D affine transformations (row-major, column vectors:
/// p' = M · (x, y, z, 1); the translation is column 3).

#include <kvge/KvGePoint3d.h>

class KvGePlanarEnt;
class KvGePlane;
class KvGeLine3d;
class KvGeMatrix2d;

class KV_EXPORT KvGeMatrix3d {
public:
    double entry[4][4];

    KvGeMatrix3d(); ///< identity
    static const KvGeMatrix3d kIdentity;

    KvGeMatrix3d& setToIdentity();
    KvGeMatrix3d& setToTranslation(const KvGeVector3d& v);
    KvGeMatrix3d& setToRotation(double angle, const KvGeVector3d& axis,
                                const KvGePoint3d& center = KvGePoint3d::kOrigin);
    KvGeMatrix3d& setToScaling(double s, const KvGePoint3d& center = KvGePoint3d::kOrigin);
    KvGeMatrix3d& setToMirroring(const KvGePlane& plane);
    KvGeMatrix3d& setToMirroring(const KvGePoint3d& p);
    KvGeMatrix3d& setToMirroring(const KvGeLine3d& line);
    /// Parallel projection onto the plane along dir.
    KvGeMatrix3d& setToProjection(const KvGePlane& plane, const KvGeVector3d& dir);
    /// Maps the coordinate system 1 onto coordinate system 2 (origin onto origin,
    /// axis onto axis).
    KvGeMatrix3d& setToAlignCoordSys(const KvGePoint3d& fromOrigin, const KvGeVector3d& fromX,
                                     const KvGeVector3d& fromY, const KvGeVector3d& fromZ, const KvGePoint3d& toOrigin,
                                     const KvGeVector3d& toX, const KvGeVector3d& toY, const KvGeVector3d& toZ);
    /// Maps (0, X, Y, Z) of the world onto the given coordinate system.
    KvGeMatrix3d& setCoordSystem(const KvGePoint3d& origin, const KvGeVector3d& xAxis, const KvGeVector3d& yAxis,
                                 const KvGeVector3d& zAxis);
    void getCoordSystem(KvGePoint3d& origin, KvGeVector3d& xAxis, KvGeVector3d& yAxis, KvGeVector3d& zAxis) const;
    /// Maps the plane's coordinate system (normal's arbitrary axes) onto the world XY.
    KvGeMatrix3d& setToWorldToPlane(const KvGeVector3d& normal);
    KvGeMatrix3d& setToWorldToPlane(const KvGePlane& plane);
    KvGeMatrix3d& setToPlaneToWorld(const KvGeVector3d& normal);
    KvGeMatrix3d& setToPlaneToWorld(const KvGePlane& plane);

    static KvGeMatrix3d translation(const KvGeVector3d& v);
    static KvGeMatrix3d rotation(double angle, const KvGeVector3d& axis,
                                 const KvGePoint3d& center = KvGePoint3d::kOrigin);
    static KvGeMatrix3d scaling(double s, const KvGePoint3d& center = KvGePoint3d::kOrigin);
    static KvGeMatrix3d mirroring(const KvGePlane& plane);
    static KvGeMatrix3d mirroring(const KvGePoint3d& p);
    static KvGeMatrix3d mirroring(const KvGeLine3d& line);
    static KvGeMatrix3d projection(const KvGePlane& plane, const KvGeVector3d& dir);
    static KvGeMatrix3d alignCoordSys(const KvGePoint3d& fromOrigin, const KvGeVector3d& fromX,
                                      const KvGeVector3d& fromY, const KvGeVector3d& fromZ, const KvGePoint3d& toOrigin,
                                      const KvGeVector3d& toX, const KvGeVector3d& toY, const KvGeVector3d& toZ);
    /// The plane's coordinate system, taken from its normal by the arbitrary-axis rule
    /// (origin at the world origin), mapped onto the world: an object drawn in the XY
    /// plane goes into the plane of that normal.
    static KvGeMatrix3d planeToWorld(const KvGeVector3d& normal);
    /// The plane's own coordinate system (its origin and axes) mapped onto the world.
    static KvGeMatrix3d planeToWorld(const KvGePlane& plane);
    static KvGeMatrix3d worldToPlane(const KvGeVector3d& normal);
    static KvGeMatrix3d worldToPlane(const KvGePlane& plane);

    KvGeVector3d translation() const { return {entry[0][3], entry[1][3], entry[2][3]}; }
    KvGeMatrix3d& setTranslation(const KvGeVector3d& v);
    double det() const;
    /// Largest length of the transformed unit axes.
    double scale() const;
    bool isSingular(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isUniScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isEqualTo(const KvGeMatrix3d& m, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeMatrix3d inverse() const; ///< a singular matrix gives itself back
    KvGeMatrix3d& invert();
    KvGeMatrix3d& transposeIt();
    KvGeMatrix3d transpose() const;
    KvGeMatrix3d& preMultBy(const KvGeMatrix3d& left) { return *this = left * *this; }
    KvGeMatrix3d& postMultBy(const KvGeMatrix3d& right) { return *this = *this * right; }
    KvGeMatrix3d operator*(const KvGeMatrix3d& m) const;
    KvGeMatrix3d& operator*=(const KvGeMatrix3d& m) { return *this = *this * m; }
    bool operator==(const KvGeMatrix3d& m) const { return isEqualTo(m); }
    bool operator!=(const KvGeMatrix3d& m) const { return !isEqualTo(m); }
    double operator()(int r, int c) const { return entry[r][c]; }
    double& operator()(int r, int c) { return entry[r][c]; }
    const double* operator[](int r) const { return entry[r]; }
    double* operator[](int r) { return entry[r]; }
    /// The 2D part (x, y rows and columns plus translation) of the matrix.
    KvGeMatrix2d convertToLocal2d() const;
};

inline KvGePoint3d operator*(const KvGeMatrix3d& m, const KvGePoint3d& p) {
    KvGePoint3d r(p);
    return r.transformBy(m);
}
inline KvGeVector3d operator*(const KvGeMatrix3d& m, const KvGeVector3d& v) {
    KvGeVector3d r(v);
    return r.transformBy(m);
}
