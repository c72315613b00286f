// The dormer edit of the modify command: two dormers that differ ask first and keep
// their own places at the edited length; the pick of a dormer to take over.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "RoofUiTestSupport.h"
#include "ZevaRoofDb/JnDbDormerManager.h"
#include "ZevaRoofDb/JnDbDormerWindowAssemblyManager.h"
#include "ZevaRoofUi/JnUiDormerMainPage.h"
#include "ZevaRoofUi/JnUiDormerPreviewGroup.h"
#include "ZevaRoofUi/JnUiDormerPropertySheet.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "ZevaRoofUi/JnUiDormexDialogManager.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvui/UiDriver.h"
#include "kvwin/headless.h"
#include "qelarch/QelDbRoof.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelObjRelGraph.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelUnit.h"
#include "testkit/ModelSpace.h"

namespace {

using roofuitest::moduleText;

class DormerEditTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk);
        QelDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(QelDbVarsDwgSetup::open(db, setup, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(setup->setLinearUnit(QelUnit::kMeter), Korv::eOk);
        setup->close();
        roofId = hippedRoof(6.0);
        ASSERT_FALSE(roofId.isNull());
    }
    // A hipped 20 x depth roof, 30 degrees, on the ground.
    KvDbObjectId hippedRoof(double depth) {
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{std::atan(1.0) * 2 / 3, false};
        EXPECT_EQ(roof->set({{0, 0}, {20, 0}, {20, depth}, {0, depth}}, {sloped, sloped, sloped, sloped}, 0.0),
                  Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    // A gable dormer (or another shape) on the roof from (x, 0.5) along +x, with its walls and
    // window if asked.
    KvDbObjectId gable(double x, double length, bool walls = false, double frontElevation = 0.3,
                       ZevaDbDormer::DormerShape shape = ZevaDbDormer::kGable) {
        JnDbDormerData data;
        data.setCreateWalls(walls);
        data.setCreateWindows(walls);
        data.setMasterRoofId(roofId);
        data.setShape(shape);
        data.setFirstPoint(KvGePoint2d(x, 0.5));
        data.setSecondPoint(KvGePoint2d(x + length, 0.5));
        data.setInsertionHeight(0.5);
        data.setLength(length);
        data.setWallsDirection(KvGeVector2d(0, 1));
        data.setWidth(1.5);
        data.setHeight(1.2);
        JnDbDormerRoofData r = data.roofData();
        r.setSide1stAngle(std::atan(1.0) * 2 / 3);
        r.setFront1stAngle(std::atan(1.0) * 2 / 3);
        r.setFrontElevation(frontElevation);
        if (shape == ZevaDbDormer::kTrapezoid) {
            // Its slab rises less steeply than the roof, so that it meets it.
            r.setFront1stAngle(0.2);
            r.setFrontElevation(0.6);
            r.setSideElevation(0.4);
        } else if (shape == ZevaDbDormer::kHip || shape == ZevaDbDormer::kDoubleHip ||
                   shape == ZevaDbDormer::kCompass) {
            r.setFrontElevation(0.6);
            r.setSideElevation(0.4);
        }
        if (shape == ZevaDbDormer::kDoubleHip) {
            // Its planes steeper below the knee than above it.
            const double degree = std::atan(1.0) / 45;
            r.setSide1stAngle(60 * degree);
            r.setSide2ndAngle(20 * degree);
            r.setFront1stAngle(60 * degree);
            r.setFront2ndAngle(30 * degree);
        }
        data.setRoofData(r);
        JnDbDormerManager& manager = JnDbDormerManager::instance();
        ZevaDbDormer* dormer = nullptr;
        EXPECT_EQ(manager.createEntity(data, dormer), Korv::eOk);
        if (dormer == nullptr) return KvDbObjectId();
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, dormer), Korv::eOk);
        ms->close();
        EXPECT_EQ(manager.finalizeEntity(data, dormer), Korv::eOk);
        dormer->close();
        return id;
    }
    // A dormer with walls on a drawing of its own (the first of a table's is the fixture's).
    KvDbObjectId onItsOwnDrawing(bool first, ZevaDbDormer::DormerShape shape) {
        if (!first) {
            TearDown();
            SetUp();
        }
        return gable(3.0, 2.0, true, 0.3, shape);
    }
    JnDbDormerData read(const KvDbObjectId& id) {
        JnDbDormerData data;
        KvDbObject* object = nullptr;
        EXPECT_EQ(kvdbOpenObject(object, id, KvDb::kForRead), Korv::eOk);
        const ZevaDbDormer* dormer = object != nullptr ? ZevaDbDormer::cast(object) : nullptr;
        if (dormer != nullptr) (void)JnDbDormerManager::instance().getEntityData(dormer, data, nullptr);
        if (object != nullptr) object->close();
        return data;
    }
    void TearDown() override {
        JnUiDormexDialogManager::instance().setEditMode(0);
        RoofUiHostTest::TearDown();
    }
    // The world box of the dormer's own roof as the host measures it; empty without one.
    Volumod::Interval3d roofBox(const JnDbDormerData& data) {
        KvDbEntity* roof = nullptr;
        KvDbExtents extents;
        if (kvdbOpenObject(roof, data.roofData().roofId(), KvDb::kForRead) != Korv::eOk) return {};
        const Korv::ErrorStatus es = kvdbGetGeomExtents(roof, extents);
        roof->close();
        if (es != Korv::eOk || extents.isEmpty()) return {};
        const KvGePoint3d low = extents.minPoint(), high = extents.maxPoint();
        return Volumod::Interval3d(Volumod::Point3d(low.x, low.y, low.z), Volumod::Point3d(high.x, high.y, high.z));
    }
    int modelSpaceCount() {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const int n = ms != nullptr ? ms->entityIds().length() : -1;
        if (ms != nullptr) ms->close();
        return n;
    }
    KvDbObjectId roofId;
};

