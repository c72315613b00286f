// The detail detach command through its prompts and dialog: the detail block, the detail marker,
// the point size of the run, and the external references put aside for the run and back after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "ZevaUtilUi/JnUiDetach2dDlg.h"
#include "ZevaUtilUi/QzUiDetachManager.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvge/KvGeTol.h"
#include "kvge/KvGeLinearEnt2d.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace detach_command_tests {

using P = KvGePoint3d;
using Dd = JnUiDetach2dDlg;

std::wstring detachCommandWin(const std::string& native) {
    std::wstring path = L"Z:" + kv::fromUtf8(native);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

bool detachCommandFileExists(const std::string& native) {
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0;
}

void setShortVar(const wchar_t* name, int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

double realVar(const wchar_t* name) {
    resbuf rb{};
    EXPECT_EQ(kvedGetVar(name, &rb), RTNORM);
    return rb.restype == RTREAL ? rb.resval.rreal : -999;
}
void setRealVar(const wchar_t* name, double value) {
    resbuf rb{};
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(kvedSetVar(name, &rb), RTNORM);
}

class DetachCommandTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        setRealVar(L"PDSIZE", 0);
        // The plan: a line inside the window (1,1)–(9,5), one crossing it, one far away.
        testkit::addEntity(db, new KvDbLine(P(2, 2, 0), P(8, 2, 0)));
        testkit::addEntity(db, new KvDbLine(P(0, 3, 0), P(10, 3, 0)));
        testkit::addEntity(db, new KvDbLine(P(20, 20, 0), P(30, 20, 0)));
    }
    void TearDown() override {
        kvcore::InputQueue::instance().clear();
        UtilUiDrawingTest::TearDown();
    }
    static void run() {
        EXPECT_EQ(KvEdCommandStack::instance().runCommand(L"ZEVA_2D_DETACH"), Korv::eOk);
        kvcore::InputQueue::instance().endCommand();
    }
    // An external reference X (one line from (0,0) to (1,0)) shown once at (3,4), inside the window.
    KvDbObjectId attachReference() {
        KvDbDatabase source(true, true);
        auto* l = new KvDbLine(P(0, 0, 0), P(1, 0, 0));
        l->setDatabaseDefaults(&source);
        testkit::addEntity(&source, l);
        std::wstring path = L"Z:" + kv::fromUtf8(tempDir() + "/x.dwg");
        for (wchar_t& c : path)
            if (c == L'/') c = L'\\';
        EXPECT_EQ(source.saveAs(path.c_str()), Korv::eOk);
        KvDbObjectId block;
        const P at(3, 4, 0);
        EXPECT_EQ(kvedXrefAttach(path.c_str(), L"X", &block, nullptr, &at, nullptr, nullptr, true, db), Korv::eOk);
        return block;
    }
    KvDbObjectId blockNamed(const wchar_t* name) {
        KvDbBlockTable* table = nullptr;
        KvDbObjectId id;
        if (db->getBlockTable(table, KvDb::kForRead) == Korv::eOk) {
            (void)table->getAt(name, id);
            table->close();
        }
        return id;
    }
    // The attachment state of X and where its references stand.
    std::pair<int, std::vector<P>> reference() {
        KvDbBlockTableRecord* b = nullptr;
        if (kvdbOpenObject(b, blockNamed(L"X"), KvDb::kForRead) != Korv::eOk) return {-1, {}};
        const int status = b->xrefStatus();
        KvDbObjectIdArray refs;
        (void)b->getBlockReferenceIds(refs);
        b->close();
        std::vector<P> at;
        for (int i = 0; i < refs.length(); ++i) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, refs[i], KvDb::kForRead) != Korv::eOk) continue;
            at.push_back(r->position());
            r->close();
        }
        return {status, at};
    }
    template <class T>
    std::vector<KvDbObjectId> modelSpaceOf() {
        std::vector<KvDbObjectId> out;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(db)) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (e->isA() == T::desc()) out.push_back(id);
            e->close();
        }
        return out;
    }
};

