#pragma once
// What the XML output tests share: a room whose style adds the story to its number
// and description.
#include <gtest/gtest.h>

#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "qeldisplay/QelDispRepManager.h"

namespace xmltest {

// Gives the room the standard style and switches story naming of the drawing's
// room display on for number and name (or off).
inline void setStoryNaming(KvDbDatabase* db, const KvDbObjectId& roomId, bool on) {
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(room->setStyleId(ZevaDictAreaRoomStyle::getStandardStyle(db)), Korv::eOk);
    room->close();
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId propsId =
        QelDispRepManager::dispPropsFor(nullptr, QelDispRepManager::getDispRep(db, ZevaDbDispRepAreaRoom::desc()));
    ZevaDbDispPropsAreaRoom* props = nullptr;
    ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(props, propsId, KvDb::kForWrite), Korv::eOk);
    props->setAddStoryToName(on);
    props->setAddStoryToNumber(on);
    props->close();
}

} // namespace xmltest