TEST_F(DormerEditTest, TwoDifferentDormersAskFirstAndKeepTheirOwnPlacesAtTheEditedLength) {
    const KvDbObjectId first = gable(3.0, 2.0), second = gable(10.0, 3.0);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    const JnDbDormerData before1 = read(first), before2 = read(second);
    std::wstring asked;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        asked = r.text;
        EXPECT_EQ(r.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        return IDYES;
    });
    ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) {
        auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(dlg.window()));
        ASSERT_NE(sheet, nullptr);
        JnUiDormerMainGrid* grid = sheet->mainGrid();
        ASSERT_NE(grid, nullptr);
        (void)grid->setCurrentCell(QzCellID(1, 1));
        CString length;
        (void)QzUiUtils::distToString(2.5, length);
        (void)grid->setItemText(QzCellID(1, 1), length);
        dlg.ok();
    });
    KvDbObjectIdArray ids;
    ids.append(first);
    ids.append(second);
    EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
    EXPECT_EQ(asked, moduleText(L"ZevaBaseUi", 10428));
    EXPECT_TRUE(ui().pending().empty());

    const JnDbDormerData after1 = read(first), after2 = read(second);
    for (const auto& [before, after] : {std::pair(&before1, &after1), std::pair(&before2, &after2)}) {
        EXPECT_TRUE(after->firstPointTransf().isEqualTo(before->firstPointTransf()));
        EXPECT_NEAR(after->length(), 2.5, 1e-6);
        const KvGeVector3d along = (before->secondPointTransf() - before->firstPointTransf()).normal();
        EXPECT_TRUE(after->secondPointTransf().isEqualTo(before->firstPointTransf() + along * 2.5))
            << after->secondPointTransf().x;
        EXPECT_EQ(after->roofData().roofId(), before->roofData().roofId()) << "each keeps its own roof";
        EXPECT_EQ(after->wallsId().length(), before->wallsId().length());
    }
    EXPECT_NEAR(after2.secondPointTransf().x - after2.firstPointTransf().x, 2.5, 1e-6);
}

// On the ground, on a roof whose plate lies 2.5 up and on the sample house's roof with its
// dormer: on the raised roofs the trial build once failed for every roof edit, so the sheet asked
// and OK kept the old roof.
TEST_F(DormerEditTest, ARoofThicknessTypedOnTheRoofPageReachesTheDormer) {
    const struct {
        double from, to, depth, plate, frontElevation;
    } cases[] = {{0, 20, 6, 0.0, 0.3}, {0, 20, 6, 2.5, 0.3}, {-0.15, 10.15, 8.3, 2.5, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "plate " << c.plate << ", front elevation " << c.frontElevation);
        auto* roof = new QelDbRoof;
        const QelRoofEdge sloped{std::atan(1.0) * 2 / 3, false};
        const double y0 = c.from, y1 = c.from + c.depth;
        ASSERT_EQ(
            roof->set({{c.from, y0}, {c.to, y0}, {c.to, y1}, {c.from, y1}}, {sloped, sloped, sloped, sloped}, c.plate),
            Korv::eOk);
        roofId = testkit::addEntity(db, roof);
        const KvDbObjectId id = gable(3.0, 2.0, true, c.frontElevation);
        ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) {
            ASSERT_TRUE(dlg.page(1));
            // As a user: into the grid, up to the first row, down to C (thickness), into the value column.
            dlg.click(1006);
            for (int i = 0; i < 11; ++i) dlg.key(VK_UP);
            dlg.key(VK_DOWN);
            dlg.key(VK_DOWN);
            dlg.key(VK_RIGHT);
            dlg.chars(L"x0.25");
            dlg.key(VK_RETURN);
            dlg.ok();
        });
        KvDbObjectIdArray ids;
        ids.append(id);
        EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
        EXPECT_TRUE(ui().pending().empty()) << "no question after a failed trial build";
        EXPECT_NEAR(read(id).roofData().thickness(), 0.25, 1e-9);
    }
}

TEST_F(DormerEditTest, NoToTheQuestionOrCancelChangesNothing) {
    const KvDbObjectId first = gable(3.0, 2.0), second = gable(10.0, 3.0);
    ui().expectMessageBox(IDNO);
    KvDbObjectIdArray ids;
    ids.append(first);
    ids.append(second);
    EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 0);
    EXPECT_NEAR(read(second).length(), 3.0, 1e-6);

    ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) { dlg.cancel(); });
    KvDbObjectIdArray one;
    one.append(second);
    EXPECT_EQ(JnUiCmdDormex::editDormers(one), 1) << "a cancelled sheet still ends the edit";
    EXPECT_NEAR(read(second).length(), 3.0, 1e-6);
}