// A window detail into a block, once with the reference detached for the run and once bound into
// the drawing: only the bound one shows in the detail, and either way X is attached again at its
// place afterwards. The run draws points at 2.5 (a relative size 0 in a view 100 high) and the
// relative size comes back.
TEST_F(DetachCommandTest, AWindowDetailBecomesABlockWithItsMarkerAndTheReferenceComesBack) {
    attachReference();
    const struct {
        const wchar_t* name;
        bool include;
        int entities; // inside line, clipped crossing line, outline, label (+ the bound line)
    } cases[] = {{L"D1", false, 4}, {L"D2", true, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        double pointSizeInRun = -1;
        auto& input = kvcore::InputQueue::instance();
        input.point(P(1, 1, 0));
        input.point(P(9, 5, 0));
        ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
            pointSizeInRun = realVar(L"PDSIZE");
            d.setText(Dd::kName, c.name);
            d.click(Dd::kInsertBlock);
            d.check(Dd::kMarkWithFrame, true);
            d.check(Dd::kLabelArea, true);
            d.check(Dd::kIncludeXRefs, c.include);
            if (c.include) d.click(Dd::kBindXRefs);
            d.ok();
        });
        input.point(P(50, 0, 0)); // base point
        run();
        EXPECT_DOUBLE_EQ(pointSizeInRun, 2.5);
        EXPECT_DOUBLE_EQ(realVar(L"PDSIZE"), 0.0);

        const KvDbObjectId detail = blockNamed(c.name);
        ASSERT_FALSE(detail.isNull());
        EXPECT_EQ(utilui_testing::entitiesInBlock(detail), c.entities);
        bool referenced = false;
        for (const KvDbObjectId& id : modelSpaceOf<KvDbBlockReference>()) {
            KvDbBlockReference* r = nullptr;
            ASSERT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
            if (r->blockTableRecord() == detail) {
                referenced = true;
                EXPECT_TRUE(r->position().isEqualTo(P(50, 0, 0)));
            }
            r->close();
        }
        EXPECT_TRUE(referenced) << "the detail is placed at the base point";

        const auto [status, places] = reference();
        EXPECT_EQ(status, 1) << "attached again";
        ASSERT_EQ(places.size(), 1u);
        EXPECT_TRUE(places[0].isEqualTo(P(3, 4, 0)));
    }
    const std::vector<KvDbObjectId> markers = modelSpaceOf<ZevaDbDetailMarker>();
    ASSERT_EQ(markers.size(), 2u);
    ZevaDbDetailMarker* marker = nullptr;
    ASSERT_EQ(kvdbOpenObject(marker, markers[0], KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(std::wstring(marker->getLabel().GetString()), L"D1");
    EXPECT_TRUE(marker->getDrawFrame());
    EXPECT_TRUE(marker->getDrawLabel());
    EXPECT_EQ(marker->numVerts(), 4u);
    EXPECT_EQ(std::wstring(marker->textStyleName().GetString()), L"D1");
    EXPECT_TRUE(marker->getFileName().IsEmpty()) << "a block in this drawing has no file";
    marker->close();
}

// Pairs of closed rectangles that share an edge, as two plies of a wall do, side by side in the
// window (1,1)-(9,5): the lower (x0,1.5)-(x0+1.5,2.5), the upper from y 2.5 + d to 3.5. At x0 2 the
// edge is shared exactly; at 4 the upper is drawn the other way round and lies half the point
// tolerance off (the same edge); at 6.5 it lies 0.001 off (two edges). Each pair has seven edges
// when the shared one is written once: 7 + 7 + 8, beside the fixture's inside line, its clipped
// crossing line, the outline and the label: 26 entities.
TEST_F(DetachCommandTest, AnEdgeTwoObjectsShareIsWrittenOnceInTheDetail) {
    const double tol = KvGeContext::gTol.equalPoint();
    auto rectangle = [&](double x0, double y0, double y1, bool reversed) {
        auto* r = new KvDbPolyline;
        std::vector<KvGePoint2d> corners = {KvGePoint2d(x0, y0), KvGePoint2d(x0 + 1.5, y0), KvGePoint2d(x0 + 1.5, y1),
                                            KvGePoint2d(x0, y1)};
        if (reversed) std::reverse(corners.begin(), corners.end());
        for (const KvGePoint2d& p : corners) EXPECT_EQ(r->addVertexAt(r->numVerts(), p), Korv::eOk);
        r->setClosed(true);
        testkit::addEntity(db, r);
    };
    struct Pair {
        double x0, offset;
        bool reversed;
        int edgesAt25; // lines along y 2.5 (within 0.01): 1.5 in the detail, whose base is the window's corner
    };
    const Pair pairs[] = {{2.0, 0.0, false, 1}, {4.0, 0.5 * tol, true, 1}, {6.5, 0.001, false, 2}};
    for (const Pair& p : pairs) {
        rectangle(p.x0, 1.5, 2.5, false);
        rectangle(p.x0, 2.5 + p.offset, 3.5, p.reversed);
    }
    auto& input = kvcore::InputQueue::instance();
    input.point(P(1, 1, 0));
    input.point(P(9, 5, 0));
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"Plies");
        d.click(Dd::kInsertBlock);
        d.check(Dd::kMarkWithFrame, true);
        d.check(Dd::kLabelArea, true);
        d.ok();
    });
    input.point(P(50, 0, 0));
    run();
    const KvDbObjectId detail = blockNamed(L"Plies");
    ASSERT_FALSE(detail.isNull());
    EXPECT_EQ(utilui_testing::entitiesInBlock(detail), 26);
    int shared[3] = {0, 0, 0};
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, detail, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (const KvDbLine* l = KvDbLine::cast(e)) {
            const double ys = l->startPoint().y, ye = l->endPoint().y;
            const double x = 0.5 * (l->startPoint().x + l->endPoint().x);
            if (std::fabs(ys - 1.5) < 0.01 && std::fabs(ye - 1.5) < 0.01)
                for (int k = 0; k < 3; ++k)
                    if (x > pairs[k].x0 - 1 && x < pairs[k].x0 + 0.5) ++shared[k];
        }
        e->close();
    }
    delete it;
    block->close();
    for (int k = 0; k < 3; ++k) EXPECT_EQ(shared[k], pairs[k].edgesAt25) << "the pair at x " << pairs[k].x0;
}

