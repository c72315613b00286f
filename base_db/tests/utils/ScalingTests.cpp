// Scaling a drawing between units: the factor, building objects with their
// overrides and anchors, text and dimension styles, and a unit that is none.
#include <gtest/gtest.h>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"

using namespace QzDbEntityUtils;

struct ScalingTest : DisplayDrawing {
    void SetUp() override {
        DisplayDrawing::SetUp();
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setMeasurement(1), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMeter), Korv::eOk);
        setup->close();
    }
    KvDbObjectId wallWithOverride(double spacing) {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set({1, 2, 0}, {7, 2, 0}, 0.24, 2.75), Korv::eOk);
        const KvDbObjectId id = append(w, false);
        QelDbDispProps props;
        auto* hatch = new QelDispCompHatch();
        EXPECT_EQ(hatch->setPatternType(0), Korv::eOk);
        EXPECT_EQ(hatch->setPatternSpacing(spacing), Korv::eOk);
        EXPECT_EQ(props.appendComponent(hatch), Korv::eOk);
        EXPECT_EQ(qeldisplay::setOverride(w, planRep(), props), Korv::eOk);
        w->close();
        return id;
    }
    KvDbObjectId planRep() { return QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan"); }
    double overrideSpacing(KvDbObjectId wall) {
        KvDbObject* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wall, KvDb::kForRead), Korv::eOk);
        KvDbObjectId propsId;
        EXPECT_EQ(qeldisplay::getOverride(w, planRep(), propsId), Korv::eOk);
        w->close();
        QelDbDispProps* props = nullptr;
        EXPECT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
        if (!props) return -1;
        const double spacing = QelDispCompHatch::cast(props->componentAt(0))->patternSpacing();
        props->close();
        return spacing;
    }
    KvDbObjectId textStyle(const wchar_t* name, double height) {
        KvDbTextStyleTable* table = nullptr;
        EXPECT_EQ(db.getTextStyleTable(table, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbTextStyleTableRecord();
        EXPECT_EQ(rec->setName(name), Korv::eOk);
        rec->setTextSize(height);
        KvDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Korv::eOk);
        rec->close();
        table->close();
        return id;
    }
};

