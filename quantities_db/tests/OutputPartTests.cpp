// The single-level branches of the quantity output (stairs, railings, solids,
// doors, windows, openings, window assemblies, breakthroughs, columns, beams, 2D
// elements, blocks and multi-view blocks), on records built directly in a
// millimetre drawing (length factor 0.001).
#include <gtest/gtest.h>

#include <new>

#include "OutputTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"

namespace outtest {
thread_local int tFailNothrowAllocation = 0;
thread_local int tNothrowAllocations = 0;
} // namespace outtest

// The output allocates its tree without exceptions; a test can make the n-th such
// allocation fail to see what a writer does when memory runs out.
// What is not failed comes from the ordinary operator new, so that the plain
// delete the output frees its nodes with matches the allocation.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++outtest::tNothrowAllocations;
    if (outtest::tFailNothrowAllocation > 0 && --outtest::tFailNothrowAllocation == 0) return nullptr;
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { ::operator delete(p); }

// The shared helpers are used unqualified within this file only.
namespace outputparttest {
using namespace outtest;

namespace {

/// Fills the common fields of a record.
template <class Q>
Q record(unsigned id, const wchar_t* story, const wchar_t* style) {
    Q q;
    q.mainIds.Add(id);
    q.story = story;
    q.styleName = style;
    return q;
}

template <class Q>
QzArray<QzQntEntityData> like(QzQntEntityType type, const Q& q, std::initializer_list<unsigned> ids) {
    QzArray<QzQntEntityData> records;
    for (unsigned id : ids) {
        Q copy = q;
        copy.mainIds.RemoveAll();
        copy.mainIds.Add(id);
        records.Add(part(type, copy));
    }
    return records;
}

QzQntStairData stair(unsigned id, const wchar_t* style = L"Podesttreppe") {
    auto q = record<QzQntStairData>(id, L"EG", style);
    q.steps = 12;
    q.floorArea = 3.6e6;
    q.riserHeight = 175;
    q.treadDepth = 280;
    q.width = 1000;
    q.length = 3600;
    q.height = 2100;
    return q;
}

QzQntDoorData door(unsigned id) {
    auto q = record<QzQntDoorData>(id, L"EG", L"Innentür");
    q.width = 1010;
    q.height = 2200;
    q.depth = 240;
    q.area = 2222000;
    q.circumference = 6420;
    q.fireRating = L"T30";
    return q;
}

QzQntColumnData column(unsigned id) {
    auto q = record<QzQntColumnData>(id, L"EG", L"Stütze 30");
    q.width = 300;
    q.depth = 300;
    q.height = 2750;
    q.thickness = 300;
    q.area = 1200.0 * 2750.0;
    q.volume = 300.0 * 300.0 * 2750.0;
    q.footingArea = 300.0 * 300.0;
    q.circumference = 1200;
    return q;
}

/// A work-position set "LV" with a quantity (or -1: not applying) and a second one.
void addWorkPosition(QzQuantitiesData& q, double quantity, double second, double total) {
    QzPropSetData set;
    set.name = L"LV";
    q.propertySets.Add(set);
    q.wpQuantities.Add(quantity);
    q.wpAmounts.Add(second);
    q.wpTotal = total;
}

} // namespace

TEST_F(OutputTest, FourLikeStairsCountTheirAreaNotTheirSizes) {
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kStair, stair(1), {1, 2, 3, 4});
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kStair, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_Stairs");
    const auto elements = all(at(&node, L"_Story"), L"_Style");
    ASSERT_EQ(elements.size(), 1u);
    const QzAttrLeaf* e = elements[0];
    EXPECT_EQ(keys(e), L"_Number _Description _Material _ID _RefurbishState _Notes _Width _Height _Length _Area "
                       L"_Steps _RiserHeight _TreadDepth");
    EXPECT_EQ(vt(at(e, L"_Number")), VT_I4);
    EXPECT_EQ(integer(at(e, L"_Number")), 4);
    EXPECT_EQ(integer(at(e, L"_Steps")), 12);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Area")), 14.4);
    EXPECT_DOUBLE_EQ(real(at(e, L"_RiserHeight")), 0.175);
    EXPECT_DOUBLE_EQ(real(at(e, L"_TreadDepth")), 0.28);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Width")), 1.0);
}

/// The writers on a story list of the test's choosing.
struct Exposed : Output {
    using Output::collectStories;
    using Output::output3DSolids;
    using Output::outputRailings;
};