// A window detail whose objects cannot be collected (the drawing's document refuses the lock the
// explode needs, 123, as when another process holds it) is not written: a block of the outline
// alone would pass for the detail. The command names the status and counts as refused. With the
// lock granted the block holds the inside line, the clipped crossing line and the outline.
TEST_F(DetachCommandTest, ADetailWhoseObjectsCannotBeCollectedIsNotWrittenAndTheCommandSaysWhy) {
    const auto refused = static_cast<Korv::ErrorStatus>(123);
    CString expected;
    expected.Format(QelResMgr::getString(L"ZevaUtilUi", 4011).c_str(), 123, QelResMgr::statusText(refused));
    const struct {
        const wchar_t* name;
        bool locksRefused;
    } cases[] = {{L"W1", true}, {L"W2", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.name));
        const size_t shown = transcript().size();
        const int refusedBefore = kv::refusedCommandCount();
        auto& input = kvcore::InputQueue::instance();
        input.point(P(1, 1, 0));
        input.point(P(9, 5, 0));
        ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
            d.setText(Dd::kName, c.name);
            d.click(Dd::kInsertBlock);
            d.check(Dd::kMarkWithFrame, false);
            d.check(Dd::kLabelArea, false);
            kvDocManager()->setRefuseLocks(c.locksRefused);
            d.ok();
        });
        input.point(P(50, 0, 0)); // base point
        run();
        kvDocManager()->setRefuseLocks(false);
        const std::wstring said = transcript().substr(shown);
        EXPECT_EQ(said.find(expected.GetString()) != std::wstring::npos, c.locksRefused) << kv::toUtf8(said);
        EXPECT_EQ(kv::refusedCommandCount() - refusedBefore, c.locksRefused ? 1 : 0);
        const KvDbObjectId detail = blockNamed(c.name);
        EXPECT_EQ(detail.isNull(), c.locksRefused);
        if (!c.locksRefused) {
            EXPECT_EQ(utilui_testing::entitiesInBlock(detail), 3);
        }
    }
}

