// The gross-volume prompt and sheet: a closed polyline becomes a tagged volume
// room, an open one leaves nothing, Cancel in the sheet erases the new volume
// room with its members; the sheet's sector, height and story rules, the
// sub-volumes grid and the projections page.
#include <gtest/gtest.h>

#include "ZevaBaseUi/QzUiTransparentBitmap.h"

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasDialogManager.h"
#include "ZevaAreasUi/JnUiGRVPreviewGroup.h"
#include "ZevaAreasUi/JnUiGRVPropertySheet.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesGrid.h"
#include "ZevaAreasUi/JnUiGRVSubVolumesPage.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"
#include "ZevaBaseUi/QzUiButton.h"
#include "ZevaBaseUi/QzUiMainStoryGroup.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomManager.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdDisplay.h"
#include "qelprofile/QelGeRing.h"
#include "kvcore/KvEdInput.h"
#include "ZevaQuantitiesDb/JnDbVolumeRoomDisplayManager.h"
#include "qeldisplay/QelDispRepManager.h"
#include "volumod/Body.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/resbuf.h"
#include "kvcore/KvEdFrame.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvdb/KvDbXref.h"
#include "testkit/TempDir.h"
#include <cmath>

namespace {

using Vars = ZevaDbVarsAreasQuantities;
using Sub = JnDbVolumeRoomData::SubVolumeData;

class GrossVolumeSheetTest : public areastest::AreasHostTest {
protected:
    // The sheets here are driven without their command, which builds the display tree anew
    // when it ends: done here, or the next test's sheet works on this drawing's tree.
    void TearDown() override {
        JnDbVolumeRoomDisplayManager::baseInstance().createDisplayPropsTree();
        areastest::AreasHostTest::TearDown();
    }
    KvDbObjectId polyline(bool closed) {
        auto* p = new KvDbPolyline;
        const KvGePoint2d corners[4] = {{0, 0}, {10, 0}, {10, 8}, {0, 8}};
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, corners[i]), Korv::eOk);
        p->setClosed(closed);
        return testkit::addEntity(db, p);
    }
    static std::string handleOf(const KvDbObjectId& id) {
        wchar_t text[32] = {0};
        id.handle().getIntoAsciiBuffer(text);
        return kv::toUtf8(std::wstring(text));
    }
    // The mass groups of the drawing and all mass elements.
    std::pair<int, int> massObjects() {
        KvArray<KvDbObjectId> groups, elements;
        QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, groups);
        QzDbCacheManager::instance().getObjectsOfType(QelDbMassElem::desc(), true, false, false, false, false,
                                                      elements);
        return {groups.length(), elements.length()};
    }
    void setCollection(int type) {
        Vars* vars = Vars::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<Vars::CollectionType>(type));
        vars->close();
    }
    static JnDbVolumeRoomData recordWithSubs() {
        JnDbVolumeRoomData r;
        r.setHeight(3.0);
        r.setMainVolName(L"Main");
        QzArray<Sub> subs;
        const struct {
            const wchar_t* name;
            double height;
            int state;
        } rows[] = {{L"A", 3.0, Sub::kUnchanged},
                    {L"B", 2.5, Sub::kUnchanged},
                    {L"C", 3.0, Sub::kNew},
                    {L"D", 3.0, Sub::kDelete}};
        for (const auto& row : rows) {
            Sub s;
            s.name = row.name;
            s.height = row.height;
            s.state = row.state;
            subs.Add(s);
        }
        r.setSubVolumes(subs);
        return r;
    }
};

TEST_F(GrossVolumeSheetTest, AClosedPolylineBecomesATaggedVolumeRoomAndAnOpenOneLeavesNothing) {
    const KvDbObjectId open = polyline(false), closed = polyline(true);
    // The open one is refused: a script ends at its pick, and the next line does not answer the
    // prompt asked again.
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_GRV\n@pick h:" + handleOf(open) + " @ 5,0,0\n@pick h:" + handleOf(closed) +
                                     " @ 5,0,0\nNein\n",
                                 2, L"ZEVA_AREA_GRV", zeva::areas::text(8041).GetString(), &said))
        << kv::toUtf8(said);
    EXPECT_EQ(massObjects().first, 0) << "the open polyline left nothing";
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [](kvui::DialogDriver& d) { d.ok(); });
    run("ZEVA_AREA_GRV\n@pick h:" + handleOf(closed) + " @ 5,0,0\nNein\n");
    KvArray<KvDbObjectId> groups;
    QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, groups);
    ASSERT_EQ(groups.length(), 1);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(kvdbOpenObject(group, groups[0], KvDb::kForRead), Korv::eOk);
    resbuf* xdata = group->xData(QzDbUtils::qzAppName());
    short grv = 0;
    EXPECT_TRUE(QzDbXdata::readInt16(xdata, L"GRV", grv));
    EXPECT_EQ(grv, 1);
    if (xdata != nullptr) kvutRelRb(xdata);
    EXPECT_TRUE(QzDbDefinesManager::isVolumeRoom(group, true));
    group->close();
    KvDbEntity* source = nullptr;
    EXPECT_EQ(kvdbOpenObject(source, closed, KvDb::kForRead), Korv::eOk) << "No keeps the polyline";
    if (source != nullptr) source->close();
}

