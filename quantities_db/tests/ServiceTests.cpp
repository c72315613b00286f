// The areas service: descriptions and numbers, hatching switches, legacy property
// records, stamp-field data and the settings' scaling.
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbBodyUtils.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaIfAreasImp.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelDbMassElem.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelUnit.h"

namespace {
struct ServiceTest : QntTest {
    ZevaIfAreas* service() { return zevaQueryService<ZevaIfAreas>(L"ZevaDbVarsAreasQuantities"); }
    void TearDown() override { QntTest::TearDown(); }
};

TEST_F(ServiceTest, DescriptionsAndNumbersWithTheStoryWhereTheStyleAsks) {
    auto* room = new ZevaDbAreaRoom;
    room->setDescription(L"Kitchen");
    room->setRoomNumber(L"0.12");
    ASSERT_EQ(room->setLevel(L"EG"), Korv::eOk);
    KvDbObjectId roomId = add(room);
    auto* group = new ZevaDbRoomGroup;
    group->setDescription(L"Flat 1");
    group->setRoomGroupNumber(L"W1");
    ASSERT_EQ(group->setLevel(L"EG"), Korv::eOk);
    KvDbObjectId groupId = add(group);
    KvDbObjectId other = db->modelSpaceId();

    ZevaIfAreas* areas = service();
    ASSERT_NE(areas, nullptr);
    CString text;
    ASSERT_EQ(areas->getDescription(roomId, text, true), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"Kitchen");
    setStoryNaming(roomId, true, false);
    ASSERT_EQ(areas->getDescription(roomId, text, true), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"EG-Kitchen");
    ASSERT_EQ(areas->getNumber(roomId, text, true), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"0.12");
    ASSERT_EQ(areas->getDescription(roomId, text, false), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"Kitchen");
    setStoryNaming(roomId, true, true);
    ASSERT_EQ(areas->getDescription(groupId, text, true), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"Flat 1") << "never with the story for groups";
    ASSERT_EQ(areas->getNumber(groupId, text, true), Korv::eOk);
    EXPECT_EQ(std::wstring(text.GetString()), L"W1");
    EXPECT_EQ(areas->getDescription(other, text, true), Korv::eNothingThere);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ServiceTest, HatchingSwitchesThroughTheGlobalRecord) {
    ZevaIfAreas* areas = service();
    bool rooms = false, floors = true, groups = true;
    EXPECT_FALSE(areas->getHatching(rooms, floors, groups)) << "no record yet";
    ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    ASSERT_TRUE(areas->getHatching(rooms, floors, groups));
    EXPECT_TRUE(rooms);
    EXPECT_FALSE(floors);
    EXPECT_FALSE(groups);
    const int before = JnDbAreaRoomGroupManager::updateCount();
    ASSERT_TRUE(areas->setHatching(true, false, true));
    EXPECT_EQ(JnDbAreaRoomGroupManager::updateCount(), before + 1);
    ZevaDbGlobalAreasRecord* record = nullptr;
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(record, KvDb::kForRead, db.get()), Korv::eOk);
    EXPECT_TRUE(record->groupHatching());
    EXPECT_TRUE(record->selHatchAll()) << "no group selected: all of them";
    record->close();
    ASSERT_TRUE(areas->setHatching(true, false, true));
    EXPECT_EQ(JnDbAreaRoomGroupManager::updateCount(), before + 2) << "groups updated even without a change";

    // A record held open for write elsewhere cannot be changed: false.
    ASSERT_EQ(ZevaDbGlobalAreasRecord::open(record, KvDb::kForWrite, db.get()), Korv::eOk);
    EXPECT_FALSE(areas->setHatching(false, false, false));
    record->close();
}

