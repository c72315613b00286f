// The quantity XML files: room materials and story naming of "_rmm.xml", the
// building parts of "_btm.xml" with their plies and sub-areas, and the failures.
#include <filesystem>
#include <memory>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "ZevaAreasUi/JnUiQuaXMLOutput.h"
#include "ZevaBaseDb/QzRoomQntData.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationData.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "kvbase/WinPath.h"
#include "kvbase/transcript.h"
#include "kvcom/objbase.h"
#include "msxml/msxml6.h"
#include "qelbase/QelRmCString.h"
#include "qelarch/QelDbMembers.h"
#include "qelprofile/QelGeRing.h"
#include "testkit/TempDir.h"

namespace {

std::vector<std::string> qxValues(const std::string& file, const std::string& xpath) {
    return xmltest::xpathValues(file, xpath);
}

std::string qxValue(const std::string& file, const std::string& xpath) {
    const std::vector<std::string> v = qxValues(file, xpath);
    return v.empty() ? "<none>" : v[0];
}

QzQntSubAreaData subArea(int kind, const CString& surface, const QzQuantitiesData* record, bool subtract = false,
                         bool vob = true) {
    QzQntSubAreaData s;
    s.setSubEntity(kind);
    s.setSurface(surface);
    s.setName(L"Face");
    s.setSubtract(subtract);
    if (s.setVobAreaLength(1)) s.setVobArea(vob, 0);
    if (record != nullptr) s.setQuantities(record);
    return s;
}

class QuantityXmlTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        CoInitialize(nullptr);
    }
    void TearDown() override {
        CoUninitialize();
        AreasHostTest::TearDown();
    }
    std::string parts(const QzArray<QzQntEntityData>& entities, const char* name = "a_btm.xml") {
        JnUiQuaXMLOutput out(zeva::areas::quantitiesXmlConfig());
        out.writeBuildPartsFile(entities, CString(dir.file(name).c_str()));
        return dir.native(name);
    }
    // The rooms file of one room whose one face is `wall`.
    std::string roomFile(const KvDbObjectId& roomId, const QzQntSubEntityData& wall, const char* name) {
        QzQntRoomData roomData;
        roomData.room = QzDbObjectId(roomId, KvDbHandle(), QzArray<KvDbHandle>());
        roomData.faces.Add(wall);
        JnDbQntRoomCalculationData data;
        QzArray<QzQntRoomData> rooms;
        rooms.Add(roomData);
        data.setRooms(rooms);
        JnUiQuaXMLOutput out(zeva::areas::quantitiesXmlConfig());
        out.writeRoomsFile(data, CString(dir.file(name).c_str()));
        return dir.native(name);
    }
    QzQntEntityData entity(QzQntEntityType kind, const QzQuantitiesData& record, const CString& story = L"EG") {
        QzQntEntityData e;
        e.setType(kind);
        std::unique_ptr<QzQuantitiesData> copy;
        QzQuantitiesData* raw = nullptr;
        record.clone(raw);
        copy.reset(raw);
        copy->story = story;
        e.setQuantities(copy.get());
        return e;
    }
    testkit::TempDir dir{"qntxml"};
};

TEST_F(QuantityXmlTest, AMaterialsAreaAddsItsSubAreasAsWritten) {
    // Areas to two decimals, half away from zero. The material of the wall's first face takes
    // every face; each face counts as its SubArea states it.
    // - 1.005 + 2.005: faces 1.01 and 2.01, the material 3.02 (added unrounded: 3.01).
    // - 1.004 + 2.004 less tiles of 0.006: faces 1.00, 2.00 and 0.01, plaster 1 + 2 - 0.01 =
    //   2.99 (unrounded 3.002 -> 3.00), tiles 0.01.
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setAreaPrecision(2);
    vars->close();
    struct Case {
        double first, second, tiles;
        std::vector<std::string> faces;
        const char *plaster, *tilesTotal;
    };
    for (const Case& c : {Case{1.005, 2.005, 0.0, {"1.01", "2.01"}, "3.02", "<none>"},
                          Case{1.004, 2.004, 0.006, {"1", "2", "0.01"}, "2.99", "0.01"}}) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(xmltest::box(0, 0, 4, 5));
        r->setRoomNumber(L"0.01");
        const KvDbObjectId roomId = testkit::addEntity(db, r);
        QzQntWallData one, two, tiles;
        one.area = c.first;
        two.area = c.second;
        tiles.area = c.tiles;
        QzQntSubEntityData wall;
        wall.setRoomObjType(zeva::kRoomWalls);
        wall.setSurface(L"Concrete");
        QzQuantitiesData* raw = nullptr;
        one.clone(raw);
        wall.setQuantities(raw);
        delete raw;
        QzArray<QzQntSubAreaData> subs;
        subs.Add(subArea(5, L"Plaster", &one));
        subs.Add(subArea(5, L"Plaster", &two));
        if (c.tiles > 0.0) subs.Add(subArea(5, L"Tiles", &tiles, true));
        wall.setSubAreaArray(subs);
        const std::string file = roomFile(roomId, wall, "sums_rmm.xml");
        EXPECT_EQ(qxValues(file, "/Drawing/Room/Wall/SubArea/@Area"), c.faces) << c.first;
        EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Plaster']/@Area"), c.plaster) << c.first;
        EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Tiles']/@Area"), c.tilesTotal) << c.first;
    }
}