// OK in the sheet while a reader holds the new volume room's bodies (taken from inside the
// sheet): the values the sheet gave its main body are not taken; the volume room stays, the
// command says so with the status and counts as refused (a korvex run then ends with status 1).
// With nothing held: the same volume room, silently.
TEST_F(GrossVolumeSheetTest, ANewVolumeRoomThatCannotTakeTheSheetsValuesIsNamedAndCountedAsFailed) {
    const std::wstring format = zeva::areas::text(4057).GetString();
    const std::wstring lead = format.substr(0, format.find(L'%'));
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "bodies held by a reader" : "nothing held");
        const KvDbObjectId closed = polyline(true);
        std::vector<KvDbEntity*> readers;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [&](kvui::DialogDriver& d) {
            if (held) {
                KvArray<KvDbObjectId> bodies;
                QzDbCacheManager::instance().getObjectsOfType(QelDbMassElem::desc(), true, false, false, false, false,
                                                              bodies);
                for (int i = 0; i < bodies.length(); ++i) {
                    KvDbEntity* body = nullptr;
                    if (kvdbOpenObject(body, bodies[i], KvDb::kForRead) == Korv::eOk) readers.push_back(body);
                }
                EXPECT_FALSE(readers.empty());
            }
            d.ok();
        });
        const auto before = massObjects();
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        run("ZEVA_AREA_GRV\n@pick h:" + handleOf(closed) + " @ 5,0,0\nNein\n");
        for (KvDbEntity* body : readers) body->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(lead) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_EQ(massObjects().first, before.first + 1) << "the volume room stays";
    }
}

TEST_F(GrossVolumeSheetTest, CancelInTheSheetErasesTheNewVolumeRoomWithItsMembers) {
    const KvDbObjectId closed = polyline(true);
    const auto before = massObjects();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [](kvui::DialogDriver& d) { d.cancel(); });
    run("ZEVA_AREA_GRV\n@pick h:" + handleOf(closed) + " @ 5,0,0\nNein\n^C\n");
    EXPECT_EQ(massObjects(), before);
}


// The solid keyword asks with its own prompt; a body the manager cannot build
// a gross volume from is reported with the creation-failure message, leaves
// nothing and is refused: asked again, and a script ends at its pick.
TEST_F(GrossVolumeSheetTest, ASolidThatGivesNoGrossVolumeIsReportedAndRefused) {
    const KvDbObjectId solid = testkit::addEntity(db, new KvDb3dSolid);
    const auto before = massObjects();
    const std::string keyword = kv::toUtf8(QzUiUtils::formatStr4QelUiPr(zeva::areas::text(2014)).GetString());
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_AREA_GRV\n" + keyword + "\n@pick h:" + handleOf(solid) + " @ 0,0,0\n^C\n", 3,
                                 L"ZEVA_AREA_GRV", zeva::areas::text(5047).GetString(), &said))
        << kv::toUtf8(said);
    EXPECT_NE(transcript().find(zeva::areas::text(1040).GetString()), std::wstring::npos) << kv::toUtf8(transcript());
    EXPECT_EQ(massObjects(), before);
}
TEST_F(GrossVolumeSheetTest, SectorsFollowTheCollectionTypeAndHeightsCarryIntoTheirSubVolumes) {
    setCollection(2);
    JnUiGRVPropertySheet sheet(nullptr, 0, 12025);
    JnDbVolumeRoomData record = recordWithSubs();
    record.setSector(L'b');
    (void)sheet.setVolumeRoomData(record);
    EXPECT_EQ(record.sector(), L'R') << "'b' opens as 'R' under DIN 277 (2016)";
    EXPECT_EQ(dynamic_cast<QzUiButton*>(sheet.getProperty(1326))->getVal(), 1);
    JnDbVolumeRoomData out;
    (void)sheet.getVolumeRoomData(out);
    EXPECT_EQ(out.sector(), L'R');

    auto* group = dynamic_cast<QzUiMainStoryGroup*>(sheet.getProperty(2146));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->setAbsoluteHeight(3.2));
    sheet.childWasChanged(sheet.getProperty(2135), 0);
    const QzArray<Sub> subs = sheet.grid()->getVal().subVolumes();
    ASSERT_EQ(subs.GetSize(), 4);
    EXPECT_DOUBLE_EQ(subs[0].height, 3.2);
    EXPECT_EQ(subs[0].state, Sub::kChanged);
    EXPECT_DOUBLE_EQ(subs[1].height, 2.5);
    EXPECT_EQ(subs[1].state, Sub::kUnchanged);
    EXPECT_EQ(subs[2].state, Sub::kNew) << "a new sub-volume stays new";
    EXPECT_EQ(subs[3].state, Sub::kDelete);
    EXPECT_DOUBLE_EQ(sheet.grid()->getVal().height(), 3.2);
}

