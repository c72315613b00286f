// Area rooms: the room data record (defaults, merging and applying a multiple
// selection), the outline dissection with its mirrored retry, the area values
// and the look-ups of the refurbishment and roof services, and the recalculation of
// rooms with a stale dissection when a drawing opens.
#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/JnDbEntityUpdateManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbSlab.h"
#include "qelprofile/QelGeRing.h"

namespace {

using SubArea = JnDbAreaRoomData::SubAreaData;
using Vars = ZevaDbVarsAreasQuantities;

QelGeRing rectRingOf(double x0, double y0, double x1, double y1, bool counterClockwise = true) {
    KvArray<KvGePoint2d> pts;
    pts.append(KvGePoint2d(x0, y0));
    pts.append(KvGePoint2d(x1, y0));
    pts.append(KvGePoint2d(x1, y1));
    pts.append(KvGePoint2d(x0, y1));
    QelGeRing ring(pts);
    ring.setOrientation(counterClockwise);
    return ring;
}

SubArea subArea(char sign, unsigned short accountability, const QelGeProfile& profile) {
    SubArea s;
    s.sign = sign;
    s.accountability = accountability;
    s.profile = profile;
    return s;
}

struct AreaRoomTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        // The examples are in metres: no sub-area is negligible unless a test says so.
        setVars([](Vars* v) { v->setNeglectBelowFlag(false); });
    }
    void TearDown() override {
        ZevaDbAreaRoom::dissector = ZevaDbAreaRoom::defaultDissector();
        QntTest::TearDown();
    }
    void setVars(const std::function<void(Vars*)>& change) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        change(vars);
        vars->close();
    }
};

// The attic room of 4.50 x 3.20 m: the zone under 1 m taken away entirely, the
// zone from 1 to 2 m at half.
void makeAttic(ZevaDbAreaRoom& room, double propReduction) {
    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4.5, 3.2)}));
    room.setAccountability(100);
    room.setPropReduction(propReduction);
    QzArray<SubArea> subs;
    subs.Add(subArea('-', 0, qnttest::profileOf({rectRingOf(0, 0, 4.5, 0.4)})));
    subs.Add(subArea('-', 50, qnttest::profileOf({rectRingOf(0, 0.4, 4.5, 1.2)})));
    room.setSubAreas(subs);
}

void addSubArea(ZevaDbAreaRoom& room, const SubArea& s) {
    QzArray<SubArea> subs = room.subAreas();
    subs.Add(s);
    room.setSubAreas(subs);
}

// ---- the room data record ----

TEST_F(AreaRoomTest, NewRecordHasTheDefaultsOfItsDrawing) {
    setVars([](Vars* v) { v->setCollectionType(Vars::kDin277_2005); });
    JnDbAreaRoomData data;
    EXPECT_EQ(std::wstring(data.roomNo().GetString()), L"1");
    EXPECT_EQ(data.accountability(), 50);
    EXPECT_EQ(data.sector(), L'R');
    EXPECT_EQ(data.propReduction(), 3.0);
    EXPECT_TRUE(data.isGlobalFixedReduction());
    EXPECT_TRUE(data.considerBoundSpaces());
    EXPECT_EQ(data.mainAreaProfile()->numRings(), 0);
    EXPECT_EQ(data.collectionType(), JnDbAreaRoomData::kDin277_2005);
    EXPECT_EQ(data.fixedReduction(), 15.0) << "metric drawing in millimetres";
    EXPECT_EQ(data.state(), 0u);

    ASSERT_EQ(db->setMeasurement(KvDb::kEnglish), Korv::eOk);
    ASSERT_EQ(db->setInsunits(1), Korv::eOk);
    EXPECT_EQ(JnDbAreaRoomData().fixedReduction(), 0.5905511811023622) << "15 mm in an inch drawing";

    const SubArea sub;
    EXPECT_EQ(std::wstring(sub.name.GetString()), L"SubArea");
    EXPECT_EQ(sub.sign, '-');
    EXPECT_EQ(sub.accountability, 50);
    EXPECT_EQ(sub.index, -1);
    EXPECT_TRUE(sub.profile.isEmpty() && sub.dissectProfile.isEmpty());
}

