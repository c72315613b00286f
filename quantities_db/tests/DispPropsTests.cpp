// Display properties of area rooms, room groups and floor areas: components by
// unit system and rule set, filing of current and older versions, copies,
// free-attribute fields, scaling, layer binding and the visibility test.
#include <functional>

#include "QntTestUtil.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbDictionary.h"
#include "qelbase/QelRegistrySection.h"
#include "qelbase/QelScaleInfo.h"

namespace {
using DispPropsTest = QntTest;

void setCollectionType(KvDbDatabase* db, ZevaDbVarsAreasQuantities::CollectionType type) {
    ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite, db);
    ASSERT_NE(vars, nullptr);
    vars->setCollectionType(type);
    vars->close();
}

// Area-room display properties that file what a test gives them.
class RawRoomProps : public ZevaDbDispPropsAreaRoom {
public:
    KV_DECLARE_MEMBERS(RawRoomProps);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbDispPropsAreaRoom::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawRoomProps, ZevaDbDispPropsAreaRoom, 0, 0, 0, nullptr, nullptr)

class RawGroupProps : public ZevaDbDispPropsRoomGroup {
public:
    KV_DECLARE_MEMBERS(RawGroupProps);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbDispPropsRoomGroup::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawGroupProps, ZevaDbDispPropsRoomGroup, 0, 0, 0, nullptr, nullptr)

class RawFloorProps : public ZevaDbDispPropsAreaFloor {
public:
    KV_DECLARE_MEMBERS(RawFloorProps);
    std::function<void(KvDbDwgFiler*)> raw;
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (!raw) return ZevaDbDispPropsAreaFloor::dwgOutFields(f);
        if (Korv::ErrorStatus es = QelDbDispProps::dwgOutFields(f); es != Korv::eOk) return es;
        raw(f);
        return f->filerStatus();
    }
};
KV_DEFINE_MEMBERS_CREATABLE(RawFloorProps, ZevaDbDispPropsAreaFloor, 0, 0, 0, nullptr, nullptr)

struct DispPropsFixture : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        RawRoomProps::rxInit();
        RawGroupProps::rxInit();
        RawFloorProps::rxInit();
        kvrxBuildClassHierarchy();
    }
    void TearDown() override {
        RawFloorProps::rxUninit();
        RawGroupProps::rxUninit();
        RawRoomProps::rxUninit();
        QntTest::TearDown();
    }
    KvDbObjectId store(KvDbObject* obj, const wchar_t* key) {
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(nod->setAt(key, obj, id), Korv::eOk);
        obj->close();
        nod->close();
        return id;
    }
    KvDbObject* reopenKey(const wchar_t* key) {
        saveAndReopen();
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        EXPECT_EQ(nod->getAt(key, obj, KvDb::kForRead), Korv::eOk);
        nod->close();
        return obj;
    }
};

std::vector<unsigned> orders(const ZevaDbDispPropsAreaRoom& p) {
    std::vector<unsigned> out;
    for (int i = 0; i < p.fieldCount(); ++i) out.push_back(p.fieldPropsAt(i)->order());
    return out;
}

// The fields and lines of a version-2 file of area-room display properties:
// one fixed field less in each list, no connection lines, no warning.
void writeVersion2Room(KvDbDwgFiler* f, const ZevaDbDispPropsAreaRoom& p) {
    f->writeInt16(80);
    f->writeInt16(2);
    f->writeUInt16(static_cast<Korv::UInt16>(p.freeAttrCount()));
    QelDispCompList main;
    for (int i = 0; i < p.fieldCount(); ++i) {
        if (i == 4) continue; // the unfinished-area field came later
        QelDispComp* c = p.fieldPropsAt(i)->clone();
        auto* field = ZevaDbDispField::cast(c);
        if (field->order() > 4 && field->order() != 0xFFFF) (void)field->setOrder(field->order() - 1);
        main.insertAt(-1, c);
    }
    main.dwgOut(f);
    p.contourProps()->dwgOut(f);
    p.frameProps()->dwgOut(f);
    p.dissectionProps()->dwgOut(f);
    f->writeBoolean(false);
    p.subAreaContourProps()->dwgOut(f);
    p.subAreaFrameProps()->dwgOut(f);
    QelDispCompList sub;
    for (int j = 0; j < 4; ++j) sub.insertAt(-1, p.subAreasPropsAt(j)->clone());
    sub.dwgOut(f);
    p.hatchProps()->dwgOut(f);
    p.subAreasHatchProps()->dwgOut(f);
}