TEST_F(GrossVolumeSheetTest, GridRowsSkipDeletedSubVolumesAndRefuseWrongInput) {
    const JnDbVolumeRoomData record = [] {
        JnDbVolumeRoomData r = recordWithSubs();
        QzArray<Sub> subs = r.subVolumes();
        subs[0].state = Sub::kDelete; // the first is deleted: row 2 is "B"
        r.setSubVolumes(subs);
        return r;
    }();
    EXPECT_EQ(JnUiGRVSubVolumesGrid::subVolumeIndex(record, 1), -1) << "row 1 is the main volume";
    EXPECT_EQ(JnUiGRVSubVolumesGrid::subVolumeIndex(record, 2), 1);
    EXPECT_EQ(JnUiGRVSubVolumesGrid::subVolumeIndex(record, 3), 2);
    EXPECT_EQ(JnUiGRVSubVolumesGrid::subVolumeIndex(record, 4), -1) << "past the visible rows";

    JnUiGRVSubVolumesGrid grid(1320);
    EXPECT_FALSE(grid.beforeDeleteRowCol(QzCellID(1, 0))) << "the main volume";
    EXPECT_FALSE(grid.beforeDeleteRowCol(QzCellID(0, 0))) << "the header";
    EXPECT_TRUE(grid.beforeDeleteRowCol(QzCellID(2, 0)));
    grid.setVal(record);
    grid.fillGrid();
    ASSERT_EQ(grid.rows(), 4) << "header, main volume, two visible sub-volumes";
    EXPECT_EQ(std::wstring(grid.itemText(QzCellID(2, 1)).GetString()), L"B");
    // Signs: "x" is refused, "+" taken; row 1 renames the main volume.
    const struct {
        int row, col;
        const wchar_t* text;
        bool taken;
    } edits[] = {{2, 2, L"x", false},    {2, 2, L"+", true},    {1, 1, L"Haupt", true},
                 {2, 3, L"-2.5", false}, {2, 3, L"abc", false}, {2, 3, L"2.75", true}};
    for (const auto& e : edits) {
        (void)grid.setCurrentCell(QzCellID(e.row, e.col));
        (void)grid.setItemText(QzCellID(e.row, e.col), e.text);
        EXPECT_EQ(grid.storeCell(nullptr), e.taken) << e.text;
    }
    EXPECT_EQ(grid.getVal().subVolumes()[1].operation, '+');
    EXPECT_DOUBLE_EQ(grid.getVal().subVolumes()[1].height, 2.75);
    // On OK a refused sign is said with the value (before, the sheet stayed open without a word).
    {
        (void)grid.setCurrentCell(QzCellID(2, 2));
        (void)grid.setItemText(QzCellID(2, 2), L"x");
        std::wstring message;
        kvui::UiDriver::instance().expectMessageBox([&message](const kvui::MessageBoxRequest& r) {
            message = r.text;
            return IDOK;
        });
        CDataExchange exchange(kvedGetKorvFrame(), TRUE);
        EXPECT_FALSE(grid.storeCell(&exchange));
        EXPECT_NE(message.find(L"Der Wert x "), std::wstring::npos) << kv::toUtf8(message);
        EXPECT_EQ(grid.getVal().subVolumes()[1].operation, '+');
    }
    EXPECT_EQ(std::wstring(grid.getVal().mainVolName().GetString()), L"Haupt");
    // Deleting row 3 marks "C", the second visible one.
    (void)grid.afterDeleteRowCol(QzCellID(3, 0));
    EXPECT_EQ(grid.getVal().subVolumes()[2].state, Sub::kDelete);
    EXPECT_EQ(grid.getVal().subVolumes()[1].state, Sub::kUnchanged);
}

TEST_F(GrossVolumeSheetTest, TheShowButtonFollowsTheVisibleRowOfASubVolumeInTheDrawing) {
    JnUiGRVSubVolumesPage page(L"ZevaAreasUi", 1503, 1527, 0);
    auto* grid = dynamic_cast<JnUiGRVSubVolumesGrid*>(page.getProperty(1320));
    ASSERT_NE(grid, nullptr);
    JnDbVolumeRoomData record = recordWithSubs(); // A, B existing; C new; D deleted
    QzArray<Sub> subs = record.subVolumes();
    subs[0].state = Sub::kDelete; // row 2 is now "B", row 3 the new "C"
    record.setSubVolumes(subs);
    grid->setVal(record);
    (void)grid->afterNewSelection(QzCellID(2, 1));
    EXPECT_EQ(page.selectedRow(), 2);
    (void)grid->afterNewSelection(QzCellID(3, 1));
    EXPECT_EQ(page.selectedRow(), -1) << "a new sub-volume is not in the drawing yet";
    (void)grid->afterNewSelection(QzCellID(1, 1));
    EXPECT_EQ(page.selectedRow(), -1) << "the main volume's row";
    // Without a volume room being edited nothing is shown.
    EXPECT_FALSE(JnUiAreasDialogManager::instance().showSubVolume(record, 2));
}