TEST_F(ServiceTest, LegacyPropertyRecordsOfAnyLength) {
    ZevaIfAreas* areas = service();
    KvDbObjectId id = add(new ZevaDbVB);
    auto ask = [&](bool& take, int& index) {
        KvDbObject* obj = nullptr;
        ASSERT_EQ(kvdbOpenObject(obj, id, KvDb::kForRead), Korv::eOk);
        take = areas->getTakeFromStory(obj);
        index = areas->getVolumePartIndex(obj);
        obj->close();
    };
    bool take = true;
    int index = 0;
    ask(take, index);
    EXPECT_FALSE(take) << "no record";
    EXPECT_EQ(index, -1);
    resbuf* shortChain = kvutBuildList(70, 4, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, shortChain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(shortChain);
    ask(take, index);
    EXPECT_FALSE(take) << "the eleventh item is missing";
    EXPECT_EQ(index, 4);
    resbuf* full =
        kvutBuildList(40, 1.0, 290, 0, 1, L"a", 1, L"b", 40, 2.0, 40, 3.0, 290, 0, 40, 4.0, 290, 0, 290, 0, 290, 1, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, full, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(full);
    ask(take, index);
    EXPECT_TRUE(take);
    EXPECT_EQ(index, -1) << "the first item is no 16-bit value";
}

// The body functions reach the service's member marks: a volume-room group's body holds only
// the mass elements whose legacy record starts with 70 = 0.
TEST_F(ServiceTest, VolumeRoomGroupBodiesTakeOnlyTheMembersTheRecordMarks) {
    QzDbAreasBodyOps* ops = areasBodyOps(queryIfAreas());
    ASSERT_NE(ops, nullptr);
    auto box = [&](double x, short mark) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(2, 2, 3), Korv::eOk);
        EXPECT_EQ(e->setLocation(KvGePoint3d(x, 0, 0)), Korv::eOk);
        const KvDbObjectId id = add(e);
        if (mark >= 0) {
            resbuf* chain = kvutBuildList(70, mark, 0);
            EXPECT_EQ(QzVoDRecordManager::instance().setXRecordAt(id, 0, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
            kvutRelRb(chain);
        }
        return id;
    };
    const KvDbObjectId marked = box(0, 0), other = box(5, 1), plain = box(10, -1);
    const std::pair<KvDbObjectId, short> expected[] = {{marked, 0}, {other, 1}, {plain, -1}};
    for (const auto& [id, mark] : expected) {
        KvDbObjectPointer<KvDbObject> o(id, KvDb::kForRead);
        ASSERT_EQ(o.openStatus(), Korv::eOk);
        EXPECT_EQ(ops->getLegacyProps(o.object()), mark);
    }
    auto* group = new QelDbMassGroup;
    for (const KvDbObjectId& id : {marked, other, plain})
        ASSERT_EQ(group->addMember(id, QelDbMassGroup::kAdd), Korv::eOk);
    const KvDbObjectId groupId = add(group);
    KvDbObjectPointer<QelDbMassGroup> g(groupId, KvDb::kForRead);
    ASSERT_EQ(g.openStatus(), Korv::eOk);
    Volumod::Body body;
    QzDbBodyUtils::getGRVBody(g.object(), body);
    EXPECT_NEAR(body.volume(), 12.0, 1e-9) << "only the marked box";
}

TEST_F(ServiceTest, StampFieldDataAndScaling) {
    ZevaIfAreas* areas = service();
    ZevaDbDispFieldText text(0.4);
    ZevaDbDispField field;
    QelDispComp other;
    std::unique_ptr<QzDispCompData> data(areas->getFieldCompData(&text, L"Name"));
    ASSERT_NE(dynamic_cast<QzDispCompFieldTextData*>(data.get()), nullptr);
    EXPECT_EQ(std::wstring(data->name()), L"Name");
    EXPECT_EQ(areas->getFieldCompData(&other, L"x"), nullptr);

    QzDispCompData* back = data.release();
    static_cast<QzDispCompFieldTextData*>(back)->order = 7;
    areas->setDispCompData(&field, back); // a text record on a plain field: the common part
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(field.order(), 7);
    QzDispCompData* kept = new QzDispCompFieldData(L"x");
    areas->setDispCompData(&other, kept);
    ASSERT_NE(kept, nullptr) << "not a stamp field: the record stays with the caller";
    delete kept;

    QelScaleInfo toMetres(db.get(), QelUnit::kMillimeter, QelUnit::kMeter);
    areas->scaleVars(toMetres);
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForRead);
    ASSERT_NE(vars, nullptr);
    EXPECT_NEAR(vars->minWallArea(), 2.5, 1e-9);
    vars->close();
    EXPECT_FALSE(areas->getUseVmrStory());
}

} // namespace