// A window beside every line of the plan, (12,12)–(18,18), marked with frame and label, would
// give a detail of its outline and label alone: no block is made, the marker the run made is
// erased again, and a script's run ends as a failed command at the line read last (the base
// point). The same window over the plan's lines, (1,1)–(9,5), is written as before (see above).
TEST_F(DetachCommandTest, AWindowHoldingNothingOfTheDrawingWritesNoDetailAndLeavesNoMarker) {
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"E1");
        d.click(Dd::kInsertBlock);
        d.check(Dd::kMarkWithFrame, true);
        d.check(Dd::kLabelArea, true);
        d.ok();
    });
    std::wstring said;
    EXPECT_TRUE(runFailingCommand("ZEVA_2D_DETACH\n12,12\n18,18\n50,0\n", 4, L"ZEVA_2D_DETACH",
                                  QelResMgr::getString(L"ZevaUtilUi", 4014), &said))
        << kv::toUtf8(said);
    EXPECT_TRUE(blockNamed(L"E1").isNull());
    EXPECT_TRUE(modelSpaceOf<ZevaDbDetailMarker>().empty());
    EXPECT_TRUE(modelSpaceOf<KvDbBlockReference>().empty());
}

// A cancelled dialog makes nothing, leaves the references alone and gives the point size back,
// whatever size it started with; a size in drawing units is not touched.
TEST_F(DetachCommandTest, ACancelledDialogMakesNothingAndThePointSizeComesBack) {
    const KvDbObjectId x = attachReference();
    const struct { double start, inRun; } cases[] = {{0, 2.5}, {-10, 5}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        setRealVar(L"PDSIZE", c.start);
        double pointSizeInRun = -1;
        auto& input = kvcore::InputQueue::instance();
        input.point(P(1, 1, 0));
        input.point(P(9, 5, 0));
        ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
            pointSizeInRun = realVar(L"PDSIZE");
            d.cancel();
        });
        input.escape(); // the first prompt again
        run();
        EXPECT_DOUBLE_EQ(pointSizeInRun, c.inRun);
        EXPECT_DOUBLE_EQ(realVar(L"PDSIZE"), c.start);
    }
    EXPECT_TRUE(modelSpaceOf<ZevaDbDetailMarker>().empty());
    EXPECT_TRUE(modelSpaceOf<KvDbBlockReference>().size() == 1u) << "only the external reference";
    EXPECT_EQ(blockNamed(L"X"), x) << "never detached";
    EXPECT_EQ(reference().first, 1);
}

// The polyline way: an open polyline is refused with 4010 and picked again; a closed one without
// frame or label gives a detail without marker, and a cancelled base point keeps the former one.
TEST_F(DetachCommandTest, AnOpenPolylineIsRefusedAndAClosedOneOutlinesADetailWithoutMarker) {
    const auto polyline = [&](bool closed) {
        auto* p = new KvDbPolyline;
        const double dx = closed ? 0 : 100; // the open one away from the detail
        const double xy[][2] = {{1, 1}, {9, 1}, {9, 5}, {1, 5}};
        for (const auto& v : xy) EXPECT_EQ(p->addVertexAt(p->numVerts(), KvGePoint2d(v[0] + dx, v[1])), Korv::eOk);
        p->setClosed(closed);
        return testkit::addEntity(db, p);
    };
    const KvDbObjectId open = polyline(false), closed = polyline(true);
    QzUiDetachManager::instance()->setBasePoint(P(70, 0, 0));
    auto& input = kvcore::InputQueue::instance();
    input.type(L"_ZEVA_D2U_DETACH_POLY_KW");
    input.pick(open, P(101, 3, 0));
    input.pick(closed, P(9, 3, 0));
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"P1");
        d.click(Dd::kInsertBlock);
        d.check(Dd::kMarkWithFrame, false);
        d.check(Dd::kLabelArea, false);
        d.ok();
    });
    input.escape(); // base point
    run();
    EXPECT_NE(transcript().find(QelResMgr::getString(L"ZevaUtilUi", 4010)), std::wstring::npos);
    EXPECT_TRUE(modelSpaceOf<ZevaDbDetailMarker>().empty());
    const KvDbObjectId detail = blockNamed(L"P1");
    ASSERT_FALSE(detail.isNull());
    EXPECT_EQ(utilui_testing::entitiesInBlock(detail), 3)
        << "the inside line, the crossing line's piece and the outline, not the picked polyline";
    bool placed = false;
    for (const KvDbObjectId& id : modelSpaceOf<KvDbBlockReference>()) {
        KvDbBlockReference* r = nullptr;
        ASSERT_EQ(kvdbOpenObject(r, id, KvDb::kForRead), Korv::eOk);
        if (r->blockTableRecord() == detail) placed = r->position().isEqualTo(P(70, 0, 0));
        r->close();
    }
    EXPECT_TRUE(placed) << "the former base point";
}

