// Quantity records: defaults, the comparison that merges identical building
// parts (property sets as pair sets, exact classes, plies), copies, and the
// work-position values from the tender export.
#include <functional>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "ZevaBaseDbTesting/GaebExportDouble.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/QzQntWorkPositions.h"

namespace {

QzPropSetData propSet(const wchar_t* name, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> props) {
    QzPropSetData s;
    s.name = name;
    for (const auto& p : props) {
        s.propNames.Add(p.first);
        s.propValues.Add(p.second);
    }
    return s;
}

template <class T>
bool equalRecords(const T& a, const T& b) {
    const QzQuantitiesData* other = &b;
    return a.isEqual(other);
}

} // namespace

TEST(QuantityRecords, DefaultsAndFieldsThatDoNotTakePart) {
    QzQntWallData a, b;
    EXPECT_EQ(CString(a.story), CString(L"_Unconnected"));
    EXPECT_TRUE(equalRecords(a, b));
    b.mainIds.Add(4);
    b.intQntId = 9;
    b.objectId = KvDbObjectId(reinterpret_cast<KvDbStub*>(0x10));
    EXPECT_TRUE(equalRecords(a, b)) << "numbers and object do not take part";
    b.story = L"EG";
    EXPECT_FALSE(equalRecords(a, b));
    const QzQuantitiesData* none = nullptr;
    EXPECT_FALSE(a.isEqual(none));

    QzQntStructureData s;
    EXPECT_EQ(s.number, -1);
    QzQntOpeningData o;
    EXPECT_EQ(o.shape, -1);
    EXPECT_EQ(o.recessType, -1);
    QzQntSlabData slab;
    EXPECT_EQ(slab.wallPlys.index, -1);
}

TEST(QuantityRecords, OnlyTheExactClassMatches) {
    QzQntWindowData window;
    QzQntOpeningData opening;
    const QzQuantitiesData* asOpening = &opening;
    const QzQuantitiesData* asWindow = &window;
    EXPECT_FALSE(window.isEqual(asOpening));
    EXPECT_FALSE(opening.isEqual(asWindow));
    // A beam against a column with the same column fields: the column part
    // matches, but a beam is another building part.
    QzQntColumnData column;
    QzQntBeamData beam;
    const QzQuantitiesData* asBeam = &beam;
    const QzQuantitiesData* asColumn = &column;
    EXPECT_FALSE(column.isEqual(asBeam));
    EXPECT_FALSE(beam.isEqual(asColumn));
    QzQntPLineData pline;
    QzQnt2dElementsData elements;
    const QzQuantitiesData* asElements = &elements;
    EXPECT_FALSE(pline.isEqual(asElements));
    QzQntPLineData other;
    other.area = 12;
    EXPECT_TRUE(equalRecords(pline, other)) << "polylines compare their base data only";
}

TEST(QuantityRecords, ValuesCompareWithinTheTolerance) {
    struct Case {
        const char* name;
        std::function<void(QzQntFilingData&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"width off by 1e-7", [](QzQntFilingData& r) { r.width += 1e-7; }, true},
        {"width off by 1e-5", [](QzQntFilingData& r) { r.width += 1e-5; }, false},
        {"ply volume list longer", [](QzQntFilingData& r) { r.plyVolumes.Add(0.0); }, false},
        {"room number", [](QzQntFilingData& r) { r.roomQntId = 3; }, false},
        {"profile name", [](QzQntFilingData& r) { r.profileName = L"Bogen"; }, false},
        {"wp amount -1 against 0", [](QzQntFilingData& r) { r.wpAmounts[0] = -1; }, false},
    };
    for (const Case& c : cases) {
        QzQntFilingData a, b;
        a.wpAmounts.Add(0.0);
        b.wpAmounts.Add(0.0);
        c.change(b);
        EXPECT_EQ(equalRecords(a, b), c.equal) << c.name;
    }
}

