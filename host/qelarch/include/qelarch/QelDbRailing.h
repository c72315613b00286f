#pragma once
/// \file Railings: a path in the object's XY plane (the framework's 2D polyline)
/// and a height.
///
/// Path parameters are lengths along the path from its start (register). A
/// railing is split at path points into pieces that each carry the part of the
/// path between two split points; an arc segment is not divided: a split point
/// on it moves to the nearer end of the arc.
#include <vector>

#include "kvge/KvGePoint3d.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGePolyline2d.h"

class KV_EXPORT QelDbRailing : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbRailing);
    /// Layer key "RAILING".
    bool layerKey(std::wstring& key) const override;
    QelDbRailing();
    ~QelDbRailing() override;

    const QelGePolyline2d& pathPolyline() const { assertReadEnabled(); return mPath; }
    /// 3 for an empty path or a segment without curve.
    [[nodiscard]] Korv::ErrorStatus setPath(const QelGePolyline2d& path);
    double height() const { assertReadEnabled(); return mHeight; }
    /// 3 for a height that is not positive.
    [[nodiscard]] Korv::ErrorStatus setHeight(double height);

    /// The path parameter of the path point nearest to the point (its length
    /// from the path's start, in the XY plane). 2 for an empty path.
    [[nodiscard]] Korv::ErrorStatus getParameterAtPoint(const KvGePoint3d& point, double& param) const;
    /// Splits the path at the points (in path order, as the caller gives them)
    /// into new railings (not in a drawing, owned by the caller) of the same
    /// height and coordinate system; split points at the path's ends and
    /// repeated split points make no empty piece. 2 for an empty path.
    [[nodiscard]] Korv::ErrorStatus split(const std::vector<KvGePoint3d>& points,
                                          std::vector<QelDbRailing*>& pieces) const;

    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelGePolyline2d mPath;
    double mHeight = 1.0;
};
