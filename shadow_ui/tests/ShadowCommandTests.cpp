// The shadow command: the model scale of the drawing unit, the ways out before anything is
// computed, and a box's shadow from the dialog through the selection to the numbered block.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <stdexcept>

#include "ShadowUiTestUtil.h"
#include "ZevaShadowUi/JnUiCmdShadow.h"
#include "ZevaBaseUi/QzUiSaveDlg.h"
#include "ZevaShadowDb/JnDbShadowStyleManager.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "ZevaShadowUi/JnUiShadowDialog.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbEntities.h"
#include "qelbase/QelDict.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelResMgr.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelarch/QelDbStair.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelWallSection.h"
#include "qelprofile/QelGeRing.h"
#include "qelarch/QelDoorDisplay.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelStreamKorv.h"
#include "qelbase/QelUnit.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"
#include "volumod/Body.h"

namespace {

// The drawing's block definitions that are no layout, with their hatch count and area.
struct Blocks {
    int count = 0, hatches = 0;
    double area = 0;
    std::wstring lastName;
};

Blocks blocksOf(KvDbDatabase* db) {
    Blocks out;
    KvDbBlockTable* table = nullptr;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return out;
    KvDbSymbolTableIterator* it = nullptr;
    if (table->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbObjectId id;
            KvDbBlockTableRecord* block = nullptr;
            if (it->getRecordId(id) != Korv::eOk || kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) continue;
            if (!block->isLayout()) {
                ++out.count;
                std::wstring name;
                (void)block->getName(name);
                out.lastName = name;
                for (const KvDbObjectId& e : block->entityIds()) {
                    KvDbHatch* hatch = nullptr;
                    if (kvdbOpenObject(hatch, e, KvDb::kForRead) != Korv::eOk) continue;
                    ++out.hatches;
                    // Shoelace area of each loop (the shadow's loops have straight edges).
                    for (int i = 0; i < hatch->numLoops(); ++i) {
                        int type = 0;
                        KvArray<KvGePoint2d> v;
                        KvArray<double> bulges;
                        (void)hatch->getLoopAt(i, type, v, bulges);
                        double twice = 0;
                        for (int k = 0; k + 1 < v.length(); ++k) twice += v[k].x * v[k + 1].y - v[k + 1].x * v[k].y;
                        out.area += std::fabs(twice) / 2;
                    }
                    hatch->close();
                }
            }
            block->close();
        }
        delete it;
    }
    table->close();
    return out;
}

} // namespace

struct ShadowCommandTest : ShadowUiTest {
    void SetUp() override {
        ShadowUiTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        auto* solid = new KvDb3dSolid;
        ASSERT_EQ(solid->setBody(Volumod::Body::box({12, 3, 0}, {1.5, 2.5, 3})), Korv::eOk);
        testkit::addEntity(db.get(), solid);
    }
    // The dialog answered with a distant light towards (0, -1, z) (z 1 unless said), or cancelled; the style's
    // glass switch is set to `glassTransparent` and, when that changes it, stored.
    // `towardsX` and `towardsY` give another direction on the ground.
    void answerDialog(bool ok, bool glassTransparent = false, const wchar_t* towardsZ = L"1",
                      std::wstring towardsX = L"0", std::wstring towardsY = L"-1") {
        ui().expectDialog({L"ZevaShadowUi", 1000},
                          [this, ok, glassTransparent, towardsZ, towardsX, towardsY](kvui::DialogDriver& d) {
                              if (!ok) {
                                  d.cancel();
                                  return;
                              }
                              d.setText(JnUiShadowDialog::kPositionX, towardsX);
                              d.setText(JnUiShadowDialog::kPositionY, towardsY);
                              d.setText(JnUiShadowDialog::kPositionZ, towardsZ);
                              if (glassTransparent != mGlassStored) {
                                  d.setCheck(JnUiShadowDialog::kGlass, glassTransparent);
                                  ui().expectMessageBox(IDYES); // stored into the style
                                  mGlassStored = glassTransparent;
                              }
                              d.ok();
                          });
    }
    // The representation that draws the class (windows unless said) in the model set.
    KvDbObjectId modelRep(KvRxClass* objectClass = QelDbWindow::desc()) {
        const KvDbObjectId setId = QelDispRepManager::displaySetFor(db.get(), KvGeVector3d(-1, -1, 1).normal());
        KvDbObjectPointer<QelDbDispRepSet> set(setId, KvDb::kForRead);
        return set.object() != nullptr ? set->dispRepFor(objectClass) : KvDbObjectId();
    }
    KvDbObjectId windowModelRep() { return modelRep(); }
    static bool glassShown(KvDbObjectId propsId) {
        KvDbObjectPointer<QelDbDispProps> props(propsId, KvDb::kForRead);
        const QelDispComp* glass = props.object() != nullptr ? props->findComponent(L"Glass") : nullptr;
        return glass != nullptr && glass->isVisible();
    }
    static void showGlass(KvDbObjectId propsId, bool shown) {
        KvDbObjectPointer<QelDbDispProps> props(propsId, KvDb::kForWrite);
        ASSERT_TRUE(props.object());
        ASSERT_EQ(props->findComponent(L"Glass")->setIsVisible(shown), Korv::eOk);
    }
    // A free-standing window of 1 x 1.5 at x, with frame, sash and glass.
    KvDbObjectId window(double x) {
        if (mWindowStyle.isNull()) {
            EXPECT_EQ(QelDbStyle::create(db.get(), QelDbWindowStyle::desc(), L"Fenster", mWindowStyle), Korv::eOk);
            KvDbObjectPointer<QelDbWindowStyle> style(mWindowStyle, KvDb::kForWrite);
            EXPECT_EQ(style->setFrameWidth(0.1), Korv::eOk);
            EXPECT_EQ(style->setFrameDepth(0.2), Korv::eOk);
            EXPECT_EQ(style->setSashWidth(0.05), Korv::eOk);
        }
        auto* w = new QelDbWindow;
        EXPECT_EQ(w->setSize(1.0, 1.5), Korv::eOk);
        EXPECT_EQ(w->setStyleId(mWindowStyle), Korv::eOk);
        EXPECT_EQ(w->setLocation(KvGePoint3d(x, 0, 0)), Korv::eOk);
        return testkit::addEntity(db.get(), w);
    }
    // A free-standing door of 1 x 2 at x, with frame, leaf and glass.
    KvDbObjectId door(double x) {
        if (mDoorStyle.isNull()) {
            EXPECT_EQ(QelDbStyle::create(db.get(), QelDbDoorStyle::desc(), L"Tuer", mDoorStyle), Korv::eOk);
            KvDbObjectPointer<QelDbDoorStyle> style(mDoorStyle, KvDb::kForWrite);
            EXPECT_EQ(style->setFrameWidth(0.1), Korv::eOk);
            EXPECT_EQ(style->setFrameDepth(0.2), Korv::eOk);
            EXPECT_EQ(style->setSashWidth(0.15), Korv::eOk);
        }
        auto* d = new QelDbDoor;
        EXPECT_EQ(d->setSize(1.0, 2.0), Korv::eOk);
        EXPECT_EQ(d->setStyleId(mDoorStyle), Korv::eOk);
        EXPECT_EQ(d->setLocation(KvGePoint3d(x, 0, 0)), Korv::eOk);
        return testkit::addEntity(db.get(), d);
    }
    // A free-standing door/window assembly of 1 x 1.5 at x, 0.1 deep.
    KvDbObjectId assembly(double x) {
        auto* a = new QelDbWindowAssembly;
        EXPECT_EQ(a->setBaseline(KvGePoint3d(x, 0, 0), KvGePoint3d(x + 1, 0, 0)), Korv::eOk);
        EXPECT_EQ(a->setDepth(0.1), Korv::eOk);
        EXPECT_EQ(a->setHeight(1.5), Korv::eOk);
        return testkit::addEntity(db.get(), a);
    }
    // The dialog answered with a point light at `at`, the ground plane on or off; the changed
    // light kind is not stored into the style, a ground plane switched off is (No would run
    // with the style as it was at opening).
    void answerPointLight(const KvGePoint3d& at, bool ground = true) {
        ui().expectDialog({L"ZevaShadowUi", 1000}, [at, ground](kvui::DialogDriver& d) {
            d.select(JnUiShadowDialog::kLightKind, 1);
            d.setText(JnUiShadowDialog::kPositionX, kv::fromUtf8(std::to_string(at.x)));
            d.setText(JnUiShadowDialog::kPositionY, kv::fromUtf8(std::to_string(at.y)));
            d.setText(JnUiShadowDialog::kPositionZ, kv::fromUtf8(std::to_string(at.z)));
            if (!ground) d.setCheck(JnUiShadowDialog::kGroundPlane, false);
            d.ok();
        });
        ui().expectMessageBox(ground ? IDNO : IDYES); // "Der Stil wurde geändert. Änderungen speichern?"
    }
    KvDbObjectId mWindowStyle, mDoorStyle;
    bool mGlassStored = false; // the style's glass switch as the dialog last stored it
};

TEST_F(ShadowCommandTest, TheModelScaleIsTenTimesTheUnitsPerMetre) {
    const std::pair<int, double> cases[] = {{QelUnit::kMeter, 10},
                                            {QelUnit::kDecimeter, 100},
                                            {QelUnit::kCentimeter, 1000},
                                            {QelUnit::kMillimeter, 10000},
                                            {QelUnit::kInch, 393.7},
                                            {QelUnit::kFoot, 32.8},
                                            {0, 10}};
    for (const auto& [code, scale] : cases) EXPECT_NEAR(JnUiCmdShadow::modelScale(code), scale, 1e-9) << code;
}