TEST_F(OutputTest, RailingsNeedTheirStylesStorySolidsOnlyTheStory) {
    Exposed writer;
    // The story list knows the railing style "Geländer A" on EG only.
    QzArray<QzQntEntityData> listed;
    listed.Add(part(QzQntEntityType::kRailing, record<QzQntRailingData>(1, L"EG", L"Geländer A")));
    ASSERT_EQ(writer.collectStories(listed, QzQntEntityType::kRailing), Korv::eOk);
    QzArray<QzQntEntityData> records;
    records.Add(part(QzQntEntityType::kRailing, record<QzQntRailingData>(2, L"EG", L"Geländer B")));
    auto solid = record<QzQnt3dSolidData>(3, L"EG", L"Körper");
    solid.shape = 15;
    solid.volume = 1e9;
    records.Add(part(QzQntEntityType::kMassElement, solid));
    bool wp = false;
    QzAttrNode railings;
    ASSERT_EQ(writer.outputRailings(records, &railings, &wp), Korv::eOk);
    EXPECT_EQ(key(&railings), L"_Railings");
    EXPECT_EQ(railings.childCount(), 0) << "its style is not listed for its story";

    QzAttrNode solids;
    ASSERT_EQ(writer.output3DSolids(records, &solids, &wp), Korv::eOk);
    const QzAttrLeaf* e = at(at(&solids, L"_Story"), L"_Style");
    ASSERT_NE(e, nullptr) << "a solid only needs its story";
    EXPECT_EQ(keys(e), L"_Type _Number _Material _ID _RefurbishState _Notes _Length _Width _Height _Radius _Rise "
                       L"_Surface _Volume");
    EXPECT_EQ(integer(at(e, L"_Type")), 15) << "a solid that is no mass element";
    EXPECT_EQ(vt(at(e, L"_Number")), VT_I2);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Volume")), 1e9) << "the factors of the last output call (none here)";
}

TEST_F(OutputTest, MassElementsOfEveryStoryReachTheBill) {
    QzArray<QzQntEntityData> records;
    records.Add(part(QzQntEntityType::kMassElement, record<QzQnt3dSolidData>(1, L"EG", L"Körper")));
    for (const auto& s : {std::make_pair(2u, L"DG"), std::make_pair(3u, L"KG"), std::make_pair(4u, L"EG")}) {
        auto mass = record<QzQnt3dSolidData>(s.first, s.second, L"Quader");
        mass.shape = 2;
        mass.length = static_cast<double>(s.first); // each its own
        records.Add(part(QzQntEntityType::kMassGroup, mass));
    }
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kMassElement, node), Korv::eOk);
    const auto stories = all(&node, L"_Story");
    ASSERT_EQ(stories.size(), 3u) << "the mass elements' stories follow the solids' ones, in record order";
    EXPECT_EQ(str(stories[0]), L"EG");
    EXPECT_EQ(all(stories[0], L"_Style").size(), 2u);
    EXPECT_EQ(str(stories[1]), L"DG");
    EXPECT_EQ(str(stories[2]), L"KG");
    EXPECT_EQ(integer(at(at(stories[2], L"_Style"), L"_Type")), 2);
}

TEST_F(OutputTest, LikeDoorsCountTheirAreaAndCarryTheirSketch) {
    const KvDbObjectId object = add(new KvDbPoint);
    QzQntDoorData q = door(1);
    q.objectId = object;
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kDoor, q, {1, 2, 3});
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kDoor, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"Doors");
    const QzAttrLeaf* e = at(at(&node, L"_Story"), L"_Style");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(keys(e), L"_Sketch _Number _Description _Material _ID _RefurbishState _Notes _Width _Height _Depth _Rise "
                       L"_Area _Circumference _Stop _FireRating _FrameType _Hardware");
    EXPECT_EQ(e->id().getId(), KvDbObjectId()) << "a door node has a null identifier";
    EXPECT_EQ(vt(at(e, L"_Sketch")), VT_UI8);
    EXPECT_EQ(at(e, L"_Sketch")->value().ullVal, static_cast<unsigned long long>(object.asOldId()));
    EXPECT_EQ(integer(at(e, L"_Number")), 3);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Width")), 1.01);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Area")), 6.666);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Circumference")), 19.26);
    EXPECT_EQ(str(at(e, L"_FireRating")), L"T30");
}