TEST_F(AreaRoomTest, MergingASelectionMarksOnlyTheFieldsThatDiffer) {
    auto perEdge = [](std::initializer_list<double> values) {
        JnDbAreaRoomData d;
        d.setIsGlobalFixedReduction(false);
        QzArray<double> a;
        for (double v : values) a.Add(v);
        d.setFixedReductionByEdgesArray(a);
        return d;
    };
    struct Case {
        const char* name;
        std::function<JnDbAreaRoomData()> merged, other;
        uint64_t bits;
    };
    const Case cases[] = {
        {"description and main-area name", [] { return JnDbAreaRoomData(); },
         [] {
             JnDbAreaRoomData d;
             d.setDescription(L"Bad");
             d.setMainAreaName(L"Haupt");
             return d;
         },
         JnDbAreaRoomData::kDescription},
        {"global reductions within 1e-16", [] { return JnDbAreaRoomData(); },
         [] {
             JnDbAreaRoomData d;
             d.setFixedReduction(15.0 + 1e-17);
             return d;
         },
         0},
        {"global reductions apart", [] { return JnDbAreaRoomData(); },
         [] {
             JnDbAreaRoomData d;
             d.setFixedReduction(16.0);
             return d;
         },
         JnDbAreaRoomData::kFixedReduction},
        {"uniform against varying edges",
         [&] {
             return perEdge({0.1, 0.1});
         },
         [&] {
             return perEdge({0.1, 0.2});
         },
         JnDbAreaRoomData::kFixedReduction},
        {"two varying edge lists",
         [&] {
             return perEdge({0.1, 0.3});
         },
         [&] {
             return perEdge({0.1, 0.2});
         },
         0},
        {"layer key", [] { return JnDbAreaRoomData(); },
         [] {
             JnDbAreaRoomData d;
             d.setLayer(L"A-ROOM");
             return d;
         },
         QzDbData::layerMod()},
    };
    for (const Case& c : cases) {
        JnDbAreaRoomData merged = c.merged(), other = c.other();
        ASSERT_EQ(merged.multipleSelectionAdd(other), Korv::eOk);
        EXPECT_EQ(merged.multipleSelState(), c.bits) << c.name;
        ASSERT_EQ(merged.multipleSelectionAdd(merged), Korv::eOk);
        EXPECT_EQ(merged.multipleSelState(), c.bits) << c.name << ": adding itself changes nothing";
    }
    JnDbAreaRoomData uniform = perEdge({0.1, 0.1});
    ASSERT_EQ(uniform.multipleSelectionAdd(perEdge({0.1, 0.2})), Korv::eOk);
    EXPECT_EQ(uniform.fixedReductionByEdgesArray()[1], 0.2) << "the merged record shows the varying list";
}

TEST_F(AreaRoomTest, ApplyingAnEditedSelectionTakesOverOnlyDefinedChangedFields) {
    JnDbAreaRoomData edited;
    edited.setIsFixedReduction(true);
    edited.setFixedReduction(20.0);
    edited.setPropReduction(5.0);
    edited.setDescription(L"Flur");
    edited.setRoomNo(L"7");
    edited.setMultipleSelState(JnDbAreaRoomData::kIsFixedReduction | JnDbAreaRoomData::kRoomNo);

    JnDbAreaRoomData room;
    room.markAllModified();
    ASSERT_EQ(room.multipleSelectionCheck(edited), Korv::eOk);
    EXPECT_EQ(room.state(), JnDbAreaRoomData::kDescription) << "reductions stay when the switch is undefined";
    EXPECT_EQ(std::wstring(room.description().GetString()), L"Flur");
    EXPECT_FALSE(room.isFixedReduction());
    EXPECT_EQ(room.fixedReduction(), 15.0);
    EXPECT_EQ(room.propReduction(), 3.0);
    EXPECT_EQ(std::wstring(room.roomNo().GetString()), L"1");

    JnDbAreaRoomData same = edited;
    same.setMultipleSelState(0);
    ASSERT_EQ(same.multipleSelectionCheck(edited), Korv::eOk);
    EXPECT_EQ(same.state(), 0u) << "a record that agrees in every defined field stays unmarked";
}