TEST_F(GrossVolumeSheetTest, APickedRoofProjectionIsBuiltIntoTheRecordAndACancelledPickChangesNothing) {
    const KvDbObjectId outline = polyline(true);
    JnDbVolumeRoomData data;
    data.setHeight(3.0);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outline, KvGeMatrix3d()),
              Korv::eOk);
    ASSERT_NE(group, nullptr);
    JnDbVolumeRoomData record;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, record), Korv::eOk);
    group->close();
    auto* roof = new QelDbMassElem;
    ASSERT_EQ(roof->setBox(10, 8, 1), Korv::eOk);
    ASSERT_EQ(roof->setEcs(KvGeMatrix3d::translation(KvGeVector3d(0, 0, 2.5))), Korv::eOk);
    const KvDbObjectId roofId = testkit::addEntity(db, roof);
    const short before = record.projectionFlag();
    kvcore::InputQueue::instance().escape();
    EXPECT_EQ(JnUiAreasDialogManager::instance().selectProjectionObjects(record, true, true), 0) << "cancelled";
    EXPECT_EQ(record.projectionFlag(), before);
    kvcore::InputQueue::instance().pick(roofId, KvGePoint3d(5, 4, 3));
    EXPECT_EQ(JnUiAreasDialogManager::instance().selectProjectionObjects(record, true, true), 1)
        << kv::toUtf8(transcript());
    EXPECT_NE(record.projectionFlag() & JnDbVolumeRoomData::kBuildRoofProjection, 0) << kv::toUtf8(transcript());
    EXPECT_FALSE(record.roofProj().isNull());
}

TEST_F(GrossVolumeSheetTest, ThePagesRunWithoutThePlanesModuleAndRemoveTheRoofProjection) {
    setCollection(1);
    JnUiGRVPropertySheet sheet(nullptr, 0, 12025);
    JnDbVolumeRoomData record = recordWithSubs();
    record.setProjectionFlag(JnDbVolumeRoomData::kBuildRoofProjection);
    record.setTakeFromStory(true);
    (void)sheet.setVolumeRoomData(record);
    sheet.enableMruAndPreview(false);
    bool connectOff = false, heightOn = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1325}, [&](kvui::DialogDriver& d) {
        connectOff = SendMessageW(d.control(2144), BM_GETCHECK, 0, 0) == BST_UNCHECKED &&
                     IsWindowEnabled(d.control(2144)) == FALSE;
        heightOn = IsWindowEnabled(d.control(2135)) != FALSE;
        EXPECT_TRUE(d.page(3));
        d.click(1370);
        d.click(1370);
        d.ok();
    });
    ASSERT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(connectOff) << "without the planes plug-in";
    EXPECT_TRUE(heightOn);
    EXPECT_EQ(sheet.GetPageCount(), 5);
    JnDbVolumeRoomData out;
    (void)sheet.getVolumeRoomData(out);
    EXPECT_EQ(out.projectionFlag(), 16) << "removed twice is still removed once";
}

// The sketch page exists only outside DIN 277 (2016); the display page offers
// the object's own level only for an existing gross volume, and no further
// settings for any representation.
TEST_F(GrossVolumeSheetTest, SketchAndDisplayPagesFollowTheEditionAndTheEditMode) {
    setCollection(2);
    {
        JnUiGRVPropertySheet sheet(nullptr, 0, 12025);
        EXPECT_EQ(sheet.GetPageCount(), 4);
        EXPECT_EQ(sheet.getProperty(1507), nullptr);
    }
    setCollection(1);
    for (int modify : {0, 1}) {
        JnDbVolumeRoomData record = recordWithSubs();
        int sources = -1;
        bool othersEnabled = true, pictureShown = false;
        std::wstring firstText;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1325}, [&](kvui::DialogDriver& d) {
            EXPECT_TRUE(d.page(2));
            firstText = d.text(1381);
            auto* picture = dynamic_cast<QzUiTransparentBitmap*>(CWnd::FromHandlePermanent(d.control(1338)));
            pictureShown = picture != nullptr && picture->hasBitmap();
            EXPECT_TRUE(d.page(4));
            sources = static_cast<int>(SendMessageW(d.control(12138), CB_GETCOUNT, 0, 0));
            const int reps = static_cast<int>(SendMessageW(d.control(12133), CB_GETCOUNT, 0, 0));
            othersEnabled = IsWindowEnabled(d.control(12134)) != FALSE;
            for (int r = 0; r < reps && !othersEnabled; ++r) {
                d.select(12133, r);
                othersEnabled = IsWindowEnabled(d.control(12134)) != FALSE;
            }
            d.cancel();
        });
        EXPECT_FALSE(JnUiAreasDialogManager::instance().editVolumeRoom(modify, record, false));
        EXPECT_EQ(sources, modify == 0 ? 1 : 2) << modify;
        EXPECT_FALSE(othersEnabled);
        EXPECT_EQ(firstText, std::wstring(zeva::areas::text(8061).GetString()));
        EXPECT_TRUE(pictureShown);
    }
}

