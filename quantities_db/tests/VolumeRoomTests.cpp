// Volume rooms: the group's property record and member order, rooms made from
// polylines with sub-volumes, the write rules, roof projections and the
// gross-volume evaluation lists.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/transcript.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/resbuf.h"
#include "mfcx/gdi.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
using Data = JnDbVolumeRoomData;
using Sub = Data::SubVolumeData;

JnDbVolumeRoomManager& volumeManager() { return *JnDbVolumeRoomManager::instance(); }

KvDbPolyline* rectangle(double x0, double y0, double x1, double y1, double elevation = 0.0) {
    auto* p = new KvDbPolyline;
    const KvGePoint2d corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, corners[i]), Korv::eOk);
    p->setClosed(true);
    p->setElevation(elevation);
    return p;
}

QelGeProfile* squareProfile(double x0, double y0, double side) {
    auto* profile = new QelGeProfile;
    EXPECT_EQ(profile->appendRing(qnttest::rectRing(x0, y0, x0 + side, y0 + side)), Korv::eOk);
    return profile;
}

double volumeOf(QelDbMassGroup* group) {
    Volumod::Body body;
    EXPECT_EQ(group->bodyWorldFromMembers(body), Korv::eOk);
    return body.isNull() ? 0.0 : body.volume();
}

// A part of a projection: its volume and box, or nothing when the volume is 0.
void expectPart(const Volumod::Body& body, double volume, KvGePoint3d low, KvGePoint3d high) {
    if (volume == 0.0) {
        EXPECT_TRUE(body.isNull()) << "a part of volume " << body.volume();
        return;
    }
    ASSERT_FALSE(body.isNull());
    EXPECT_NEAR(body.volume(), volume, 1e-3 * std::max(1.0, volume * 1e-6));
    const Volumod::Interval3d box = body.interval();
    const double tolerance = 1e-3 * std::max(1.0, std::fabs(high.z) * 1e-3);
    EXPECT_NEAR(box.lower().x, low.x, tolerance);
    EXPECT_NEAR(box.lower().y, low.y, tolerance);
    EXPECT_NEAR(box.lower().z, low.z, tolerance);
    EXPECT_NEAR(box.upper().x, high.x, tolerance);
    EXPECT_NEAR(box.upper().y, high.y, tolerance);
    EXPECT_NEAR(box.upper().z, high.z, tolerance);
}

void expectBox(const Volumod::Body& body, KvGePoint3d low, KvGePoint3d high) {
    ASSERT_FALSE(body.isNull());
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.lower().x, low.x, 1e-3);
    EXPECT_NEAR(box.lower().y, low.y, 1e-3);
    EXPECT_NEAR(box.lower().z, low.z, 1e-3);
    EXPECT_NEAR(box.upper().x, high.x, 1e-3);
    EXPECT_NEAR(box.upper().y, high.y, 1e-3);
    EXPECT_NEAR(box.upper().z, high.z, 1e-3);
    EXPECT_NEAR(body.volume(), (high.x - low.x) * (high.y - low.y) * (high.z - low.z), 1e-3);
}

struct VolumeRoomTest : QntTest {
    KvDbObjectId lastRoom;
    /// A room from a closed rectangle, its group left open for write.
    QelDbMassGroup* room(double x1, double y1, double height, const wchar_t* story = L"EG") {
        const KvDbObjectId outline = add(rectangle(0, 0, x1, y1));
        Data data;
        data.setHeight(height);
        data.setStory(story);
        QelDbMassGroup* group = nullptr;
        EXPECT_EQ(volumeManager().createVolumeRoomFromObject(data, group, outline, KvGeMatrix3d()), Korv::eOk);
        if (group != nullptr) lastRoom = group->objectId();
        return group;
    }
    /// A box element in the drawing with a tag record and a description, added to the group.
    void member(QelDbMassGroup* group, short tag, const wchar_t* name, int operation = QelDbMassGroup::kAdd) {
        auto* e = new QelDbMassElem;
        EXPECT_EQ(e->setBox(1, 1, 1), Korv::eOk);
        e->setDescription(name);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        ms->close();
        if (tag >= 0) {
            resbuf* chain = kvutBuildList(70, int(tag), 0);
            KvDbObject* obj = e;
            EXPECT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
            kvutRelRb(chain);
        }
        e->close();
        ASSERT_EQ(group->addMember(id, operation), Korv::eOk);
    }
    QelDbMassGroup* emptyGroup() {
        auto* group = new QelDbMassGroup;
        add(group);
        QelDbMassGroup* open = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, group->objectId(), KvDb::kForWrite), Korv::eOk);
        return open;
    }
};

TEST(VolumeRoomRecords, SubVolumesOwnTheirOutlines) {
    Sub entry;
    EXPECT_EQ(entry.name, L"SubVolume");
    EXPECT_EQ(entry.operation, '-');
    entry.profile = squareProfile(0, 0, 1);
    Sub copy(entry);
    ASSERT_NE(copy.profile, nullptr);
    EXPECT_NE(copy.profile, entry.profile) << "a copy owns its own outline";
    {
        Sub gone(entry);
        copy = gone;
    }
    ASSERT_NE(copy.profile, nullptr);
    EXPECT_EQ(copy.profile->numRings(), 1) << "the outline outlives the entry it was copied from";
    Data record;
    QzArray<Sub> list;
    list.Add(copy);
    record.setSubVolumes(list);
    Data other(record);
    EXPECT_NE(other.subVolumes()[0].profile, record.subVolumes()[0].profile);
}