// Given by a script, the open polyline ends the run at its line with the message; the closed one
// after it is not read.
TEST_F(DetachCommandTest, AnOpenPolylineOfAScriptEndsTheRunAtItsLine) {
    auto* p = new KvDbPolyline;
    for (const auto& v : {KvGePoint2d(101, 1), KvGePoint2d(109, 1), KvGePoint2d(109, 5)})
        EXPECT_EQ(p->addVertexAt(p->numVerts(), v), Korv::eOk);
    const KvDbObjectId open = testkit::addEntity(db, p);
    const std::wstring message = QelResMgr::getString(L"ZevaUtilUi", 4010);
    std::wstring said;
    EXPECT_TRUE(runRefusedAnswer("ZEVA_2D_DETACH\n_ZEVA_D2U_DETACH_POLY_KW\n@pick h:" +
                                     kv::toUtf8(open.handle().ascii()) + " @ 101,3,0\n^C\n^C\n",
                                 3, L"ZEVA_2D_DETACH", message, &said))
        << kv::toUtf8(said);
    EXPECT_TRUE(modelSpaceOf<KvDbBlockReference>().empty()) << "nothing detached";
}

// The drawing targets through the command, the source saved as plans\house.dwg: a new drawing from
// the shipped template (saved beside the source), an existing drawing (the detail at the picked
// point) and a linked drawing (shown, no block). Each written drawing read back holds the detail,
// and the marker left in the source names the drawing.
TEST_F(DetachCommandTest, EachDrawingTargetGetsTheDetailAndTheMarkerNamesItsFile) {
    const std::string plans = tempDir() + "/plans";
    ASSERT_EQ(::mkdir(plans.c_str(), 0755), 0);
    KvApDocument* source = kvDocManager()->curDocument();
    ASSERT_EQ(kvDocManager()->saveDocumentAs(source, (detachCommandWin(plans) + L"\\house.dwg").c_str()), Korv::eOk);
    const auto sideDrawing = [&](const std::string& name) {
        KvDbDatabase side(true, true);
        testkit::addEntity(&side, new KvDbLine(P(0, 0, 0), P(0, 9, 0)));
        const std::wstring path = detachCommandWin(tempDir() + "/" + name);
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
        return path;
    };
    const std::wstring target = sideDrawing("target.dwg"), linked = sideDrawing("linked.dwg");
    const struct {
        const wchar_t* name;
        int mode;
        std::wstring file;  // the drawing the marker names
        int detailEntities; // inside line, clipped crossing line, outline, label; -1: no block
    } cases[] = {
        {L"N1", 1, detachCommandWin(plans) + L"\\N1.dwg", 4},
        {L"E1", 2, target, 4},
        {L"L1", 3, linked, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_EQ(kvDocManager()->setCurDocument(source), Korv::eOk);
        auto& input = kvcore::InputQueue::instance();
        input.point(P(1, 1, 0));
        input.point(P(9, 5, 0));
        ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
            d.setText(Dd::kName, c.name);
            d.check(Dd::kMarkWithFrame, true);
            d.check(Dd::kLabelArea, true);
            if (c.mode == 1) d.click(Dd::kInsertTemplate); // the default template
            if (c.mode == 2) {
                d.click(Dd::kInsertDrawing);
                ui().expectFile(c.file);
                d.click(Dd::kBrowseDrawing);
            }
            if (c.mode == 3) {
                d.click(Dd::kLinkDrawing);
                ui().expectFile(c.file);
                d.click(Dd::kBrowseLinked);
            }
            d.ok();
        });
        if (c.mode == 2) input.point(P(7, 8, 0)); // where the detail goes in the target
        run();
        ASSERT_EQ(kvdbHostApplicationServices()->workingDatabase(), db) << "the command ends in its drawing";

        // The marker in the source names the drawing.
        ZevaDbDetailMarker* marker = nullptr;
        for (const KvDbObjectId& id : modelSpaceOf<ZevaDbDetailMarker>()) {
            ZevaDbDetailMarker* m = nullptr;
            ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForRead), Korv::eOk);
            if (m->getLabel() == c.name) {
                marker = m;
                break;
            }
            m->close();
        }
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(std::wstring(marker->getFileName().GetString()), c.file);
        marker->close();
        EXPECT_TRUE(blockNamed(c.name).isNull() || blockNamed(c.name).isErased())
            << "no detail block stays in the source";

        // The drawing that took the detail, as written (mode 2 saves nothing: the user does).
        KvApDocument* shown = nullptr;
        for (KvApDocument* doc : kvDocManager()->documents())
            if (_wcsicmp(doc->fileName(), c.file.c_str()) == 0) shown = doc;
        ASSERT_NE(shown, nullptr) << "the drawing is open";
        if (c.mode == 2) {
            ASSERT_EQ(kvDocManager()->saveDocument(shown), Korv::eOk);
        }
        KvDbDatabase disk(false, true);
        ASSERT_EQ(disk.readDwgFile(c.file.c_str()), Korv::eOk);
        std::vector<P> at;
        int detailEntities = -1;
        for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(&disk)) {
            KvDbBlockReference* r = nullptr;
            if (kvdbOpenObject(r, id, KvDb::kForRead) != Korv::eOk) continue;
            at.push_back(r->position());
            detailEntities = utilui_testing::entitiesInBlock(r->blockTableRecord());
            r->close();
        }
        EXPECT_EQ(detailEntities, c.detailEntities);
        if (c.mode == 1) {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_TRUE(at[0].isEqualTo(P(0, 0, 0)));
            KvDbLayerTable* layers = nullptr;
            ASSERT_EQ(disk.getLayerTable(layers), Korv::eOk);
            EXPECT_TRUE(layers->has(L"Detail-Marker")) << "made from the shipped template";
            (void)layers->close();
        } else if (c.mode == 2) {
            ASSERT_EQ(at.size(), 1u);
            EXPECT_TRUE(at[0].isEqualTo(P(7, 8, 0)));
        } else {
            EXPECT_TRUE(at.empty()) << "a link puts nothing into the drawing";
        }
    }
    EXPECT_EQ(modelSpaceOf<KvDbLine>().size(), 3u) << "the plan keeps its lines";
}

