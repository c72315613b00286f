// The filling and assembly calculators of the building-part take-off: openings,
// windows, doors (with the style suffix of an assembly that holds them), roof windows
// through the roof service, curtain walls, units and window assemblies; exact classes;
// adapter faults leave the object and switch the calculation from the owner back on.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/RoofModuleClasses.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/ZevaIfAssembly.h"
#include "ZevaQuantitiesDb/ZevaIfFilling.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDbAnchor.h"
#include "testkit/ModelSpace.h"

namespace {

// The module's texts of the descriptions (the tests run with the German resources).
CString stubText(unsigned id) {
    switch (id) {
    case 8055: return L"Fenster";
    case 8056: return L"Tür";
    case 8057: return L"Öffnung";
    case 8140: return L"Fassadenelement";
    case 8142: return L"Vorhangfassade";
    case 8143: return L"Fensterelement";
    case 8300: return L"Dachfenster";
    default: return L"?";
    }
}

// A window of a class derived from the host window: never taken by the window calculator.
class DerivedWindow : public QelDbWindow {
public:
    KV_DECLARE_MEMBERS(DerivedWindow);
    DerivedWindow() = default;
};
KV_DEFINE_MEMBERS_CREATABLE(DerivedWindow, QelDbWindow, 0, 0, 0, nullptr, nullptr)

// The filling adapter with a fault: measuring an object `throwsFor` picks throws.
struct FaultyFilling : ZevaIfFilling {
    std::function<bool(const KvDbObject*)> throwsFor;
    using ZevaIfFilling::getArea;
    Korv::ErrorStatus getArea(KvDbObject* object, double& area) override {
        if (throwsFor && throwsFor(object)) throw std::runtime_error("measuring fault");
        return ZevaIfFilling::getArea(object, area);
    }
};

struct FaultyAssembly : ZevaIfAssembly {
    using ZevaIfAssembly::getArea;
    Korv::ErrorStatus getArea(KvDbObject*, double&) override { throw std::runtime_error("measuring fault"); }
};

// The take-off manager whose adapters a test may replace after binding.
struct CalcManagerProbe : JnDbQntBpCalculationManager {
    ZevaIfFilling* filling() const { return fillingAdapter; }
    ZevaIfAssembly* assembly() const { return assemblyAdapter; }
    void useFilling(ZevaIfFilling* adapter) { fillingAdapter = adapter; }
    void useAssembly(ZevaIfAssembly* adapter) { assemblyAdapter = adapter; }
};

struct FillingTakeOffTest : QntTest {
    // The roof module's classes, when a test registers them: they go after the drawing.
    std::optional<testkit::RoofModuleClasses> roofModule;
    bool derivedWindowClass = false;
    CalcManagerProbe manager;
    JnDbQntCalculationManagerImp::EntityList entities, opened;
    QzArray<QzDbObjectId> ids;
    QzArray<QzQntEntityData> records;
    uint64_t all = ~uint64_t(0);

