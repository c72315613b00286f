// Wall settings, floor lines in vertex form, wall-style widths and the node anchor's switches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "QelArchTestSupport.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbAnchorEntToLayoutNode.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallCutLine.h"

TEST(QelWallFloorLine, DefaultVerticesInsertResolveAndValidity) {
    QelWallCutLine line(QelWallCutLine::kFloorLine);
    EXPECT_EQ(line.initialize(-1.0, 4.0), Korv::eBadInput);
    ASSERT_EQ(line.initialize(2.5, 4.0), Korv::eOk);
    ASSERT_EQ(line.numVertices(), 2);
    double d = 0, h = 0;
    ASSERT_EQ(line.resolveVertex(1, 2, d, h), Korv::eOk);
    EXPECT_DOUBLE_EQ(d, 4.0);
    EXPECT_DOUBLE_EQ(h, 0.0);
    EXPECT_EQ(line.resolveVertex(1, 0, d, h), Korv::eBadInput) << "only reference code 2";
    EXPECT_EQ(line.insertVertexAt(3, {}), Korv::eInvalidIndex);
    ASSERT_EQ(line.insertVertexAt(1, {1.0, 0, 0.5, 2}), Korv::eOk);
    ASSERT_EQ(line.insertVertexAt(2, {5.0, 0, 0.5, 2}), Korv::eOk);
    EXPECT_FALSE(line.isVertexValid(2)) << "beyond the wall's end";
    EXPECT_EQ(line.numEvaluatedPoints(), 3);
    ASSERT_EQ(line.evaluatedPoint(2, d, h), Korv::eOk);
    EXPECT_DOUBLE_EQ(d, 4.0) << "the invalid vertex is skipped";
    QelWallCutLine roof(QelWallCutLine::kRoofLine);
    ASSERT_EQ(roof.initialize(2.5, 4.0), Korv::eOk);
    ASSERT_EQ(roof.resolveVertex(0, 2, d, h), Korv::eOk);
    EXPECT_DOUBLE_EQ(h, 2.5);
}

TEST(QelWallSettings, AWallTakesAValidFloorLineItsBodyFollowsAndItsSettingsAreCopied) {
    KvDbDatabase db;
    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.0), Korv::eOk);
    auto bad = std::make_unique<QelWallCutLine>(QelWallCutLine::kRoofLine);
    ASSERT_EQ(bad->initialize(2.0, 4.0), Korv::eOk);
    EXPECT_EQ(wall->setFloorLine(bad.get()), Korv::eBadInput) << "a roof line";
    auto* floor = new QelWallCutLine(QelWallCutLine::kFloorLine);
    ASSERT_EQ(floor->initialize(2.0, 4.0), Korv::eOk);
    ASSERT_EQ(floor->setVertex(1, {0.0, 1, 1.0, 2}), Korv::eOk);
    ASSERT_EQ(wall->setFloorLine(floor), Korv::eOk);
    Volumod::Body body;
    ASSERT_EQ(wall->bodyLocal(body), Korv::eOk);
    EXPECT_NEAR(body.volume(), 0.2 * (4.0 * 2.0 - 0.5 * 4.0 * 1.0), 1e-9) << "the bottom climbs to 1 at the end";
    ASSERT_EQ(wall->setJustification(0), Korv::eOk);
    EXPECT_EQ(wall->setJustification(4), Korv::eBadInput);
    wall->setGraphLine(true);
    const KvDbObjectId other = qelarchtest::addWall(db, 0, 1, 1, 1, 0.2);
    ASSERT_EQ(wall->addInterference(other), Korv::eOk);
    ASSERT_EQ(wall->setBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), KvGeVector3d(0, 0, 2)), Korv::eOk);
    const KvDbObjectId id = qelarchtest::appendOpen(db, wall);
    std::unique_ptr<QelDbWall> read(QelDbWall::cast(wall->clone()));
    wall->close();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->justification(), 0);
    EXPECT_TRUE(read->isGraphLine());
    ASSERT_EQ(read->interferences().size(), 1u);
    EXPECT_EQ(read->interferences()[0].object, other);
    ASSERT_NE(read->floorLine(), nullptr);
    EXPECT_EQ(read->floorLine()->numVertices(), 2);
    EXPECT_TRUE(read->normal().isEqualTo(KvGeVector3d::kZAxis));

    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForWrite), Korv::eOk);
    KvDbObjectIdArray removed;
    EXPECT_EQ(w->removeInterference(id, removed), Korv::eKeyAbsent);
    ASSERT_EQ(w->removeInterference(other, removed), Korv::eOk);
    ASSERT_EQ(removed.length(), 1);
    EXPECT_EQ(removed[0], other);
    w->setAnchorState(true);
    EXPECT_EQ(w->anchorStateCalls(), 1);
    w->close();
}