TEST_F(VolumeRoomTest, PropertyRecordReadsBothLayoutsAndRefusesOtherItems) {
    QelDbMassGroup* group = emptyGroup();
    KvDbObject* obj = group;
    Data data;
    data.setFinishing(0.15);
    data.setSector(L'S');
    data.setStory(L"OG1");
    data.setBottomLevel(-0.2);
    data.setTopLevel(2.8);
    data.setFixedFinishing(false);
    data.setIsDummyStory(true);
    data.setTakeFromStory(true);
    resbuf* chain = nullptr;
    data.buildNewDataList(chain);
    ASSERT_EQ(kvutRbLength(chain), 11);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);

    JnDbVolumeRoomExtData ext;
    int layout = 0;
    ASSERT_EQ(ext.initFrom(group, layout), Korv::eOk);
    EXPECT_EQ(layout, 2);
    EXPECT_DOUBLE_EQ(ext.finishing(), 0.15);
    EXPECT_EQ(ext.sector(), L'S');
    EXPECT_EQ(ext.story(), L"OG1");
    EXPECT_DOUBLE_EQ(ext.bottomLevel(), -0.2);
    EXPECT_DOUBLE_EQ(ext.topLevel(), 2.8);
    EXPECT_FALSE(ext.fixedFinishing());
    EXPECT_TRUE(ext.isDummyStory());
    EXPECT_TRUE(ext.takeFromStory());
    EXPECT_FALSE(ext.changed());

    // The older nine items, a sector of several letters.
    chain = kvutBuildList(40, 0.0, 290, 1, 1, L"abc", 1, L"EG", 40, 0.0, 40, 0.0, 290, 1, 40, 0.0, 290, 0, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    JnDbVolumeRoomExtData older;
    ASSERT_EQ(older.initFrom(group, layout), Korv::eOk);
    EXPECT_EQ(layout, 1);
    EXPECT_EQ(older.sector(), L'a');
    EXPECT_TRUE(older.connected());
    EXPECT_FALSE(older.isDummyStory());

    chain = kvutBuildList(40, 0.0, 70, 3, 0);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    EXPECT_EQ(JnDbVolumeRoomExtData().initFrom(group, layout), Korv::eBadInput);
    EXPECT_EQ(JnDbVolumeRoomExtData().initFrom(nullptr, layout), Korv::eBadInput);
    group->close();
}

TEST_F(VolumeRoomTest, SubVolumesComeBackInTheOrderOfTheirTags) {
    QelDbMassGroup* group = emptyGroup();
    KvDbObject* obj = group;
    resbuf* chain = nullptr;
    Data().buildNewDataList(chain);
    ASSERT_EQ(QzVoDRecordManager::instance().setXRecord(obj, chain, L"ZINTARELX2000_PROPS"), Korv::eOk);
    kvutRelRb(chain);
    member(group, 0, L"main");
    member(group, 4, L"t4");
    member(group, 2, L"floor");
    member(group, 6, L"t6", QelDbMassGroup::kSubtract);
    member(group, 3, L"t3");
    member(group, -1, L"untagged");
    member(group, 5, L"t5");
    member(group, 1, L"roof");
    // By hand: t4 has no index 1 yet and is appended [t4]; t6 no index 3 [t4 t6];
    // untagged ones are appended; t3 takes index 0, t4 moves to the end
    // [t3 t6 t4]; untagged [t3 t6 t4 u]; t5 takes index 2, t4 moves [t3 t6 t5 u t4].
    JnDbVolumeRoomExtData ext;
    int layout = 0;
    ASSERT_EQ(ext.initFrom(group, layout), Korv::eOk);
    const QzArray<Sub>& subs = ext.subVolumes();
    const wchar_t* expected[] = {L"t3", L"t6", L"t5", L"untagged", L"t4"};
    ASSERT_EQ(subs.GetSize(), 5) << "main volume and projections (tags 0, 1, 2) are no sub-volumes";
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(subs[i].name, expected[i]) << i;
        EXPECT_EQ(subs[i].state, Sub::kUnchanged);
    }
    EXPECT_EQ(subs[1].operation, '-');
    EXPECT_EQ(subs[0].operation, '+');
    group->close();
}

TEST_F(VolumeRoomTest, RoomFromPolylineWithChimneyReadsAndWritesBack) {
    QelDbMassGroup* group = room(5.80, 7.70, 2.50);
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(volumeOf(group), 111.65, 1e-6);
    EXPECT_EQ(group->description(), L"Main volume") << "the record's description replaces the group's first name";

    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    EXPECT_DOUBLE_EQ(data.height(), 2.5);
    EXPECT_TRUE(data.location().isEqualTo(KvGePoint3d(2.9, 3.85, 0)));
    EXPECT_EQ(data.story(), L"EG");
    EXPECT_EQ(data.projectionFlag(), 3);
    EXPECT_EQ(data.state(), 0u);
    EXPECT_NEAR(data.body().volume(), 111.65, 1e-6);

    // A "-" chimney over the full height.
    Sub chimney;
    chimney.name = L"Chimney";
    chimney.height = 2.5;
    chimney.operation = '-';
    chimney.profile = squareProfile(0.2, 0.2, 0.6);
    chimney.state = Sub::kNew;
    QzArray<Sub> subs = data.subVolumes();
    subs.Add(chimney);
    data.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 110.75, 1e-6);
    EXPECT_EQ(data.state(), 0u) << "writing clears the record's mask";
    data.setSubVolumes(data.subVolumes());
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    EXPECT_EQ(group->elementCount(), 2) << "a sub-volume built once is not built again by the next write";

    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    ASSERT_EQ(back.subVolumes().GetSize(), 1);
    EXPECT_EQ(back.subVolumes()[0].name, L"Chimney");
    EXPECT_EQ(back.subVolumes()[0].operation, '-');
    EXPECT_DOUBLE_EQ(back.subVolumes()[0].height, 2.5);

    // Made an addition, then removed.
    subs = back.subVolumes();
    subs[0].operation = '+';
    subs[0].state = Sub::kChanged;
    back.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, back), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 111.65, 1e-6) << "a chimney inside the room adds nothing";
    subs[0].state = Sub::kDelete;
    back.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, back), Korv::eOk);
    EXPECT_EQ(group->elementCount(), 1);
    EXPECT_EQ(back.subVolumes().GetSize(), 0);
    group->close();
}

// The solid of a sub-volume whose outline has an arc holds the volume of the exact
// outline to six significant digits: 4.00 x 3.00 with a half circle of radius 1.50 on
// a 3.00 side, 3.00 high.
TEST_F(VolumeRoomTest, AnArcedSubVolumeHasTheVolumeOfItsExactOutline) {
    QelDbMassGroup* group = room(10.0, 8.0, 3.0);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    KvArray<KvGePoint2d> points;
    KvArray<double> bulges;
    for (const auto& v : {std::pair<KvGePoint2d, double>{{1, 1}, 0.0}, {{5, 1}, 1.0}, {{5, 4}, 0.0}, {{1, 4}, 0.0}}) {
        points.append(v.first);
        bulges.append(v.second);
    }
    Sub arced;
    arced.name = L"Bay";
    arced.height = 3.0;
    arced.operation = '-';
    arced.profile = new QelGeProfile;
    ASSERT_EQ(arced.profile->appendRing(new QelGeRing(points, bulges)), Korv::eOk);
    arced.state = Sub::kNew;
    QzArray<Sub> subs;
    subs.Add(arced);
    data.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    const double exact = (12.0 + 1.125 * 3.14159265358979323846) * 3.0;
    Volumod::Body own;
    const KvDbObjectIdArray members = group->memberIds();
    for (int m = 0; m < members.length(); ++m) {
        QelDbMassElem* element = nullptr;
        ASSERT_EQ(kvdbOpenObject(element, members[m], KvDb::kForRead), Korv::eOk);
        resbuf* tag = nullptr;
        KvDbObject* asObject = element;
        if (QzVoDRecordManager::instance().getXRecord(asObject, 0, tag, L"ZINTARELX2000_PROPS") == Korv::eOk &&
            tag != nullptr && tag->restype == 70 && tag->resval.rint == 3) {
            EXPECT_EQ(element->bodyLocal(own), Korv::eOk);
        }
        if (tag != nullptr) kvutRelRb(tag);
        element->close();
    }
    ASSERT_FALSE(own.isNull());
    EXPECT_NEAR(own.volume(), exact, 5e-5) << "46.603, not the 46.429 of 20 chords a turn";
    EXPECT_NEAR(volumeOf(group), 240.0 - exact, 5e-5);
    group->close();
}