// ---- the outline and its dissection ----

TEST_F(AreaRoomTest, TooManyStepsRetriesOnAFreshMirroredCopyAndKeepsFigureSigns) {
    // An outline with a bay: the arc's sign decides whether the bay adds or cuts.
    KvArray<KvGePoint2d> pts;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
        pts.append(p);
    KvArray<double> bulges;
    for (double b : {0.0, 1.0, 0.0, 0.0}) bulges.append(b);
    const QelGeProfile outline = qnttest::profileOf({QelGeRing(pts, bulges)});
    ASSERT_GT(outline.area(), 12.0);

    std::vector<QelGeProfile> seen;
    ZevaDbAreaRoom::dissector = [&seen](QelGeProfile& work, QelGeProfile& figures, bool) {
        seen.push_back(work);
        if (seen.size() == 1) {
            work.reverse(); // a failed attempt leaves its working copy changed
            return ZevaDbAreaRoom::kDissectRetryMirrored;
        }
        figures.appendRings(work); // one figure: the whole (mirrored) outline
        return ZevaDbAreaRoom::kDissectOk;
    };
    ZevaDbAreaRoom room;
    room.setProfile(outline);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1].area(), outline.area(), 1e-9) << "the retry sees the outline, counter-clockwise";
    KvGePoint2d lo, hi;
    seen[1].getExtents(lo, hi);
    EXPECT_NEAR(hi.x, 0.0, 1e-9) << "mirrored about the Y axis";
    EXPECT_NEAR(room.dissectProfile().area(), outline.area(), 1e-9) << "figures mapped back with their signs";
    room.dissectProfile().getExtents(lo, hi);
    EXPECT_NEAR(lo.x, 0.0, 1e-9);
    ASSERT_EQ(room.isMirroredArray().GetSize(), 1);
    EXPECT_TRUE(room.isMirroredArray()[0]);
}

TEST_F(AreaRoomTest, FailedDissectionLeavesNoFiguresAndLabelPositionsFollowTheCount) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        bool mirrored;
    };
    const Case cases[] = {
        {"too many steps twice", {ZevaDbAreaRoom::kDissectRetryMirrored, ZevaDbAreaRoom::kDissectRetryMirrored}, true},
        {"no cut", {2}, false},
    };
    for (const Case& c : cases) {
        size_t call = 0;
        ZevaDbAreaRoom::dissector = [&](QelGeProfile& work, QelGeProfile& figures, bool) {
            figures.appendRings(work); // partial figures that must not stay
            return c.answers[std::min(call++, c.answers.size() - 1)];
        };
        ZevaDbAreaRoom room;
        room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4, 3)}));
        EXPECT_TRUE(room.dissectProfile().isEmpty()) << c.name;
        EXPECT_EQ(room.isMirroredArray()[0], c.mirrored) << c.name;
    }

    ZevaDbAreaRoom::dissector = [](QelGeProfile& work, QelGeProfile& figures, bool) {
        figures.appendRings(work);
        return ZevaDbAreaRoom::kDissectOk;
    };
    ZevaDbAreaRoom room;
    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4, 3)}));
    QzArray<KvArray<KvGePoint3d>> labels;
    for (int g = 0; g < 2; ++g) {
        KvArray<KvGePoint3d> group;
        group.append(KvGePoint3d(1, 1, 0));
        labels.Add(group);
    }
    room.setDisRPosArray(labels);
    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 5, 3)}));
    EXPECT_EQ(room.disRPosArray()[0].length(), 1) << "as many figures as before: positions kept";
    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 5, 3), rectRingOf(6, 0, 7, 1)}));
    EXPECT_EQ(room.disRPosArray()[0].length(), 0) << "another count: laid out afresh";
    EXPECT_EQ(room.disRPosArray()[1].length(), 1) << "other groups untouched";
}

