// Display properties with height lines and their own cut plane (mass elements and roof slabs):
// their record and its earlier levels, scaling, copying and the extended data that overrides the
// elevation-from-slab switch.
#include <algorithm>
#include <any>
#include <functional>
#include <memory>

#include "PrioritiesTestUtil.h"
#include "ZevaBaseDb/QzDbDisplayServices.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaBaseDb/QelVoDRecordFiller.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaPrioritiesDb/ZevaPrioritiesClasses.h"
#include "kvdb/KvDbDictionary.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelScaleInfo.h"

struct HeightLinePropsTest : PrioritiesTest {
    // The record of `props` after the host's own data: version, level and the values.
    static TapeFiler recordOf(const ZevaDbDispPropsMassElemPlanX& props) {
        TapeFiler tape(KvDb::kFileFiler);
        EXPECT_EQ(props.dwgOutFields(&tape), Korv::eOk);
        return tape;
    }
    static void setValues(ZevaDbDispPropsMassElemPlanX& props) {
        props.setFirstHeightLine(1.5);
        props.setSecondHeightLine(2.5);
        props.setCutPlaneHeight(3.5);
        props.setOverrideConfigCutPlane(false);
        props.setElevationFromSlab(true);
    }
};

namespace {
// The seven items behind the host's data: 80, level, first, second, cut, override, from slab.
constexpr size_t kOwnItems = 7;
} // namespace

