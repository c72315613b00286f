// The wall and curtain-wall branches of the quantity output, on records built
// directly in a millimetre drawing (length factor 0.001).
#include <gtest/gtest.h>

#include "OutputTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

// The shared helpers are used unqualified within this file only.
namespace outputwalltest {
using namespace outtest;

namespace {

QzQntWallPlyData ply(const wchar_t* name, int index, double width) {
    QzQntWallPlyData p;
    p.componentName = name;
    p.material = L"Mauerwerk";
    p.index = index;
    p.width = width;
    p.length = 5500;
    p.height = 2500;
    p.area = 5500.0 * 2500.0;
    p.volume = p.area * width;
    return p;
}

/// A 2-ply wall (175 and 100 wide, 5500 long, 2500 high) with quantity number
/// `id` and a door 885 x 2010 (number `doorId`) through all plies.
QzQntEntityData outputWall(unsigned id, unsigned doorId) {
    QzQntWallData q;
    q.mainIds.Add(id);
    q.story = L"EG";
    q.styleName = L"Außenwand";
    q.description = L"tragend";
    q.width = 275;
    q.length = 5500;
    q.height = 2500;
    q.plies.Add(ply(L"Kern", 1, 175));
    q.plies.Add(ply(L"Dämmung", 2, 100));
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setQuantities(&q);
    QzQntSubAreaData main;
    main.setName(L"Wandfläche");
    main.setQuantities(&q);
    e.addSubArea(main);
    QzQntDoorData door;
    door.mainIds.Add(doorId);
    door.width = 885;
    door.height = 2010;
    for (double w : {175.0, 100.0}) {
        door.plyAreas.Add(885.0 * 2010.0);
        door.plyVolumes.Add(885.0 * 2010.0 * w);
    }
    QzQntSubAreaData cut;
    cut.setName(L"Tür");
    cut.setType(1);
    cut.setSubEntity(zeva::kSubAreaDoor);
    cut.setSubtract(true);
    cut.setPly(-1);
    cut.setQuantities(&door);
    e.addSubArea(cut);
    return e;
}

} // namespace

TEST_F(OutputTest, TwoEqualWallsBecomeOneElementWithBothTheirDoors) {
    QzArray<QzQntEntityData> records;
    records.Add(outputWall(41, 51));
    records.Add(outputWall(42, 52));
    QzAttrNode node;
    bool wp = true;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, &wp), Korv::eOk);
    EXPECT_FALSE(wp);
    EXPECT_EQ(key(&node), L"_Walls");
    EXPECT_EQ(node.value().vt, VT_EMPTY);
    ASSERT_EQ(keys(&node), L"_Story");
    const QzAttrLeaf* story = at(&node, L"_Story");
    EXPECT_EQ(str(story), L"EG");
    ASSERT_EQ(keys(story), L"_Style") << "one element for both walls";
    const QzAttrLeaf* element = at(story, L"_Style");
    EXPECT_EQ(str(element), L"Außenwand");
    EXPECT_EQ(keys(element), L"_Ply _Ply _Number _Description _Notes");
    const QzAttrLeaf* number = at(element, L"_Number");
    EXPECT_EQ(number->value().vt, VT_I2);
    EXPECT_EQ(number->value().iVal, 2);

    const auto plies = all(element, L"_Ply");
    EXPECT_EQ(str(plies[0]), L"Kern");
    const auto subs0 = all(plies[0], L"_SubArea");
    ASSERT_EQ(subs0.size(), 2u);
    const QzAttrLeaf* main0 = subs0[0];
    EXPECT_EQ(keys(main0), L"_PlyIndex _Material _RefurbishState _ID _Operator _Width _Length _Height _VOBArea _Area "
                           L"_VOBVolume _Volume _InnerReveal _OuterReveal");
    EXPECT_EQ(str(at(main0, L"_ID")), L"41, 42");
    EXPECT_EQ(str(at(main0, L"_RefurbishState")), text(5078)) << "no refurbishment module";
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Width")), 0.175);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Length")), 5.5);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Area")), 27.5);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Volume")), 4.8125);
    const QzAttrLeaf* door0 = subs0[1];
    EXPECT_EQ(str(door0), L"Tür");
    EXPECT_EQ(str(at(door0, L"_ID")), L"51, 52");
    EXPECT_EQ(at(door0, L"_Operator")->value().boolVal, -1);
    EXPECT_DOUBLE_EQ(real(at(door0, L"_Width")), 0.175);
    EXPECT_DOUBLE_EQ(real(at(door0, L"_Length")), 0.885);
    EXPECT_DOUBLE_EQ(real(at(door0, L"_Height")), 2.01);
    EXPECT_NEAR(real(at(door0, L"_Area")), 3.5577, 1e-12);
    EXPECT_NEAR(real(at(door0, L"_Volume")), 0.6225975, 1e-12);

    const auto subs1 = all(plies[1], L"_SubArea");
    ASSERT_EQ(subs1.size(), 2u);
    EXPECT_NEAR(real(at(subs1[0], L"_Volume")), 2.75, 1e-12);
    EXPECT_NEAR(real(at(subs1[1], L"_Volume")), 0.35577, 1e-12);
    EXPECT_DOUBLE_EQ(real(at(subs1[1], L"_Width")), 0.1);
}