TEST_F(OutputTest, ReusedDoorsAreMarkedOnceWindowsHaveNoDoorCellsOpeningsTheirShape) {
    const KvDbObjectId object = add(new KvDbPoint);
    testkit::RefurbishDouble refurbish;
    refurbish.reused.insert(object);
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    QzQntDoorData marked = door(1);
    marked.objectId = object;
    marked.styleName = L"Innentür" + CString(text(8252).c_str());
    QzAttrNode doors;
    ASSERT_EQ(write(like(QzQntEntityType::kDoor, marked, {1}), QzQntEntityType::kDoor, doors), Korv::eOk);
    EXPECT_EQ(str(at(at(&doors, L"_Story"), L"_Style")), L"Innentür" + text(8252)) << "not marked twice";

    auto window = record<QzQntWindowData>(5, L"EG", L"Fenster");
    window.objectId = object;
    QzAttrNode windows;
    ASSERT_EQ(write(like(QzQntEntityType::kWindow, window, {5}), QzQntEntityType::kWindow, windows), Korv::eOk);
    const QzAttrLeaf* w = at(at(&windows, L"_Story"), L"_Style");
    EXPECT_EQ(str(w), L"Fenster" + text(8252));
    EXPECT_EQ(keys(w), L"_Sketch _Number _Description _Material _ID _RefurbishState _Notes _Width _Height _Rise _Area "
                       L"_Circumference");

    auto opening = record<QzQntOpeningData>(7, L"EG", L"irgendein Stil");
    opening.objectId = object;
    opening.shape = 3;
    opening.volume = 2e8;
    opening.wallDepth = 240;
    QzArray<QzQntEntityData> openings = like(QzQntEntityType::kOpening, opening, {7, 8});
    QzAttrNode node;
    ASSERT_EQ(write(openings, QzQntEntityType::kOpening, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"Opening");
    const QzAttrLeaf* o = at(at(&node, L"_Story"), L"_Shape");
    ASSERT_NE(o, nullptr) << "written by story whatever its style";
    EXPECT_EQ(integer(o), 3);
    EXPECT_EQ(o->id().getId(), object);
    EXPECT_EQ(keys(o), L"_Number _ID _RecessType _RefurbishState _Notes _Width _Height _Rise _Depth _Area _Volume "
                       L"_Circumference");
    EXPECT_DOUBLE_EQ(real(at(o, L"_Volume")), 0.4);
    EXPECT_DOUBLE_EQ(real(at(o, L"_Depth")), 0.24);
}

TEST_F(OutputTest, AssembliesFirstThenUnitsOfEveryStory) {
    QzArray<QzQntEntityData> records;
    for (unsigned id : {1u, 2u}) {
        auto a = record<QzQntWindowAssemblyData>(id, L"EG", L"Fensterband");
        a.width = 1000.0 * id; // two distinct assemblies
        records.Add(part(QzQntEntityType::kWindowAssembly, a));
    }
    auto unit = record<QzQntCurtainWallUnitData>(3, L"EG", L"Fensterband");
    unit.area = 2e6;
    records.Add(part(QzQntEntityType::kCurtainWallUnit, unit));
    auto upper = record<QzQntCurtainWallUnitData>(4, L"OG", L"Fensterband");
    upper.width = 500;
    records.Add(part(QzQntEntityType::kCurtainWallUnit, upper));
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kWindowAssembly, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_WINDOWASSEMBLIES");
    const auto stories = all(&node, L"_Story");
    ASSERT_EQ(stories.size(), 2u) << "the unit of the second story is billed too";
    const auto elements = all(stories[0], L"_Style");
    ASSERT_EQ(elements.size(), 3u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(key(elements[i]->getNode()->child(0)), L"_Type");
        EXPECT_EQ(at(elements[i], L"_Type")->value().boolVal, 0);
    }
    EXPECT_EQ(at(elements[2], L"_Type")->value().boolVal, -1);
    EXPECT_EQ(str(elements[2]), L"Fensterband (" + text(8194) + L")");
    EXPECT_EQ(keys(elements[2]), L"_Type _Number _Description _Material _ID _Sketch _RefurbishState _Notes _Width "
                                 L"_Height _Rise _Area _Circumference");
    EXPECT_DOUBLE_EQ(real(at(elements[2], L"_Area")), 2.0);
    EXPECT_EQ(str(stories[1]), L"OG");
}

TEST_F(OutputTest, LikeBreakthroughsCountAreaAndVolumeNotSizes) {
    auto b = record<QzQntBreakThroughData>(1, L"EG", L"Durchbruch");
    b.width = 1000;
    b.height = 2000;
    b.thickness = 240;
    b.area = 2e6;
    b.volume = 4.8e8;
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kNewBreakThrough, b, {1, 2, 3, 4});
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kNewBreakThrough, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_NewBreakThrough");
    const QzAttrLeaf* e = at(at(&node, L"_Story"), L"_Style");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(keys(e), L"_Number _Material _ID _Notes _Width _Height _Rise _Thickness _Area _Volume _RefurbishState");
    EXPECT_EQ(integer(at(e, L"_Number")), 4);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Area")), 8.0);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Volume")), 1.92);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Width")), 1.0);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Thickness")), 0.24);
    QzAttrNode closed;
    for (QzQntEntityData& r : records) r.setType(QzQntEntityType::kClosedBreakThrough);
    ASSERT_EQ(write(records, QzQntEntityType::kClosedBreakThrough, closed), Korv::eOk);
    EXPECT_EQ(key(&closed), L"_ClosedBreakThrough");
    EXPECT_EQ(all(&closed, L"_Story").size(), 1u);
}

