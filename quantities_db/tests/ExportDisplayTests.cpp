// The display of exported rooms and groups: representation pairs in the display sets,
// custom copies, the copied display settings with their hatching switches, and the
// text styles of labels and stamps.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "../src/export/JnDbExportManagerImp.h"
#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbSpace.h"
#include "qelarch/QelDbZone.h"
#include "qelarch/QelSpaceDisplay.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

struct ExportDisplayTest : QntTest {
    testkit::DwgManagerDouble manager;
    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        manager.currentDrawing = L"C:\\plans\\export_display.dwg";
    }
    JnDbExportManager* exporter() const { return JnDbExportManager::instance(); }
    JnDbExportManagerImp* imp() const { return static_cast<JnDbExportManagerImp*>(exporter()); }
    KvDbObjectId room(double x, const wchar_t* number) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(x, 0, 4, 3));
        r->setRoomNumber(number);
        return add(r);
    }
    KvDbObjectId group(std::initializer_list<KvDbObjectId> members) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<JnDbAreaRoomGroupData::SubRoom> list;
        for (const KvDbObjectId& id : members) {
            JnDbAreaRoomGroupData::SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        return add(g);
    }
    void exportWith(uint32_t stampGroup = 1) {
        JnDbExportOptions o;
        o.material = 2;
        o.nonAssociative = 1;
        o.display = 0;
        o.stampRoom = 1;
        o.stampGroup = stampGroup;
        ASSERT_EQ(exporter()->exportAreas(&o), 0);
    }
    // The representations of the class that the set shows, by class name.
    std::vector<std::wstring> shown(const wchar_t* setName, KvRxClass* objectClass) {
        std::vector<std::wstring> names;
        QelDbDispRepSet* set = nullptr;
        EXPECT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db.get(), setName), KvDb::kForRead), Korv::eOk);
        if (set == nullptr) return names;
        for (const KvDbObjectId& id : set->dispReps()) {
            QelDbDispRep* rep = nullptr;
            if (qeldisplay::openDispRep(id, rep, KvDb::kForRead) != Korv::eOk) continue;
            if (rep->worksWith() == objectClass) names.push_back(rep->isA()->name());
            rep->close();
        }
        set->close();
        return names;
    }
    // The display properties of the first override of the object.
    KvDbObjectId overrideProps(KvRxClass* cls, int index = 0) {
        KvArray<KvDbObjectId> ids = jnexport::objectsOf(cls);
        EXPECT_EQ(ids.length(), 1);
        KvDbObject* obj = nullptr;
        if (ids.isEmpty() || kvdbOpenObject(obj, ids[0], KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        KvDbObjectId props;
        if (qeldisplay::numDispPropsOverrides(obj) > index)
            props = qeldisplay::dispPropsOverrideAt(obj, index)->dispPropsId();
        obj->close();
        return props;
    }
    void setDissection(bool on) {
        ZevaDbGlobalAreasRecord* record = nullptr;
        ASSERT_EQ(ZevaDbGlobalAreasRecord::open(record, KvDb::kForWrite, db.get()), Korv::eOk);
        record->setAreasDissection(on);
        record->close();
    }
};

TEST_F(ExportDisplayTest, PlanSetsShowTheSpacePlanOnceAndDecomposedSpacesOnlyWithDissection) {
    room(0, L"1");
    exportWith();
    EXPECT_EQ(shown(L"Plan", QelDbSpace::desc()), std::vector<std::wstring>{L"QelDbDispRepSpacePlan"});
    // A set that shows a space plan already gets nothing more; with dissection the decomposed space joins.
    setDissection(true);
    exportWith();
    EXPECT_EQ(shown(L"Plan", QelDbSpace::desc()),
              (std::vector<std::wstring>{L"QelDbDispRepSpacePlan", L"QelDbDispRepSpaceDecomposed"}));
    EXPECT_TRUE(shown(L"Model", QelDbSpace::desc()).empty()) << "a set without rooms is left alone";
}

TEST_F(ExportDisplayTest, ACustomRoomRepresentationOfTwoSetsGivesOneCustomSpaceCopy) {
    room(0, L"1");
    const KvDbObjectId roomRep = QelDispRepManager::getDispRep(db.get(), L"ZevaDbDispRepAreaRoom");
    KvDbObjectId mine, mineProps;
    ASSERT_EQ(QelDispRepManager::copyDispRep(db.get(), roomRep, L"Mine", mine, mineProps), Korv::eOk);
    for (const wchar_t* name : {L"Plan", L"Model"}) {
        QelDbDispRepSet* set = nullptr;
        ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db.get(), name), KvDb::kForWrite), Korv::eOk);
        (void)set->removeDispRep(roomRep);
        ASSERT_EQ(set->addDispRep(mine), Korv::eOk);
        set->close();
    }
    exportWith();
    KvDbObjectIdArray spaceReps;
    ASSERT_EQ(QelDispRepManager::getDispReps(db.get(), QelDbSpace::desc(), spaceReps), Korv::eOk);
    int copies = 0;
    KvDbObjectId copy;
    for (int i = 0; i < spaceReps.length(); ++i) {
        QelDbDispRep* rep = nullptr;
        ASSERT_EQ(qeldisplay::openDispRep(spaceReps[i], rep, KvDb::kForRead), Korv::eOk);
        if (rep->isUserDefined()) {
            ++copies;
            copy = spaceReps[i];
            EXPECT_EQ(rep->userName(), L"Mine");
            EXPECT_EQ(std::wstring(rep->isA()->name()), L"QelDbDispRepSpacePlan");
        }
        rep->close();
    }
    EXPECT_EQ(copies, 1);
    for (const wchar_t* name : {L"Plan", L"Model"}) {
        QelDbDispRepSet* set = nullptr;
        ASSERT_EQ(kvdbOpenObject(set, QelDispRepManager::getDisplaySet(db.get(), name), KvDb::kForRead), Korv::eOk);
        int at = -1;
        EXPECT_TRUE(set->containsDispRep(copy, at)) << kv::toUtf8(name);
        set->close();
    }
}

