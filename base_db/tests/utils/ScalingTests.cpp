// Scaling a drawing between units: the factor, building objects with their
// overrides and anchors, text and dimension styles, and a unit that is none.
#include <gtest/gtest.h>

#include <stdexcept>

#include "../display/DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelAppServices.h"
#include "qelbase/QelDbAnchor.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispComp.h"
#include "testkit/ModelSpace.h"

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

namespace {
// A line whose scale step fails, with a status or by throwing.
class FailingLine : public KvDbLine {
public:
    KV_DECLARE_MEMBERS(FailingLine);
    FailingLine() : KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)) {}
    static bool throws;
    Korv::ErrorStatus transformBy(const KvGeMatrix3d&) override {
        if (throws) throw std::runtime_error("no scaling");
        return Korv::eNotApplicable;
    }
};
KV_DEFINE_MEMBERS_CREATABLE(FailingLine, KvDbLine, 0, 0, 0, nullptr, nullptr)
bool FailingLine::throws = false;

double massDepth(KvDbObjectId id) {
    QelDbMassElem* m = nullptr;
    EXPECT_EQ(kvdbOpenObject(m, id, KvDb::kForRead), Korv::eOk);
    if (!m) return -1;
    const double depth = m->depth();
    m->close();
    return depth;
}
} // namespace

// Objects on a locked layer inside a block are scaled with the block and the
// layer is locked again, also when a step of another object fails or throws;
// nothing is left open then.
TEST_F(ScalingTest, BlockObjectsOnLockedLayersAreScaledAndTheLayerLockedAgain) {
    FailingLine::rxInit();
    kvrxBuildClassHierarchy();
    const KvDbObjectId fixed = testkit::addLayer(db, L"Fixed", true);
    const KvDbObjectId block = newBlock(L"Fitting");
    const auto onFixedLayer = [&](KvDbEntity* e) {
        EXPECT_EQ(e->setLayer(fixed), Korv::eOk);
        return append(e, true, block);
    };
    const KvDbObjectId failing = onFixedLayer(new FailingLine());
    auto* mass = new QelDbMassElem();
    ASSERT_EQ(mass->setBox(1, 2, 3), Korv::eOk);
    const KvDbObjectId massId = onFixedLayer(mass);
    const KvDbObjectId lineId = onFixedLayer(new KvDbLine({0, 0, 0}, {2, 0, 0}));
    const KvDbObjectId unlocked = testkit::addLayer(db, L"Open", false);
    const KvDbObjectId openLine = append(new KvDbLine({0, 0, 0}, {3, 0, 0}));
    {
        KvDbLine* l = nullptr;
        ASSERT_EQ(kvdbOpenObject(l, openLine, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(l->setLayer(unlocked), Korv::eOk);
        l->close();
    }

    const QelScaleInfo mm(&db, QelUnit::kMeter, QelUnit::kMillimeter);
    scaleBlockTable(mm, &db, false);
    EXPECT_NEAR(massDepth(massId), 2000.0, 1e-9) << "after an object whose step failed";
    KvDbLine* l = nullptr;
    ASSERT_EQ(kvdbOpenObject(l, lineId, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->endPoint().x, 2000.0, 1e-9);
    l->close();
    ASSERT_EQ(kvdbOpenObject(l, openLine, KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(l->endPoint().x, 3000.0, 1e-9);
    l->close();
    EXPECT_TRUE(testkit::isLayerLocked(fixed));
    EXPECT_FALSE(testkit::isLayerLocked(unlocked)) << "a layer that was not locked stays unlocked";

    // One block alone is a whole run as well.
    KvDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(kvdbOpenObject(record, block, KvDb::kForWrite), Korv::eOk);
    scaleEntitiesFromBlockTableRecord(record, QelScaleInfo(&db, QelUnit::kMillimeter, QelUnit::kMeter), &db);
    record->close();
    EXPECT_NEAR(massDepth(massId), 2.0, 1e-9);
    EXPECT_TRUE(testkit::isLayerLocked(fixed));

    // Without the application services there is no collection: nothing is scaled.
    QelAppServices::setAvailable(false);
    scaleBlockTable(mm, &db, false);
    QelAppServices::setAvailable(true);
    EXPECT_NEAR(massDepth(massId), 2.0, 1e-9);
    EXPECT_TRUE(testkit::isLayerLocked(fixed));

    FailingLine::throws = true;
    EXPECT_THROW(scaleBlockTable(mm, &db, false), std::runtime_error);
    FailingLine::throws = false;
    EXPECT_TRUE(testkit::isLayerLocked(fixed)) << "locked again after the step threw";
    for (const KvDbObjectId& id : {failing, block, db.blockTableId()}) {
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk) << "nothing left open for write";
        o->close();
    }
    FailingLine::rxUninit();
}