TEST_F(OutputTest, LikeColumnsCountTheirTotalsBeamsKeepTheirCellOrder) {
    QzArray<QzQntEntityData> records;
    for (unsigned id : {1u, 2u, 3u}) {
        records.Add(part(QzQntEntityType::kColumn, column(id), true, L"Stütze"));
        // A part of the column whose record is of another class: a node without cells.
        const QzQntSlabData notAColumn;
        QzQntSubAreaData odd;
        odd.setName(L"Kopf");
        odd.setQuantities(&notAColumn);
        records[records.GetSize() - 1].addSubArea(odd);
    }
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kColumn, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"Columns");
    const QzAttrLeaf* e = at(at(&node, L"_Story"), L"_Style");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(keys(e), L"_Number _Description _SubArea _SubArea _Material _Notes _RefurbishState");
    EXPECT_EQ(integer(at(e, L"_Number")), 3);
    EXPECT_EQ(keys(all(e, L"_SubArea")[1]), L"");
    const QzAttrLeaf* s = at(e, L"_SubArea");
    EXPECT_EQ(keys(s), L"_ID _Operator _A _B _C _Height _GirthedArea _Volume _FootingArea _Circumference");
    EXPECT_DOUBLE_EQ(real(at(s, L"_GirthedArea")), 9.9);
    EXPECT_DOUBLE_EQ(real(at(s, L"_Volume")), 0.7425);
    EXPECT_DOUBLE_EQ(real(at(s, L"_FootingArea")), 0.27);
    EXPECT_DOUBLE_EQ(real(at(s, L"_Circumference")), 3.6);
    EXPECT_DOUBLE_EQ(real(at(s, L"_A")), 0.3);
    EXPECT_DOUBLE_EQ(real(at(s, L"_Height")), 2.75);

    auto beam = record<QzQntBeamData>(9, L"EG", L"Unterzug");
    addWorkPosition(beam, 2.0, 1.0, 5.0);
    QzArray<QzQntEntityData> beams;
    beams.Add(part(QzQntEntityType::kBeam, beam, true));
    QzAttrNode beamNode;
    bool wp = false;
    ASSERT_EQ(write(beams, QzQntEntityType::kBeam, beamNode, &wp), Korv::eOk);
    EXPECT_TRUE(wp);
    const QzAttrLeaf* b = at(at(&beamNode, L"_Story"), L"_Style");
    EXPECT_EQ(keys(at(b, L"_SubArea")), L"_ID _Operator _A _B _C _Height _FreeSurface _UpperFace _Volume _GirthedArea "
                                        L"_FrontFaces _Circumference");
    EXPECT_EQ(keys(b), L"_Number _Description _SubArea _Material _Notes _RefurbishState LV|" + text(1024) +
                           L" _WPTotalPerEnt LV|" + text(1025) + L" _PropertySets");
    // A column writes its total after the second work positions.
    QzArray<QzQntEntityData> columns;
    auto c = column(1);
    addWorkPosition(c, 2.0, 1.0, 5.0);
    columns.Add(part(QzQntEntityType::kColumn, c, true));
    QzAttrNode columnNode;
    ASSERT_EQ(write(columns, QzQntEntityType::kColumn, columnNode), Korv::eOk);
    EXPECT_EQ(keys(at(at(&columnNode, L"_Story"), L"_Style")),
              L"_Number _Description _SubArea _Material _Notes _RefurbishState LV|" + text(1024) + L" LV|" +
                  text(1025) + L" _WPTotalPerEnt _PropertySets");
}