TEST(QelWallSettings, WallStylesAnswerTheirWidthForABaseWidth) {
    KvDbDatabase db;
    auto* style = new QelDbWallStyle;
    ASSERT_EQ(style->setWallComponents({{L"Core", 0.0, 0.0, 0, L""}, {L"Skin", 0.05, 0.1, 0, L""}}), Korv::eOk);
    EXPECT_EQ(style->widthDefinedByBaseWidth(0), 1);
    EXPECT_EQ(style->widthDefinedByBaseWidth(1), 0);
    EXPECT_EQ(style->widthDefinedByBaseWidth(2), -1);
    EXPECT_EQ(style->edgeOffsetDefinedByBaseWidth(0), 0);
    EXPECT_NEAR(style->totalWidth(0.2), 0.25, 1e-12) << "from -0.1 to 0.15";
    delete style;
    const KvDbObjectId standard = QelDbWallStyle::standardStyleId(&db);
    ASSERT_FALSE(standard.isNull());
    EXPECT_EQ(QelDbWallStyle::standardStyleId(&db), standard) << "made once";
    EXPECT_TRUE(QelDbWallStyle::standardStyleId(nullptr).isNull());
}

TEST(QelWallSettings, TheNodeAnchorsSwitchesAndRotationAreCopied) {
    auto anchor = std::make_unique<QelDbAnchorEntToLayoutNode>();
    anchor->setFlagA(true);
    EXPECT_EQ(anchor->setRotation(std::nan("")), Korv::eBadInput);
    ASSERT_EQ(anchor->setRotation(1.5), Korv::eOk);
    std::unique_ptr<QelDbAnchorEntToLayoutNode> read(QelDbAnchorEntToLayoutNode::cast(anchor->clone()));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->flagA());
    EXPECT_FALSE(read->flagB());
    EXPECT_DOUBLE_EQ(read->rotation(), 1.5);
}

// Width and edge-offset expressions: a constant, or base width × factor + constant, and
// their values for a base width, plain and layered.
TEST(QelWallSettings, ComponentExpressionsFollowTheBaseWidth) {
    QelDbWallStyle plain;
    ASSERT_EQ(plain.setWallComponents({{L"Core", 0.0, 0.0, 0, L""}, {L"Skin", 0.05, 0.1, 0, L""}}), Korv::eOk);
    QelWallStyleExpression e;
    ASSERT_TRUE(plain.componentWidthExpression(0, e));
    EXPECT_TRUE(e.usesBaseWidth());
    EXPECT_DOUBLE_EQ(e.value(0.3), 0.3);
    ASSERT_TRUE(plain.componentWidthExpression(1, e));
    EXPECT_FALSE(e.usesBaseWidth());
    EXPECT_DOUBLE_EQ(e.value(0.3), 0.05);
    ASSERT_TRUE(plain.componentEdgeOffsetExpression(1, e));
    EXPECT_FALSE(e.usesBaseWidth());
    EXPECT_DOUBLE_EQ(e.value(0.3), 0.1);
    e = {true, 2.0, 1.0};
    EXPECT_FALSE(plain.componentWidthExpression(2, e));
    EXPECT_FALSE(plain.componentEdgeOffsetExpression(-1, e));
    EXPECT_DOUBLE_EQ(e.value(1.0), 3.0) << "untouched for another index";

    QelDbLayeredWallStyle layered;
    ASSERT_EQ(layered.setLayers({{L"Outer", 0.1}, {L"Core", 0.0}, {L"Inner", 0.05}}), Korv::eOk);
    ASSERT_EQ(layered.setWallComponents(
                  {{L"Outer", 0.1, 0.0, 0, L""}, {L"Core", 0.0, 0.0, 0, L""}, {L"Inner", 0.05, 0.0, 0, L""}}),
              Korv::eOk);
    std::vector<double> widths, offsets;
    layered.layersAt(0.5, widths, offsets);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(layered.componentWidthExpression(i, e));
        EXPECT_NEAR(e.value(0.5), widths[static_cast<size_t>(i)], 1e-12) << i;
        EXPECT_EQ(e.usesBaseWidth(), i == 1) << i;
        ASSERT_TRUE(layered.componentEdgeOffsetExpression(i, e));
        EXPECT_TRUE(e.usesBaseWidth());
        EXPECT_NEAR(e.value(0.5), offsets[static_cast<size_t>(i)], 1e-12) << i;
    }
}
