#pragma once
/// \file The further display data of area rooms that belongs to no display
/// component: whether the room's hatch leaves the stamp text free, and whether
/// the story goes in front of the room's name and number.
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZEVA_QNTDB_API ZevaDbDispPropsAreaRoomOther : public QzDbAbstractOtherData {
public:
    ZevaDbDispPropsAreaRoomOther() = default;
    QzDbAbstractNodeData* clone() const override;
    /// The inherited switch and the three switches off.
    void clear() override;
    /// Copies the switches of another record of this kind (and the inherited one).
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// Reads area-room display properties open for read; anything else changes nothing.
    void getData(QelDbDispProps* props) override;
    /// Writes into area-room display properties open for write.
    void applyData(QelDbDispProps*& props) const override;

    bool noHatchBelowText() const { return mNoHatchBelowText; }
    void setNoHatchBelowTextFlag(const bool& on) { mNoHatchBelowText = on; }
    bool addStoryToName() const { return mAddStoryToName; }
    void setAddStoryToName(const bool& on) { mAddStoryToName = on; }
    bool addStoryToNumber() const { return mAddStoryToNumber; }
    void setAddStoryToNumber(const bool& on) { mAddStoryToNumber = on; }

private:
    bool mNoHatchBelowText = false, mAddStoryToName = false, mAddStoryToNumber = false;
};