TEST_F(OutputTest, WallRecordsThatBreakTheirShapeWriteNoWrongCells) {
    QzArray<QzQntEntityData> records;
    // A wall whose main area carries a slab record: not written.
    QzQntEntityData wrong = outputWall(41, 51);
    QzArray<QzQntSubAreaData> subs;
    subs.Copy(wrong.subAreaArray());
    QzQntSlabData slab;
    slab.story = L"EG";
    slab.styleName = L"Außenwand";
    slab.mainIds.Add(41);
    subs[0].setQuantities(&slab);
    wrong.setSubAreaArray(subs);
    records.Add(wrong);
    // A wall whose door record lists one ply only and whose own record lost a ply.
    QzQntEntityData shortLists = outputWall(43, 53);
    subs.Copy(shortLists.subAreaArray());
    auto* door = dynamic_cast<QzQntFilingData*>(subs[1].quantities());
    door->plyAreas.SetSize(1);
    door->plyVolumes.SetSize(1);
    shortLists.setSubAreaArray(subs);
    dynamic_cast<QzQntWallData*>(shortLists.quantities())->plies.SetSize(1);
    records.Add(shortLists);
    // A sub-area of a kind without cells and one claiming a door without a filling record.
    QzQntEntityData odd = outputWall(44, 54);
    subs.Copy(odd.subAreaArray());
    subs[1].setSubEntity(zeva::kSubAreaRoof);
    dynamic_cast<QzQntWallData*>(subs[0].quantities())->styleName = L"Innenwand";
    QzQntSubAreaData bogus(subs[0]);
    bogus.setType(1);
    bogus.setSubEntity(zeva::kSubAreaOpening);
    subs.Add(bogus);
    odd.setSubAreaArray(subs);
    dynamic_cast<QzQntWallData*>(odd.quantities())->styleName = L"Innenwand";
    records.Add(odd);

    QzAttrNode node;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, nullptr), Korv::eOk);
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 2u) << "the wall with a slab as main record is left out";
    const auto plies = all(elements[0], L"_Ply");
    ASSERT_EQ(plies.size(), 2u);
    const QzAttrLeaf* door1 = all(plies[1], L"_SubArea")[1];
    EXPECT_EQ(real(at(door1, L"_Area")), 0.0) << "no entry for the ply: 0";
    EXPECT_EQ(real(at(door1, L"_Volume")), 0.0);
    EXPECT_EQ(keys(all(plies[1], L"_SubArea")[0]).substr(0, 9), L"_PlyIndex") << "the main area of the lost ply";

    const auto oddSubs = all(all(elements[1], L"_Ply")[0], L"_SubArea");
    ASSERT_EQ(oddSubs.size(), 2u) << "the door without filling record has no node";
    EXPECT_EQ(oddSubs[1]->getNode()->childCount(), 0) << "an unnamed kind: a node without cells";
}