TEST_F(DispPropsFixture, NewAreaRoomPropertiesByUnitAndRuleSet) {
    struct Case {
        int insunits;
        bool rules2016;
        double height;
    };
    const Case cases[] = {{4, true, 200.0}, {6, false, 0.2}, {1, true, 7.874015748031496}};
    for (const Case& c : cases) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        setCollectionType(db.get(), c.rules2016 ? ZevaDbVarsAreasQuantities::kDin277_2016
                                                : ZevaDbVarsAreasQuantities::kDin277_2005);
        ZevaDbDispPropsAreaRoom props;
        ASSERT_EQ(props.fieldCount(), 34) << c.insunits;
        ASSERT_EQ(props.subAreasFieldCount(), 5);
        EXPECT_EQ(props.freeAttrCount(), 20);
        EXPECT_TRUE(props.noHatchBelowText());
        EXPECT_FALSE(props.addStoryToName());
        EXPECT_FALSE(props.addStoryToNumber());
        for (int i = 0; i < 34; ++i) EXPECT_DOUBLE_EQ(props.fieldPropsAt(i)->height(), c.height) << i;
        for (int j = 0; j < 5; ++j) {
            EXPECT_DOUBLE_EQ(props.subAreasPropsAt(j)->height(), c.height);
            EXPECT_EQ(props.subAreasPropsAt(j)->order(), j);
        }
        for (int i = 0; i < 33; ++i) EXPECT_EQ(props.fieldPropsAt(i)->alignment(), i >= 2 && i <= 5 ? 5 : 0) << i;
        std::vector<unsigned> expected;
        for (unsigned i = 0; i < 33; ++i) expected.push_back(!c.rules2016 || i < 8 ? i : i == 8 ? 32 : i - 1);
        expected.push_back(0xFFFF);
        EXPECT_EQ(orders(props), expected) << c.insunits;
        EXPECT_EQ(props.dissectLabelProps(), props.fieldPropsAt(33));
        EXPECT_EQ(props.fieldPropsAt(34), nullptr);
        EXPECT_EQ(props.fieldPropsAt(-1), nullptr);
    }

    ZevaDbDispPropsAreaRoom props;
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props.getDisplayComponents(names, comps);
    ASSERT_EQ(comps.size(), 49u);
    EXPECT_EQ(comps[32], props.fieldPropsAt(32));
    EXPECT_EQ(comps[33], props.dissectionProps());
    EXPECT_EQ(comps[34], props.dissectLabelProps()) << "listed once, under its own name";
    EXPECT_EQ(comps[39], props.hatchProps());
    EXPECT_EQ(comps[40], props.subAreasPropsAt(0));
    EXPECT_EQ(comps[48], props.subAreasHatchProps());
    EXPECT_EQ(names[0].substr(names[0].size() - 1), L"1");
    EXPECT_EQ(names[32].substr(names[32].size() - 2), L"33");
    EXPECT_NE(names[33], names[34]);
    QelRmCString display;
    props.displayName(display);
    EXPECT_EQ(std::wstring(display.GetString()), L"Area Room Disp Props");

    // A stored text height is taken, in drawing units.
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    QelRegistrySection section(db.get(), app(), L"AreaRoom\\DispProps");
    ASSERT_TRUE(section.writeReal(L"TextHeight", 0.35));
    EXPECT_DOUBLE_EQ(ZevaDbDispPropsAreaRoom().fieldPropsAt(0)->height(), 0.35);
}