TEST(QuantityRecords, CloneKeepsTheClassAndEveryField) {
    QzQntBeamData beam;
    beam.mainIds.Add(7);
    beam.intQntId = 11;
    beam.notes = L"Unterzug";
    beam.propertySets.Add(propSet(L"Brandschutz", {{L"Klasse", L"F90"}}));
    beam.wpAmounts.Add(12.5);
    beam.thickness = 0.3;
    beam.number = 2;
    beam.material = L"Beton";
    beam.width = 0.24;
    beam.footingArea = 0.07;
    beam.frontFaces = 0.14;
    beam.upperFace = 1.2;
    QzQuantitiesData* copy = nullptr;
    beam.clone(copy);
    std::unique_ptr<QzQuantitiesData> owned(copy);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(typeid(*copy), typeid(QzQntBeamData));
    const auto* b = static_cast<const QzQntBeamData*>(copy);
    EXPECT_EQ(b->mainIds.GetSize(), 1);
    EXPECT_EQ(b->intQntId, 11u);
    EXPECT_EQ(CString(b->notes), CString(L"Unterzug"));
    EXPECT_EQ(b->propertySets.GetSize(), 1);
    EXPECT_EQ(b->number, 2);
    EXPECT_DOUBLE_EQ(b->thickness, 0.3);
    EXPECT_EQ(CString(b->material), CString(L"Beton"));
    EXPECT_DOUBLE_EQ(b->width, 0.24);
    EXPECT_DOUBLE_EQ(b->footingArea, 0.07);
    EXPECT_DOUBLE_EQ(b->frontFaces, 0.14);
    EXPECT_DOUBLE_EQ(b->upperFace, 1.2);
    EXPECT_TRUE(beam.isEqual(copy));

    // The records that the calculation only names clone to their own class too.
    std::unique_ptr<QzQuantitiesData> named[] = {
        std::make_unique<QzQnt2dElementsData>(), std::make_unique<QzQntWindowAssemblyData>(),
        std::make_unique<QzQntCurtainWallUnitData>(), std::make_unique<QzQntBlockData>(),
        std::make_unique<QzQntMVBlockData>()};
    for (const auto& r : named) {
        QzQuantitiesData* c = nullptr;
        r->clone(c);
        std::unique_ptr<QzQuantitiesData> keep(c);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(typeid(*c), typeid(*r));
        EXPECT_TRUE(r->isEqual(c));
    }
}

TEST(QuantityRecords, PropertySetsCompareAsPairSetsBothWays) {
    struct Case {
        const char* name;
        QzPropSetData a, b;
        bool equal;
    };
    const Case cases[] = {
        {"same pairs, other order", propSet(L"Bauteil", {{L"Brandschutz", L"F30"}, {L"Schall", L"42 dB"}}),
         propSet(L"Bauteil", {{L"Schall", L"42 dB"}, {L"Brandschutz", L"F30"}}), true},
        {"values swapped between names", propSet(L"P", {{L"x", L"1"}, {L"y", L"2"}}),
         propSet(L"P", {{L"x", L"2"}, {L"y", L"1"}}), false},
        {"other set name", propSet(L"A", {{L"x", L"1"}}), propSet(L"B", {{L"x", L"1"}}), false},
        {"a duplicate hides a missing pair", propSet(L"P", {{L"x", L"1"}, {L"x", L"1"}}),
         propSet(L"P", {{L"x", L"1"}, {L"y", L"2"}}), false},
    };
    for (const Case& c : cases) {
        QzQntSlabData a, b;
        a.propertySets.Add(c.a);
        b.propertySets.Add(c.b);
        EXPECT_EQ(equalRecords(a, b), c.equal) << c.name;
        EXPECT_EQ(equalRecords(b, a), c.equal) << c.name << " (other way)";
    }
    QzQntSlabData a, b;
    a.propertySets.Add(propSet(L"P", {{L"x", L"1"}}));
    a.propertySets[0].workPosition = true;
    b.propertySets.Add(propSet(L"P", {{L"x", L"1"}}));
    EXPECT_TRUE(equalRecords(a, b)) << "the work-position flag is not compared";
}

