#pragma once
/// \file The reveal adapter: the reveals of openings, the wall surfaces that line the hole a
/// window, door or plain opening cuts into its wall. This is the adapter object with its
/// owner wall and the state its reveal-body operations keep, and the 2D work behind the
/// reveal bodies: the sweep path along an opening's outline and the cut and add
/// cross-sections made from an end-cap profile (x across the jamb, y across the wall).
#include <memory>

#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelOpenShape.h"
#include "qelprofile/QelGeProfile.h"

class KvDbObject;
class KvRxObject;

class ZEVA_QNTDB_API ZevaIfReveals {
public:
    virtual ~ZevaIfReveals();
    /// The adapter singleton, created on first use.
    static ZevaIfReveals* instance();
    void setObject(KvRxObject* object) { mObject = object; }
    /// The wall that owns the opening being measured; callers reset it to null after use.
    void setOwnerId(const KvDbObjectId& id) { mOwnerId = id; }

    KvRxObject* object() const { return mObject; }
    KvDbObjectId ownerId() const { return mOwnerId; }
    const QelGeProfile* endcapProfile1() const { return mEndcapProfile1.get(); }
    const QelGeProfile* endcapProfile2() const { return mEndcapProfile2.get(); }
    const QelOpenShape* shapeObject() const { return mShapeObject.get(); }
    bool anchorFlipped() const { return mAnchorFlipped; }
    int shape() const { return mShape; }
    KvDbObjectId profileId() const { return mProfileId; }
    double offset() const { return mOffset; }
    double endcapOffset() const { return mEndcapOffset; }
    int endcapMode() const { return mEndcapMode; }

protected:
    ZevaIfReveals();
    void setShape(int shape) { mShape = shape; }
    void setEndcapOffset(double offset) { mEndcapOffset = offset; }
    void setEndcapMode(int mode) { mEndcapMode = mode; }
    /// The sweep path of the outline's first ring (z 0) by the end-cap mode: 1 an open path
    /// over every side but the first (from the first side's end round to its start), 2 a
    /// closed path starting in the middle of the first side. Arcs are taken as their
    /// chords. False for another mode, no ring or a path of fewer than two points.
    bool getSweepPath(const QelGeProfile& outline, KvArray<KvGePoint3d>& verts) const;
    /// A copy of the rings moved to the origin: all together by their lower-left corner for
    /// the shape codes 14, 1, 4, 11 and 12, else each ring by its own start point.
    void moveRingsToOrigin(const QelGeProfile& source, QelGeProfile& result) const;
    /// The cut and add cross-sections of an end-cap profile for a wall of width w (the
    /// profile is moved and its rings shifted by their component offsets): cut, with an
    /// end-cap offset below -1e-5, the part between x = 0 and the profile's right edge; add
    /// the strip left of x = 0 the profile does not fill; both mirrored about the Y axis.
    /// False for an empty profile, one of no width, or neither a cut nor an add.
    /// The end-cap profiles of the opening's jambs: per component i (of `thicknesses`) that
    /// the anchor's starting wall end-cap style caps, its chain closed into a ring and moved
    /// up by offsets[i], into `first`; the same from the ending style into `second` (a copy
    /// of `first` when both styles are one). Takes the anchor's second flip and the style's
    /// offset (its first capped component's). False without an opening-to-wall anchor,
    /// without any end-cap style, or when a style does not open; the mode becomes 1.
    bool getEndcapProfiles(const KvDbObject* opening, const double& w, const KvArray<double>& thicknesses,
                           const KvArray<double>& offsets, QelGeProfile& first, QelGeProfile& second);
    bool getCutBodyModelingProfiles(QelGeProfile& profile, const double& w, const KvArray<double>& thicknesses,
                                    const KvArray<double>& offsets, std::unique_ptr<QelGeProfile>& cut,
                                    std::unique_ptr<QelGeProfile>& add) const;
    /// Replaces the state the reveal-body operations leave behind (owned from then on).
    void keepBodyState(std::unique_ptr<QelGeProfile> profile1, std::unique_ptr<QelGeProfile> profile2,
                       std::unique_ptr<QelOpenShape> shape) {
        mEndcapProfile1 = std::move(profile1);
        mEndcapProfile2 = std::move(profile2);
        mShapeObject = std::move(shape);
    }

private:
    std::unique_ptr<QelGeProfile> mEndcapProfile1, mEndcapProfile2;
    std::unique_ptr<QelOpenShape> mShapeObject;
    bool mAnchorFlipped = false;
    int mShape = QelOpenShape::kRectangular;
    KvDbObjectId mProfileId;
    double mOffset = 0.0;
    double mEndcapOffset = 0.0;
    KvRxObject* mObject = nullptr;
    int mEndcapMode = 2;
    KvDbObjectId mOwnerId;
    static QzAutoPtr<ZevaIfReveals> mInstance;
};