TEST_F(AreaRoomTest, SubAreaOperationsDissectAndIgnoreBadInput) {
    ZevaDbAreaRoom::dissector = [](QelGeProfile& work, QelGeProfile& figures, bool) {
        figures.appendRings(work);
        return ZevaDbAreaRoom::kDissectOk;
    };
    ZevaDbAreaRoom room;
    QzArray<SubArea> subs;
    subs.Add(subArea('-', 50, qnttest::profileOf({rectRingOf(0, 0, 1, 1)})));
    subs.Add(subArea('+', 25, qnttest::profileOf({rectRingOf(0, 0, 2, 1)})));
    room.setSubAreas(subs);
    ASSERT_EQ(room.subAreas().GetSize(), 2);
    EXPECT_TRUE(room.subAreas()[0].isStored && room.subAreas()[1].isStored);
    EXPECT_NEAR(room.subAreas()[1].dissectProfile.area(), 2.0, 1e-12);
    EXPECT_EQ(room.isMirroredArray().GetSize(), 3);

    room.setSubAreaProfile(QelGeProfile(), 0);
    EXPECT_NEAR(room.subAreas()[0].profile.area(), 1.0, 1e-12) << "an empty outline is ignored";
    room.setSubAreaProfile(qnttest::profileOf({rectRingOf(0, 0, 3, 1)}), 0);
    EXPECT_NEAR(room.subAreas()[0].dissectProfile.area(), 3.0, 1e-12);
    room.setPositionOffsetAt(5, KvGeVector2d(1, 1));
    room.setSubAreaInsPointAt(KvGePoint2d(9, 9), -1);
    EXPECT_TRUE(room.subAreas()[1].positionOffset.isZeroLength() && room.subAreas()[0].insPoint == KvGePoint2d());
}

// ---- area values ----

TEST_F(AreaRoomTest, AtticRoomValuesWithAndWithoutProportionalReduction) {
    struct Case {
        double reduction, area, living, withoutReduction, unfinished;
    };
    const Case cases[] = {
        {0.0, 14.40, 10.80, 10.80, 14.40},
        {3.0, 13.968, 10.476, 10.80, 14.40},
    };
    for (const Case& c : cases) {
        ZevaDbAreaRoom room;
        makeAttic(room, c.reduction);
        EXPECT_NEAR(room.area(), c.area, 1e-9) << c.reduction;
        EXPECT_NEAR(room.livingAreaWithoutAccountability(), c.area, 1e-9) << c.reduction;
        EXPECT_NEAR(room.livingArea(), c.living, 1e-9) << c.reduction;
        EXPECT_NEAR(room.livingAreaWithoutReduction(), c.withoutReduction, 1e-9) << c.reduction;
        EXPECT_NEAR(room.unfinishedArea(), c.unfinished, 1e-9) << c.reduction;
    }
}

