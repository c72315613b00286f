// Stamp texts of area rooms and the geometry of their plan drawing that needs
// no stream: stamp frames, connection lines, kept outlines, stored label lists.
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomDrawSupport.h"
#include "ZevaQuantitiesDb/ZevaAreaRoomStampTexts.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupManager.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbAreasGroupingManager.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelUnit.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;

std::vector<CString> texts(const std::vector<zq::StampFieldText>& fields) {
    std::vector<CString> out;
    for (const auto& f : fields) out.push_back(f.text);
    return out;
}

struct AreaRoomStampTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk); // a metre drawing
        setVars([](Vars* v) {
            v->setAreaPrecision(2);
            v->setLengthPrecision(2);
            v->setUseAreaRounding(false);
            v->setCollectionType(Vars::kDin277_2016);
        });
        app()->setLA(L"WF");
        app()->setRA(L"RF");
        app()->setA(L"F");
        app()->setUA(L"@");
        app()->setC(L"U");
        app()->setEnclosure(L"Umschl.");
        app()->setSector(L"Sektor");
        app()->setTLFF(L"");
        app()->setTLUF(L"OKRD");
        app()->setFloorFinish(L"FB");
    }
    void setVars(const std::function<void(Vars*)>& change) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        change(vars);
        vars->close();
    }
    // "0.01 Wohnen", 5.80 x 7.70 m in drawing units of `unit` metres.
    void makeLivingRoom(ZevaDbAreaRoom& room, double unit = 1.0) {
        room.setProfile(qnttest::rectProfile(0, 0, 5.8 / unit, 7.7 / unit));
        room.setRoomNumber(L"0.01");
        room.setDescription(L"Wohnen");
        room.setAccountability(100);
        room.setPropReduction(3.0);
        room.setIsFixedReduction(false);
        room.setCollectionType(ZevaDbAreaRoom::kDin277_2016);
        room.setSector(L'R');
        room.setUsageType(L"NUF 1");
        room.setDetailedUsage(L"Wohnen");
        room.setTLUF(L"2.50");
        room.setFloorFinish(L"Parkett");
        ASSERT_EQ(room.setLevel(L"EG"), Korv::eOk);
    }
    std::vector<zq::StampFieldText> roomFields(const ZevaDbAreaRoom& room, bool storyToNumber = false,
                                               int freeFields = 20) {
        zq::RoomStampSettings settings;
        EXPECT_TRUE(settings.read());
        zq::RoomStampTexts stamp(settings, zq::StampUnits::ofDrawing());
        std::vector<zq::StampFieldText> fields;
        stamp.roomFields(room, storyToNumber, false, freeFields, fields);
        return fields;
    }
};

TEST_F(AreaRoomStampTest, LivingRoomStampInMetreAndMillimetreDrawings) {
    for (const double unit : {1.0, 0.001}) {
        ASSERT_EQ(db->setInsunits(unit == 1.0 ? 6 : 4), Korv::eOk);
        ZevaDbAreaRoom room;
        makeLivingRoom(room, unit);
        const std::vector<zq::StampFieldText> fields = roomFields(room);
        const std::vector<CString> expected = {
            L"0.01",         L"Wohnen",    L"WF 43.32 m²", L"RF 43.32 m²",
            L"RBF 44.66 m²", L"U 27.00 m", L"NUF 1",       L"Wohnen",
            L"Umschl. (R)",  L"",          L"OKRD 2.50",   L"FB Parkett",
        };
        // The net-floor-area division (index 8) is left out under the 2016 rules.
        const std::vector<int> indexes = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12};
        ASSERT_EQ(fields.size(), expected.size()) << unit;
        for (size_t i = 0; i < fields.size(); ++i) {
            EXPECT_EQ(fields[i].index, indexes[i]) << unit;
            EXPECT_EQ(fields[i].text, expected[i]) << unit << " field " << i;
        }
    }
}

