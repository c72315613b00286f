// The reference-planes dialog driven as a user drives it: cells typed into, rows added and
// deleted through the grid's menu, the default-plane buttons, objects picked for connection,
// and what OK and Cancel leave in the planes manager.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlanesUiTestSupport.h"
#include "ZevaPlanesUi/JnUiCmdPlanes.h"
#include "ZevaPlanesUi/JnUiReferencePlanesDlg.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/user.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelResMgr.h"

namespace {

using Driver = kvui::DialogDriver;

struct ReferencePlanesDialogTest : PlanesUiTest {
    std::vector<std::wstring> messages; // texts of the message boxes answered

    void SetUp() override {
        PlanesUiTest::SetUp();
        newDrawing();
    }
    // Answers the next message box with OK and remembers its text.
    void expectMessage() {
        ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
            messages.push_back(r.text);
            return IDOK;
        });
    }
    static std::wstring text(unsigned id) { return zeva::planes::text(id).GetString(); }
    // Runs the dialog with `handler`; its result.
    INT_PTR run(const std::function<void(Driver&, JnUiReferencePlanesDlg&)>& handler) {
        JnUiReferencePlanesDlg dialog(1006, 1026, nullptr);
        ui().expectDialog({L"ZevaPlanesUi", 1006}, [&](Driver& d) { handler(d, dialog); });
        return dialog.DoModal();
    }
    static POINT centre(JnUiReferencePlanesDlg& dlg, int row, int col) {
        RECT r{};
        EXPECT_TRUE(dlg.grid()->getCellRect(QzCellID(row, col), &r)) << row << "/" << col;
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Types the text into a cell and ends the edit with Enter.
    static void typeCell(Driver& d, JnUiReferencePlanesDlg& dlg, int row, int col, const std::wstring& value) {
        d.clickAt(JnUiReferencePlanesDlg::kGrid, centre(dlg, row, col));
        d.chars(value);
        d.key(VK_RETURN);
    }
    // A command of the grid's row menu on a plane row (clicked on its number first), as the
    // menu sends it.
    static void rowMenu(Driver& d, JnUiReferencePlanesDlg& dlg, int row, UINT command) {
        d.clickAt(JnUiReferencePlanesDlg::kGrid, centre(dlg, row, 0));
        SendMessageW(d.control(JnUiReferencePlanesDlg::kGrid), WM_COMMAND, command, 0);
    }
    static std::string table(JnUiReferencePlanesDlg& dlg) {
        std::string s;
        for (const auto& p : dlg.grid()->data().planes) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%u:%.2f ", p.id, p.elevation);
            s += buf;
        }
        return s + std::to_string(dlg.topIndex()) + "/" + std::to_string(dlg.bottomIndex());
    }
    void addPlane(double elevation) {
        Manager* m = manager(KvDb::kForWrite);
        ASSERT_NE(m, nullptr);
        Manager::JnRefPlane p;
        p.elevation = elevation;
        m->addPlane(p);
        m->close();
    }
    double height(const KvDbObjectId& id) {
        QelDbWall* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
        const double h = w ? w->baseHeight() : -1.0;
        if (w) w->close();
        return h;
    }
};

TEST_F(ReferencePlanesDialogTest, ANewRowIsTheLastAboveTheHighestPlaneByTheDefaultsSpacing) {
    EXPECT_EQ(run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
                  EXPECT_EQ(table(dlg), "1:0.00 2:3.00 1/0");
                  EXPECT_EQ(d.text(1007), dist(3.0));
                  EXPECT_EQ(d.text(1008), dist(0.0));
                  // Inserted above the first row, appended below the others.
                  rowMenu(d, dlg, 1, QzUiGridCtrl::cmdInsertRowAbove);
                  EXPECT_EQ(table(dlg), "1:0.00 2:3.00 0:6.00 1/0");
                  EXPECT_EQ(dlg.grid()->itemText(QzCellID(3, 1)).GetString(), dist(6.0));
                  d.cancel();
              }),
              IDCANCEL);
    EXPECT_EQ(planes(), "1:0.00 2:3.00 2/1") << "Cancel leaves the manager";

    // With a single plane a new one starts at 0.
    newDrawing(false);
    ASSERT_EQ(Manager::attach(db), Korv::eOk);
    addPlane(2.0);
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        EXPECT_EQ(d.text(1007), text(5020)) << "no default top plane";
        rowMenu(d, dlg, 1, QzUiGridCtrl::cmdInsertRowBelow);
        EXPECT_EQ(table(dlg), "1:2.00 0:0.00 -1/-1");
        d.cancel();
    });
}

