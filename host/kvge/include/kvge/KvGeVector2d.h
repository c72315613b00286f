#pragma once
/// \file 2D vector.

#include <kvbase/export.h>
#include <kvge/KvGeTol.h>

class KvGeMatrix2d;

class KV_EXPORT KvGeVector2d {
public:
    double x = 0.0;
    double y = 0.0;

    KvGeVector2d() = default;
    KvGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const KvGeVector2d kIdentity; ///< (1, 0)
    static const KvGeVector2d kXAxis;
    static const KvGeVector2d kYAxis;

    KvGeVector2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }
    double length() const;
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const KvGeVector2d& v) const { return x * v.x + y * v.y; }
    /// z component of the 3D cross product (this × v).
    double crossProduct(const KvGeVector2d& v) const { return x * v.y - y * v.x; }
    /// Angle from +X, counter-clockwise, in [0, 2π).
    double angle() const;
    /// Angle between the two vectors, in [0, π].
    double angleTo(const KvGeVector2d& v) const;
    /// The unit vector; a vector shorter than tol.equalVector() comes back unchanged.
    KvGeVector2d normal(const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeVector2d& normalize(const KvGeTol& tol = KvGeContext::gTol);
    /// The vector turned +90° about Z: (−y, x).
    KvGeVector2d perpVector() const { return KvGeVector2d(-y, x); }
    KvGeVector2d& negate() {
        x = -x;
        y = -y;
        return *this;
    }
    KvGeVector2d& rotateBy(double angle);
    KvGeVector2d& transformBy(const KvGeMatrix2d& m);
    KvGeVector2d& mirror(const KvGeVector2d& line);

    bool isZeroLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isUnitLength(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isEqualTo(const KvGeVector2d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isParallelTo(const KvGeVector2d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isCodirectionalTo(const KvGeVector2d& v, const KvGeTol& tol = KvGeContext::gTol) const;
    bool isPerpendicularTo(const KvGeVector2d& v, const KvGeTol& tol = KvGeContext::gTol) const;

    KvGeVector2d operator+(const KvGeVector2d& v) const { return {x + v.x, y + v.y}; }
    KvGeVector2d operator-(const KvGeVector2d& v) const { return {x - v.x, y - v.y}; }
    KvGeVector2d operator-() const { return {-x, -y}; }
    KvGeVector2d operator*(double s) const { return {x * s, y * s}; }
    KvGeVector2d operator/(double s) const { return {x / s, y / s}; }
    KvGeVector2d& operator+=(const KvGeVector2d& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    KvGeVector2d& operator-=(const KvGeVector2d& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    KvGeVector2d& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    KvGeVector2d& operator/=(double s) {
        x /= s;
        y /= s;
        return *this;
    }
    /// Exact comparison through the global tolerance, as the host compares.
    bool operator==(const KvGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const KvGeVector2d& v) const { return !isEqualTo(v); }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }
};

inline KvGeVector2d operator*(double s, const KvGeVector2d& v) { return v * s; }
