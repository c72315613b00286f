#pragma once
/// \file Stairs: a path in the object's XY plane, flights with their two boundary
/// curves, a plan outline, the width, the number of risers, their height and the
/// tread depth; and the stair query "QelQueryQelDbStair" (500 width, 505 riser
/// height, 506 tread depth as VT_R8, 507 risers as VT_I4).
///
/// A stair is made straight (setStraight): its path runs from the start to the end
/// point in plan, one flight whose two boundaries are its first and last edge across
/// the path (each as long as the width, running from the path's left to its right). The style is a QelDbStairStyle
/// (description, materials).
#include <optional>
#include <vector>

#include "kvge/KvGePoint3d.h"
#include "kvge/KvGeVector3d.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelQuery.h"
#include "qelprofile/QelGePolyline2d.h"

class QelGeProfile;

/// What a stair hands out for its path: the path polyline in world XY (null for a
/// stair without path).
class KV_EXPORT QelStairPath {
public:
    explicit QelStairPath(const QelGePolyline2d* polyline) : mPolyline(polyline) {}
    const QelGePolyline2d* polyline() const { return mPolyline; }

private:
    const QelGePolyline2d* mPolyline;
};

class KV_EXPORT QelDbStair : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbStair);
    /// Layer key "STAIR".
    bool layerKey(std::wstring& key) const override;
    QelDbStair();
    ~QelDbStair() override;

    /// A straight stair from `start` to `end` (in plan; the location is `start`):
    /// one flight of the width, the risers and their height; the tread depth is the
    /// path length over risers - 1 (the length for one riser). 3 for points less
    /// than 1e-9 apart in plan, a width or riser height that is not positive and
    /// finite, or fewer than 1 riser.
    [[nodiscard]] Korv::ErrorStatus setStraight(const KvGePoint3d& start, const KvGePoint3d& end, double width,
                                                int risers, double riserHeight);
    /// The width the stair answers; 0 leaves it to the flights (the query then has
    /// no value for 500). 3 for a negative or non-finite width.
    [[nodiscard]] Korv::ErrorStatus setWidth(double width);
    double width() const {
        assertReadEnabled();
        return mWidth;
    }
    int risers() const {
        assertReadEnabled();
        return mRisers;
    }
    double riserHeight() const {
        assertReadEnabled();
        return mRiserHeight;
    }
    double treadDepth() const {
        assertReadEnabled();
        return mTreadDepth;
    }
    /// The justification of the stair along its path: 0 left, 1 centre, 2 right (1 when new).
    /// Set while the stair is being added and not filed with the drawing.
    int justification() const {
        assertReadEnabled();
        return mJustification;
    }
    /// 3 outside 0 to 2 (nothing changed).
    [[nodiscard]] Korv::ErrorStatus setJustification(int justification);

    /// The path (world XY); its polyline is null for a stair without path.
    QelStairPath path() const;
    int numFlights() const {
        assertReadEnabled();
        return static_cast<int>(mFlights.size());
    }
    /// Boundary 0 or 1 of a flight (world XY); null when it is missing or outside the ranges.
    const QelGePolyline2d* flightBoundary(int flight, int which) const;
    /// Replaces a flight's boundary (null removes it). 8 outside the ranges.
    [[nodiscard]] Korv::ErrorStatus setFlightBoundary(int flight, int which, const QelGePolyline2d* curve);
    /// The plan outline in world XY: per flight with both boundaries the ring
    /// through the first boundary and the second one reversed, their arcs kept as arcs
    /// (straight pieces join boundary ends that are apart). 3 when no flight has both.
    [[nodiscard]] Korv::ErrorStatus planOutline(QelGeProfile& profile) const;
    /// The direction the stair climbs in its own coordinates (its outline's plane is their
    /// XY plane): +Z.
    KvGeVector3d normal() const;
    /// The stair's eight body lists (register "body-part lists"), bodies in the stair's own
    /// coordinates: 0 to 5 its own bodies, 6 the parts that change them, 7 the parts it shows
    /// where it meets other objects; an empty list for another number.
    const QelBodyPartList& bodyParts(int list) const;
    /// 3 for another list, a code outside 0 to 2 (the code is kept in lists 0 to 5 too) or an
    /// empty body.
    [[nodiscard]] Korv::ErrorStatus addBodyPart(int list, int opCode, const Volumod::Body& body);
    /// The stair's body, built from its lists: the union of lists 0 to 5, then list 6 by the
    /// body-modifier codes (0 add, 1 subtract, 2 replace), then list 7 (2 taken away, 0 and 1
    /// added). A stair whose lists give no body has none (as any framework object, 2).
    [[nodiscard]] Korv::ErrorStatus bodyLocal(Volumod::Body& body) const override;

    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;
    [[nodiscard]] Korv::ErrorStatus scaleBy(const QelScaleInfo& scale) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    int mJustification = 1;
    struct Flight {
        std::optional<QelGePolyline2d> side[2];
    };
    QelGePolyline2d mPath;
    std::vector<Flight> mFlights;
    double mWidth = 0, mRiserHeight = 0, mTreadDepth = 0;
    int mRisers = 0;
    static constexpr int kBodyLists = 8;
    QelBodyPartList mBodyParts[kBodyLists];
};

/// The stair query: 500 width (no value for a stair whose width is left to its
/// flights), 505 riser height, 506 tread depth (VT_R8), 507 risers (VT_I4); 335
/// for another number or object.
class KV_EXPORT QelQueryQelDbStair : public QelQuery {
public:
    KV_DECLARE_MEMBERS(QelQueryQelDbStair);
    QelQueryQelDbStair();
    ~QelQueryQelDbStair() override;
    KvRxClass* appliesTo() const override;
    [[nodiscard]] Korv::ErrorStatus initProperties() override;
    [[nodiscard]] Korv::ErrorStatus getValue(const KvDbObject* object, int number, VARIANT& value,
                                             QelUnitDesc& unit) override;
};

namespace qelarch {
/// Registers the stair classes and the stair query in the query registry
/// (idempotent; runs when the library is loaded).
KV_EXPORT void initStairClasses();
} // namespace qelarch
