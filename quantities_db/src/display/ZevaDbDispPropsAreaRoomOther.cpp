/// \file Further display data of area rooms.
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"

#include "ZevaQuantitiesDb/ZevaDbDispProps.h"

QzDbAbstractNodeData* ZevaDbDispPropsAreaRoomOther::clone() const {
    auto* copy = new ZevaDbDispPropsAreaRoomOther();
    copy->copyFrom(this);
    return copy;
}

void ZevaDbDispPropsAreaRoomOther::clear() {
    QzDbAbstractOtherData::clear();
    mNoHatchBelowText = mAddStoryToName = mAddStoryToNumber = false;
}

void ZevaDbDispPropsAreaRoomOther::copyFrom(const QzDbAbstractOtherData* other) {
    QzDbAbstractOtherData::copyFrom(other);
    if (const auto* o = dynamic_cast<const ZevaDbDispPropsAreaRoomOther*>(other)) {
        mNoHatchBelowText = o->mNoHatchBelowText;
        mAddStoryToName = o->mAddStoryToName;
        mAddStoryToNumber = o->mAddStoryToNumber;
    }
}

void ZevaDbDispPropsAreaRoomOther::getData(QelDbDispProps* props) {
    const auto* room = ZevaDbDispPropsAreaRoom::cast(props);
    if (room == nullptr || !(room->isReadEnabled() || room->isWriteEnabled())) return;
    mNoHatchBelowText = room->noHatchBelowText();
    mAddStoryToName = room->addStoryToName();
    mAddStoryToNumber = room->addStoryToNumber();
}

void ZevaDbDispPropsAreaRoomOther::applyData(QelDbDispProps*& props) const {
    auto* room = ZevaDbDispPropsAreaRoom::cast(props);
    if (room == nullptr || !room->isWriteEnabled()) return;
    room->setNoHatchBelowTextFlag(mNoHatchBelowText);
    room->setAddStoryToName(mAddStoryToName);
    room->setAddStoryToNumber(mAddStoryToNumber);
}