// The display page carries the record's layer there and back: a stored layer
// shows in the list with the current-layer box off and comes back unchanged,
// another chosen layer is taken, and the ticked box takes the current layer.
TEST_F(GrossVolumeSheetTest, TheDisplayPageCarriesTheLayerThereAndBack) {
    setCollection(1);
    for (const wchar_t* name : {L"BRI-Bestand", L"BRI-Neu"})
        ASSERT_EQ(QzDbLayerManager_::instance().createLayer(name, L"", 7, L"Continuous", -3, L"", true, false, false,
                                                            false, false),
                  Korv::eOk);
    CString current;
    ASSERT_EQ(QzDbLayerManager_::instance().getCurrentLayerName(current), Korv::eOk);
    ASSERT_NE(current, L"BRI-Bestand");
    const struct {
        const wchar_t* choose; // nullptr: no change; empty: tick the current-layer box
        std::wstring stored;
    } cases[] = {{nullptr, L"BRI-Bestand"}, {L"BRI-Neu", L"BRI-Neu"}, {L"", current.GetString()}};
    for (const auto& c : cases) {
        JnDbVolumeRoomData record = recordWithSubs();
        record.setLayer(L"BRI-Bestand");
        std::wstring shown;
        int ticked = -1;
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1325}, [&](kvui::DialogDriver& d) {
            EXPECT_TRUE(d.page(4));
            shown = d.text(12137);
            ticked = d.checked(12136);
            if (c.choose != nullptr && *c.choose != L'\0') d.select(12137, std::wstring(c.choose));
            if (c.choose != nullptr && *c.choose == L'\0') d.click(12136);
            d.ok();
        });
        EXPECT_TRUE(JnUiAreasDialogManager::instance().editVolumeRoom(1, record, false));
        EXPECT_EQ(shown, L"BRI-Bestand");
        EXPECT_EQ(ticked, 0);
        EXPECT_EQ(std::wstring(record.layer().GetString()), c.stored);
    }
}

// The preview beside the pages draws the working record on the model
// background; its temporary entities never stay in the drawing, a record
// without height makes none, and a representation the preview cannot show
// falls back to the volume-room plan.
TEST_F(GrossVolumeSheetTest, PreviewDrawsTheRecordOnTheModelBackgroundAndLeavesNothing) {
    setCollection(1);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    (void)JnDbVolumeRoomDisplayManager::instance().loadDispPropsTree(nullptr);
    const COLORREF background = RGB(20, 40, 60);
    kvcore::displayRecord().modelBackground = background;
    JnDbVolumeRoomData record = recordWithSubs();
    record.setBody(Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(4, 3, 3)));
    int onBackground = 0, drawn = 0;
    bool noEntityWithoutHeight = false, fallback = false;
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 1325}, [&](kvui::DialogDriver& d) {
        HWND window = d.control(JnUiGRVPreviewWnd::kId);
        ASSERT_NE(window, nullptr);
        // The first preview button shows the drawn preview instead of the dynamic one.
        d.click(12088);
        EXPECT_TRUE(::IsWindowVisible(window));
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        RECT client{};
        ::GetClientRect(window, &client);
        HDC dc = ::GetDC(window);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) (::GetPixel(dc, x, y) == background ? onBackground : drawn) += 1;
        ::ReleaseDC(window, dc);

        auto* sheet = dynamic_cast<JnUiGRVPropertySheet*>(CWnd::FromHandlePermanent(d.window()));
        ASSERT_NE(sheet, nullptr);
        auto* preview = dynamic_cast<JnUiGRVPreviewGroup*>(sheet->getProperty(12127));
        ASSERT_NE(preview, nullptr);
        EXPECT_DOUBLE_EQ(preview->record().height(), 3.0) << "the working record";
        if (QelDbMassGroup* entity = preview->createPreviewEntity(L"no such representation")) {
            fallback = true;
            (void)entity->erase();
            entity->close();
        }
        // A working record without height (a new gross volume of height 0) makes no entity.
        JnDbVolumeRoomData flat = sheet->grid()->getVal();
        flat.setHeight(0.0);
        sheet->grid()->setVal(flat);
        preview->updatePreview();
        noEntityWithoutHeight = preview->record().height() == 0.0 &&
                                preview->createPreviewEntity(JnUiGRVPreviewGroup::planRepresentation()) == nullptr;
        d.cancel();
    });
    EXPECT_FALSE(JnUiAreasDialogManager::instance().editVolumeRoom(0, record, false));
    EXPECT_GT(onBackground, 0) << "the model background";
    EXPECT_GT(drawn, 0) << "the volume";
    EXPECT_TRUE(fallback) << "an unknown representation falls back to the plan";
    EXPECT_TRUE(noEntityWithoutHeight);
    EXPECT_EQ(massObjects(), (std::pair<int, int>{0, 0})) << "preview entities are erased again";
}

} // namespace