TEST_F(ExportDisplayTest, SpaceTakesTheRoomContourAndHatchAndZoneTextFollowsTheGroupStamps) {
    const KvDbObjectId a = room(0, L"1");
    // The room carries an override of its own (a copy of the defaults).
    const KvDbObjectId roomRep = QelDispRepManager::getDispRep(db.get(), L"ZevaDbDispRepAreaRoom");
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(qeldisplay::openDispRep(roomRep, rep, KvDb::kForRead), Korv::eOk);
    ZevaDbDispPropsAreaRoom* defaults = nullptr;
    ASSERT_EQ(kvdbOpenObject(defaults, rep->defaultDispPropsId(), KvDb::kForRead), Korv::eOk);
    rep->close();
    std::unique_ptr<QelDbDispProps> own(QelDbDispProps::cast(defaults->clone()));
    const bool sourceHatch = defaults->hatchProps()->isVisible();
    defaults->close();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, a, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(obj, roomRep, *own), Korv::eOk);
    obj->close();
    exportWith(1);
    QelDbDispPropsSpacePlan* plan = nullptr;
    ASSERT_EQ(kvdbOpenObject(plan, overrideProps(QelDbSpace::desc()), KvDb::kForRead), Korv::eOk);
    const QelDispComp* boundary = plan->componentAt(QelDbDispPropsSpacePlan::kBoundary);
    EXPECT_EQ(boundary->lineWeight(), -2);
    EXPECT_EQ(boundary->linetypeId(), db->byBlockLinetype());
    EXPECT_TRUE(plan->plotStyle(QelDbDispPropsSpacePlan::kBoundary).byBlock);
    EXPECT_FALSE(plan->plotStyle(QelDbDispPropsSpacePlan::kBoundary).byLayer);
    EXPECT_EQ(plan->componentAt(QelDbDispPropsSpacePlan::kHatch)->isVisible(), sourceHatch)
        << "room hatching is on in the record";
    plan->close();

    // Group settings into zone settings: without group stamps the zone shows its own
    // text and frame; the second hatch follows the group hatching switch (off).
    auto* zoneObj = new QelDbZone;
    const KvDbObjectId holder = add(zoneObj);
    KvDbObject* h = nullptr;
    ASSERT_EQ(kvdbOpenObject(h, holder, KvDb::kForWrite), Korv::eOk);
    auto* groupProps = new ZevaDbDispPropsRoomGroup;
    auto* zoneProps = new QelDbDispPropsZone;
    QelDbDispRepZone zoneRep;
    ASSERT_EQ(zoneRep.setOverriddenDispPropsDefaults(zoneProps), Korv::eOk);
    KvDbObjectId groupPropsId, zonePropsId;
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(h, groupProps, groupPropsId), Korv::eOk);
    ASSERT_EQ(qeldisplay::storeOverrideDispProps(h, zoneProps, zonePropsId), Korv::eOk);
    h->close();
    ZevaDbDispPropsRoomGroup* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, groupPropsId, KvDb::kForWrite), Korv::eOk);
    (void)g->hatchProps()->setIsVisible(true);
    g->close();
    imp()->copyDisplayProperties(groupPropsId, zonePropsId);
    QelDbDispPropsZone* zone = nullptr;
    ASSERT_EQ(kvdbOpenObject(zone, zonePropsId, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(zone->componentAt(QelDbDispPropsZone::kText)->isVisible());
    EXPECT_TRUE(zone->componentAt(QelDbDispPropsZone::kFrame)->isVisible());
    EXPECT_TRUE(zone->componentAt(QelDbDispPropsZone::kHatch0)->isVisible());
    EXPECT_FALSE(zone->componentAt(QelDbDispPropsZone::kHatch1)->isVisible()) << "group hatching is off";
    EXPECT_FALSE(zone->componentAt(QelDbDispPropsZone::kHatch0)->color().isNone());
    EXPECT_DOUBLE_EQ(zone->textOffset(), 0.0);
    zone->close();
}

TEST_F(ExportDisplayTest, WithoutTheAreasRecordRoomHatchesFollowTheirSource) {
    EXPECT_TRUE(jnexport::isRoomHatchingOn());
    EXPECT_FALSE(jnexport::isGroupHatchingOn());
    KvDbDictionary* named = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(named, KvDb::kForWrite), Korv::eOk);
    (void)named->remove(ZevaDbGlobalAreasRecord::dictionaryKey());
    named->close();
    EXPECT_TRUE(jnexport::isRoomHatchingOn());
    EXPECT_FALSE(jnexport::isGroupHatchingOn());
}

