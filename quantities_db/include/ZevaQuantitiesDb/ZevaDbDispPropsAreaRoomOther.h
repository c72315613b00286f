#pragma once
/// \file The further display data of area rooms that belongs to no display
/// component: whether the room's hatch leaves the stamp text free.
#include "ZevaBaseDb/QzDbOtherData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZEVA_QNTDB_API ZevaDbDispPropsAreaRoomOther : public QzDbAbstractOtherData {
public:
    ZevaDbDispPropsAreaRoomOther() = default;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;
    /// Copies the switch of another record of this kind (and the inherited one).
    void copyFrom(const QzDbAbstractOtherData* other) override;
    /// Reads area-room display properties open for read; anything else changes nothing.
    void getData(QelDbDispProps* props) override;
    /// Writes into area-room display properties open for write.
    void applyData(QelDbDispProps*& props) const override;

    bool noHatchBelowText() const { return mNoHatchBelowText; }
    void setNoHatchBelowText(bool on) { mNoHatchBelowText = on; }

private:
    bool mNoHatchBelowText = false;
};
