// The roof-representation service: the drawing's German switch, the per-object marker, each
// object's representation record, segment subtraction, the slab top without an engine and the
// hole profile of complex roofs; and what the priorities service forwards to it.
#include <any>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaPrioritiesDb/JnDbRoofReprDataManager.h"
#include "ZevaPrioritiesDb/ZevaDbEngines.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/resbuf.h"
#include "qelarch/QelArchDispReps.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qelprofile/QelGeProfile.h"
#include "qelprofile/QelGeRing.h"

namespace {
constexpr const wchar_t* kRecord = L"GERMAN_ROOF_REP_DATA";

QzVoDRecordManager& records() { return QzVoDRecordManager::instance(); }

// The codes of the stored record in order.
std::vector<int> codesOf(const KvDbObjectId& id) {
    resbuf* chain = nullptr;
    std::vector<int> codes;
    if (records().getXRecord(id, 0, chain, kRecord) == Korv::eOk)
        for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) codes.push_back(rb->restype);
    kvutRelRb(chain);
    return codes;
}

// Replaces item `position` of the stored record by `replacement` (owned by the call), or cuts
// the record to `position` items when it is null.
void editRecord(const KvDbObjectId& id, int position, resbuf* replacement) {
    resbuf* chain = nullptr;
    ASSERT_EQ(records().getXRecord(id, 0, chain, kRecord), Korv::eOk);
    resbuf* before = nullptr;
    resbuf* at = chain;
    for (int i = 0; i < position; ++i) before = std::exchange(at, at->rbnext);
    if (replacement != nullptr) {
        replacement->rbnext = at->rbnext;
        at->rbnext = nullptr;
        kvutRelRb(at);
        (before ? before->rbnext : chain) = replacement;
    } else {
        before->rbnext = nullptr;
        kvutRelRb(at);
    }
    ASSERT_EQ(records().setXRecordAt(id, 0, chain, kRecord), Korv::eOk);
    kvutRelRb(chain);
}

void writeFromSlab(const KvDbObjectId& id, bool fromSlab) {
    KvDbObjectPointer<KvDbObject> object(id, KvDb::kForWrite);
    ASSERT_EQ(object.openStatus(), Korv::eOk);
    QelVoDRecordFiller filler(L"GERMAN_ROOF_REP_DATA_EX", true, 1);
    (void)filler.writeBool(fromSlab);
    ASSERT_EQ(filler.writeDataToObj(object.object()), Korv::eOk);
}

QelGeRing* rectangle(double x0, double y0, double x1, double y1, bool clockwise = false) {
    KvArray<KvGePoint2d> points;
    points.append(KvGePoint2d(x0, y0));
    points.append(clockwise ? KvGePoint2d(x0, y1) : KvGePoint2d(x1, y0));
    points.append(KvGePoint2d(x1, y1));
    points.append(clockwise ? KvGePoint2d(x1, y0) : KvGePoint2d(x0, y1));
    return new QelGeRing(points);
}
} // namespace

struct RoofRepTest : PrioritiesTest {
    JnDbRoofReprDataManager& rep() { return JnDbRoofReprDataManager::instance(); }
    KvDbObjectId wall() {
        auto* w = new QelDbWall();
        EXPECT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.2, 2.5), Korv::eOk);
        return add(w);
    }
    // Reads an object's record into `props` the way the callers do.
    Korv::ErrorStatus read(const KvDbObjectId& id, double& cut, bool& fromSlab, ZevaDbDispPropsGermanRoofPlan& props) {
        KvDbObjectPointer<KvDbObject> object(id, KvDb::kForRead);
        EXPECT_EQ(object.openStatus(), Korv::eOk);
        return rep().readRoofRepData(object.object(), cut, fromSlab, &props);
    }
};