TEST_F(DispPropsFixture, WithoutADrawingAreaRoomPropertiesCannotBeMadeOthersHaveNoComponents) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(ZevaDbDispPropsAreaRoom::desc()->create(), nullptr);
    try {
        ZevaDbDispPropsAreaRoom props;
        ADD_FAILURE() << "no drawing";
    } catch (Korv::ErrorStatus es) {
        EXPECT_EQ(es, Korv::eNoDrawing);
    }
    ZevaDbDispPropsRoomGroup group;
    ZevaDbDispPropsAreaFloor floor;
    EXPECT_EQ(group.fieldCount(), 0);
    EXPECT_EQ(group.frameProps(), nullptr);
    EXPECT_EQ(floor.hatchCount(), 0);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(DispPropsFixture, AreaRoomPropertiesRoundTripAndCopy) {
    auto* props = new ZevaDbDispPropsAreaRoom;
    ASSERT_EQ(props->appendFreeProps(), Korv::eOk);
    props->setNoHatchBelowTextFlag(false);
    props->setAddStoryToNumber(true);
    ASSERT_EQ(props->fieldPropsAt(1)->setHeight(350.0), Korv::eOk);
    ASSERT_EQ(props->hatchProps()->setPatternName(L"ANSI31"), Korv::eOk);
    ASSERT_EQ(props->hatchProps()->setPatternScale(30.0), Korv::eOk);
    props->dissectionWarning()->setColorIndex(1);
    ASSERT_EQ(props->connectionLineProps()->setIsVisible(false), Korv::eOk);
    store(props, L"ROOM_PROPS");

    KvDbObject* obj = reopenKey(L"ROOM_PROPS");
    auto* back = ZevaDbDispPropsAreaRoom::cast(obj);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->freeAttrCount(), 21);
    EXPECT_EQ(back->fieldCount(), 35);
    EXPECT_EQ(back->fieldPropsAt(33)->order(), 33) << "the appended free-attribute field";
    EXPECT_EQ(back->dissectLabelProps()->order(), 0xFFFF);
    EXPECT_FALSE(back->noHatchBelowText());
    EXPECT_TRUE(back->addStoryToNumber());
    EXPECT_FALSE(back->addStoryToName());
    EXPECT_DOUBLE_EQ(back->fieldPropsAt(1)->height(), 350.0);
    EXPECT_EQ(back->hatchProps()->patternName(), L"ANSI31");
    EXPECT_DOUBLE_EQ(back->hatchProps()->patternScale(), 30.0);
    EXPECT_EQ(back->dissectionWarning()->colorIndex(), 1);
    EXPECT_FALSE(back->connectionLineProps()->isVisible());
    EXPECT_EQ(back->qelVersion(), 80);

    ZevaDbDispPropsAreaRoom copy;
    ASSERT_EQ(copy.copyFrom(back), Korv::eOk);
    EXPECT_EQ(copy.fieldCount(), 35);
    EXPECT_EQ(copy.freeAttrCount(), 21);
    EXPECT_TRUE(copy.addStoryToNumber());
    EXPECT_EQ(copy.hatchProps()->patternName(), L"ANSI31");
    EXPECT_NE(copy.fieldPropsAt(0), back->fieldPropsAt(0)) << "own components";
    obj->close();
    ZevaDbDispPropsRoomGroup other;
    EXPECT_EQ(copy.copyFrom(&other), Korv::eBadInput);
}

TEST_F(DispPropsFixture, AVersion2FileGainsTheUnfinishedAreaFieldsAndTakesFramesAsConnectionLines) {
    setCollectionType(db.get(), ZevaDbVarsAreasQuantities::kDin277_2005);
    RawRoomProps source, target;
    source.frameProps()->setColorIndex(3);
    source.subAreaFrameProps()->setColorIndex(4);
    source.raw = [&source](KvDbDwgFiler* f) { writeVersion2Room(f, source); };
    ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk);
    std::vector<unsigned> expected;
    for (unsigned i = 0; i < 33; ++i) expected.push_back(i);
    expected.push_back(0xFFFF);
    EXPECT_EQ(orders(target), expected);
    EXPECT_EQ(target.fieldPropsAt(4)->alignment(), 0) << "the new field is a standard one";
    EXPECT_EQ(target.fieldPropsAt(5)->alignment(), 5) << "the old perimeter field moved up";
    ASSERT_EQ(target.subAreasFieldCount(), 5);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(target.subAreasPropsAt(j)->order(), j);
    EXPECT_EQ(target.connectionLineProps()->colorIndex(), 3);
    EXPECT_EQ(target.subAreaConnectionLineProps()->colorIndex(), 4);
}

