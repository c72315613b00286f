// Drawing through representations with transient data, and the look-up of the
// display properties an object is drawn with (object > style > default).
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {
int gRefreshes = 0;
} // namespace

// A framework object of the tests, counting the refreshes asked of it.
class TDataGeo : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(TDataGeo);
    TDataGeo() = default;
    void refresh() const override { ++gRefreshes; }
};
KV_DEFINE_MEMBERS_CREATABLE(TDataGeo, QelDbGeo, 0, 0, 0, nullptr, nullptr)

// Transient data of the test representation: counts the steps it went through.
class CountingTData : public QelDispRepTData {
public:
    KV_DECLARE_MEMBERS(CountingTData);
    int steps = 0;
};
KV_DEFINE_MEMBERS_CREATABLE(CountingTData, QelDispRepTData, 0, 0, 0, nullptr, nullptr)

namespace {
std::vector<std::wstring> gSteps;
bool gFailPreDraw = false;
KvDbObjectId gLabelRecord;
} // namespace

class TDataRep : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(TDataRep);
    KvRxClass* transientDataType() const override { return CountingTData::desc(); }
    Korv::ErrorStatus preDraw(QelStreamKorv*, QelDispRepTData* data) const override {
        auto* counting = dynamic_cast<CountingTData*>(data);
        gSteps.push_back(counting != nullptr && data->entity() != nullptr && data->dispProps() != nullptr
                             ? L"pre"
                             : L"pre without data");
        if (counting) ++counting->steps;
        return gFailPreDraw ? Korv::eBadInput : Korv::eOk;
    }
    void draw(QelStreamKorv*, QelDispRepTData* data) const override {
        gSteps.push_back(L"draw");
        gLabelRecord = data->labelRecordId();
    }
    void postDraw(QelStreamKorv*, QelDispRepTData*) const override { gSteps.push_back(L"post"); }
};
KV_DEFINE_MEMBERS_CREATABLE(TDataRep, QelDbDispRep, 0, 0, 0, nullptr, nullptr)

struct TDataTest : ::testing::Test {
    KvDbDatabase db{true, true};
    void SetUp() override {
        for (void (*init)() : {&TDataGeo::rxInit, &CountingTData::rxInit, &TDataRep::rxInit}) init();
        kvrxBuildClassHierarchy();
        qeldisplay::registerDispRepClass(TDataRep::desc(), TDataGeo::desc(), qeldisplay::kPlanView);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        gSteps.clear();
        gFailPreDraw = false;
    }
    void TearDown() override { qeldisplay::unregisterDispRepClass(TDataRep::desc()); }
    KvDbObjectId append(KvDbEntity* e) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
        e->close();
        ms->close();
        return id;
    }
    // The model set (without the test representation) and the plan set (with it), the view
    // made a top view.
    std::pair<KvDbObjectId, KvDbObjectId> setsInTopView() {
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        return {QelDispRepManager::getDisplaySet(&db, L"Model"),
                QelDispRepManager::displaySetFor(&db, KvGeVector3d::kZAxis)};
    }
    // A record filed under `name` in the named-objects dictionary (null id when that fails).
    KvDbObjectId styleRecord(const wchar_t* name) {
        KvDbDictionary* nod = nullptr;
        KvDbObjectId id;
        if (db.getNamedObjectsDictionary(nod, KvDb::kForWrite) != Korv::eOk) return id;
        auto* record = new QelDbDictRecord;
        if (nod->setAt(name, record, id) == Korv::eOk) record->close();
        else delete record;
        nod->close();
        return id;
    }
    // New display properties stored as an override of the object.
    KvDbObjectId overrideOn(KvDbObjectId objectId, KvDbObjectId rep) {
        KvDbObject* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, objectId, KvDb::kForWrite), Korv::eOk);
        QelDbDispProps props;
        EXPECT_EQ(qeldisplay::setOverride(object, rep, props), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(qeldisplay::getOverride(object, rep, id), Korv::eOk);
        object->close();
        return id;
    }
};

