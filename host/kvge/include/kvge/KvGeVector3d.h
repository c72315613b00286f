#pragma once
/// \file 3D vector.

#include <kvbase/export.h>
#include <kvge/KvGeTol.h>
#include <kvge/KvGeVector2d.h>

class KvGeMatrix3d;
class KvGePlanarEnt;

class KV_EXPORT KvGeVector3d {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    KvGeVector3d() = default;
    KvGeVector3d(double xx, double yy, double zz) : x(xx), y(yy), z(zz) {}

    static const KvGeVector3d kIdentity; ///< (1, 0, 0)
    static const KvGeVector3d kXAxis;
    static const KvGeVector3d kYAxis;
    static const KvGeVector3d kZAxis;

    KvGeVector3d& set(double xx, double yy, double zz) {
        x = xx;
        y = yy;
        z = zz;
        return *this;
    }
    double length() const;
    double lengthSqrd() const { return x * x + y * y + z * z; }
    double dotProduct(const KvGeVector3d& v) const { return x * v.x + y * v.y + z * v.z; }
    KvGeVector3d crossProduct(const KvGeVector3d& v) const {
        return {y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x};
    }
    /// Angle between the vectors, in [0, π].
    double angleTo(const KvGeVector3d& v) const;
    /// Angle from this vector to v, counter-clockwise about the reference axis, in [0, 2π).
    double angleTo(const KvGeVector3d& v, const KvGeVector3d& reference) const;
    /// Angle of the vector projected into the plane, measured from the plane's first
    /// axis (the arbitrary-axis X of the plane's normal), in [0, 2π).
    double angleOnPlane(const KvGePlanarEnt& plane) const;
    KvGeVector3d normal(const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeVector3d& normalize(const KvGeTol& tol = KvGeContext::gTol);
    /// A unit vector perpendicular to this one by the arbitrary-axis rule: Y × v when
    /// |x| and |y| of the unit vector are below 1/64, else Z × v. For a vector in the
    /// XY plane this is the vector turned +90° about Z.
    KvGeVector3d perpVector() const;
    KvGeVector3d& negate() {
        x = -x;
        y = -y;
        z = -z;
        return *this;
    }
    KvGeVector3d& rotateBy(double angle, const KvGeVector3d& axis);
    KvGeVector3d& transformBy(const KvGeMatrix3d& m);
    KvGeVector3d orthoProject(const KvGeVector3d& planeNormal) const;
    KvGeVector2d convert2d() const { return {x, y}; }

    bool isZeroLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isUnitLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isEqualTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isCodirectionalTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGeVector3d& v, const KvGeTol& tol = KvGeContext::gTol) const;

    KvGeVector3d operator+(const KvGeVector3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
    KvGeVector3d operator-(const KvGeVector3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
    KvGeVector3d operator-() const { return {-x, -y, -z}; }
    KvGeVector3d operator*(double s) const { return {x * s, y * s, z * s}; }
    KvGeVector3d operator/(double s) const { return {x / s, y / s, z / s}; }
    KvGeVector3d& operator+=(const KvGeVector3d& v) {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    KvGeVector3d& operator-=(const KvGeVector3d& v) {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    KvGeVector3d& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    KvGeVector3d& operator/=(double s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    bool operator==(const KvGeVector3d& v) const { return isEqualTo(v); }
    bool operator!=(const KvGeVector3d& v) const { return !isEqualTo(v); }
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    double& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
};

inline KvGeVector3d operator*(double s, const KvGeVector3d& v) { return v * s; }
