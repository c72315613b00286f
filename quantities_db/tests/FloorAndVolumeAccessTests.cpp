// Field access of volume rooms and floor areas: which setters mark which bit,
// the projection flags, the owned outlines of floor-plan entries and the
// floor-area entity's accessors.
#include <functional>
#include <memory>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaFloorData.h"
#include "ZevaQuantitiesDb/JnDbAreaManagers.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
using Volume = JnDbVolumeRoomData;

Volumod::Body cube() { return Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 2, 3)); }

QelGeProfile square(double side) {
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p :
         {KvGePoint2d(0, 0), KvGePoint2d(side, 0), KvGePoint2d(side, side), KvGePoint2d(0, side)})
        pts.append(p);
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(QelGeRing(pts)), Korv::eOk);
    return profile;
}

using FloorAreaAccessTest = QntTest;
} // namespace

TEST(VolumeRoomAccess, EachSetterMarksItsBitAndSomeNone) {
    const struct {
        const char* name;
        std::function<void(Volume&)> set;
        uint64_t bit;
    } cases[] = {
        {"description", [](Volume& v) { v.setDescription(L"Hall"); }, 0x4},
        {"main volume", [](Volume& v) { v.setMainVolName(L"Main"); }, 0x8000},
        {"sector", [](Volume& v) { v.setSector(L'S'); }, 0x8},
        {"finishing", [](Volume& v) { v.setFinishing(0.1); }, 0x2},
        {"height", [](Volume& v) { v.setHeight(2.5); }, 0x20},
        {"story", [](Volume& v) { v.setStory(L"EG"); }, 0x10},
        {"top level", [](Volume& v) { v.setTopLevel(3.0); }, 0x100},
        {"bottom level", [](Volume& v) { v.setBottomLevel(0.0); }, 0x200},
        {"fixed finishing", [](Volume& v) { v.setFixedFinishing(true); }, 0x400},
        {"body", [](Volume& v) { v.setBody(cube()); }, 0x800},
        {"location", [](Volume& v) { v.setLocation(KvGePoint3d(1, 1, 0)); }, 0x40},
        {"sub-volumes", [](Volume& v) { v.setSubVolumes(QzArray<Volume::SubVolumeData>()); }, 0x2000},
        {"projection flag", [](Volume& v) { v.setProjectionFlag(0); }, 0x4000},
        {"current selection", [](Volume& v) { v.setCurrentSelectedId(KvDbObjectId()); }, 0},
        {"fixed finishing value", [](Volume& v) { v.setFixedFinishingVal(0.2); }, 0},
        {"3D solid", [](Volume& v) { v.setIs3dSolid(true); }, 0},
        {"dummy story", [](Volume& v) { v.setIsDummyStory(true); }, 0},
        {"take from story", [](Volume& v) { v.setTakeFromStory(true); }, 0},
        {"from modify", [](Volume& v) { v.setFromModify(false); }, 0},
    };
    Volume record;
    for (const auto& c : cases) {
        record.resetModifiedFlag();
        c.set(record);
        EXPECT_EQ(record.state(), c.bit) << c.name;
    }
}

TEST(VolumeRoomAccess, ProjectionsAskForTheirMembersAndBodiesAreCopies) {
    Volume record;
    record.setRoofProj(cube());
    EXPECT_EQ(record.projectionFlag(), 4);
    EXPECT_EQ(record.state(), 0x4000u);
    record.setFloorProj(cube());
    EXPECT_EQ(record.projectionFlag(), 12);
    record.resetModifiedFlag();
    record.setProjectionFlag(0);
    EXPECT_EQ(record.projectionFlag(), 0);
    EXPECT_EQ(record.state(), 0x4000u);

    record.setBody(cube());
    Volumod::Body got = record.body();
    got = Volumod::Body();
    EXPECT_FALSE(record.body().isNull()) << "the getter hands out a copy";
    Volume copy(record);
    EXPECT_FALSE(copy.roofProj().isNull());
    EXPECT_EQ(copy.state(), record.state());

    JnDbVolumeRoomExtData ext;
    ext.setIs3dSolid(true);
    ext.setFixedFinishingVal(1.0);
    EXPECT_FALSE(ext.changed());
    ext.setFinishing(0.05);
    EXPECT_TRUE(ext.changed());
    EXPECT_TRUE(JnDbVolumeRoomExtData(ext).changed()) << "copies carry the flag";
}