TEST_F(QuantityXmlTest, AMergedPolylineStatesEveryPiece) {
    // Equal polylines of one face are one sub-area listing both numbers, as the room workbook
    // multiplies its row: a face of 10 less a polyline of 1.25 twice states the sub-area
    // 2 x 1.25 = 2.5 and the material 10 - 2.5 = 7.5 (one piece: 1.25 and 8.75).
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    r->setRoomNumber(L"0.01");
    const KvDbObjectId roomId = testkit::addEntity(db, r);
    QzQntWallData face;
    face.area = 10.0;
    QzQntPLineData niche;
    niche.area = 1.25;
    niche.mainIds.Add(7);
    niche.mainIds.Add(8);
    QzQntSubEntityData wall;
    wall.setRoomObjType(zeva::kRoomWalls);
    wall.setSurface(L"Plaster");
    wall.setQuantities(&face);
    QzArray<QzQntSubAreaData> subs;
    subs.Add(subArea(5, L"Plaster", &face));
    subs.Add(subArea(4, L"Plaster", &niche, true));
    wall.setSubAreaArray(subs);
    const std::string file = roomFile(roomId, wall, "lines_rmm.xml");
    EXPECT_EQ(qxValues(file, "/Drawing/Room/Wall/SubArea/@Area"), (std::vector<std::string>{"10", "2.5"}));
    EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Plaster']/@Area"), "7.5");
}

// A floor's or ceiling's materials as the room workbook sums them: a face of Screed 12 and a piece
// of 1.5. By hand:
//   Parquet added:      Screed 12, Parquet 1.5 (the list stated Screed 12 + 1.5 = 13.5)
//   Parquet deducted:   Screed 12 - 1.5 = 10.5, Parquet 1.5
//   left at the name for none, deducted: Screed 10.5 and no row of its own (it stated one of 1.5)
TEST_F(QuantityXmlTest, AFloorsAndACeilingsMaterialsAsTheWorkbookSumsThem) {
    QelRmCString none;
    none.loadString(L"ZevaQuantitiesDb", 5044);
    struct Case {
        CString piece;
        bool subtract;
        std::vector<std::string> names;
        const char *screed, *parquet;
    };
    const Case cases[] = {{L"Parquet", false, {"Parquet", "Screed"}, "12", "1.5"},
                          {L"Parquet", true, {"Parquet", "Screed"}, "10.5", "1.5"},
                          {CString(none.GetString()), true, {"Screed"}, "10.5", "<none>"}};
    int n = 0;
    for (const auto& [kind, element] :
         {std::pair{zeva::kRoomFloorSide, "Floor"}, std::pair{zeva::kRoomCeilingSide, "Slab"}}) {
        for (const Case& c : cases) {
            auto* r = new ZevaDbAreaRoom;
            r->setProfile(xmltest::box(0, 0, 4, 5));
            r->setRoomNumber(L"0.01");
            const KvDbObjectId roomId = testkit::addEntity(db, r);
            QzQntSlabData slab;
            slab.area = 12.0;
            QzQntWallData face, piece;
            face.area = 12.0;
            piece.area = 1.5;
            QzQntSubEntityData surface;
            surface.setRoomObjType(kind);
            surface.setSurface(L"Screed");
            surface.setQuantities(&slab);
            QzArray<QzQntSubAreaData> subs;
            subs.Add(subArea(5, L"Screed", &face));
            subs.Add(subArea(5, c.piece, &piece, c.subtract));
            surface.setSubAreaArray(subs);
            const std::string file = roomFile(roomId, surface, ("m" + std::to_string(n++) + "_rmm.xml").c_str());
            const std::string at = std::string("/Drawing/Room/") + element + "/Material";
            const std::string what =
                std::string(element) + " " + kv::toUtf8(c.piece.GetString()) + (c.subtract ? " -" : " +");
            EXPECT_EQ(qxValues(file, at + "/@Name"), c.names) << what;
            EXPECT_EQ(qxValue(file, at + "[@Name='Screed']/@Area"), c.screed) << what;
            EXPECT_EQ(qxValue(file, at + "[@Name='Parquet']/@Area"), c.parquet) << what;
        }
    }
}

TEST_F(QuantityXmlTest, RoomMaterialsAutomaticFacesAndStoryNaming) {
    auto* r = new ZevaDbAreaRoom;
    r->setProfile(xmltest::box(0, 0, 4, 5));
    r->setRoomNumber(L"0.01");
    r->setDescription(L"Living|Dining");
    ASSERT_EQ(r->setLevel(L"EG"), Korv::eOk);
    const KvDbObjectId roomId = testkit::addEntity(db, r);
    xmltest::setStoryNaming(db, roomId, true);

    QzQntWallData face;
    face.area = 20;
    QzQntWallData tiles;
    tiles.area = 5;
    QzQntStructureData column;
    column.area = 3;
    QzQntSubEntityData wall;
    wall.setRoomObjType(zeva::kRoomWalls);
    wall.setSurface(L"Concrete");
    wall.setDescription(L"Wall 1");
    QzQuantitiesData* raw = nullptr;
    face.clone(raw);
    wall.setQuantities(raw);
    delete raw;
    QzArray<QzQntSubAreaData> subs;
    subs.Add(subArea(5, L"Plaster", &face));
    subs.Add(subArea(5, L"Tiles", &tiles, true));
    QzQntSubAreaData automatic = subArea(5, L"Own", &face, false, false);
    automatic.setType(1);
    subs.Add(automatic);
    QzQntSubAreaData keeps = subArea(6, L"Own", &column, false, false);
    keeps.setType(1);
    subs.Add(keeps);
    wall.setSubAreaArray(subs);
    const std::string file = roomFile(roomId, wall, "a_rmm.xml");
    ASSERT_TRUE(std::filesystem::exists(file)) << kv::toUtf8(transcript());
    EXPECT_EQ(qxValues(file, "/Drawing/Room/Wall/Material/@Name"),
              (std::vector<std::string>{"Own", "Plaster", "Tiles"}));
    EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Plaster']/@Area"), "15");
    EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Tiles']/@Area"), "5");
    EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/Material[@Name='Own']/@Area"), "0");
    // The automatic face of kind 5 takes the wall's material, the one of kind 6 keeps its own.
    EXPECT_EQ(qxValues(file, "/Drawing/Room/Wall/SubArea/@Surface"),
              (std::vector<std::string>{"Plaster", "Tiles", "Concrete", "Own"}));
    EXPECT_EQ(qxValue(file, "/Drawing/Room/@RoomNumber"), "EG-0.01");
    EXPECT_EQ(qxValue(file, "/Drawing/Room/@Description"), "EG-Living Dining");
    EXPECT_EQ(qxValue(file, "/Drawing/Room/Wall/@Type"), "Automatic");
}

