#pragma once
/// \file Scale factors along x, y and z.

#include <kvbase/export.h>
#include <kvge/KvGeTol.h>

class KvGeMatrix3d;

class KV_EXPORT KvGeScale3d {
public:
    double sx = 1.0;
    double sy = 1.0;
    double sz = 1.0;
    KvGeScale3d() = default;
    explicit KvGeScale3d(double s) : sx(s), sy(s), sz(s) {}
    KvGeScale3d(double x, double y, double z) : sx(x), sy(y), sz(z) {}
    static const KvGeScale3d kIdentity;
    KvGeScale3d& set(double x, double y, double z) {
        sx = x;
        sy = y;
        sz = z;
        return *this;
    }
    KvGeScale3d operator*(const KvGeScale3d& s) const { return {sx * s.sx, sy * s.sy, sz * s.sz}; }
    KvGeScale3d operator*(double f) const { return {sx * f, sy * f, sz * f}; }
    bool isEqualTo(const KvGeScale3d& s, const KvGeTol& tol = KvGeContext::gTol) const;
    bool operator==(const KvGeScale3d& s) const { return isEqualTo(s); }
    /// The scaling matrix about the origin.
    void getMatrix(KvGeMatrix3d& m) const;
    /// Reads the axis lengths of the matrix's upper 3 × 3 block.
    KvGeScale3d& extractScale(const KvGeMatrix3d& m);
    double operator[](int i) const { return i == 0 ? sx : (i == 1 ? sy : sz); }
    double& operator[](int i) { return i == 0 ? sx : (i == 1 ? sy : sz); }
};