TEST_F(ReferencePlanesDialogTest, EditsThatBreakTheDefaultsOrderAreRefused) {
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        expectMessage();
        typeCell(d, dlg, 1, 1, dist(3.0)); // the bottom plane up to the top one
        d.key(VK_ESCAPE);                  // a refused edit stays open until the user leaves it
        EXPECT_EQ(table(dlg), "1:0.00 2:3.00 1/0") << "the old value back";
        EXPECT_EQ(dlg.grid()->itemText(QzCellID(1, 1)).GetString(), dist(0.0));
        expectMessage();
        typeCell(d, dlg, 2, 1, L"abc");
        d.key(VK_ESCAPE);
        EXPECT_EQ(table(dlg), "1:0.00 2:3.00 1/0");
        typeCell(d, dlg, 2, 1, dist(2.5)); // still above the bottom: taken
        typeCell(d, dlg, 2, 3, L"OG");
        EXPECT_EQ(d.text(1007), dist(2.5));
        expectMessage();
        rowMenu(d, dlg, 2, QzUiGridCtrl::cmdDeleteRow); // the default top row
        EXPECT_EQ(table(dlg), "1:0.00 2:2.50 1/0") << "the row returns";
        EXPECT_EQ(dlg.grid()->itemText(QzCellID(2, 3)).GetString(), std::wstring(L"OG"));
        d.ok();
    });
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], text(4002));
    EXPECT_EQ(messages[1], text(4003));
    EXPECT_EQ(messages[2], text(4001));
    EXPECT_EQ(planes(), "1:0.00 2:2.50 2/1");
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->planeAt(1).name, L"OG");
    m->close();
}

// A height no drawing holds (beyond kvdb::kCoordinateLimit either way, or not finite) is refused
// as an invalid height and the plane keeps its own; the limit itself is taken.
TEST_F(ReferencePlanesDialogTest, AHeightBeyondWhatADrawingHoldsIsRefusedAsInvalid) {
    const wchar_t* refused[] = {L"1e308", L"-1e308", L"1e11", L"-10000000001", L"1e400"};
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        for (const wchar_t* typed : refused) {
            SCOPED_TRACE(kv::toUtf8(typed));
            expectMessage();
            typeCell(d, dlg, 2, 1, typed);
            d.key(VK_ESCAPE);
            EXPECT_EQ(table(dlg), "1:0.00 2:3.00 1/0") << "the plane keeps its height";
        }
        typeCell(d, dlg, 2, 1, L"10000000000");
        EXPECT_EQ(dlg.elevationAt(1), 1e10) << "the limit is a height a drawing holds";
        d.cancel();
    });
    ASSERT_EQ(messages.size(), 5u);
    for (const std::wstring& m : messages) EXPECT_EQ(m, text(4003));
    EXPECT_EQ(planes(), "1:0.00 2:3.00 2/1") << "nothing stored";
}

// Deleting a plane that is no default shifts the defaults and the pending connections; those
// to the deleted plane go. At OK the picked walls follow their planes.
TEST_F(ReferencePlanesDialogTest, PickedObjectsAreConnectedAtOkAndFollowDeletions) {
    newDocument(); // the selection prompt needs a document
    addPlane(1.5); // rows 0.00, 3.00, 1.50
    const KvDbObjectId a = wall(0, 4), b = wall(0, 4, 0.0);
    auto pick = [](const KvDbObjectId& id) { kvcore::InputQueue::instance().select({id}); };
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        // Wall A with the defaults of the moment (rows 2 and 1).
        pick(a);
        d.click(1005);
        ASSERT_EQ(dlg.pendingConnections().size(), 1u);
        // Row 3 (1.50) becomes the top: wall B is picked twice for it.
        d.clickAt(JnUiReferencePlanesDlg::kGrid, centre(dlg, 3, 0));
        d.click(1003);
        EXPECT_EQ(dlg.topIndex(), 2);
        pick(b);
        d.click(1005);
        pick(b);
        d.click(1005);
        ASSERT_EQ(dlg.pendingConnections().size(), 2u) << "picked twice, pending once";
        rowMenu(d, dlg, 2, QzUiGridCtrl::cmdDeleteRow); // 3.00, no default any more
        EXPECT_EQ(table(dlg), "1:0.00 3:1.50 1/0");
        ASSERT_EQ(dlg.pendingConnections().size(), 1u) << "wall A's top plane is gone";
        EXPECT_EQ(dlg.pendingConnections()[0].object, b);
        EXPECT_EQ(dlg.pendingConnections()[0].top, 1);
        d.ok();
    });
    EXPECT_EQ(planes(), "1:0.00 3:1.50 3/1");
    Manager* m = manager();
    ASSERT_NE(m, nullptr);
    bool via = false;
    EXPECT_FALSE(m->isConnected(a, via));
    EXPECT_TRUE(m->isConnected(b, via));
    m->close();
    EXPECT_NEAR(height(b), 1.5, 1e-9);
}

