// The handlers that drive host commands themselves: copy or move and then rotate, and the layer
// states shortcut; CMDECHO and TEXTEVAL get their values back on every way out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RefurbishDouble.h"
#include "UtilUiDrawingTest.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/JnUi2DElementsDialog.h"
#include "ZevaUtilUi/JnUiImportAlienDwgDialog.h"
#include "qelbase/QelResMgr.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdDisplay.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "testkit/ModelSpace.h"

namespace command_handler_tests {

using P = KvGePoint3d;

short shortVar(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(kvedGetVar(name, &rb), RTNORM);
    return rb.restype == RTSHORT ? rb.resval.rint : -99;
}
void setShortVar(const wchar_t* name, short value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

class CommandHandlerTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        setShortVar(L"TEXTEVAL", 1);
        setShortVar(L"CMDECHO", 1);
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        UtilUiDrawingTest::TearDown();
    }
    static void run(const wchar_t* command) {
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(command), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
    }
    // Start and end points of the model space's lines, in its order.
    std::vector<std::pair<P, P>> lines() {
        std::vector<std::pair<P, P>> out;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            KvDbLine* l = nullptr;
            if (kvdbOpenObject(l, id, KvDb::kForRead) != Korv::eOk) continue;
            out.emplace_back(l->startPoint(), l->endPoint());
            l->close();
        }
        return out;
    }
    std::vector<KvDbObjectId> threeLines() {
        return {testkit::addEntity(db, new KvDbLine(P(0, 0, 0), P(1, 0, 0))),
                testkit::addEntity(db, new KvDbLine(P(0, 1, 0), P(1, 1, 0))),
                testkit::addEntity(db, new KvDbLine(P(0, 2, 0), P(1, 2, 0)))};
    }
    static bool near(const P& a, const P& b) { return a.distanceTo(b) < 1e-9; }
};

// Three lines copied from (0,0) to (10,0): the copies, not the sources, turn by 90° about (10,0).
TEST_F(CommandHandlerTest, CopyAndRotateTurnsTheCopiesAboutTheSecondPoint) {
    const std::vector<KvDbObjectId> sources = threeLines();
    auto& input = kvcore::InputQueue::instance();
    input.select(sources);
    input.point(P(0, 0, 0));  // base point
    input.point(P(10, 0, 0)); // the copy's second point
    input.type(L"90");        // the rotation angle
    run(L"ZEVA_COPY_ROTATE");
    const auto now = lines();
    ASSERT_EQ(now.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(now[i].first, P(0, i, 0)) && near(now[i].second, P(1, i, 0))) << "the source stays";
        // (10 + 0, i) about (10,0) by 90° gives (10 - i, 0); (11, i) gives (10 - i, 1).
        EXPECT_TRUE(near(now[3 + i].first, P(10 - i, 0, 0))) << now[3 + i].first.x << "," << now[3 + i].first.y;
        EXPECT_TRUE(near(now[3 + i].second, P(10 - i, 1, 0)));
    }
    EXPECT_EQ(shortVar(L"TEXTEVAL"), 1);
    EXPECT_EQ(shortVar(L"CMDECHO"), 1);
}

// Moved from (0,0) to (5,5), the lines turn about (5,5).
TEST_F(CommandHandlerTest, MoveAndRotateTurnsTheMovedObjectsAboutTheirNewPlace) {
    const std::vector<KvDbObjectId> sources = threeLines();
    auto& input = kvcore::InputQueue::instance();
    input.select(sources);
    input.point(P(0, 0, 0));
    input.point(P(5, 5, 0));
    input.type(L"90");
    run(L"ZEVA_MOVE_ROTATE");
    const auto now = lines();
    ASSERT_EQ(now.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(near(now[i].first, P(5 - i, 5, 0)));
        EXPECT_TRUE(near(now[i].second, P(5 - i, 6, 0)));
    }
}

// No rotation without a copy; the variables are back after a cancelled copy and untouched by a
// cancelled base point; an empty drawing ends at once.
TEST_F(CommandHandlerTest, ACancelledStepRotatesNothingAndTheVariablesComeBack) {
    run(L"ZEVA_COPY_ROTATE"); // empty drawing: no prompt at all
    EXPECT_FALSE(kvcore::InputQueue::instance().hadUnexpectedPrompt());

    const std::vector<KvDbObjectId> sources = threeLines();
    auto& input = kvcore::InputQueue::instance();
    input.select(sources);
    input.point(P(0, 0, 0));
    input.escape(); // the copy's second point
    run(L"ZEVA_COPY_ROTATE");
    EXPECT_EQ(lines().size(), 3u) << "nothing copied, nothing rotated";
    EXPECT_EQ(shortVar(L"TEXTEVAL"), 1);
    EXPECT_EQ(shortVar(L"CMDECHO"), 1);

    setShortVar(L"TEXTEVAL", 0);
    input.select(sources);
    input.escape(); // base point
    run(L"ZEVA_MOVE_ROTATE");
    EXPECT_EQ(shortVar(L"TEXTEVAL"), 0);
    EXPECT_TRUE(near(lines()[0].first, P(0, 0, 0)));
}