TEST_F(ShadowCommandTest, CancellingTheDialogOrTheSelectionChangesNothing) {
    const Blocks before = blocksOf(db.get());
    answerDialog(false);
    ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n"));
    std::wstring prompt;
    QelResMgr::loadString(L"ZevaShadowUi", 1002, prompt);
    EXPECT_EQ(transcript().find(prompt), std::wstring::npos) << "no prompt after a cancelled dialog";

    answerDialog(true);
    ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n^C\n"));
    EXPECT_NE(transcript().find(prompt + L"*Cancel*"), std::wstring::npos)
        << "the selection asks with the command's prompt: " << kv::toUtf8(transcript());
    EXPECT_EQ(transcript().find(L"Select objects: "), std::wstring::npos) << "and not with the host's";
    const Blocks after = blocksOf(db.get());
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.hatches, 0);
}

TEST_F(ShadowCommandTest, ABoxCastsItsShadowIntoANumberedBlockAndTheGraphEndsReleased) {
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    graph->suspend();
    const Blocks before = blocksOf(db.get());
    answerDialog(true);
    std::wstring error;
    ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
    const Blocks after = blocksOf(db.get());
    EXPECT_EQ(after.count, before.count + 1);
    EXPECT_EQ(after.hatches, 1);
    EXPECT_NEAR(after.area, 8.25, 1e-6);
    EXPECT_FALSE(graph->isSuspended()) << "released, though it was held before the command";
}

TEST_F(ShadowCommandTest, TheMeterIsShownFromStartToStop) {
    JnUiProgressMeter meter;
    EXPECT_EQ(meter.setPosition(10), -1) << "no meter before start";
    EXPECT_EQ(meter.start(), 0);
    for (int position : {0, 50, 100}) EXPECT_EQ(meter.setPosition(position), 0) << position;
    meter.stop();
    EXPECT_EQ(meter.setPosition(10), -1) << "the status bar is restored";
}

TEST_F(ShadowCommandTest, GlassPropertiesAreCollectedOnceAndOnlyWhileTheirGlassIsShown) {
    const KvDbObjectId rep = windowModelRep();
    ASSERT_FALSE(rep.isNull());
    const KvDbObjectId defaults = QelDispRepManager::dispPropsFor(nullptr, rep);
    const KvDbObjectId first = window(0), second = window(3);
    KvArray<KvDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    KvArray<KvDbObjectId> props;
    ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, props), Korv::eOk);
    EXPECT_EQ(props.length(), 0) << "the representation's defaults hide the glass";

    showGlass(defaults, true);
    props.setLogicalLength(0);
    ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, props), Korv::eOk);
    ASSERT_EQ(props.length(), 1) << "shared by both windows, collected once";
    EXPECT_EQ(props[0], defaults);

    // The second window's own properties rule for it.
    QelDbDispPropsWindow own;
    ASSERT_EQ(QelDbDispRepWindowModel().setOverriddenDispPropsDefaults(&own), Korv::eOk);
    ASSERT_EQ(own.findComponent(L"Glass")->setIsVisible(true), Korv::eOk);
    {
        KvDbObjectPointer<QelDbWindow> w(second, KvDb::kForWrite);
        ASSERT_EQ(qeldisplay::setOverride(w.object(), rep, own), Korv::eOk);
    }
    props.setLogicalLength(0);
    ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, props), Korv::eOk);
    ASSERT_EQ(props.length(), 2);
    ASSERT_EQ(JnUiCmdShadow::setGlassVisibility(props, false), Korv::eOk);
    EXPECT_FALSE(glassShown(props[0]));
    EXPECT_FALSE(glassShown(props[1]));
    KvArray<KvDbObjectId> again;
    ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, again), Korv::eOk);
    EXPECT_EQ(again.length(), 0) << "hidden glass is not collected";
}

// Doors and door/window assemblies: display properties several objects share (the
// representation's defaults, a style's override) are taken once and switched once; each
// class's own properties are taken beside the others'.
TEST_F(ShadowCommandTest, SharedGlassOfDoorsAndAssembliesIsCollectedAndSwitchedOnce) {
    struct Case {
        const char* name;
        KvRxClass* objectClass;
        KvDbObjectId (ShadowCommandTest::*add)(double);
    };
    const Case cases[] = {{"door", QelDbDoor::desc(), &ShadowCommandTest::door},
                          {"window assembly", QelDbWindowAssembly::desc(), &ShadowCommandTest::assembly}};
    KvArray<KvDbObjectId> all, allDefaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId rep = modelRep(c.objectClass);
        ASSERT_FALSE(rep.isNull());
        const KvDbObjectId defaults = QelDispRepManager::dispPropsFor(nullptr, rep);
        showGlass(defaults, true);
        KvArray<KvDbObjectId> ids;
        ids.append((this->*c.add)(0));
        ids.append((this->*c.add)(3));
        KvArray<KvDbObjectId> props;
        ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, props), Korv::eOk);
        ASSERT_EQ(props.length(), 1) << "shared by both objects, collected once";
        EXPECT_EQ(props[0], defaults);
        ASSERT_EQ(JnUiCmdShadow::setGlassVisibility(props, false), Korv::eOk);
        EXPECT_FALSE(glassShown(defaults));
        KvArray<KvDbObjectId> again;
        ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(ids, again), Korv::eOk);
        EXPECT_EQ(again.length(), 0) << "hidden glass is not collected";
        ASSERT_EQ(JnUiCmdShadow::setGlassVisibility(props, true), Korv::eOk);
        EXPECT_TRUE(glassShown(defaults));
        for (const KvDbObjectId& id : ids) all.append(id);
        allDefaults.append(defaults);
    }
    // Both doors use one style: the style's override rules for both and is taken once.
    const KvDbObjectId doorRep = modelRep(QelDbDoor::desc());
    QelDbDispPropsDoorPlan50 styled;
    ASSERT_EQ(QelDbDispRepDoorModel().setOverriddenDispPropsDefaults(&styled), Korv::eOk);
    ASSERT_EQ(styled.findComponent(L"Glass")->setIsVisible(true), Korv::eOk);
    {
        KvDbObjectPointer<QelDbDoorStyle> style(mDoorStyle, KvDb::kForWrite);
        ASSERT_EQ(qeldisplay::setOverride(style.object(), doorRep, styled), Korv::eOk);
    }
    all.append(window(6));
    const KvDbObjectId windowDefaults = QelDispRepManager::dispPropsFor(nullptr, windowModelRep());
    showGlass(windowDefaults, true);
    KvArray<KvDbObjectId> props;
    ASSERT_EQ(JnUiCmdShadow::collectGlassDisplayProps(all, props), Korv::eOk);
    ASSERT_EQ(props.length(), 3) << "the assembly's defaults, the door style's override, the window's defaults";
    EXPECT_TRUE(props.contains(allDefaults[1]));
    EXPECT_TRUE(props.contains(windowDefaults));
    EXPECT_FALSE(props.contains(allDefaults[0])) << "the doors' style override replaces the defaults";
    ASSERT_EQ(JnUiCmdShadow::setGlassVisibility(props, false), Korv::eOk);
    for (const KvDbObjectId& id : props) EXPECT_FALSE(glassShown(id));
    EXPECT_TRUE(glassShown(allDefaults[0])) << "properties no object shows are left alone";
}

TEST_F(ShadowCommandTest, TransparentGlassIsHiddenForTheRunAndShownAfterIt) {
    struct Case {
        const char* name;
        KvRxClass* objectClass;
        KvDbObjectId (ShadowCommandTest::*add)(double);
    };
    const Case cases[] = {{"window", QelDbWindow::desc(), &ShadowCommandTest::window},
                          {"door", QelDbDoor::desc(), &ShadowCommandTest::door},
                          {"window assembly", QelDbWindowAssembly::desc(), &ShadowCommandTest::assembly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KvDbObjectId rep = modelRep(c.objectClass);
        ASSERT_FALSE(rep.isNull());
        const KvDbObjectId defaults = QelDispRepManager::dispPropsFor(nullptr, rep);
        showGlass(defaults, true);
        const KvDbObjectId opening = (this->*c.add)(0);
        std::vector<Blocks> runs;
        for (bool transparent : {false, true}) {
            const Blocks before = blocksOf(db.get());
            answerDialog(true, transparent);
            std::wstring error;
            ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
            Blocks after = blocksOf(db.get());
            after.area -= before.area;
            after.hatches -= before.hatches;
            runs.push_back(after);
            EXPECT_TRUE(glassShown(defaults)) << "shown again after the run";
        }
        // Through the pane the light falls on the ground: the opening's shadow has a hole.
        EXPECT_GT(std::fabs(runs[0].area - runs[1].area), 0.1) << runs[0].area << " " << runs[1].area;
        KvDbObjectPointer<KvDbEntity> gone(opening, KvDb::kForWrite);
        ASSERT_EQ(gone->erase(), Korv::eOk);
    }
}

// A run that ends by a throw still shows the glass again and releases the graph.
TEST_F(ShadowCommandTest, GlassAndGraphComeBackWhenTheRunThrows) {
    const KvDbObjectId defaults = QelDispRepManager::dispPropsFor(nullptr, windowModelRep());
    showGlass(defaults, true);
    (void)window(0);
    auto* stair = new QelDbStair;
    ASSERT_EQ(stair->setStraight(KvGePoint3d(5, 5, 0), KvGePoint3d(8, 5, 0), 1.0, 10, 0.17), Korv::eOk);
    testkit::addEntity(db.get(), stair);
    // Stairs have no model representation: the stream hands them to the class's drawer.
    QelStreamKorv::setClassDrawer(
        L"QelDbStair", [](const KvDbEntity*, QelStreamKorv*) -> bool { throw std::runtime_error("drawing failed"); });
    struct DrawerReset {
        ~DrawerReset() { QelStreamKorv::setClassDrawer(L"QelDbStair", nullptr); }
    } reset;
    const Blocks before = blocksOf(db.get());
    answerDialog(true, true);
    (void)runScriptText("ZEVA_SHADOW\n@select all\n");
    EXPECT_EQ(KvEdCommandStack::instance().lastOutcome(), KvEdCommandStack::kFailed) << "the run threw";
    EXPECT_TRUE(glassShown(defaults)) << "the glass is shown again";
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db.get());
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->isSuspended());
    EXPECT_EQ(blocksOf(db.get()).count, before.count) << "no shadow block";
}