// A run cancelled in the dialog after a drawing target was chosen writes and opens nothing, and
// a cancelled window leaves the drawing as it was.
TEST_F(DetachCommandTest, ACancelledRunToADrawingTargetWritesAndOpensNothing) {
    const std::string plans = tempDir() + "/plans";
    ASSERT_EQ(::mkdir(plans.c_str(), 0755), 0);
    KvApDocument* source = kvDocManager()->curDocument();
    ASSERT_EQ(kvDocManager()->saveDocumentAs(source, (detachCommandWin(plans) + L"\\house.dwg").c_str()), Korv::eOk);
    const int documents = kvDocManager()->documentCount();
    const std::size_t entities = utilui_testing::modelSpaceIds(db).size();
    auto& input = kvcore::InputQueue::instance();
    input.point(P(1, 1, 0));
    input.point(P(9, 5, 0));
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"C1");
        d.click(Dd::kInsertTemplate);
        d.cancel();
    });
    input.escape(); // the first prompt again
    run();
    input.point(P(1, 1, 0));
    input.escape(); // the second corner
    input.escape(); // the first prompt again
    run();
    EXPECT_EQ(kvDocManager()->documentCount(), documents);
    EXPECT_EQ(kvDocManager()->curDocument(), source);
    EXPECT_FALSE(detachCommandFileExists(plans + "/C1.dwg"));
    EXPECT_EQ(utilui_testing::modelSpaceIds(db).size(), entities);
    EXPECT_TRUE(blockNamed(L"C1").isNull());
}

