// Symbol-line styles: the pattern record with its conversions and base line, the filed record
// with embedded polylines and splines, and the style manager of the working drawing.

#include <cmath>
#include <tuple>

#include "ZevaBaseDbTesting/TapeFiler.h"
#include "UtilTestUtil.h"
#include "ZevaUtilDb/ZevaDbSymLine.h"
#include "ZevaUtilDb/ZevaDbSymLineStyle.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

using SymLineStyleTest = UtilTest;
constexpr double kPi = 3.141592653589793;

// What the framework base of a style files before the style's own items.
size_t baseItems() {
    TapeFiler tape(KvDb::kFileFiler);
    QelDbDictRecord record;
    (void)record.dwgOutFields(&tape);
    return tape.tape.size();
}

// The data of a style read back from a tape with the style's own filing.
Korv::ErrorStatus readBack(TapeFiler& tape, JnDbSymLineStyleData& out) {
    ZevaDbSymLineStyle style;
    const Korv::ErrorStatus es = style.dwgInFields(&tape);
    out = style.styleData();
    return es;
}

JnDbSymLineStyleData unitLineStyle(const wchar_t* name) {
    JnDbSymLineStyleData data;
    data.mName = name;
    data.mDescription = L"a dash";
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    data.addPattern(&line);
    data.setPatBaseLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    return data;
}

} // namespace

TEST(SymLineStyleData, CurvesBecomePatternPolylinesAndOtherEntitiesAddNothing) {
    JnDbSymLineStyleData data;
    KvDbLine line(KvGePoint3d(1, 2, 3), KvGePoint3d(4, 5, 6));
    KvDbArc arc(KvGePoint3d(0, 0, 0), 1, 350 * kPi / 180, 10 * kPi / 180);
    KvDbCircle circle(KvGePoint3d(2, 3, 0), KvGeVector3d(0, 0, 1), 1.5);
    KvDbEllipse ellipse(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), KvGeVector3d(2, 0, 0), 0.5);
    for (KvDbEntity* e : std::initializer_list<KvDbEntity*>{&line, &arc, &circle, &ellipse}) data.addPattern(e);
    ASSERT_EQ(data.mPolylines.size(), 3u);
    ASSERT_EQ(data.mSplines.size(), 1u);

    struct Vertex {
        double x, y, bulge;
    };
    const std::vector<std::vector<Vertex>> expected = {
        {{1, 2, 0}, {4, 5, 0}},
        {{std::cos(350 * kPi / 180), std::sin(350 * kPi / 180), 0.0874887},
         {std::cos(10 * kPi / 180), std::sin(10 * kPi / 180), 0}},
        {{3.5, 3, 1}, {0.5, 3, 1}, {3.5, 3, 0}}};
    for (size_t p = 0; p < expected.size(); ++p) {
        const KvDbPolyline* poly = data.mPolylines[p];
        ASSERT_EQ(poly->numVerts(), expected[p].size()) << p;
        EXPECT_FALSE(poly->isClosed());
        for (unsigned i = 0; i < poly->numVerts(); ++i) {
            KvGePoint3d pt;
            double bulge = 0, sw = 0, ew = 0;
            ASSERT_EQ(poly->getPointAt(i, pt), Korv::eOk);
            (void)poly->getBulgeAt(i, bulge);
            (void)poly->getWidthsAt(i, sw, ew);
            EXPECT_NEAR(pt.x, expected[p][i].x, 1e-9) << p << "/" << i;
            EXPECT_NEAR(pt.y, expected[p][i].y, 1e-9) << p << "/" << i;
            EXPECT_NEAR(pt.z, 0, 1e-12) << "only x and y are taken";
            EXPECT_NEAR(bulge, expected[p][i].bulge, 1e-7) << p << "/" << i;
        }
    }
    // The ellipse's spline runs through the ends of its axes.
    KvGePoint3d start;
    ASSERT_EQ(data.mSplines[0]->getStartPoint(start), Korv::eOk);
    EXPECT_NEAR(start.x, 2, 1e-9);
    EXPECT_NEAR(start.y, 0, 1e-9);

    // A class derived from the polyline, a text and a block reference are not pattern entities.
    ZevaDbSymLine derived;
    (void)derived.addVertexAt(0, KvGePoint2d(0, 0));
    KvDbText text(KvGePoint3d(0, 0, 0), L"x");
    KvDbBlockReference ref;
    for (KvDbEntity* e : std::initializer_list<KvDbEntity*>{&derived, &text, &ref}) data.addPattern(e);
    EXPECT_EQ(data.mPolylines.size(), 3u);
    EXPECT_EQ(data.mPoints.size(), 0u);
    EXPECT_EQ(data.mSplines.size(), 1u);
}