    void build(const std::string& scene) {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), "units metres\n" + scene, result), Korv::eOk) << result.error;
    }
    // Every entity of model space, open for read, as the run hands them to the calculators.
    void openAll() {
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray list = ms->entityIds();
        ms->close();
        for (int i = 0; i < list.length(); ++i) {
            KvDbEntity* e = nullptr;
            ASSERT_EQ(kvdbOpenObject(e, list[i], KvDb::kForRead), Korv::eOk);
            entities.Add(e);
            opened.Add(e);
            ids.Add(QzDbObjectId(list[i], KvDbHandle(), QzArray<KvDbHandle>()));
        }
    }
    void bindAndOpen() {
        ASSERT_EQ(manager.bindAdapters(), Korv::eOk);
        ASSERT_EQ(manager.readSettings(), Korv::eOk);
        openAll();
    }
    // The ids of the entities still in the lists.
    std::vector<KvDbObjectId> left() const {
        std::vector<KvDbObjectId> out;
        for (INT_PTR i = 0; i < ids.GetSize(); ++i) out.push_back(ids[i].getId());
        return out;
    }
    KvDbObjectId style(KvRxClass* cls, const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), cls, name, id), Korv::eOk);
        return id;
    }
    template <class Assembly>
    KvDbObjectId assembly(const wchar_t* styleName, KvRxClass* styleClass, double length, double height) {
        auto* a = new Assembly();
        EXPECT_EQ(a->setBaseline(KvGePoint3d(0, 20, 0), KvGePoint3d(length, 20, 0)), Korv::eOk);
        EXPECT_EQ(a->setHeight(height), Korv::eOk);
        if (styleName != nullptr) {
            EXPECT_EQ(a->setStyleId(style(styleClass, styleName)), Korv::eOk);
        }
        return testkit::appendToModelSpace(*db, a);
    }
    // A free door tied by an anchor to a reference `holder` (null: an anchor to nothing),
    // or without anchor when `anchored` is false.
    KvDbObjectId freeDoor(bool anchored, KvDbObjectId holder) {
        auto* door = new QelDbDoor();
        EXPECT_EQ(door->setSize(0.9, 2.0), Korv::eOk);
        const KvDbObjectId id = testkit::appendToModelSpace(*db, door);
        if (!anchored) return id;
        QelDbDoor* open = nullptr;
        EXPECT_EQ(kvdbOpenObject(open, id, KvDb::kForWrite), Korv::eOk);
        auto* anchor = new QelDbAnchorToRef();
        if (!holder.isNull()) {
            EXPECT_EQ(anchor->setReferenceId(holder), Korv::eOk);
        }
        EXPECT_EQ(open->setAnchor(anchor), Korv::eOk);
        anchor->close();
        open->close();
        return id;
    }
    const QzQntEntityData* recordOf(KvDbObjectId id) const {
        for (INT_PTR r = 0; r < records.GetSize(); ++r)
            if (records[r].entityId().getId() == id) return &records[r];
        return nullptr;
    }
    void closeOpened() {
        for (INT_PTR i = 0; i < opened.GetSize(); ++i) opened[i]->close();
        opened.RemoveAll();
    }
    void TearDown() override {
        closeOpened();
        QntTest::TearDown();
        if (derivedWindowClass) DerivedWindow::rxUninit();
    }
};

template <class Record>
const Record& quantitiesOf(const QzQntEntityData& e) {
    const auto* r = dynamic_cast<const Record*>(e.quantities());
    if (r == nullptr) throw std::logic_error("record of another class");
    return *r;
}

TEST_F(FillingTakeOffTest, TheOpeningRowOfTheSlabHouseAndAWindowOfTheSameSizeInItsPlace) {
    // The take-off house of slabs with its opening, then the same house with a window of
    // the same size at the same place, each by the standard selection.
    const std::string house = qnttest::sceneText("house-parts.scene");
    const std::string openingLine = "opening 1  4.0 0.9  1.2 1.3";
    const size_t at = house.find(openingLine);
    ASSERT_NE(at, std::string::npos);
    std::string withWindow = house;
    withWindow.replace(at, openingLine.size(), "windowstyle F\nwindow 1 4.0 0.9 1.2 1.3");

    auto rowOf = [&](const std::string& scene, QzQntEntityType type) -> std::unique_ptr<QzQntEntityData> {
        db.reset(new KvDbDatabase());
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        kvsample::SceneResult result;
        EXPECT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
        CalcManagerProbe run;
        QzArray<QzQntEntityData> rows;
        EXPECT_EQ(run.collectEntitiesByStandardSelection(rows), Korv::eOk);
        std::unique_ptr<QzQntEntityData> found;
        for (INT_PTR r = 0; r < rows.GetSize(); ++r)
            if (rows[r].type() == type) found = std::make_unique<QzQntEntityData>(rows[r]);
        EXPECT_TRUE(run.filling()->calcFromOwner()) << "back on after the run";
        return found;
    };

    const auto opening = rowOf(house, QzQntEntityType::kOpening);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->description(), stubText(8057) + L"1_Rechteck") << "numbered, with its shape";
    const auto& o = quantitiesOf<QzQntOpeningData>(*opening);
    EXPECT_NEAR(o.width, 1.20, 1e-9);
    EXPECT_NEAR(o.height, 1.30, 1e-9);
    EXPECT_NEAR(o.area, 1.56, 1e-9);
    EXPECT_NEAR(o.circumference, 5.00, 1e-9);
    EXPECT_NEAR(o.wallDepth, 0.30, 1e-9);
    EXPECT_NEAR(o.volume, 0.468, 1e-9);
    EXPECT_EQ(o.shape, 0);
    EXPECT_EQ(o.plyVolumes.GetSize() + o.plyFaceAreasA.GetSize() + o.plyFaceAreasB.GetSize(), 0)
        << "no per-ply lists with the calculation from the owner off";
    EXPECT_EQ(o.mainIds.GetSize(), 1);

    const auto window = rowOf(withWindow, QzQntEntityType::kWindow);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->description(), stubText(8055) + L"1_F") << "a window in a wall has no suffix";
    const auto& w = quantitiesOf<QzQntWindowData>(*window);
    EXPECT_NEAR(w.width, 1.20, 1e-9);
    EXPECT_NEAR(w.depth, 0.30, 1e-9);
    EXPECT_EQ(w.volume, 0.0);
    EXPECT_EQ(w.plyVolumes.GetSize() + w.plyFaceAreasA.GetSize() + w.plyFaceAreasB.GetSize(), 0);
}