TEST_F(TDataTest, TheRepresentationsStepsRunWithItsOwnTransientDataAndStopAtAFailingPreDraw) {
    const KvDbObjectId id = append(new TDataGeo);
    testkit::RecordingStream stream;
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream));
    EXPECT_EQ(gSteps, (std::vector<std::wstring>{L"pre", L"draw", L"post"}));
    gSteps.clear();
    gFailPreDraw = true;
    ASSERT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream));
    EXPECT_EQ(gSteps, (std::vector<std::wstring>{L"pre"})) << "neither draw nor postDraw";
    e->close();

    QelDbDispRep plain;
    std::unique_ptr<QelDispRepTData> data(plain.createTransientData());
    EXPECT_EQ(data->isA(), QelDispRepTData::desc());
    EXPECT_EQ(plain.preDraw(nullptr, data.get()), Korv::eOk) << "the base step answers as the older one";
    EXPECT_EQ(plain.baseSelectionMarker(), 1);
}

TEST_F(TDataTest, TheDisplayUpdateRefreshesAndDrawsEveryObjectOfTheDrawing) {
    const KvDbObjectId geo = append(new TDataGeo);
    const KvDbObjectId line = append(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId busy = append(new TDataGeo);
    KvDbEntity* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, busy, KvDb::kForWrite), Korv::eOk);
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    const int updates = record.displayUpdates, redraws = record.redraws;
    gRefreshes = 0;

    ASSERT_EQ(QelDispRepManager::updateDisplay(&db, true, true), Korv::eOk);
    EXPECT_EQ(gRefreshes, 1) << "the object open for write elsewhere is passed over";
    EXPECT_EQ(gSteps, (std::vector<std::wstring>{L"pre", L"draw", L"post"}));
    EXPECT_EQ(record.lastUpdateDrawn, (std::vector<KvDbObjectId>{geo, line}));
    EXPECT_EQ(record.displayUpdates, updates + 1);
    EXPECT_EQ(record.redraws, redraws + 1);
    open->close();

    gSteps.clear();
    ASSERT_EQ(QelDispRepManager::updateDisplay(&db, true, false), Korv::eOk);
    EXPECT_EQ(gRefreshes, 3);
    EXPECT_TRUE(gSteps.empty());
    EXPECT_TRUE(record.lastUpdateDrawn.empty());
    EXPECT_EQ(record.redraws, redraws + 1) << "no redraw asked";
    ASSERT_EQ(QelDispRepManager::updateDisplay(&db, false, true), Korv::eOk);
    EXPECT_EQ(gRefreshes, 3);
    EXPECT_EQ(record.lastUpdateDrawn.size(), 3U);
}

TEST_F(TDataTest, RegenAndRegenAllRunTheDisplayUpdateOnTheWorkingDrawing) {
    const KvDbObjectId geo = append(new TDataGeo);
    kvdbHostApplicationServices()->setWorkingDatabase(&db);
    kvcore::DisplayRecord& record = kvcore::displayRecord();
    for (const wchar_t* command : {L"REGEN", L"_REGENALL"}) {
        const int updates = record.displayUpdates, redraws = record.redraws;
        gRefreshes = 0;
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
        EXPECT_EQ(record.displayUpdates, updates + 1);
        EXPECT_EQ(gRefreshes, 1);
        EXPECT_EQ(record.lastUpdateDrawn, (std::vector<KvDbObjectId>{geo}));
        EXPECT_EQ(record.redraws, redraws + 1);
    }
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    const int updates = record.displayUpdates;
    ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"REGEN"), Korv::eOk);
    EXPECT_EQ(record.displayUpdates, updates) << "no drawing, nothing updated";
}