TEST_F(DispPropsFixture, NewerVersionsAreRefusedAndBecomeProxies) {
    for (auto [framework, version] : {std::pair<short, short>{81, 6}, {80, 7}}) {
        RawRoomProps newer, kept;
        kept.setAddStoryToName(true);
        newer.raw = [framework = framework, version = version](KvDbDwgFiler* f) {
            f->writeInt16(framework);
            f->writeInt16(version);
        };
        EXPECT_EQ(kept.KvDbObject::copyFrom(&newer), Korv::eNewerVersion) << framework << "/" << version;
        EXPECT_TRUE(kept.addStoryToName());
    }
    auto* stored = new RawRoomProps;
    stored->raw = [](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(7);
    };
    store(stored, L"NEWER_PROPS");
    KvDbObject* obj = reopenKey(L"NEWER_PROPS");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(ZevaDbDispPropsAreaRoom::cast(obj), nullptr) << "kept as a proxy";
    obj->close();

    ZevaDbDispPropsAreaRoom plain;
    KvDbDxfFiler in(db.get());
    EXPECT_EQ(plain.dxfInFields(&in), Korv::eWrongDatabase);
    KvDbDxfFiler out(db.get());
    EXPECT_EQ(plain.dxfOutFields(&out), Korv::eNotApplicable) << "kept in a DXF file by its filed data";
    EXPECT_TRUE(out.items().empty()) << "no DXF groups of its own";
}

