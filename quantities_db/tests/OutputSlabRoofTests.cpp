// The slab, roof-slab and roof branches of the quantity output, on records built
// directly in a millimetre drawing (length factor 0.001).
#include <gtest/gtest.h>

#include "OutputTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"

// The shared helpers are used unqualified within this file only.
namespace outputslabtest {
using namespace outtest;

namespace {

QzQntSlabPlyData slabPly(const wchar_t* name, int index, double thickness) {
    QzQntSlabPlyData p;
    p.componentName = name;
    p.material = L"Beton";
    p.index = index;
    p.thickness = thickness;
    p.surface = 7500.0 * 5000.0;
    p.volume = p.surface * thickness;
    p.circumference = 25000;
    p.sideArea = 25000 * thickness;
    return p;
}

/// A 2-ply slab 7500 x 5000 (plies 160 and 60) with quantity number `id`.
QzQntSlabData slab(unsigned id) {
    QzQntSlabData q;
    q.mainIds.Add(id);
    q.story = L"EG";
    q.styleName = L"Decke 22";
    q.description = L"Geschossdecke";
    q.plies.Add(slabPly(L"Beton", 1, 160));
    q.plies.Add(slabPly(L"Estrich", 2, 60));
    return q;
}

/// A slab cutting into the first ply, with that ply's surface and volume.
QzQntSubAreaData cuttingSlab(double surface, double volume) {
    QzQntSlabData other = slab(77);
    other.plies[0].surface = surface;
    other.plies[0].volume = volume;
    QzQntSubAreaData sub;
    sub.setName(L"Deckenverschnitt");
    sub.setType(2);
    sub.setSubEntity(zeva::kSubAreaSlab);
    sub.setPly(0);
    sub.setSubtract(true);
    sub.setConnected(true);
    sub.setQuantities(&other);
    return sub;
}

QzQntRoofData roof(unsigned id) {
    QzQntRoofData q;
    q.mainIds.Add(id);
    q.material = L"Ziegel";
    q.angles.Add(30);
    q.angles.Add(45);
    q.angle = 30;
    q.elevation = 2750;
    q.thickness = 240;
    q.volume = 4e9;
    q.interiorSurface = 60e6;
    q.exteriorSurface = 65e6;
    q.eaveLength = 10000;
    return q;
}

} // namespace

TEST_F(OutputTest, ThreeEqualSlabsBecomeOneElementWithCountedTotalsPerPly) {
    QzArray<QzQntEntityData> records;
    for (unsigned id : {31u, 32u, 33u}) records.Add(part(QzQntEntityType::kSlab, slab(id), true));
    QzAttrNode node;
    bool wp = true;
    ASSERT_EQ(write(records, QzQntEntityType::kSlab, node, &wp), Korv::eOk);
    EXPECT_FALSE(wp);
    EXPECT_EQ(key(&node), L"Slabs");
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 1u);
    const QzAttrLeaf* e = elements[0];
    EXPECT_EQ(keys(e), L"_Description _Ply _Ply _Number _Notes");
    EXPECT_EQ(vt(at(e, L"_Number")), VT_I2);
    EXPECT_EQ(integer(at(e, L"_Number")), 3);
    const auto plies = all(e, L"_Ply");
    EXPECT_EQ(str(plies[1]), L"Estrich");
    const QzAttrLeaf* main0 = at(plies[0], L"_SubArea");
    EXPECT_EQ(keys(main0), L"_PlyIndex _Material _RefurbishState _ID _Operator _Thickness _VOBSurface _Surface "
                           L"_VOBVolume _Volume _SideArea _Circumference");
    EXPECT_EQ(str(at(main0, L"_ID")), L"31, 32, 33");
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Thickness")), 0.16) << "a size is never counted";
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Surface")), 112.5);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Volume")), 18.0);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_SideArea")), 12.0);
    EXPECT_DOUBLE_EQ(real(at(main0, L"_Circumference")), 75.0);
    EXPECT_DOUBLE_EQ(real(at(at(plies[1], L"_SubArea"), L"_Volume")), 6.75);
}