TEST_F(TDataTest, PropertiesComeFromTheObjectThenItsStyleThenTheDefaults) {
    const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, TDataRep::desc());
    ASSERT_FALSE(rep.isNull());
    const KvDbObjectId id = append(new TDataGeo);
    // A style: any database object that can carry overrides.
    const KvDbObjectId styleId = styleRecord(L"TDATA_STYLE");
    ASSERT_FALSE(styleId.isNull());

    KvDbObject* object = nullptr;
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
    QelDbDispRep* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rep, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId defaults = r->defaultDispPropsId();
    r->close();
    EXPECT_EQ(QelDispRepManager::dispPropsFor(object, rep), defaults);
    object->close();

    const KvDbObjectId styleProps = overrideOn(styleId, rep);
    TDataGeo* geo = nullptr;
    ASSERT_EQ(kvdbOpenObject(geo, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(geo->setStyleId(styleId), Korv::eOk);
    geo->close();
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(QelDispRepManager::dispPropsFor(object, rep), styleProps);
    EXPECT_EQ(QelDispRepManager::dispPropsFor(object, KvDbObjectId(), rep), defaults) << "style given: none";
    object->close();
    const KvDbObjectId own = overrideOn(id, rep);
    ASSERT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(QelDispRepManager::dispPropsFor(object, rep), own);
    object->close();
}

// The host's preDraw puts the object the properties are taken from beside them: the defaults'
// representation, the style whose override they are (its filed name names it), the object's own.
TEST_F(TDataTest, PreDrawHoldsTheObjectThePropertiesAreTakenFrom) {
    const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, TDataRep::desc());
    ASSERT_FALSE(rep.isNull());
    const KvDbObjectId id = append(new TDataGeo);
    const KvDbObjectId styleId = styleRecord(L"SOURCE_STYLE");
    ASSERT_FALSE(styleId.isNull());
    {
        KvDbObjectPointer<TDataGeo> geo(id, KvDb::kForWrite);
        ASSERT_EQ(geo->setStyleId(styleId), Korv::eOk);
    }
    const auto sourceOf = [&](KvDbObjectId propsId, std::wstring& name) {
        KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
        KvDbObjectPointer<QelDbDispProps> props(propsId, KvDb::kForRead);
        KvDbObjectPointer<QelDbDispRep> r(rep, KvDb::kForRead);
        QelDispRepTData data;
        data.setEntity(e.object());
        data.setDispProps(props.object());
        EXPECT_EQ(r->QelDbDispRep::preDraw(nullptr, &data), Korv::eOk);
        name = L"start";
        (void)data.propsSourceName(name);
        return data.propsSourceId();
    };
    std::wstring name;
    KvDbObjectId defaults;
    {
        KvDbObjectPointer<QelDbDispRep> r(rep, KvDb::kForRead);
        defaults = r->defaultDispPropsId();
    }
    EXPECT_EQ(sourceOf(defaults, name), rep);
    EXPECT_EQ(sourceOf(overrideOn(styleId, rep), name), styleId);
    EXPECT_EQ(name, L"SOURCE_STYLE");
    EXPECT_EQ(sourceOf(overrideOn(id, rep), name), id);
    EXPECT_EQ(name, L"start") << "an object filed under no name leaves the name as it was";

    QelDbDispProps loose;
    QelDispRepTData data;
    data.setDispProps(&loose);
    KvDbObjectPointer<QelDbDispRep> r(rep, KvDb::kForRead);
    EXPECT_EQ(r->QelDbDispRep::preDraw(nullptr, &data), Korv::eOk);
    EXPECT_TRUE(data.propsSourceId().isNull()) << "properties of no drawing";
}

// A private set pushed on the stream decides which representation draws until popped, or until
// a set id is pushed after it; an empty private set draws nothing. The drawing's designated set
// is named by a set of its own, filed as a header variable and gone with a null id.
TEST_F(TDataTest, APrivateSetOnTheStreamDecidesWhichRepresentationDraws) {
    const KvDbObjectId id = append(new TDataGeo);
    const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, TDataRep::desc());
    ASSERT_FALSE(rep.isNull());
    const KvDbObjectId modelSet = QelDispRepManager::getDisplaySet(&db, L"Model");
    testkit::RecordingStream stream;
    stream.pushDisplaySet(modelSet); // a set without the test representation
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e, &stream));
    QelDbDispRepSet own, empty;
    ASSERT_EQ(own.addDispRep(rep), Korv::eOk);
    stream.pushPrivateDisplaySet(&own);
    EXPECT_EQ(own.dispRepsWorkingWith(TDataGeo::desc()).length(), 1);
    EXPECT_EQ(own.dispRepsWorkingWith(QelDbDispProps::desc()).length(), 0);
    ASSERT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream));
    EXPECT_EQ(gSteps, (std::vector<std::wstring>{L"pre", L"draw", L"post"}));
    stream.pushDisplaySet(modelSet);
    EXPECT_EQ(stream.currentPrivateDisplaySet(), nullptr) << "a set id pushed later decides";
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e, &stream));
    stream.popDisplaySet();
    EXPECT_EQ(stream.currentPrivateDisplaySet(), &own);
    stream.pushPrivateDisplaySet(&empty);
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e, &stream));
    stream.popPrivateDisplaySet();
    stream.popPrivateDisplaySet();
    EXPECT_EQ(stream.currentPrivateDisplaySet(), nullptr);
    e->close();

    EXPECT_TRUE(QelDispRepManager::designatedSet(&db).isNull());
    ASSERT_EQ(QelDispRepManager::setDesignatedSet(&db, modelSet), Korv::eOk);
    EXPECT_EQ(QelDispRepManager::designatedSet(&db), modelSet);
    std::wstring name;
    ASSERT_EQ(db.getHeaderVar(L"QELDESIGNATEDSET", name), Korv::eOk);
    EXPECT_EQ(name, L"Model");
    EXPECT_EQ(QelDispRepManager::setDesignatedSet(&db, rep), Korv::eWrongClass);
    EXPECT_EQ(QelDispRepManager::designatedSet(&db), modelSet) << "a refusal changes nothing";
    ASSERT_EQ(QelDispRepManager::setDesignatedSet(&db, KvDbObjectId()), Korv::eOk);
    EXPECT_TRUE(QelDispRepManager::designatedSet(&db).isNull());
}