TEST_F(OutputTest, LikeLinesCountTheirAreaNotTheirLength) {
    auto line = record<QzQnt2dElementsData>(1, L"EG", L"");
    line.kind = 0;
    line.length = 2500;
    line.objectId = add(new KvDbPoint);
    QzArray<QzQntEntityData> records = like(QzQntEntityType::k2dElement, line, {1, 2, 3});
    records[0].setDescription(L"Linie");
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::k2dElement, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_2dElements");
    ASSERT_EQ(keys(&node), L"_Type") << "no story level";
    const QzAttrLeaf* e = at(&node, L"_Type");
    EXPECT_EQ(integer(e), 0);
    EXPECT_EQ(keys(e), L"_Number _ID _Description _RefurbishState _Area _Length _DtlCompName _DtlCompValue");
    EXPECT_EQ(integer(at(e, L"_Number")), 3);
    EXPECT_DOUBLE_EQ(real(at(e, L"_Length")), 2.5);
    EXPECT_EQ(str(at(e, L"_Description")), L"Linie");
}

TEST_F(OutputTest, BlocksMergeAndCarryTheirRefurbishmentAffix) {
    auto b = record<QzQntBlockData>(71, L"EG", L"");
    b.description = L"Tisch";
    b.attTags = L"NR";
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kBlock, b, {71, 72});
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kBlock, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_Blocks");
    const auto blocks = all(&node, L"_Block");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(str(blocks[0]), L"Tisch");
    EXPECT_EQ(keys(blocks[0]), L"_Number _ID _DtlCompName _DtlCompValue _AttTag _AttPrompt _AttValue _RefurbishState");
    EXPECT_EQ(integer(at(blocks[0], L"_Number")), 2);
    EXPECT_EQ(str(at(blocks[0], L"_ID")), L"71, 72");

    // A block of an external reference, classified 0, shown with its suffix.
    KvDbBlockTableRecord* definition = new KvDbBlockTableRecord;
    ASSERT_EQ(definition->setName(L"XREF|Tisch"), Korv::eOk);
    ASSERT_EQ(definition->setPathName(L"C:\\Samples\\moebel.dwg"), Korv::eOk);
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(kvdbOpenObject(table, db->blockTableId(), KvDb::kForWrite), Korv::eOk);
    KvDbObjectId definitionId;
    ASSERT_EQ(table->add(definitionId, definition), Korv::eOk);
    definition->close();
    table->close();
    const KvDbObjectId reference = add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), definitionId));
    testkit::RefurbishDouble refurbish;
    refurbish.states[reference] = 1; // classification 0
    refurbish.labels.suffix[1] = L" (B)";
    testkit::AttachedService<ZevaIfRefurbish> attached(L"ZevaDbVarsRenovation", &refurbish);
    b.objectId = reference;
    QzAttrNode external;
    ASSERT_EQ(write(like(QzQntEntityType::kBlock, b, {71}), QzQntEntityType::kBlock, external), Korv::eOk);
    EXPECT_EQ(str(at(&external, L"_Block")), L"Tisch (B)");
    refurbish.reused.insert(reference);
    QzAttrNode reused;
    ASSERT_EQ(write(like(QzQntEntityType::kBlock, b, {71}), QzQntEntityType::kBlock, reused), Korv::eOk);
    EXPECT_EQ(str(at(&reused, L"_Block")), L"Tisch (B)" + text(8252));
}