TEST_F(AreaRoomStampTest, RoundingStoryCollectionTypeAndLabels) {
    ZevaDbAreaRoom room;
    makeLivingRoom(room);
    setVars([](Vars* v) {
        v->setUseAreaRounding(true);
        v->setAreaRoundingType(static_cast<Vars::RoundingType>(3));
        v->setAreaRoundingValue(0.5);
    });
    EXPECT_EQ(roomFields(room)[2].text, CString(L"WF 43.50 m²"));

    // A step that cannot be used counts as none: the value is written unrounded
    // instead of failing on every regeneration.
    for (const double step : {0.0, -0.5, std::numeric_limits<double>::quiet_NaN()}) {
        setVars([step](Vars* v) { v->setAreaRoundingValue(step); });
        EXPECT_EQ(roomFields(room)[2].text.Left(9), CString(L"WF 43.320")) << step;
    }
    setVars([](Vars* v) { v->setUseAreaRounding(false); });

    EXPECT_EQ(roomFields(room, true)[0].text, CString(L"EG-0.01"));

    // Earlier rules: area label A, sector without parentheses, division shown.
    setVars([](Vars* v) { v->setCollectionType(Vars::kDin277_2005); });
    room.setCollectionType(ZevaDbAreaRoom::kDin277_2005);
    room.setNFADivision(L"NF 1.1");
    std::vector<zq::StampFieldText> fields = roomFields(room);
    ASSERT_EQ(fields.size(), 13u);
    EXPECT_EQ(fields[3].text, CString(L"F 43.32 m²"));
    EXPECT_EQ(fields[8].text, CString(L"NF 1.1"));
    EXPECT_EQ(fields[9].text, CString(L"Sektor R"));
    // An empty label shows the value alone.
    EXPECT_EQ(fields[10].text, CString(L""));

    // A room of another collection type shows number and name only.
    room.setCollectionType(ZevaDbAreaRoom::kDin277_2016);
    EXPECT_EQ(texts(roomFields(room)), (std::vector<CString>{L"0.01", L"Wohnen"}));
}

TEST_F(AreaRoomStampTest, ARoomsTotalIsTheSumOfItsShownParts) {
    // 5.80 x 7.70 = 44.66, less 3 %. The forms and the XML evaluation list the outline, each
    // sub-area and the reduction, each to the precision, and add those; the stamp shows the same.
    // - 1 decimal, no sub-area: 44.7, 3 % of 44.7 = 1.341 -> 1.3, so 43.4 (the total
    //   44.66 x 0.97 = 43.3202 rounded once gave 43.3).
    // - 1 decimal, a 0.70 x 0.60 = 0.42 pier taken off: 44.7 - 0.4 = 44.3 unfinished; 3 % of
    //   44.3 = 1.329 -> 1.3, so 43.0 (once: 44.24 -> 44.2 and 42.9128 -> 42.9).
    // - 2 decimals, no sub-area: 44.66 - 1.34 (1.3398) = 43.32, as before.
    struct Case {
        int decimals;
        double pierWidth;
        const wchar_t *living, *area, *unfinished;
    };
    for (const Case& c : {Case{1, 0.0, L"WF 43.4 m²", L"RF 43.4 m²", L"RBF 44.7 m²"},
                          Case{1, 0.7, L"WF 43.0 m²", L"RF 43.0 m²", L"RBF 44.3 m²"},
                          Case{2, 0.0, L"WF 43.32 m²", L"RF 43.32 m²", L"RBF 44.66 m²"}}) {
        setVars([&c](Vars* v) { v->setAreaPrecision(c.decimals); });
        ZevaDbAreaRoom room;
        makeLivingRoom(room);
        if (c.pierWidth > 0.0) {
            ZevaDbAreaRoom::SubAreaData pier;
            pier.name = L"Pfeiler";
            pier.sign = '-';
            pier.accountability = 100;
            pier.profile = qnttest::rectProfile(1.0, 1.0, 1.0 + c.pierWidth, 1.6);
            QzArray<ZevaDbAreaRoom::SubAreaData> subs;
            subs.Add(pier);
            room.setSubAreas(subs);
        }
        const std::vector<zq::StampFieldText> fields = roomFields(room);
        ASSERT_GE(fields.size(), 5u);
        EXPECT_EQ(fields[2].text, CString(c.living)) << c.decimals << " " << c.pierWidth;
        EXPECT_EQ(fields[3].text, CString(c.area)) << c.decimals << " " << c.pierWidth;
        EXPECT_EQ(fields[4].text, CString(c.unfinished)) << c.decimals << " " << c.pierWidth;
    }
}