TEST_F(FillingTakeOffTest, DoorDescriptionsNameTheAssemblyThatHoldsThem) {
    build("wall 0 0 10 0 0.3 2.5\ndoorstyle T\ndoor 1 3.0 0.0 1.01 2.01\n");
    const KvDbObjectId windowAssembly =
        assembly<QelDbWindowAssembly>(L"WA-Süd", QelDbWindowAssemblyStyle::desc(), 2.4, 2.2);
    const KvDbObjectId curtainWall =
        assembly<QelDbCurtainWallLayout>(L"PR-Fassade", QelDbCurtainWallLayoutStyle::desc(), 6.3, 3.1);
    const KvDbObjectId wall = [&] {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectId first = ms->entityIds()[0];
        ms->close();
        return first;
    }();
    struct Case {
        const char* name;
        KvDbObjectId door;
        CString description;
    };
    const Case cases[] = {
        {"in a window assembly", freeDoor(true, windowAssembly), stubText(8056) + CString(L"_[WA-Süd]")},
        {"in a curtain wall", freeDoor(true, curtainWall), stubText(8056) + CString(L"_[PR-Fassade]")},
        {"anchored to nothing", freeDoor(true, KvDbObjectId()), stubText(8056) + CString(L"_[]")},
        {"referring to a wall", freeDoor(true, wall), stubText(8056)},
        {"without anchor", freeDoor(false, KvDbObjectId()), stubText(8056)},
    };
    bindAndOpen();
    ASSERT_EQ(manager.calculateDoorQuantities(entities, ids, all, all, records), Korv::eOk);
    for (const Case& c : cases) {
        const QzQntEntityData* e = recordOf(c.door);
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->type(), QzQntEntityType::kDoor) << c.name;
        EXPECT_EQ(e->description(), c.description) << c.name;
    }
    // The door of the wall (its anchor's element is the wall) has no suffix either.
    ASSERT_EQ(records.GetSize(), 6);
    EXPECT_EQ(records[0].description(), stubText(8056));

    CString name = L"x";
    EXPECT_EQ(manager.getAssemblyStyleNameOfAnchor(KvDbObjectId(), name), Korv::eBadInput) << "a null anchor";
    EXPECT_TRUE(name.IsEmpty());
}