TEST_F(DormerEditTest, AFailedTrialBuildLeavesNothingBehindAndTheLayersAsTheyWere) {
    const KvDbObjectId off = testkit::addLayer(*db, L"Off", false), locked = testkit::addLayer(*db, L"Locked", true),
                       frozen = testkit::addLayer(*db, L"Frozen", false);
    {
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, off, KvDb::kForWrite), Korv::eOk);
        layer->setIsOff(true);
        layer->close();
        ASSERT_EQ(kvdbOpenObject(layer, frozen, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(layer->setIsFrozen(true), Korv::eOk);
        layer->close();
    }
    JnUiDormexDialogManager::instance().setEditMode(1);
    // A dormer that builds, then a front elevation far above the master roof.
    JnDbDormerData d = read(gable(3.0, 2.0));
    const int before = modelSpaceCount();
    JnDbDormerRoofData high(d.roofData());
    high.setFrontElevation(40.0);
    high.setSideElevation(40.0);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    int questions = 0;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest&) {
        ++questions;
        return IDYES;
    });
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        HWND ok = ::GetDlgItem(sheet.GetSafeHwnd(), IDOK);
        EXPECT_TRUE(::IsWindowEnabled(ok)) << "the opened dormer builds";
        EXPECT_EQ(questions, 0);
        sheet.roofGrid()->setVal(high);
        sheet.childWasChanged(sheet.getProperty(1014), JnUiDormerRoofPage::kGridId);
        EXPECT_TRUE(dlg.waitFor([&] { return questions == 1; }, L"the question after the failed build"));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(sheet.GetSafeHwnd(), IDOK)));
        EXPECT_NE(sheet.pendingStatus(), 0) << "Yes keeps the values and asks no more";
        sheet.previewGroup()->refreshPreview();
        dlg.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(modelSpaceCount(), before) << "no dormer, wall, window or marker stays";
    const struct {
        KvDbObjectId id;
        bool off, locked, frozen;
    } layers[] = {{off, true, false, false}, {locked, false, true, false}, {frozen, false, false, true}};
    for (const auto& l : layers) {
        KvDbLayerTableRecord* layer = nullptr;
        ASSERT_EQ(kvdbOpenObject(layer, l.id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(layer->isOff(), l.off);
        EXPECT_EQ(layer->isLocked(), l.locked);
        EXPECT_EQ(layer->isFrozen(), l.frozen);
        layer->close();
    }
}

// A preview's trial dormer is appended and erased inside the drawing's update bracket, so a
// class watch on dormers hears nothing of it; a bracket the caller holds stays open.
namespace {
int gWatchedDormerEvents = 0;
void countDormerEvent(const KvDbObject*, int, int, int&) { ++gWatchedDormerEvents; }
} // namespace

TEST_F(DormerEditTest, ThePreviewsTrialDormerReachesNoListenerOfTheDrawing) {
    JnUiDormexDialogManager::instance().setEditMode(1);
    const JnDbDormerData d = read(gable(3.0, 2.0));
    QelObjRelGraph* graph = QelObjRelGraph::graphOf(db);
    ASSERT_NE(graph, nullptr);
    KvRxClass* watcher = KvDbCircle::desc();
    QelObjRelGraph::setWatchMessage(watcher, countDormerEvent);
    ASSERT_EQ(graph->watchClass(ZevaDbDormer::desc(), watcher), Korv::eOk);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(d));
    int built = -1;
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        gWatchedDormerEvents = 0;
        sheet.previewGroup()->refreshPreview();
        built = gWatchedDormerEvents;
        EXPECT_FALSE(graph->isSuspended()) << "the refresh closes the bracket it opened";
        graph->suspend();
        sheet.previewGroup()->refreshPreview();
        EXPECT_TRUE(graph->isSuspended()) << "the caller's bracket stays open";
        graph->resume();
        dlg.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_GT(sheet.lastValidData().roofData().ridgeHeight(), 0.0) << "the trial dormer was built";
    EXPECT_EQ(built, 0);
    EXPECT_EQ(graph->unwatchClass(ZevaDbDormer::desc(), watcher), Korv::eOk);
    QelObjRelGraph::setWatchMessage(watcher, nullptr);
}