TEST(FloorAreaRecords, EntriesOwnTheirOutlinesAndRecordSettersMarkTheirBit) {
    JnDbFloorPlanAreaDwgData entry;
    EXPECT_EQ(entry.sign, '+');
    EXPECT_EQ(entry.areaClass, L'R');
    EXPECT_EQ(entry.area, 0.0);
    EXPECT_FALSE(entry.isSummed);
    ASSERT_NE(entry.profile, nullptr);
    EXPECT_TRUE(entry.profile->isEmpty());

    auto source = std::make_unique<JnDbFloorPlanAreaDwgData>();
    *source->profile = square(2.0);
    source->name = L"GFA 1";
    JnDbFloorPlanAreaDwgData copy(*source);
    entry = *source;
    const QelGeProfile* kept = entry.profile;
    entry = entry;
    EXPECT_EQ(entry.profile, kept) << "assigning to itself keeps the profile";
    EXPECT_NE(copy.profile, source->profile);
    source.reset();
    EXPECT_DOUBLE_EQ(std::abs(copy.profile->area()), 4.0);
    EXPECT_DOUBLE_EQ(std::abs(entry.profile->area()), 4.0);
    EXPECT_EQ(std::wstring(entry.name.GetString()), L"GFA 1");

    JnDbAreaFloorData record;
    JnDbAreaFloorData::FloorArea gfa;
    gfa.dwgData.Add(copy);
    const struct {
        const char* name;
        std::function<void(JnDbAreaFloorData&)> set;
        uint64_t bit;
    } cases[] = {
        {"GFA", [&](JnDbAreaFloorData& r) { r.setGFA(gfa); }, 0x1},
        {"CFA", [&](JnDbAreaFloorData& r) { r.setCFA(gfa); }, 0x2},
        {"start point", [](JnDbAreaFloorData& r) { r.setStartPoint(KvGePoint2d(1, 2)); }, 0x4},
        {"NFA", [](JnDbAreaFloorData& r) { r.setNFA(JnDbAreaFloorData::FloorAreaNFA()); }, 0x8},
        {"style", [](JnDbAreaFloorData& r) { r.setStyleId(KvDbObjectId()); }, 0x10},
    };
    for (const auto& c : cases) {
        record.resetModifiedFlag();
        c.set(record);
        EXPECT_EQ(record.state(), c.bit) << c.name;
    }
    record.resetModifiedFlag();
    record.getGFA().byDifference = 1;
    EXPECT_EQ(record.state(), 0u) << "changes through the getters mark nothing";
    JnDbAreaFloorData other(record);
    EXPECT_NE(other.getGFA().dwgData[0].profile, record.getGFA().dwgData[0].profile);
}

TEST_F(FloorAreaAccessTest, StoredEntriesCountInTheSumAndTheClassAnswersItsKeys) {
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorArea gfa;
    gfa.dwgData.SetSize(2);
    gfa.byDifference = 1;
    floor->setGFA(gfa);
    floor->setStartPoint(KvGePoint2d(3, 4));
    KvArray<KvDbObjectId> stories;
    stories.append(db->modelSpaceId());
    floor->setHideHatchesOnStories(stories);
    const KvDbObjectId id = add(floor);

    ZevaDbFloorArea* read = nullptr;
    ASSERT_EQ(kvdbOpenObject(read, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(read->getGFA().dwgData.GetSize(), 2);
    EXPECT_TRUE(read->getGFA().dwgData[0].isSummed);
    EXPECT_TRUE(read->getGFA().dwgData[1].isSummed);
    EXPECT_EQ(read->getGFA().byDifference, 1);
    EXPECT_EQ(read->getCFA().dwgData.GetSize(), 0);
    EXPECT_EQ(read->startPoint(), KvGePoint2d(3, 4));
    KvArray<KvDbObjectId> back;
    read->getHideHatchesOnStories(back);
    EXPECT_EQ(back.length(), 1);
    QelRmCString key;
    EXPECT_EQ(std::wstring(read->getLayerKey(key)), L"FLOORAREA");
    EXPECT_EQ(ZevaDbFloorArea::cast(read), read);
    EXPECT_EQ(ZevaDbRoomGroup::cast(read), nullptr);
    read->close();

    EXPECT_EQ(ZevaDbDispPropsAreaFloor::defaultFieldCount(), 15);
    EXPECT_EQ(ZevaDbDispPropsAreaFloor::defaultHatchCount(), 19);
    EXPECT_EQ(std::wstring(ZevaDbDispRepAreaFloor::className()), L"ZevaDbDispRepAreaFloor");
    ZevaDbDispRepAreaFloorMin min;
    EXPECT_EQ(ZevaDbDispRepAreaFloor::cast(&min), &min);

    // The managers hand out the object they hold.
    JnDbAreaFloorManager::instance().setCurrentFloorArea(read);
    EXPECT_EQ(JnDbAreaFloorManager::instance().currentFloorArea(), read);
    JnDbAreaFloorManager::instance().setCurrentFloorArea(nullptr);
    EXPECT_EQ(JnDbVolumeRoomManager::instance()->currentVolumeRoom(), nullptr);
}
