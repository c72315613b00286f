#pragma once
/// \file 2D point.

#include <kvge/KvGeVector2d.h>

class KvGeMatrix2d;
class KvGeLine2d;

class KV_EXPORT KvGePoint2d {
public:
    double x = 0.0;
    double y = 0.0;

    KvGePoint2d() = default;
    KvGePoint2d(double xx, double yy) : x(xx), y(yy) {}

    static const KvGePoint2d kOrigin;

    KvGePoint2d& set(double xx, double yy) {
        x = xx;
        y = yy;
        return *this;
    }
    double distanceTo(const KvGePoint2d& p) const;
    bool isEqualTo(const KvGePoint2d& p, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeVector2d asVector() const { return {x, y}; }
    KvGePoint2d& transformBy(const KvGeMatrix2d& m);
    KvGePoint2d& rotateBy(double angle, const KvGePoint2d& wrt = KvGePoint2d::kOrigin);
    KvGePoint2d& scaleBy(double factor, const KvGePoint2d& wrt = KvGePoint2d::kOrigin);
    KvGePoint2d& mirror(const KvGeLine2d& line);

    KvGePoint2d operator+(const KvGeVector2d& v) const { return {x + v.x, y + v.y}; }
    KvGePoint2d operator-(const KvGeVector2d& v) const { return {x - v.x, y - v.y}; }
    KvGeVector2d operator-(const KvGePoint2d& p) const { return {x - p.x, y - p.y}; }
    KvGePoint2d& operator+=(const KvGeVector2d& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    KvGePoint2d& operator-=(const KvGeVector2d& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    KvGePoint2d operator*(double s) const { return {x * s, y * s}; }
    /// Comparison under the global tolerance, as the host compares points.
    bool operator==(const KvGePoint2d& p) const { return isEqualTo(p); }
    bool operator!=(const KvGePoint2d& p) const { return !isEqualTo(p); }
    double operator[](int i) const { return i == 0 ? x : y; }
    double& operator[](int i) { return i == 0 ? x : y; }
};