TEST_F(ScalingTest, FactorBetweenUnits) {
    EXPECT_DOUBLE_EQ(scaleFactor(&db, QelUnit::kMillimeter, false), 1000.0);
    EXPECT_DOUBLE_EQ(scaleFactor(&db, QelUnit::kMillimeter, true), 0.001);
    EXPECT_DOUBLE_EQ(scaleFactor(&db, QelUnit::kMeter, false), 1.0) << "the drawing's own unit";
    EXPECT_DOUBLE_EQ(scaleFactor(&db, QelUnit::kNoUnit, false), 1.0) << "no unit: nothing to convert";
    EXPECT_DOUBLE_EQ(scaleFactor(nullptr, QelUnit::kMillimeter, false), 1.0);
    KvDbDatabase bare(true, true);
    EXPECT_DOUBLE_EQ(scaleFactor(&bare, QelUnit::kMillimeter, false), 1.0) << "no drawing setup";
    QelDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(QelDbVarsDwgSetup::open(&db, setup, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(setup->setMeasurement(0), Korv::eOk);
    setup->close();
    EXPECT_DOUBLE_EQ(scaleFactor(&db, QelUnit::kInch, false), 1.0) << "an imperial drawing is in inches";
    EXPECT_NEAR(scaleFactor(&db, QelUnit::kMillimeter, false), 25.4, 1e-12);
}

TEST_F(ScalingTest, AMetreDrawingBecomesAMillimetreDrawing) {
    const KvDbObjectId wall = wallWithOverride(0.1);
    const KvDbObjectId style = textStyle(L"Beschriftung", 0.25);
    auto* mass = new QelDbMassElem();
    ASSERT_EQ(mass->setBox(1, 2, 3), Korv::eOk);
    const KvDbObjectId massId = append(mass, false);
    auto* anchor = new QelDbAnchorEntToCurve();
    ASSERT_EQ(anchor->setComponent(0, 0.5), Korv::eOk);
    ASSERT_EQ(anchor->setComponent(2, 1.25), Korv::eOk);
    ASSERT_EQ(mass->setAnchor(anchor), Korv::eOk);
    anchor->close();
    mass->close();
    KvDbObjectId line = append(new KvDbLine({0, 0, 0}, {2, 0, 0}));

    const QelScaleInfo mm(&db, QelUnit::kMeter, QelUnit::kMillimeter);
    scaleBlockTable(mm, &db, false);
    scaleSymbolTables(mm, &db);

    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wall, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(w->length(), 6000.0, 1e-9);
    EXPECT_NEAR(w->width(), 240.0, 1e-9);
    EXPECT_NEAR(w->baseHeight(), 2750.0, 1e-9);
    EXPECT_NEAR(w->startPoint().x, 1000.0, 1e-9);
    w->close();
    EXPECT_NEAR(overrideSpacing(wall), 100.0, 1e-9) << "the object's override follows";
    KvDbTextStyleTableRecord* ts = nullptr;
    ASSERT_EQ(kvdbOpenObject(ts, style, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(ts->textSize(), 250.0, 1e-9);
    ts->close();
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, line, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->endPoint().x, 2000.0, 1e-9);
    l->close();
    QelDbMassElem* m = nullptr;
    ASSERT_EQ(kvdbOpenObject(m, massId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(m->depth(), 2000.0, 1e-9);
    QelDbAnchor* a = nullptr;
    ASSERT_EQ(m->openAnchor(a, KvDb::kForRead), Korv::eOk);
    auto* axes = QelDbAnchorEntToCurve::cast(a);
    ASSERT_NE(axes, nullptr);
    EXPECT_NEAR(axes->xComponent()->offset(), 500.0, 1e-9);
    EXPECT_EQ(axes->yComponent(), nullptr);
    EXPECT_NEAR(axes->zComponent()->offset(), 1250.0, 1e-9);
    m->closeAnchor(a);
    m->close();

    KvDbDimStyleTable* dims = nullptr;
    ASSERT_EQ(db.getDimStyleTable(dims, KvDb::kForRead), Korv::eOk);
    KvDbObjectId standard;
    ASSERT_EQ(dims->getAt(L"Standard", standard), Korv::eOk);
    dims->close();
    KvDbDimStyleTableRecord* dim = nullptr;
    ASSERT_EQ(kvdbOpenObject(dim, standard, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(dim->dimtxt(), 180.0, 1e-9);
    EXPECT_NEAR(dim->dimexo(), 62.5, 1e-9);
    dim->close();
}

TEST_F(ScalingTest, ScalingToNoUnitChangesNothing) {
    const KvDbObjectId wall = wallWithOverride(0.1);
    const KvDbObjectId style = textStyle(L"Beschriftung", 0.25);
    const QelScaleInfo none(&db, QelUnit::kMeter, QelUnit::kNoUnit);
    EXPECT_FALSE(none.isValid());
    scaleBlockTable(none, &db, false);
    scaleSymbolTables(none, &db);
    scaleDispProps(none);
    QelDbWall* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, wall, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(w->length(), 6.0, 1e-12);
    w->close();
    EXPECT_NEAR(overrideSpacing(wall), 0.1, 1e-12);
    KvDbTextStyleTableRecord* ts = nullptr;
    ASSERT_EQ(kvdbOpenObject(ts, style, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(ts->textSize(), 0.25, 1e-12);
    ts->close();
    scaleEntitiesFromBlockTableRecord(nullptr, none, &db);
    scaleDispPropsOverride(nullptr, none);
}

TEST_F(ScalingTest, DefaultDisplayPropertiesAreScaled) {
    KvDbObjectId dictId;
    (void)createDefaultDispPropDictionary(dictId, &db);
    ASSERT_FALSE(dictId.isNull());
    KvDbDictionary* dict = nullptr;
    ASSERT_EQ(kvdbOpenObject(dict, dictId, KvDb::kForWrite), Korv::eOk);
    auto* props = new QelDbDispProps();
    auto* hatch = new QelDispCompHatch();
    ASSERT_EQ(hatch->setPatternType(0), Korv::eOk);
    ASSERT_EQ(hatch->setPatternSpacing(0.2), Korv::eOk);
    ASSERT_EQ(props->appendComponent(hatch), Korv::eOk);
    KvDbObjectId propsId;
    ASSERT_EQ(dict->setAt(L"Probe", props, propsId), Korv::eOk);
    props->close();
    dict->close();
    scaleDispProps(QelScaleInfo(&db, QelUnit::kMeter, QelUnit::kCentimeter));
    ASSERT_EQ(kvdbOpenObject(props, propsId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(QelDispCompHatch::cast(props->componentAt(0))->patternSpacing(), 20.0, 1e-12);
    props->close();
}