TEST_F(OutputTest, EqualCurtainWallsMultiplyTheirTotalsNotTheirSizes) {
    QzArray<QzQntEntityData> records;
    for (unsigned id : {21u, 22u}) {
        QzQntAssemblyData q;
        q.mainIds.Add(id);
        q.story = L"EG";
        q.styleName = L"Pfosten-Riegel";
        q.material = L"Glas";
        q.width = 7500;
        q.height = 3200;
        q.area = 24000000;
        q.circumference = 21400;
        QzQntEntityData e;
        e.setType(QzQntEntityType::kCurtainWall);
        e.setQuantities(&q);
        records.Add(e);
    }
    QzAttrNode node;
    bool wp = true;
    const QzQntEntityType curtainWalls = QzQntEntityType::kCurtainWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &curtainWalls, &node, &wp), Korv::eOk);
    EXPECT_EQ(key(&node), L"_CurtainWalls");
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 1u);
    const QzAttrLeaf* e = elements[0];
    EXPECT_EQ(keys(e),
              L"_Number _Description _Material _ID _RefurbishState _Notes _Length _Height _Area _Circumference");
    EXPECT_EQ(at(e, L"_Number")->value().iVal, 2);
    EXPECT_EQ(str(at(e, L"_ID")), L"21, 22");
    EXPECT_DOUBLE_EQ(real(at(e, L"_Length")), 7.5);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Height")), 3.2);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Area")), 48.0);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Circumference")), 42.8);
    EXPECT_FALSE(wp);
}

TEST_F(OutputTest, SlabsOnlyInThePliesTheyReachAndWallPartsUnscaled) {
    QzQntEntityData w = outputWall(41, 51);
    QzQntSlabData slab;
    slab.mainIds.Add(61);
    QzQntSlabPlyData slabPly;
    slabPly.thickness = 200;
    slab.plies.Add(slabPly);
    QzQntSlabPlyWallPlyData reached;
    reached.area = 5500 * 200;
    reached.volume = reached.area * 175;
    reached.width = 175;
    reached.length = 5500;
    slab.wallPlys.plies.Add(reached);
    slab.wallPlys.plies.Add(QzQntSlabPlyWallPlyData()); // the second ply is not reached
    QzQntSubAreaData slabCut;
    slabCut.setName(L"Decke");
    slabCut.setType(2);
    slabCut.setSubEntity(zeva::kSubAreaSlab);
    slabCut.setQuantities(&slab);
    w.addSubArea(slabCut);
    QzQntWallData part;
    part.width = 0.1;
    part.length = 1.5;
    part.height = 2.5;
    part.area = 3.75;
    part.volume = 0.375;
    QzQntSubAreaData partArea;
    partArea.setName(L"Wandteil");
    partArea.setType(3);
    partArea.setPly(1);
    partArea.setQuantities(&part);
    w.addSubArea(partArea);
    QzArray<QzQntEntityData> records;
    records.Add(w);
    QzAttrNode node;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, nullptr), Korv::eOk);
    const auto plies = all(at(at(&node, L"_Story"), L"_Style"), L"_Ply");
    ASSERT_EQ(plies.size(), 2u);
    const auto subs0 = all(plies[0], L"_SubArea");
    ASSERT_EQ(subs0.size(), 3u) << "main area, door, slab";
    EXPECT_EQ(str(subs0[2]), L"Decke");
    EXPECT_EQ(str(at(subs0[2], L"_ID")), L"61");
    EXPECT_DOUBLE_EQ(real(at(subs0[2], L"_Height")), 0.2);
    EXPECT_NEAR(real(at(subs0[2], L"_Area")), 1.1, 1e-12);
    const auto subs1 = all(plies[1], L"_SubArea");
    ASSERT_EQ(subs1.size(), 3u) << "main area, door, wall part; the slab does not reach this ply";
    EXPECT_EQ(str(subs1[2]), L"Wandteil");
    EXPECT_EQ(keys(subs1[2]), L"_Operator _Width _Length _Height _VOBArea _Area _VOBVolume _Volume _InnerReveal "
                              L"_OuterReveal");
    EXPECT_DOUBLE_EQ(real(at(subs1[2], L"_Length")), 1.5) << "a wall part keeps its own values";
    EXPECT_DOUBLE_EQ(real(at(subs1[2], L"_Area")), 3.75);
}