TEST_F(OutputTest, SlabCuttingIntoAPlyIsWrittenOnlyWhenItReachesIt) {
    const struct {
        double surface;
        bool written;
    } cases[] = {{1.5e-6, false}, {3e-6, true}, {0.0, false}};
    for (const auto& c : cases) {
        QzQntEntityData e = part(QzQntEntityType::kSlab, slab(31), true);
        e.addSubArea(cuttingSlab(c.surface, 0.0));
        QzArray<QzQntEntityData> records;
        records.Add(e);
        QzAttrNode node;
        ASSERT_EQ(write(records, QzQntEntityType::kSlab, node), Korv::eOk);
        const auto plies = all(at(at(&node, L"_Story"), L"_Style"), L"_Ply");
        ASSERT_EQ(plies.size(), 2u);
        const auto subs = all(plies[0], L"_SubArea");
        ASSERT_EQ(subs.size(), c.written ? 2u : 1u) << "surface " << c.surface;
        EXPECT_EQ(all(plies[1], L"_SubArea").size(), 1u) << "the sub-area belongs to the first ply only";
        if (!c.written) continue;
        EXPECT_EQ(keys(subs[1]), L"_ID _Operator _Thickness _VOBSurface _Surface _VOBVolume _Volume _SideArea "
                                 L"_Circumference");
        EXPECT_EQ(str(at(subs[1], L"_ID")), L"31") << "a cut's numbers become the slab's own";
        EXPECT_DOUBLE_EQ(real(at(subs[1], L"_Surface")), 3e-12);
    }
}

TEST_F(OutputTest, SlabRecordsOfAWrongClassOrWithAShortPlyListWriteNoWrongCells) {
    QzArray<QzQntEntityData> records;
    // A slab whose main record is a wall record: no element.
    QzQntWallData wall;
    wall.mainIds.Add(41);
    wall.story = L"EG";
    wall.styleName = L"Decke 22";
    records.Add(part(QzQntEntityType::kSlab, wall, true));
    // A slab whose own record lost its second ply, cut by a slab of one ply only.
    QzQntSlabData own = slab(31);
    QzQntEntityData shortPlies = part(QzQntEntityType::kSlab, own, true);
    dynamic_cast<QzQntSlabData*>(shortPlies.quantities())->plies.SetSize(1);
    QzQntSubAreaData cut = cuttingSlab(5e6, 1e9);
    dynamic_cast<QzQntSlabData*>(cut.quantities())->plies.SetSize(1);
    cut.setPly(-1);
    shortPlies.addSubArea(cut);
    records.Add(shortPlies);
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kSlab, node), Korv::eOk);
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 1u) << "the slab with a wall as main record is left out";
    const auto plies = all(elements[0], L"_Ply");
    ASSERT_EQ(plies.size(), 2u);
    EXPECT_EQ(all(plies[0], L"_SubArea").size(), 2u);
    EXPECT_EQ(all(plies[1], L"_SubArea").size(), 1u) << "the cut has no second ply: no node there";
}

TEST_F(OutputTest, RenewedSlabPlyOfAClassifiedSlabShowsItsOwnState) {
    KvDbObjectId styleId;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelDbSlabStyle::desc(), L"Decke 22", styleId), Korv::eOk);
    auto* element = new QelDbMassElem;
    const KvDbObjectId object = add(element);
    testkit::RefurbishDouble refurbish;
    refurbish.states[object] = 0;            // classification 1
    refurbish.componentLists[styleId] = {1}; // the style's first list holds ply index 1
    QzQntSlabData q = slab(31);
    q.objectId = object;
    q.plies[0].index = 0;
    q.plies[1].index = 1;
    QzArray<QzQntEntityData> records;
    records.Add(part(QzQntEntityType::kSlab, q, true));
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kSlab, node), Korv::eOk);
    const auto plies = all(at(at(&node, L"_Story"), L"_Style"), L"_Ply");
    ASSERT_EQ(plies.size(), 2u);
    EXPECT_EQ(str(at(at(plies[1], L"_SubArea"), L"_RefurbishState")), text(5075));
    EXPECT_EQ(str(at(at(plies[0], L"_SubArea"), L"_RefurbishState")), text(5077));
}