// Only objects of the casting classes are selected; a roof window is one of them once the roof
// module has registered its class. The others are left without a word (no host message in
// English after the German prompt); a selection without any casting object is asked again.
TEST_F(ShadowCommandTest, RoofWindowsAreSelectableOnceTheirClassIsRegistered) {
    testkit::addEntity(db.get(), new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    std::wstring prompt;
    QelResMgr::loadString(L"ZevaShadowUi", 1002, prompt);
    ASSERT_FALSE(prompt.empty());
    auto promptsAsked = [&](const std::wstring& log) {
        int n = 0;
        for (size_t at = log.find(prompt); at != std::wstring::npos; at = log.find(prompt, at + 1)) ++n;
        return n;
    };
    size_t from = transcript().size();
    answerDialog(true);
    // An Escape answers the second prompt.
    (void)runScriptText("ZEVA_SHADOW\n@select class:KvDbLine\n^C\n");
    std::wstring log = transcript().substr(from);
    EXPECT_EQ(log.find(L"filtered"), std::wstring::npos) << log;
    EXPECT_EQ(promptsAsked(log), 2) << "the line alone casts nothing: asked again\n" << log;

    ASSERT_TRUE(loadModule(L"ZevaRoofDb"));
    KvRxClass* roofWindow = kvrxFindKvRxClass(L"ZevaDbRoofWindow");
    ASSERT_NE(roofWindow, nullptr);
    auto* window = KvDbEntity::cast(roofWindow->create());
    ASSERT_NE(window, nullptr);
    testkit::addEntity(db.get(), window);
    from = transcript().size();
    answerDialog(true);
    ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select class:KvDbLine class:ZevaDbRoofWindow\n"));
    log = transcript().substr(from);
    EXPECT_EQ(log.find(L"filtered"), std::wstring::npos) << log;
    EXPECT_EQ(promptsAsked(log), 1) << "the roof window is selected, the line left\n" << log;
}

// A point light casts the shadow of an object that reaches its height onto the ground without
// end: such a run is refused with the light's height and the objects' top, and draws nothing.
// The box of the fixture stands on x 12…13.5, y 3…5.5, 3 high. A light 6 above the middle of
// its top (12.75, 4.25): the top's shadow is the top scaled about the light's foot by
// 6 / (6 − 3) = 2, 3 × 5 = 15, and covers the box's own foot, so one hatch of 15. At 3 (the
// top's height) or beside the box at 1.5, rays through the box run level or upwards and the
// shadow has no end. A box house (four walls 0.25 thick around 10 × 8, 3 high) with the lamp
// inside at 2 likewise; with the ground plane off the same lamp is not refused.
TEST_F(ShadowCommandTest, APointLightBelowTheTopOfAnObjectIsRefusedForShadowsWithoutEnd) {
    std::wstring refusal;
    QelResMgr::loadString(L"ZevaShadowUi", 1010, refusal);
    ASSERT_FALSE(refusal.empty());
    const auto refusalFor = [&](const wchar_t* height, const wchar_t* top) {
        CString text;
        text.Format(refusal.c_str(), height, top);
        return std::wstring(text.GetString());
    };
    const struct {
        const char* what;
        KvGePoint3d light;
        const wchar_t* height; // null: not refused
        double area;
    } cases[] = {
        {"above the box", {12.75, 4.25, 6}, nullptr, 15.0},
        {"at the box's top", {12.75, 4.25, 3}, L"3.0000", 0.0},
        {"beside the box, lower than its top", {20, 4, 1.5}, L"1.5000", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Blocks before = blocksOf(db.get());
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        answerPointLight(c.light);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.height == nullptr ? 0 : 1)
            << "a refused run ends a korvex script with status 1";
        if (c.height == nullptr) {
            EXPECT_EQ(said.find(refusalFor(L"6.0000", L"3.0000").substr(0, 20)), std::wstring::npos);
            EXPECT_EQ(after.count, before.count + 1);
            EXPECT_EQ(after.hatches - before.hatches, 1);
            EXPECT_NEAR(after.area - before.area, c.area, 1e-6);
        } else {
            EXPECT_NE(said.find(refusalFor(c.height, L"3.0000")), std::wstring::npos) << kv::toUtf8(said);
            EXPECT_EQ(after.count, before.count) << "nothing drawn";
        }
    }

    // The box house around the lamp; the fixture's box stays, lower than the walls.
    for (const auto& [from, size] : {std::pair<KvGePoint3d, KvGeVector3d>{{0, 0, 0}, {10, 0.25, 3.5}},
                                     {{0, 7.75, 0}, {10, 0.25, 3.5}},
                                     {{0, 0.25, 0}, {0.25, 7.5, 3.5}},
                                     {{9.75, 0.25, 0}, {0.25, 7.5, 3.5}}}) {
        auto* wall = new KvDb3dSolid;
        ASSERT_EQ(wall->setBody(Volumod::Body::box(from, size)), Korv::eOk);
        testkit::addEntity(db.get(), wall);
    }
    for (const bool ground : {true, false}) {
        SCOPED_TRACE(ground ? "the ground plane on" : "the ground plane off");
        const Blocks before = blocksOf(db.get());
        const size_t shown = transcript().size();
        answerPointLight({5, 4, 2}, ground);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const std::wstring said = transcript().substr(shown);
        const bool refused = said.find(refusalFor(L"2.0000", L"3.5000")) != std::wstring::npos;
        EXPECT_EQ(refused, ground) << kv::toUtf8(said);
        if (ground) {
            EXPECT_EQ(blocksOf(db.get()).count, before.count) << "nothing drawn";
        }
    }
}

namespace {

// What the stair's drawer does while the objects are exploded, after the selection and before
// the shadow is written: the step of the writing that is to fail is set up there.
std::function<void()> gWhileExploding;

bool stairDrawer(const KvDbEntity*, QelStreamKorv*) {
    if (gWhileExploding) gWhileExploding();
    return false; // the stair draws nothing
}

} // namespace

// A run that computed its shadow but could not write it, or wrote it only in part, names what
// failed and counts as a command that could not do what it was asked (a korvex script ends
// with status 1); so does a light the engine cannot use. The fixture's box under the sun from
// (0, -1, 1) casts one hatch of 8.25 (its foot 1.5 × 2.5 = 3.75 and the top's shadow moved 3
// to the north, 1.5 × 3 more = 4.5). Each case makes one step really fail:
// - a sun direction of no length, with the ground plane off (the engine refuses the light);
// - the office's layer standard names the shadow layer "Schatten<1>", which no drawing can
//   take: the shadow is drawn on layer "0" and the run still counts as failed;
// - the block table answers 320 when the block is to be made: nothing is drawn;
// - the model space is held open by a reader, so the block's reference cannot go in: the block
//   is taken out again and nothing is left drawn.
TEST_F(ShadowCommandTest, AShadowThatCannotBeWrittenIsNamedAndCountedAsFailed) {
    QelStreamKorv::setClassDrawer(L"QelDbStair", &stairDrawer);
    struct DrawerReset {
        ~DrawerReset() {
            QelStreamKorv::setClassDrawer(L"QelDbStair", nullptr);
            gWhileExploding = nullptr;
        }
    } reset;
    auto* stair = new QelDbStair;
    ASSERT_EQ(stair->setStraight(KvGePoint3d(30, 30, 0), KvGePoint3d(33, 30, 0), 1.0, 10, 0.17), Korv::eOk);
    testkit::addEntity(db.get(), stair);
    const auto text = [](unsigned id) {
        std::wstring t;
        QelResMgr::loadString(L"ZevaShadowDb", id, t);
        return t;
    };
    const auto fill = [](std::wstring t, std::initializer_list<std::wstring> values) {
        for (const std::wstring& v : values) t.replace(t.find(L"%s"), 2, v);
        return t;
    };
    const auto modelSpace = [this] {
        KvDbObjectPointer<KvDbBlockTableRecord> space(db->modelSpaceId(), KvDb::kForRead);
        return space.object() != nullptr ? space->entityIds() : KvDbObjectIdArray();
    };
    KvDbBlockTableRecord* heldSpace = nullptr;
    const struct Case {
        const char* what;
        bool zeroDirection;
        const wchar_t* shadowLayerKey; // the layer the layer standard names for shadows
        std::function<void()> whileExploding;
        std::wstring said;
        int blocksAdded;
        double area;
    } cases[] = {
        {"a direction of no length", true, nullptr, nullptr, text(1013), 0, 0},
        {"a layer the drawing cannot take", false, L"Schatten<1>", nullptr,
         fill(text(1022),
              {L"Schatten<1>", L"Status 24: " + std::wstring(QelResMgr::statusText(Korv::eInvalidKey)), L"0"}),
         1, 8.25},
        {"the block table refused", false, nullptr,
         [this] { kvdbTestAnswerNextOpen(db->blockTableId(), Korv::eLockViolation); },
         fill(text(1021), {L"Status 320: " + std::wstring(QelResMgr::statusText(Korv::eLockViolation))}), 0, 0},
        {"the model space held by a reader", false, nullptr,
         [this, &heldSpace] { ASSERT_EQ(kvdbOpenObject(heldSpace, db->modelSpaceId(), KvDb::kForRead), Korv::eOk); },
         fill(text(1021), {L"Status 94: " + std::wstring(QelResMgr::statusText(Korv::eCannotRead))}), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.shadowLayerKey != nullptr) {
            QelLayerKey key;
            ASSERT_EQ(key.setName(L"SHADOW"), Korv::eOk);
            ASSERT_EQ(key.setLayerName(c.shadowLayerKey), Korv::eOk);
            auto* standard = new QelDbLayerKeyStyle;
            ASSERT_EQ(standard->addKey(key), Korv::eOk);
            KvDbObjectId styleId;
            ASSERT_EQ(QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db.get())
                          .addNewRecord(L"Büro", standard, styleId),
                      Korv::eOk);
            standard->close();
        }
        gWhileExploding = c.whileExploding;
        const Blocks before = blocksOf(db.get());
        const int entitiesBefore = modelSpace().length();
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectDialog({L"ZevaShadowUi", 1000}, [&c](kvui::DialogDriver& d) {
            d.setText(JnUiShadowDialog::kPositionX, L"0");
            d.setText(JnUiShadowDialog::kPositionY, c.zeroDirection ? L"0" : L"-1");
            d.setText(JnUiShadowDialog::kPositionZ, c.zeroDirection ? L"0" : L"1");
            if (c.zeroDirection) d.setCheck(JnUiShadowDialog::kGroundPlane, false);
            d.ok();
        });
        if (c.zeroDirection) ui().expectMessageBox(IDNO); // the changed style is not stored
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        if (heldSpace != nullptr) {
            heldSpace->close();
            heldSpace = nullptr;
        }
        const std::wstring said = transcript().substr(shown);
        EXPECT_NE(said.find(c.said), std::wstring::npos) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, 1) << "a korvex script run ends with status 1";
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.count - before.count, c.blocksAdded);
        EXPECT_NEAR(after.area - before.area, c.area, 1e-6);
        const KvDbObjectIdArray entities = modelSpace();
        EXPECT_EQ(entities.length() - entitiesBefore, c.blocksAdded) << "the block's reference";
        if (c.blocksAdded > 0) {
            KvDbObjectPointer<KvDbBlockReference> reference(entities.last(), KvDb::kForRead);
            ASSERT_TRUE(reference.object());
            EXPECT_EQ(reference->layer(), L"0");
        }
    }
}