TEST_F(OutputTest, RefurbishmentMarksReusedWallsAndRenewedPlies) {
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Außenwand", styleId), Korv::eOk);
    KvDbObjectId objects[2];
    for (KvDbObjectId& id : objects) {
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5500, 0, 0), 275, 2500), Korv::eOk);
        id = add(w);
    }
    testkit::RefurbishDouble refurbish;
    refurbish.states[objects[0]] = 0; // classification 1
    refurbish.states[objects[1]] = 1; // classification 0
    refurbish.reused.insert(objects[0]);
    refurbish.componentLists[styleId] = {1}; // the core ply (index 1) is renewed
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < 2; ++i) {
        QzQntEntityData w = outputWall(41 + i, 51 + i);
        QzArray<QzQntSubAreaData> subs;
        subs.Copy(w.subAreaArray());
        subs[0].quantities()->objectId = objects[i];
        w.setSubAreaArray(subs);
        w.quantities()->objectId = objects[i];
        w.setEntityId(QzDbObjectId(objects[i], KvDbHandle(), QzArray<KvDbHandle>()));
        records.Add(w);
    }
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    QzAttrNode node;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, nullptr), Korv::eOk);
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 2u) << "a re-used wall is not merged with one that is not";
    EXPECT_EQ(str(elements[0]), L"Außenwand" + text(8252));
    EXPECT_EQ(str(elements[1]), L"Außenwand");
    const auto state = [](const QzAttrLeaf* element, int ply) {
        return str(at(all(all(element, L"_Ply")[static_cast<size_t>(ply)], L"_SubArea")[0], L"_RefurbishState"));
    };
    EXPECT_EQ(state(elements[0], 0), text(5075)) << "a renewed ply of a classified wall";
    EXPECT_EQ(state(elements[0], 1), text(5077));
    EXPECT_EQ(state(elements[1], 0), text(5076));
}