// Taking over another dormer's parameters keeps this dormer's place and asks for it to be
// rebuilt from them; nothing picked leaves the sheet as it was.
TEST_F(DormerEditTest, TakingOverADormerKeepsThisPlaceAndAsksForARebuild) {
    const KvDbObjectId own = gable(3.0, 2.0, false, 0.3), other = gable(10.0, 2.0, false, 0.45);
    const JnDbDormerData mine = read(own), theirs = read(other);
    ASSERT_GT(std::fabs(theirs.roofData().frontElevation() - mine.roofData().frontElevation()), 0.1);
    JnUiDormexDialogManager::instance().setEditMode(1);
    JnUiDormerPropertySheet sheet(nullptr, 0);
    ASSERT_TRUE(sheet.setDormerData(mine));
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        auto* page = dynamic_cast<JnUiDormerMainPage*>(sheet.getProperty(1013));
        ASSERT_NE(page, nullptr);
        kvcore::InputQueue& input = kvcore::InputQueue::instance();
        JnDbDormerData shown;

        input.escape();
        page->childWasChanged(page->getProperty(JnUiDormerMainPage::kTakeOver), 0);
        ASSERT_TRUE(sheet.getDormerData(shown));
        EXPECT_FALSE(shown.recreateOnApply);
        EXPECT_NEAR(shown.roofData().frontElevation(), mine.roofData().frontElevation(), 1e-9);
        EXPECT_TRUE(::IsWindowVisible(sheet.GetSafeHwnd())) << "the sheet comes back";

        input.pick(other, theirs.firstPointTransf());
        page->childWasChanged(page->getProperty(JnUiDormerMainPage::kTakeOver), 0);
        ASSERT_TRUE(sheet.getDormerData(shown));
        EXPECT_TRUE(shown.recreateOnApply) << "the edited dormer is rebuilt from the values taken over";
        EXPECT_NEAR(shown.roofData().frontElevation(), theirs.roofData().frontElevation(), 1e-9);
        EXPECT_TRUE(shown.firstPointTransf().isEqualTo(mine.firstPointTransf()));
        EXPECT_TRUE(shown.secondPointTransf().isEqualTo(mine.secondPointTransf()));
        EXPECT_EQ(shown.masterRoofId(), mine.masterRoofId());
        EXPECT_TRUE(shown.roofData().roofId().isNull()) << "the other dormer's roof stays its own";
        EXPECT_TRUE(shown.wallsId().isEmpty());
        EXPECT_TRUE(::IsWindowVisible(sheet.GetSafeHwnd()));
        dlg.cancel();
    });
    (void)sheet.DoModal();
    EXPECT_TRUE(kvcore::InputQueue::instance().empty());
}

// The edit of a trapezoid dormer with walls hands its front wall's face and its window mode to
// the window-assembly manager while it runs, and takes them back at the end.
TEST_F(DormerEditTest, ATrapezoidsEditLendsItsFrontWallFaceToTheWindowAndTakesItBack) {
    const KvDbObjectId id = gable(3.0, 2.0, true, 0.3, ZevaDbDormer::kTrapezoid);
    ASSERT_FALSE(id.isNull());
    ASSERT_FALSE(read(id).wallsId().isEmpty());
    JnDbDormerWindowAssemblyManager& windows = JnDbDormerWindowAssemblyManager::instance();
    ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
        EXPECT_NE(windows.previousWallProfile(), nullptr);
        EXPECT_EQ(windows.mode(), 1);
        dlg.cancel();
    });
    KvDbObjectIdArray ids;
    ids.append(id);
    EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
    EXPECT_EQ(windows.previousWallProfile(), nullptr);
    EXPECT_EQ(windows.mode(), -1);
}

// A length the second dormer cannot take (it would reach over the hip) is reported with its
// text and that dormer gets its own values back; the first takes the new length.
TEST_F(DormerEditTest, ADormerThatCannotTakeTheEditIsToldAndKeepsItsOwnValues) {
    const KvDbObjectId first = gable(3.0, 2.0), second = gable(17.0, 1.5);
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    const JnDbDormerData before2 = read(second);
    ui().expectMessageBox(IDYES);
    ui().expectDialog({L"ZevaRoofUi", 1013}, [](kvui::DialogDriver& dlg) {
        auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(dlg.window()));
        ASSERT_NE(sheet, nullptr);
        JnUiDormerMainGrid* grid = sheet->mainGrid();
        (void)grid->setCurrentCell(QzCellID(1, 1));
        CString length;
        (void)QzUiUtils::distToString(2.5, length);
        (void)grid->setItemText(QzCellID(1, 1), length);
        dlg.ok();
    });
    kv::Transcript::instance().clear();
    KvDbObjectIdArray ids;
    ids.append(first);
    ids.append(second);
    EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
    EXPECT_TRUE(ui().pending().empty());
    EXPECT_NEAR(read(first).length(), 2.5, 1e-6) << kv::toUtf8(transcript());
    const JnDbDormerData after2 = read(second);
    EXPECT_NEAR(after2.length(), before2.length(), 1e-6) << "the saved values went back";
    EXPECT_TRUE(after2.secondPointTransf().isEqualTo(before2.secondPointTransf()));
    EXPECT_EQ(after2.roofData().roofId(), before2.roofData().roofId());
    const std::wstring told = transcript();
    bool explained = false;
    for (int status = 10000; status <= 10022; ++status) {
        const CString text = zeva::roofui::getDormerErrorText(status);
        explained = explained || (!text.IsEmpty() && told.find(text.GetString()) != std::wstring::npos);
    }
    EXPECT_TRUE(explained) << kv::toUtf8(told);
}