// The user switches the glass on and keeps the change ("Der Stil wurde geändert. Änderungen
// speichern?" answered Yes); the standard style is then written. When the drawing refuses that
// write (the style's open for write answers 320), the change is lost: the command names the
// style and the status and counts as refused, so a korvex script run ends with status 1. Either
// way the shadow runs with the values shown: the box 1.5 x 2.5 x 3 lit from (0, -1, 1) throws
// 1.5 x (2.5 + 3) = 8.25 m2 on the ground.
TEST_F(ShadowCommandTest, AStyleChangeTheDrawingRefusesToStoreIsNamedAndCountedAsFailed) {
    std::wstring message;
    QelResMgr::loadString(L"ZevaShadowUi", 1012, message);
    const std::wstring standard = QelDict::standardEntryName();
    message.replace(message.find(L"%s"), 2, standard);
    message.replace(message.find(L"%d"), 2, L"320");
    message.replace(message.find(L"%s"), 2, QelResMgr::statusText(Korv::eLockViolation));
    const struct Case {
        const char* what;
        bool refused;
        bool glassStored; // the standard style's glass switch after the run
    } cases[] = {{"the write refused", true, false}, {"the write done", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Blocks before = blocksOf(db.get());
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectDialog({L"ZevaShadowUi", 1000}, [&c, &standard](kvui::DialogDriver& d) {
            d.setText(JnUiShadowDialog::kPositionX, L"0");
            d.setText(JnUiShadowDialog::kPositionY, L"-1");
            d.setText(JnUiShadowDialog::kPositionZ, L"1");
            d.setCheck(JnUiShadowDialog::kGlass, true);
            KvDbObjectId style;
            ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleId(standard.c_str(), style), Korv::eOk);
            if (c.refused) kvdbTestAnswerNextOpen(style, Korv::eLockViolation);
            d.ok();
        });
        ui().expectMessageBox(IDYES);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(message) != std::wstring::npos, c.refused) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.refused ? 1 : 0);
        JnDbShadowStyleData stored;
        ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(standard.c_str(), stored), Korv::eOk);
        EXPECT_EQ(stored.glassTransparent, c.glassStored);
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.count, before.count + 1) << "the shadow is drawn all the same";
        EXPECT_NEAR(after.area - before.area, 8.25, 1e-6);
    }
}

// The shadow dialog's save button stores the values shown as a new style under the name typed
// into the save dialog. When the drawing cannot take the new style (its style dictionary held
// open by a reader), the style is named with the status and the command counts as refused; the
// shadow still runs with the values shown. Saved, the style holds the values and nothing is said.
TEST_F(ShadowCommandTest, AStyleSavedUnderANewNameThatTheDrawingCannotTakeIsNamedAndCountedAsFailed) {
    std::wstring message;
    QelResMgr::loadString(L"ZevaShadowUi", 1012, message);
    const std::wstring lead = message.substr(0, message.find(L"%s"));
    const std::wstring named = lead + L"Mittag";
    KvDbObjectId dictionary;
    ASSERT_EQ(ZevaDictShadowStyle(db.get()).dictionaryId(dictionary, true), Korv::eOk);
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the dictionary held by a reader" : "nothing held");
        const Blocks before = blocksOf(db.get());
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        KvDbObject* reader = nullptr;
        ui().expectDialog({L"ZevaShadowUi", 1000}, [&](kvui::DialogDriver& d) {
            d.setText(JnUiShadowDialog::kPositionX, L"0");
            d.setText(JnUiShadowDialog::kPositionY, L"-1");
            d.setText(JnUiShadowDialog::kPositionZ, L"1");
            d.setCheck(JnUiShadowDialog::kGlass, true);
            ui().expectDialog({L"ZevaBaseUi", static_cast<int>(QzUiSaveDlg::kTemplate)}, [](kvui::DialogDriver& save) {
                save.combo(QzUiSaveDlg::kNameCombo).type(L"Mittag");
                save.ok();
            });
            if (held) {
                ASSERT_EQ(kvdbOpenObject(reader, dictionary, KvDb::kForRead), Korv::eOk);
            }
            d.click(JnUiShadowDialog::kSave);
            if (reader != nullptr) reader->close();
            d.ok(); // saved (or lost and said so): no question
        });
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(named) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        JnDbShadowStyleData stored;
        const Korv::ErrorStatus found = JnDbShadowStyleManager::instance().getStyleData(L"Mittag", stored);
        EXPECT_EQ(found, held ? Korv::eKeyAbsent : Korv::eOk);
        if (!held) {
            EXPECT_TRUE(stored.glassTransparent);
        }
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.count, before.count + 1) << "the shadow is drawn all the same";
        EXPECT_NEAR(after.area - before.area, 8.25, 1e-6);
    }
}

namespace {

struct JoinedWall {
    KvGePoint3d start, end;
    double width;
    std::vector<QelWallComponent> plies; // empty: one ply of the whole width
};

// Empties the model space (the fixture's box and the shadows of earlier cases included).
void clearModelSpace(KvDbDatabase* db) {
    KvDbBlockTableRecord* model = nullptr;
    ASSERT_EQ(kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray ids = model->entityIds();
    model->close();
    for (int i = 0; i < ids.length(); ++i) {
        KvDbEntity* e = nullptr;
        if (kvdbOpenObject(e, ids[i], KvDb::kForWrite) != Korv::eOk) continue;
        (void)e->erase();
        e->close();
    }
}

// The area the hatches of the block hold, a loop inside another a hole (even-odd, as the shadow
// hatches are filled): the signed loop areas summed, each hatch's turned positive.
double netHatchArea(KvDbDatabase* db, const std::wstring& blockName) {
    KvDbBlockTable* table = nullptr;
    KvDbObjectId id;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return -1;
    (void)table->getAt(blockName.c_str(), id);
    table->close();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) return -1;
    double total = 0;
    for (const KvDbObjectId& e : block->entityIds()) {
        KvDbHatch* hatch = nullptr;
        if (kvdbOpenObject(hatch, e, KvDb::kForRead) != Korv::eOk) continue;
        double net = 0, largest = 0;
        for (int i = 0; i < hatch->numLoops(); ++i) {
            int type = 0;
            KvArray<KvGePoint2d> v;
            KvArray<double> bulges;
            (void)hatch->getLoopAt(i, type, v, bulges);
            double twice = 0;
            for (int k = 0; k + 1 < v.length(); ++k) twice += v[k].x * v[k + 1].y - v[k + 1].x * v[k].y;
            // Loops of one orientation: the largest is the outline, the others its holes.
            net += std::fabs(twice) / 2;
            largest = std::max(largest, std::fabs(twice) / 2);
        }
        total += 2 * largest - net;
        hatch->close();
    }
    block->close();
    return total;
}

} // namespace

