// The computing operations of the area-room manager: rounding and formatting
// of area values after the drawing's rounding settings, the area values of a
// room data record for the sub-area grid, and the reset of dissection labels.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "qelprofile/QelGeRing.h"

namespace {

using Vars = ZevaDbVarsAreasQuantities;

struct AreaRoomComputeTest : QntTest {
    JnDbAreaRoomManager& mgr() { return JnDbAreaRoomManager::instance(); }
    void setAreaPrecision(double precision) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setAreaPrecision(precision);
        vars->close();
    }
    CString format(int type, double step, double value) {
        CString text;
        EXPECT_EQ(mgr().formatRoundedValue(type, step, value, text), Korv::eOk);
        return text;
    }
};

TEST_F(AreaRoomComputeTest, FormatsAfterRoundingTypeAndStep) {
    setAreaPrecision(2);
    struct Case {
        double value;
        int type;
        double step;
        const wchar_t* text;
    };
    const Case cases[] = {
        {14.44, 3, 0.05, L"14.45"},
        {10.476, 2, 0.1, L"10.50"},
        {10.476, 1, 0.1, L"10.40"},
        {13.968, 3, 0.25, L"14.00"},
        {13.968, 0, 0, L"14"},
        {2.44, 0, 1, L"2.4"},
        // Exact multiples stay where they are in every direction.
        {1.2, 2, 0.2, L"1.20"},
        {1.2, 1, 0.2, L"1.20"},
        {12.34, 3, 0.05, L"12.35"},
        // Plain decimals are written as the forms show them: a half away from zero, the binary
        // 2.675 (2.67499...) and a far room's 14.535 a few 1e-10 short of it as the half; a
        // figure truly below a half stays below.
        {2.675, 0, 2, L"2.68"},
        {14.535 - 3e-10, 0, 2, L"14.54"},
        {14.5349, 0, 2, L"14.53"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format(c.type, c.step, c.value), CString(c.text)) << c.value << " type " << c.type;
    setAreaPrecision(1);
    EXPECT_EQ(format(2, 0.5, 7.01), CString(L"7.5"));
}

TEST_F(AreaRoomComputeTest, StepZeroOrUnusableLeavesTheValueWithSixteenDecimals) {
    setAreaPrecision(2);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int type : {1, 2, 3}) {
        for (double step : {0.0, -0.05, nan}) {
            double result = -1, decimals = -1;
            EXPECT_EQ(mgr().roundAreaValues(type, step, 13.968, result, &decimals), Korv::eOk);
            EXPECT_EQ(result, 13.968) << type << " " << step;
            EXPECT_EQ(decimals, 16.0);
        }
    }
    EXPECT_EQ(format(1, 0.0, 13.968).GetLength(), 2 + 1 + 16);
}

TEST_F(AreaRoomComputeTest, DecimalsFollowTheStepButNeverFallBelowThePrecision) {
    setAreaPrecision(0);
    struct Case {
        double step, decimals;
    };
    for (const Case c : {Case{2.5, 1}, Case{1, 0}, Case{0.05, 2}, Case{0.25, 2}}) {
        double result = 0, decimals = -1;
        EXPECT_EQ(mgr().roundAreaValues(3, c.step, 10, result, &decimals), Korv::eOk);
        EXPECT_EQ(decimals, c.decimals) << c.step;
    }
    setAreaPrecision(3);
    double result = 0, decimals = -1;
    EXPECT_EQ(mgr().roundAreaValues(1, 0.1, 2.44, result, &decimals), Korv::eOk);
    EXPECT_NEAR(result, 2.4, 1e-12);
    EXPECT_EQ(decimals, 3.0);
    // Without a decimals slot nothing is counted, and type 0 rounds to decimals.
    EXPECT_EQ(mgr().roundAreaValues(0, 1, 2.44, result, nullptr), Korv::eOk);
    EXPECT_NEAR(result, 2.4, 1e-12);
}

TEST_F(AreaRoomComputeTest, RoomDataFromProportionalReduction) {
    JnDbAreaRoomData data;
    data.setIsFixedReduction(false);
    data.setPropReduction(3);
    data.setMainAreaProfile(qnttest::boxProfile(0, 0, 4.5, 3.2));
    JnDbAreaRoomData::SubAreaData main, minus;
    main.accountability = 50;
    minus.sign = '-';
    minus.accountability = 100;
    minus.profile = qnttest::boxProfile(0, 0, 1, 1);
    QzArray<JnDbAreaRoomData::SubAreaData> rows;
    rows.Add(main);
    rows.Add(minus);
    data.setSubAreas(rows);

    mgr().calculateRoomData(data);
    EXPECT_NEAR(data.area(), 14.40, 1e-9);
    EXPECT_NEAR(data.livingArea(), 6.984, 1e-9);
    ASSERT_EQ(data.subAreas().GetSize(), 2);
    EXPECT_NEAR(data.subAreas()[0].areaValue, 14.40, 1e-9);
    EXPECT_NEAR(data.subAreas()[0].livingAreaValue, 6.984, 1e-9);
    EXPECT_NEAR(data.subAreas()[1].areaValue, 1.0, 1e-9);
    EXPECT_NEAR(data.subAreas()[1].livingAreaValue, minus.livingArea(false, false, 0, 3), 1e-9);
}