TEST(SymLineStyleData, TheBaseLineGivesMidpointLengthAndTheTurnOntoX) {
    const std::vector<std::tuple<KvGePoint3d, KvGePoint3d, KvGePoint3d, double, double>> cases = {
        {KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 5), KvGePoint3d(5, 0, 0), std::sqrt(125.0), 2 * kPi},
        {KvGePoint3d(0, 0, 0), KvGePoint3d(0, 2, 0), KvGePoint3d(0, 1, 0), 2, 1.5 * kPi},
        {KvGePoint3d(2, 0, 0), KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0), 2, kPi},
        {KvGePoint3d(0, 0, 0), KvGePoint3d(0, -2, 0), KvGePoint3d(0, -1, 0), 2, 0.5 * kPi},
    };
    for (const auto& [from, to, base, length, angle] : cases) {
        JnDbSymLineStyleData data;
        data.setPatBaseLine(from, to);
        EXPECT_NEAR(data.mBasePoint.x, base.x, 1e-12);
        EXPECT_NEAR(data.mBasePoint.y, base.y, 1e-12);
        EXPECT_EQ(data.mBasePoint.z, 0);
        EXPECT_NEAR(data.mLength, length, 1e-9);
        EXPECT_NEAR(data.mAngle, angle, 1e-9) << to.x << "," << to.y;
    }
}

TEST(SymLineStyleData, CopiesAreIndependentOfTheirSource) {
    JnDbSymLineStyleData source = unitLineStyle(L"Dash");
    KvDbPoint point(KvGePoint3d(0.5, 0.2, 0));
    (void)point.setThickness(2);
    source.addPattern(&point);
    KvArray<KvGePoint3d> fit;
    fit.append(KvGePoint3d(0, 0, 0));
    fit.append(KvGePoint3d(1, 1, 0));
    KvDbSpline spline(fit, 3, 0);
    source.addPattern(&spline);

    JnDbSymLineStyleData copy(source);
    JnDbSymLineStyleData assigned;
    assigned = source;
    for (JnDbSymLineStyleData* d : {&copy, &assigned}) {
        ASSERT_EQ(d->mPolylines.size(), 1u);
        ASSERT_EQ(d->mPoints.size(), 1u);
        ASSERT_EQ(d->mSplines.size(), 1u);
        EXPECT_NE(d->mPolylines[0], source.mPolylines[0]);
        EXPECT_EQ(d->mPoints[0]->thickness(), 2);
        EXPECT_EQ(std::wstring(d->mName.GetString()), L"Dash");
    }
    source.clearPatterns();
    (void)copy.mPolylines[0]->setPointAt(1, KvGePoint2d(7, 0));
    KvGePoint3d end;
    ASSERT_EQ(assigned.mPolylines[0]->getPointAt(1, end), Korv::eOk);
    EXPECT_EQ(end.x, 1);
    EXPECT_EQ(assigned.mSplines[0]->numFitPoints(), 2);
    assigned = assigned;
    EXPECT_EQ(assigned.mPolylines.size(), 1u) << "self-assignment keeps the pattern";
}