TEST_F(OutputTest, MultiViewBlocksByStoryWithTheDescriptionOfTheirEntity) {
    auto mv = record<QzQntMVBlockData>(5, L"EG", L"Sessel");
    mv.objectId = add(new KvDbPoint);
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kMvBlock, mv, {5});
    records[0].setDescription(L"Sessel rot");
    auto lost = record<QzQntMVBlockData>(6, L"EG", L"Lampe");
    records.Add(part(QzQntEntityType::kMvBlock, lost));
    QzAttrNode node;
    ASSERT_EQ(write(records, QzQntEntityType::kMvBlock, node), Korv::eOk);
    EXPECT_EQ(key(&node), L"_MVBlocks");
    const auto blocks = all(at(&node, L"_Story"), L"_MVBlock");
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(keys(blocks[0]), L"_Number _ID _Description _RefurbishState _Notes _AttTag _AttPrompt _AttValue");
    EXPECT_EQ(str(at(blocks[0], L"_Description")), L"Sessel rot");
    EXPECT_EQ(str(at(blocks[1], L"_Description")), L"") << "no entity of that object";
}

TEST_F(OutputTest, WritersThatRunOutOfMemorySaySoAndKeepWhatTheyWrote) {
    auto b = record<QzQntBlockData>(71, L"EG", L"");
    b.description = L"Tisch";
    QzArray<QzQntEntityData> records = like(QzQntEntityType::kBlock, b, {71});
    b.description = L"Stuhl";
    b.attTags = L"STUHL";
    records.Append(like(QzQntEntityType::kBlock, b, {72}));
    auto line = record<QzQnt2dElementsData>(1, L"EG", L"");
    line.length = 100;
    records.Append(like(QzQntEntityType::k2dElement, line, {1}));
    const struct {
        int code;
        int failing; // the allocation that fails
        int kept;    // element nodes left in the branch
    } cases[] = {
        {13, 1, 0},  // the copy of the first block's record: nothing is billed
        {13, 3, 0},  // the first block's node
        {13, 5, 0},  // a cell of the first block
        {13, 12, 1}, // the second block's node (after 1 + 8 of the first)
        {19, 1, 0},  // the copy of the 2D element's record
        {19, 2, 0},  // its node
        {19, 3, 0},  // its count
    };
    for (const auto& c : cases) {
        QzAttrNode node;
        tFailNothrowAllocation = c.failing;
        const Korv::ErrorStatus es = write(records, zq::entityTypeOfFiled(c.code), node);
        tFailNothrowAllocation = 0;
        EXPECT_EQ(es, qntout::kNoMemory) << "code " << c.code << ", allocation " << c.failing;
        EXPECT_EQ(node.childCount(), c.kept) << "code " << c.code << ", allocation " << c.failing;
    }
    QzAttrNode whole;
    EXPECT_EQ(write(records, QzQntEntityType::kBlock, whole), Korv::eOk);
    EXPECT_EQ(whole.childCount(), 2);
}

