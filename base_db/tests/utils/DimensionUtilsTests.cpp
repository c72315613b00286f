// Architecture dimensions turned into manual ones: duplicates, points the
// overrides suppress, chains, the location in a plan view, the style copy of a
// style with a count, and a dimension with one distinct point.
#include <gtest/gtest.h>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbDimensionUtils.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
using Records = std::vector<QelDimensionBasicTypes::ExtensionLinePoints>;

struct DimensionTest : DisplayDrawing {
    KvDbObjectId style;
    void SetUp() override {
        DisplayDrawing::SetUp();
        ASSERT_EQ(QelDbStyle::create(&db, QelDbDimensionStyle::desc(), L"Standard", style), Korv::eOk);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
    }
    void TearDown() override {
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        DisplayDrawing::TearDown();
    }
    KvDbObjectId point(double x, double y = 0) { return append(new KvDbPoint(KvGePoint3d(x, y, 0))); }
    // A dimension along x at y = -1, z = 0.4, measuring points per chain.
    KvDbObjectId dimension(std::initializer_list<std::initializer_list<double>> chains) {
        auto* dim = new QelDbDimensionGroup();
        EXPECT_EQ(dim->setDimLocation({0, -1, 0.4}), Korv::eOk);
        EXPECT_EQ(dim->setStyleId(style), Korv::eOk);
        int c = 0;
        for (const auto& xs : chains) {
            for (double x : xs) EXPECT_EQ(dim->addMeasuredObject(c, point(x, c * 2.0)), Korv::eOk);
            ++c;
        }
        return append(dim);
    }
    // The dimensions of model space other than `except`.
    std::vector<KvDbObjectId> otherDimensions(KvDbObjectId except) {
        std::vector<KvDbObjectId> found;
        for (const KvDbObjectId& id : db.allObjectIds())
            if (id != except && !id.isErased() && isDimension(id)) found.push_back(id);
        return found;
    }
    static bool isDimension(const KvDbObjectId& id) {
        KvDbObject* obj = nullptr;
        if (kvdbOpenObject(obj, id, KvDb::kForRead) != Korv::eOk) return false;
        const bool dim = obj->isA() == QelDbDimensionGroup::desc();
        obj->close();
        return dim;
    }
    Korv::ErrorStatus convert(KvDbObjectId id, KvArray<void*>& parts) {
        QelDbDimensionGroup* dim = nullptr;
        EXPECT_EQ(kvdbOpenObject(dim, id, KvDb::kForRead), Korv::eOk);
        const Korv::ErrorStatus es = QzDbDimensionUtils::convertQelDimToManualQelDim(dim, parts);
        dim->close();
        return es;
    }
    static void freeParts(KvArray<void*>& parts) {
        for (int i = 0; i < parts.length(); ++i) delete static_cast<KvDbEntity*>(parts[i]);
        parts.removeAll();
    }
    Records recordsOf(KvDbObjectId id, KvGePoint3d* location = nullptr, KvDbObjectId* styleOf = nullptr) {
        QelDbDimensionGroup* dim = nullptr;
        EXPECT_EQ(kvdbOpenObject(dim, id, KvDb::kForRead), Korv::eOk);
        Records r;
        EXPECT_EQ(dim->getExtensionLinePoints(r), Korv::eOk);
        if (location) *location = dim->dimLocation();
        if (styleOf) *styleOf = dim->styleId();
        dim->close();
        return r;
    }
    void suppress(KvDbObjectId dimId, int chain, const KvGePoint3d& at) {
        KvDbObject* dim = nullptr;
        ASSERT_EQ(kvdbOpenObject(dim, dimId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(dim->createExtensionDictionary(), Korv::eOk);
        KvDbDictionary* ext = nullptr;
        ASSERT_EQ(kvdbOpenObject(ext, dim->extensionDictionary(), KvDb::kForWrite), Korv::eOk);
        auto* overrides = new KvDbDictionary();
        KvDbObjectId overridesId;
        ASSERT_EQ(ext->setAt(L"QEL_OVERRIDES", overrides, overridesId), Korv::eOk);
        auto* ov = new QelDbDimensionGroupOverride();
        QelDbDimensionGroupOverride::Entry text;
        ASSERT_EQ(ov->addEntry(chain, text), Korv::eOk);
        QelDbDimensionGroupOverride::Entry entry;
        entry.kind = QelDbDimensionGroupOverride::kDimensionPointEntry;
        entry.points.emplace_back(at);
        ASSERT_EQ(ov->addEntry(chain, entry), Korv::eOk);
        KvDbObjectId ovId;
        ASSERT_EQ(overrides->setAt(L"*", ov, ovId), Korv::eOk);
        ov->close();
        overrides->close();
        ext->close();
        dim->close();
    }
};

TEST_F(DimensionTest, CoincidingPointsGiveAManualDimensionOfDistinctPoints) {
    const KvDbObjectId dim = dimension({{0.0, 3.0, 3.0, 7.5}});
    KvArray<void*> parts;
    ASSERT_EQ(convert(dim, parts), Korv::eOk);
    for (int i = 0; i < parts.length(); ++i)
        EXPECT_EQ(KvDbDimension::cast(static_cast<KvDbEntity*>(parts[i])), nullptr) << "host dimensions dropped";
    EXPECT_GT(parts.length(), 0);
    freeParts(parts);
    const std::vector<KvDbObjectId> made = otherDimensions(dim);
    ASSERT_EQ(made.size(), 1u);
    KvGePoint3d location;
    KvDbObjectId madeStyle;
    const Records r = recordsOf(made[0], &location, &madeStyle);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_DOUBLE_EQ(r[0].first().x, 0.0);
    EXPECT_DOUBLE_EQ(r[1].first().x, 3.0);
    EXPECT_DOUBLE_EQ(r[2].first().x, 7.5);
    EXPECT_DOUBLE_EQ(location.z, 0.0) << "plan view";
    EXPECT_EQ(madeStyle, style) << "a style of count 1 is used as it is";
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, made[0], KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(QzDbEntityUtils::isQelDimensionManual(e)) << "it measures nothing";
    e->close();
    EXPECT_FALSE(dim.isErased()) << "the source stays";
}

TEST_F(DimensionTest, AnOverrideSuppressesAPointOfItsChain) {
    const KvDbObjectId dim = dimension({{0.0, 3.0, 7.5}});
    suppress(dim, 0, {3.0, 5.0, 0.0}); // the same place along the direction
    KvArray<void*> parts;
    ASSERT_EQ(convert(dim, parts), Korv::eOk);
    freeParts(parts);
    const std::vector<KvDbObjectId> made = otherDimensions(dim);
    ASSERT_EQ(made.size(), 1u);
    const Records r = recordsOf(made[0]);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_DOUBLE_EQ(r[1].first().x, 7.5);

    QelDbDimensionGroup* d = nullptr;
    ASSERT_EQ(kvdbOpenObject(d, dim, KvDb::kForRead), Korv::eOk);
    QelDbDimensionGroupOverride* ov = nullptr;
    EXPECT_EQ(QzDbDimensionUtils::getDimOverride(d, ov), Korv::eOk);
    ASSERT_NE(ov, nullptr);
    ov->close();
    Records records;
    QzArray<int> chains;
    ASSERT_EQ(QzDbDimensionUtils::processExtLinePoints(d, 1, records, chains, false), Korv::eOk);
    EXPECT_EQ(records.size(), 3u) << "without overrides";
    d->close();
}

TEST_F(DimensionTest, PointsOnASecondParallelLineStartTheNextChain) {
    const KvDbObjectId dim = dimension({{0.0, 3.0, 7.5}, {1.0, 4.0}});
    QelDbDimensionGroup* d = nullptr;
    ASSERT_EQ(kvdbOpenObject(d, dim, KvDb::kForRead), Korv::eOk);
    Records records;
    QzArray<int> chains;
    ASSERT_EQ(QzDbDimensionUtils::processExtLinePoints(d, d->numChains(), records, chains, true), Korv::eOk);
    ASSERT_EQ(records.size(), 5u);
    ASSERT_EQ(chains.GetSize(), 5);
    const int expected[] = {0, 0, 0, 1, 1};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chains[i], expected[i]) << i;
    ASSERT_EQ(QzDbDimensionUtils::processExtLinePoints(d, 1, records, chains, true), Korv::eOk);
    EXPECT_EQ(chains[4], 0) << "records no chain took keep chain 0";
    d->close();

    KvArray<void*> parts;
    ASSERT_EQ(convert(dim, parts), Korv::eOk);
    freeParts(parts);
    const std::vector<KvDbObjectId> made = otherDimensions(dim);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(kvdbOpenObject(d, made[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(d->numChains(), 2);
    d->close();
}

TEST_F(DimensionTest, OutsideAPlanViewTheLocationKeepsItsHeight) {
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, 1, 1));
    const KvDbObjectId dim = dimension({{0.0, 2.0}});
    KvArray<void*> parts;
    ASSERT_EQ(convert(dim, parts), Korv::eOk);
    freeParts(parts);
    const std::vector<KvDbObjectId> made = otherDimensions(dim);
    ASSERT_EQ(made.size(), 1u);
    KvGePoint3d location;
    (void)recordsOf(made[0], &location);
    EXPECT_DOUBLE_EQ(location.z, 0.4);
}

TEST_F(DimensionTest, AStyleWithACountGetsOneCopyReusedByLaterConversions) {
    {
        QelDbDimensionStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setCount(2), Korv::eOk);
        s->close();
    }
    const KvDbObjectId first = dimension({{0.0, 2.0}});
    const KvDbObjectId second = dimension({{5.0, 9.0}});
    KvArray<void*> parts;
    ASSERT_EQ(convert(first, parts), Korv::eOk);
    freeParts(parts);
    ASSERT_EQ(convert(second, parts), Korv::eOk);
    freeParts(parts);
    QelDict styles(L"QEL_DIM_STYLES", QelDbDimensionStyle::desc(), &db);
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(styles.getNameList(names, ids), Korv::eOk);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], L"Standard_1");
    for (const KvDbObjectId& made : otherDimensions(first)) {
        if (made == second) continue;
        KvDbObjectId madeStyle;
        (void)recordsOf(made, nullptr, &madeStyle);
        EXPECT_EQ(madeStyle, ids[1]) << "both use the one copy";
    }
}