TEST_F(QuantityXmlTest, BuildingPartsPliesAndSubAreas) {
    QzArray<QzQntEntityData> entities;
    // A slab whose sub-areas carry ply surfaces 2, 3 and 5 on ply 0.
    QzQntSlabData slab;
    slab.plies.SetSize(1);
    slab.plies[0].material = L"Screed";
    slab.plies[0].surface = 99;
    slab.area = 99;
    QzQntEntityData slabEntity = entity(QzQntEntityType::kSlab, slab);
    for (double v : {2.0, 3.0, 5.0}) {
        QzQntSlabData part;
        part.plies.SetSize(1);
        part.plies[0].surface = v;
        part.plies[0].volume = v;
        slabEntity.addSubArea(subArea(8, L"Screed", &part));
    }
    entities.Add(slabEntity);
    // A door and an opening.
    QzQntDoorData door;
    door.frameType = 2;
    door.hardware = 1;
    door.stop = false;
    entities.Add(entity(QzQntEntityType::kDoor, door));
    QzQntOpeningData opening;
    opening.depth = 0.3;
    opening.wallDepth = 0.24;
    entities.Add(entity(QzQntEntityType::kOpening, opening));
    // Roof shape 7 has no word.
    QzQntRoofData roof;
    roof.shape = 7;
    entities.Add(entity(QzQntEntityType::kRoof, roof));
    // A wall with two plies and three sub-areas.
    QzQntWallData wall;
    wall.plies.SetSize(2);
    wall.plies[0].area = 4;
    wall.plies[1].area = 6;
    QzQntEntityData wallEntity = entity(QzQntEntityType::kWall, wall);
    QzQntWallData faceRecord;
    faceRecord.plies.SetSize(3);
    faceRecord.mainIds.Add(12);
    faceRecord.mainIds.Add(13);
    faceRecord.mainIds.Add(14);
    faceRecord.plies[2].length = 7;
    for (int i = 0; i < 3; ++i) wallEntity.addSubArea(subArea(5, L"Plaster", &faceRecord));
    entities.Add(wallEntity);
    // The same story name in another case is another story.
    entities.Add(entity(QzQntEntityType::kMassElement, QzQnt3dSolidData(), L"eg"));
    entities.Add(entity(QzQntEntityType::kMassElement, QzQnt3dSolidData(), L"_Unconnected"));

    const std::string file = parts(entities);
    ASSERT_TRUE(std::filesystem::exists(file)) << kv::toUtf8(transcript());
    EXPECT_EQ(qxValue(file, "//Slab/Ply/@Surface"), "10");
    EXPECT_EQ(qxValue(file, "//Slab/@Surface"), "10");
    EXPECT_EQ(qxValue(file, "//Slab/@Material"), "Screed");
    EXPECT_EQ(qxValue(file, "//Door/@FrameType"), "LType");
    EXPECT_EQ(qxValue(file, "//Door/@Hardware"), "Standard");
    EXPECT_EQ(qxValue(file, "//Door/@Stop"), "DIN Left");
    EXPECT_EQ(qxValues(file, "//Opening/@Depth"), (std::vector<std::string>{"0.24"}));
    EXPECT_EQ(qxValue(file, "//Roof/@RoofShape"), "");
    EXPECT_EQ(qxValue(file, "//Wall/@Area"), "10");
    EXPECT_EQ(qxValues(file, "//Wall/Ply[1]/SubArea").size(), 3u);
    EXPECT_EQ(qxValues(file, "//Wall/Ply[2]/SubArea").size(), 3u);
    EXPECT_EQ(qxValue(file, "//Wall/Ply[1]/SubArea/@ID"), "12,13,14");
    EXPECT_EQ(qxValue(file, "//Wall/Ply[1]/SubArea/@Number"), "3");
    EXPECT_EQ(qxValues(file, "/Drawing/Story/@Name"),
              (std::vector<std::string>{"EG", "eg", kv::toUtf8(zeva::areas::text(10011).GetString())}));
    EXPECT_EQ(qxValues(file, "/Drawing/Story[@Name='EG']/Solid3D").size(), 0u) << "each part once";
    // The caller's slab keeps its own values.
    EXPECT_EQ(dynamic_cast<const QzQntSlabData*>(entities[0].quantities())->plies[0].surface, 99.0);
}