// Lengthening a pair of gables (eaves 0.8 up, 30 degree sides) on hipped roofs of two depths.
// On the 6 deep roof the main ridge's top lies 1.96 up, and from a length of about 3.23 the
// gable's ridge rises above it: its roof then runs on over the ridge and no face of the master
// roof covers it, so both are refused. On the 10 deep roof the same lengths lie on the front
// face and build; there, only a dormer pushed out over the hip is refused. A refused dormer is
// told once, with the text of its own fault, and keeps its length, its roof and walls.
TEST_F(DormerEditTest, ALongerDormerBuildsWhereTheRoofFaceCoversItAndIsRefusedCleanlyWhereNot) {
    const struct {
        double depth, secondAt, length;
        bool builds[2];
    } cases[] = {{6, 10, 2.5, {true, true}},  {6, 10, 3.4, {false, false}}, {6, 10, 3.8, {false, false}},
                 {10, 10, 3.4, {true, true}}, {10, 10, 3.8, {true, true}},  {10, 15, 3.8, {true, false}}};
    const CString outside = zeva::roofui::getDormerErrorText(10002);
    ASSERT_FALSE(outside.IsEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", second at " << c.secondAt << ", length "
                                        << c.length);
        if (&c != cases) {
            // Each row in a drawing of its own: the roofs would lie on one another.
            TearDown();
            SetUp();
        }
        if (c.depth != 6.0) roofId = hippedRoof(c.depth);
        const KvDbObjectId ids2[] = {gable(3.0, 2.0), gable(c.secondAt, 1.5)};
        ASSERT_FALSE(ids2[0].isNull());
        ASSERT_FALSE(ids2[1].isNull());
        JnDbDormerData before[2];
        Volumod::Interval3d roofBefore[2];
        for (int i = 0; i < 2; ++i) {
            before[i] = read(ids2[i]);
            roofBefore[i] = roofBox(before[i]);
            ASSERT_FALSE(roofBefore[i].isEmpty());
        }
        const int entities = modelSpaceCount();
        ui().expectMessageBox(IDYES);
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&c](kvui::DialogDriver& dlg) {
            auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            JnUiDormerMainGrid* grid = sheet->mainGrid();
            (void)grid->setCurrentCell(QzCellID(1, 1));
            CString length;
            (void)QzUiUtils::distToString(c.length, length);
            (void)grid->setItemText(QzCellID(1, 1), length);
            dlg.ok();
        });
        kv::Transcript::instance().clear();
        KvDbObjectIdArray ids;
        ids.append(ids2[0]);
        ids.append(ids2[1]);
        EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
        EXPECT_TRUE(ui().pending().empty());
        const std::wstring told = transcript();
        int tellings = 0;
        for (size_t at = told.find(outside.GetString()); at != std::wstring::npos;
             at = told.find(outside.GetString(), at + 1))
            ++tellings;
        EXPECT_EQ(tellings, !c.builds[0] + !c.builds[1]) << kv::toUtf8(told);
        EXPECT_EQ(modelSpaceCount(), entities) << "nothing added, nothing lost";
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i == 0 ? "first dormer" : "second dormer");
            const JnDbDormerData after = read(ids2[i]);
            EXPECT_NEAR(after.length(), c.builds[i] ? c.length : before[i].length(), 1e-6);
            EXPECT_EQ(after.roofData().roofId(), before[i].roofData().roofId());
            EXPECT_EQ(after.wallsId().length(), before[i].wallsId().length());
            const Volumod::Interval3d box = roofBox(after);
            ASSERT_FALSE(box.isEmpty());
            const double wider = (box.upper().x - box.lower().x) - (roofBefore[i].upper().x - roofBefore[i].lower().x);
            if (c.builds[i]) EXPECT_NEAR(wider, c.length - before[i].length(), 1e-4) << "its roof took the new length";
            else
                EXPECT_TRUE(box.lower().dist(roofBefore[i].lower()) < 1e-6 &&
                            box.upper().dist(roofBefore[i].upper()) < 1e-6)
                    << "the refused dormer's roof is as it was";
        }
    }
}


namespace {
// The pixels of the sheet's picture inside the rectangle (sheet coordinates), row by row.
std::vector<COLORREF> area(const kvwin::Image& image, const RECT& r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) out.push_back(image.colorAt(x, y));
    return out;
}