// The layer states are sent to run once the command has ended, without echo; CMDECHO is back.
TEST_F(CommandHandlerTest, SnapshotsSendTheLayerStatesWithoutEcho) {
    run(L"ZEVA_SNAPSHOTS");
    EXPECT_EQ(shortVar(L"CMDECHO"), 1);
    kvcore::InputItem sent;
    ASSERT_TRUE(kvcore::InputQueue::instance().next(sent, L"next command"));
    EXPECT_EQ(sent.text, L"LAYERSTATE");
    EXPECT_FALSE(sent.echoed);
}

// Only a detail marker is taken; one without a drawing's name shows nothing.
TEST_F(CommandHandlerTest, ShowDetailTakesOnlyAMarkerAndOneWithoutFileShowsNothing) {
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(P(0, 0, 0), P(1, 0, 0)));
    auto* marker = new ZevaDbDetailMarker;
    for (const P& p : {P(0, 0, 0), P(4, 0, 0), P(4, 4, 0)})
        ASSERT_EQ(marker->addVertexAt(marker->numVerts(), KvGePoint2d(p.x, p.y)), Korv::eOk);
    marker->setClosed(true);
    const KvDbObjectId markerId = testkit::addEntity(db, marker);
    const int documents = KvApDocManager::instance().documentCount();
    auto& input = kvcore::InputQueue::instance();
    input.pick(line, P(0.5, 0, 0)); // refused, asked again
    input.pick(markerId, P(4, 2, 0));
    run(L"ZEVA_SHOW_DETAIL");
    EXPECT_FALSE(input.hadUnexpectedPrompt()) << "the marker ends the prompt";
    EXPECT_NE(transcript().find(L"keinen zulässigen Typ"), std::wstring::npos);
    EXPECT_EQ(KvApDocManager::instance().documentCount(), documents);
    EXPECT_EQ(KvApDocManager::instance().curDocument()->database(), db);
}

TEST_F(CommandHandlerTest, TheMeasurementCheckPrintsTheLinetypeScaleAndAsksAboutImperialDrawings) {
    for (const bool imperial : {true, false}) {
        SCOPED_TRACE(imperial ? "imperial" : "metric");
        ASSERT_EQ(db->setMeasurement(imperial ? KvDb::kEnglish : KvDb::kMetric), Korv::eOk);
        const size_t before = transcript().size();
        std::vector<std::wstring> boxes;
        ui().expectDialog({L"ZevaUtilUi", static_cast<int>(JnUiImportAlienDwgDialog::kTemplate)},
                          [&](kvui::DialogDriver& d) {
                              d.click(JnUiImportAlienDwgDialog::kMeasurement);
                              if (imperial)
                                  ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
                                      boxes.push_back(r.text);
                                      return IDOK;
                                  });
                              d.ok();
                          });
        run(L"ZEVA_IMPORTALIENDWG");
        EXPECT_NE(transcript().find(L"LTSCALE = 1.000000", before), std::wstring::npos);
        if (imperial) {
            ASSERT_EQ(boxes.size(), 1u) << "a box to answer, not a line to overlook";
            EXPECT_EQ(boxes[0], QelResMgr::getString(L"ZevaUtilUi", 4009));
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST_F(CommandHandlerTest, TheImportTakesTheScreensViewIntoTheActiveViewport) {
    resbuf centre{};
    centre.restype = RT3DPOINT;
    centre.resval.rpoint[0] = 12.0;
    centre.resval.rpoint[1] = 34.0;
    ASSERT_EQ(kvedSetVar(L"VIEWCTR", &centre), RTNORM);
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(JnUiImportAlienDwgDialog::kTemplate)},
                      [](kvui::DialogDriver& d) { d.ok(); });
    run(L"ZEVA_IMPORTALIENDWG");
    KvDbViewportTableRecord* active = nullptr;
    ASSERT_EQ(kvdbOpenObject(active, kvedActiveViewportId(), KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(active->centerPoint().isEqualTo(KvGePoint2d(12.0, 34.0)));
    EXPECT_DOUBLE_EQ(active->height(), 100.0) << "the headless screen's view size";
    active->close();
}

TEST_F(CommandHandlerTest, TheRefurbishmentModulesVetoStopsTheConversionBeforeItsDialog) {
    utilui_testing::RefurbishDouble refurbish;
    refurbish.veto = true;
    std::vector<kvui::MessageBoxRequest> boxes;
    ui().expectMessageBox([&](const kvui::MessageBoxRequest& r) {
        boxes.push_back(r);
        return IDOK;
    });
    run(L"ZEVA_2DCONVERSIONS");
    ASSERT_EQ(boxes.size(), 1u) << "the warning, and no dialog";
    EXPECT_EQ(boxes[0].text, QelResMgr::getString(L"ZevaBaseUi", 10433));
    EXPECT_EQ(boxes[0].caption, QelResMgr::getString(L"ZevaBaseUi", 10611));
    EXPECT_NE(boxes[0].type & MB_ICONWARNING, 0u);
    EXPECT_EQ(refurbish.asked, std::vector<bool>{false});

    refurbish.veto = false;
    bool shown = false;
    ui().expectMessageBox([](const kvui::MessageBoxRequest&) { return IDOK; }); // no stored format yet
    ui().expectDialog({L"ZevaUtilUi", static_cast<int>(JnUi2DElementsDialog::kTemplateId)}, [&](kvui::DialogDriver& d) {
        shown = true;
        d.cancel();
    });
    run(L"ZEVA_2DCONVERSIONS");
    EXPECT_TRUE(shown) << "without the veto the dialog comes";
}

} // namespace command_handler_tests