// Walls 2.0 high joined at their ends under the sun from (0, -1, 1) (45 degrees from the south:
// each top edge throws its shadow 2.0 to the north). A wall's body is cut where its plan outline
// is cut: at an L through the inner and the outer corner, at a T at the face of the wall it runs
// into. So the corners are closed, the bodies do not overlap (their union's volume is the sum
// of theirs) and the ground shadow is the footprint swept 2.0 north. By hand, thickness 0.30
// (half 0.15) unless said:
// - the 4 x 3 rectangle with its corner at (10, -8): the footprint spans 4.30 x 3.30, its shadow
//   4.30 x 5.30 less the strip behind the south wall the north wall's shadow leaves,
//   3.70 x (2.85 - 2.15) = 3.70 x 0.70: 22.79 - 2.59 = 20.20; volume 2.0 x (14.19 - 9.99) = 8.40;
// - L (0,0)-(4,0)-(4,3), free ends square: south wall's sweep [0, 4.15] x [-0.15, 2.15] = 9.545,
//   east wall's [3.85, 4.15] x [-0.15, 5.00] = 1.545, less their common 0.30 x 2.30 = 0.69:
//   10.40; bodies 0.3 x 4 x 2 = 2.40 and 0.3 x 3 x 2 = 1.80 (a mitre keeps the centre-line
//   length), 4.20 in all;
// - the same L drawn from the north (the walls' directions reversed): the same figures;
// - L of 0.30 and 0.50: corners (3.75, 0.15) and (4.25, -0.15): south sweep 4.25 x 2.30 =
//   9.775, east [3.75, 4.25] x [-0.15, 5.00] = 2.575, common 0.5 x 2.30 = 1.15: 11.20; bodies
//   2.0 x 0.3 x (4.25 + 3.75) / 2 = 2.40 and 2.0 x 0.5 x (3.15 + 2.85) / 2 = 3.00;
// - the L of two plies 0.10 + 0.20 each: as the L of one ply;
// - T: (0,0)-(6,0) and (3,0)-(3,3) stopping at the face y 0.15: 6 x 2.30 = 13.80, the stem's
//   [2.85, 3.15] x [0.15, 5.00] = 1.455 less 0.30 x 2.00 = 0.60: 14.655; bodies 3.60 and
//   0.3 x 2.85 x 2 = 1.71;
// - the L turned a half turn off the origin, (60,40)-(56,40)-(56,37): the west wall's sweep
//   [55.85, 56.15] x [37.00, 42.15] = 1.545, the north wall's [55.85, 60] x [39.85, 42.15] = 9.545,
//   common 0.69: 10.40 (bodies square at the centre lines would leave the corner
//   [55.85, 56] x [42.00, 42.15] unshaded); bodies 2.40 and 1.80.
TEST_F(ShadowCommandTest, WallsJoinedAtTheirEndsCastTheShadowOfTheirClosedCorners) {
    const std::vector<QelWallComponent> plies{{L"Innen", 0.10, -0.15, 1, L""}, {L"Aussen", 0.20, -0.05, 2, L""}};
    const struct {
        const char* what;
        std::vector<JoinedWall> walls;
        double shadow;
        std::vector<double> volumes;
    } cases[] = {
        {"the 4 x 3 rectangle off the origin",
         {{{10, -8, 0}, {14, -8, 0}, 0.3, {}},
          {{14, -8, 0}, {14, -5, 0}, 0.3, {}},
          {{14, -5, 0}, {10, -5, 0}, 0.3, {}},
          {{10, -5, 0}, {10, -8, 0}, 0.3, {}}},
         20.20,
         {2.4, 1.8, 2.4, 1.8}},
        {"L", {{{0, 0, 0}, {4, 0, 0}, 0.3, {}}, {{4, 0, 0}, {4, 3, 0}, 0.3, {}}}, 10.40, {2.4, 1.8}},
        {"L drawn from the north",
         {{{4, 3, 0}, {4, 0, 0}, 0.3, {}}, {{4, 0, 0}, {0, 0, 0}, 0.3, {}}},
         10.40,
         {1.8, 2.4}},
        {"L of two thicknesses", {{{0, 0, 0}, {4, 0, 0}, 0.3, {}}, {{4, 0, 0}, {4, 3, 0}, 0.5, {}}}, 11.20, {2.4, 3.0}},
        {"L of two plies", {{{0, 0, 0}, {4, 0, 0}, 0.3, plies}, {{4, 0, 0}, {4, 3, 0}, 0.3, plies}}, 10.40, {2.4, 1.8}},
        {"T", {{{0, 0, 0}, {6, 0, 0}, 0.3, {}}, {{3, 0, 0}, {3, 3, 0}, 0.3, {}}}, 14.655, {3.6, 1.71}},
        {"L turned a half turn off the origin",
         {{{60, 40, 0}, {56, 40, 0}, 0.3, {}}, {{56, 40, 0}, {56, 37, 0}, 0.3, {}}},
         10.40,
         {2.4, 1.8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearModelSpace(db.get());
        std::vector<KvDbObjectId> ids;
        for (const JoinedWall& w : c.walls) {
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(w.start, w.end, w.width, 2.0), Korv::eOk);
            if (!w.plies.empty()) {
                ASSERT_EQ(wall->setComponents(w.plies), Korv::eOk);
            }
            ids.push_back(testkit::addEntity(db.get(), wall));
        }
        Volumod::Body all;
        double sum = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            KvDbObjectPointer<QelDbWall> wall(ids[i], KvDb::kForRead);
            Volumod::Body body;
            ASSERT_EQ(wall->bodyWorld(body), Korv::eOk);
            EXPECT_NEAR(body.volume(), c.volumes[i], 1e-9) << "wall " << i;
            sum += body.volume();
            all = all.isNull() ? body : all + body;
        }
        EXPECT_NEAR(all.volume(), sum, 1e-9) << "no body reaches into another";
        const Blocks before = blocksOf(db.get());
        answerDialog(true);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.hatches - before.hatches, 1) << "the ground shadow, no wall face or top buried in another";
        EXPECT_NEAR(netHatchArea(db.get(), after.lastName), c.shadow, 1e-6);
    }
}