TEST_F(FillingTakeOffTest, RoofWindowsTakeTheVolumeTheyCutOutOfTheirRoof) {
    roofModule.emplace();
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &roof);
    const KvDbObjectId windowStyle = style(QelDbWindowStyle::desc(), L"Dachfenster");
    auto roofWindow = [&](double cutVolume, Korv::ErrorStatus status) {
        const KvDbObjectId id = testkit::appendToModelSpace(*db, new testkit::ZevaDbRoofWindow());
        roof.roofWindows[id] = {windowStyle, 0.66, 1.18, 0.0, false};
        roof.cutVolumes[id] = {cutVolume, status};
        return id;
    };
    const KvDbObjectId measured = roofWindow(0.153, Korv::eOk);
    const KvDbObjectId unreadableRoof = roofWindow(0.0, Korv::eBadInput);
    const KvDbObjectId withoutHostWindow = testkit::appendToModelSpace(*db, new testkit::ZevaDbRoofWindow());
    bindAndOpen();
    ASSERT_EQ(manager.calculateWindowQuantities(entities, ids, all, all, records), Korv::eOk);

    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].entityId().getId(), measured);
    EXPECT_EQ(records[0].type(), QzQntEntityType::kWindow);
    EXPECT_EQ(records[0].description(), stubText(8300));
    const auto& w = quantitiesOf<QzQntWindowData>(records[0]);
    EXPECT_NEAR(w.width, 0.66, 1e-9);
    EXPECT_NEAR(w.height, 1.18, 1e-9);
    EXPECT_NEAR(w.volume, 0.153, 1e-12) << "the roof service's cut volume";
    EXPECT_EQ(w.objectId, measured) << "the record is the roof window's, not its host window's";
    EXPECT_EQ(left(), (std::vector<KvDbObjectId>{unreadableRoof, withoutHostWindow}));
}

TEST_F(FillingTakeOffTest, WithoutTheRoofModuleRoofWindowsAreLeftInTheLists) {
    roofModule.emplace();
    const KvDbObjectId id = testkit::appendToModelSpace(*db, new testkit::ZevaDbRoofWindow());
    bindAndOpen();
    ASSERT_EQ(manager.calculateWindowQuantities(entities, ids, all, all, records), Korv::eOk);
    EXPECT_EQ(records.GetSize(), 0);
    EXPECT_EQ(left(), std::vector<KvDbObjectId>{id});
}

TEST_F(FillingTakeOffTest, AnAdapterFaultLeavesTheObjectAndTheCalculationFromTheOwnerOn) {
    // Two windows, the first failing; and a roof window whose host window fails.
    build("wall 0 0 10 0 0.3 2.5\nwindowstyle F\nwindow 1 1.0 0.9 1.2 1.3\nwindow 1 6.0 0.9 1.2 1.3\n");
    roofModule.emplace();
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> withRoof(L"ZevaDbVarsRoof", &roof);
    const KvDbObjectId roofWindow = testkit::appendToModelSpace(*db, new testkit::ZevaDbRoofWindow());
    roof.roofWindows[roofWindow] = {style(QelDbWindowStyle::desc(), L"Dachfenster"), 0.66, 1.18, 0.0, false};
    bindAndOpen();
    // Model space: the wall, the two windows, the roof window.
    ASSERT_EQ(ids.GetSize(), 4);
    const KvDbObjectId failing = ids[1].getId(), second = ids[2].getId();
    FaultyFilling faulty;
    faulty.throwsFor = [&](const KvDbObject* o) { return o->objectId() == failing || o->objectId().isNull(); };
    manager.useFilling(&faulty);
    ASSERT_EQ(manager.calculateWindowQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 1);
    EXPECT_EQ(records[0].entityId().getId(), second);
    EXPECT_EQ(left(), (std::vector<KvDbObjectId>{opened[0]->objectId(), failing, roofWindow}));
    EXPECT_EQ(entities[1]->objectId(), failing) << "the entity list stays parallel";
    EXPECT_TRUE(faulty.calcFromOwner());

    FaultyAssembly faultyAssembly;
    const KvDbObjectId windowAssembly = assembly<QelDbWindowAssembly>(nullptr, nullptr, 2.4, 2.2);
    KvDbEntity* open = nullptr;
    ASSERT_EQ(kvdbOpenObject(open, windowAssembly, KvDb::kForRead), Korv::eOk);
    opened.Add(open);
    entities.Add(open);
    ids.Add(QzDbObjectId(windowAssembly, KvDbHandle(), QzArray<KvDbHandle>()));
    manager.useAssembly(&faultyAssembly);
    uint64_t further = ~uint64_t(0);
    ASSERT_EQ(manager.calculateWindowAssemblyQuantities(entities, ids, all, all, further, further, records), Korv::eOk);
    EXPECT_EQ(records.GetSize(), 1);
    EXPECT_EQ(left().back(), windowAssembly);
    EXPECT_TRUE(faultyAssembly.calcFromOwner());
    EXPECT_TRUE(faulty.calcFromOwner());
}