// A deduction in full of 4.50 x 0.40 = 1.80 from the room of 4.50 x 3.20 = 14.40: under a roof
// in the lower clear-height class (a roof zone, made from a roof, a roof slab or a roof body)
// the floor is there, so the area keeps it (14.40) and only the living area takes it (12.60); a
// chimney or drawn outline (no object, or a line), and a cut in the upper class (a dormer's
// walls), take floor away: 12.60 both.
TEST_F(AreaRoomTest, AFullDeductionUnderALowRoofLowersOnlyTheLivingArea) {
    auto* body = new QelDbMassElem();
    ASSERT_EQ(body->setBox(1, 1, 1), Korv::eOk);
    const KvDbObjectId roof = add(new QelDbRoof), mass = add(body), slab = add(new QelDbRoofSlab);
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    struct Case {
        const char* what;
        SubArea::HeightLimit height;
        KvDbObjectId madeFrom;
        double area, unfinished, living;
    };
    const Case cases[] = {
        {"roof zone of a roof", SubArea::kBelow150, roof, 14.40, 14.40, 12.60},
        {"roof zone of a roof body", SubArea::kBelow150, mass, 14.40, 14.40, 12.60},
        {"roof zone of a roof slab", SubArea::kBelow150, slab, 14.40, 14.40, 12.60},
        {"drawn outline", SubArea::kBelow150, KvDbObjectId(), 12.60, 12.60, 12.60},
        {"outline of a line", SubArea::kBelow150, line, 12.60, 12.60, 12.60},
        {"upper class under a roof", SubArea::kAbove150, roof, 12.60, 12.60, 12.60},
    };
    for (const Case& c : cases) {
        ZevaDbAreaRoom room;
        room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4.5, 3.2)}));
        room.setAccountability(100);
        room.setPropReduction(0.0);
        SubArea zone = subArea('-', 100, qnttest::profileOf({rectRingOf(0, 0, 4.5, 0.4)}));
        zone.heightLimit = c.height;
        if (!c.madeFrom.isNull()) zone.ids.append(c.madeFrom);
        QzArray<SubArea> subs;
        subs.Add(zone);
        room.setSubAreas(subs);
        EXPECT_NEAR(room.area(), c.area, 1e-9) << c.what;
        EXPECT_NEAR(room.unfinishedArea(), c.unfinished, 1e-9) << c.what;
        EXPECT_NEAR(room.livingArea(), c.living, 1e-9) << c.what;
        EXPECT_EQ(zone.lowersFloorArea(), c.area < 14.0) << c.what;
    }
}

TEST_F(AreaRoomTest, ChimneyBalconyAndTheNegligibleArea) {
    ZevaDbAreaRoom room;
    makeAttic(room, 0.0);
    addSubArea(room, subArea('-', 100, qnttest::profileOf({rectRingOf(0, 0, 0.5, 0.4)})));
    EXPECT_NEAR(room.area(), 14.20, 1e-9) << "a chimney at 100 % lowers the area";
    EXPECT_NEAR(room.unfinishedArea(), 14.20, 1e-9);

    setVars([](Vars* v) {
        v->setNeglectBelowFlag(true);
        v->setNegligibleArea(0.25);
    });
    EXPECT_NEAR(room.area(), 14.40, 1e-9) << "below the negligible area";
    setVars([](Vars* v) { v->setNegligibleArea(0.20); });
    EXPECT_NEAR(room.area(), 14.20, 1e-9) << "equal to the negligible area counts";

    // A settings object that does not open reads as neutral switches.
    setVars([](Vars* v) { v->setNegligibleArea(0.25); });
    Vars* held = Vars::get(KvDb::kForWrite);
    ASSERT_NE(held, nullptr);
    EXPECT_NEAR(room.area(), 14.20, 1e-9) << "nothing neglected without settings";
    held->close();

    ZevaDbAreaRoom balcony;
    makeAttic(balcony, 0.0);
    const double area = balcony.area(), living = balcony.livingArea();
    addSubArea(balcony, subArea('+', 25, qnttest::profileOf({rectRingOf(0, 3.2, 1.2, 6.2)})));
    EXPECT_NEAR(balcony.area() - area, 3.60, 1e-9);
    EXPECT_NEAR(balcony.livingArea() - living, 0.90, 1e-9);
}