TEST_F(OutputTest, RoofSlabsCarryTheirSlopeAndOuterSurfaces) {
    QzQntRoofSlabData q;
    q.mainIds.Add(81);
    q.story = L"DG";
    q.styleName = L"Dachplatte";
    q.angle = 35;
    q.elevation = 5000;
    QzQntRoofSlabPlyData p;
    p.componentName = L"Sparren";
    p.thickness = 200;
    p.surface = 20e6;
    p.exteriorSurface = 21e6;
    p.interiorSurface = 19e6;
    q.plies.Add(p);
    QzArray<QzQntEntityData> records;
    records.Add(part(QzQntEntityType::kRoofSlab, q, true));
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kRoofSlab, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"RoofSlabs");
    const QzAttrLeaf* main = at(at(at(at(&node, L"_Story"), L"_Style"), L"_Ply"), L"_SubArea");
    EXPECT_EQ(keys(main), L"_PlyIndex _Material _Angle _Elevation _RidgeHeight _Extension _RefurbishState _ID "
                          L"_Operator _Thickness _Surface _ExteriorSurface _InteriorSurface _Volume _SideArea "
                          L"_Circumference");
    EXPECT_DOUBLE_EQ(real(at(main, L"_Angle")), 35.0) << "the slope as stored";
    EXPECT_DOUBLE_EQ(real(at(main, L"_Elevation")), 5.0);
    EXPECT_DOUBLE_EQ(real(at(main, L"_ExteriorSurface")), 21.0);
}

TEST_F(OutputTest, RoofSlopesFromTheRecordOrTheDormersRoofService) {
    const auto angleOf = [this](const QzQntRoofData& q) {
        QzArray<QzQntEntityData> records;
        records.Add(part(QzQntEntityType::kRoof, q, true));
        QzAttrNode node;
        EXPECT_EQ(write(records, QzQntEntityType::kRoof, node), Korv::eOk);
        return str(at(at(at(&node, L"_Shape"), L"_SubArea"), L"_Angle"));
    };
    QzQntRoofData q = roof(51);
    EXPECT_EQ(angleOf(q), L"30, 45");
    q.angles.RemoveAll();
    q.angle = 30.5;
    EXPECT_EQ(angleOf(q), L"30.5");

    // A dormer's roof: the roof service's text, as long as the roof module is there.
    const KvDbObjectId roofElement = add(new QelDbMassElem);
    const KvDbObjectId dormer = add(new QelDbMassElem);
    testkit::RoofDouble roofService;
    roofService.dormerOfRoofElement[roofElement] = dormer;
    roofService.dormerRoofTexts[dormer] = L"35, 35";
    q.shape = 10;
    q.objectId = roofElement;
    EXPECT_EQ(angleOf(q), L"30.5") << "no roof module";
    {
        testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roofService);
        EXPECT_EQ(angleOf(q), L"35, 35");
        q.shape = 1;
        EXPECT_EQ(angleOf(q), L"30.5") << "not a dormer's roof shape";
    }
}