// A measured length, an area and a volume are rounded half away from zero to the drawing's
// decimals; a ply's width is its size as drawn and keeps its own up to three decimals more (0.176
// at two decimals, not 0.18), while a computed one (1/3) is at the drawing's decimals.
TEST_F(QuantityXmlTest, LengthsAreasAndVolumesAreWrittenToTheDrawingsDecimals) {
    QzQntWallData wall;
    wall.plies.SetSize(2);
    wall.plies[1].width = 1.0 / 3.0;
    wall.plies[0].width = 0.176;
    wall.plies[0].length = 10.0036;
    wall.plies[0].area = 3.8 * 7.7;               // 29.259999999999998
    wall.plies[0].volume = 0.1 * 3 * 0.158550000; // 0.047564999999999996
    QzArray<QzQntEntityData> entities;
    entities.Add(entity(QzQntEntityType::kWall, wall));
    const struct {
        double decimals;
        const char *width, *third, *length, *area, *volume;
    } cases[] = {{2, "0.176", "0.33", "10", "29.26", "0.05"},
                 {3, "0.176", "0.333", "10.004", "29.26", "0.048"},
                 {4, "0.176", "0.3333", "10.0036", "29.26", "0.0476"}};
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setLengthPrecision(c.decimals);
        vars->setAreaPrecision(c.decimals);
        vars->setVolumePrecision(c.decimals);
        vars->close();
        const std::string file = parts(entities);
        EXPECT_EQ(qxValues(file, "//Wall/Ply/@Width"), (std::vector<std::string>{c.width, c.third})) << c.decimals;
        EXPECT_EQ(qxValue(file, "//Wall/Ply/@Length"), c.length) << c.decimals;
        EXPECT_EQ(qxValue(file, "//Wall/Ply/@Area"), c.area) << c.decimals;
        EXPECT_EQ(qxValue(file, "//Wall/Ply/@Volume"), c.volume) << c.decimals;
    }
}

// A wall's area is the sum of its plies' areas as their elements print them: three plies of
// 10.0036 m2 print 10.00 each at two decimals, the wall 30.00 (the unrounded 30.0108 would print
// 30.01); at three decimals 10.004 each and 30.012 (not 30.011).
TEST_F(QuantityXmlTest, AWallsAreaAddsItsPliesAsWritten) {
    QzQntWallData wall;
    wall.plies.SetSize(3);
    for (INT_PTR k = 0; k < 3; ++k) wall.plies[k].area = 2.0 * 5.0018;
    QzArray<QzQntEntityData> entities;
    entities.Add(entity(QzQntEntityType::kWall, wall));
    const struct {
        double decimals;
        const char *ply, *wall;
    } cases[] = {{2, "10", "30"}, {3, "10.004", "30.012"}};
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(c.decimals);
        vars->close();
        const std::string file = parts(entities);
        EXPECT_EQ(qxValues(file, "//Wall/Ply/@Area"), std::vector<std::string>(3, c.ply)) << c.decimals;
        EXPECT_EQ(qxValue(file, "//Wall/@Area"), c.wall) << c.decimals;
    }
}

// A wall's volume is the sum of its plies' volumes as their elements print them, whatever the
// wall record holds: a record whose range left its own volume out carries only the window's
// deduction (-0.68) and must not be written. Plies 4.640001 and 2.74261 print 4.64 + 2.74 = 7.38;
// three plies of 0.3 x 2.5 x 1.3338 = 1.00035 print 1.00 each, the wall 3.00 (the unrounded 3.00105
// would print 3.01); a wall of one ply prints its ply's 19.185702 as 19.19.
TEST_F(QuantityXmlTest, AWallsVolumeAddsItsPliesAsWritten) {
    auto wallOf = [](std::vector<double> volumes, double own) {
        QzQntWallData wall;
        wall.volume = own;
        wall.plies.SetSize(static_cast<INT_PTR>(volumes.size()));
        for (size_t k = 0; k < volumes.size(); ++k) wall.plies[static_cast<INT_PTR>(k)].volume = volumes[k];
        return wall;
    };
    const struct {
        std::vector<double> plies;
        double own, decimals;
        const char* wall;
    } cases[] = {
        {{4.640001, 2.74261}, -0.675574, 2, "7.38"},
        {{19.185702}, 0.0, 2, "19.19"},
        {{1.00035, 1.00035, 1.00035}, 3.00105, 2, "3"},
    };
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setVolumePrecision(c.decimals);
        vars->close();
        QzArray<QzQntEntityData> entities;
        entities.Add(entity(QzQntEntityType::kWall, wallOf(c.plies, c.own)));
        EXPECT_EQ(qxValue(parts(entities), "//Wall/@Volume"), c.wall) << c.wall;
    }
}