TEST_F(AreaRoomStampTest, FreeAttributesWithoutAFieldAreNotShown) {
    ZevaDbAreaRoom room;
    makeLivingRoom(room);
    QzArray<ZevaDbAreaRoom::FreeAttr> attrs;
    for (const wchar_t* name : {L"Wand", L"Decke", L"Licht"}) {
        ZevaDbAreaRoom::FreeAttr a;
        a.name = name;
        a.value = L"weiß";
        attrs.Add(a);
    }
    room.setFreeAttributes(attrs);
    const std::vector<zq::StampFieldText> fields = roomFields(room, false, 2);
    ASSERT_EQ(fields.size(), 12u + 2u);
    EXPECT_EQ(fields[12].index, 13);
    EXPECT_EQ(fields[12].text, CString(L"Wand weiß"));
    EXPECT_EQ(fields[13].index, 14);
    EXPECT_EQ(fields.back().text, CString(L"Decke weiß"));
}

TEST_F(AreaRoomStampTest, SubAreaStampAndSuffixes) {
    ZevaDbAreaRoom room;
    makeLivingRoom(room);
    ZevaDbAreaRoom::SubAreaData chimney;
    chimney.name = L"Kamin";
    chimney.sign = '-';
    chimney.accountability = 100;
    chimney.profile = qnttest::rectProfile(0, 0, 0.6, 0.6);
    QzArray<ZevaDbAreaRoom::SubAreaData> subs;
    subs.Add(chimney);
    room.setSubAreas(subs);

    zq::RoomStampSettings settings;
    ASSERT_TRUE(settings.read());
    zq::RoomStampTexts stamp(settings, zq::StampUnits::ofDrawing());
    std::vector<zq::StampFieldText> fields;
    stamp.subAreaFields(room, 0, fields);
    EXPECT_EQ(texts(fields),
              (std::vector<CString>{L"Kamin", L"WF 0.35 m²", L"RF 0.35 m²", L"RBF 0.36 m²", L"U 2.40 m"}));
    stamp.subAreaFields(room, 1, fields);
    EXPECT_TRUE(fields.empty());

    EXPECT_EQ(zq::stampLabel(L"", 8032), CString(L""));
    EXPECT_EQ(zq::stampLabel(L"X", 8032), CString(L"X "));
}

TEST_F(AreaRoomStampTest, ImperialAreasAreSquareFeet) {
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(db.get(), setup, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(setup->setMeasurement(0), Korv::eOk);
    ASSERT_EQ(setup->setLinearUnit(QelUnit::kInch), Korv::eOk);
    setup->close();
    const zq::StampUnits units = zq::StampUnits::ofDrawing();
    EXPECT_TRUE(units.imperial);
    EXPECT_DOUBLE_EQ(units.areaValue(120.0 * 120.0), 100.0);
    EXPECT_DOUBLE_EQ(units.lengthValue(120.0), 120.0);
    zq::RoomStampSettings settings;
    ASSERT_TRUE(settings.read());
    const zq::RoomStampTexts stamp(settings, units);
    EXPECT_EQ(stamp.area(120.0 * 120.0), CString(L"100.00"));

    // A foot drawing: 10 x 10 ft are 100 sq ft and 120 in.
    ASSERT_EQ(db->setInsunits(2), Korv::eOk);
    const zq::StampUnits feet = zq::StampUnits::ofDrawing();
    EXPECT_NEAR(feet.areaValue(100.0), 100.0, 1e-9);
    EXPECT_NEAR(feet.lengthValue(10.0), 120.0, 1e-9);
}

TEST_F(AreaRoomStampTest, StampOutlinesAreKeptInDrawingCoordinatesAndWrittenOnlyWhenChanged) {
    ASSERT_EQ(JnDbAreaRoomManager::instance().createGlobalAreasRecord(), Korv::eOk);
    auto* room = new ZevaDbAreaRoom;
    room->setProfile(qnttest::rectProfile(0, 0, 4, 3));
    const KvDbObjectId id = add(room);
    // The room turned by 90 degrees and moved to (10, 0): its stamp frame is
    // kept as drawn, where a pick in the drawing finds it.
    const KvGeMatrix3d toWorld = KvGeMatrix3d::translation(KvGeVector3d(10, 0, 0)) *
                                 KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d::kZAxis, KvGePoint3d::kOrigin);
    QelGeRing drawn = zq::stampFrame(2.0, 1.0, KvGePoint2d(2, 1.5), true).ring;
    drawn.transformBy(toWorld);
    EXPECT_TRUE(zq::keepStampOutline(id, drawn, KvGeMatrix3d::kIdentity, db.get()));

    ZevaDbAreasGroupingManager* groupings = nullptr;
    ASSERT_EQ(JnDbAreaRoomGroupManager::instance().openGroupingManager(groupings, KvDb::kForRead), Korv::eOk);
    QzArray<KvDbObjectId> ids, inserts;
    QzArray<QzArray<KvDbHandle>> paths;
    EXPECT_TRUE(groupings->getGroupingsOf(KvGePoint2d(8.5, 2.0), ids, inserts, paths));
    ASSERT_EQ(ids.GetSize(), 1);
    EXPECT_EQ(ids[0], id);
    EXPECT_TRUE(inserts[0].isNull());
    EXPECT_FALSE(groupings->getGroupingsOf(KvGePoint2d(2.0, 1.5), ids, inserts, paths))
        << "the room's own coordinates are not the drawing's";
    groupings->close();

    // Drawn again unchanged: nothing is written, the drawing stays unmodified.
    db->setModified(false);
    EXPECT_FALSE(zq::keepStampOutline(id, drawn, KvGeMatrix3d::kIdentity, db.get()));
    EXPECT_FALSE(db->isModified());
    drawn.transformBy(KvGeMatrix3d::translation(KvGeVector3d(0.5, 0, 0)));
    EXPECT_TRUE(zq::keepStampOutline(id, drawn, KvGeMatrix3d::kIdentity, db.get()));
    EXPECT_FALSE(zq::keepStampOutline(KvDbObjectId(), drawn, KvGeMatrix3d::kIdentity, db.get()));
}