// Walls 2.0 high and solids standing against them, under the sun 45 degrees high from the
// direction given on the ground (each top edge throws its shadow 2.0 away from the sun). A face,
// or the part of it, that another object's solid covers (a wall's end against another wall's
// face, a wall running through another, a box set against a wall) can neither be seen nor lit:
// it gets no shadow hatch, and the ground shadow is that of the solids together. By hand, the
// run (100,50)-(106,50) 0.30 thick (faces y 49.85 and 50.15, ends square) and the stem from
// (103,50) 0.24 thick (faces x 102.88 and 103.12), stopping at the run's face:
// - T, the stem (103,50)-(103,47) towards the sun in the south: the run's sweep
//   [100,106] x [49.85,52.15] = 13.80 and the stem's [102.88,103.12] x [47,51.85] beyond it,
//   0.24 x 2.85 = 0.684: 14.484 in one hatch (the run's sunny face behind the stem's end,
//   0.24 x 2.0, is not shade);
// - the same T, the sun in the north (the stem away from it): the run's [47.85,50.15] = 13.80 and
//   the stem's [45,47.85]: 14.484;
// - the T turned a quarter turn about (103,50) (the run (103,47)-(103,53), the stem towards the
//   sun in the east) or 30 degrees, the sun turned with it: the same figures, 14.484;
// - the run of three plies 0.10 each: as of one ply, 14.484;
// - the stem 0.30 thick: 13.80 + 0.30 x 2.85 = 14.655;
// - the sun in the west, along the run's face: the run's sweep [100,108] x 0.30 = 2.40 and the
//   stem's [102.88,105.12] x [47,49.85] = 2.24 x 2.85 = 6.384: 8.784;
// - X, the second wall (103,47)-(103,53) 0.24 thick through the run: 13.80 and its sweep south
//   and north of the run's, 0.24 x (2.85 + 2.85) = 1.368: 15.168;
// - a box [102.5,103.5] x [49.35,49.85] x [0,1] against the run's sunny face: 13.80 and the
//   box's [49.35,49.85] x 1.0 = 0.50: 14.30 in one hatch;
// - the box 0.5 in front of it, [48.85,49.35]: the ground 13.80 + [48.85,49.85] x 1.0 = 14.80,
//   and the run's face in the box's shadow up to 1.0 - 0.5 = 0.5 high, 1.0 wide: a second
//   hatch of 0.50, 15.30 in all.
TEST_F(ShadowCommandTest, AFaceCoveredByAnotherObjectsSolidGetsNoShadowOfItsOwn) {
    const std::vector<QelWallComponent> threePlies{
        {L"Innen", 0.10, -0.15, 1, L""}, {L"Kern", 0.10, -0.05, 2, L""}, {L"Aussen", 0.10, 0.05, 3, L""}};
    const KvGePoint3d centre(103, 50, 0);
    // Turned by `angle` about the T's centre.
    const auto turned = [&](double x, double y, double angle) {
        const double dx = x - centre.x, dy = y - centre.y;
        return KvGePoint3d(centre.x + dx * std::cos(angle) - dy * std::sin(angle),
                           centre.y + dx * std::sin(angle) + dy * std::cos(angle), 0);
    };
    const auto tee = [&](double angle, double stemWidth, std::vector<QelWallComponent> plies = {}) {
        return std::vector<JoinedWall>{{turned(100, 50, angle), turned(106, 50, angle), 0.30, std::move(plies)},
                                       {turned(103, 50, angle), turned(103, 47, angle), stemWidth, {}}};
    };
    const double third = M_PI / 6;
    const struct {
        const char* what;
        std::vector<JoinedWall> walls;
        double sunX, sunY;
        std::vector<KvGePoint3d> box; // corner and size of a solid box, or none
        int hatches;
        double shadow;
    } cases[] = {
        {"T, the stem towards the sun", tee(0, 0.24), 0, -1, {}, 1, 14.484},
        {"T, the stem away from the sun", tee(0, 0.24), 0, 1, {}, 1, 14.484},
        {"T turned a quarter turn, the sun in the east", tee(M_PI / 2, 0.24), 1, 0, {}, 1, 14.484},
        {"T turned 30 degrees", tee(third, 0.24), std::sin(third), -std::cos(third), {}, 1, 14.484},
        {"T of a three-ply run", tee(0, 0.24, threePlies), 0, -1, {}, 1, 14.484},
        {"T of one thickness", tee(0, 0.30), 0, -1, {}, 1, 14.655},
        {"T, the sun along the run's face", tee(0, 0.24), -1, 0, {}, 1, 8.784},
        {"X", {{{100, 50, 0}, {106, 50, 0}, 0.30, {}}, {{103, 47, 0}, {103, 53, 0}, 0.24, {}}}, 0, -1, {}, 1, 15.168},
        {"a box against the wall's sunny face",
         {{{100, 50, 0}, {106, 50, 0}, 0.30, {}}},
         0,
         -1,
         {{102.5, 49.35, 0}, {1.0, 0.5, 1.0}},
         1,
         14.30},
        {"a box in front of the wall",
         {{{100, 50, 0}, {106, 50, 0}, 0.30, {}}},
         0,
         -1,
         {{102.5, 48.85, 0}, {1.0, 0.5, 1.0}},
         2,
         15.30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearModelSpace(db.get());
        for (const JoinedWall& w : c.walls) {
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(w.start, w.end, w.width, 2.0), Korv::eOk);
            if (!w.plies.empty()) {
                ASSERT_EQ(wall->setComponents(w.plies), Korv::eOk);
            }
            testkit::addEntity(db.get(), wall);
        }
        if (!c.box.empty()) {
            auto* solid = new KvDb3dSolid;
            const KvGePoint3d& at = c.box[0];
            const KvGePoint3d& size = c.box[1];
            ASSERT_EQ(solid->setBody(Volumod::Body::box({at.x, at.y, at.z}, {size.x, size.y, size.z})), Korv::eOk);
            testkit::addEntity(db.get(), solid);
        }
        const Blocks before = blocksOf(db.get());
        char x[32], y[32];
        std::snprintf(x, sizeof x, "%.17g", c.sunX);
        std::snprintf(y, sizeof y, "%.17g", c.sunY);
        answerDialog(true, false, L"1", kv::fromUtf8(x), kv::fromUtf8(y));
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.hatches - before.hatches, c.hatches);
        EXPECT_NEAR(netHatchArea(db.get(), after.lastName), c.shadow, 1e-6);
    }
}

// Curved walls 0.30 thick (faces on r - 0.15 and r + 0.15), 2.0 high, off the origin, under the
// sun from the south towards (0, -1, z): each top edge throws its shadow l = 2.0 / z to the north.
// Every line running north meets each footprint below in one stretch (the half round north or
// south of its centre, the quarter from east to north), so the ground shadow is the footprint
// swept l north: area = (ro^2 - ri^2) / 2 * sweep + l * W, W the footprint's width east-west
// (2 ro for the half rounds, ro for the quarter, whose north end is the radial x = centre):
// - half round north of (20, 10), r 5, z 1 (l 2):   1.5 pi + 2 * 10.3   = 25.312389;
// - the same under a high sun, z 20 (l 0.1):        1.5 pi + 0.1 * 10.3 = 5.742389;
// - half round south of (-6, 4), r 2, z 20:         0.6 pi + 0.1 * 4.3  = 2.314956;
// - quarter about (-30, -25), r 20, z 1:            3 pi + 2 * 20.15    = 49.724778;
// - the same, z 20:                                 3 pi + 0.1 * 20.15  = 11.439778.
// The body's chords lie inside the arcs: at 32 chords per turn the footprint holds
// 16 sin(pi/16) / pi = 0.9936 of the half ring's area, so a high sun's shadow (the footprint most
// of it) came 0.53 % short (5.712167 for the second case). The wall is faceted so that no chord
// stands more than r / 1000 inside its arc: 71 chords per turn, ceil(71 sweep / 2 pi) per arc
// (36 for a half round, 18 for a quarter), ends on the arcs, so the faceted shadow is
// k (ro^2 - ri^2) / 2 sin(sweep / k) + l W (W unchanged: its extremes are chord ends), within
// 0.5 % of the arc's figure at every radius (the share of a chord's sagitta does not depend on r).
// The fixture's box (1.5 x 2.5 x 3) adds its own hatch of 3.75 + 1.5 * 3 / z.
TEST_F(ShadowCommandTest, ACurvedWallsShadowFollowsItsArcsWithinHalfAPercent) {
    const double quarter = std::tan(M_PI / 8);
    const struct {
        const char* what;
        KvGePoint3d start, end;
        double bulge, r, sweep, width, z;
        const wchar_t* towardsZ;
        double analytic;
    } cases[] = {
        {"half round north, r 5", {25, 10, 0}, {15, 10, 0}, 1.0, 5, M_PI, 10.3, 1, L"1", 25.312389},
        {"half round north, r 5, high sun", {25, 10, 0}, {15, 10, 0}, 1.0, 5, M_PI, 10.3, 20, L"20", 5.742389},
        {"half round south, r 2, high sun", {-8, 4, 0}, {-4, 4, 0}, 1.0, 2, M_PI, 4.3, 20, L"20", 2.314956},
        {"quarter, r 20", {-10, -25, 0}, {-30, -5, 0}, quarter, 20, M_PI / 2, 20.15, 1, L"1", 49.724778},
        {"quarter, r 20, high sun", {-10, -25, 0}, {-30, -5, 0}, quarter, 20, M_PI / 2, 20.15, 20, L"20", 11.439778},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* wall = new QelDbWall;
        ASSERT_EQ(wall->set(c.start, c.end, 0.3, 2.0, c.bulge), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db.get(), wall);
        const double ro = c.r + 0.15, ri = c.r - 0.15, l = 2.0 / c.z;
        EXPECT_NEAR((ro * ro - ri * ri) / 2 * c.sweep + l * c.width, c.analytic, 1e-6);
        const double k = std::ceil(71 * c.sweep / (2 * M_PI) - 1e-9);
        const double faceted = k * (ro * ro - ri * ri) / 2 * std::sin(c.sweep / k) + l * c.width;
        const Blocks before = blocksOf(db.get());
        answerDialog(true, false, c.towardsZ);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        const double shadow = after.area - before.area - (3.75 + 1.5 * 3 / c.z);
        EXPECT_NEAR(shadow, faceted, 1e-6);
        EXPECT_NEAR(shadow, c.analytic, 0.005 * c.analytic);
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForWrite), Korv::eOk);
        (void)e->erase();
        e->close();
    }
}