// A wall ply states what its parts written under it add up to, as the workbook's and the bills'
// sums add their printed parts: a curved wall's Mauer ply of 4.231097 m3 with a window of
// 0.376580 that VOB does not deduct and a door of 0.506028 that it does states 4.23 - 0.51 =
// 3.72 (its net 3.725069 would print 3.73), and at three decimals 4.231 - 0.506 = 3.725. Its
// areas 17.629571, 1.569796 and 2.109109 are not deducted (VOB): 17.63. The Daemm ply 2.327920
// with 0.196015 and 0.263445, neither deducted: 2.33. The wall adds its plies as stated: 3.72 +
// 2.33 = 6.05, 17.63 + 18.623361 -> 18.62 = 36.25. A straight wall of thirds, 13.3334 m2 less
// a window of 3.3336 m2, deducted: 13.33 - 3.33 = 10.00 at two decimals, 13.333 - 3.334 = 9.999
// at three (the net 9.9998 would print 10.000).
TEST_F(QuantityXmlTest, AWallPlyStatesWhatItsPartsAddUpTo) {
    struct Part {
        double area, volume;
        bool subtract, vobArea, vobVolume;
    };
    auto wallOf = [&](const std::vector<std::vector<Part>>& plies) {
        QzQntWallData wall;
        wall.plies.SetSize(static_cast<INT_PTR>(plies.size()));
        // Each ply's own figures are its exact net, which the file must not round on its own.
        for (size_t m = 0; m < plies.size(); ++m) {
            double area = 0.0, volume = 0.0;
            for (const Part& p : plies[m]) {
                area += p.subtract ? (p.vobArea ? -p.area : 0.0) : p.area;
                volume += p.subtract ? (p.vobVolume ? -p.volume : 0.0) : p.volume;
            }
            wall.plies[static_cast<INT_PTR>(m)].area = area;
            wall.plies[static_cast<INT_PTR>(m)].volume = volume;
        }
        QzQntEntityData e = entity(QzQntEntityType::kWall, wall);
        // The sub-areas are the same for every ply; each carries its figure on each ply.
        QzQntWallData body;
        body.plies.SetSize(static_cast<INT_PTR>(plies.size()));
        for (size_t k = 0; k < plies[0].size(); ++k) {
            QzQntSubAreaData s;
            s.setName(k == 0 ? L"Bauteilfläche" : L"Opening");
            s.setSubtract(plies[0][k].subtract);
            EXPECT_TRUE(s.setVobAreaLength(static_cast<int>(plies.size())));
            EXPECT_TRUE(s.setVobVolumeLength(static_cast<int>(plies.size())));
            for (size_t m = 0; m < plies.size(); ++m) {
                s.setVobArea(plies[m][k].vobArea, static_cast<int>(m));
                s.setVobVolume(plies[m][k].vobVolume, static_cast<int>(m));
            }
            if (k == 0) {
                s.setSubEntity(zeva::kSubAreaWall);
                for (size_t m = 0; m < plies.size(); ++m) {
                    body.plies[static_cast<INT_PTR>(m)].area = plies[m][0].area;
                    body.plies[static_cast<INT_PTR>(m)].volume = plies[m][0].volume;
                }
                s.setQuantities(&body);
            } else {
                QzQntFilingData filing;
                for (size_t m = 0; m < plies.size(); ++m) {
                    filing.plyAreas.Add(plies[m][k].area);
                    filing.plyVolumes.Add(plies[m][k].volume);
                }
                s.setSubEntity(zeva::kSubAreaDoor);
                s.setQuantities(&filing);
            }
            e.addSubArea(s);
        }
        return e;
    };
    const std::vector<std::vector<Part>> curved = {{{17.629571, 4.231097, false, true, true},
                                                    {1.569796, 0.376580, true, false, false},
                                                    {2.109109, 0.506028, true, false, true}},
                                                   {{18.623361, 2.327920, false, true, true},
                                                    {1.568426, 0.196015, true, false, false},
                                                    {2.107841, 0.263445, true, false, false}}};
    const std::vector<std::vector<Part>> thirds = {
        {{13.3334, 4.00002, false, true, true}, {3.3336, 1.00008, true, true, true}}};
    const struct {
        const std::vector<std::vector<Part>>& plies;
        double decimals;
        std::vector<std::string> plyAreas, plyVolumes;
        const char *wallArea, *wallVolume;
    } cases[] = {
        {curved, 2, {"17.63", "18.62"}, {"3.72", "2.33"}, "36.25", "6.05"},
        {curved, 3, {"17.63", "18.623"}, {"3.725", "2.328"}, "36.253", "6.053"},
        {thirds, 2, {"10"}, {"3"}, "10", "3"},
        {thirds, 3, {"9.999"}, {"3"}, "9.999", "3"},
    };
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(c.decimals);
        vars->setVolumePrecision(c.decimals);
        vars->close();
        QzArray<QzQntEntityData> entities;
        entities.Add(wallOf(c.plies));
        const std::string file = parts(entities);
        EXPECT_EQ(qxValues(file, "//Wall/Ply/@Area"), c.plyAreas) << c.wallArea;
        EXPECT_EQ(qxValues(file, "//Wall/Ply/@Volume"), c.plyVolumes) << c.wallArea;
        EXPECT_EQ(qxValue(file, "//Wall/@Area"), c.wallArea);
        EXPECT_EQ(qxValue(file, "//Wall/@Volume"), c.wallVolume);
    }
}