TEST_F(AreaRoomComputeTest, RoomDataFromFixedReductions) {
    JnDbAreaRoomData::SubAreaData main;
    main.accountability = 100;
    QzArray<JnDbAreaRoomData::SubAreaData> rows;
    rows.Add(main);

    JnDbAreaRoomData global;
    global.setMainAreaProfile(qnttest::boxProfile(0, 0, 4, 3));
    global.setIsFixedReduction(true);
    global.setIsGlobalFixedReduction(true);
    global.setFixedReduction(0.5);
    global.setArea(0);
    global.setSubAreas(rows);
    mgr().calculateRoomData(global);
    EXPECT_NEAR(global.livingArea(), 3.0 * 2.0, 1e-9);
    EXPECT_NEAR(global.area(), 12.0, 1e-9); // an empty area takes the outline's

    // By edges: only the bottom edge moves in; a short list leaves the other edges alone.
    JnDbAreaRoomData byEdges;
    byEdges.setMainAreaProfile(qnttest::boxProfile(0, 0, 4, 3));
    byEdges.setIsFixedReduction(true);
    byEdges.setIsGlobalFixedReduction(false);
    byEdges.setArea(12);
    QzArray<double> edges;
    edges.Add(1.0);
    byEdges.setFixedReductionByEdgesArray(edges);
    byEdges.setSubAreas(rows);
    mgr().calculateRoomData(byEdges);
    EXPECT_NEAR(byEdges.livingArea(), 4.0 * 2.0, 1e-9);

    // An offset that leaves nothing gives no living area; the area stays.
    byEdges.setFixedReductionByEdgesArray(QzArray<double>());
    global.setFixedReduction(10);
    global.setArea(12);
    mgr().calculateRoomData(global);
    EXPECT_EQ(global.livingArea(), 0.0);
    EXPECT_NEAR(global.area(), 12.0, 1e-9);

    // Without rows nothing changes.
    JnDbAreaRoomData empty;
    empty.setArea(7);
    mgr().calculateRoomData(empty);
    EXPECT_EQ(empty.area(), 7.0);
}

struct DissectionLayoutTest : AreaRoomComputeTest {
    KvDbObjectId roomId;
    void SetUp() override {
        AreaRoomComputeTest::SetUp();
        auto* room = new ZevaDbAreaRoom();
        room->setProfile(qnttest::boxProfile(0, 0, 4, 3));
        // Two groups; the matrix lists are shorter than the position lists and
        // the second group has no rotation list at all.
        QzArray<KvArray<KvGePoint3d>> pos;
        KvArray<KvGePoint3d> g0, g1;
        g0.append(KvGePoint3d(1, 1, 0));
        g0.append(KvGePoint3d(5, 5, 0));
        g0.append(KvGePoint3d(2, 0.5, 0)); // moved by its matrix into the window
        g1.append(KvGePoint3d(3, 3, 0));
        pos.Add(g0);
        pos.Add(g1);
        room->setDisPosArray(pos);
        KvGeMatrix3d moved;
        moved.setToTranslation(KvGeVector3d(10, 10, 0));
        QzArray<QzArray<KvGeMatrix3d>> mats, rots;
        QzArray<KvGeMatrix3d> m0, r0;
        m0.Add(moved);
        r0.Add(KvGeMatrix3d::kIdentity);
        mats.Add(m0);
        rots.Add(r0);
        room->setDisLabelMatArray(mats);
        room->setDisLabelRotArray(rots);
        QzArray<KvArray<KvGePoint3d>> rpos;
        KvArray<KvGePoint3d> rp0;
        rp0.append(KvGePoint3d(0.5, 0.5, 0));
        rp0.append(KvGePoint3d(7, 7, 0)); // no figure of that number
        rpos.Add(rp0);
        room->setDisRPosArray(rpos);
        roomId = add(room);
    }
    ZevaDbAreaRoom* open() {
        ZevaDbAreaRoom* room = nullptr;
        EXPECT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
        return room;
    }
};

TEST_F(DissectionLayoutTest, WindowResetsOnlyLabelsStrictlyInside) {
    QzArray<KvDbObjectId> ids;
    ids.Add(roomId);
    ids.Add(KvDbObjectId()); // skipped
    // Corners in reverse order; (5, 5) lies on the border and stays.
    KvGePoint3d c1(5, 5, 0), c2(0, 0, 0);
    mgr().updateDissectionLayout(ids, c1, c2);
    EXPECT_EQ(c1, KvGePoint3d(0, 0, 0));
    ZevaDbAreaRoom* room = open();
    ASSERT_NE(room, nullptr);
    const auto& pos = room->disPosArray();
    // The first label sits at (11, 11) through its matrix: outside, kept.
    EXPECT_EQ(pos[0][0], KvGePoint3d(1, 1, 0));
    EXPECT_EQ(pos[0][1], KvGePoint3d(5, 5, 0));
    EXPECT_EQ(pos[0][2], KvGePoint3d::kOrigin);
    EXPECT_EQ(pos[1][0], KvGePoint3d::kOrigin);
    EXPECT_EQ(room->disLabelMatArray()[0].GetSize(), 1);
    EXPECT_FALSE(room->disLabelMatArray()[0][0].isEqualTo(KvGeMatrix3d::kIdentity));
    room->close();
}

TEST_F(DissectionLayoutTest, OriginCornersResetEverything) {
    QzArray<KvDbObjectId> ids;
    ids.Add(roomId);
    KvGePoint3d c1, c2;
    mgr().updateDissectionLayout(ids, c1, c2);
    ZevaDbAreaRoom* room = open();
    ASSERT_NE(room, nullptr);
    for (const auto& group : room->disPosArray())
        for (const KvGePoint3d& p : group) EXPECT_EQ(p, KvGePoint3d::kOrigin);
    for (const KvGePoint3d& p : room->disRPosArray()[0]) EXPECT_EQ(p, KvGePoint3d::kOrigin);
    EXPECT_TRUE(room->disLabelMatArray()[0][0].isEqualTo(KvGeMatrix3d::kIdentity));
    EXPECT_EQ(room->disLabelMatArray().GetSize(), 1);
    room->close();
}

} // namespace