TEST_F(RoofRepTest, TheSwitchNeedsTheRoofModuleAndMarkersAreWrittenOncePerObject) {
    ZevaDbVarsPriorities* vars = ZevaDbVarsPriorities::get(KvDb::kForWrite);
    ASSERT_NE(vars, nullptr);
    vars->setGermanRepOnOff(true);
    vars->close();
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->isGermanRepOn()) << "off without the roof module";
    service->toggleGermanRep();
    {
        testkit::RoofDouble roof;
        testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
        EXPECT_TRUE(service->isGermanRepOn()) << "the toggle without the roof module changed nothing";
        service->toggleGermanRep();
        EXPECT_FALSE(service->isGermanRepOn());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        EXPECT_TRUE(rep().isGermanRepOn()) << "without settings to ask";
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    }

    const KvDbObjectId a = wall(), b = wall();
    EXPECT_EQ(service->setRepAccToGermanStd(KvDbObjectIdArray()), Korv::eBadInput);
    // A marker already there is left as it is.
    resbuf* old = kvutBuildList(70, 5, 0);
    ASSERT_EQ(records().setXRecordAt(a, 0, old, L"RepAccToGermanStd"), Korv::eOk);
    kvutRelRb(old);
    KvDbObjectIdArray both;
    both.append(a);
    both.append(b);
    ASSERT_EQ(service->setRepAccToGermanStd(both), Korv::eOk);
    resbuf* kept = nullptr;
    ASSERT_EQ(records().getXRecord(a, 0, kept, L"RepAccToGermanStd"), Korv::eOk);
    EXPECT_EQ(kept->resval.rint, 5);
    kvutRelRb(kept);
    EXPECT_TRUE(rep().hasRepAccToGermanStd(b));
    EXPECT_FALSE(rep().hasRepAccToGermanStd(KvDbObjectId()));

    ASSERT_EQ(service->removeRepAccToGermanStd(both), Korv::eOk);
    EXPECT_FALSE(rep().hasRepAccToGermanStd(a));
    EXPECT_FALSE(rep().hasRepAccToGermanStd(b));
    EXPECT_EQ(service->removeRepAccToGermanStd(both), Korv::eOk) << "nothing left to remove";
}

TEST_F(PrioritiesMigrationTest, TogglingTheGermanRepresentationTwiceRestoresItAndMigratesEachTime) {
    answer(R"({"needMigration": {"Priorities": false}})");
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    const bool before = service->isGermanRepOn();
    const int calls0 = calls("setVarsDataPriorities");
    service->toggleGermanRep();
    EXPECT_NE(service->isGermanRepOn(), before);
    service->toggleGermanRep();
    EXPECT_EQ(service->isGermanRepOn(), before);
    EXPECT_EQ(calls("setVarsDataPriorities"), calls0 + 2);
}

TEST_F(RoofRepTest, ARecordKeepsEverySettingThroughSaveAndReopen) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    const KvDbObjectId roofId = wall();
    const KvDbObjectId hidden = QzDbUtils::getLineTypeId(db.get(), 0);
    ASSERT_FALSE(hidden.isNull());
    ZevaDbDispPropsGermanRoofPlan props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    QelDispCompEnt* walls = props.wallEntProps();
    ASSERT_EQ(walls->setColorIndex(1), Korv::eOk);
    ASSERT_EQ(walls->setLinetypeId(hidden), Korv::eOk);
    ASSERT_EQ(walls->setLinetypeScale(0.5), Korv::eOk);
    ASSERT_EQ(walls->setLineWeight(211), Korv::eOk);
    QelDispCompHatch* hatch = props.roofHatchProps();
    ASSERT_EQ(hatch->setPatternName(L"ANSI31"), Korv::eOk);
    ASSERT_EQ(hatch->setPatternScale(2.0), Korv::eOk);
    ASSERT_EQ(hatch->setPatternAngle(0.7854), Korv::eOk);
    ASSERT_EQ(props.wallHatchProps()->setIsVisible(false), Korv::eOk);
    KvDbObjectIdArray ids;
    ids.append(roofId);
    ASSERT_EQ(queryIfPriorities()->writeRoofRepData(ids, 1.25, &props), Korv::eOk);
    ZevaDbDispPropsRoofSlabPlan other;
    EXPECT_EQ(queryIfPriorities()->writeRoofRepData(ids, 1.0, &other), Korv::eBadInput);

    const KvDbHandle handle = roofId.handle();
    saveAndReopen("roofrep.dwg");
    KvDbObjectId reopened;
    ASSERT_EQ(db->getKvDbObjectId(reopened, false, handle), Korv::eOk);
    const std::vector<int> expected = {40,  290, 1,   1,   40,  280, 290, 290, 1,   1,   40,  280, 290,
                                       1,   1,   40,  280, 1,   40,  50,  290, 290, 1,   1,   40,  280,
                                       290, 1,   1,   40,  280, 290, 290, 1,   1,   40,  280, 290, 1,
                                       1,   40,  280, 340, 340, 340, 340, 340, 340, 340, 340, 340, 290};
    EXPECT_EQ(codesOf(reopened), expected);
    EXPECT_TRUE(rep().hasRoofRepData(reopened));

    ZevaDbDispPropsGermanRoofPlan back;
    double cut = 0.0;
    bool fromSlab = true;
    ASSERT_EQ(read(reopened, cut, fromSlab, back), Korv::eOk);
    EXPECT_EQ(cut, 1.25);
    EXPECT_FALSE(fromSlab);
    EXPECT_EQ(back.wallEntProps()->colorIndex(), 1);
    EXPECT_EQ(back.wallEntProps()->linetypeId(), QzDbUtils::getLineTypeId(db.get(), 0));
    EXPECT_EQ(back.wallEntProps()->linetypeScale(), 0.5);
    EXPECT_EQ(back.wallEntProps()->lineWeight(), 211);
    EXPECT_EQ(back.wallAboveProps()->lineWeight(), -2);
    EXPECT_EQ(back.wallAboveProps()->linetypeId(), QzDbUtils::getLineTypeId(db.get(), 1));
    EXPECT_TRUE(back.openingProps()->linetypeId().isNull()) << "by layer stays by layer";
    EXPECT_FALSE(back.wallHatchProps()->isVisible());
    EXPECT_FALSE(back.wallHatchAboveProps()->isVisible());
    EXPECT_EQ(back.roofHatchProps()->patternName(), L"ANSI31");
    EXPECT_EQ(back.roofHatchProps()->patternType(), 1);
    EXPECT_EQ(back.roofHatchProps()->patternScale(), 2.0);
    EXPECT_EQ(back.roofHatchProps()->patternAngle(), 0.7854);
}