// Under the rules before VOB 2006 a wall thicker than the minimum width (0.175) is measured by
// volume: its own area is 0 and its volume the whole thickness's, while a thin ply keeps its area.
// A wall 10 x 2.50 of Mauer 0.24 and Daemm 0.125 (0.365) with a window 2.50 x 1.20 (3.00 m2):
// the Mauer 6.00 - 0.72 = 5.28 m3 and no area, the Daemm 25 - 3 = 22.00 m2 and no volume, the
// wall itself 9.125 - 0.72 = 8.405 m3 (the Daemm's 0.375 of the window under the minimum). Its
// line states 0 and 8.41 (8.405 at three decimals). Where its own volume was not measured (a
// range without it: 0), with VOB 2006 set, or for a wall no thicker than the minimum (0.10 +
// 0.05, by area), the line adds its plies' figures as before: 22 and 5.28.
TEST_F(QuantityXmlTest, AWallTheThicknessRuleMeasuresByVolumeStatesItsOwnVolume) {
    auto wallOf = [&](double width, double area, double volume, std::vector<double> plyWidths) {
        QzQntWallData wall;
        wall.width = width;
        wall.area = area;
        wall.volume = volume;
        wall.plies.SetSize(2);
        const double plyFigures[2][2] = {{0.0, 5.28}, {22.0, 0.0}};
        for (INT_PTR m = 0; m < 2; ++m) {
            wall.plies[m].width = plyWidths[static_cast<size_t>(m)];
            wall.plies[m].area = plyFigures[m][0];
            wall.plies[m].volume = plyFigures[m][1];
        }
        return entity(QzQntEntityType::kWall, wall);
    };
    const struct {
        bool vob2006;
        double width, area, volume;
        std::vector<double> plyWidths;
        double decimals;
        const char *wallArea, *wallVolume;
    } cases[] = {
        {false, 0.365, 0.0, 8.405, {0.24, 0.125}, 2, "0", "8.41"},
        {false, 0.365, 0.0, 8.405, {0.24, 0.125}, 3, "0", "8.405"},
        {false, 0.365, 0.0, 0.0, {0.24, 0.125}, 2, "22", "5.28"},
        {true, 0.365, 0.0, 8.405, {0.24, 0.125}, 2, "22", "5.28"},
        {false, 0.15, 25.0, 0.0, {0.10, 0.05}, 2, "22", "5.28"},
    };
    for (const auto& c : cases) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(c.decimals);
        vars->setVolumePrecision(c.decimals);
        vars->setVOB2006(c.vob2006);
        vars->setMinWallWidth(0.175); // the walls' widths are in metres
        vars->close();
        QzArray<QzQntEntityData> entities;
        entities.Add(wallOf(c.width, c.area, c.volume, c.plyWidths));
        const std::string file = parts(entities);
        const std::string label =
            std::to_string(c.width) + " " + std::to_string(c.volume) + (c.vob2006 ? " VOB 2006" : "");
        EXPECT_EQ(qxValues(file, "//Wall/Ply/@Area"), (std::vector<std::string>{"0", "22"})) << label;
        EXPECT_EQ(qxValue(file, "//Wall/@Area"), c.wallArea) << label;
        EXPECT_EQ(qxValue(file, "//Wall/@Volume"), c.wallVolume) << label;
    }
}