namespace {

// A closed polyline around x 0..4, y 0..3 with a half circle of radius 1.5 on
// its east side: 12 + 1.125 pi.
KvDbPolyline* arcedOutline() {
    auto* p = new KvDbPolyline;
    const KvGePoint2d corners[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(p->addVertexAt(i, corners[i], i == 1 ? 1.0 : 0.0), Korv::eOk);
    p->setClosed(true);
    return p;
}
constexpr double kArcedArea = 12.0 + 1.125 * 3.14159265358979323846;

Sub namedSub(const CString& name, int state) {
    Sub s;
    s.name = name.GetString();
    s.state = state;
    return s;
}

TEST_F(GrossVolumeSheetTest, PickedPolylinesBecomeSubVolumesWithTheirArcsAndNumbersAboveTheUsedOnes) {
    const KvDbObjectId arced = testkit::addEntity(db, arcedOutline());
    const KvDbObjectId box = polyline(true), open = polyline(false);
    const CString prefix = zeva::areas::text(5069);
    JnDbVolumeRoomData record;
    record.setHeight(2.5);
    QzArray<Sub> subs;
    subs.Add(namedSub(prefix + L"_2", Sub::kUnchanged));
    subs.Add(namedSub(prefix + L"_ 7 ", Sub::kUnchanged));
    subs.Add(namedSub(prefix + L"_20", Sub::kDelete));    // deleted: does not count
    subs.Add(namedSub(prefix + L"_9x", Sub::kUnchanged)); // no number at its end
    record.setSubVolumes(subs);
    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.initSubVolumeCounter(record);
    EXPECT_EQ(manager.subVolumeCounter, 8);

    kvcore::InputQueue::instance().select({arced, open, box});
    manager.selectSubVolumePolylines(record);
    EXPECT_NE(transcript().find(zeva::areas::text(8041).GetString()), std::wstring::npos) << "the open polyline";
    ASSERT_EQ(record.subVolumes().GetSize(), 6);
    const Sub& first = record.subVolumes()[4];
    EXPECT_EQ(CString(first.name.GetString()), prefix + L"_8");
    EXPECT_EQ(CString(record.subVolumes()[5].name.GetString()), prefix + L"_9");
    EXPECT_EQ(manager.subVolumeCounter, 10);
    EXPECT_DOUBLE_EQ(first.height, 2.5);
    EXPECT_EQ(first.operation, '-');
    EXPECT_EQ(first.state, Sub::kNew);
    ASSERT_NE(first.profile, nullptr);
    EXPECT_NEAR(std::fabs(first.profile->area()), kArcedArea, 1e-4) << "the arc stays an arc, not its chord";
    EXPECT_NEAR(std::fabs(record.subVolumes()[5].profile->area()), 80.0, 1e-9);

    // Only open polylines: 8041 for each and the prompt again, then Escape keeps the record.
    kvcore::InputQueue::instance().select({open});
    kvcore::InputQueue::instance().escape();
    manager.selectSubVolumePolylines(record);
    EXPECT_EQ(record.subVolumes().GetSize(), 6);
}

TEST_F(GrossVolumeSheetTest, APolylineOfAReferenceGivesASubVolumeWhereTheReferenceShowsIt) {
    testkit::TempDir dir("grv-xref");
    const std::wstring file = dir.file("outline.dwg");
    {
        KvDbDatabase side(true, true);
        testkit::addEntity(&side, arcedOutline());
        ASSERT_EQ(side.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db, file.c_str(), L"OUTLINE", block), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({100, 20, 0}, block));
    ZevaDbApp::updateXRefsData();
    KvDbObjectId outline;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
        if (QzDbUtils::getClass(entry.first) == KvDbPolyline::desc()) outline = entry.first;
    ASSERT_FALSE(outline.isNull());
    JnDbVolumeRoomData record;
    record.setHeight(3.0);
    kvcore::InputQueue::instance().pickNested(outline, {insert}, 2, KvGePoint3d(102, 21, 0));
    JnUiAreasDialogManager::instance().selectSubVolumePolylines(record);
    ASSERT_EQ(record.subVolumes().GetSize(), 1) << kv::toUtf8(transcript());
    const QelGeProfile* profile = record.subVolumes()[0].profile;
    ASSERT_NE(profile, nullptr);
    EXPECT_NEAR(std::fabs(profile->area()), kArcedArea, 1e-4);
    const KvGePoint2d centre = profile->centroid();
    EXPECT_GT(centre.x, 100.0);
    EXPECT_LT(centre.x, 105.5);
    EXPECT_NEAR(centre.y, 21.5, 1e-6);

    // The same pick once the reference is unloaded: nothing opens, nothing is added.
    KvDbObjectIdArray blocks;
    blocks.append(block);
    ASSERT_EQ(kvdbUnloadXrefs(db, blocks), Korv::eOk);
    kvcore::InputQueue::instance().pickNested(outline, {insert}, 2, KvGePoint3d(102, 21, 0));
    kvcore::InputQueue::instance().escape();
    JnUiAreasDialogManager::instance().selectSubVolumePolylines(record);
    EXPECT_EQ(record.subVolumes().GetSize(), 1);
}

TEST_F(GrossVolumeSheetTest, ARoofSlabAsksForFurtherSlabsAndAnUnopenableProjectionObjectChangesNothing) {
    auto* slab = new QelDbRoofSlab;
    const KvDbObjectId slabId = testkit::addEntity(db, slab);
    JnDbVolumeRoomData record;
    const short before = record.projectionFlag();
    // A roof slab: the second prompt follows, answered with Enter.
    kvcore::InputQueue::instance().pick(slabId, KvGePoint3d(0, 0, 0));
    kvcore::InputQueue::instance().enter();
    EXPECT_EQ(JnUiAreasDialogManager::instance().selectProjectionObjects(record, true, true), 1);
    EXPECT_NE(transcript().find(zeva::areas::text(1046).GetString()), std::wstring::npos) << kv::toUtf8(transcript());
    // An erased object: message 4031, 0, the record as it was.
    KvDbEntity* gone = nullptr;
    ASSERT_EQ(kvdbOpenObject(gone, slabId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(gone->erase(), Korv::eOk);
    gone->close();
    JnDbVolumeRoomData untouched;
    kvcore::InputQueue::instance().pick(slabId, KvGePoint3d(0, 0, 0));
    kvcore::InputQueue::instance().escape();
    const int result = JnUiAreasDialogManager::instance().selectProjectionObjects(untouched, false, true);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(untouched.projectionFlag(), before);
}

TEST_F(GrossVolumeSheetTest, AWindowAssemblyBetweenWallsStartsAGrossVolume) {
    wallBox(0, 0, 4, 3);
    // The south wall gives way to a window assembly on its line.
    KvDbEntity* south = nullptr;
    ASSERT_EQ(kvdbOpenObject(south, walls[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(south->erase(), Korv::eOk);
    south->close();
    auto* window = new QelDbWindowAssembly;
    ASSERT_EQ(window->setBaseline(KvGePoint3d(-0.1, -0.1, 0), KvGePoint3d(4.1, -0.1, 0)), Korv::eOk);
    ASSERT_EQ(window->setDepth(0.2), Korv::eOk);
    ASSERT_EQ(window->setHeight(2.5), Korv::eOk);
    const KvDbObjectId windowId = testkit::addEntity(db, window);
    const auto before = massObjects();
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [](kvui::DialogDriver& d) { d.ok(); });
    run("ZEVA_AREA_GRV\n@pick h:" + handleOf(windowId) + " @ 2,1.5,0\n");
    EXPECT_EQ(massObjects().first, before.first + 1) << kv::toUtf8(transcript());
    EXPECT_EQ(transcript().find(zeva::areas::text(4007).GetString()), std::wstring::npos) << kv::toUtf8(transcript());
}

// The pick on a wall is snapped onto the wall's nearest face: 0.2 outside the outer
// face the gross volume follows the outer outline (4.4 x 3.4), 0.2 inside the inner
// face the room (4 x 3).
TEST_F(GrossVolumeSheetTest, APickNearAWallFaceSnapsOntoItAndTheVolumeFollowsThatFace) {
    wallBox(0, 0, 4, 3); // walls 0.2 thick outside the rectangle
    const struct { double y, area; } cases[] = {{-0.4, 4.4 * 3.4}, {0.2, 4.0 * 3.0}};
    for (const auto& c : cases) {
        kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [](kvui::DialogDriver& d) { d.ok(); });
        run("ZEVA_AREA_GRV\n@pick h:" + handleOf(walls[0]) + " @ 2," + std::to_string(c.y) + ",0\n");
        KvArray<KvDbObjectId> groups;
        QzDbCacheManager::instance().getObjectsOfType(QelDbMassGroup::desc(), true, false, false, false, false, groups);
        ASSERT_EQ(groups.length(), 1) << kv::toUtf8(transcript());
        QelDbMassGroup* group = nullptr;
        ASSERT_EQ(kvdbOpenObject(group, groups[0], KvDb::kForRead), Korv::eOk);
        JnDbVolumeRoomData back;
        ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, back), Korv::eOk);
        group->close();
        ASSERT_GT(back.height(), 0.0);
        EXPECT_NEAR(back.body().volume() / back.height(), c.area, 1e-6) << "picked at y " << c.y;
        // The next pick starts from a drawing without gross volumes.
        ASSERT_EQ(kvdbOpenObject(group, groups[0], KvDb::kForWrite), Korv::eOk);
        const KvDbObjectIdArray members = group->memberIds();
        for (int m = 0; m < members.length(); ++m) {
            KvDbEntity* element = nullptr;
            ASSERT_EQ(kvdbOpenObject(element, members[m], KvDb::kForWrite), Korv::eOk);
            ASSERT_EQ(element->erase(), Korv::eOk);
            element->close();
        }
        ASSERT_EQ(group->erase(), Korv::eOk);
        group->close();
    }
}

TEST_F(GrossVolumeSheetTest, AShownSubVolumeIsAHighlightedCopyUntilAnEmptyAnswerAndTheSheetKeepsItsMode) {
    const KvDbObjectId outline = polyline(true);
    JnDbVolumeRoomData data;
    data.setHeight(3.0);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outline, KvGeMatrix3d()),
              Korv::eOk);
    JnDbVolumeRoomData record;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, record), Korv::eOk);
    Sub sub = namedSub(L"Schacht", Sub::kNew);
    sub.height = 3.0;
    sub.profile = new QelGeProfile;
    KvArray<KvGePoint2d> corners;
    for (const KvGePoint2d& p : {KvGePoint2d(1, 1), KvGePoint2d(2, 1), KvGePoint2d(2, 2), KvGePoint2d(1, 2)})
        corners.append(p);
    ASSERT_EQ(sub.profile->appendRing(QelGeRing(corners)), Korv::eOk);
    QzArray<Sub> subs;
    subs.Add(sub);
    record.setSubVolumes(subs);
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->setVolumeRoomData(group, record), Korv::eOk);
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, record), Korv::eOk);
    ASSERT_EQ(record.subVolumes().GetSize(), 1);
    const auto before = massObjects();

    JnUiAreasDialogManager& manager = JnUiAreasDialogManager::instance();
    manager.setCurrentVolumeRoom(group);
    kvcore::InputQueue& queue = kvcore::InputQueue::instance();
    queue.type(L"weiter"); // any text asks again
    bool copyShown = false;
    queue.setFeeder([&] {
        copyShown = manager.highlightCopy() != nullptr && !kvcore::displayRecord().highlighted.empty();
        queue.enter();
        return true;
    });
    EXPECT_TRUE(manager.showSubVolume(record, 2));
    queue.setFeeder(nullptr);
    manager.setCurrentVolumeRoom(nullptr);
    group->close();
    EXPECT_TRUE(copyShown) << "the copy is highlighted while the prompt waits";
    EXPECT_EQ(manager.highlightCopy(), nullptr);
    EXPECT_EQ(massObjects(), before) << "the copy is gone again";
    const std::wstring prompt = zeva::areas::text(1024).GetString();
    const std::wstring out = transcript();
    EXPECT_NE(out.find(prompt), out.rfind(prompt)) << "asked twice: " << kv::toUtf8(out);

    // The gross-volume sheet keeps the mode it was opened with.
    kvui::UiDriver::instance().expectDialog({L"ZevaAreasUi", 11068}, [](kvui::DialogDriver& d) { d.cancel(); });
    JnDbVolumeRoomData edited = record;
    EXPECT_FALSE(manager.editVolumeRoom(1, edited, false));
    EXPECT_EQ(manager.mode(), 1);
}