TEST(QuantityRecords, PliesTakePartAsEachRecordDefines) {
    // Walls (and roof slabs) compare only how many plies they have.
    QzQntWallData w1, w2;
    w1.plies.SetSize(2);
    w2.plies.SetSize(2);
    w2.plies[1].volume = 5;
    w2.plies[0].material = L"Putz";
    EXPECT_TRUE(equalRecords(w1, w2));
    w2.plies.SetSize(3);
    EXPECT_FALSE(equalRecords(w1, w2));
    QzQntRoofSlabData r1, r2;
    r1.plies.SetSize(1);
    r2.plies.SetSize(1);
    r2.plies[0].thickness = 0.2;
    EXPECT_TRUE(equalRecords(r1, r2));

    // Slabs compare each ply.
    QzQntSlabData s1, s2;
    s1.plies.SetSize(2);
    s2.plies.SetSize(2);
    s2.plies[1].volume = 1.5;
    EXPECT_FALSE(equalRecords(s1, s2));

    struct Case {
        const char* name;
        std::function<void(QzQntSlabPlyData&)> change;
        bool equal;
    };
    const Case cases[] = {
        {"index only", [](QzQntSlabPlyData& p) { p.index = 4; }, true},
        {"component index", [](QzQntSlabPlyData& p) { p.componentIndex = 1; }, false},
        {"thickness off by 1e-9", [](QzQntSlabPlyData& p) { p.thickness += 1e-9; }, true},
        {"wp amount off by 1e-9", [](QzQntSlabPlyData& p) { p.wpAmounts[0] += 1e-9; }, false},
        {"component name", [](QzQntSlabPlyData& p) { p.componentName = L"Estrich"; }, false},
    };
    for (const Case& c : cases) {
        QzQntSlabPlyData a, b;
        a.wpAmounts.Add(100.0);
        b.wpAmounts.Add(100.0);
        c.change(b);
        EXPECT_EQ(a.isEqual(&b), c.equal) << c.name;
    }

    QzQntSlabPlyWallPlyData m1, m2;
    m2.width = 3;
    m2.length = 4;
    EXPECT_TRUE(m1.isEqual(&m2)) << "width and length of a meeting are not compared";
    QzQntSlabPlyWallPlysData p1, p2;
    EXPECT_TRUE(p1.isEqual(&p2));
    p2.index = 2;
    EXPECT_FALSE(p1.isEqual(&p2));
    p1.index = 2;
    p1.plies.Add(m1);
    p2.plies.Add(m2);
    EXPECT_TRUE(p1.isEqual(&p2));
    p2.plies[0].volume = 1;
    EXPECT_FALSE(p1.isEqual(&p2));
}

TEST(QuantityRecords, WorkPositionsPerEntryWithFailuresAsMinusOne) {
    testkit::GaebExportDouble tender;
    tender.answers[0] = testkit::GaebExportDouble::amount(120.00, 4);
    tender.answers[1] = testkit::GaebExportDouble::failure();
    tender.answers[2] = testkit::GaebExportDouble::amount(35.50, 2);
    tender.answers[2].amounts.Add(10.0); // the plies' amount

    QzQntWallData wall;
    for (const wchar_t* name : {L"Mauerwerk", L"Putz", L"Anstrich"}) wall.propertySets.Add(propSet(name, {}));
    wall.plies.SetSize(2);
    wall.wpAmounts.Add(99); // stale values go
    wall.plies[0].wpTotal = 77;
    zq::fillWorkPositionValues(wall, &tender);

    ASSERT_EQ(wall.wpAmounts.GetSize(), 3);
    EXPECT_DOUBLE_EQ(wall.wpAmounts[0], 120.00);
    EXPECT_DOUBLE_EQ(wall.wpAmounts[1], -1);
    EXPECT_DOUBLE_EQ(wall.wpAmounts[2], 35.50);
    EXPECT_DOUBLE_EQ(wall.wpQuantities[1], -1);
    EXPECT_DOUBLE_EQ(wall.wpTotal, 155.50);
    for (const QzQntWallPlyData& ply : wall.plies) {
        ASSERT_EQ(ply.wpAmounts.GetSize(), 3);
        EXPECT_DOUBLE_EQ(ply.wpAmounts[1], -1);
        EXPECT_DOUBLE_EQ(ply.wpTotal, 120.00 + 10.0) << "first and third entry";
    }
    EXPECT_EQ(tender.calls, 3);

    // Without the tender module every entry has no values.
    QzQntColumnData column;
    column.propertySets.Add(propSet(L"P", {}));
    zq::fillWorkPositionValues(column, nullptr);
    ASSERT_EQ(column.wpAmounts.GetSize(), 1);
    EXPECT_DOUBLE_EQ(column.wpAmounts[0], -1);
    EXPECT_DOUBLE_EQ(column.wpTotal, 0);
}