// A configuration pushed on the stream decides, through the set it gives the current view
// direction, which representation draws in place of the drawing's current configuration, until
// popped or until a set id is pushed after it; a set id pushed before it gives way to it.
TEST_F(TDataTest, AConfigurationOnTheStreamDecidesWhichSetTheObjectsDrawThrough) {
    const KvDbObjectId id = append(new TDataGeo);
    const auto [modelSet, planSet] = setsInTopView();
    QelDbDispRepConfig modelOnly;
    ASSERT_EQ(modelOnly.setDefaultSet(modelSet), Korv::eOk);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    ASSERT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream)) << "the drawing's configuration draws it";
    stream.pushDisplaySet(planSet);
    stream.pushDisplayConfiguration(&modelOnly);
    EXPECT_EQ(stream.currentDisplayConfiguration(), &modelOnly);
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e, &stream)) << "the pushed configuration decides";
    stream.pushDisplaySet(planSet);
    EXPECT_EQ(stream.currentDisplayConfiguration(), nullptr) << "a set id pushed later decides";
    EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream));
    stream.popDisplaySet();
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e, &stream));
    stream.pushDisplayConfiguration(nullptr);
    EXPECT_EQ(stream.stackDepth(), 2) << "a null configuration pushes nothing";
    stream.popDisplayConfiguration();
    EXPECT_EQ(stream.currentDisplayConfiguration(), nullptr);
    EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(e, &stream));
    stream.popDisplaySet();
    EXPECT_EQ(stream.stackDepth(), 0);
    e->close();
}

// The transient data holds the object's style, whose filed name labels what is drawn; the
// representation's key is its handle's low half, 0 outside a drawing.
TEST_F(TDataTest, TheTransientDataHoldsTheStyleThatNamesTheDrawingAndARepresentationHasAKey) {
    const KvDbObjectId id = append(new TDataGeo);
    const KvDbObjectId styleId = styleRecord(L"LABEL_STYLE");
    ASSERT_FALSE(styleId.isNull());
    const auto drawnRecord = [&]() {
        gLabelRecord = KvDbObjectId();
        KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
        testkit::RecordingStream stream;
        EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(e.object(), &stream));
        return gLabelRecord;
    };
    EXPECT_TRUE(drawnRecord().isNull()) << "an object without a style";
    {
        KvDbObjectPointer<TDataGeo> geo(id, KvDb::kForWrite);
        ASSERT_EQ(geo->setStyleId(styleId), Korv::eOk);
    }
    ASSERT_EQ(drawnRecord(), styleId);

    QelDispRepTData data;
    std::wstring name = L"start";
    EXPECT_NE(data.labelRecordName(name), Korv::eOk);
    EXPECT_EQ(name, L"start") << "no record: the name stays";
    data.setLabelRecordId(styleId);
    ASSERT_EQ(data.labelRecordName(name), Korv::eOk);
    EXPECT_EQ(name, L"LABEL_STYLE");

    const KvDbObjectId repId = QelDispRepManager::getDispRep(&db, TDataRep::desc());
    KvDbObjectPointer<QelDbDispRep> rep(repId, KvDb::kForRead);
    ASSERT_EQ(rep.openStatus(), Korv::eOk);
    EXPECT_NE(rep->dispRepKey(), 0);
    EXPECT_EQ(static_cast<uint32_t>(rep->dispRepKey()), repId.handle().low());
    EXPECT_EQ(TDataRep().dispRepKey(), 0);
}