TEST_F(RoofRepTest, ItemsOutOfPlaceFailAndShortOrOlderRecordsApplyWhatTheyHave) {
    const KvDbObjectId id = wall(), second = wall(), third = wall();
    ZevaDbDispPropsGermanRoofPlan props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    KvDbObjectIdArray one;
    one.append(id);

    // Colour indices of older writers at position 2; a colour index at position 27 is refused.
    ASSERT_EQ(rep().writeRoofRepData(one, 1.0, &props), Korv::eOk);
    editRecord(id, 2, kvutBuildList(70, 3, 0));
    ZevaDbDispPropsGermanRoofPlan back;
    double cut = 0.0;
    bool fromSlab = false;
    ASSERT_EQ(read(id, cut, fromSlab, back), Korv::eOk);
    EXPECT_EQ(back.wallEntProps()->colorIndex(), 3);
    editRecord(id, 27, kvutBuildList(70, 3, 0));
    EXPECT_EQ(read(id, cut, fromSlab, back), Korv::eBadInput);

    // An unknown linetype reads as by block; 30 items read fine, the cut height kept when absent.
    ASSERT_EQ(rep().writeRoofRepData(one, 2.0, &props), Korv::eOk);
    editRecord(id, 3, kvutBuildList(1, L"NO_SUCH_LINETYPE", 0));
    editRecord(id, 30, nullptr);
    cut = 0.0;
    ASSERT_EQ(read(id, cut, fromSlab, back), Korv::eOk);
    EXPECT_EQ(cut, 2.0);
    EXPECT_EQ(back.wallEntProps()->linetypeId(), db->byBlockLinetype());
    EXPECT_EQ(back.roofLinesAboveProps()->linetypeScale(), 1.0) << "past the record: standard";

    // The authoritative switch wins over item 51; writing copies the first object's into all.
    writeFromSlab(id, true);
    KvDbObjectIdArray three;
    for (const KvDbObjectId& o : {id, second, third}) three.append(o);
    ASSERT_EQ(rep().writeRoofRepData(three, 1.0, &props), Korv::eOk);
    for (const KvDbObjectId& o : {id, second, third}) {
        resbuf* chain = nullptr;
        ASSERT_EQ(records().getXRecord(o, 51, chain, kRecord), Korv::eOk);
        EXPECT_EQ(chain->resval.rint, 1);
        kvutRelRb(chain);
    }
    editRecord(second, 51, kvutBuildList(290, 0, 0));
    writeFromSlab(second, true);
    fromSlab = false;
    ASSERT_EQ(read(second, cut, fromSlab, back), Korv::eOk);
    EXPECT_TRUE(fromSlab);

    // Without a record: the manager's status, the display properties as they were.
    const KvDbObjectId bare = wall();
    ASSERT_EQ(back.roofHatchProps()->setPatternName(L"KEEP"), Korv::eOk);
    cut = 7.0;
    EXPECT_NE(read(bare, cut, fromSlab, back), Korv::eOk);
    EXPECT_EQ(back.roofHatchProps()->patternName(), L"KEEP");
    EXPECT_EQ(cut, 7.0);
}