TEST_F(DimensionTest, BadInputAndOneDistinctPoint) {
    KvArray<void*> parts;
    EXPECT_EQ(QzDbDimensionUtils::convertQelDimToManualQelDim(nullptr, parts), Korv::eNothingThere);
    KvDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(QzDbDimensionUtils::convertQelDimToManualQelDim(&line, parts), Korv::eNothingThere);
    const KvDbObjectId dim = dimension({{3.0, 3.0}});
    EXPECT_EQ(convert(dim, parts), Korv::eOk);
    EXPECT_EQ(parts.length(), 0) << "nothing converted";
    EXPECT_TRUE(otherDimensions(dim).empty());
    const KvDbObjectId empty = dimension({});
    EXPECT_EQ(convert(empty, parts), Korv::eOk);
    EXPECT_TRUE(otherDimensions(empty).size() == 1u) << "only the first dimension";

    QelDbDimensionGroup* created = nullptr;
    EXPECT_EQ(QzDbDimensionUtils::createDimension(nullptr, created), Korv::eNothingThere);
    QelDbDimensionGroup* d = nullptr;
    ASSERT_EQ(kvdbOpenObject(d, dim, KvDb::kForWrite), Korv::eOk);
    double scale = 0;
    EXPECT_EQ(QzDbDimensionUtils::getScaleAnnotation(d, scale), Korv::eOk);
    EXPECT_EQ(scale, 1.0);
    ASSERT_EQ(d->setAnnotative(true), Korv::eOk);
    ASSERT_EQ(d->setAnnotationScale(2.5), Korv::eOk);
    EXPECT_EQ(QzDbDimensionUtils::getScaleAnnotation(d, scale), Korv::eOk);
    EXPECT_EQ(scale, 2.5);
    EXPECT_EQ(QzDbDimensionUtils::getScaleAnnotation(nullptr, scale), Korv::eNothingThere);
    QelDbDimensionGroupOverride* ov = nullptr;
    EXPECT_NE(QzDbDimensionUtils::getDimOverride(d, ov), Korv::eOk) << "no overrides dictionary";
    KvArray<KvGePoint3d> points;
    points.append({1, 0, 0});
    points.append({4, 0, 0});
    KvArray<int> chains;
    chains.append(0);
    ASSERT_EQ(QzDbDimensionUtils::createDimension(d, created, nullptr, nullptr, &points, &chains), Korv::eOk);
    EXPECT_EQ(created->styleId(), style);
    EXPECT_TRUE(created->objectId().isNull()) << "not in a drawing";
    Records r;
    ASSERT_EQ(created->getExtensionLinePoints(r), Korv::eOk);
    EXPECT_EQ(r.size(), 2u) << "a short chain list puts the rest on chain 0";
    delete created;
    d->close();
}

TEST_F(DimensionTest, AManualDimensionMeasuresOnlyPoints) {
    auto* measuringLine = new QelDbDimensionGroup();
    ASSERT_EQ(measuringLine->addMeasuredObject(0, append(new KvDbLine({0, 0, 0}, {2, 0, 0}))), Korv::eOk);
    append(measuringLine, false);
    EXPECT_FALSE(QzDbEntityUtils::isQelDimensionManual(measuringLine));
    measuringLine->close();
    const KvDbObjectId onPoints = dimension({{0.0, 1.0}});
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, onPoints, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(QzDbEntityUtils::isQelDimensionManual(e));
    e->close();
    KvDbLine line;
    EXPECT_FALSE(QzDbEntityUtils::isQelDimensionManual(&line));
}

} // namespace