// The representation key is a stack counted in the depth (-1 when empty, popping an empty
// stack is harmless); the plan switch is a plain switch, off at construction.
TEST_F(TDataTest, TheStreamKeepsTheRepresentationKeyAsAStackAndThePlanSwitch) {
    testkit::RecordingStream stream;
    EXPECT_EQ(stream.currentDispRepKey(), -1);
    EXPECT_FALSE(stream.isPlanDrawing());
    stream.pushDispRepKey(7);
    stream.pushDispRepKey(0);
    stream.setPlanDrawing(true);
    EXPECT_EQ(stream.stackDepth(), 2);
    stream.stream(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_EQ(stream.primitives[0].dispRepKey, 0);
    EXPECT_TRUE(stream.primitives[0].planDrawing);
    stream.popDispRepKey();
    EXPECT_EQ(stream.currentDispRepKey(), 7);
    stream.popDispRepKey();
    stream.popDispRepKey();
    EXPECT_EQ(stream.currentDispRepKey(), -1);
    EXPECT_EQ(stream.stackDepth(), 0);
}

// The host draw state is a stack as well, counted in the depth and recorded with each primitive.
TEST_F(TDataTest, TheStreamKeepsTheDrawStateAsAStack) {
    testkit::RecordingStream stream;
    EXPECT_EQ(stream.currentDrawState(), -1);
    stream.pushDrawState(2);
    stream.pushDrawState(0);
    EXPECT_EQ(stream.stackDepth(), 2);
    stream.stream(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    ASSERT_EQ(stream.primitives.size(), 1u);
    EXPECT_EQ(stream.primitives[0].drawState, 0);
    stream.popDrawState();
    EXPECT_EQ(stream.currentDrawState(), 2);
    stream.popDrawState();
    stream.popDrawState();
    EXPECT_EQ(stream.currentDrawState(), -1);
    EXPECT_EQ(stream.stackDepth(), 0);
}

// An extents stream asks a pushed configuration for the set of a side view (the solids), every
// other stream for the set of the current view.
TEST_F(TDataTest, AConfigurationOnAnExtentsStreamGivesTheSetOfASideView) {
    const KvDbObjectId id = append(new TDataGeo);
    const auto [modelSet, planSet] = setsInTopView();
    QelDbDispRepConfig sideIsPlan;
    ASSERT_EQ(sideIsPlan.setDefaultSet(modelSet), Korv::eOk);
    ASSERT_EQ(sideIsPlan.setViewSet(4, planSet), Korv::eOk);
    KvDbObjectPointer<KvDbEntity> e(id, KvDb::kForRead);
    testkit::RecordingStream plain;
    QelStreamExtent extents;
    for (QelStreamKorv* stream : {static_cast<QelStreamKorv*>(&plain), static_cast<QelStreamKorv*>(&extents)})
        stream->pushDisplayConfiguration(&sideIsPlan);
    EXPECT_FALSE(QelDispRepManager::drawThroughDispRep(e.object(), &plain)) << "the top view's set";
    gSteps.clear();
    EXPECT_TRUE(QelDispRepManager::drawThroughDispRep(e.object(), &extents)) << "the front view's set";
    EXPECT_EQ(gSteps, (std::vector<std::wstring>{L"pre", L"draw", L"post"}));
    KvGeVector3d view;
    EXPECT_FALSE(plain.configurationViewDirection(view));
    ASSERT_TRUE(extents.configurationViewDirection(view));
    EXPECT_TRUE(view.isEqualTo(KvGeVector3d(0, -1, 0)));
    for (QelStreamKorv* stream : {static_cast<QelStreamKorv*>(&plain), static_cast<QelStreamKorv*>(&extents)})
        stream->popDisplayConfiguration();
}