TEST_F(ReferencePlanesDialogTest, TheDrawingsLevelsAreJoinedAndTheLowestIsTheBase) {
    QelDbProject project;
    const int eg = project.addLevel(L"EG", 0.5);
    const int og = project.addLevel(L"OG", 3.5);
    (void)project.addLevel(L"DG", 6.5);
    ASSERT_EQ(project.setLevelHeight(og, 2.75), Korv::eOk);
    const std::wstring path = drawingPath();
    ASSERT_EQ(project.addElement(path.c_str(), L"house", {eg, og}), Korv::eOk);
    QelProjectServices::setCurrentProject(&project);
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        EXPECT_EQ(d.text(1000), L"EG, OG");
        EXPECT_EQ(d.text(1001), dist(0.5));
        EXPECT_EQ(d.text(1002), dist(2.75));
        EXPECT_EQ(dlg.grid()->itemText(QzCellID(2, 2)).GetString(), dist(3.5)) << "3.00 above the base 0.50";
        d.cancel();
    });
    QelProjectServices::setCurrentProject(nullptr);
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        EXPECT_EQ(d.text(1000), text(5021));
        EXPECT_EQ(d.text(1001), text(5020));
        EXPECT_EQ(dlg.grid()->itemText(QzCellID(2, 2)).GetString(), dist(3.0));
        d.cancel();
    });
}

} // namespace

namespace {
// What a script can do: a click into the grid lands on the top plane's row, the keys move to its
// elevation and type the new one.
// ZEVA_PLANES with the top plane typed from 3.00 to 2.75 and OK. When the drawing refuses the
// planes manager's open for write (320), nothing of the edit is stored: the command says so with
// the status and counts as refused (a korvex script run ends with status 1); written, the
// manager holds 2.75 and nothing is said.
TEST_F(ReferencePlanesDialogTest, PlanesTheDrawingRefusesToStoreAreNamedAndCountedAsFailed) {
    KvDbObjectId managerId;
    {
        Manager* m = manager(KvDb::kForRead);
        ASSERT_NE(m, nullptr);
        managerId = m->objectId();
        m->close();
    }
    CString refused;
    refused.Format(zeva::planes::text(4004).GetString(), 320, QelResMgr::statusText(Korv::eLockViolation));
    const struct Case {
        const char* what;
        bool refused;
        std::string planesAfter;
    } cases[] = {{"the write refused", true, "1:0.00 2:3.00 2/1"}, {"the write done", false, "1:0.00 2:2.75 2/1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectDialog({L"ZevaPlanesUi", 1006}, [&c, managerId](Driver& d) {
            d.click(JnUiReferencePlanesDlg::kGrid);
            d.key(VK_LEFT);
            d.chars(L"x2.75");
            d.key(VK_RETURN);
            if (c.refused) kvdbTestAnswerNextOpen(managerId, Korv::eLockViolation);
            d.ok();
        });
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PLANES"), Korv::eOk);
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(refused.GetString()) != std::wstring::npos, c.refused) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.refused ? 1 : 0);
        EXPECT_EQ(planes(), c.planesAfter);
    }
}

// A wall connected between the planes 0.00 and 3.00 follows the top plane typed to 2.75 on OK
// (its height 2.75). While a reader holds the wall it cannot follow: the planes are stored, the
// wall keeps 3.00, and the command names the status (94) and counts as refused.
TEST_F(ReferencePlanesDialogTest, AConnectedObjectThatCannotFollowThePlanesIsNamedAndCountedAsFailed) {
    CString failed;
    failed.Format(zeva::planes::text(4005).GetString(), 94, QelResMgr::statusText(Korv::eCannotRead));
    const auto height = [](const KvDbObjectId& id) {
        QelDbWall* w = nullptr;
        if (kvdbOpenObject(w, id, KvDb::kForRead) != Korv::eOk) return -1.0;
        const double h = w->baseHeight();
        w->close();
        return h;
    };
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "the wall held by a reader" : "nothing held");
        newDrawing();
        const KvDbObjectId wallId = wall(0, 4);
        {
            Manager* m = manager(KvDb::kForWrite);
            ASSERT_NE(m, nullptr);
            ASSERT_TRUE(m->connect(wallId, Manager::kConnexTop));
            m->close();
        }
        ASSERT_NEAR(height(wallId), 3.0, 1e-9);
        QelDbWall* reader = nullptr;
        if (held) {
            ASSERT_EQ(kvdbOpenObject(reader, wallId, KvDb::kForRead), Korv::eOk);
        }
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        ui().expectDialog({L"ZevaPlanesUi", 1006}, [](Driver& d) {
            d.click(JnUiReferencePlanesDlg::kGrid);
            d.key(VK_LEFT);
            d.chars(L"x2.75");
            d.key(VK_RETURN);
            d.ok();
        });
        ASSERT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_PLANES"), Korv::eOk);
        if (reader != nullptr) reader->close();
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(failed.GetString()) != std::wstring::npos, held) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, held ? 1 : 0);
        EXPECT_EQ(planes(), "1:0.00 2:2.75 2/1");
        EXPECT_NEAR(height(wallId), held ? 3.0 : 2.75, 1e-9);
    }
}

TEST_F(ReferencePlanesDialogTest, AScriptsClickAndKeysReachTheTopPlanesElevation) {
    run([&](Driver& d, JnUiReferencePlanesDlg& dlg) {
        d.click(JnUiReferencePlanesDlg::kGrid);
        d.key(VK_LEFT);
        d.chars(L"x2.75");
        d.key(VK_RETURN);
        EXPECT_EQ(table(dlg), "1:0.00 2:2.75 1/0");
        d.cancel();
    });
}
} // namespace