// A detail of the window (1,1)-(9,5) written to a new drawing starts at the window's corner, so
// every entity of it moves by (-1, -1): the rectangle (2,1.5)-(6,2.5) and its hatch (a polyline
// loop) to (1,0.5)-(5,1.5), the triangle (3,3),(5,3),(4,4) and its hatch (a loop of line edges)
// to (2,2),(4,2),(3,3). Read back from the written file: two hatches, each once, each loop
// vertex at a corner of the lines it fills (the rectangle's four lines and the triangle's three,
// beside the fixture's two lines and the outline).
TEST_F(DetachCommandTest, AHatchMovesWithTheLinesItFillsIntoTheDetail) {
    const std::string plans = tempDir() + "/plans";
    ASSERT_EQ(::mkdir(plans.c_str(), 0755), 0);
    KvApDocument* source = kvDocManager()->curDocument();
    ASSERT_EQ(kvDocManager()->saveDocumentAs(source, (detachCommandWin(plans) + L"\\house.dwg").c_str()), Korv::eOk);
    const std::vector<KvGePoint2d> rectangle{{2, 1.5}, {6, 1.5}, {6, 2.5}, {2, 2.5}};
    const std::vector<KvGePoint2d> triangle{{3, 3}, {5, 3}, {4, 4}};
    for (const auto* outline : {&rectangle, &triangle}) {
        auto* r = new KvDbPolyline;
        for (const KvGePoint2d& p : *outline) EXPECT_EQ(r->addVertexAt(r->numVerts(), p), Korv::eOk);
        r->setClosed(true);
        testkit::addEntity(db, r);
    }
    auto* filled = new KvDbHatch;
    KvArray<KvGePoint2d> loop;
    for (const KvGePoint2d& p : rectangle) loop.append(p);
    loop.append(rectangle.front());
    ASSERT_EQ(filled->appendLoop(KvDbHatchDefs::kExternal, loop, KvArray<double>()), Korv::eOk);
    ASSERT_EQ(filled->setPattern(KvDbHatchDefs::kPreDefined, L"ANSI31"), Korv::eOk);
    testkit::addEntity(db, filled);
    auto* edged = new KvDbHatch;
    std::vector<std::unique_ptr<KvGeLineSeg2d>> sides;
    KvArray<void*> edges;
    KvArray<int> kinds;
    for (size_t i = 0; i < triangle.size(); ++i) {
        sides.push_back(std::make_unique<KvGeLineSeg2d>(triangle[i], triangle[(i + 1) % triangle.size()]));
        edges.append(sides.back().get());
        kinds.append(KvDbHatchDefs::kLine);
    }
    ASSERT_EQ(edged->appendLoop(KvDbHatchDefs::kExternal, edges, kinds), Korv::eOk);
    ASSERT_EQ(edged->setPattern(KvDbHatchDefs::kPreDefined, L"SOLID"), Korv::eOk);
    testkit::addEntity(db, edged);

    auto& input = kvcore::InputQueue::instance();
    input.point(P(1, 1, 0));
    input.point(P(9, 5, 0));
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"H1");
        d.click(Dd::kInsertTemplate);
        d.ok();
    });
    run();
    const std::wstring file = detachCommandWin(plans) + L"\\H1.dwg";
    KvDbDatabase disk(false, true);
    ASSERT_EQ(disk.readDwgFile(file.c_str()), Korv::eOk);
    KvDbObjectId detail;
    for (const KvDbObjectId& id : utilui_testing::modelSpaceIds(&disk)) {
        KvDbBlockReference* r = nullptr;
        if (kvdbOpenObject(r, id, KvDb::kForRead) != Korv::eOk) continue;
        detail = r->blockTableRecord();
        r->close();
    }
    ASSERT_FALSE(detail.isNull());
    std::vector<KvGePoint2d> lineEnds;
    std::vector<std::vector<KvGePoint2d>> hatchLoops;
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, detail, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (const KvDbLine* l = KvDbLine::cast(e)) {
            lineEnds.emplace_back(l->startPoint().x, l->startPoint().y);
            lineEnds.emplace_back(l->endPoint().x, l->endPoint().y);
        }
        if (const KvDbHatch* h = KvDbHatch::cast(e)) {
            std::vector<KvGePoint2d> points;
            for (int i = 0; i < h->numLoops(); ++i) {
                int type = 0;
                KvArray<KvGePoint2d> vertices;
                KvArray<double> bulges;
                KvArray<void*> loopEdges;
                KvArray<int> loopKinds;
                if (h->getLoopAt(i, type, vertices, bulges) == Korv::eOk) {
                    for (int k = 0; k < vertices.length(); ++k) points.push_back(vertices[k]);
                } else if (h->getLoopAt(i, type, loopEdges, loopKinds) == Korv::eOk) {
                    for (int k = 0; k < loopEdges.length(); ++k)
                        if (const auto* side =
                                dynamic_cast<const KvGeLineSeg2d*>(static_cast<KvGeEntity2d*>(loopEdges[k])))
                            points.push_back(side->startPoint());
                }
            }
            hatchLoops.push_back(points);
        }
        e->close();
    }
    delete it;
    block->close();
    ASSERT_EQ(hatchLoops.size(), 2u) << "each hatch once";
    const auto near = [](const KvGePoint2d& a, const KvGePoint2d& b) { return a.distanceTo(b) < 1e-6; };
    const std::vector<std::vector<KvGePoint2d>> moved{{{1, 0.5}, {5, 0.5}, {5, 1.5}, {1, 1.5}},
                                                      {{2, 2}, {4, 2}, {3, 3}}};
    for (const auto& expected : moved) {
        bool found = false;
        for (const auto& points : hatchLoops) {
            bool all = !points.empty();
            for (const KvGePoint2d& p : points)
                all = all &&
                      std::any_of(expected.begin(), expected.end(), [&](const KvGePoint2d& q) { return near(p, q); });
            for (const KvGePoint2d& q : expected)
                all =
                    all && std::any_of(points.begin(), points.end(), [&](const KvGePoint2d& p) { return near(p, q); });
            found = found || all;
        }
        EXPECT_TRUE(found) << "a hatch at (" << expected[0].x << ", " << expected[0].y << ")";
        for (const KvGePoint2d& q : expected)
            EXPECT_TRUE(std::any_of(lineEnds.begin(), lineEnds.end(), [&](const KvGePoint2d& p) { return near(p, q); }))
                << "a line ends at the hatch corner (" << q.x << ", " << q.y << ")";
    }
}