// The roof projection of a mass element seen through an external reference is
// built where the reference shows it: the same roof outside the reference cuts
// nothing of the volume room.
TEST_F(GrossVolumeSheetTest, AProjectionObjectOfAReferenceIsPlacedByTheReferenceTransformation) {
    testkit::TempDir dir("grv-projection");
    const std::wstring file = dir.file("roof.dwg");
    {
        KvDbDatabase side(true, true);
        auto* roof = new QelDbMassElem;
        ASSERT_EQ(roof->setBox(10, 8, 1), Korv::eOk);
        ASSERT_EQ(roof->setEcs(KvGeMatrix3d::translation(KvGeVector3d(-100, 0, 2.5))), Korv::eOk);
        testkit::addEntity(&side, roof);
        ASSERT_EQ(side.saveAs(file.c_str()), Korv::eOk);
    }
    KvDbObjectId block;
    ASSERT_EQ(kvdbAttachXref(db, file.c_str(), L"ROOF", block), Korv::eOk);
    const KvDbObjectId insert = testkit::addEntity(db, new KvDbBlockReference({100, 0, 0}, block));
    ZevaDbApp::updateXRefsData();
    KvDbObjectId roofId;
    for (const auto& entry : *ZevaDbApp::getObjFromXRefsMap())
        if (QzDbUtils::getClass(entry.first) == QelDbMassElem::desc()) roofId = entry.first;
    ASSERT_FALSE(roofId.isNull());
    const KvDbObjectId outline = polyline(true);
    JnDbVolumeRoomData data;
    data.setHeight(3.0);
    QelDbMassGroup* group = nullptr;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->createVolumeRoomFromObject(data, group, outline, KvGeMatrix3d()),
              Korv::eOk);
    JnDbVolumeRoomData record;
    ASSERT_EQ(JnDbVolumeRoomManager::instance()->getVolumeRoomData(group, record), Korv::eOk);
    group->close();
    kvcore::InputQueue::instance().pickNested(roofId, {insert}, 2, KvGePoint3d(5, 4, 3));
    EXPECT_EQ(JnUiAreasDialogManager::instance().selectProjectionObjects(record, true, true), 1);
    EXPECT_EQ(transcript().find(zeva::areas::text(4031).GetString()), std::wstring::npos) << kv::toUtf8(transcript());
    ASSERT_FALSE(record.roofProj().isNull()) << "the roof lies over the volume room only through the reference";
}

} // namespace