// The sheet's plan view (its button clicked) read back: the dormer's outline, a closed rectangle
// of its length by its width up the roof, in that proportion (depth / length `proportion`). The
// window (more than three times as wide as high) is wider in proportion than the plan, so the
// height limits the scale and the base line, the plan's lowest y, lies on the 5-pixel margin of
// the window's top (device y grows with the plan's y here).
void expectOutlineInPlanView(kvui::DialogDriver& dlg, HWND sheet, double proportion) {
    dlg.click(QzUiMainPreviewGroup::kFirstButton);
    HWND window = ::GetDlgItem(sheet, JnUiDormerPreviewWnd::kControlId);
    ASSERT_NE(window, nullptr);
    RECT client{};
    ASSERT_TRUE(::GetClientRect(window, &client));
    ::MapWindowPoints(window, sheet, reinterpret_cast<POINT*>(&client), 2);
    const std::vector<COLORREF> plan = area(kvwin::snapshot(sheet), client);
    const int w = client.right - client.left, h = client.bottom - client.top;
    ASSERT_GT(w, 3 * h) << "the window is wider in proportion than the plan";
    const COLORREF background = plan.front();
    const auto lit = [&](int x, int y) { return plan[static_cast<size_t>(y) * w + x] != background; };
    int top = -1;
    for (int y = 0; y < h && top < 0; ++y)
        for (int x = 0; x < w && top < 0; ++x)
            if (lit(x, y)) top = y;
    ASSERT_GE(top, 0) << "the plan is drawn";
    EXPECT_NEAR(top, 4.5, 1.0) << "the base line on the top margin";
    int left = 0, right = w - 1;
    while (left < w && !lit(left, top)) ++left;
    while (right > left && !lit(right, top)) --right;
    int gaps = 0;
    for (int x = left; x <= right; ++x) gaps += lit(x, top) ? 0 : 1;
    EXPECT_EQ(gaps, 0) << "the base line is whole from " << left << " to " << right;
    EXPECT_GT(right - left, w / 5) << "the base line, not a short roof line";
    // The two sides go up the roof from the base line's ends to the outline's far edge.
    int bottom = top + 1;
    while (bottom < h && lit(left, bottom) && lit(right, bottom)) ++bottom;
    --bottom;
    EXPECT_GT(bottom - top, 5) << "the sides";
    int across = 0;
    for (int x = left; x <= right; ++x) across += lit(x, bottom) ? 1 : 0;
    EXPECT_EQ(across, right - left + 1) << "the far edge closes the outline at row " << bottom;
    // In true proportion (the lines' ends rounded).
    EXPECT_NEAR(bottom - top, (right - left) * proportion, 1.5);
}
} // namespace

// The sheet shows the dormer in its preview when it opens for placing a dormer, as when it opens
// for editing one: the same record (the gable from (9, 0.5) to (11, 0.5) on the 30-degree roof)
// is built on trial either way and gone again afterwards.
// - The 3D view, shown first: drawn (pixels other than the ground), the same picture placing and
//   editing. Before, placing showed the empty preview.
// - The plan view: the dormer's outline, a closed rectangle of its length (2.0) by its width up the
//   roof (the built dormer files 0.1 + 0.3 sqrt 3 = 0.619615), in that proportion. The window
//   (more than three times as wide as high) is wider in proportion than the plan (2.0 long, at
//   least 0.62 deep), so the height limits the scale and the base line, the plan's lowest y, lies
//   on the 5-pixel margin of the window's top (device y grows with the plan's y here). Before,
//   the plan showed only two short lines of the dormer's roof part.
TEST_F(DormerEditTest, TheSheetShowsTheDormerInItsPreviewWhenPlacingAsWhenEditing) {
    const JnDbDormerData d = read(gable(9.0, 2.0));
    ASSERT_NEAR(d.width(), 0.1 + 0.3 * std::sqrt(3.0), 1e-6) << "the outline's depth as the built dormer files it";
    const int before = modelSpaceCount();
    std::vector<COLORREF> shown[2];
    for (const int editing : {1, 0}) {
        SCOPED_TRACE(editing ? "editing" : "placing");
        JnUiDormexDialogManager::instance().setEditMode(editing);
        JnDbDormerData record = d;
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            HWND sheet = ::GetAncestor(dlg.control(JnUiDormerMainPage::kShapeCombo), GA_ROOT);
            ASSERT_NE(sheet, nullptr);
            RECT frame{};
            ASSERT_TRUE(::GetWindowRect(::GetDlgItem(sheet, JnUiDormerPreviewGroup::kPlaceholder), &frame));
            ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&frame), 2);
            ::InflateRect(&frame, -3, -3); // the preview window inside its frame
            shown[editing] = area(kvwin::snapshot(sheet), frame);
            const COLORREF ground = shown[editing].front();
            EXPECT_GT(
                std::count_if(shown[editing].begin(), shown[editing].end(), [&](COLORREF c) { return c != ground; }),
                50)
                << "the 3D view shows the dormer";

            // depth / length = 0.619615 / 2.0
            expectOutlineInPlanView(dlg, sheet, d.width() / 2.0);
            dlg.cancel();
        });
        (void)JnUiDormexDialogManager::instance().showDormerPropertySheet(editing, record);
        EXPECT_EQ(modelSpaceCount(), before) << "nothing of the trial build is left";
    }
    EXPECT_TRUE(shown[0] == shown[1]) << "placing shows the 3D view editing shows";
}