TEST_F(AreaRoomTest, FixedReductionsOnAllEdgesAndPerEdgeWithAHole) {
    ZevaDbAreaRoom room;
    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4.5, 3.2)}));
    room.setAccountability(100);
    room.setIsFixedReduction(true);
    room.setIsGlobalFixedReduction(true);
    room.setFixedReduction(0.015);
    EXPECT_NEAR(room.area(), 4.47 * 3.17, 1e-9);
    EXPECT_NEAR(room.livingArea(), 4.47 * 3.17, 1e-9);

    room.setIsGlobalFixedReduction(false);
    QzArray<double> edges;
    for (double d : {0.015, 0.0, 0.015, 0.0}) edges.Add(d);
    room.setFixedReductionByEdgesArray(edges);
    EXPECT_NEAR(room.area(), 4.50 * 3.17, 1e-9) << "the first edge runs along 4.50";

    room.setProfile(qnttest::profileOf({rectRingOf(0, 0, 4.5, 3.2), rectRingOf(1, 1, 1.5, 1.4, false)}));
    EXPECT_NEAR(room.area(), 4.50 * 3.17 - 0.20, 1e-9) << "the hole still takes its area away";
    EXPECT_NEAR(room.perimeter(), 17.20, 1e-9) << "outline and hole";
}

TEST_F(AreaRoomTest, RefurbishedSubAreasAreLeftOutOnlyWithTheService) {
    ZevaDbAreaRoom room;
    makeAttic(room, 0.0);
    SubArea demolished = subArea('-', 100, qnttest::profileOf({rectRingOf(2, 2, 2.5, 2.4)}));
    demolished.refurbishClassification = 1;
    addSubArea(room, demolished);
    setVars([](Vars* v) {
        v->setConsiderRFBToContour(true);
        v->setIgnoreDemolishedToContour(true);
    });
    EXPECT_NEAR(room.area(), 14.20, 1e-9) << "without the service every class counts";
    testkit::RefurbishDouble refurbish;
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    EXPECT_NEAR(room.area(), 14.40, 1e-9);
    setVars([](Vars* v) { v->setIgnoreDemolishedToContour(false); });
    EXPECT_NEAR(room.area(), 14.20, 1e-9) << "class 1 counts when class 2 is the one left out";
}

// ---- service look-ups ----

TEST_F(AreaRoomTest, ServicesAreFoundOnceTheirModulesAreLoaded) {
    EXPECT_EQ(queryIfRefurbish(), nullptr);
    EXPECT_EQ(queryIfDormex(), nullptr);
    testkit::RefurbishDouble refurbish;
    testkit::RoofDouble roof;
    {
        testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
        testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &roof);
        EXPECT_EQ(queryIfRefurbish(), &refurbish);
        EXPECT_EQ(queryIfDormex(), &roof);
    }
    EXPECT_EQ(queryIfDormex(), nullptr) << "nothing kept after the module left";
}