TEST_F(VolumeRoomTest, WriteRulesAndRefusals) {
    QelDbMassGroup* group = room(4, 4, 3);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);

    // A top-level change on its own is kept.
    data.setTopLevel(3.4);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    EXPECT_DOUBLE_EQ(back.topLevel(), 3.4);

    // Only the body: nothing happens.
    back.resetModifiedFlag();
    back.setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1)));
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, back), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 48.0, 1e-6);
    group->close();

    // No members: reading and a main-volume name give 46, the description is written first.
    QelDbMassGroup* bare = emptyGroup();
    Data none;
    EXPECT_EQ(volumeManager().getVolumeRoomData(bare, none), Korv::eWrongClass);
    none.setDescription(L"Hall");
    none.setMainVolName(L"Main");
    EXPECT_EQ(volumeManager().setVolumeRoomData(bare, none), Korv::eWrongClass);
    EXPECT_EQ(bare->description(), L"Hall");
    bare->close();

    // Only polylines, mass elements and 3D solids make rooms.
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    const KvDbObjectId lineId = add(line);
    QelDbMassGroup* made = nullptr;
    EXPECT_EQ(volumeManager().createVolumeRoomFromObject(Data(), made, lineId, KvGeMatrix3d()), Korv::eWrongClass);
    EXPECT_EQ(made, nullptr);
}

TEST_F(VolumeRoomTest, RoofProjectionsFromARoofSlabWhileAPlanLineIsRefused) {
    // Room 4 x 4, 5.5 high, location (2, 2, 0). Everything below is in the room
    // frame (bottom centre at the origin) until the last step.
    QelDbMassGroup* group = room(4, 4, 5.5);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    group->close();

    // No objects, or fewer matrices than objects.
    KvArray<KvGeMatrix3d> one;
    one.append(KvGeMatrix3d());
    EXPECT_EQ(volumeManager().buildProjectionBody(data, KvDbObjectIdArray(), true, true, one), Korv::eBadInput);

    // A line drawn in plan (at 0.5, across the room) or in a tilted plane gives no
    // profile: refused for roof and floor, the record untouched.
    for (const KvGeVector3d& normal : {KvGeVector3d(0, 0, 1), KvGeVector3d(0, -1, 1)}) {
        auto* level = new KvDbPolyline;
        ASSERT_EQ(level->addVertexAt(0, KvGePoint2d(-1, 3)), Korv::eOk);
        ASSERT_EQ(level->addVertexAt(1, KvGePoint2d(5, 3)), Korv::eOk);
        ASSERT_EQ(level->setNormal(normal.normal()), Korv::eOk);
        level->setElevation(0.5);
        KvDbObjectIdArray ids;
        ids.append(add(level));
        KvArray<KvGeMatrix3d> none;
        EXPECT_EQ(volumeManager().buildProjectionBody(data, ids, true, true, none), Korv::eBadInput);
        for (const bool roof : {true, false}) {
            Data fromLine = data;
            EXPECT_EQ(volumeManager().buildProjectionBody(fromLine, ids, roof, true, one),
                      JnDbVolumeRoomManager::kLineInNoSection);
            EXPECT_TRUE(fromLine.roofProj().isNull());
            EXPECT_TRUE(fromLine.floorProj().isNull());
            EXPECT_EQ(fromLine.projectionFlag(), data.projectionFlag());
        }
    }

    // A flat roof slab [-1, 5]^2 from 1.0 to 1.2, inside the room's height: the room ends at
    // its underside, 4 x 4 x (5.5 - 1.0) = 72 of it is taken away and nothing added.
    auto* slab = new QelDbRoofSlab;
    QelGeProfile outline;
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(-1, -1, 5, 5)), Korv::eOk);
    ASSERT_EQ(outline.appendRing(qnttest::rectRing(1, 1, 2, 2, false)), Korv::eOk); // an opening: cut as if none
    ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
    ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
    ASSERT_EQ(slab->setLocation(KvGePoint3d(0, 0, 1.0)), Korv::eOk);
    KvDbObjectIdArray slabs;
    slabs.append(add(slab));
    Data fromSlab = data;
    ASSERT_EQ(volumeManager().buildProjectionBody(fromSlab, slabs, true, true, one), Korv::eOk);
    expectPart(fromSlab.roofCut(), 72.0, KvGePoint3d(0, 0, 1.0), KvGePoint3d(4, 4, 5.5));
    EXPECT_TRUE(fromSlab.roofProj().isNull());

    // Written, the cut becomes a subtracting member and reads back where it was.
    ASSERT_EQ(kvdbOpenObject(group, lastRoom, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, fromSlab), Korv::eOk);
    ASSERT_EQ(group->elementCount(), 2);
    EXPECT_NEAR(volumeOf(group), 4 * 4 * 1.0, 1e-3);
    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    expectPart(back.roofCut(), 72.0, KvGePoint3d(0, 0, 1.0), KvGePoint3d(4, 4, 5.5));
    EXPECT_TRUE(back.roofProj().isNull());
    EXPECT_TRUE(back.floorProj().isNull());
    // Asked to remove it, the member goes and the room is whole again.
    back.setProjectionFlag(16);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, back), Korv::eOk);
    EXPECT_EQ(group->elementCount(), 1);
    EXPECT_NEAR(volumeOf(group), 4 * 4 * 5.5, 1e-3);
    group->close();

    // A slab beside the room gives its status and no body.
    auto* beside = new QelDbRoofSlab;
    QelGeProfile away;
    ASSERT_EQ(away.appendRing(qnttest::rectRing(10, 10, 12, 12)), Korv::eOk);
    ASSERT_EQ(beside->setOutline(away), Korv::eOk);
    ASSERT_EQ(beside->setLocation(KvGePoint3d(0, 0, 1.0)), Korv::eOk);
    KvDbObjectIdArray outside;
    outside.append(add(beside));
    Data untouched = data;
    EXPECT_EQ(volumeManager().buildProjectionBody(untouched, outside, true, true, one), Korv::eNotApplicable);
    EXPECT_TRUE(untouched.roofProj().isNull());
    EXPECT_EQ(untouched.projectionFlag(), 3);
}