TEST_F(OutputTest, RoofsAreWrittenOneByOneWithTheirSubtractingParts) {
    QzQntRoofData q = roof(51);
    q.objectId = add(new QelDbMassElem);
    QzQntEntityData e = part(QzQntEntityType::kRoof, q, true);
    QzQntRoofData cutRecord;
    cutRecord.mainIds.Add(61);
    cutRecord.mainIds.Add(62);
    cutRecord.volume = 1.5e9;
    cutRecord.interiorSurface = 6e6;
    cutRecord.exteriorSurface = 6.5e6;
    cutRecord.eaveLength = 4000;
    QzQntSubAreaData cut;
    cut.setName(L"Gaube");
    cut.setSubEntity(zeva::kSubAreaRoof);
    cut.setSubtract(true);
    cut.setQuantities(&cutRecord);
    e.addSubArea(cut);
    QzQntSubAreaData adding(cut);
    adding.setSubtract(false);
    e.addSubArea(adding);
    QzArray<QzQntEntityData> records;
    records.Add(e);
    records.Add(e);
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kRoof, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"Roofs");
    const auto roofs = all(&node, L"_Shape");
    ASSERT_EQ(roofs.size(), 2u) << "roofs are not merged";
    EXPECT_EQ(roofs[0]->id().getId(), q.objectId);
    EXPECT_EQ(keys(roofs[0]), L"_Type _RefurbishState _Notes _Material _SubArea _SubArea") << "no _Number";
    const QzAttrLeaf* main = all(roofs[0], L"_SubArea")[0];
    EXPECT_DOUBLE_EQ(real(at(main, L"_Volume")), 4.0) << "the roof itself is not counted";
    EXPECT_DOUBLE_EQ(real(at(main, L"_EaveLength")), 10.0);
    const QzAttrLeaf* sub = all(roofs[0], L"_SubArea")[1];
    EXPECT_EQ(str(at(sub, L"_ID")), L"61, 62");
    EXPECT_DOUBLE_EQ(real(at(sub, L"_Volume")), 3.0);
    EXPECT_DOUBLE_EQ(real(at(sub, L"_InteriorSurface")), 12.0);
    EXPECT_DOUBLE_EQ(real(at(sub, L"_ExteriorSurface")), 13.0);
    EXPECT_EQ(real(at(sub, L"_EaveLength")), 0.0);
    EXPECT_EQ(vt(at(sub, L"_Angle")), VT_R8);
    EXPECT_EQ(real(at(sub, L"_Angle")), 0.0);
}

TEST_F(OutputTest, EveryNodeOrCellASlabOrRoofWriterLosesIsTold) {
    // Two equal slabs and a third with a slab cutting into it, with ply and element work
    // positions; a roof slab; two roofs with a subtracting part.
    QzArray<QzQntEntityData> slabs;
    for (unsigned id : {31u, 32u, 33u}) {
        QzQntSlabData q = slab(id);
        QzPropSetData set;
        set.name = L"LV";
        set.propNames.Add(L"Güte");
        set.propValues.Add(L"C25/30");
        q.propertySets.Add(set);
        q.wpQuantities.Add(2.0);
        q.wpAmounts.Add(0.0);
        for (QzQntSlabPlyData& p : q.plies) {
            p.wpQuantities.Add(1.0);
            p.wpAmounts.Add(3.0);
        }
        QzQntEntityData e = part(QzQntEntityType::kSlab, q, true);
        if (id == 33) e.addSubArea(cuttingSlab(2e6, 3e8));
        slabs.Add(e);
    }
    QzQntRoofSlabData roofSlab;
    roofSlab.mainIds.Add(81);
    roofSlab.story = L"DG";
    roofSlab.styleName = L"Dachplatte";
    QzQntRoofSlabPlyData p;
    p.componentName = L"Sparren";
    p.thickness = 200;
    roofSlab.plies.Add(p);
    QzArray<QzQntEntityData> roofSlabs;
    roofSlabs.Add(part(QzQntEntityType::kRoofSlab, roofSlab, true));
    QzQntEntityData r = part(QzQntEntityType::kRoof, roof(51), true);
    QzQntRoofData cutRecord;
    cutRecord.mainIds.Add(61);
    QzQntSubAreaData cut;
    cut.setName(L"Gaube");
    cut.setSubEntity(zeva::kSubAreaRoof);
    cut.setSubtract(true);
    cut.setQuantities(&cutRecord);
    r.addSubArea(cut);
    QzArray<QzQntEntityData> roofs;
    roofs.Add(r);
    roofs.Add(r);
    const struct {
        const char* what;
        QzQntEntityType type;
        const QzArray<QzQntEntityData>& records;
        int least; // allocations of the full run at least
    } cases[] = {{"slabs", QzQntEntityType::kSlab, slabs, 40},
                 {"roof slabs", QzQntEntityType::kRoofSlab, roofSlabs, 10},
                 {"roofs", QzQntEntityType::kRoof, roofs, 40}};
    for (const auto& c : cases)
        EXPECT_GT(expectEveryLostCellTold(c.what, [&](QzAttrNode& n) { return write(c.records, c.type, n); }), c.least)
            << c.what;
}

} // namespace outputslabtest