TEST_F(HeightLinePropsTest, RecordKeepsEveryValueAndEarlierLevelsReadWithTheirComponents) {
    ZevaDbDispPropsMassElemPlanX written;
    ASSERT_EQ(written.setToStandard(db.get()), Korv::eOk);
    setValues(written);
    {
        TapeFiler tape = recordOf(written);
        ZevaDbDispPropsMassElemPlanX back;
        ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
        EXPECT_EQ(back.firstHeightLine(), 1.5);
        EXPECT_EQ(back.secondHeightLine(), 2.5);
        EXPECT_EQ(back.cutPlaneHeight(), 3.5);
        EXPECT_FALSE(back.overrideConfigCutPlane());
        EXPECT_TRUE(back.elevationFromSlab());
        EXPECT_EQ(back.numComponents(), 5);
        EXPECT_TRUE(tape.tape.empty());
    }

    // Records as earlier levels and versions filed them, edited from the current one.
    struct Case {
        const char* what;
        std::function<void(std::deque<std::any>&, size_t head)> edit;
        Korv::ErrorStatus status;
        bool cutFromRecord;
        bool fromSlab;
    };
    const Case cases[] = {
        {"level 1: height lines only",
         [](std::deque<std::any>& t, size_t head) {
             t[head + 1] = Korv::Int16(1);
             t.erase(t.begin() + head + 4, t.end());
         },
         Korv::eOk, false, false},
        {"level 2: no elevation-from-slab switch",
         [](std::deque<std::any>& t, size_t head) {
             t[head + 1] = Korv::Int16(2);
             t.pop_back();
         },
         Korv::eOk, true, false},
        {"version 25 carries a legacy bool",
         [](std::deque<std::any>& t, size_t head) {
             t[head] = Korv::Int16(25);
             t.insert(t.begin() + head + 1, std::any(true));
         },
         Korv::eOk, true, true},
        {"version 81 is refused", [](std::deque<std::any>& t, size_t head) { t[head] = Korv::Int16(81); },
         Korv::ErrorStatus(301), false, false},
        {"level 4 is refused", [](std::deque<std::any>& t, size_t head) { t[head + 1] = Korv::Int16(4); },
         Korv::ErrorStatus(301), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZevaDbDispPropsMassElemPlanX twoComponents;
        setValues(twoComponents);
        for (int i = 0; i < 2; ++i) ASSERT_EQ(twoComponents.appendComponent(new QelDispCompEnt), Korv::eOk);
        TapeFiler tape = recordOf(twoComponents);
        c.edit(tape.tape, tape.tape.size() - kOwnItems);
        ZevaDbDispPropsMassElemPlanX back;
        ASSERT_EQ(back.dwgInFields(&tape), c.status);
        if (c.status != Korv::eOk) {
            EXPECT_EQ(back.firstHeightLine(), 1.0);
            EXPECT_EQ(back.cutPlaneHeight(), 20.0);
            continue;
        }
        EXPECT_EQ(back.firstHeightLine(), 1.5);
        EXPECT_EQ(back.secondHeightLine(), 2.5);
        EXPECT_EQ(back.cutPlaneHeight(), c.cutFromRecord ? 3.5 : 20.0);
        EXPECT_EQ(back.overrideConfigCutPlane(), !c.cutFromRecord);
        EXPECT_EQ(back.elevationFromSlab(), c.fromSlab);
        if (c.cutFromRecord) {
            EXPECT_EQ(back.numComponents(), 2);
            continue;
        }
        // The cut-plane components did not exist at level 1: added behind the height lines.
        ASSERT_EQ(back.numComponents(), 5);
        const QelDispCompEnt* cut = back.cutPlaneProps();
        ASSERT_NE(cut, nullptr);
        EXPECT_FALSE(cut->isVisible());
        EXPECT_EQ(cut->colorIndex(), 0);
        EXPECT_TRUE(cut->isByMaterial());
        EXPECT_TRUE(cut->isHatchByMaterial());
        for (const QelDispCompEnt* side : {back.aboveCutPlaneProps(), back.belowCutPlaneProps()}) {
            ASSERT_NE(side, nullptr);
            EXPECT_TRUE(side->isVisible());
            EXPECT_EQ(side->colorIndex(), 0);
            EXPECT_FALSE(side->isByMaterial());
            EXPECT_TRUE(side->isHatchByMaterial());
        }
    }
}

TEST_F(HeightLinePropsTest, StandardHidesTheCutPlaneAndScalingAndCopyingCarryTheValues) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    ZevaDbDispPropsMassElemPlanX props;
    ASSERT_EQ(props.setToStandard(db.get()), Korv::eOk);
    ASSERT_NE(props.cutPlaneProps(), nullptr);
    EXPECT_FALSE(props.cutPlaneProps()->isVisible());
    EXPECT_TRUE(props.cutPlaneProps()->isByMaterial());
    EXPECT_TRUE(props.cutPlaneProps()->isHatchByMaterial());

    // Database defaults complete an empty list only.
    ZevaDbDispPropsMassElemPlanX fresh;
    ZevaDbDispPropsRoofSlabPlan freshSlab;
    ASSERT_EQ(fresh.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(freshSlab.subSetDatabaseDefaults(db.get()), Korv::eOk);
    EXPECT_EQ(fresh.numComponents(), 5);
    EXPECT_EQ(freshSlab.numComponents(), 2);
    ASSERT_EQ(props.subSetDatabaseDefaults(db.get()), Korv::eOk);
    EXPECT_EQ(props.numComponents(), 5);

    // Doubled by a scaling of the objects on top of a unit change that keeps the units.
    QelScaleInfo twice(db.get(), 6, 6);
    twice.setTransform(KvGeMatrix3d::scaling(2.0));
    ASSERT_EQ(props.scaleBy(twice), Korv::eOk);
    EXPECT_DOUBLE_EQ(props.firstHeightLine(), 2.0);
    EXPECT_DOUBLE_EQ(props.secondHeightLine(), 4.0);
    EXPECT_DOUBLE_EQ(props.cutPlaneHeight(), 2.8);
    EXPECT_TRUE(props.overrideConfigCutPlane());

    ZevaDbDispPropsMassElemPlanX copy;
    EXPECT_EQ(copy.copyFrom(nullptr), Korv::eBadInput);
    ZevaDbDispPropsRoofSlabPlan otherClass;
    EXPECT_EQ(copy.copyFrom(&otherClass), Korv::eWrongClass);
    props.setElevationFromSlab(true);
    ASSERT_EQ(copy.copyFrom(&props), Korv::eOk);
    EXPECT_DOUBLE_EQ(copy.cutPlaneHeight(), 2.8);
    EXPECT_TRUE(copy.elevationFromSlab());
    EXPECT_EQ(copy.numComponents(), 5);
}

TEST_F(HeightLinePropsTest, ExtendedDataOverridesTheFiledElevationFromSlabSwitch) {
    auto* props = new ZevaDbDispPropsRoofSlabPlan;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(nod->setAt(L"HEIGHT_LINE_PROPS", props), Korv::eOk);
    nod->close();
    // Without the xrecord: the filler's status, the switch as filed.
    props->setElevationFromSlab(true);
    EXPECT_NE(props->readExtendedData(), Korv::eOk);
    EXPECT_TRUE(props->elevationFromSlab());

    for (bool stored : {true, false}) {
        QelVoDRecordFiller out(L"QEL_TrelvoEXTENSION_EXTENDED_DATA1", true, 1);
        out.writeBool(stored);
        ASSERT_EQ(out.writeDataToObj(props), Korv::eOk);
        props->setElevationFromSlab(!stored);
        EXPECT_EQ(props->readExtendedData(), Korv::eOk);
        EXPECT_EQ(props->elevationFromSlab(), stored);
    }
    props->close();
}

TEST_F(HeightLinePropsTest, OwnComponentsAreListedByNameAndTheHeightLinesOnlyWithTheRoofModule) {
    ZevaDbDispPropsMassElemPlanX mass;
    ASSERT_EQ(mass.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(mass.numComponents(), 5);
    // The own components the listing shows, in order, by their index in the list.
    auto ownListed = [](const QelDbDispProps& props) {
        std::vector<std::wstring> names;
        std::vector<QelDispComp*> comps;
        props.getDisplayComponents(names, comps);
        std::vector<int> own;
        for (size_t i = 0; i < comps.size(); ++i)
            for (int k = 0; k < props.numComponents(); ++k)
                if (comps[i] == props.componentAt(k)) {
                    own.push_back(k);
                    EXPECT_FALSE(names[i].empty()) << k;
                }
        return own;
    };
    EXPECT_EQ(ownListed(mass), (std::vector<int>{2, 3, 4})) << "without the roof module";
    ZevaDbDispPropsRoofSlabPlan slab;
    ASSERT_EQ(slab.subSetDatabaseDefaults(db.get()), Korv::eOk);
    EXPECT_EQ(ownListed(slab), (std::vector<int>{0, 1})) << "roof slabs list their height lines always";
    {
        testkit::RoofDouble roof;
        testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &roof);
        EXPECT_EQ(ownListed(mass), (std::vector<int>{0, 1, 2, 3, 4}));
    }
    ASSERT_EQ(mass.removeComponentAt(4), Korv::eOk);
    EXPECT_TRUE(ownListed(mass).empty()) << "a list of four is not the class's own";
    EXPECT_EQ(mass.cutPlaneProps(), nullptr);
}

TEST_F(HeightLinePropsTest, RoofPropertiesAreMadeWithoutADrawingAndKeepTheirElevationsAndSecondLine) {
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    std::unique_ptr<ZevaDbDispPropsRoof> made(ZevaDbDispPropsRoof::cast(ZevaDbDispPropsRoof::pseudoConstructor()));
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ASSERT_NE(made, nullptr) << "no drawing is needed to make one";
    EXPECT_EQ(made->cutPlaneElevation(), 1.0);
    EXPECT_EQ(made->secondCutPlaneElevation(), 2.0);
    ASSERT_NE(made->secondHeightLineProps(), nullptr);

    ASSERT_EQ(db->setInsunits(6), Korv::eOk); // metres
    ZevaDbDispPropsRoof roof;
    ASSERT_EQ(roof.subSetDatabaseDefaults(db.get()), Korv::eOk);
    ASSERT_EQ(roof.setToStandard(db.get()), Korv::eOk);
    EXPECT_NEAR(roof.cutPlaneElevation(), 1.0, 1e-9);
    EXPECT_NEAR(roof.secondCutPlaneElevation(), 2.0, 1e-9);
    ASSERT_NE(roof.heightLineProps(), nullptr) << "the host's height-line component";
    ZevaIfPriorities* service = queryIfPriorities();
    EXPECT_EQ(service->heightLineProps(&roof, true), roof.heightLineProps());
    EXPECT_EQ(service->heightLineProps(&roof, false), roof.secondHeightLineProps());
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    roof.getDisplayComponents(names, comps);
    ASSERT_GE(comps.size(), 2u);
    EXPECT_EQ(comps[comps.size() - 2], roof.heightLineProps());
    EXPECT_EQ(comps.back(), roof.secondHeightLineProps());
    EXPECT_EQ(std::count(comps.begin(), comps.end(), roof.heightLineProps()), 1) << "listed once";

    roof.setCutPlaneElevation(1.25);
    roof.setSecondCutPlaneElevation(2.5);
    roof.setElevationFromSlab(true);
    ASSERT_EQ(roof.secondHeightLineProps()->setColorIndex(5), Korv::eOk);
    const struct {
        const char* what;
        short level;
        Korv::ErrorStatus status;
        bool fromSlab;
    } cases[] = {{"current", 2, Korv::eOk, true},
                 {"level 1: no switch", 1, Korv::eOk, false},
                 {"level 3 is refused", 3, Korv::ErrorStatus(301), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TapeFiler tape(KvDb::kFileFiler);
        ASSERT_EQ(roof.dwgOutFields(&tape), Korv::eOk);
        TapeFiler head(KvDb::kFileFiler);
        ASSERT_EQ(static_cast<const QelDbDispPropsRoof&>(roof).QelDbDispPropsRoof::dwgOutFields(&head), Korv::eOk);
        tape.tape[head.tape.size() + 1] = Korv::Int16(c.level);
        if (c.level < 2) tape.tape.pop_back();
        ZevaDbDispPropsRoof back;
        ASSERT_EQ(back.dwgInFields(&tape), c.status);
        EXPECT_EQ(back.cutPlaneElevation(), c.status == Korv::eOk ? 1.25 : 1.0);
        EXPECT_EQ(back.elevationFromSlab(), c.fromSlab);
        EXPECT_EQ(back.secondHeightLineProps()->colorIndex(), c.status == Korv::eOk ? 5 : 256);
    }

    QelScaleInfo twice(db.get(), 6, 6);
    twice.setTransform(KvGeMatrix3d::scaling(2.0));
    ASSERT_EQ(roof.scaleBy(twice), Korv::eOk);
    EXPECT_EQ(roof.cutPlaneElevation(), 2.5);
    EXPECT_EQ(roof.secondCutPlaneElevation(), 5.0);
    ZevaDbDispPropsRoof copy;
    ZevaDbDispPropsMassElemPlanX other;
    EXPECT_EQ(copy.copyFrom(&other), Korv::eBadInput);
    ASSERT_EQ(copy.copyFrom(&roof), Korv::eOk);
    EXPECT_EQ(copy.secondCutPlaneElevation(), 5.0);
    EXPECT_TRUE(copy.elevationFromSlab());
    EXPECT_EQ(copy.secondHeightLineProps()->colorIndex(), 5);
}

namespace {
using Family = QelDbDispPropsSlabPlan::Family;

// The host slab-plan components as the roof-slab reset leaves them.
void expectRoofSlabStandard(const ZevaDbDispPropsRoofSlabPlan& props) {
    for (int i = 0; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i) {
        SCOPED_TRACE(i);
        const QelDispCompEnt* part = props.familyComponent(QelDbDispPropsSlabPlan::kParts, i);
        ASSERT_NE(part, nullptr);
        EXPECT_FALSE(part->isVisible());
        EXPECT_EQ(part->isHatchByMaterial(), i == 0);
        for (Family f : {QelDbDispPropsSlabPlan::kHatches, QelDbDispPropsSlabPlan::kEdges})
            EXPECT_TRUE(props.familyComponent(f, i)->isVisible());
    }
    EXPECT_EQ(props.familyComponent(QelDbDispPropsSlabPlan::kParts, 21), nullptr);
    EXPECT_EQ(props.familyComponent(QelDbDispPropsSlabPlan::kParts, -1), nullptr);
    for (const QelDispCompEnt* side : {props.aboveCutPlaneComponent(), props.belowCutPlaneComponent()}) {
        ASSERT_NE(side, nullptr);
        EXPECT_TRUE(side->isVisible());
        EXPECT_FALSE(side->isByMaterial());
        EXPECT_TRUE(side->isHatchByMaterial());
    }
}
} // namespace

TEST_F(HeightLinePropsTest, RoofSlabStandardSetsTheHostSlabPlanComponentsAndTheServiceHandsOutItsCutSides) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    ZevaDbDispPropsRoofSlabPlan props;
    // The reset starts from components that were all shown.
    for (int i = 0; i <= QelDbDispPropsSlabPlan::kMaxFamilyIndex; ++i)
        EXPECT_TRUE(props.familyComponent(QelDbDispPropsSlabPlan::kParts, i)->isVisible());
    (void)props.familyComponent(QelDbDispPropsSlabPlan::kHatches, 0)->setIsVisible(false);
    ASSERT_EQ(props.setToStandard(db.get()), Korv::eOk);
    EXPECT_EQ(props.numComponents(), 2);
    EXPECT_EQ(props.firstHeightLine(), 1.0);
    expectRoofSlabStandard(props);

    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    const QelDbDispProps& asConst = props;
    EXPECT_EQ(service->aboveCutPlaneProps(&props), props.aboveCutPlaneComponent());
    EXPECT_EQ(service->aboveCutPlaneProps(&asConst), props.aboveCutPlaneComponent());
    EXPECT_EQ(service->belowCutPlaneProps(&props), props.belowCutPlaneComponent());
    EXPECT_EQ(service->belowCutPlaneProps(&asConst), props.belowCutPlaneComponent());
    EXPECT_NE(props.aboveCutPlaneComponent(), props.belowCutPlaneComponent());
    EXPECT_EQ(service->cutPlaneProps(&props), nullptr);

    // The host's components are listed behind the height lines; a copy carries them.
    std::vector<std::wstring> names;
    std::vector<QelDispComp*> comps;
    props.getDisplayComponents(names, comps);
    EXPECT_NE(std::find(comps.begin(), comps.end(), props.aboveCutPlaneComponent()), comps.end());
    EXPECT_NE(std::find(comps.begin(), comps.end(), props.familyComponent(QelDbDispPropsSlabPlan::kEdges, 20)),
              comps.end());
    ZevaDbDispPropsRoofSlabPlan copy;
    ASSERT_EQ(copy.copyFrom(&props), Korv::eOk);
    expectRoofSlabStandard(copy);
}

TEST_F(HeightLinePropsTest, RoofSlabPropsReadBackFromASavedDrawingAndOlderRecordsKeepTheHostDefaults) {
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);
    auto* props = new ZevaDbDispPropsRoofSlabPlan;
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(nod->setAt(L"ROOF_SLAB_PROPS", props, id), Korv::eOk);
    nod->close();
    ASSERT_EQ(props->setToStandard(db.get()), Korv::eOk);
    props->setFirstHeightLine(1.5);
    ASSERT_EQ(props->aboveCutPlaneComponent()->setColorIndex(3), Korv::eOk);
    ASSERT_EQ(props->belowCutPlaneComponent()->setLineWeight(50), Korv::eOk);
    auto* hatch = QelDispCompHatch::cast(props->familyComponent(QelDbDispPropsSlabPlan::kHatches, 7));
    ASSERT_NE(hatch, nullptr);
    ASSERT_EQ(hatch->setPatternName(L"ANSI31"), Korv::eOk);
    props->close();
    const KvDbHandle handle = id.handle();

    saveAndReopen("roofslabprops.dwg");
    KvDbObjectId reopened;
    ASSERT_EQ(db->getKvDbObjectId(reopened, false, handle), Korv::eOk);
    ZevaDbDispPropsRoofSlabPlan* back = nullptr;
    ASSERT_EQ(ZevaDbDispPropsRoofSlabPlan::open(back, reopened, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(back->firstHeightLine(), 1.5);
    EXPECT_EQ(back->numComponents(), 2);
    expectRoofSlabStandard(*back);
    EXPECT_EQ(back->aboveCutPlaneComponent()->colorIndex(), 3);
    EXPECT_EQ(back->belowCutPlaneComponent()->lineWeight(), 50);
    const auto* hatchBack = QelDispCompHatch::cast(back->familyComponent(QelDbDispPropsSlabPlan::kHatches, 7));
    ASSERT_NE(hatchBack, nullptr);
    EXPECT_EQ(hatchBack->patternName(), L"ANSI31");
    ZevaIfPriorities* service = queryIfPriorities();
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->aboveCutPlaneProps(static_cast<const QelDbDispProps*>(back)), back->aboveCutPlaneComponent());

    // The same record as the host filed it before the slab plan had components of its own (base
    // version 2, nothing between the representation and the module's values), and damaged.
    TapeFiler current(KvDb::kFileFiler);
    ASSERT_EQ(back->dwgOutFields(&current), Korv::eOk);
    back->close();
    TapeFiler bare(KvDb::kFileFiler);
    {
        QelDbDispProps plain;
        ASSERT_EQ(plain.dwgOutFields(&bare), Korv::eOk);
    }
    const size_t version = bare.tape.size() - 4;                     // version, two empty lists, representation
    ASSERT_EQ(std::any_cast<Korv::Int16>(current.tape[version]), 4); // since mass elements file their plan pair
    size_t list = version;
    while (list < current.tape.size() && current.tape[list].type() != typeid(KvDbSoftPointerId)) ++list;
    ++list;
    ASSERT_LT(list, current.tape.size() - kOwnItems);
    struct Case {
        const char* what;
        std::function<void(std::deque<std::any>&)> edit;
        Korv::ErrorStatus status;
    };
    const Case cases[] = {
        {"base version 2 without the host components",
         [&](std::deque<std::any>& t) {
             t[version] = Korv::Int16(2);
             t.erase(t.begin() + static_cast<std::ptrdiff_t>(list), t.end() - kOwnItems);
         },
         Korv::eOk},
        {"a damaged host list", [&](std::deque<std::any>& t) { t[list] = std::any_cast<Korv::Int32>(t[list]) + 1; },
         Korv::eFileCorrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TapeFiler tape(KvDb::kFileFiler);
        tape.tape = current.tape;
        c.edit(tape.tape);
        ZevaDbDispPropsRoofSlabPlan old;
        const Korv::ErrorStatus status = old.dwgInFields(&tape);
        if (c.status == Korv::eOk) {
            ASSERT_EQ(status, Korv::eOk);
        } else {
            EXPECT_NE(status, Korv::eOk);
        }
        // Host components stay the constructor's: shown, by layer.
        EXPECT_TRUE(old.familyComponent(QelDbDispPropsSlabPlan::kParts, 5)->isVisible());
        EXPECT_EQ(old.aboveCutPlaneComponent()->colorIndex(), 256);
        if (c.status != Korv::eOk) continue;
        EXPECT_EQ(old.firstHeightLine(), 1.5);
        EXPECT_EQ(old.numComponents(), 2);
        EXPECT_TRUE(tape.tape.empty());
    }
}