namespace {
// The areas of all loops of the block's hatches, smallest first.
std::vector<double> loopAreas(KvDbDatabase* db, const std::wstring& blockName) {
    std::vector<double> out;
    KvDbBlockTable* table = nullptr;
    KvDbObjectId id;
    if (db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return out;
    (void)table->getAt(blockName.c_str(), id);
    table->close();
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, id, KvDb::kForRead) != Korv::eOk) return out;
    for (const KvDbObjectId& e : block->entityIds()) {
        KvDbHatch* hatch = nullptr;
        if (kvdbOpenObject(hatch, e, KvDb::kForRead) != Korv::eOk) continue;
        for (int i = 0; i < hatch->numLoops(); ++i) {
            int type = 0;
            KvArray<KvGePoint2d> v;
            KvArray<double> bulges;
            (void)hatch->getLoopAt(i, type, v, bulges);
            double twice = 0;
            for (int k = 0; k + 1 < v.length(); ++k) twice += v[k].x * v[k + 1].y - v[k + 1].x * v[k].y;
            out.push_back(std::fabs(twice) / 2);
        }
        hatch->close();
    }
    block->close();
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// Free-standing windows of one style (frame 0.10 wide and 0.20 deep, sash 0.05 wide and 0.10
// deep, glass hidden) under the sun from (0, -1, 1): a point at height z falls z to the north.
// A window w x h at (x, 0, 0) throws on the ground its outline [x, x + w] x [-0.10, h + 0.10],
// w (h + 0.20), holed where the light passes between the frame's and the sash's members:
// [x + 0.15, x + w - 0.15] x [0.20, h - 0.20], (w - 0.30)(h - 0.40); on its own faces two
// strips w - 0.20 long: the frame's bottom member behind the sash (0.05 deep) and the top 0.05
// of the sash's south face. The sash's top face lies against the frame's top member, inside the
// body: no face to shade. So 1.0 x 1.5: 1.70, 0.77, 0.04, 0.04; 2.0 x 1.5: 3.40, 1.87, 0.09,
// 0.09; 1.0 x 1.2: 1.40, 0.56, 0.04, 0.04. In one run the windows of one size share a body; each
// window casts the shadow of its own size, and a run after one of them is made wider casts its
// new size.
TEST_F(ShadowCommandTest, EveryWindowCastsTheShadowOfItsOwnSizeThoughWindowsOfOneSizeShareABody) {
    const auto loopsOf = [](double w, double h) {
        return std::vector<double>{w * (h + 0.2), (w - 0.3) * (h - 0.4), (w - 0.2) * 0.05, (w - 0.2) * 0.05};
    };
    struct Run {
        const char* what;
        std::vector<std::pair<double, double>> sizes; // of the windows at x = 0, 4, 8, ...
    };
    const Run runs[] = {
        {"three of 1.0 x 1.5, one 2.0 wide, one 1.2 high",
         {{1.0, 1.5}, {1.0, 1.5}, {1.0, 1.5}, {2.0, 1.5}, {1.0, 1.2}}},
        {"the first made 2.0 wide", {{2.0, 1.5}, {1.0, 1.5}, {1.0, 1.5}, {2.0, 1.5}, {1.0, 1.2}}},
    };
    clearModelSpace(db.get());
    std::vector<KvDbObjectId> windows;
    for (int i = 0; i < 5; ++i) windows.push_back(window(4.0 * i));
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        std::vector<double> expected;
        for (size_t i = 0; i < run.sizes.size(); ++i) {
            KvDbObjectPointer<QelDbWindow> w(windows[i], KvDb::kForWrite);
            ASSERT_EQ(w->setSize(run.sizes[i].first, run.sizes[i].second), Korv::eOk);
            for (double a : loopsOf(run.sizes[i].first, run.sizes[i].second)) expected.push_back(a);
        }
        std::sort(expected.begin(), expected.end());
        answerDialog(true);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const std::vector<double> got = loopAreas(db.get(), blocksOf(db.get()).lastName);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], expected[i], 1e-9) << i;
        // The next run selects the windows alone: the shadow's block reference goes.
        KvDbBlockTableRecord* model = nullptr;
        ASSERT_EQ(kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray all = model->entityIds();
        model->close();
        for (int i = 0; i < all.length(); ++i) {
            if (std::find(windows.begin(), windows.end(), all[i]) != windows.end()) continue;
            KvDbObjectPointer<KvDbEntity> e(all[i], KvDb::kForWrite);
            ASSERT_EQ(e->erase(), Korv::eOk);
        }
    }
}

namespace {

struct CurvedJoint {
    KvGePoint3d start, end;
    double width, bulge;
};

// The point turned by `turn` degrees about the origin and moved by (dx, dy).
KvGePoint3d placed(double x, double y, double turn, double dx, double dy) {
    const double a = turn * M_PI / 180.0;
    return {x * std::cos(a) - y * std::sin(a) + dx, x * std::sin(a) + y * std::cos(a) + dy, 0};
}

} // namespace

// A curved wall joined at its ends: each joint is cut on the line through the point where the
// two walls' inner faces meet and the point where their outer faces meet (a curved face its
// circle, so both points lie on the faces' arcs). Walls 2.0 high, 0.30 thick unless said; the
// outline areas are the walls' exact plan sections (arcs); the bodies facet the arcs by chords,
// which takes under half a percent off a body's volume and the shadow's area (held to that).
// S(r, t) = r^2 acos(t / r) - t sqrt(r^2 - t^2).
// - D of radius 8 off the origin: the half circle about (20, -5) from (28, -5) to (12, -5)
//   counter-clockwise (bulge 1) closed by the straight wall along its diameter. Corners: inner
//   faces r 7.85 and y -4.85 at x = 20 -+ sqrt(7.85^2 - 0.15^2) = 20 -+ 7.84857, outer faces 8.15
//   and y -5.15 at 20 -+ 8.14862. The walls' union is the disc of 8.15 above y -5.15 less the
//   disc of 7.85 above y -4.85: S(8.15, -0.15) - S(7.85, 0.15) = 12.339541.
// - D of radius 3 about the origin, turned 30 degrees and moved to (-7.5, 31): corners at
//   x -+ 2.84605 (inner), -+ 3.14643 (outer) before the turn; S(3.15, -0.15) - S(2.85, 0.15) =
//   4.626681.
// - Quarter arc of radius 3 about the origin from (3, 0) to (0, 3) (bulge tan 22.5 degrees) and a
//   straight wall on to (0, 6), half width w: the inner corner on the arc's face 3.15 at
//   (w, sqrt(3.15^2 - w^2)), the outer on 2.85 at (-w, sqrt(2.85^2 - w^2)); the union, summed
//   across x: 12 w - int(-w..w) sqrt(2.85^2 - x^2) + int(w..3.15) sqrt(3.15^2 - x^2)
//   - int(w..2.85) sqrt(2.85^2 - x^2): w 0.15: 2.314093, corners (0.15, 3.14643) and (-0.15,
//   2.84605); the straight wall 0.50 (w 0.25): 2.915459, corners (0.25, 3.14006), (-0.25, 2.83901).
// - T: the quarter arc and a straight wall running out from the arc's middle (3, 45 degrees) to
//   radius 5 along the radius, stopped at the arc's outer face 3.15: at offset t across the stem
//   its faces start sqrt(3.15^2 - t^2) out, so the stem holds int(-0.15..0.15) (5 - sqrt(3.15^2 -
//   t^2)) dt = 0.555357 and its corners on the face lie 3.146427 out and 0.15 to either side:
//   (2.118794, 2.330926) and (2.330926, 2.118794), corners of the stem alone (the arc keeps its
//   face whole); the arc's quarter band pi / 4 (3.15^2 - 2.85^2) = 1.413717, together 1.969074.
// - the quarter arc run into the middle of a straight wall from (0, 1) to (0, 5): the arc stops at
//   the wall's face x 0.15, its corners (0.15, 3.146427) and (0.15, 2.846050) its own; its band
//   less the part left of the face, pi / 4 x 1.8 - int(0..0.15) (sqrt(3.15^2 - x^2) - sqrt(2.85^2 -
//   x^2)) dx = 1.368698, and the straight wall whole, 0.3 x 4 = 1.2: 2.568698.
//   Under the sun from (0, -1, 1) each wall's top throws its shadow 2.0 north and no wall stands
//   in another's: every slice of the outline across x is one stretch of y, so the ground shadow
//   is the outline plus 2.0 times its width in x, 3.15 + w: 2.314093 + 6.6 = 8.914093 and
//   2.915459 + 6.8 = 9.715459.
TEST_F(ShadowCommandTest, ACurvedWallJoinedAtItsEndsClosesItsCornersInPlanInItsBodyAndItsShadow) {
    const double q = std::tan(M_PI / 8.0);
    const auto d3 = [](double x, double y) { return placed(x, y, 30.0, -7.5, 31.0); };
    const struct {
        const char* what;
        std::vector<CurvedJoint> walls;
        double area;
        std::vector<KvGePoint3d> corners;
        double shadow; // 0: not measured
        int wallsAtCorner = 2;
    } cases[] = {
        {"D of radius 8 off the origin",
         {{{28, -5, 0}, {12, -5, 0}, 0.3, 1.0}, {{12, -5, 0}, {28, -5, 0}, 0.3, 0.0}},
         12.339541,
         {{20 - 7.848567, -4.85, 0}, {20 + 7.848567, -4.85, 0}, {20 - 8.148620, -5.15, 0}, {20 + 8.148620, -5.15, 0}},
         0},
        {"D of radius 3 turned and moved",
         {{d3(3, 0), d3(-3, 0), 0.3, 1.0}, {d3(-3, 0), d3(3, 0), 0.3, 0.0}},
         4.626681,
         {d3(-2.846050, 0.15), d3(2.846050, 0.15), d3(-3.146427, -0.15), d3(3.146427, -0.15)},
         0},
        {"quarter arc and a straight wall",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{0, 3, 0}, {0, 6, 0}, 0.3, 0.0}},
         2.314093,
         {{0.15, 3.146427, 0}, {-0.15, 2.846050, 0}},
         8.914093},
        {"quarter arc and a thicker straight wall",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{0, 3, 0}, {0, 6, 0}, 0.5, 0.0}},
         2.915459,
         {{0.25, 3.140064, 0}, {-0.25, 2.839014, 0}},
         9.715459},
        {"straight wall run into a quarter arc's face",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{2.121320, 2.121320, 0}, {3.535534, 3.535534, 0}, 0.3, 0.0}},
         1.969074,
         {{2.118794, 2.330926, 0}, {2.330926, 2.118794, 0}},
         0,
         1},
        {"quarter arc run into a straight wall's face",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{0, 1, 0}, {0, 5, 0}, 0.3, 0.0}},
         2.568698,
         {{0.15, 3.146427, 0}, {0.15, 2.846050, 0}},
         0,
         1},
        // Two arcs end to end: the quarter of radius 3 about O and a half round of radius 2
        // about (-2, 3) from (0, 3), turning the same way or the other. The faces' circles meet
        // at the corners: the left faces (O, 2.85) and ((-2, 3), 1.85 turning the same way, 2.15
        // the other way), the right faces (O, 3.15) and ((-2, 3), 2.15 or 1.85), each the
        // intersection of the two circles nearest the join. Each outline's area by Green's
        // theorem along its lines and arcs (an arc about C of radius R from A to B over the
        // sweep t adds (R^2 t + C x (B - A)) / 2): 1.414669 + 1.884953 (same way), 1.416161 +
        // 1.882700 (the other way); the open ends were a quarter ring 1.413717 and a half ring
        // 1.884956.
        {"two arcs end to end turning the same way",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{0, 3, 0}, {-4, 3, 0}, 0.3, 1.0}},
         3.299623,
         {{-0.156446, 2.845703, 0}, {0.144992, 3.146661, 0}},
         0},
        {"two arcs end to end turning the other way",
         {{{3, 0, 0}, {0, 3, 0}, 0.3, q}, {{0, 3, 0}, {-4, 3, 0}, 0.3, -1.0}},
         3.298861,
         {{0.144502, 2.846334, 0}, {-0.155782, 3.146146, 0}},
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clearModelSpace(db.get());
        std::vector<KvDbObjectId> ids;
        for (const CurvedJoint& w : c.walls) {
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(w.start, w.end, w.width, 2.0, w.bulge), Korv::eOk);
            ids.push_back(testkit::addEntity(db.get(), wall));
        }
        double area = 0, sum = 0;
        std::vector<KvGePoint2d> vertices; // the sections' corners in the world
        Volumod::Body all;
        for (const KvDbObjectId& id : ids) {
            KvDbObjectPointer<QelDbWall> wall(id, KvDb::kForRead);
            QelWallSection section;
            ASSERT_EQ(qelWallPlanSection(wall.object(), section), Korv::eOk);
            ASSERT_EQ(section.components.size(), 1u);
            const QelGeRing& ring = *section.components[0].profile.ringAt(0);
            area += std::fabs(ring.area());
            // Wall coordinates: x along the chord from the start, y to its left.
            const KvGePoint3d s = wall->startPoint(), e = wall->endPoint();
            const double len = std::hypot(e.x - s.x, e.y - s.y), ux = (e.x - s.x) / len, uy = (e.y - s.y) / len;
            for (int k = 0; k < ring.numSegments(); ++k) {
                const KvGePoint2d p = ring.segmentAt(k)->startPoint();
                vertices.emplace_back(s.x + p.x * ux - p.y * uy, s.y + p.x * uy + p.y * ux);
            }
            Volumod::Body body;
            ASSERT_EQ(wall->bodyWorld(body), Korv::eOk);
            EXPECT_NEAR(body.volume(), 2.0 * std::fabs(ring.area()), 5e-3 * std::fabs(ring.area()));
            sum += body.volume();
            all = all.isNull() ? body : all + body;
        }
        EXPECT_NEAR(area, c.area, 1e-6) << "the two outlines tile the walls' union";
        EXPECT_NEAR(all.volume(), sum, 1e-9 * sum) << "no body reaches into another";
        EXPECT_NEAR(sum, 2.0 * c.area, 5e-3 * c.area);
        for (const KvGePoint3d& corner : c.corners) {
            const auto at = std::count_if(vertices.begin(), vertices.end(), [&](const KvGePoint2d& v) {
                return std::hypot(v.x - corner.x, v.y - corner.y) < 1e-5;
            });
            EXPECT_EQ(at, c.wallsAtCorner) << "corner (" << corner.x << ", " << corner.y << ")";
        }
        if (c.shadow == 0) continue;
        const Blocks before = blocksOf(db.get());
        answerDialog(true);
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.hatches - before.hatches, 1) << "the ground shadow, no wall face or top buried in another";
        EXPECT_NEAR(netHatchArea(db.get(), after.lastName), c.shadow, 5e-3 * c.area);
    }
}