TEST_F(OutputTest, WorkPositionsOfPliesAndWallsOnceAnyWasWritten) {
    QzArray<QzQntEntityData> records;
    for (int i = 0; i < 2; ++i) {
        QzQntEntityData w = outputWall(41 + i, 51 + i);
        auto* E = dynamic_cast<QzQntWallData*>(w.quantities());
        QzPropSetData set;
        set.name = L"LV";
        E->propertySets.Add(set);
        E->wpQuantities.Add(i == 0 ? 3.0 : -1.0); // the second wall's set does not apply
        E->wpAmounts.Add(0.0);
        E->wpTotal = 9.0;
        for (QzQntWallPlyData& p : E->plies) {
            p.wpQuantities.Add(1.0);
            p.wpAmounts.Add(5.0);
            p.wpTotal = 4.0;
        }
        if (i == 1) {
            E->styleName = L"Innenwand";
            QzArray<QzQntSubAreaData> subs;
            subs.Copy(w.subAreaArray());
            subs[0].quantities()->styleName = L"Innenwand";
            w.setSubAreaArray(subs);
        }
        records.Add(w);
    }
    QzAttrNode node;
    bool wp = false;
    const QzQntEntityType walls = QzQntEntityType::kWall;
    ASSERT_EQ(out->outputEntityQuantities(records, &walls, &node, &wp), Korv::eOk);
    EXPECT_TRUE(wp);
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 2u);
    const QzAttrLeaf* main = all(all(elements[0], L"_Ply")[0], L"_SubArea")[0];
    EXPECT_DOUBLE_EQ(real(at(main, (L"LV|" + text(1023)).c_str())), 1.0);
    EXPECT_DOUBLE_EQ(real(at(main, (L"LV|" + text(1025)).c_str())), 5.0) << "the wall has no amount of its own";
    EXPECT_DOUBLE_EQ(real(at(main, L"_WPTotalPerPlies")), 4.0);
    EXPECT_DOUBLE_EQ(real(at(elements[0], L"_WPTotalPerEnt")), 9.0);
    EXPECT_DOUBLE_EQ(real(at(elements[0], (L"LV|" + text(1024)).c_str())), 3.0);
    EXPECT_EQ(at(elements[0], (L"LV|" + text(1025)).c_str()), nullptr) << "the plies carry the amounts";
    // The second wall's set does not apply, but a work position was written in this call.
    const QzAttrLeaf* otherMain = all(all(elements[1], L"_Ply")[0], L"_SubArea")[0];
    EXPECT_EQ(at(otherMain, (L"LV|" + text(1023)).c_str()), nullptr);
    EXPECT_DOUBLE_EQ(real(at(otherMain, L"_WPTotalPerPlies")), 4.0);
    EXPECT_DOUBLE_EQ(real(at(elements[1], L"_WPTotalPerEnt")), 9.0);
    EXPECT_EQ(at(elements[1], (L"LV|" + text(1024)).c_str()), nullptr);
}

TEST_F(OutputTest, EveryNodeOrCellAWallWriterLosesIsTold) {
    // Two wall groups with doors, ply and element work positions and a property set row;
    // two equal curtain walls with the same.
    QzArray<QzQntEntityData> walls;
    for (int i = 0; i < 3; ++i) {
        QzQntEntityData w = outputWall(41 + i, 51 + i);
        auto* E = dynamic_cast<QzQntWallData*>(w.quantities());
        QzPropSetData set;
        set.name = L"LV";
        set.propNames.Add(L"Farbe");
        set.propValues.Add(L"weiß");
        E->propertySets.Add(set);
        E->wpQuantities.Add(3.0);
        E->wpAmounts.Add(2.0);
        E->wpTotal = 9.0;
        for (QzQntWallPlyData& p : E->plies) {
            p.wpQuantities.Add(1.0);
            p.wpAmounts.Add(5.0);
            p.wpTotal = 4.0;
        }
        if (i == 2) {
            E->styleName = L"Innenwand";
            QzArray<QzQntSubAreaData> subs;
            subs.Copy(w.subAreaArray());
            subs[0].quantities()->styleName = L"Innenwand";
            w.setSubAreaArray(subs);
        }
        walls.Add(w);
    }
    QzArray<QzQntEntityData> curtainWalls;
    for (unsigned id : {21u, 22u}) {
        QzQntAssemblyData q;
        q.mainIds.Add(id);
        q.story = L"EG";
        q.styleName = L"Pfosten-Riegel";
        QzPropSetData set;
        set.name = L"LV";
        set.propNames.Add(L"Glas");
        set.propValues.Add(L"3-fach");
        q.propertySets.Add(set);
        q.wpQuantities.Add(1.0);
        q.wpAmounts.Add(1.0);
        QzQntEntityData e;
        e.setType(QzQntEntityType::kCurtainWall);
        e.setQuantities(&q);
        curtainWalls.Add(e);
    }
    EXPECT_GT(expectEveryLostCellTold("walls", [&](QzAttrNode& n) { return write(walls, QzQntEntityType::kWall, n); }),
              60);
    EXPECT_GT(
        expectEveryLostCellTold("curtain walls",
                                [&](QzAttrNode& n) { return write(curtainWalls, QzQntEntityType::kCurtainWall, n); }),
        10);
}

} // namespace outputwalltest
