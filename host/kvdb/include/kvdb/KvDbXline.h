#pragma once
// Construction lines and rays: a base point and a unit direction, endless both ways
// (construction line) or from the base point on (ray). They carry no end points.
#include "kvdb/KvDbEntity.h"

class KV_EXPORT KvDbXline : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbXline);
    KvDbXline();
    /// A zero direction leaves the default +X.
    KvDbXline(const KvGePoint3d& basePoint, const KvGeVector3d& direction);
    ~KvDbXline() override;
    KvGePoint3d basePoint() const {
        assertReadEnabled();
        return mBase;
    }
    [[nodiscard]] Korv::ErrorStatus setBasePoint(const KvGePoint3d& p);
    KvGeVector3d unitDir() const {
        assertReadEnabled();
        return mDir;
    }
    /// Stored normalised; 3 (nothing changed) for a zero vector.
    [[nodiscard]] Korv::ErrorStatus setUnitDir(const KvGeVector3d& v);
    /// The parameter is the signed distance from the base point along the direction; 3 for a
    /// point farther than `tol` from the line.
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mBase;
    KvGeVector3d mDir{1, 0, 0};
};

class KV_EXPORT KvDbRay : public KvDbCurve {
public:
    KV_DECLARE_MEMBERS(KvDbRay);
    KvDbRay();
    /// A zero direction leaves the default +X.
    KvDbRay(const KvGePoint3d& basePoint, const KvGeVector3d& direction);
    ~KvDbRay() override;
    KvGePoint3d basePoint() const {
        assertReadEnabled();
        return mBase;
    }
    [[nodiscard]] Korv::ErrorStatus setBasePoint(const KvGePoint3d& p);
    KvGeVector3d unitDir() const {
        assertReadEnabled();
        return mDir;
    }
    /// Stored normalised; 3 (nothing changed) for a zero vector.
    [[nodiscard]] Korv::ErrorStatus setUnitDir(const KvGeVector3d& v);
    /// The start point is the base point.
    [[nodiscard]] Korv::ErrorStatus getStartPoint(KvGePoint3d& p) const override;
    /// As for a construction line, but 3 also for a point behind the base point.
    [[nodiscard]] Korv::ErrorStatus getParamAtPoint(const KvGePoint3d& point, double& param,
                                                    double tol = 1e-10) const override;
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvGePoint3d mBase;
    KvGeVector3d mDir{1, 0, 0};
};