// Faces running into a solid that is not convex, a wall with an opening or a curved wall (its
// faces faceted), under the sun 45 degrees high: the part inside the other wall's solid gets no
// hatch. Walls 2.0 high; by hand, in each case's own frame (the turned rows turn frame and sun by
// 30 degrees about the origin and move them to (103, 50)):
// - X: the run (-3,0)-(3,0) 0.30 thick with an opening 1.0 x 1.0 at 3.3 along it (x 0.3 to 1.3,
//   sill 0.5), crossed by (0,-3)-(0,3) 0.24 thick, the sun in the east (shadows fall 2.0 west).
//   Ground: the run's sweep [-5, 3] x [-0.15, 0.15] = 2.40, the crossing wall's [-2.12, 0.12] x
//   [-3, 3] = 13.44, less their common 2.24 x 0.30 = 0.672: 15.168 (no light passes the opening:
//   it runs across the sun). In the opening, the faces turned to the sun see only the wall beyond
//   it: the reveal at x 0.3 (0.30 x 1.0) and the sill (1.0 x 0.30), 0.30 each. The crossing wall's
//   east face inside the run (0.30 x 2.0) is buried: 3 hatches, 15.768.
// - A straight wall (20,11)-(20,15) 0.30 thick meeting the inner face of the half round from
//   (25,10) to (20,15) to (15,10) (radius 5, faces 4.85 and 5.15, faceted in 36 chords of 5
//   degrees, a corner at the top), the sun in the north (shadows fall 2.0 south). Each line
//   running south meets the half ring once, so its shadow is the faceted ring's area plus 2.0 x
//   its width: 36 x 1.5 sin(5 deg) + 2.0 x 10.3 = 25.306410. The straight wall adds, in its
//   strip x 19.85 to 20.15, the sweep from 9 up to the ring's shadow at inner(x) - 2, inner(x) =
//   14.85 - s |x - 20| along the top chords, s = (14.85 - 10 - 4.85 sin 95 deg) / (4.85 |cos 95 deg|)
//   = 0.0436609: 0.30 x 3.85 - s x 0.15^2 = 1.154018; 26.460428 in all, one hatch: the wall's
//   end face lies in the faceted ring's solid and is buried, every other face is turned from the
//   sun.
TEST_F(ShadowCommandTest, AFaceRunningIntoAWallWithOpeningsOrACurvedWallGetsNoShadowOfItsOwn) {
    struct Wall {
        KvGePoint3d start, end;
        double width, bulge;
        std::vector<std::array<double, 4>> openings; // offset, sill, width, height
    };
    const auto turned = [](double x, double y) { return placed(x, y, 30.0, 103, 50); };
    const auto at = [](double x, double y) { return KvGePoint3d(x, y, 0); };
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    const auto cross = [](const std::function<KvGePoint3d(double, double)>& p) {
        return std::vector<Wall>{{p(-3, 0), p(3, 0), 0.30, 0.0, {{3.3, 0.5, 1.0, 1.0}}},
                                 {p(0, -3), p(0, 3), 0.24, 0.0, {}}};
    };
    const auto ring = [](const std::function<KvGePoint3d(double, double)>& p) {
        return std::vector<Wall>{{p(25, 10), p(15, 10), 0.30, 1.0, {}}, {p(20, 11), p(20, 15), 0.30, 0.0, {}}};
    };
    const struct {
        const char* what;
        std::vector<Wall> walls;
        double sunX, sunY;
        int hatches;
        double shadow;
    } cases[] = {
        {"X, the run with an opening beside the crossing", cross(at), 1, 0, 3, 15.768},
        {"the X turned off the origin", cross(turned), c, s, 3, 15.768},
        {"a wall meeting a curved wall's inner face", ring(at), 0, 1, 1, 26.460428},
        {"the same turned off the origin", ring(turned), -s, c, 1, 26.460428},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        clearModelSpace(db.get());
        for (const Wall& w : row.walls) {
            auto* wall = new QelDbWall;
            ASSERT_EQ(wall->set(w.start, w.end, w.width, 2.0, w.bulge), Korv::eOk);
            const KvDbObjectId wallId = testkit::addEntity(db.get(), wall);
            for (const auto& o : w.openings) {
                auto* opening = new QelDbOpening;
                ASSERT_EQ(opening->setSize(o[2], o[3]), Korv::eOk);
                const KvDbObjectId openingId = testkit::addEntity(db.get(), opening);
                KvDbObjectPointer<QelDbWall> host(wallId, KvDb::kForWrite);
                KvDbObjectPointer<QelDbOpening> placedOpening(openingId, KvDb::kForWrite);
                ASSERT_EQ(placedOpening->anchorTo(host.object(), o[0], o[1]), Korv::eOk);
            }
        }
        const Blocks before = blocksOf(db.get());
        char x[32], y[32];
        std::snprintf(x, sizeof x, "%.17g", row.sunX);
        std::snprintf(y, sizeof y, "%.17g", row.sunY);
        answerDialog(true, false, L"1", kv::fromUtf8(x), kv::fromUtf8(y));
        std::wstring error;
        ASSERT_TRUE(runScriptText("ZEVA_SHADOW\n@select all\n", &error)) << kv::toUtf8(error);
        const Blocks after = blocksOf(db.get());
        EXPECT_EQ(after.hatches - before.hatches, row.hatches);
        EXPECT_NEAR(netHatchArea(db.get(), after.lastName), row.shadow, 1e-6);
    }
}