TEST_F(OutputTest, EveryNodeOrCellASingleLevelWriterLosesIsTold) {
    // Each kind with two groups of equal parts (counts 2 and 1), a work position and a
    // property set of two rows, so that element cells, work-position cells and set rows
    // are all made; the writer must answer for every one of them.
    const auto dressed = [](auto q) {
        addWorkPosition(q, 2.5, 1.0, 3.5);
        q.propertySets[0].propNames.Add(L"Farbe");
        q.propertySets[0].propValues.Add(L"weiß");
        q.propertySets[0].propNames.Add(L"Hersteller");
        q.propertySets[0].propValues.Add(L"Muster");
        return q;
    };
    const auto twoGroups = [&](QzQntEntityType type, auto q, bool mainArea = false) {
        q = dressed(q);
        QzArray<QzQntEntityData> records;
        for (unsigned id : {1u, 2u, 3u}) {
            auto copy = q;
            copy.mainIds.RemoveAll();
            copy.mainIds.Add(id);
            if (id == 3) copy.styleName += L" B";
            records.Add(part(type, copy, mainArea));
        }
        return records;
    };
    auto solid = record<QzQnt3dSolidData>(1, L"EG", L"");
    solid.volume = 1e9;
    auto line = record<QzQnt2dElementsData>(1, L"EG", L"");
    line.length = 100;
    auto block = record<QzQntBlockData>(1, L"EG", L"");
    block.description = L"Tisch";
    const struct {
        const char* what;
        QzQntEntityType type;
        QzArray<QzQntEntityData> records;
    } cases[] = {
        {"stairs", QzQntEntityType::kStair, twoGroups(QzQntEntityType::kStair, stair(1))},
        {"railings", QzQntEntityType::kRailing,
         twoGroups(QzQntEntityType::kRailing, record<QzQntRailingData>(1, L"EG", L"Geländer"))},
        {"solids", QzQntEntityType::kMassElement, twoGroups(QzQntEntityType::kMassElement, solid)},
        {"doors", QzQntEntityType::kDoor, twoGroups(QzQntEntityType::kDoor, door(1))},
        {"windows", QzQntEntityType::kWindow,
         twoGroups(QzQntEntityType::kWindow, record<QzQntWindowData>(1, L"EG", L"Fenster"))},
        {"openings", QzQntEntityType::kOpening,
         twoGroups(QzQntEntityType::kOpening, record<QzQntOpeningData>(1, L"EG", L"Öffnung"))},
        {"window assemblies", QzQntEntityType::kWindowAssembly,
         twoGroups(QzQntEntityType::kWindowAssembly, record<QzQntWindowAssemblyData>(1, L"EG", L"Band"))},
        {"curtain walls", QzQntEntityType::kCurtainWall,
         twoGroups(QzQntEntityType::kCurtainWall, record<QzQntCurtainWallData>(1, L"EG", L"Fassade"))},
        {"new breakthroughs", QzQntEntityType::kNewBreakThrough,
         twoGroups(QzQntEntityType::kNewBreakThrough, record<QzQntBreakThroughData>(1, L"EG", L"Durchbruch"))},
        {"columns", QzQntEntityType::kColumn, twoGroups(QzQntEntityType::kColumn, column(1), true)},
        {"beams", QzQntEntityType::kBeam,
         twoGroups(QzQntEntityType::kBeam, record<QzQntBeamData>(1, L"EG", L"Unterzug"), true)},
        {"2D elements", QzQntEntityType::k2dElement, twoGroups(QzQntEntityType::k2dElement, line)},
        {"blocks", QzQntEntityType::kBlock, twoGroups(QzQntEntityType::kBlock, block)},
        {"multi-view blocks", QzQntEntityType::kMvBlock,
         twoGroups(QzQntEntityType::kMvBlock, record<QzQntMVBlockData>(1, L"EG", L"Sessel"))},
    };
    for (const auto& c : cases) {
        const int made =
            expectEveryLostCellTold(c.what, [&](QzAttrNode& node) { return write(c.records, c.type, node); });
        EXPECT_GT(made, 20) << c.what << ": two elements with their cells and rows";
    }
}

TEST_F(OutputTest, EveryTypeCodeHasItsWriter) {
    // A record of the plain base class under every code: no writer may take it for its own.
    const auto q = record<QzQuantitiesData>(1, L"EG", L"Stil");
    const struct {
        int code;
        const wchar_t* key;
    } cases[] = {{1, L"_Walls"},
                 {2, L"Columns"},
                 {3, L"Beams"},
                 {4, L"Slabs"},
                 {6, L"Roofs"},
                 {8, L"_3DSolids"},
                 {9, L"Windows"},
                 {10, L"Doors"},
                 {11, L"Opening"},
                 {12, L"_MVBlocks"},
                 {13, L"_Blocks"},
                 {15, L"_3DSolids"},
                 {16, L"_CurtainWalls"},
                 {17, L"_WINDOWASSEMBLIES"},
                 {18, L"_WINDOWASSEMBLIES"},
                 {19, L"_2dElements"},
                 {21, L"RoofSlabs"},
                 {22, L"_Railings"},
                 {23, L"_Stairs"},
                 {24, L"_NewBreakThrough"},
                 {25, L"_ClosedBreakThrough"}};
    for (const auto& c : cases) {
        QzArray<QzQntEntityData> records;
        records.Add(part(zq::entityTypeOfFiled(c.code), q, true));
        QzAttrNode node;
        EXPECT_EQ(write(records, zq::entityTypeOfFiled(c.code), node), Korv::eOk) << c.code;
        EXPECT_EQ(key(&node), c.key) << c.code;
        EXPECT_EQ(node.childCount(), 0) << "a record of another class is not written: " << c.code;
    }
    QzArray<QzQntEntityData> records;
    records.Add(part(QzQntEntityType::kWall, q));
    for (int code : {5, 14, 20, 26}) {
        QzAttrNode node;
        EXPECT_EQ(write(records, zq::entityTypeOfFiled(code), node), qntout::kNoWriter) << code;
    }
    QzQntEntityType code = QzQntEntityType::kSlab;
    EXPECT_EQ(out->outputEntityQuantities(records, &code, nullptr, nullptr), qntout::kNoWriter) << "a null node";
}

} // namespace outputparttest