// A slab's or roof slab's ply states what its parts written under it add up to: its body less
// its holes, each as printed. A ply of 35.00568638 m2 with a hole of 3.00226851 that VOB
// deducts states 35.01 - 3.00 = 32.01 (the net 32.00341787 alone would print 32.00), at three
// decimals 35.006 - 3.002 = 32.004; a second hole of 0.3 that VOB keeps in deducts nothing. The
// volumes 1.75028432 - 0.15011343 - 0.015: 1.75 - 0.15 = 1.60. The holes used to be added to the
// ply's surface (38.01). The element adds its plies as stated: 32.01 + 32.01 = 64.02. A roof
// slab's parts carry no VOB flags: each counts, its faces as its surface, 20.0049 - 2.5051: 20.00 - 2.51 = 17.49 (the
// net 17.4998 alone: 17.50), 20.005 - 2.505 = 17.500 at three decimals; 18.004 - 2.5051: 18.00 - 2.51 = 15.49
// (alone 15.50), 18.004 - 2.505 = 15.499; the element 32.98 and 32.999.
// Rims and side areas add every part as written, a deducted hole's too: 24.00162468 + 7.00302468
// states 24.00 + 7.00 = 31 (lengths keep two decimals when areas take three); sides 1.200081 + 0.350151:
// 1.20 + 0.35 = 1.55, and 3.600244 + 1.050454: 3.60 + 1.05 = 4.65 (3.600 + 1.050 = 4.650, where the
// unrounded 4.650698 would print 4.651); the element 31 + 31 = 62, 1.55 + 4.65 = 6.2. A
// roof slab 28 + 6.308318 + 5.141593: 28.00 + 6.31 + 5.14 = 39.45; sides 1.4 + 0.315416 + 0.25708:
// 1.40 + 0.32 + 0.26 = 1.98 (unrounded 1.972496 would print 1.97), 1.400 + 0.315 + 0.257 = 1.972;
// 4.2 + 0.946248 + 0.771239: 4.20 + 0.95 + 0.77 = 5.92, 4.200 + 0.946 + 0.771 = 5.917; the
// element 78.9, and 1.98 + 5.92 = 7.9, 1.972 + 5.917 = 7.889.
TEST_F(QuantityXmlTest, ASlabPlyStatesWhatItsPartsAddUpTo) {
    struct Part {
        double surface, volume;
        bool subtract, vob;
        double rim = 0.0, side = 0.0;
    };
    auto slabOf = [&](bool roof, const std::vector<std::vector<Part>>& plies) {
        // The record's own ply figures are what the writer sums up again from the parts; its
        // volume the exact net, which the file must not round on its own.
        const int code = roof ? 15 : 8;
        QzQntSlabData slab;
        QzQntRoofSlabData roofSlab;
        slab.plies.SetSize(static_cast<INT_PTR>(plies.size()));
        roofSlab.plies.SetSize(static_cast<INT_PTR>(plies.size()));
        for (size_t m = 0; m < plies.size(); ++m) {
            double volume = 0.0;
            for (const Part& p : plies[m]) volume += p.subtract ? (p.vob || roof ? -p.volume : 0.0) : p.volume;
            slab.plies[static_cast<INT_PTR>(m)].volume = volume;
            roofSlab.plies[static_cast<INT_PTR>(m)].volume = volume;
        }
        QzQntEntityData e = roof ? entity(QzQntEntityType::kRoofSlab, roofSlab) : entity(QzQntEntityType::kSlab, slab);
        for (size_t k = 0; k < plies[0].size(); ++k) {
            QzQntSlabData part;
            QzQntRoofSlabData roofPart;
            part.plies.SetSize(static_cast<INT_PTR>(plies.size()));
            roofPart.plies.SetSize(static_cast<INT_PTR>(plies.size()));
            for (size_t m = 0; m < plies.size(); ++m) {
                part.plies[static_cast<INT_PTR>(m)].surface = plies[m][k].surface;
                part.plies[static_cast<INT_PTR>(m)].volume = plies[m][k].volume;
                part.plies[static_cast<INT_PTR>(m)].circumference = plies[m][k].rim;
                part.plies[static_cast<INT_PTR>(m)].sideArea = plies[m][k].side;
                roofPart.plies[static_cast<INT_PTR>(m)].circumference = plies[m][k].rim;
                roofPart.plies[static_cast<INT_PTR>(m)].sideArea = plies[m][k].side;
                roofPart.plies[static_cast<INT_PTR>(m)].surface = plies[m][k].surface;
                roofPart.plies[static_cast<INT_PTR>(m)].volume = plies[m][k].volume;
                // Its faces in its own plane are its surface (the slope measured in it).
                roofPart.plies[static_cast<INT_PTR>(m)].exteriorSurface = plies[m][k].surface;
                roofPart.plies[static_cast<INT_PTR>(m)].interiorSurface = plies[m][k].surface;
            }
            QzQntSubAreaData s = subArea(code, L"", roof ? static_cast<const QzQuantitiesData*>(&roofPart) : &part,
                                         plies[0][k].subtract, plies[0][k].vob);
            if (s.setVobVolumeLength(1)) s.setVobVolume(plies[0][k].vob, 0);
            e.addSubArea(s);
        }
        return e;
    };
    const std::vector<std::vector<Part>> holes = {
        {{35.00568638, 1.75028432, false, true}, {3.00226851, 0.15011343, true, true}, {0.3, 0.015, true, false}},
        {{35.00568638, 5.25085296, false, true}, {3.00226851, 0.45034028, true, true}, {0.3, 0.045, true, false}}};
    const std::vector<std::vector<Part>> roofHoles = {{{20.0049, 1.0, false, true}, {2.5051, 0.1, true, true}},
                                                      {{18.004, 2.0, false, true}, {2.5051, 0.2, true, true}}};
    // With rims: a hole's rim and side count whatever VOB deducts, each as written.
    const std::vector<std::vector<Part>> edges = {{{35.00568638, 1.75028432, false, true, 24.00162468, 1.200081},
                                                   {3.00226851, 0.15011343, true, true, 7.00302468, 0.350151},
                                                   {0.3, 0.015, true, false}},
                                                  {{35.00568638, 5.25085296, false, true, 24.00162468, 3.600244},
                                                   {3.00226851, 0.45034028, true, true, 7.00302468, 1.050454},
                                                   {0.3, 0.045, true, false}}};
    const std::vector<std::vector<Part>> roofEdges = {{{20.0049, 1.0, false, true, 28.0, 1.4},
                                                       {2.5051, 0.1, true, true, 6.308318, 0.315416},
                                                       {0.0, 0.0, true, true, 5.141593, 0.25708}},
                                                      {{18.004, 2.0, false, true, 28.0, 4.2},
                                                       {2.5051, 0.2, true, true, 6.308318, 0.946248},
                                                       {0.0, 0.0, true, true, 5.141593, 0.771239}}};
    const struct {
        bool roof;
        const std::vector<std::vector<Part>>& plies;
        double decimals;
        std::vector<std::string> surfaces, volumes;
        const char *surface, *volume;
        const char* path;
        std::vector<std::string> rims = {}, sides = {};
        const char *rim = "", *side = "";
    } cases[] = {
        {false, holes, 2, {"32.01", "32.01"}, {"1.6", "4.8"}, "64.02", "6.4", "//Slab"},
        {false, holes, 3, {"32.004", "32.004"}, {"1.6", "4.801"}, "64.008", "6.401", "//Slab"},
        {true, roofHoles, 2, {"17.49", "15.49"}, {"0.9", "1.8"}, "32.98", "2.7", "//RoofSlab"},
        {true, roofHoles, 3, {"17.5", "15.499"}, {"0.9", "1.8"}, "32.999", "2.7", "//RoofSlab"},
        {false,
         edges,
         2,
         {"32.01", "32.01"},
         {"1.6", "4.8"},
         "64.02",
         "6.4",
         "//Slab",
         {"31", "31"},
         {"1.55", "4.65"},
         "62",
         "6.2"},
        {false,
         edges,
         3,
         {"32.004", "32.004"},
         {"1.6", "4.801"},
         "64.008",
         "6.401",
         "//Slab",
         {"31", "31"},
         {"1.55", "4.65"},
         "62",
         "6.2"},
        {true,
         roofEdges,
         2,
         {"17.49", "15.49"},
         {"0.9", "1.8"},
         "32.98",
         "2.7",
         "//RoofSlab",
         {"39.45", "39.45"},
         {"1.98", "5.92"},
         "78.9",
         "7.9"},
        {true,
         roofEdges,
         3,
         {"17.5", "15.499"},
         {"0.9", "1.8"},
         "32.999",
         "2.7",
         "//RoofSlab",
         {"39.45", "39.45"},
         {"1.972", "5.917"},
         "78.9",
         "7.889"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.decimals));
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(c.decimals);
        vars->setVolumePrecision(c.decimals);
        vars->close();
        QzArray<QzQntEntityData> entities;
        entities.Add(slabOf(c.roof, c.plies));
        const std::string file = parts(entities);
        EXPECT_EQ(qxValues(file, std::string(c.path) + "/Ply/@Surface"), c.surfaces);
        EXPECT_EQ(qxValues(file, std::string(c.path) + "/Ply/@Volume"), c.volumes);
        EXPECT_EQ(qxValue(file, std::string(c.path) + "/@Surface"), c.surface);
        EXPECT_EQ(qxValue(file, std::string(c.path) + "/@Volume"), c.volume);
        if (!c.rims.empty()) {
            EXPECT_EQ(qxValues(file, std::string(c.path) + "/Ply/@Circumference"), c.rims);
            EXPECT_EQ(qxValues(file, std::string(c.path) + "/Ply/@SideArea"), c.sides);
            EXPECT_EQ(qxValue(file, std::string(c.path) + "/@Circumference"), c.rim);
            EXPECT_EQ(qxValue(file, std::string(c.path) + "/@SideArea"), c.side);
        }
        if (c.roof) {
            EXPECT_EQ(qxValues(file, "//RoofSlab/Ply/@ExteriorSurface"), c.surfaces);
            EXPECT_EQ(qxValues(file, "//RoofSlab/Ply/@InteriorSurface"), c.surfaces);
            EXPECT_EQ(qxValue(file, "//RoofSlab/@ExteriorSurface"), c.surface);
        }
    }
}

