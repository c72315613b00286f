#pragma once
/// \file Scale factors along x and y.

#include <kvbase/export.h>
#include <kvge/KvGeTol.h>

class KvGeMatrix2d;

class KV_EXPORT KvGeScale2d {
public:
    double sx = 1.0;
    double sy = 1.0;
    KvGeScale2d() = default;
    explicit KvGeScale2d(double s) : sx(s), sy(s) {}
    KvGeScale2d(double x, double y) : sx(x), sy(y) {}
    static const KvGeScale2d kIdentity;
    KvGeScale2d& set(double x, double y) {
        sx = x;
        sy = y;
        return *this;
    }
    KvGeScale2d operator*(const KvGeScale2d& s) const { return {sx * s.sx, sy * s.sy}; }
    KvGeScale2d operator*(double f) const { return {sx * f, sy * f}; }
    bool isEqualTo(const KvGeScale2d& s, const KvGeTol& tol = KvGeContext::gTol) const;
    bool operator==(const KvGeScale2d& s) const { return isEqualTo(s); }
    void getMatrix(KvGeMatrix2d& m) const;
    double operator[](int i) const { return i == 0 ? sx : sy; }
    double& operator[](int i) { return i == 0 ? sx : sy; }
};