TEST(SymLineStyleFiling, PatternsComeBackAndSplinesKeepTheirForm) {
    ZevaDbSymLineStyle style;
    JnDbSymLineStyleData data = unitLineStyle(L"Mixed");
    data.mFactor = 2;
    data.mAdjust = true;
    data.mPolylines[0]->setClosed(true);
    KvDbPoint point(KvGePoint3d(0.5, 0.2, 0));
    data.addPattern(&point);
    KvArray<KvGePoint3d> fit;
    for (double x : {0.0, 1.0, 2.0}) fit.append(KvGePoint3d(x, x * x, 0));
    KvDbSpline fitSpline(fit, 2, 0.01);
    data.addPattern(&fitSpline);
    KvArray<KvGePoint3d> ctrl = fit;
    KvArray<double> knots, weights;
    for (double k : {0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) knots.append(k);
    KvDbSpline nurbs(2, false, false, false, ctrl, knots, weights);
    data.addPattern(&nurbs);
    data.mSplines.push_back(new KvDbSpline); // a null spline
    style.setStyleData(data);

    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(style.dwgOutFields(&tape), Korv::eOk);
    // The own items start with the framework version 80 and the record version 2; the null
    // spline is one Boolean true at the end.
    const size_t own = baseItems();
    ASSERT_GT(tape.tape.size(), own + 2);
    EXPECT_EQ(std::any_cast<Korv::Int16>(tape.tape[own]), 80);
    EXPECT_EQ(std::any_cast<Korv::Int16>(tape.tape[own + 1]), 2);
    EXPECT_EQ(tape.tape.back().type(), typeid(Korv::Boolean));
    EXPECT_EQ(std::any_cast<Korv::Boolean>(tape.tape.back()), Korv::Boolean(true));

    JnDbSymLineStyleData back;
    ASSERT_EQ(readBack(tape, back), Korv::eOk);
    EXPECT_EQ(std::wstring(back.mName.GetString()), L"Mixed");
    EXPECT_EQ(std::wstring(back.mDescription.GetString()), L"a dash");
    EXPECT_EQ(back.mFactor, 2);
    EXPECT_TRUE(back.mAdjust);
    EXPECT_NEAR(back.mLength, 1, 1e-12);
    ASSERT_EQ(back.mPolylines.size(), 1u);
    EXPECT_TRUE(back.mPolylines[0]->isClosed());
    ASSERT_EQ(back.mPoints.size(), 1u);
    EXPECT_EQ(back.mPoints[0]->position().y, 0.2);
    ASSERT_EQ(back.mSplines.size(), 2u) << "the null spline is gone";
    EXPECT_TRUE(back.mSplines[0]->hasFitData());
    EXPECT_EQ(back.mSplines[0]->order(), 4) << "a fit spline of degree 2 comes back of order 4";
    EXPECT_EQ(back.mSplines[0]->numFitPoints(), 3);
    EXPECT_EQ(back.mSplines[0]->fitTolerance(), 0.01);
    EXPECT_FALSE(back.mSplines[1]->hasFitData());
    EXPECT_EQ(back.mSplines[1]->degree(), 2);
    EXPECT_EQ(back.mSplines[1]->numControlPoints(), 3);
}

TEST(SymLineStyleFiling, VersionOneRecordsReadThroughTheHostReadersAndNewerOnesAreRefused) {
    const size_t own = baseItems();
    // A version-1 record: each pattern entity with the host entity's own fields.
    TapeFiler tape(KvDb::kFileFiler);
    QelDbDictRecord base;
    (void)base.dwgOutFields(&tape);
    tape.writeInt16(80);
    tape.writeInt16(1);
    tape.writeString(L"Old");
    tape.writeString(L"");
    tape.writePoint3d(KvGePoint3d(0.5, 0, 0));
    tape.writeDouble(2 * kPi);
    tape.writeDouble(1);
    tape.writeDouble(1.5);
    tape.writeBool(false);
    tape.writeBool(true);
    KvDbPolyline poly;
    (void)poly.addVertexAt(0, KvGePoint2d(0, 0));
    (void)poly.addVertexAt(1, KvGePoint2d(1, 0), 0.5);
    tape.writeInt16(1);
    (void)poly.dwgOutFields(&tape);
    KvDbPoint point(KvGePoint3d(0.25, 0.1, 0));
    tape.writeInt16(1);
    (void)point.dwgOutFields(&tape);
    tape.writeInt16(0);
    ZevaDbSymLineStyle style;
    ASSERT_EQ(style.dwgInFields(&tape), Korv::eOk);
    const JnDbSymLineStyleData& read = style.styleData();
    EXPECT_EQ(read.mFactor, 1.5);
    EXPECT_TRUE(read.mTurn);
    ASSERT_EQ(read.mPolylines.size(), 1u);
    double bulge = 0;
    (void)read.mPolylines[0]->getBulgeAt(1, bulge);
    EXPECT_EQ(bulge, 0.5);
    ASSERT_EQ(read.mPoints.size(), 1u);
    EXPECT_EQ(read.mPoints[0]->position().x, 0.25);
    // Written back, it is a version-2 record.
    TapeFiler out(KvDb::kFileFiler);
    ASSERT_EQ(style.dwgOutFields(&out), Korv::eOk);
    EXPECT_EQ(std::any_cast<Korv::Int16>(out.tape[own + 1]), 2);

    // Framework version 81 or record version 3: refused with 301.
    for (const auto& [framework, record] : {std::make_pair(81, 2), std::make_pair(80, 3)}) {
        TapeFiler newer(KvDb::kFileFiler);
        ASSERT_EQ(style.dwgOutFields(&newer), Korv::eOk);
        newer.tape[own] = Korv::Int16(framework);
        newer.tape[own + 1] = Korv::Int16(record);
        ZevaDbSymLineStyle refused;
        EXPECT_EQ(refused.dwgInFields(&newer), Korv::eNewerVersion) << framework << "/" << record;
    }
}

TEST(SymLineStyleFiling, CountsBeyondSixteenBitsAreRefusedInsteadOfWrapping) {
    ZevaDbSymLineStyle style;
    JnDbSymLineStyleData data;
    for (int i = 0; i < 32768; ++i) data.mPoints.push_back(new KvDbPoint(KvGePoint3d(i, 0, 0)));
    style.setStyleData(data);
    TapeFiler tape(KvDb::kFileFiler);
    EXPECT_NE(style.dwgOutFields(&tape), Korv::eOk);
    EXPECT_NE(tape.filerStatus(), Korv::eOk);
    EXPECT_EQ(tape.tape.size(), baseItems()) << "none of the style's own items is written";

    // A damaged record (a negative count) is reported and keeps the patterns read so far empty.
    JnDbSymLineStyleData small = unitLineStyle(L"Small");
    style.setStyleData(small);
    TapeFiler damaged(KvDb::kFileFiler);
    ASSERT_EQ(style.dwgOutFields(&damaged), Korv::eOk);
    damaged.tape[baseItems() + 10] = Korv::Int16(-1);
    ZevaDbSymLineStyle broken;
    EXPECT_EQ(broken.dwgInFields(&damaged), Korv::eFileCorrupt);
}

TEST_F(SymLineStyleTest, CreateFindsTakenNamesAndStoresNewStylesWithTheirDescription) {
    JnDbSymLineStyleManager* manager = JnDbSymLineStyleManager::instance();
    KvDbObjectId first, second;
    JnDbSymLineStyleData data = unitLineStyle(L"Dash");
    data.mFactor = 3;
    ASSERT_TRUE(manager->createStyle(data, first));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(manager->createStyle(unitLineStyle(L"Dash"), second));
    EXPECT_EQ(second, first) << "a taken name answers the existing style";

    ZevaDbSymLineStyle* style = nullptr;
    ASSERT_EQ(ZevaDbSymLineStyle::open(style, first, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->styleData().mFactor, 3);
    EXPECT_EQ(style->styleData().mPolylines.size(), 1u);
    EXPECT_EQ(std::wstring(style->extDescription().GetString()), L"a dash");
    style->close();

    QelStrObjIdList list;
    ASSERT_EQ(manager->getRecordList(list), Korv::eOk);
    EXPECT_EQ(list.find(L"Dash"), first);
    // By name the given name comes back, by id the filed one (the standard name when empty).
    JnDbSymLineStyleData byName;
    ASSERT_EQ(manager->getStyleData(L"DASH", byName), Korv::eOk);
    EXPECT_EQ(std::wstring(byName.mName.GetString()), L"DASH");
    data.mName = L"";
    ASSERT_EQ(manager->applyStyleData(L"Dash", data), Korv::eOk);
    JnDbSymLineStyleData byId;
    ASSERT_EQ(manager->getStyleData(first, byId), Korv::eOk);
    EXPECT_EQ(std::wstring(byId.mName.GetString()), L"Standard");
    CString name = L"x";
    ASSERT_EQ(manager->getStyleName(first, name), Korv::eOk);
    EXPECT_TRUE(name.IsEmpty()) << "the style name is not replaced";
    EXPECT_EQ(manager->getStyleData(L"Missing", byName), Korv::eKeyAbsent);
    EXPECT_EQ(manager->getStyleData(KvDbObjectId(), byName), Korv::eNullId);
}

TEST_F(SymLineStyleTest, StylesUsedInModelSpaceStayAndOthersAreDeleted) {
    JnDbSymLineStyleManager* manager = JnDbSymLineStyleManager::instance();
    KvDbObjectId model, layout, block;
    ASSERT_TRUE(manager->createStyle(unitLineStyle(L"Model"), model));
    ASSERT_TRUE(manager->createStyle(unitLineStyle(L"Layout"), layout));
    ASSERT_TRUE(manager->createStyle(unitLineStyle(L"Block"), block));

    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(kvdbOpenObject(table, db->blockTableId(), KvDb::kForWrite), Korv::eOk);
    auto* def = new KvDbBlockTableRecord;
    ASSERT_EQ(def->setName(L"PART"), Korv::eOk);
    KvDbObjectId defId;
    ASSERT_EQ(table->add(defId, def), Korv::eOk);
    def->close();
    table->close();
    KvArray<KvDbObjectId> none;
    EXPECT_EQ(JnDbSymLineStyleManager::getEntityIds(defId, KvDbEntity::desc(), none), Korv::eOk);
    EXPECT_EQ(none.length(), 0) << "an empty block";

    const std::vector<std::pair<KvDbObjectId, KvDbObjectId>> uses = {
        {model, db->modelSpaceId()}, {layout, db->paperSpaceId()}, {block, defId}};
    for (const auto& [style, space] : uses) {
        auto* line = new ZevaDbSymLine;
        (void)line->addVertexAt(0, KvGePoint2d(0, 0));
        (void)line->addVertexAt(1, KvGePoint2d(2, 0));
        add(line, space);
        ZevaDbSymLine* open = nullptr;
        KvArray<KvDbObjectId> ids;
        ASSERT_EQ(JnDbSymLineStyleManager::getEntityIds(space, ZevaDbSymLine::desc(), ids), Korv::eOk);
        ASSERT_EQ(ZevaDbSymLine::open(open, ids.last(), KvDb::kForWrite), Korv::eOk);
        CString name;
        ASSERT_EQ(manager->getStyleName(style, name), Korv::eOk);
        open->setStyle(QelRmCString(name.GetString()));
        EXPECT_EQ(open->getStyleId(), style);
        open->close();
    }
    EXPECT_EQ(static_cast<int>(manager->deleteStyle(L"Model")), 105);
    EXPECT_EQ(manager->deleteStyle(L"Layout"), Korv::eOk);
    EXPECT_EQ(manager->deleteStyle(L"Block"), Korv::eOk);
    KvDbObjectId id;
    EXPECT_EQ(manager->getStyleId(L"Model", id), Korv::eOk);
    EXPECT_EQ(manager->getStyleId(L"Layout", id), Korv::eKeyAbsent);
    EXPECT_EQ(manager->getStyleId(L"Block", id), Korv::eKeyAbsent);
    // Not a block: 3; a null id: 3.
    KvArray<KvDbObjectId> ids;
    EXPECT_EQ(JnDbSymLineStyleManager::getEntityIds(model, KvDbEntity::desc(), ids), Korv::eBadInput);
    EXPECT_EQ(JnDbSymLineStyleManager::getEntityIds(KvDbObjectId(), KvDbEntity::desc(), ids), Korv::eBadInput);
}