TEST_F(QuantityXmlTest, BeamOrBraceByTheMembersEnds) {
    auto member = [&](double zStart, double zEnd) {
        auto* m = new QelsDbMember;
        EXPECT_EQ(m->set(KvGePoint3d(0, 0, zStart), KvGePoint3d(4, 0, zEnd), QelsDbMember::kBeam), Korv::eOk);
        return testkit::addEntity(db, m);
    };
    QzArray<QzQntEntityData> entities;
    for (const KvDbObjectId& id : {member(1, 0), member(0, 1)}) {
        QzQntBeamData beam;
        beam.objectId = id;
        entities.Add(entity(QzQntEntityType::kBeam, beam));
    }
    QzQntBeamData unopened;
    entities.Add(entity(QzQntEntityType::kBeam, unopened));
    const std::string file = parts(entities);
    EXPECT_EQ(qxValues(file, "/Drawing/Story/*/@Description").size(), 3u);
    EXPECT_EQ(qxValues(file, "/Drawing/Story/Brace").size(), 1u);
    EXPECT_EQ(qxValues(file, "/Drawing/Story/Beam").size(), 2u) << "rising, and one that cannot be opened";
}

TEST_F(QuantityXmlTest, SubAreaFlagsPerPly) {
    QzArray<QzQntEntityData> entities;
    QzQntSlabData slab;
    slab.plies.SetSize(3);
    QzQntEntityData e = entity(QzQntEntityType::kSlab, slab);
    QzQntSubAreaData single = subArea(4, L"Text", nullptr);
    single.setVobArea(true, 0);
    e.addSubArea(single);
    entities.Add(e);
    const std::string file = parts(entities);
    EXPECT_EQ(qxValue(file, "//Slab/Ply[3]/SubArea/@VobArea"), "1") << "a single flag serves every ply";
    EXPECT_EQ(qxValue(file, "//Slab/Ply[3]/SubArea/@Surface"), "Text");
}

TEST_F(QuantityXmlTest, FailuresPrintTheirMessagesAndTheOtherFileIsTried) {
    kv::Transcript::instance().clear();
    msxml::unregisterClasses();
    JnUiQuaXMLOutput out(zeva::areas::quantitiesXmlConfig());
    out.writeRoomsFile(JnDbQntRoomCalculationData(), CString(dir.file("x_rmm.xml").c_str()));
    msxml::registerClasses();
    out.writeBuildPartsFile({}, CString(dir.file("x_btm.xml").c_str()));
    EXPECT_FALSE(std::filesystem::exists(dir.native("x_rmm.xml")));
    EXPECT_TRUE(std::filesystem::exists(dir.native("x_btm.xml")));
    EXPECT_NE(transcript().find(zeva::areas::text(4037).GetString()), std::wstring::npos);
    EXPECT_EQ(qxValues(dir.native("x_btm.xml"), "/Drawing/@Name").size(), 1u);
    EXPECT_EQ(qxValues(dir.native("x_btm.xml"), "/Drawing/*").size(), 0u);

    out.writeBuildPartsFile({}, CString(dir.file("missing/x_btm.xml").c_str()));
    EXPECT_NE(transcript().find(zeva::areas::text(4036).GetString()), std::wstring::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.native("missing")));

    msxml::setInsertRefusal([](const std::wstring& name) { return name == L"Story"; });
    QzArray<QzQntEntityData> one;
    QzQntEntityData e;
    e.setType(QzQntEntityType::kMassElement);
    QzQnt3dSolidData solid;
    e.setQuantities(&solid);
    one.Add(e);
    out.writeBuildPartsFile(one, CString(dir.file("r_btm.xml").c_str()));
    msxml::setInsertRefusal(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir.native("r_btm.xml")));
    EXPECT_NE(transcript().find(zeva::areas::text(4038).GetString()), std::wstring::npos);
}

} // namespace