TEST_F(RoofRepTest, CollinearCoveringSegmentsAreCutAway) {
    auto seg = [](double a, double b) { return KvGeLineSeg2d(KvGePoint2d(a, 0), KvGePoint2d(b, 0)); };
    struct Case {
        std::vector<std::pair<double, double>> covering, expected;
    };
    const Case cases[] = {
        {{{3, 5}}, {{0, 3}, {5, 10}}}, {{{0, 10}}, {}},       {{{-1, 12}}, {}},
        {{{10, 15}}, {{0, 10}}},       {{{8, 15}}, {{0, 8}}}, {{{3, 5}, {6, 8}}, {{0, 3}, {5, 6}, {8, 10}}},
    };
    for (const Case& c : cases) {
        QzArray<KvGeLineSeg2d> segments, covering;
        segments.Add(seg(0, 10));
        for (const auto& [a, b] : c.covering) covering.Add(seg(a, b));
        const int n = rep().subtractCollinearSegments(segments, covering);
        ASSERT_EQ(n, static_cast<int>(c.expected.size()));
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(segments[i].startPoint(), KvGePoint2d(c.expected[i].first, 0)) << i;
            EXPECT_EQ(segments[i].endPoint(), KvGePoint2d(c.expected[i].second, 0)) << i;
        }
    }
    // A parallel segment beside it is no cover.
    QzArray<KvGeLineSeg2d> segments, beside;
    segments.Add(seg(0, 10));
    beside.Add(KvGeLineSeg2d(KvGePoint2d(0, 1), KvGePoint2d(10, 1)));
    EXPECT_EQ(rep().subtractCollinearSegments(segments, beside), 1);

    ASSERT_EQ(ZevaDbElevManager::get(db.get(), KvDb::kForRead), nullptr) << "a drawing without elevation engine";
    double elevation = 42.0;
    EXPECT_FALSE(rep().getClosestSlabTopElevation(wall(), elevation));
    EXPECT_EQ(elevation, 42.0);
}

namespace {
// A service whose outline of every mass element is the scripted raw rings.
struct ScriptedOutline : JnDbRoofReprDataMgrImp {
    QelGeProfile rings;
    Korv::ErrorStatus computeRoofOutline(const QelDbMassElem*, QelGeProfile& outline, bool, bool) override {
        outline = rings;
        return Korv::eOk;
    }
};
} // namespace

