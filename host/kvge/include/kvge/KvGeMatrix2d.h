#pragma once
/// \file 3 × 3 matrix of 2D affine transformations (row-major, column vectors:
/// p' = M · (x, y, 1)).

#include <kvge/KvGePoint2d.h>

class KvGeLine2d;

class KV_EXPORT KvGeMatrix2d {
public:
    double entry[3][3];

    KvGeMatrix2d(); ///< identity
    static const KvGeMatrix2d kIdentity;

    KvGeMatrix2d& setToIdentity();
    KvGeMatrix2d& setToTranslation(const KvGeVector2d& v);
    KvGeMatrix2d& setToRotation(double angle, const KvGePoint2d& center = KvGePoint2d::kOrigin);
    KvGeMatrix2d& setToScaling(double s, const KvGePoint2d& center = KvGePoint2d::kOrigin);
    /// Point reflection through p.
    KvGeMatrix2d& setToMirroring(const KvGePoint2d& p);
    /// Reflection in a line.
    KvGeMatrix2d& setToMirroring(const KvGeLine2d& line);
    /// Maps the coordinate system (origin, xAxis, yAxis) onto the world.
    KvGeMatrix2d& setCoordSystem(const KvGePoint2d& origin, const KvGeVector2d& xAxis, const KvGeVector2d& yAxis);
    void getCoordSystem(KvGePoint2d& origin, KvGeVector2d& xAxis, KvGeVector2d& yAxis) const;

    static KvGeMatrix2d translation(const KvGeVector2d& v);
    static KvGeMatrix2d rotation(double angle, const KvGePoint2d& center = KvGePoint2d::kOrigin);
    static KvGeMatrix2d scaling(double s, const KvGePoint2d& center = KvGePoint2d::kOrigin);
    static KvGeMatrix2d mirroring(const KvGeLine2d& line);

    KvGeVector2d translation() const { return {entry[0][2], entry[1][2]}; }
    double det() const;
    /// Largest length of the transformed unit axes.
    double scale() const;
    bool isSingular(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isUniScaledOrtho(const KvGeTol& tol = KvGeContext::gTol) const;
    bool isEqualTo(const KvGeMatrix2d& m, const KvGeTol& tol = KvGeContext::gTol) const;
    KvGeMatrix2d inverse() const; ///< a singular matrix gives itself back
    KvGeMatrix2d& invert();
    KvGeMatrix2d& transposeIt();
    KvGeMatrix2d& preMultBy(const KvGeMatrix2d& left) { return *this = left * *this; }
    KvGeMatrix2d& postMultBy(const KvGeMatrix2d& right) { return *this = *this * right; }
    KvGeMatrix2d operator*(const KvGeMatrix2d& m) const;
    KvGeMatrix2d& operator*=(const KvGeMatrix2d& m) { return *this = *this * m; }
    bool operator==(const KvGeMatrix2d& m) const { return isEqualTo(m); }
    double operator()(int r, int c) const { return entry[r][c]; }
    double& operator()(int r, int c) { return entry[r][c]; }
    const double* operator[](int r) const { return entry[r]; }
    double* operator[](int r) { return entry[r]; }
};