TEST_F(VolumeRoomTest, ARoofOrFloorLineInASectionBoundsTheRoomAsItsProfileSays) {
    // Rooms 3.00 high on rectangles; the line is a polyline in an upright plane. The host's
    // plane of a normal (arbitrary-axis rule): (0, -1, 0) has x = world x, y = world z, its
    // origin at y = -elevation; (1, 0, 0) has x = world y; (0, 1, 0) has x = -world x. Over the
    // footprint, what lies between the room and the line is added; what of the room lies beyond
    // the line (above a roof line, below a floor line) is taken away. Figures are the section's
    // areas times the room's length across the line; the gross volume is footprint x 3.00 less
    // the cut plus the projection. An empty box is a part of no volume.
    struct Box {
        KvGePoint3d low, high;
    };
    struct Row {
        const char* name;
        double x0, y0, x1, y1;
        bool roof;
        KvGeVector3d normal;
        double elevation;
        std::vector<KvGePoint2d> points;
        double added;
        Box add;
        double cut;
        Box taken;
    };
    const Box none{};
    const Row rows[] = {
        // Saddle, slope 1, eaves from x -1 (z 2) to the ridge at x 5 (z 8) and down to x 11:
        // z 3 at both walls; a triangle 10 wide and 5 high over z 3: 25 m2 x 8 deep = 200.
        {"saddle over 10 x 8 at the origin",
         0,
         0,
         10,
         8,
         true,
         {0, -1, 0},
         -4,
         {{-1, 2}, {5, 8}, {11, 2}},
         200.0,
         {{0, 0, 3}, {10, 8, 8}},
         0.0,
         none},
        // Ridge along x at world y -9 (z 6), eaves at y -13 and -5 (z 2): z 3 at the walls
        // y -12 and -6; a triangle 6 wide, 3 high: 9 m2 x 12 long = 108.
        {"saddle across y, off the origin",
         30,
         -12,
         42,
         -6,
         true,
         {1, 0, 0},
         36,
         {{-13, 2}, {-9, 6}, {-5, 2}},
         108.0,
         {{30, -12, 3}, {42, -6, 6}},
         0.0,
         none},
        // Mono-pitch drawn from world x 0 (z 5) to x 10 (z 3), in plane x 0 to -10 (right to
        // left): a triangle 10 wide, 2 high over z 3: 10 m2 x 8 = 80.
        {"mono-pitch drawn right to left",
         0,
         0,
         10,
         8,
         true,
         {0, 1, 0},
         2,
         {{0, 5}, {-10, 3}},
         80.0,
         {{0, 0, 3}, {10, 8, 5}},
         0.0,
         none},
        // Saddle below the ceiling, slope 0.3: z 1 at both walls, 2.5 at the ridge x 5. Above it
        // in the room: 10 x 3 = 30 less under the line 10 x 1 + 10 x 1.5 / 2 = 17.5, 12.5 m2
        // x 8 = 100 taken away, nothing added: 240 - 100 = 140.
        {"saddle below the ceiling over 10 x 8",
         0,
         0,
         10,
         8,
         true,
         {0, -1, 0},
         -4,
         {{-1, 0.7}, {5, 2.5}, {11, 0.7}},
         0.0,
         none,
         100.0,
         {{0, 0, 1}, {10, 8, 3}}},
        // Saddle slope 1, z 1 at the walls, ridge z 6 at x 5: it crosses the ceiling at x 2 and
        // 8. Taken: two triangles 2 x 2 / 2 = 4 m2 x 8 = 32; added: a triangle 6 wide, 3 high
        // = 9 m2 x 8 = 72: 240 - 32 + 72 = 280.
        {"saddle crossing the ceiling",
         0,
         0,
         10,
         8,
         true,
         {0, -1, 0},
         -4,
         {{-1, 0}, {5, 6}, {11, 0}},
         72.0,
         {{2, 0, 3}, {8, 8, 6}},
         32.0,
         {{0, 0, 1}, {10, 8, 3}}},
        // Across y off the origin, ridge z 2.5 at y -9, z 1 at the walls y -12 and -6 (slope
        // 0.5): 6 x 3 = 18 less 6 x 1 + 6 x 1.5 / 2 = 10.5, 7.5 m2 x 12 = 90: 216 - 90 = 126.
        {"saddle below the ceiling across y, off the origin",
         30,
         -12,
         42,
         -6,
         true,
         {1, 0, 0},
         36,
         {{-13, 0.5}, {-9, 2.5}, {-5, 0.5}},
         0.0,
         none,
         90.0,
         {{30, -12, 1}, {42, -6, 3}}},
        // Shed across y, z 2 at the wall y -12 to z 5 at y -6 (slope 0.5), crossing the ceiling
        // at y -10. Taken: 2 x 1 / 2 = 1 m2 x 12 = 12; added: 4 x 2 / 2 = 4 m2 x 12 = 48:
        // 216 - 12 + 48 = 252.
        {"shed line crossing the ceiling across y, off the origin",
         30,
         -12,
         42,
         -6,
         true,
         {1, 0, 0},
         36,
         {{-13, 1.5}, {-5, 5.5}},
         48.0,
         {{30, -10, 3}, {42, -6, 5}},
         12.0,
         {{30, -12, 2}, {42, -10, 3}}},
        // Floor line falling from z 0 at x 0 to z -2 at x 10 under the floor: a triangle
        // 10 wide, 2 deep: 10 m2 x 8 = 80: 240 + 80 = 320.
        {"falling floor line",
         0,
         0,
         10,
         8,
         false,
         {0, -1, 0},
         -4,
         {{0, 0}, {10, -2}},
         80.0,
         {{0, 0, -2}, {10, 8, 0}},
         0.0,
         none},
        // Floor line from z 1 at x 0 to z -1 at x 10, crossing the floor at x 5: the room below
        // it 5 x 1 / 2 = 2.5 m2 x 8 = 20 taken, under the floor beyond x 5 as much added: 240.
        {"floor line crossing the floor",
         0,
         0,
         10,
         8,
         false,
         {0, -1, 0},
         -4,
         {{-1, 1.2}, {11, -1.2}},
         20.0,
         {{5, 0, -1}, {10, 8, 0}},
         20.0,
         {{0, 0, 0}, {5, 8, 1}}},
        // A level floor line at z 0.5: 10 x 0.5 x 8 = 40 of the room taken: 200.
        {"level floor line above the floor",
         0,
         0,
         10,
         8,
         false,
         {0, -1, 0},
         -4,
         {{-1, 0.5}, {11, 0.5}},
         0.0,
         none,
         40.0,
         {{0, 0, 0}, {10, 8, 0.5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Data made;
        made.setHeight(3.0);
        made.setStory(L"EG");
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(volumeManager().createVolumeRoomFromObject(
                      made, group, add(rectangle(row.x0, row.y0, row.x1, row.y1)), KvGeMatrix3d()),
                  Korv::eOk);
        Data data;
        ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
        const KvDbObjectId groupId = group->objectId();
        group->close();

        auto* line = new KvDbPolyline;
        for (unsigned i = 0; i < row.points.size(); ++i) ASSERT_EQ(line->addVertexAt(i, row.points[i]), Korv::eOk);
        ASSERT_EQ(line->setNormal(row.normal), Korv::eOk);
        line->setElevation(row.elevation);
        KvDbObjectIdArray ids;
        ids.append(add(line));
        KvArray<KvGeMatrix3d> one;
        one.append(KvGeMatrix3d());
        ASSERT_EQ(volumeManager().buildProjectionBody(data, ids, row.roof, true, one), Korv::eOk);
        expectPart(row.roof ? data.roofProj() : data.floorProj(), row.added, row.add.low, row.add.high);
        expectPart(row.roof ? data.roofCut() : data.floorCut(), row.cut, row.taken.low, row.taken.high);

        // Written, the group's body is the gross volume.
        ASSERT_EQ(kvdbOpenObject(group, groupId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
        EXPECT_NEAR(volumeOf(group), (row.x1 - row.x0) * (row.y1 - row.y0) * 3.0 - row.cut + row.added, 1e-3);
        group->close();
    }
}

TEST_F(VolumeRoomTest, RoomsOfOtherDrawingsAreListedOnce) {
    QelDbMassGroup* group = room(4, 4, 3, L"EG");
    ASSERT_NE(group, nullptr);
    group->close();
    // Own candidates pass by their sector under the drawing's rules (2016: R and S).
    QzArray<VolumeEvalData> own, files;
    ASSERT_EQ(volumeManager().getVolumeEvaluation(own, files, 0), Korv::eOk);
    ASSERT_EQ(own.GetSize(), 1);
    EXPECT_EQ(own[0].objectId, lastRoom);
    EXPECT_EQ(own[0].story, L"EG");
    Data older;
    ASSERT_EQ(kvdbOpenObject(group, lastRoom, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, older), Korv::eOk);
    older.setSector(L'a');
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, older), Korv::eOk);
    group->close();
    ASSERT_EQ(volumeManager().getVolumeEvaluation(own, files, 0), Korv::eOk);
    EXPECT_EQ(own.GetSize(), 0);
    older.setSector(L'R');
    ASSERT_EQ(kvdbOpenObject(group, lastRoom, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, older), Korv::eOk);
    group->close();
    const std::wstring withRoom = file("rooms.dwg");
    ASSERT_EQ(db->saveAs(withRoom.c_str()), Korv::eOk);

    db.reset(new KvDbDatabase());
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    const std::wstring empty = file("empty.dwg");
    ASSERT_EQ(db->saveAs(empty.c_str()), Korv::eOk);

    const std::wstring noRooms = QelRmCString(L"ZevaQuantitiesDb", 4006).GetString();
    const std::wstring already = QelRmCString(L"ZevaQuantitiesDb", 4004).GetString();
    ASSERT_FALSE(noRooms.empty());
    QzArray<VolumeEvalData> list;
    kv::Transcript::instance().clear();
    ui().expectMessageBox(IDOK);
    ASSERT_EQ(volumeManager().addVolumeRoomsFromDrawing(list, empty.c_str(), L""), Korv::eOk);
    EXPECT_NE(kv::Transcript::instance().text().find(noRooms), std::wstring::npos);
    EXPECT_EQ(list.GetSize(), 0);

    ASSERT_EQ(volumeManager().addVolumeRoomsFromDrawing(list, withRoom.c_str(), L"OG"), Korv::eOk);
    EXPECT_EQ(list.GetSize(), 0) << "another story";
    ASSERT_EQ(volumeManager().addVolumeRoomsFromDrawing(list, withRoom.c_str(), L""), Korv::eOk);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_TRUE(list[0].selected);
    EXPECT_EQ(list[0].story, L"EG");
    EXPECT_EQ(list[0].xrefName, withRoom.c_str());
    kv::Transcript::instance().clear();
    ui().expectMessageBox(IDOK);
    ASSERT_EQ(volumeManager().addVolumeRoomsFromDrawing(list, withRoom.c_str(), L"EG"), Korv::eOk);
    EXPECT_EQ(list.GetSize(), 1);
    EXPECT_NE(kv::Transcript::instance().text().find(already), std::wstring::npos);
    EXPECT_EQ(volumeManager().addVolumeRoomsFromDrawing(list, file("missing.dwg").c_str(), L""), Korv::eBadInput);

    // Saved, the file candidate comes back; a sector of the older rules is
    // left out under the 2016 rules.
    ASSERT_EQ(volumeManager().saveVolumesForAreaEval(list, QzArray<VolumeEvalData>()), Korv::eOk);
    ASSERT_EQ(volumeManager().getVolumeEvaluation(own, files, 0), Korv::eOk);
    ASSERT_EQ(files.GetSize(), 1);
    EXPECT_EQ(files[0].story, L"EG");
    EXPECT_EQ(own.GetSize(), 0);
}

// A group whose record cannot be read (its main body erased) is still listed, by its body, under
// the record's defaults; the evaluation answers with that failure instead of a silent success.
TEST_F(VolumeRoomTest, TheEvaluationListsAGroupWhoseRecordCannotBeReadAndSaysSo) {
    QelDbMassGroup* group = room(4, 4, 3, L"EG");
    ASSERT_NE(group, nullptr);
    const KvDbObjectIdArray members = group->memberIds();
    group->close();
    const KvDbObjectId broken = lastRoom;
    group = room(3, 2, 3, L"OG");
    ASSERT_NE(group, nullptr);
    group->close();
    ASSERT_FALSE(members.isEmpty());
    KvDbObject* body = nullptr;
    ASSERT_EQ(kvdbOpenObject(body, members[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(body->erase(), Korv::eOk);
    body->close();

    QzArray<VolumeEvalData> own, files;
    const Korv::ErrorStatus es = volumeManager().getVolumeEvaluation(own, files, 0);
    EXPECT_NE(es, Korv::eOk);
    ASSERT_EQ(own.GetSize(), 2);
    for (INT_PTR i = 0; i < own.GetSize(); ++i) EXPECT_EQ(own[i].story, own[i].objectId == broken ? L"" : L"OG") << i;
}

TEST_F(VolumeRoomTest, ArcsOfTheContourHoldTheArcsAreaInTheActiveViewportsCircleSides) {
    // A 4 x 2 rectangle whose right side bulges out as a half circle of radius 1.
    KvDbViewportTable* table = nullptr;
    ASSERT_EQ(db->getViewportTable(table, KvDb::kForRead), Korv::eOk);
    KvDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(table->getAt(L"*ACTIVE", active, KvDb::kForWrite), Korv::eOk);
    table->close();
    ASSERT_EQ(active->setCircleSides(8), Korv::eOk);
    active->close();
    auto* outline = new KvDbPolyline;
    const KvGePoint2d corners[4] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    for (unsigned i = 0; i < 4; ++i) ASSERT_EQ(outline->addVertexAt(i, corners[i], i == 1 ? 1.0 : 0.0), Korv::eOk);
    outline->setClosed(true);
    Data data;
    data.setHeight(2.0);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(volumeManager().createVolumeRoomFromObject(data, group, add(outline), KvGeMatrix3d()), Korv::eOk);
    // 8 sides a turn: the half circle is 4 chords whose inner corners stand at the radius q with
    // q^2 sin(pi/4) + q sin(pi/4) = pi/2 (q = 1.0721), so that the fan holds the half disc's
    // pi/2: the volume is 2 (8 + pi/2), where the inscribed chords gave 2 (8 + 4 x 0.5 sin(pi/4)).
    const double fan = M_PI / 2;
    EXPECT_NEAR(volumeOf(group), 2.0 * (8.0 + fan), 1e-6);
    EXPECT_TRUE(volumeManager().isVolumeRoomGroup(group));

    // A new room duplicated from this one: same members, same body; its preview body too.
    Data copy;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, copy), Korv::eOk);
    copy.setCurrentSelectedId(group->objectId());
    const int members = group->elementCount();
    group->close();
    QzDbPropsData props;
    QelDbMassGroup* twin = volumeManager().newVolumeRoom(copy, &props);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->elementCount(), members);
    EXPECT_NEAR(volumeOf(twin), 2.0 * (8.0 + fan), 1e-6);
    EXPECT_TRUE(volumeManager().isVolumeRoomGroup(twin));
    twin->close();
    EXPECT_EQ(volumeManager().newVolumeRoom(copy, nullptr), nullptr) << "no display-properties data";
    Volumod::Body preview;
    ASSERT_TRUE(volumeManager().getPreviewBody(copy, &props, preview));
    EXPECT_NEAR(preview.volume(), 2.0 * (8.0 + fan), 1e-6);
}

TEST_F(VolumeRoomTest, RoomFromTheContourAroundAPointOfAPickedWall) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
    // Four walls 0.24 thick on the centre lines of a 6 x 4 rectangle: the room
    // inside is 5.76 x 3.76.
    KvDbObjectId south;
    const double corners[5][2] = {{0, 0}, {6, 0}, {6, 4}, {0, 4}, {0, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(corners[i][0], corners[i][1], 0),
                         KvGePoint3d(corners[i + 1][0], corners[i + 1][1], 0), 0.24, 2.5),
                  Korv::eOk);
        const KvDbObjectId id = add(w);
        if (i == 0) south = id;
    }
    Data data;
    data.setHeight(2.5);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(volumeManager().createVolumeRoom(data, group, KvGePoint3d(3, 2, 0), south, KvGeMatrix3d()), Korv::eOk);
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(volumeOf(group), 5.76 * 3.76 * 2.5, 1e-6);
    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    EXPECT_DOUBLE_EQ(back.height(), 2.5);
    group->close();

    // A point outside every room finds no contour.
    QelDbMassGroup* none = nullptr;
    EXPECT_EQ(volumeManager().createVolumeRoom(data, none, KvGePoint3d(20, 20, 0), south, KvGeMatrix3d()),
              Korv::eBadInput);
    EXPECT_EQ(none, nullptr) << "no empty group is left behind";
    KvDbObjectIdArray rooms;
    volumeManager().getVolumeRooms(db.get(), rooms);
    EXPECT_EQ(rooms.length(), 1);
}

TEST_F(VolumeRoomTest, AMassElementBoundsTheRoomByItsBodyLeavingTheGap) {
    // A millimetre drawing: the gap of 1e-5 m is 0.01 drawing units. Room 4000 x 4000 x 5500;
    // a flat mass element [-1000, 5000]^2, 200 thick. Its body counts with the room (the
    // option as the sheet starts, "subtract" for a roof) unless the other option takes it
    // away: standing on the room, 4000 x 4000 x 200 of it is added, less the gap at its
    // bottom (5500.01); inside the room's height (1000 to 1200) the room ends at its top,
    // 4000 x 4000 x 4300 taken away, or at its underside with the other option, 4500. Standing
    // on the room without its body there is nothing between: status 2.
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QelDbMassGroup* group = room(4000, 4000, 5500);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    group->close();
    const struct {
        double z;
        bool withBody;
        Korv::ErrorStatus status;
        double added, addLow, cut, cutLow;
    } rows[] = {
        {5500, true, Korv::eOk, 4000.0 * 4000.0 * 199.99, 5500.01, 0.0, 0.0},
        {1000, true, Korv::eOk, 0.0, 0.0, 4000.0 * 4000.0 * 4300, 1200},
        {1000, false, Korv::eOk, 0.0, 0.0, 4000.0 * 4000.0 * 4500, 1000},
        {5500, false, Korv::eNotApplicable, 0.0, 0.0, 0.0, 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "element at " << row.z << (row.withBody ? " with" : " without") << " body");
        auto* element = new QelDbMassElem;
        ASSERT_EQ(element->setBox(6000, 6000, 200), Korv::eOk);
        ASSERT_EQ(element->setLocation(KvGePoint3d(-1000, -1000, row.z)), Korv::eOk);
        KvDbObjectIdArray ids;
        ids.append(add(element));
        KvArray<KvGeMatrix3d> one;
        one.append(KvGeMatrix3d());
        Data built = data;
        ASSERT_EQ(volumeManager().buildProjectionBody(built, ids, true, row.withBody, one), row.status);
        expectPart(built.roofProj(), row.added, KvGePoint3d(0, 0, row.addLow), KvGePoint3d(4000, 4000, 5700));
        expectPart(built.roofCut(), row.cut, KvGePoint3d(0, 0, row.cutLow), KvGePoint3d(4000, 4000, 5500));
    }
}

TEST_F(VolumeRoomTest, SlabsOverAndUnderARoomBoundItByTheirInnerFace) {
    // Rooms 3.00 high; roof slabs 0.20 thick tilted about the world x axis at their pitch,
    // rising towards +y: a slab through (0, y0, z0) has its underside at z0 + (y - y0) tan p.
    // Over the footprint, what lies between the room and the roof's underside (the floor's top
    // face) is added, what of the room lies beyond it is taken away (the section across x times
    // the room's length along x). A floor slab's top face stands 0.20 / cos p above its origin.
    struct Slab {
        double y0, z0, pitch, v0, v1; // v along the slope from the slab's origin
    };
    struct Row {
        const char* name;
        double x0, y0, x1, y1;
        bool roof;
        std::vector<Slab> slabs;
        double added;
        KvGePoint3d addLow, addHigh;
        double cut;
        KvGePoint3d cutLow, cutHigh;
    };
    const double t30 = std::tan(M_PI / 6);
    const Row rows[] = {
        // 30 degrees from z 3 at y 0: a triangle 8 deep and 8 tan 30 = 4.6188 high, x 10 long:
        // 184.75; nothing taken.
        {"30 degrees from the ceiling over 10 x 8",
         0,
         0,
         10,
         8,
         true,
         {{0, 3, 30, -1, 11}},
         0.5 * 8 * 8 * t30 * 10,
         {0, 0, 3},
         {10, 8, 3 + 8 * t30},
         0.0,
         {},
         {}},
        // 45 degrees from z 1 at y 0: it crosses the ceiling at y 2. Taken 2 x 2 / 2 x 10 = 20;
        // added 6 x 6 / 2 x 10 = 180 (gross 240 - 20 + 180 = 400).
        {"45 degrees crossing the ceiling",
         0,
         0,
         10,
         8,
         true,
         {{0, 1, 45, -1.5, 13}},
         180.0,
         {0, 2, 3},
         {10, 8, 9},
         20.0,
         {0, 0, 1},
         {10, 2, 3}},
        // A saddle of two slabs at 45 degrees, eaves at z 3 over both walls, ridge z 7 at y 4:
        // a triangle 8 wide, 4 high, x 10 long: 160.
        {"saddle of two slabs at 45 degrees",
         0,
         0,
         10,
         8,
         true,
         {{0, 3, 45, -1.5, 4 * M_SQRT2}, {8, 3, -45, -4 * M_SQRT2, 1.5}},
         160.0,
         {0, 0, 3},
         {10, 8, 7},
         0.0,
         {},
         {}},
        // Off the origin: room 30..42 x -12..-6, 30 degrees from z 3 at y -12: 6 x 6 tan 30 / 2
        // x 12 = 124.71.
        {"30 degrees off the origin",
         30,
         -12,
         42,
         -6,
         true,
         {{-12, 3, 30, -1, 8}},
         0.5 * 6 * 6 * t30 * 12,
         {30, -12, 3},
         {42, -6, 3 + 6 * t30},
         0.0,
         {},
         {}},
        // A flat floor slab from -1.2 to -1.0 under the room: 10 x 8 x 1.0 = 80 added.
        {"flat floor slab under the room",
         0,
         0,
         10,
         8,
         false,
         {{0, -1.2, 0, -1, 9}},
         80.0,
         {0, 0, -1},
         {10, 8, 0},
         0.0,
         {},
         {}},
        // A floor slab at 45 degrees, its top face z = y - 2 (origin z -2 - 0.2 sqrt 2): under the
        // floor for y < 2, 2 x 2 / 2 x 10 = 20 added; the room below it for y > 2, 3 x 3 / 2 +
        // 3 x 3 = 13.5 x 10 = 135 taken (gross 240 + 20 - 135 = 125).
        {"floor slab at 45 degrees crossing the floor",
         0,
         0,
         10,
         8,
         false,
         {{0, -2 - 0.2 * M_SQRT2, 45, -1.5, 13}},
         20.0,
         {0, 0, -2},
         {10, 2, 0},
         135.0,
         {0, 2, 0},
         {10, 8, 3}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Data made;
        made.setHeight(3.0);
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(volumeManager().createVolumeRoomFromObject(
                      made, group, add(rectangle(row.x0, row.y0, row.x1, row.y1)), KvGeMatrix3d()),
                  Korv::eOk);
        Data data;
        ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
        const KvDbObjectId groupId = group->objectId();
        group->close();

        KvDbObjectIdArray ids;
        KvArray<KvGeMatrix3d> matrices;
        for (const Slab& s : row.slabs) {
            auto* slab = new QelDbRoofSlab;
            QelGeProfile outline;
            ASSERT_EQ(outline.appendRing(qnttest::rectRing(row.x0 - 1, s.v0, row.x1 + 1, s.v1)), Korv::eOk);
            ASSERT_EQ(slab->setOutline(outline), Korv::eOk);
            ASSERT_EQ(slab->setThickness(0.2), Korv::eOk);
            ASSERT_EQ(slab->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, s.y0, s.z0)) *
                                   KvGeMatrix3d::rotation(s.pitch * M_PI / 180, KvGeVector3d::kXAxis)),
                      Korv::eOk);
            ids.append(add(slab));
            matrices.append(KvGeMatrix3d());
        }
        ASSERT_EQ(volumeManager().buildProjectionBody(data, ids, row.roof, row.roof, matrices), Korv::eOk);
        expectPart(row.roof ? data.roofProj() : data.floorProj(), row.added, row.addLow, row.addHigh);
        expectPart(row.roof ? data.roofCut() : data.floorCut(), row.cut, row.cutLow, row.cutHigh);

        ASSERT_EQ(kvdbOpenObject(group, groupId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
        EXPECT_NEAR(volumeOf(group), (row.x1 - row.x0) * (row.y1 - row.y0) * 3.0 - row.cut + row.added, 1e-3);
        group->close();
    }
}

TEST_F(VolumeRoomTest, DeletingASubVolumeRenumbersTheOnesAfterIt) {
    QelDbMassGroup* group = room(5.80, 7.70, 2.50);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    QzArray<Sub> subs;
    const struct {
        const wchar_t* name;
        double x, side;
    } shafts[] = {{L"Chimney", 0.2, 0.6}, {L"Shaft", 3.0, 1.0}, {L"Duct", 5.0, 0.5}};
    for (const auto& s : shafts) {
        Sub entry;
        entry.name = s.name;
        entry.height = 2.5;
        entry.profile = squareProfile(s.x, 0.2, s.side);
        entry.state = Sub::kNew;
        subs.Add(entry);
    }
    data.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 111.65 - 2.5 * (0.36 + 1.0 + 0.25), 1e-6);

    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    subs = back.subVolumes();
    ASSERT_EQ(subs.GetSize(), 3);
    subs[0].state = Sub::kDelete;
    back.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, back), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 111.65 - 2.5 * (1.0 + 0.25), 1e-6);

    // The members after the deleted one moved down a tag: they read back in
    // their order, and a change to the second entry reaches the duct.
    Data again;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, again), Korv::eOk);
    subs = again.subVolumes();
    ASSERT_EQ(subs.GetSize(), 2);
    EXPECT_EQ(subs[0].name, L"Shaft");
    EXPECT_EQ(subs[1].name, L"Duct");
    subs[1].operation = '+';
    subs[1].state = Sub::kChanged;
    again.setSubVolumes(subs);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, again), Korv::eOk);
    EXPECT_NEAR(volumeOf(group), 111.65 - 2.5 * 1.0, 1e-6);
    group->close();
}