TEST(QuantityRecords, AssemblyBlockAndDrawingElementFieldsCompareByTheirOwnRules) {
    // Each case changes one field of the second of two default records of a class.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QzQuantitiesData>()> make;
        std::function<void(QzQuantitiesData&)> change;
        bool equal;
    };
    auto of = [](auto proto) {
        return [proto]() -> std::unique_ptr<QzQuantitiesData> { return std::make_unique<decltype(proto)>(proto); };
    };
    QzQnt2dElementsData element;
    element.dtlCompName = L"Sockel";
    element.dtlCompValue = L"Beton";
    QzQntAssemblyData assembly;
    assembly.material = L"Glas";
    QzQntBlockData block;
    block.attTags = L"NR\nRAUM";
    QzQntMVBlockData mvBlock;
    mvBlock.attPrompts = L"Geschoss";
    const Case cases[] = {
        {"polyline length", of(QzQntPLineData()),
         [](QzQuantitiesData& r) { static_cast<QzQntPLineData&>(r).length = 3; }, true},
        {"2D name in other case", of(element),
         [](QzQuantitiesData& r) { static_cast<QzQnt2dElementsData&>(r).dtlCompName = L"SOCKEL"; }, true},
        {"2D value in other case", of(element),
         [](QzQuantitiesData& r) { static_cast<QzQnt2dElementsData&>(r).dtlCompValue = L"BETON"; }, true},
        {"2D length", of(element), [](QzQuantitiesData& r) { static_cast<QzQnt2dElementsData&>(r).length = 1e-5; },
         false},
        {"2D kind", of(element), [](QzQuantitiesData& r) { static_cast<QzQnt2dElementsData&>(r).kind = 0; }, false},
        {"assembly material in other case", of(assembly),
         [](QzQuantitiesData& r) { static_cast<QzQntAssemblyData&>(r).material = L"glas"; }, false},
        {"assembly width within 1e-6", of(assembly),
         [](QzQuantitiesData& r) { static_cast<QzQntAssemblyData&>(r).width = 1e-7; }, true},
        {"window assembly: one more volume", of(QzQntWindowAssemblyData()),
         [](QzQuantitiesData& r) { static_cast<QzQntWindowAssemblyData&>(r).volumes.Add(0.0); }, false},
        {"window assembly: sub-area areas", of(QzQntWindowAssemblyData()),
         [](QzQuantitiesData& r) { static_cast<QzQntWindowAssemblyData&>(r).areas.Add(1.0); }, false},
        {"window assembly: depth", of(QzQntWindowAssemblyData()),
         [](QzQuantitiesData& r) { static_cast<QzQntWindowAssemblyData&>(r).depth = 0.1; }, false},
        {"unit: rise", of(QzQntCurtainWallUnitData()),
         [](QzQuantitiesData& r) { static_cast<QzQntCurtainWallUnitData&>(r).rise = 0.1; }, false},
        {"block tags in other case", of(block),
         [](QzQuantitiesData& r) { static_cast<QzQntBlockData&>(r).attTags = L"nr\nraum"; }, true},
        {"block values", of(block), [](QzQuantitiesData& r) { static_cast<QzQntBlockData&>(r).attValues = L"1"; },
         false},
        {"multi-view block prompts in other case", of(mvBlock),
         [](QzQuantitiesData& r) { static_cast<QzQntMVBlockData&>(r).attPrompts = L"GESCHOSS"; }, true},
        {"multi-view block values", of(QzQntMVBlockData()),
         [](QzQuantitiesData& r) { static_cast<QzQntMVBlockData&>(r).attValues = L"EG"; }, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QzQuantitiesData> a = c.make(), b = c.make();
        c.change(*b);
        const QzQuantitiesData* other = b.get();
        EXPECT_EQ(a->isEqual(other), c.equal) << c.name;
    }
    EXPECT_EQ(QzQnt2dElementsData().kind, 1u) << "a polyline by default";

    // A curtain wall's record never equals an assembly record of the same values, and the
    // copy of a unit with lists is a unit with the same lists.
    QzQntCurtainWallData curtain;
    const QzQuantitiesData* asCurtain = &curtain;
    EXPECT_FALSE(QzQntAssemblyData().isEqual(asCurtain));
    QzQntCurtainWallUnitData unit;
    unit.width = 1.2;
    unit.intersectionAreasB.Add(0.5);
    QzQuantitiesData* copy = nullptr;
    unit.clone(copy);
    std::unique_ptr<QzQuantitiesData> owned(copy);
    ASSERT_NE(dynamic_cast<QzQntCurtainWallUnitData*>(copy), nullptr);
    EXPECT_TRUE(unit.isEqual(copy));
    EXPECT_EQ(static_cast<QzQntCurtainWallUnitData*>(copy)->intersectionAreasB.GetSize(), 1);
}