// Working in a layout, the marker goes into paper space and the detail gathers what the window
// holds there (a line drawn in the layout: a layout holding nothing inside the window would give
// no detail).
TEST_F(DetachCommandTest, AMarkerMadeInALayoutGoesIntoPaperSpace) {
    testkit::addEntity(db, new KvDbLine(P(2, 4, 0), P(8, 4, 0)), db->paperSpaceId());
    setShortVar(L"TILEMODE", 0);
    setShortVar(L"CVPORT", 1);
    auto& input = kvcore::InputQueue::instance();
    input.point(P(1, 1, 0));
    input.point(P(9, 5, 0));
    ui().expectDialog({L"ZevaUtilUi", Dd::kTemplateId}, [&](kvui::DialogDriver& d) {
        d.setText(Dd::kName, L"S1");
        d.click(Dd::kInsertBlock);
        d.check(Dd::kMarkWithFrame, true);
        d.ok();
    });
    input.point(P(50, 0, 0));
    run();
    setShortVar(L"TILEMODE", 1);
    setShortVar(L"CVPORT", 2);
    EXPECT_TRUE(modelSpaceOf<ZevaDbDetailMarker>().empty());
    int inPaper = 0;
    KvDbBlockTableRecord* paper = nullptr;
    ASSERT_EQ(kvdbOpenObject(paper, db->paperSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(paper->newIterator(it), Korv::eOk);
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
        if (ZevaDbDetailMarker::cast(e) != nullptr) ++inPaper;
        e->close();
    }
    delete it;
    paper->close();
    EXPECT_EQ(inPaper, 1);
    EXPECT_FALSE(blockNamed(L"S1").isNull()) << "the detail block is made";
}

} // namespace detach_command_tests