TEST_F(FillingTakeOffTest, AssembliesAndCurtainWallsOfExactlyTheirClasses) {
    const KvDbObjectId curtainWall =
        assembly<QelDbCurtainWallLayout>(L"PR-Fassade", QelDbCurtainWallLayoutStyle::desc(), 6.3, 3.1);
    const KvDbObjectId windowAssembly =
        assembly<QelDbWindowAssembly>(L"WA-Süd", QelDbWindowAssemblyStyle::desc(), 2.4, 2.2);
    const KvDbObjectId unit = assembly<QelDbCurtainWallUnit>(nullptr, nullptr, 1.2, 2.2);
    DerivedWindow::rxInit();
    derivedWindowClass = true;
    kvrxBuildClassHierarchy();
    auto* derived = new DerivedWindow();
    EXPECT_EQ(derived->setSize(1.0, 1.0), Korv::eOk);
    const KvDbObjectId derivedId = testkit::appendToModelSpace(*db, derived);
    bindAndOpen();

    // A curtain wall with only the length bit: the length as its width, nothing else.
    uint64_t lengthOnly = 0x200, further = ~uint64_t(0);
    ASSERT_EQ(manager.calculateCurtainWallQuantities(entities, ids, lengthOnly, lengthOnly, records), Korv::eOk);
    ASSERT_EQ(manager.calculateWindowAssemblyQuantities(entities, ids, all, all, further, further, records), Korv::eOk);
    ASSERT_EQ(manager.calculateCurtainWallUnitQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(manager.calculateWindowQuantities(entities, ids, all, all, records), Korv::eOk);
    ASSERT_EQ(records.GetSize(), 3);

    const QzQntEntityData* c = recordOf(curtainWall);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type(), QzQntEntityType::kCurtainWall);
    EXPECT_EQ(c->description(), stubText(8142));
    const auto& cw = quantitiesOf<QzQntCurtainWallData>(*c);
    EXPECT_NEAR(cw.width, 6.30, 1e-9);
    EXPECT_EQ(cw.area + cw.height + cw.circumference, 0.0);
    EXPECT_EQ(CString(cw.styleName), CString(L"PR-Fassade"));

    const QzQntEntityData* a = recordOf(windowAssembly);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type(), QzQntEntityType::kWindowAssembly);
    EXPECT_EQ(a->description(), stubText(8143));
    const auto& wa = quantitiesOf<QzQntWindowAssemblyData>(*a);
    EXPECT_NEAR(wa.width, 2.4, 1e-9);
    EXPECT_GT(wa.area, 0.0);
    EXPECT_EQ(wa.volumes.GetSize() + wa.intersectionAreasA.GetSize() + wa.intersectionAreasB.GetSize(), 0)
        << "the take-off measures assemblies without their wall";
    EXPECT_TRUE(manager.assembly()->calcFromOwner());
    EXPECT_TRUE(manager.filling()->calcFromOwner());

    const QzQntEntityData* u = recordOf(unit);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->type(), QzQntEntityType::kCurtainWallUnit);
    EXPECT_EQ(u->description(), stubText(8140));
    EXPECT_NE(dynamic_cast<const QzQntCurtainWallUnitData*>(u->quantities()), nullptr);

    EXPECT_EQ(left(), std::vector<KvDbObjectId>{derivedId}) << "a derived window is not taken";
}

} // namespace