// Before its base line is picked, the dormer being placed is shown as it would stand with the
// sheet's values: on a default base line of the picked roof, or on a default roof when none is
// picked yet (a hipped roof of 30 degrees, 10 x 8). The base line gives no length yet: the
// default 1.5. On either 30-degree roof the gable's values give the outline the built gable
// files, 0.1 + 0.3 sqrt 3 = 0.619615 deep up the roof, here by 1.5 along it. The plan view
// shows that rectangle, the 3D view draws it, the computed values of such a place stay 0 and
// nothing is left in the drawing.
TEST_F(DormerEditTest, BeforeItsBaseLineIsPickedTheDormerBeingPlacedIsShownOnADefaultPlace) {
    const JnDbDormerData built = read(gable(9.0, 2.0));
    const int before = modelSpaceCount();
    const struct {
        const char* what;
        bool roof;
        double depth;
    } cases[] = {{"the roof picked", true, built.width()}, {"no roof yet", false, built.width()}};
    ASSERT_NEAR(built.width(), 0.1 + 0.3 * std::sqrt(3.0), 1e-6);
    JnUiDormexDialogManager::instance().setEditMode(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        JnDbDormerData record = built;
        record.setFirstPointTransf(KvGePoint3d());
        record.setSecondPointTransf(KvGePoint3d());
        record.setFirstPoint(KvGePoint2d());
        record.setSecondPoint(KvGePoint2d());
        if (!c.roof) record.setMasterRoofId(KvDbObjectId());
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            HWND sheet = ::GetAncestor(dlg.control(JnUiDormerMainPage::kShapeCombo), GA_ROOT);
            ASSERT_NE(sheet, nullptr);
            RECT frame{};
            ASSERT_TRUE(::GetWindowRect(::GetDlgItem(sheet, JnUiDormerPreviewGroup::kPlaceholder), &frame));
            ::MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&frame), 2);
            ::InflateRect(&frame, -3, -3);
            const std::vector<COLORREF> shown = area(kvwin::snapshot(sheet), frame);
            EXPECT_GT(std::count_if(shown.begin(), shown.end(), [&](COLORREF x) { return x != shown.front(); }), 50)
                << "the 3D view shows the dormer";
            auto* own = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(sheet));
            ASSERT_NE(own, nullptr);
            EXPECT_DOUBLE_EQ(own->mainGrid()->getVal().roofEdgeDistance(), 0.0);
            EXPECT_DOUBLE_EQ(own->roofGrid()->getVal().ridgeHeight(), 0.0);
            expectOutlineInPlanView(dlg, sheet, c.depth / 1.5);
            dlg.cancel();
        });
        (void)JnUiDormexDialogManager::instance().showDormerPropertySheet(0, record);
        EXPECT_EQ(modelSpaceCount(), before) << "nothing of the trial build is left";
    }
}

// Elevations a shape cannot be built from, typed into the roof page of a placed dormer: the hip's
// sides above its front, the double hip's and the trapezoid's sides not below it, the arched
// dormer's rise ("Stich", front less side elevation) of 0. OK refuses them by name before any
// body is built (before, the hip was told its walls were wider than the dormer, and the arch got
// the general "lässt sich aus diesen Werten nicht bilden" under a grid whose side elevation row
// reads "Höhe vorn"), and the dormer keeps its elevations, roof, walls and place; the hip's equal
// elevations are its own default and are taken, and so is a rise of 0.3 (front 0.4 + 0.3).
// Rows of the roof page: the hip's front 6, side 7; the double hip's front 3, side 9; the
// trapezoid's side 6 (shown with walls), front 7; the arch's rise 1, its side elevation 5.
struct ElevationCase {
    ZevaDbDormer::DormerShape shape;
    int row;
    double typed;
    int status;         // 0: taken
    double side, front; // the elevations afterwards
};
const ElevationCase kElevationCases[] = {
    {ZevaDbDormer::kHip, 7, 0.8, 10008, 0.4, 0.6},       {ZevaDbDormer::kDoubleHip, 9, 0.6, 10008, 0.4, 0.6},
    {ZevaDbDormer::kTrapezoid, 6, 0.6, 10008, 0.4, 0.6}, {ZevaDbDormer::kTrapezoid, 6, 0.7, 10008, 0.4, 0.6},
    {ZevaDbDormer::kCompass, 1, 0.0, 10023, 0.4, 0.6},   {ZevaDbDormer::kHip, 7, 0.6, 0, 0.6, 0.6},
    {ZevaDbDormer::kCompass, 1, 0.3, 0, 0.4, 0.7}};

void typeIntoRoofGrid(JnUiDormerPropertySheet& sheet, int row, double value) {
    JnUiDormerRoofGrid* grid = sheet.roofGrid();
    ASSERT_NE(grid, nullptr);
    (void)grid->setCurrentCell(QzCellID(row, 1));
    CString typed;
    (void)QzUiUtils::distToString(value, typed);
    (void)grid->setItemText(QzCellID(row, 1), typed);
}

std::string trace(const ElevationCase& c) {
    return (testing::Message() << "shape " << static_cast<int>(c.shape) << ", row " << c.row << " typed " << c.typed)
        .GetString();
}