TEST_F(VolumeRoomTest, ALowerBottomLevelLowersTheFloorProjectionOnly) {
    QelDbMassGroup* group = room(4, 4, 3);
    ASSERT_NE(group, nullptr);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    data.setFloorProj(Volumod::Body::box(Volumod::Point3d(0, 0, -0.3), Volumod::Vector3d(4, 4, 0.3)));
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, data), Korv::eOk);
    ASSERT_EQ(group->elementCount(), 2);

    // The room as read is from a modify and no reference-planes plug-in is
    // there: the group stays where it is; the floor projection follows the
    // bottom level by the difference (0 - (-0.2)) downwards.
    Data lower;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, lower), Korv::eOk);
    lower.setBottomLevel(-0.2);
    ASSERT_EQ(volumeManager().setVolumeRoomData(group, lower), Korv::eOk);
    Data back;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, back), Korv::eOk);
    EXPECT_DOUBLE_EQ(back.bottomLevel(), -0.2);
    EXPECT_NEAR(back.location().z, 0.0, 1e-9);
    expectBox(back.floorProj(), KvGePoint3d(0, 0, -0.5), KvGePoint3d(4, 4, -0.2));
    group->close();
}

TEST_F(VolumeRoomTest, PreviewOfARoomToBeMadeDrawsItsBodyAndLeavesNoRoom) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    Data data;
    data.setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 3, 2.5)));
    QzDbPropsData props;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 80, 60);
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect rect(0, 0, 80, 60);
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    EXPECT_TRUE(volumeManager().drawPreview(data, &props, &dc, rect, L"Preview"));
    int drawn = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) drawn += dc.GetPixel(x, y) != RGB(255, 255, 255) ? 1 : 0;
    dc.SelectObject(old);
    EXPECT_GT(drawn, 40) << "the record's body drawn as the main volume";
    KvDbObjectIdArray rooms;
    volumeManager().getVolumeRooms(db.get(), rooms);
    EXPECT_EQ(rooms.length(), 0) << "the temporary room is gone";
}

