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
#include "qeldisplay/QelDbDispRep.h"

class KV_EXPORT QelDbRailing : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbRailing);
    /// Layer key "RAILING".
    bool layerKey(std::wstring& key) const override;
    QelDbRailing();
    ~QelDbRailing() override;

    const QelGePolyline2d& pathPolyline() const {
        assertReadEnabled();
        return mPath;
    }
    /// 3 for an empty path or a segment without curve.
    [[nodiscard]] Korv::ErrorStatus setPath(const QelGePolyline2d& path);
    double height() const {
        assertReadEnabled();
        return mHeight;
    }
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

#include "qelarch/QelDbStyles.h"

/// A railing style: six optional parts, each switched on or off. The first three
/// are rails (top rail, handrail, bottom rail) whose width is asked with a status;
/// the other three (posts, dynamic posts, balusters) give their width as a value.
/// Every part has a height above the path; the style draws as high as its highest
/// part that is on. A style filed before it had parts reads with none.
class KV_EXPORT QelDbRailingStyle : public QelDbStyle {
public:
    KV_DECLARE_MEMBERS(QelDbRailingStyle);
    enum Part { kTopRail = 0, kHandrail = 1, kBottomRail = 2, kPost = 3, kDynamicPost = 4, kBaluster = 5 };
    static constexpr int kNumParts = 6;
    QelDbRailingStyle();
    ~QelDbRailingStyle() override;

    /// Gives the style the part (present from now on): its switch, width and height.
    /// 8 for another part number, 3 for a width or height that is negative or not finite.
    [[nodiscard]] Korv::ErrorStatus setPart(int part, bool on, double width, double height);
    /// Takes the part away. 8 for another part number.
    [[nodiscard]] Korv::ErrorStatus removePart(int part);
    bool hasPart(int part) const;
    /// Whether the part is switched on (false for a part the style does not have).
    bool isPartOn(int part) const;
    /// The width of rail 0, 1 or 2: 8 for another number, 15 when the style lacks it.
    [[nodiscard]] Korv::ErrorStatus railWidth(int rail, double& width) const;
    /// The width of part 3, 4 or 5; 0 for another number or a part the style lacks.
    double partWidth(int part) const;
    /// The height the style draws: the highest part that is on (0 without any).
    double drawnHeight() const;
    /// A new railing (in no drawing, the caller owns it) that shows what the style
    /// draws: a straight path of one drawing unit along X, as high as the style draws
    /// (the railing's least height when it draws nothing), of this style.
    QelDbRailing* newRailingEntity() const;
    /// A unit change: every part's width and height.
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    struct PartData {
        bool present = false, on = false;
        double width = 0, height = 0;
    };
    PartData mParts[kNumParts];
};

/// The railing's model representation: per path segment its bottom line (on the
/// path), its top line (at the railing's height) and the uprights at the path's
/// vertices, in world coordinates.
class KV_EXPORT QelDbDispRepRailingModel : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepRailingModel);
    QelDbDispRepRailingModel();
    ~QelDbDispRepRailingModel() override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

namespace qelarch {
/// Registers the railing style and the railing's model representation (idempotent).
KV_EXPORT void initRailingClasses();
} // namespace qelarch