TEST_F(DormerEditTest, ElevationsTheShapeCannotBeBuiltFromAreRefusedByNameAndChangeNothing) {
    for (const ElevationCase& c : kElevationCases) {
        SCOPED_TRACE(trace(c));
        const KvDbObjectId id = onItsOwnDrawing(&c == kElevationCases, c.shape);
        ASSERT_FALSE(id.isNull());
        const JnDbDormerData before = read(id);
        ASSERT_NEAR(before.roofData().frontElevation(), 0.6, 1e-9);
        ASSERT_NEAR(before.roofData().sideElevation(), 0.4, 1e-9);
        const Volumod::Interval3d roofBefore = roofBox(before);
        ASSERT_FALSE(roofBefore.isEmpty());
        const int entities = modelSpaceCount();
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&c](kvui::DialogDriver& dlg) {
            ASSERT_TRUE(dlg.page(1));
            auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            typeIntoRoofGrid(*sheet, c.row, c.typed);
            dlg.ok();
        });
        kv::Transcript::instance().clear();
        KvDbObjectIdArray ids;
        ids.append(id);
        EXPECT_EQ(JnUiCmdDormex::editDormers(ids), 1);
        EXPECT_TRUE(ui().pending().empty());
        const std::wstring told = transcript();
        if (c.status != 0) {
            const CString named = zeva::roofui::getDormerErrorText(c.status);
            ASSERT_FALSE(named.IsEmpty());
            EXPECT_NE(told.find(named.GetString()), std::wstring::npos) << kv::toUtf8(told);
        } else {
            for (int status : {10008, 10023})
                EXPECT_EQ(told.find(zeva::roofui::getDormerErrorText(status).GetString()), std::wstring::npos)
                    << kv::toUtf8(told);
        }
        const JnDbDormerData after = read(id);
        EXPECT_NEAR(after.roofData().sideElevation(), c.side, 1e-9);
        EXPECT_NEAR(after.roofData().frontElevation(), c.front, 1e-9);
        EXPECT_EQ(modelSpaceCount(), entities) << "nothing added, nothing lost";
        if (c.status == 0) continue;
        EXPECT_EQ(after.roofData().roofId(), before.roofData().roofId());
        EXPECT_EQ(after.wallsId().length(), before.wallsId().length());
        for (int i = 0; i < after.wallsId().length() && i < before.wallsId().length(); ++i)
            EXPECT_EQ(after.wallsId()[i], before.wallsId()[i]);
        EXPECT_TRUE(after.firstPointTransf().isEqualTo(before.firstPointTransf()));
        EXPECT_TRUE(after.secondPointTransf().isEqualTo(before.secondPointTransf()));
        const Volumod::Interval3d roofAfter = roofBox(after);
        EXPECT_NEAR(roofAfter.upper().z, roofBefore.upper().z, 1e-9) << "the old roof body stands";
        EXPECT_NEAR(roofAfter.lower().x, roofBefore.lower().x, 1e-9);
    }
}

// While the values are typed, the sheet's trial build asks the same check: its warning (text 4047
// of the roof database with the reason) names the elevations or the rise to change, not what the
// body ran into (before, the hip's warning said its walls were wider than the dormer). No brings
// the dormer's own values back, and the dormer is left as it was.
TEST_F(DormerEditTest, ThePreviewsWarningWhileTypingNamesTheSameReasonAsOk) {
    for (const ElevationCase& c : kElevationCases) {
        if (c.status == 0) continue;
        SCOPED_TRACE(trace(c));
        const KvDbObjectId id = onItsOwnDrawing(&c == kElevationCases, c.shape);
        ASSERT_FALSE(id.isNull());
        const int entities = modelSpaceCount();
        std::vector<std::wstring> asked;
        double frontAfterNo = -1.0, sideAfterNo = -1.0;
        ui().expectDialog({L"ZevaRoofUi", 1013}, [&](kvui::DialogDriver& dlg) {
            ASSERT_TRUE(dlg.page(1));
            auto* sheet = dynamic_cast<JnUiDormerPropertySheet*>(CWnd::FromHandle(dlg.window()));
            ASSERT_NE(sheet, nullptr);
            ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
                asked.push_back(r.text);
                return IDNO;
            });
            typeIntoRoofGrid(*sheet, c.row, c.typed);
            CDataExchange dx(sheet, TRUE);
            sheet->roofGrid()->updateValueFromGrid(&dx);
            JnUiDormerPreviewGroup* group = sheet->previewGroup();
            ASSERT_NE(group, nullptr);
            group->refreshPreview();
            EXPECT_TRUE(dlg.waitFor([&] { return !asked.empty(); }, L"the warning"));
            frontAfterNo = sheet->roofGrid()->getVal().frontElevation();
            sideAfterNo = sheet->roofGrid()->getVal().sideElevation();
            dlg.cancel();
        });
        KvDbObjectIdArray ids;
        ids.append(id);
        (void)JnUiCmdDormex::editDormers(ids);
        EXPECT_TRUE(ui().pending().empty());
        ASSERT_EQ(asked.size(), 1U);
        QelRmCString format;
        format.loadString(L"ZevaRoofDb", 4047);
        ASSERT_FALSE(std::wstring(format.GetString()).empty());
        CString expected;
        expected.Format(CString(format.GetString()).GetString(),
                        zeva::roofui::getDormerErrorText(c.status).GetString());
        EXPECT_EQ(asked[0], std::wstring(expected.GetString()));
        EXPECT_NEAR(frontAfterNo, 0.6, 1e-9) << "No brings the dormer's values back";
        EXPECT_NEAR(sideAfterNo, 0.4, 1e-9);
        const JnDbDormerData after = read(id);
        EXPECT_NEAR(after.roofData().frontElevation(), 0.6, 1e-9);
        EXPECT_NEAR(after.roofData().sideElevation(), 0.4, 1e-9);
        EXPECT_EQ(modelSpaceCount(), entities);
    }
}

} // namespace