TEST_F(ExportDisplayTest, TextStylesAreFoundByFontHeightAndWidthOrMadeWithTheNextNumber) {
    auto name = [&](KvDbObjectId id) {
        KvDbTextStyleTableRecord* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        std::wstring n;
        if (style) {
            (void)style->getName(n);
            style->close();
        }
        return n;
    };
    const KvDbObjectId arial = jnexport::getTextStyle(db.get(), L"Arial", 0, 1.0, 1.0);
    EXPECT_EQ(name(arial), L"Arial_1");
    EXPECT_EQ(jnexport::getTextStyle(db.get(), L"Arial", 0, 1.0, 1.0), arial);
    EXPECT_EQ(name(jnexport::getTextStyle(db.get(), L"Arial", 0, 2.0, 1.0)), L"Arial_2");
    EXPECT_EQ(name(jnexport::getTextStyle(db.get(), L"arialbd.ttf", 0, 1.0, 1.0)), L"arialbd_1");
    EXPECT_TRUE(jnexport::getTextStyle(db.get(), L"nofont.xyz", 0, 1.0, 1.0).isNull()) << "a font the host lacks";
}

TEST_F(ExportDisplayTest, DisplayTwoRemovesTheOverridesOfExportedSpacesAndStyles) {
    const KvDbObjectId a = room(0, L"1");
    const KvDbObjectId roomRep = QelDispRepManager::getDispRep(db.get(), L"ZevaDbDispRepAreaRoom");
    QelDbDispRep* rep = nullptr;
    ASSERT_EQ(qeldisplay::openDispRep(roomRep, rep, KvDb::kForRead), Korv::eOk);
    QelDbDispProps* defaults = nullptr;
    ASSERT_EQ(kvdbOpenObject(defaults, rep->defaultDispPropsId(), KvDb::kForRead), Korv::eOk);
    rep->close();
    std::unique_ptr<QelDbDispProps> own(QelDbDispProps::cast(defaults->clone()));
    defaults->close();
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, a, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(obj, roomRep, *own), Korv::eOk);
    obj->close();
    exportWith();
    auto overrides = [&](KvDbObjectId id) {
        KvDbObject* o = nullptr;
        EXPECT_EQ(kvdbOpenObject(o, id, KvDb::kForRead), Korv::eOk);
        const int n = o ? qeldisplay::numDispPropsOverrides(o) : -1;
        if (o) o->close();
        return n;
    };
    const KvDbObjectId space = jnexport::objectsOf(QelDbSpace::desc())[0];
    ASSERT_GT(overrides(space), 0);
    JnDbExportOptions o;
    o.material = 2;
    o.nonAssociative = 1;
    o.display = 2;
    o.stampRoom = 1;
    o.stampGroup = 1;
    ASSERT_EQ(exporter()->exportAreas(&o), 0);
    EXPECT_EQ(overrides(space), 0);
    QelDbSpace* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, space, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId style = s->styleId();
    s->close();
    ASSERT_FALSE(style.isNull());
    EXPECT_EQ(overrides(style), 0);
}

} // namespace