// ---- frames, lines and stored lists ----

TEST(AreaRoomDrawSupport, RoomStampsAreCentredAndSubAreaStampsGrowToTheRight) {
    KvArray<int> orders;
    for (int o : {5, 0, 3, 3, 1}) orders.append(o);
    double w = 2.0, h = 1.0;
    zq::finishStampLayout(w, h, orders);
    EXPECT_DOUBLE_EQ(w, 2.2);
    EXPECT_DOUBLE_EQ(h, 1.1);
    ASSERT_EQ(orders.length(), 5);
    EXPECT_EQ(orders[0], 0);
    EXPECT_EQ(orders[2], 3);
    EXPECT_EQ(orders[3], 3) << "orders used twice stay twice";
    EXPECT_EQ(orders[4], 5);

    const zq::StampFrame room = zq::stampFrame(2.0, 1.0, KvGePoint2d(10, 20), true);
    EXPECT_TRUE(room.ring.segmentAt(0)->startPoint().isEqualTo(KvGePoint2d(9, 20.5)));
    EXPECT_TRUE(room.ring.segmentAt(2)->startPoint().isEqualTo(KvGePoint2d(11, 19.5)));
    EXPECT_TRUE(room.origin.isEqualTo(KvGePoint3d(9.1, 20.45, 0)));
    EXPECT_TRUE(room.ring.isClockwise());

    const zq::StampFrame sub = zq::stampFrame(2.0, 1.0, KvGePoint2d(10, 20), false);
    EXPECT_TRUE(sub.ring.segmentAt(0)->startPoint().isEqualTo(KvGePoint2d(10, 20.5)));
    EXPECT_TRUE(sub.ring.segmentAt(2)->startPoint().isEqualTo(KvGePoint2d(12, 19.5)));
}

TEST(AreaRoomDrawSupport, ConnectionLineOnlyForAStampOutsideTheRoom) {
    std::unique_ptr<QelGeRing> outer(qnttest::rectRing(0, 0, 5.8, 7.7));
    const KvGePoint2d start(2.9, 3.85);
    // Dragged 3 m past the right edge: the line ends at the frame's near side.
    const zq::StampFrame far = zq::stampFrame(2.0, 1.0, KvGePoint2d(8.8, 3.85), true);
    KvGePoint2d end;
    ASSERT_TRUE(zq::connectionLine(*outer, far.ring, start, KvGePoint2d(8.8, 3.85), end));
    EXPECT_TRUE(end.isEqualTo(KvGePoint2d(7.8, 3.85)));
    // Inside the room: no line.
    const zq::StampFrame near = zq::stampFrame(2.0, 1.0, KvGePoint2d(4, 4), true);
    EXPECT_FALSE(zq::connectionLine(*outer, near.ring, start, KvGePoint2d(4, 4), end));
    // Not moved at all: no line either.
    EXPECT_FALSE(zq::connectionLine(*outer, near.ring, start, start, end));
}