TEST_F(RoofRepTest, TheHoleProfileIsTheOutlineLessWhatLiesAboveTheCut) {
    QelDbMassElem mass;
    struct Case {
        const char* what;
        std::vector<QelGeRing*> rings;
        double area;
        int count;
    };
    const Case cases[] = {
        {"a clockwise ring inside", {rectangle(0, 0, 10, 8), rectangle(6, 0, 10, 8, true)}, 48.0, 1},
        {"a clockwise ring apart", {rectangle(0, 0, 10, 8), rectangle(20, 0, 24, 8, true)}, 80.0, 1},
        {"clockwise rings alone", {rectangle(20, 0, 24, 8, true)}, 0.0, 0},
        {"a negligible overlap keeps the whole ring",
         {rectangle(0, 0, 10, 8), rectangle(10 - 1e-4, 0, 11, 1e-4, true)},
         80.0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedOutline service;
        for (QelGeRing* r : c.rings) ASSERT_EQ(service.rings.appendRing(r), Korv::eOk);
        QelGeProfile* holes = nullptr;
        ASSERT_EQ(service.computeMassElementHoleProfile(&mass, holes), Korv::eOk);
        ASSERT_NE(holes, nullptr);
        EXPECT_EQ(holes->numRings(), c.count);
        EXPECT_NEAR(std::fabs(holes->area()), c.area, 1e-6);
        delete holes;
    }
    ScriptedOutline service;
    QelGeProfile* none = nullptr;
    EXPECT_EQ(service.computeMassElementHoleProfile(nullptr, none), Korv::eBadInput);
    EXPECT_EQ(none, nullptr);
}

TEST_F(RoofRepTest, HeightLinesAreReachedOnTheirOwnClassesAndListsAreFreed) {
    ZevaDbDispPropsRoofSlabPlan slab;
    rep().setCutPlaneElevation(&slab, 1.5);
    rep().setSecondCutPlaneElevation(&slab, 2.5);
    rep().setElevationFromSlab(&slab, true);
    EXPECT_EQ(rep().getCutPlaneElevation(&slab), 1.5);
    EXPECT_EQ(rep().getSecondCutPlaneElevation(&slab), 2.5);
    EXPECT_TRUE(rep().getElevationFromSlab(&slab));
    ZevaDbDispPropsGermanRoofPlan unrelated;
    rep().setCutPlaneElevation(&unrelated, 1.5);
    EXPECT_EQ(rep().getCutPlaneElevation(&unrelated), 0.0);
    EXPECT_FALSE(rep().getElevationFromSlab(nullptr));

    JnRoofPlanPropsList list;
    list.Add(new ZevaDbDispPropsGermanRoofPlan);
    list.Add(nullptr);
    list.Add(new ZevaDbDispPropsGermanRoofPlan);
    rep().deleteObjectList(list);
    EXPECT_EQ(list.GetSize(), 0);
}

TEST_F(RoofRepTest, ADormerRoofTakesOverTheMastersCutAtTheSameAbsoluteHeight) {
    const KvDbObjectId master = wall();
    auto* dormerRoof = new QelDbRoof();
    ASSERT_EQ(dormerRoof->setLocation(KvGePoint3d(0, 0, 4.2)), Korv::eOk);
    const KvDbObjectId dormer = add(dormerRoof);
    const KvDbObjectId dormerWall = wall();
    ZevaDbDispPropsGermanRoofPlan props;
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    KvDbObjectIdArray ids;
    ids.append(master);
    ASSERT_EQ(rep().writeRoofRepData(ids, 1.5, &props), Korv::eOk);

    KvDbObjectIdArray walls, windows;
    walls.append(dormerWall);
    queryIfPriorities()->applyRoofRepToDormer(master, 3.0, dormer, walls, windows);
    ZevaDbDispPropsGermanRoofPlan back;
    double cut = 0.0;
    bool fromSlab = true;
    ASSERT_EQ(read(dormer, cut, fromSlab, back), Korv::eOk);
    EXPECT_NEAR(cut, 0.3, 1e-12);
    EXPECT_FALSE(fromSlab);
    EXPECT_TRUE(rep().hasRepAccToGermanStd(dormerWall));

    // Without settings to read there is no version.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(queryIfPriorities()->getVersion(), -1);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(RoofRepTest, OnlyTheModulesModelRepresentationCutsAndAnUntouchedBodyStaysAsItWas) {
    // A display set per representation, filed in a dictionary of the drawing.
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    auto* sets = new KvDbDictionary;
    KvDbObjectId setsId;
    ASSERT_EQ(nod->setAt(L"TEST_SETS", sets, setsId), Korv::eOk);
    nod->close();
    auto setWith = [&](QelDbDispRep* rep, const wchar_t* name) {
        KvDbObjectId repId, setId;
        EXPECT_EQ(sets->setAt((std::wstring(name) + L"_REP").c_str(), rep, repId), Korv::eOk);
        rep->close();
        auto* set = new QelDbDispRepSet;
        EXPECT_EQ(set->addDispRep(repId), Korv::eOk);
        EXPECT_EQ(sets->setAt(name, set, setId), Korv::eOk);
        set->close();
        return setId;
    };
    const KvDbObjectId hostSet = setWith(new QelDbDispRepWallModel, L"HOST");
    const KvDbObjectId moduleSet = setWith(new ZevaDbDispRepWallModel, L"MODULE");
    sets->close();
    ZevaIfPriorities* service = queryIfPriorities();
    EXPECT_FALSE(service->hasPriorityModelRep(hostSet, QelDbWall::desc()));
    EXPECT_TRUE(service->hasPriorityModelRep(moduleSet, QelDbWall::desc()));
    EXPECT_FALSE(service->hasPriorityModelRep(moduleSet, QelDbRoof::desc())) << "a wall representation";
    EXPECT_FALSE(service->hasPriorityModelRep(moduleSet, nullptr));
    EXPECT_FALSE(service->hasPriorityModelRep(KvDbObjectId(), QelDbWall::desc()));

    // Nothing cuts a lone wall: its body is the same object, untouched.
    const KvDbObjectId lone = wall();
    KvDbObjectPointer<QelDbGeo> geo(lone, KvDb::kForRead);
    ASSERT_EQ(geo.openStatus(), Korv::eOk);
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 0.2, 2.5));
    const double volume = box.volume();
    QzArray<Volumod::Body*> bodies;
    bodies.Add(&box);
    service->subtractCuttingBody(geo.object(), bodies);
    EXPECT_EQ(bodies[0], &box);
    EXPECT_EQ(box.volume(), volume);
}