// The sheet's preview draws the room in plan as its forms count it: under a roof its main volume
// ends at the roof's outer surface, so the plan's cut 1.00 above its floor is that of the cut
// solid. The room 10 x 8, 5.00 high, under a 45-degree hip roof over its outline (plate 0.50,
// 0.20 thick square to the faces: its upper side 0.50 + 0.282843 + d high, d from the nearest
// eave): at 1.00 the solid keeps d > 0.217157, so across y = 2 the preview shows the outline at
// x = 0 and 10, the cut at 0.217157 and 9.782843 and the hips' projections at 2 and 8: six lines,
// at 0.0217, 0.2, 0.8 and 0.9783 of the way across. The prism as typed showed two (its cut lay
// on its outline).
TEST_F(VolumeRoomTest, ThePreviewOfARoomUnderARoofShowsItCutByTheRoof) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
    auto* roof = new QelDbRoof;
    std::vector<QelRoofEdge> edges(4);
    for (QelRoofEdge& edge : edges) edge.slope = std::atan(1.0);
    ASSERT_EQ(roof->set({{0, 0}, {10, 0}, {10, 8}, {0, 8}}, edges, 0.5), Korv::eOk);
    ASSERT_EQ(roof->setThickness(0.2), Korv::eOk);
    add(roof);
    QelDbMassGroup* group = room(10, 8, 5.0);
    ASSERT_NE(group, nullptr);
    group->close();
    ASSERT_EQ(kvdbOpenObject(group, lastRoom, KvDb::kForRead), Korv::eOk);
    Data data;
    ASSERT_EQ(volumeManager().getVolumeRoomData(group, data), Korv::eOk);
    group->close();
    data.setCurrentSelectedId(lastRoom);
    QzDbPropsData props;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    constexpr int kWide = 420, kHigh = 340;
    bitmap.CreateCompatibleBitmap(&dc, kWide, kHigh);
    CBitmap* old = dc.SelectObject(&bitmap);
    const CRect rect(0, 0, kWide, kHigh);
    dc.FillSolidRect(rect, RGB(255, 255, 255));
    ASSERT_TRUE(volumeManager().drawPreview(data, &props, &dc, rect, L"Preview"));
    // The preview fills its background first (the corner's colour); the lines are the pixels
    // of another colour. The row a quarter of the way up the room's drawing.
    const COLORREF background = dc.GetPixel(0, 0);
    int top = kHigh, bottom = -1;
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x)
            if (dc.GetPixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(bottom, top);
    const int row = bottom - (bottom - top) / 4;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < kWide; ++x) {
        if (dc.GetPixel(x, row) == background) continue;
        if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
        else runs.push_back({x, x});
    }
    dc.SelectObject(old);
    std::string drawn;
    for (const auto& [from, to] : runs) drawn += " " + std::to_string(from) + ".." + std::to_string(to);
    ASSERT_EQ(runs.size(), 6u) << "row " << row << " of " << top << ".." << bottom << ":" << drawn;
    const double left = (runs.front().first + runs.front().second) / 2.0;
    const double width = (runs.back().first + runs.back().second) / 2.0 - left;
    const double expected[] = {0.0217157, 0.2, 0.8, 0.9782843};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(((runs[k + 1].first + runs[k + 1].second) / 2.0 - left) / width, expected[k], 0.006)
            << "line " << k;
}

} // namespace