TEST(AreaRoomDrawSupport, OutlinesCompareByVerticesInOrder) {
    std::unique_ptr<QelGeRing> a(qnttest::rectRing(0, 0, 2, 1, false)), b(qnttest::rectRing(0, 0, 2, 1, false));
    EXPECT_TRUE(zq::sameOutline(*a, *b));
    std::unique_ptr<QelGeRing> moved(qnttest::rectRing(0, 0, 2, 1.001, false));
    EXPECT_FALSE(zq::sameOutline(*a, *moved));
    EXPECT_FALSE(zq::sameOutline(*a, QelGeRing()));
    EXPECT_GT(zq::warningMarkRadius(KvGePoint2d(0, 0), KvGePoint2d(0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(zq::warningMarkRadius(KvGePoint2d(0, 0), KvGePoint2d(4, 4)), 0.5);
}

TEST(AreaRoomDrawSupport, FaceOffsetsAreKeptAndMissingOnesAppended) {
    const KvGePoint3d moved(0.5, 0.25, 0);
    QzArray<KvArray<KvGePoint3d>> stored;
    KvArray<int> faces;
    std::vector<bool> notDissected;
    // A room that is not dissected with a sub-area of three faces: an empty
    // list for the room, three origins for the sub-area.
    faces.append(0);
    faces.append(3);
    notDissected = {true, false};
    zq::FaceOffsets out = zq::faceLabelOffsets(stored, faces, notDissected);
    EXPECT_TRUE(out.write);
    ASSERT_EQ(out.lists.GetSize(), 2);
    EXPECT_EQ(out.lists[0].length(), 0);
    EXPECT_EQ(out.lists[1].length(), 3);

    // Complete lists keep their moved offsets and are not written again.
    stored = out.lists;
    stored[1][1] = moved;
    out = zq::faceLabelOffsets(stored, faces, notDissected);
    EXPECT_FALSE(out.write);
    EXPECT_TRUE(out.lists[1][1].isEqualTo(moved));
    // A face more in the room: appended at the origin, the rest kept.
    faces[0] = 1;
    out = zq::faceLabelOffsets(stored, faces, {});
    EXPECT_TRUE(out.write);
    EXPECT_EQ(out.lists[0].length(), 1);
    EXPECT_TRUE(out.lists[1][1].isEqualTo(moved));
}

TEST(AreaRoomDrawSupport, StoredEdgeLabelsWithShortListsAreSkipped) {
    ZevaDbAreaRoom room;
    QzArray<KvArray<KvGePoint3d>> pos;
    QzArray<QzArray<KvGeMatrix3d>> mats;
    QzArray<KvArray<KvGePoint2d>> pts;
    for (int position = 0; position < 2; ++position) {
        KvArray<KvGePoint3d> p;
        QzArray<KvGeMatrix3d> m;
        KvArray<KvGePoint2d> s;
        for (int i = 0; i < 4; ++i) {
            p.append(KvGePoint3d(i, position, 0));
            m.Add(KvGeMatrix3d::translation(KvGeVector3d(i, 0, 0)));
            s.append(KvGePoint2d(i, i));
        }
        pos.Add(p);
        mats.Add(m);
        pts.Add(s);
    }
    room.setDisPosArray(pos);
    room.setDisStartArray(pts);
    room.setDisEndArray(pts);
    room.setDisLabelRotArray(mats);
    mats[1].RemoveAt(3); // one matrix short at position 1
    room.setDisLabelMatArray(mats);
    EXPECT_EQ(zq::storedEdgeLabels(room, 0).positions.length(), 4);
    EXPECT_TRUE(zq::storedEdgeLabels(room, 1).isEmpty());
    EXPECT_TRUE(zq::storedEdgeLabels(room, 2).isEmpty());
    mats.RemoveAt(1); // a whole position short
    room.setDisLabelMatArray(mats);
    EXPECT_TRUE(zq::storedEdgeLabels(room, 1).isEmpty());
}

} // namespace