TEST_F(DispPropsFixture, FreeAttributeFieldsScalingAndLayers) {
    ZevaDbDispPropsAreaRoom props;
    const std::vector<unsigned> before = orders(props);
    EXPECT_EQ(props.removeFreeProps(20), Korv::eBadInput);
    EXPECT_EQ(props.removeFreeProps(-1), Korv::eBadInput);
    EXPECT_EQ(orders(props), before);
    ASSERT_EQ(props.appendFreeProps(), Korv::eOk);
    EXPECT_EQ(props.fieldCount(), 35);
    EXPECT_EQ(props.dissectLabelProps()->order(), 0xFFFF) << "the label stays last";
    ASSERT_EQ(props.removeFreeProps(20), Korv::eOk);
    EXPECT_EQ(orders(props), before);

    // Scaling and re-binding need a write open.
    auto* stored = new ZevaDbDispPropsAreaRoom;
    const KvDbObjectId id = store(stored, L"SCALED");
    ZevaDbDispPropsAreaRoom* p = nullptr;
    ASSERT_EQ(ZevaDbDispPropsAreaRoom::open(p, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(p->scaleBy(QelScaleInfo(db.get(), 25, 2)), Korv::eOk);
    EXPECT_DOUBLE_EQ(p->fieldPropsAt(0)->height(), 200.0) << "open for read: unchanged";
    EXPECT_EQ(p->updateDataToRealDatabase(), zq::eNotOpenForWrite);
    ASSERT_EQ(p->upgradeOpen(), Korv::eOk);
    ASSERT_EQ(p->hatchProps()->setPatternScale(30.0), Korv::eOk);
    EXPECT_EQ(p->scaleBy(QelScaleInfo(db.get(), 25, 2)), Korv::eOk);
    EXPECT_DOUBLE_EQ(p->fieldPropsAt(0)->height(), 0.2);
    EXPECT_DOUBLE_EQ(p->subAreasPropsAt(0)->height(), 0.2);
    EXPECT_DOUBLE_EQ(p->hatchProps()->patternScale(), 0.03);
    const KvDbObjectId own = p->fieldPropsAt(0)->layerId();
    EXPECT_EQ(p->updateDataToRealDatabase(), Korv::eOk);
    EXPECT_EQ(p->fieldPropsAt(0)->layerId(), own) << "own layers stay";

    // A layer of another drawing is replaced by the same-named one of this drawing.
    KvDbDatabase other;
    const KvDbObjectId foreign = addLayer(&other, L"STAMP");
    const KvDbObjectId mine = addLayer(db.get(), L"STAMP");
    const KvDbObjectId orphan = addLayer(&other, L"ONLY_THERE");
    ASSERT_EQ(p->frameProps()->setLayerId(foreign), Korv::eOk);
    ASSERT_EQ(p->contourProps()->setLayerId(orphan), Korv::eOk);
    EXPECT_EQ(p->updateDataToRealDatabase(), Korv::eOk);
    EXPECT_EQ(p->frameProps()->layerId(), mine);
    EXPECT_EQ(p->contourProps()->layerId(), orphan) << "no such layer here: kept";
    p->close();
    EXPECT_EQ(ZevaDbDispPropsAreaRoom::open(p, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    EXPECT_EQ(p, nullptr);
}

TEST_F(DispPropsFixture, VisibilityFollowsTheSwitchAndTheLayerState) {
    ZevaDbDispPropsAreaRoom props;
    const KvDbObjectId room = add(new ZevaDbQntMText);
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, room, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId layer = addLayer(db.get(), L"OFFLAYER");
    ZevaDbDispField* frame = props.frameProps();
    EXPECT_TRUE(isComponentVisible(frame, obj)) << "layer 0 even with the switch on";
    ASSERT_EQ(frame->setLayerId(layer), Korv::eOk);
    ASSERT_EQ(props.hatchProps()->setLayerId(layer), Korv::eOk);
    EXPECT_TRUE(isComponentVisible(frame, obj));
    KvDbLayerTableRecord* rec = nullptr;
    ASSERT_EQ(kvdbOpenObject(rec, layer, KvDb::kForWrite), Korv::eOk);
    rec->setIsOff(true);
    rec->close();
    EXPECT_FALSE(isComponentVisible(frame, obj));
    EXPECT_FALSE(isComponentVisible(props.hatchProps(), obj));
    EXPECT_TRUE(isComponentVisible(frame, nullptr)) << "no object: the flag decides";
    ZevaDbDispField::setGlobalLayerVisibility(false);
    EXPECT_TRUE(isComponentVisible(frame, obj));
    ZevaDbDispField::setGlobalLayerVisibility(true);
    ASSERT_EQ(props.contourProps()->setIsVisible(false), Korv::eOk);
    EXPECT_FALSE(isComponentVisible(props.contourProps(), obj));
    obj->close();
}

TEST_F(DispPropsFixture, RoomGroupAndFloorAreaProperties) {
    for (bool rules2016 : {true, false}) {
        setCollectionType(db.get(), rules2016 ? ZevaDbVarsAreasQuantities::kDin277_2016
                                              : ZevaDbVarsAreasQuantities::kDin277_1987);
        ZevaDbDispPropsAreaFloor floor;
        ASSERT_EQ(floor.fieldCount(), 15);
        ASSERT_EQ(floor.hatchCount(), 19);
        const int orders2016[15] = {0, 1, 2, 3, 4, 5, 6, 7, 12, 8, 9, 13, 10, 11, 14};
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(floor.fieldPropsAt(i)->order(), rules2016 ? orders2016[i] : i) << i;
            EXPECT_EQ(floor.fieldPropsAt(i)->alignment(), 5);
        }
        std::vector<std::wstring> names;
        std::vector<QelDispComp*> comps;
        floor.getDisplayComponents(names, comps);
        EXPECT_EQ(comps.size(), 35u);
    }
    ZevaDbDispPropsRoomGroup group;
    ASSERT_EQ(group.fieldCount(), 26);
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(group.fieldPropsAt(i)->order(), i);
        EXPECT_EQ(group.fieldPropsAt(i)->alignment(), 0);
    }
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    group.getDisplayComponents(names, comps);
    EXPECT_EQ(comps.size(), 29u);
    EXPECT_EQ(group.freeAttrCount(), 20);

    // Round trip of both through the drawing.
    auto* g = new ZevaDbDispPropsRoomGroup;
    ASSERT_EQ(g->hatchProps()->setPatternName(L"ANSI37"), Korv::eOk);
    g->connectionLineProps()->setColorIndex(6);
    store(g, L"GROUP_PROPS");
    auto* fl = new ZevaDbDispPropsAreaFloor;
    ASSERT_EQ(fl->hatchPropsAt(18)->setPatternName(L"NET"), Korv::eOk);
    store(fl, L"FLOOR_PROPS");
    saveAndReopen();
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* gObj = nullptr;
    KvDbObject* fObj = nullptr;
    ASSERT_EQ(nod->getAt(L"GROUP_PROPS", gObj, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(nod->getAt(L"FLOOR_PROPS", fObj, KvDb::kForRead), Korv::eOk);
    nod->close();
    auto* gBack = ZevaDbDispPropsRoomGroup::cast(gObj);
    auto* fBack = ZevaDbDispPropsAreaFloor::cast(fObj);
    ASSERT_NE(gBack, nullptr);
    ASSERT_NE(fBack, nullptr);
    EXPECT_EQ(gBack->fieldCount(), 26);
    EXPECT_EQ(gBack->freeAttrCount(), 20);
    EXPECT_EQ(gBack->hatchProps()->patternName(), L"ANSI37");
    EXPECT_EQ(gBack->connectionLineProps()->colorIndex(), 6);
    EXPECT_EQ(fBack->hatchPropsAt(18)->patternName(), L"NET");
    EXPECT_EQ(fBack->fieldCount(), 15);
    gObj->close();
    fObj->close();
}

TEST_F(DispPropsFixture, OlderRoomGroupAndFloorAreaFiles) {
    // Room group version 1: one field less, no connection line, no hatch.
    RawGroupProps source, target;
    source.frameProps()->setColorIndex(2);
    ASSERT_EQ(target.hatchProps()->setPatternName(L"KEPT"), Korv::eOk);
    source.raw = [&source](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(1);
        QelDispCompList list;
        for (int i = 0; i < 25; ++i) {
            auto* field = ZevaDbDispField::cast(source.fieldPropsAt(i < 4 ? i : i + 1)->clone());
            (void)field->setOrder(static_cast<unsigned short>(i));
            list.insertAt(-1, field);
        }
        list.dwgOut(f);
        source.frameProps()->dwgOut(f);
    };
    ASSERT_EQ(target.KvDbObject::copyFrom(&source), Korv::eOk);
    ASSERT_EQ(target.fieldCount(), 26);
    for (int i = 0; i < 26; ++i) EXPECT_EQ(target.fieldPropsAt(i)->order(), i) << i;
    EXPECT_EQ(target.connectionLineProps()->colorIndex(), 2) << "a copy of the frame";
    EXPECT_EQ(target.hatchProps()->patternName(), L"KEPT") << "the constructed hatch stays";
    source.raw = [](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(6);
    };
    EXPECT_EQ(target.KvDbObject::copyFrom(&source), Korv::eNewerVersion);

    // Floor area version 2 carries one more 16-bit value and reads the same.
    RawFloorProps floorSource, floorTarget;
    ASSERT_EQ(floorSource.hatchPropsAt(2)->setPatternName(L"NFA"), Korv::eOk);
    floorSource.raw = [&floorSource](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(2);
        QelDispCompList fields, hatches;
        for (int i = 0; i < 15; ++i) fields.insertAt(-1, floorSource.fieldPropsAt(i)->clone());
        for (int i = 0; i < 19; ++i) hatches.insertAt(-1, floorSource.hatchPropsAt(i)->clone());
        fields.dwgOut(f);
        floorSource.frameProps()->dwgOut(f);
        hatches.dwgOut(f);
        f->writeUInt16(7);
        f->writeInt16(99); // must stay unread
    };
    ASSERT_EQ(floorTarget.KvDbObject::copyFrom(&floorSource), Korv::eOk);
    EXPECT_EQ(floorTarget.hatchPropsAt(2)->patternName(), L"NFA");
    floorSource.raw = [](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(4);
    };
    EXPECT_EQ(floorTarget.KvDbObject::copyFrom(&floorSource), Korv::eNewerVersion);
}

} // namespace
