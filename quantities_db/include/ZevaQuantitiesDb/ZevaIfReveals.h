#pragma once
/// \file The reveal adapter: the reveals of openings, the wall surfaces that line the hole a
/// window, door or plain opening cuts into its wall. This is the adapter object with its
/// owner wall and the state its reveal-body operations keep; the reveal geometry itself is
/// not measured here yet.
#include <memory>

#include "ZevaQuantitiesDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "qelarch/QelOpenShape.h"
#include "qelprofile/QelGeProfile.h"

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