TEST_F(AreaRoomTest, OpeningAndStylesRefuseOtherClasses) {
    const KvDbObjectId roomId = add(new ZevaDbAreaRoom);
    const KvDbObjectId lineId = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    ZevaDbAreaRoom* room = nullptr;
    EXPECT_EQ(ZevaDbAreaRoom::open(room, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(ZevaDbAreaRoom::open(room, lineId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(room, nullptr);
    KvDbTransactionManager* tm = db->transactionManager();
    ASSERT_NE(tm->startTransaction(), nullptr);
    EXPECT_EQ(ZevaDbAreaRoom::openTrans(room, lineId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(ZevaDbAreaRoom::openTrans(room, roomId, KvDb::kForRead), Korv::eOk);
    EXPECT_NE(room, nullptr);
    ASSERT_EQ(tm->endTransaction(), Korv::eOk);

    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
    const KvDbObjectId standard = ZevaDictAreaRoomStyle::getStandardStyle(db.get());
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(room->styleId(), standard) << "a room without a style answers the standard style";
    EXPECT_EQ(room->setStyleId(KvDbObjectId()), Korv::eNullId);
    EXPECT_EQ(room->setStyleId(lineId), Korv::eNotInDatabase) << "not a room style";
    EXPECT_EQ(room->setStyleId(standard), Korv::eOk);
    EXPECT_EQ(room->setStyleId(standard), Korv::eOk);
    room->close();
}

TEST_F(AreaRoomTest, OutlinesAreDissectedIntoFiguresThatCoverThem) {
    // An L-shape and a room with a semicircular bay on a long side.
    KvArray<KvGePoint2d> bay;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(0.9, 0), KvGePoint2d(3.3, 0), KvGePoint2d(4.2, 0),
                                 KvGePoint2d(4.2, 3.6), KvGePoint2d(0, 3.6)})
        bay.append(p);
    KvArray<double> bulges;
    for (double b : {0.0, -1.0, 0.0, 0.0, 0.0, 0.0}) bulges.append(b);
    KvArray<KvGePoint2d> ell;
    for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(5.5, 0), KvGePoint2d(5.5, 2.5), KvGePoint2d(2.5, 2.5),
                                 KvGePoint2d(2.5, 4), KvGePoint2d(0, 4)})
        ell.append(p);
    const QelGeProfile outlines[] = {qnttest::profileOf({QelGeRing(ell)}),
                                     qnttest::profileOf({QelGeRing(bay, bulges)})};
    for (const QelGeProfile& outline : outlines) {
        ZevaDbAreaRoom room;
        room.setProfile(outline);
        EXPECT_GT(room.dissectProfile().numRings(), 1);
        EXPECT_NEAR(room.dissectProfile().area(), outline.area(), 1e-9 * outline.area());
        EXPECT_FALSE(room.isMirroredArray()[0]);
    }
}

// A drawing opened while the update manager is active: a room whose stored dissection no
// longer covers its outline is recalculated, a registered room that matches is left as it is.
TEST_F(AreaRoomTest, OpeningADrawingRecalculatesRoomsWhoseStoredAreaNoLongerMatches) {
    ZevaDbAreaRoom::dissector = [](QelGeProfile& work, QelGeProfile& figures, bool) {
        work.scaleBy(0.5, 1.0); // a stale dissection: half of the outline
        figures.appendRings(work);
        return ZevaDbAreaRoom::kDissectOk;
    };
    auto* stale = new ZevaDbAreaRoom;
    stale->setProfile(qnttest::rectProfile(0, 0, 4, 4));
    ZevaDbAreaRoom::dissector = ZevaDbAreaRoom::defaultDissector();
    auto* matching = new ZevaDbAreaRoom;
    matching->setProfile(qnttest::rectProfile(10, 0, 13, 4));
    const KvDbHandle staleHandle = add(stale).handle(), matchingHandle = add(matching).handle();
    ASSERT_EQ(db->saveAs(file("older.dwg").c_str()), Korv::eOk);

    JnDbEntityUpdateManager::setActive();
    reopen("older.dwg");
    JnDbEntityUpdateManager& updates = JnDbEntityUpdateManager::instance();
    KvDbObjectId staleId, matchingId;
    ASSERT_EQ(db->getKvDbObjectId(staleId, false, staleHandle), Korv::eOk);
    ASSERT_EQ(db->getKvDbObjectId(matchingId, false, matchingHandle), Korv::eOk);
    EXPECT_EQ(updates.entityCount(), 1) << "reading registers the stale room only";
    updates.append(matchingId, 5); // as a room of an older object version registers
    ASSERT_EQ(updates.entityCount(), 2);
    ASSERT_EQ(updates.updateEntities(), Korv::eOk);
    EXPECT_EQ(updates.recalculatedRooms(), 1);
    for (const auto& [id, area] : {std::pair{staleId, 16.0}, std::pair{matchingId, 12.0}}) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, KvDb::kForRead), Korv::eOk);
        EXPECT_NEAR(std::fabs(room->dissectProfile().area()), area, 1e-9);
        room->close();
    }
    updates.clear();
    JnDbEntityUpdateManager::killInstance();
    EXPECT_FALSE(JnDbEntityUpdateManager::isActive());
}

} // namespace
