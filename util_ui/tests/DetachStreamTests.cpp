// The detach stream: its class, the routing of produced entities into groups, the primitives with
// clipping, the bodies and their hidden lines, the group blocks and the local symbols.
#include <gtest/gtest.h>

#include <cmath>
#include <cwctype>
#include <string>
#include <vector>

#include "UtilUiDrawingTest.h"
#include "ZevaUtilUi/QzUiDrawDetach.h"
#include "qelbase/QelDiagnostic.h"
#include "ZevaUtilUi/ZevaUiStreamDetach.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbPolygon.h"
#include "PolygonFixture.h"
#include "qelbase/KvGiClipBoundary.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/ModelSpace.h"

namespace {

class DetachStreamTest : public utilui_testing::UtilUiDrawingTest {
protected:
    void SetUp() override {
        UtilUiDrawingTest::SetUp();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
    }
    void TearDown() override {
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
        UtilUiDrawingTest::TearDown();
    }
    // A new block definition open for write (the stream's finish closes it).
    KvDbBlockTableRecord* targetBlock(const wchar_t* name = L"DETAIL1") {
        KvDbBlockTable* table = nullptr;
        EXPECT_EQ(db->getBlockTable(table, KvDb::kForWrite), Korv::eOk);
        auto* block = new KvDbBlockTableRecord();
        EXPECT_EQ(block->setName(name), Korv::eOk);
        EXPECT_EQ(table->add(targetId, block), Korv::eOk);
        table->close();
        return block;
    }
    // Streams a model-space entity as the driver does for a plain entity.
    void drive(ZevaUiStreamDetach& stream, KvDbObjectId id) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        stream.pushObject(e);
        stream.stream(e, true);
        stream.popObject();
        e->close();
    }
    // The entities of a block, opened for read one at a time.
    template <class Fn>
    void forEachIn(KvDbObjectId blockId, Fn fn) {
        KvDbBlockTableRecord* block = nullptr;
        ASSERT_EQ(kvdbOpenObject(block, blockId, KvDb::kForRead), Korv::eOk);
        KvDbBlockTableRecordIterator* it = nullptr;
        ASSERT_EQ(block->newIterator(it), Korv::eOk);
        for (; !it->done(); it->step()) {
            KvDbEntity* e = nullptr;
            if (it->getEntity(e, KvDb::kForRead) == Korv::eOk) {
                fn(e);
                e->close();
            }
        }
        delete it;
        block->close();
    }
    std::vector<KvDbObjectId> referencedBlocks() {
        std::vector<KvDbObjectId> out;
        forEachIn(targetId, [&](KvDbEntity* e) {
            if (KvDbBlockReference* r = KvDbBlockReference::cast(e)) out.push_back(r->blockTableRecord());
        });
        return out;
    }
    std::wstring nameOf(KvDbObjectId id) {
        KvDbSymbolTableRecord* record = nullptr;
        std::wstring name;
        if (kvdbOpenObject(record, id, KvDb::kForRead) == Korv::eOk) {
            const wchar_t* n = nullptr;
            if (record->getName(n) == Korv::eOk && n != nullptr) name = n;
            record->close();
        }
        return name;
    }
    KvDbObjectId targetId;
};

std::wstring upper(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(std::towupper(c));
    return s;
}

int countLines(const ZevaUiStreamDetach::Group* group) {
    int n = 0;
    if (group != nullptr)
        for (const KvDbEntity* e : *group) n += KvDbLine::cast(e) != nullptr ? 1 : 0;
    return n;
}

TEST_F(DetachStreamTest, TheModuleRegistersTheClassAndAForeignClassUnderItsNameAborts) {
    KvRxClass* cls = kvrxFindKvRxClass(L"ZevaUiStreamDetach");
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->parentName(), L"QelStreamKorv");
    ZevaUiStreamDetach probe;
    EXPECT_EQ(probe.isA(), cls);
    QelStreamKorv* made = QelStreamKorv::createStream(L"ZevaUiStreamDetach");
    EXPECT_NE(ZevaUiStreamDetach::cast(made), nullptr) << "the pseudo-constructor makes a stream";
    delete made;

    kv::setAbortThrows(true);
    ZevaUiStreamDetach::rxUninit();
    KvRxClass* foreign = newKvRxClass(L"ZevaUiStreamDetach", L"QelStreamKorv", 0, nullptr);
    bool aborted = false;
    try {
        ZevaUiStreamDetach::rxInit();
    } catch (const kv::HostAbort& abort) {
        aborted = true;
        EXPECT_EQ(abort.message, L"Class mismatch");
    }
    EXPECT_TRUE(aborted);
    ZevaUiStreamDetach::rxUninit();
    deleteKvRxClass(foreign);
    ZevaUiStreamDetach::rxInit();
    EXPECT_NE(kvrxFindKvRxClass(L"ZevaUiStreamDetach"), nullptr);
}

TEST_F(DetachStreamTest, EntitiesGoToGroupsByKindAndTheDriverlessOnesOnlyWhenTheyAreLines) {
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId arc = testkit::addEntity(db, new KvDbArc(KvGePoint3d(0, 0, 0), 1.0, 0.0, 1.0));
    const KvDbObjectId circle = testkit::addEntity(db, new KvDbCircle(KvGePoint3d(5, 0, 0), KvGeVector3d::kZAxis, 1));
    auto* raised = new KvDbText(KvGePoint3d(2, 3, 5), L"A", db->textstyle(), 0.2, 0.0);
    const KvDbObjectId text = testkit::addEntity(db, raised);
    const KvDbObjectId light = testkit::addEntity(db, new KvDbLight());

    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    // Without a current object only a line gets through.
    KvDbEntity* e = nullptr;
    ASSERT_EQ(kvdbOpenObject(e, circle, KvDb::kForRead), Korv::eOk);
    stream.stream(e);
    e->close();
    EXPECT_TRUE(stream.allOutput().empty()) << "a circle without a current object";
    ASSERT_EQ(kvdbOpenObject(e, line, KvDb::kForRead), Korv::eOk);
    stream.stream(e);
    e->close();
    EXPECT_EQ(countLines(stream.curveGroup()), 1);

    drive(stream, light);
    EXPECT_EQ(stream.allOutput().size(), 1u) << "a light draws nothing";
    drive(stream, arc);
    ASSERT_EQ(stream.curveGroup()->size(), 2u) << "lines and arcs share the curve group";
    drive(stream, text);
    ASSERT_NE(stream.currentGroup(), nullptr);
    ASSERT_EQ(stream.currentGroup()->size(), 1u);
    const KvDbText* copy = KvDbText::cast(stream.currentGroup()->front());
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->position().x, 2, 1e-9);
    EXPECT_NEAR(copy->position().y, 3, 1e-9);
    EXPECT_NEAR(copy->position().z, 0, 1e-9) << "texts are flattened";
    drive(stream, circle);
    EXPECT_EQ(stream.outputBlocks().size(), 1u) << "the text's group became a block when the circle came";
    ASSERT_EQ(stream.currentGroup()->size(), 1u);
    EXPECT_NE(KvDbCircle::cast(stream.currentGroup()->front()), nullptr);
    stream.finish();
    EXPECT_EQ(referencedBlocks().size(), 3u) << "text, circle and the curve group";
}

TEST_F(DetachStreamTest, LinesAreCutAtTheInnermostClipRingInPlanViewOnly) {
    KvGiClipBoundary outer, inner;
    outer.points = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
    inner.points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const struct {
        KvGePoint3d a, b;
        std::vector<std::pair<double, double>> xs; // expected pieces (x of start, x of end) at y = 5
        const char* what;
    } cases[] = {
        {{5, 5, 0}, {15, 5, 0}, {{5, 10}}, "one crossing keeps the inner end to the crossing"},
        {{-5, 5, 0}, {15, 5, 0}, {{0, 10}}, "two crossings keep the inner piece"},
        {{20, 5, 0}, {20, 5, 0}, {}, "a zero-length line outside"},
        {{5, 5, 0}, {5, 5, 0}, {{5, 5}}, "a zero-length line inside"},
        {{20, 5, 0}, {30, 5, 0}, {}, "wholly outside"},
    };
    {
        // Rings stack: only the innermost clips, and the last pop ends the clipping.
        KvDbBlockTableRecord* target = targetBlock();
        ZevaUiStreamDetach stream(db, target);
        stream.pushClipBoundary(&outer);
        stream.pushClipBoundary(&inner);
        EXPECT_EQ(stream.clipRingCount(), 2u);
        drive(stream, testkit::addEntity(db, new KvDbLine(KvGePoint3d(50, 5, 0), KvGePoint3d(60, 5, 0))));
        EXPECT_EQ(countLines(stream.curveGroup()), 0) << "inside the outer ring, outside the inner one";
        stream.popClipBoundary();
        stream.popClipBoundary();
        EXPECT_FALSE(stream.clipActive());
        stream.finish();
    }
    for (const auto& c : cases) {
        KvDbBlockTableRecord* block = targetBlock((std::wstring(L"CLIP") + std::to_wstring(&c - cases)).c_str());
        ZevaUiStreamDetach stream(db, block);
        stream.pushClipBoundary(&inner);
        const KvDbObjectId id = testkit::addEntity(db, new KvDbLine(c.a, c.b));
        drive(stream, id);
        std::vector<std::pair<double, double>> got;
        for (const KvDbEntity* e : *stream.curveGroup())
            if (const KvDbLine* l = KvDbLine::cast(e)) got.emplace_back(l->startPoint().x, l->endPoint().x);
        ASSERT_EQ(got.size(), c.xs.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.xs[i].first, 1e-9) << c.what;
            EXPECT_NEAR(got[i].second, c.xs[i].second, 1e-9) << c.what;
        }
        stream.popClipBoundary();
        stream.finish();
    }
    // Not in plan view, or after the last pop: nothing is cut.
    for (int round = 0; round < 2; ++round) {
        if (round == 0) QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, 0, 0));
        KvDbBlockTableRecord* block = targetBlock(round == 0 ? L"SIDE" : L"POPPED");
        ZevaUiStreamDetach stream(db, block);
        stream.pushClipBoundary(&inner);
        if (round == 1) stream.popClipBoundary();
        drive(stream, testkit::addEntity(db, new KvDbLine(KvGePoint3d(5, 5, 0), KvGePoint3d(15, 5, 0))));
        EXPECT_EQ(countLines(stream.curveGroup()), 1) << round;
        if (round == 0) stream.popClipBoundary();
        stream.finish();
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d::kZAxis);
    }
}

TEST_F(DetachStreamTest, ArcsInTheViewPlaneStayArcsAndTiltedOnesComeAsPieces) {
    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    const KvDbObjectId arc = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbEntity* owner = nullptr;
    ASSERT_EQ(kvdbOpenObject(owner, arc, KvDb::kForRead), Korv::eOk);
    stream.pushObject(owner);
    stream.stream(owner); // opens a group for what follows
    stream.streamWcsArc(KvGePoint3d(0, 0, 0), 2, KvGeVector3d::kZAxis, KvGePoint3d(2, 0, 0), KvGePoint3d(0, 2, 0));
    stream.streamWcsCircle(KvGePoint3d(5, 0, 0), 1, KvGeVector3d::kZAxis);
    stream.streamWcsArc(KvGePoint3d(0, 0, 0), 2, KvGeVector3d(1, 0, 0), KvGePoint3d(0, 2, 0), KvGePoint3d(0, 0, 2));
    stream.popObject();
    owner->close();
    ASSERT_NE(stream.currentGroup(), nullptr);
    int arcs = 0, circles = 0, lines = 0;
    for (const KvDbEntity* e : *stream.currentGroup()) {
        if (const KvDbArc* a = KvDbArc::cast(e)) {
            ++arcs;
            EXPECT_NEAR(a->radius(), 2, 1e-9);
            EXPECT_NEAR(std::fmod(a->endAngle() - a->startAngle() + 4 * M_PI, 2 * M_PI), M_PI / 2, 1e-9);
        }
        circles += KvDbCircle::cast(e) != nullptr ? 1 : 0;
        lines += KvDbLine::cast(e) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(lines, 8) << "the tilted quarter arc comes as chords (32 to a full turn)";
    stream.finish();
}

// Arcs of the drawing off the origin, centre (3, 4, 1), radius 2, from 0 to 90 degrees in their
// own plane, detached in plan: what the detail shows is the arc seen from above. The arc's axes
// follow the arbitrary-axis rule (X = Y x N when |Nx| and |Ny| are below 1/64, else Z x N;
// Y = N x X):
//   N (1, 0, 0):     X (0, 1, 0),  Y (0, 0, 1):     upright; plan (3, 6) .. (3, 4) along x = 3
//   N (0, -1, 0):    X (1, 0, 0),  Y (0, 0, 1):     upright; plan (5, 4) .. (3, 4) along y = 4
//   N (0, 0.6, 0.8): X (-1, 0, 0), Y (0, -0.8, 0.6): tilted; plan (1, 4) .. (3, 2.4)
//   N (0, 0, -1):    X (-1, 0, 0), Y (0, 1, 0):     facing down; plan (1, 4) .. (3, 6)
// A point at angle t is C + 2 (X cos t + Y sin t); its plan point drops z. An arc out of plan
// comes as 8 chords (32 to a full turn) whose ends are the plan points at t = k 90 / 8 degrees;
// the downward arc stays one quarter arc about (3, 4) from (1, 4) to (3, 6).
TEST_F(DetachStreamTest, ArcsOutOfPlanAreDrawnAsSeenFromAbove) {
    const KvGePoint3d centre(3, 4, 1);
    const struct Case {
        const char* what;
        KvGeVector3d normal, x, y;
        bool staysArc;
    } cases[] = {
        {"upright, normal +X", KvGeVector3d(1, 0, 0), KvGeVector3d(0, 1, 0), KvGeVector3d(0, 0, 1), false},
        {"upright, normal -Y", KvGeVector3d(0, -1, 0), KvGeVector3d(1, 0, 0), KvGeVector3d(0, 0, 1), false},
        {"tilted", KvGeVector3d(0, 0.6, 0.8), KvGeVector3d(-1, 0, 0), KvGeVector3d(0, -0.8, 0.6), false},
        {"facing down", KvGeVector3d(0, 0, -1), KvGeVector3d(-1, 0, 0), KvGeVector3d(0, 1, 0), true},
    };
    const auto plan = [&](const Case& c, double t) {
        const KvGePoint3d p = centre + (c.x * std::cos(t) + c.y * std::sin(t)) * 2.0;
        return KvGePoint2d(p.x, p.y);
    };
    const auto near = [](const KvGePoint3d& p, const KvGePoint2d& q) {
        return std::hypot(p.x - q.x, p.y - q.y) < 1e-9;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbBlockTableRecord* target = targetBlock(upper(std::wstring(L"D") + std::to_wstring(&c - cases)).c_str());
        ZevaUiStreamDetach stream(db, target);
        drive(stream, testkit::addEntity(db, new KvDbArc(centre, c.normal, 2, 0, M_PI / 2)));
        // Plain arcs go into the curve group, with the lines.
        ASSERT_NE(stream.curveGroup(), nullptr);
        std::vector<const KvDbEntity*> out(stream.curveGroup()->begin(), stream.curveGroup()->end());
        if (c.staysArc) {
            ASSERT_EQ(out.size(), 1u);
            const KvDbArc* arc = KvDbArc::cast(out[0]);
            ASSERT_NE(arc, nullptr);
            KvGePoint3d start, end;
            ASSERT_EQ(arc->getStartPoint(start), Korv::eOk);
            ASSERT_EQ(arc->getEndPoint(end), Korv::eOk);
            // Its centre, radius, ends and a quarter turn between them fix the plan arc; either
            // way round it is the same set of points.
            EXPECT_TRUE(near(arc->center(), KvGePoint2d(3, 4)));
            EXPECT_NEAR(arc->radius(), 2, 1e-9);
            EXPECT_NEAR(std::fmod(arc->endAngle() - arc->startAngle() + 4 * M_PI, 2 * M_PI), M_PI / 2, 1e-9);
            EXPECT_TRUE((near(start, plan(c, 0)) && near(end, plan(c, M_PI / 2))) ||
                        (near(start, plan(c, M_PI / 2)) && near(end, plan(c, 0))))
                << start.x << "," << start.y << " .. " << end.x << "," << end.y;
        } else {
            ASSERT_EQ(out.size(), 8u);
            for (size_t k = 0; k < out.size(); ++k) {
                const KvDbLine* chord = KvDbLine::cast(out[k]);
                ASSERT_NE(chord, nullptr);
                const KvGePoint2d from = plan(c, M_PI / 2 * k / 8), to = plan(c, M_PI / 2 * (k + 1) / 8);
                EXPECT_TRUE((near(chord->startPoint(), from) && near(chord->endPoint(), to)) ||
                            (near(chord->startPoint(), to) && near(chord->endPoint(), from)))
                    << "chord " << k << ": " << chord->startPoint().x << "," << chord->startPoint().y << " .. "
                    << chord->endPoint().x << "," << chord->endPoint().y;
            }
        }
        stream.finish();
    }
}

TEST_F(DetachStreamTest, AreaTestAndShellFacesOfOtherObjectsAsRunsOfLines) {
    const struct {
        std::vector<KvGePoint2d> points;
        bool area;
    } cases[] = {
        {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, true},
        {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, true},
        {{{0, 0}, {1, 0}, {0, 1}}, true},
        {{{0, 0}, {1, 0}}, false},
        {{{0, 0}, {0.001, 0}, {0.001, 0.0015}, {0, 0}}, false}, // area 7.5e-7 lies inside (0, 2e-6)
        {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}, true},               // clockwise, any size
    };
    for (const auto& c : cases) {
        KvArray<KvGePoint2d> pts;
        for (const auto& p : c.points) pts.append(p);
        EXPECT_EQ(ZevaUiStreamDetach::hasArea(pts), c.area) << c.points.size() << " points";
    }

    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    const KvDbObjectId id = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    KvDbEntity* owner = nullptr;
    ASSERT_EQ(kvdbOpenObject(owner, id, KvDb::kForRead), Korv::eOk);
    stream.pushObject(owner);
    stream.stream(owner);
    const KvGePoint3d v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}};
    const int faces[] = {4, 0, 1, 2, 3, 3, 1, 4, 2};
    stream.streamShellWcs(5, v, 9, faces);
    stream.popObject();
    owner->close();
    ASSERT_EQ(countLines(stream.currentGroup()), 7) << "four and three lines";
    const KvDbLine* first = KvDbLine::cast(stream.currentGroup()->front());
    EXPECT_TRUE(first->startPoint().isEqualTo(KvGePoint3d(0, 0, 0)));
    EXPECT_TRUE(first->endPoint().isEqualTo(KvGePoint3d(0, 1, 0))) << "from each vertex back to its predecessor";
    stream.finish();
}

TEST_F(DetachStreamTest, PlainLinesGiveOneGroupBlockCentredOnTheirGripBox) {
    const std::wstring prefix = QelResMgr::getString(L"ZevaBaseUi", 11001);
    testkit::addBlock(*db, (prefix + L"1").c_str());
    testkit::addBlock(*db, (prefix + L"2").c_str());
    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    drive(stream, testkit::addEntity(db, new KvDbLine(KvGePoint3d(-10, -20, 0), KvGePoint3d(-4, -20, 0))));
    drive(stream, testkit::addEntity(db, new KvDbLine(KvGePoint3d(-10, -20, 0), KvGePoint3d(-10, -12, 0))));
    stream.finish();
    EXPECT_TRUE(stream.basePoint().isEqualTo(KvGePoint3d(-7, -16, 0)))
        << stream.basePoint().x << "," << stream.basePoint().y;
    const std::vector<KvDbObjectId> blocks = referencedBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(nameOf(blocks[0]), prefix + L"3") << "taken numbers are skipped";
    EXPECT_FALSE(prefix.empty());
    int lines = 0;
    forEachIn(blocks[0], [&](KvDbEntity* e) { lines += KvDbLine::cast(e) != nullptr ? 1 : 0; });
    EXPECT_EQ(lines, 2);
    forEachIn(targetId, [&](KvDbEntity* e) {
        const KvDbBlockReference* r = KvDbBlockReference::cast(e);
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->position().isEqualTo(KvGePoint3d(-10 + 7, -20 + 16, 0))) << "moved by the base point";
    });
}

TEST_F(DetachStreamTest, AnUnevenlyScaledReferenceDrawsEachOfItsEntitiesOnce) {
    const KvDbObjectId block = testkit::addBlock(*db, L"SYMBOL");
    testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), block);
    testkit::addEntity(db, new KvDbText(KvGePoint3d(0, 1, 0), L"S", db->textstyle(), 0.2, 0.0), block);
    for (const double sy : {1.0, 2.0}) {
        auto* reference = new KvDbBlockReference(KvGePoint3d(0, 0, 0), block);
        ASSERT_EQ(reference->setScaleFactors(KvGeScale3d(2.0, sy * 2.0, 2.0)), Korv::eOk);
        const KvDbObjectId id = testkit::addEntity(db, reference);
        KvDbBlockTableRecord* target = targetBlock(sy == 1.0 ? L"EVEN" : L"UNEVEN");
        ZevaUiStreamDetach stream(db, target);
        drive(stream, id);
        int lines = 0, texts = 0;
        for (const KvDbEntity* e : stream.allOutput()) {
            lines += KvDbLine::cast(e) != nullptr ? 1 : 0;
            texts += KvDbText::cast(e) != nullptr ? 1 : 0;
        }
        EXPECT_EQ(lines, 1) << "scale y " << sy * 2;
        EXPECT_EQ(texts, 1) << "scale y " << sy * 2;
        stream.finish();
    }
}

TEST_F(DetachStreamTest, ATextsGroupBlockHasItsOriginAtTheText) {
    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    drive(stream, testkit::addEntity(db, new KvDbText(KvGePoint3d(4, 6, 0), L"T", db->textstyle(), 0.2, 0.0)));
    stream.finish();
    const std::vector<KvDbObjectId> blocks = referencedBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, blocks[0], KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(block->originXYZ()[0], 4, 1e-9);
    EXPECT_NEAR(block->originXYZ()[1], 6, 1e-9);
    block->close();
}

TEST_F(DetachStreamTest, TwoBoxesGiveOneBlockEachOfTheirVisibleEdges) {
    const KvDbObjectId a = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    const KvDbObjectId b = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 1, 0)));
    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    for (const auto& [id, x] : {std::pair<KvDbObjectId, double>{a, 0.0}, {b, 5.0}}) {
        KvDbEntity* owner = nullptr;
        ASSERT_EQ(kvdbOpenObject(owner, id, KvDb::kForRead), Korv::eOk);
        stream.pushObject(owner);
        stream.streamWcs(Volumod::Body::box(Volumod::Point3d(x, 0, 0), Volumod::Vector3d(2, 2, 2)), nullptr);
        stream.popObject();
        owner->close();
    }
    ASSERT_NE(stream.bodies().next(), nullptr) << "two bodies in the chain";
    const resbuf* chain = stream.bodies().faceList()->attribute();
    ASSERT_NE(chain, nullptr) << "the faces carry the attribute chain";
    int items = 0;
    for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) ++items;
    EXPECT_EQ(items, 5);
    stream.finish();
    EXPECT_TRUE(stream.basePoint().isEqualTo(KvGePoint3d(3.5, 1, 1))) << "the middle of the bodies' box";
    const std::vector<KvDbObjectId> blocks = referencedBlocks();
    ASSERT_EQ(blocks.size(), 2u) << "one group block per source object";
    for (const KvDbObjectId& block : blocks) {
        int lines = 0;
        forEachIn(block, [&](KvDbEntity* e) { lines += KvDbLine::cast(e) != nullptr ? 1 : 0; });
        EXPECT_EQ(lines, 4) << "a box seen from above shows its four outline edges";
    }
}

// A stream that counts what the callback hands it.
class CountingStream : public QelStreamKorv {
public:
    void streamWcs(const KvGePoint3d& a, const KvGePoint3d& b) override { segments.emplace_back(a, b); }
    void streamShellWcs(int, const KvGePoint3d*, int, const int*, const KvGiEdgeData* edges, const KvGiFaceData*,
                        const KvGiVertexData*, const resbuf*, bool) override {
        if (edges != nullptr && edges->visibility != nullptr)
            lastVisibility.assign(edges->visibility, edges->visibility + 4);
        ++shells;
    }
    using QelStreamKorv::streamWcs;
    std::vector<std::pair<KvGePoint3d, KvGePoint3d>> segments;
    std::vector<unsigned char> lastVisibility;
    int shells = 0;
};

TEST_F(DetachStreamTest, TheHiddenLineCallbackDrawsVisiblePiecesAndFinishesTheMeter) {
    CountingStream sink;
    QzUiDrawDetach callback(&sink, true, nullptr, KvGeMatrix3d::kIdentity);
    const Volumod::Point3d pts[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    Volumod::Edge* none[4] = {};
    callback.outputPolyline(none, pts, nullptr, 4, true, false);
    EXPECT_TRUE(sink.segments.empty());
    EXPECT_EQ(callback.progress(), 0) << "an invisible piece does not move the meter";
    callback.outputPolyline(none, pts, nullptr, 4, true, true);
    EXPECT_EQ(sink.segments.size(), 4u) << "closed: n segments";
    callback.outputPolyline(none, pts, nullptr, 4, false, true);
    EXPECT_EQ(sink.segments.size(), 7u) << "open: n - 1 more";
    EXPECT_EQ(callback.progress(), 2);

    // A two-point piece longer than its model edge takes the edge's ends.
    Volumod::Body box = Volumod::Body::box(Volumod::Point3d(0, 0, 0), Volumod::Vector3d(1, 1, 1));
    Volumod::Edge* edge = box.faceList()->edgeLoop();
    const Volumod::Point3d longer[] = {{-5, -5, -5}, {5, 5, 5}};
    Volumod::Edge* edges[2] = {edge, edge};
    sink.segments.clear();
    callback.outputPolyline(edges, longer, nullptr, 2, false, true);
    ASSERT_EQ(sink.segments.size(), 1u);
    EXPECT_TRUE(sink.segments[0].first.isEqualTo(KvGePoint3d(edge->point().x, edge->point().y, edge->point().z)));

    // Faces: the real edges are visible; with face colour mode 0 the meter stays.
    const int before = callback.progress();
    Volumod::Edge* face[4];
    Volumod::Edge* e = box.faceList()->edgeLoop();
    for (int i = 0; i < 4; ++i, e = e->next()) face[i] = e;
    callback.outputTriangle(face, 4);
    EXPECT_EQ(sink.shells, 1);
    EXPECT_EQ(sink.lastVisibility, (std::vector<unsigned char>{1, 1, 1, 1}));
    EXPECT_EQ(callback.progress(), before);
    // Colour mode 3 without an entry for the edge's colour pushes (and pops) nothing.
    QelStreamColorToPropsMap empty;
    QzUiDrawDetach mapped(&sink, true, &empty, KvGeMatrix3d::kIdentity);
    sink.setEdgeColorMode(3);
    const Volumod::Point3d two[] = {{0, 0, 0}, {0.5, 0, 0}};
    mapped.outputPolyline(edges, two, nullptr, 2, false, true);
    EXPECT_EQ(sink.stackDepth(), 0);
    mapped.finish();
    callback.finish();
    EXPECT_GT(callback.progress(), QzUiDrawDetach::kProgressRange);

    // Strips and arcs draw nothing: each is reported by name.
    qelClearDiagnostics();
    const size_t segments = sink.segments.size();
    const int shells = sink.shells;
    Volumod::Vertex* strip[3] = {};
    callback.outputTriStrip(strip, 3);
    callback.outputArc(Volumod::Point3d(0, 0, 0), 1.0, 0.0, 1.0, true);
    EXPECT_EQ(qelNotImplementedReports(),
              (std::vector<std::wstring>{L"__UiDrawDetach::outputTriStrip()", L"__UiDrawDetach::outputArc()"}));
    EXPECT_EQ(sink.segments.size(), segments);
    EXPECT_EQ(sink.shells, shells);
}

TEST_F(DetachStreamTest, SymbolsOfReferencesGetLocalCopiesNamedAfterTheTarget) {
    const KvDbObjectId walls = testkit::addLayer(*db, L"PLAN|WALLS", false);
    ASSERT_FALSE(walls.isNull());
    KvDbBlockTableRecord* target = targetBlock(L"DETAIL1");
    ZevaUiStreamDetach stream(db, target);
    for (int i = 0; i < 2; ++i) {
        auto* line = new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1, 0));
        ASSERT_EQ(line->setLayer(walls), Korv::eOk);
        drive(stream, testkit::addEntity(db, line));
    }
    stream.finish();
    const std::vector<KvDbObjectId> blocks = referencedBlocks();
    ASSERT_EQ(blocks.size(), 1u);
    std::vector<KvDbObjectId> layers;
    forEachIn(blocks[0], [&](KvDbEntity* e) { layers.push_back(e->layerId()); });
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(nameOf(layers[0]), L"DETAIL1|PLAN|WALLS");
    EXPECT_EQ(layers[1], layers[0]) << "the second line reuses the copy";
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, layers[0], KvDb::kForRead), Korv::eOk);
    const KvDbObjectId linetype = layer->linetypeObjectId();
    layer->close();
    EXPECT_EQ(upper(nameOf(linetype)), L"DETAIL1|CONTINUOUS") << "the layer's linetype comes along, dependent or not";

    // Text styles: a dependent one is copied under the local name, another one stays.
    KvDbTextStyleTable* styles = nullptr;
    ASSERT_EQ(db->getTextStyleTable(styles, KvDb::kForWrite), Korv::eOk);
    auto* roman = new KvDbTextStyleTableRecord();
    ASSERT_EQ(roman->setName(L"PLAN|ROMAN"), Korv::eOk);
    roman->setTextSize(0.35);
    KvDbObjectId romanId;
    ASSERT_EQ(styles->add(romanId, roman), Korv::eOk);
    roman->close();
    styles->close();
    auto* dependentText = new KvDbText(KvGePoint3d(0, 0, 0), L"x", romanId, 0.35, 0.0);
    auto* ownText = new KvDbText(KvGePoint3d(0, 0, 0), L"y", db->textstyle(), 0.35, 0.0);
    EXPECT_EQ(ZevaUiStreamDetach::localizeTextStyle(L"DETAIL1", dependentText), Korv::eOk);
    EXPECT_EQ(ZevaUiStreamDetach::localizeTextStyle(L"DETAIL1", ownText), Korv::eOk);
    EXPECT_EQ(nameOf(dependentText->textStyle()), L"DETAIL1|PLAN|ROMAN");
    KvDbTextStyleTableRecord* copied = nullptr;
    ASSERT_EQ(kvdbOpenObject(copied, dependentText->textStyle(), KvDb::kForRead), Korv::eOk);
    EXPECT_NEAR(copied->textSize(), 0.35, 1e-12) << "the copy takes the style's settings";
    copied->close();
    EXPECT_EQ(ownText->textStyle(), db->textstyle());
    delete dependentText;
    delete ownText;

    // A layer that is not dependent stays; an empty prefix changes nothing.
    auto* plain = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    EXPECT_EQ(ZevaUiStreamDetach::localizeLayer(L"DETAIL1", plain), Korv::eOk);
    EXPECT_NE(ZevaUiStreamDetach::localizeLayer(L"", plain), Korv::eOk);
    delete plain;
}

TEST_F(DetachStreamTest, APolygonGivesSolidHatchesCutAtTheDetailWindow) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    // A 20 x 10 polygon with a 2 x 2 hole; the detail window covers its left half.
    const KvDbObjectId id = utilui_testing::addPolygonWithHole(db);
    ASSERT_FALSE(id.isNull());
    KvGiClipBoundary window, away;
    window.points = {{-1, -1}, {10, -1}, {10, 11}, {-1, 11}};
    away.points = {{50, 50}, {60, 50}, {60, 60}, {50, 60}};
    const struct {
        KvGiClipBoundary* clip;
        size_t hatches;
        double maxX;
        const char* what;
    } cases[] = {
        {nullptr, 3, 20.0, "both ring outlines and the shell, whole"},
        {&window, 3, 10.0, "cut where the window ends"},
        {&away, 0, 0.0, "nothing of it inside the window"},
    };
    for (const auto& c : cases) {
        KvDbBlockTableRecord* block = targetBlock((std::wstring(L"POLY") + std::to_wstring(&c - cases)).c_str());
        ZevaUiStreamDetach stream(db, block);
        if (c.clip != nullptr) stream.pushClipBoundary(c.clip);
        drive(stream, id);
        size_t hatches = 0;
        double maxX = 0.0;
        for (const KvDbEntity* e : stream.allOutput()) {
            const KvDbHatch* hatch = KvDbHatch::cast(e);
            ASSERT_NE(hatch, nullptr) << c.what << ": a polygon gives no lines of its own";
            EXPECT_STREQ(hatch->patternName(), L"SOLID") << c.what;
            ++hatches;
            KvDbExtents extents;
            ASSERT_EQ(kvdbGetGeomExtents(hatch, extents), Korv::eOk);
            maxX = std::max(maxX, extents.maxPoint().x);
        }
        EXPECT_EQ(hatches, c.hatches) << c.what;
        EXPECT_NEAR(maxX, c.maxX, 1e-6) << c.what;
        if (c.clip != nullptr) stream.popClipBoundary();
        stream.finish();
    }
}

TEST_F(DetachStreamTest, DependentDimensionStylesAreCopiedOnceWithTheirSettings) {
    KvDbTextStyleTable* texts = nullptr;
    ASSERT_EQ(db->getTextStyleTable(texts, KvDb::kForWrite), Korv::eOk);
    auto* dependentText = new KvDbTextStyleTableRecord();
    ASSERT_EQ(dependentText->setName(L"PLAN|LETTERS"), Korv::eOk);
    KvDbObjectId dependentTextId;
    ASSERT_EQ(texts->add(dependentTextId, dependentText), Korv::eOk);
    dependentText->close();
    texts->close();
    KvDbDimStyleTable* styles = nullptr;
    ASSERT_EQ(db->getDimStyleTable(styles, KvDb::kForWrite), Korv::eOk);
    auto* dependent = new KvDbDimStyleTableRecord();
    ASSERT_EQ(dependent->setName(L"PLAN|DIMS"), Korv::eOk);
    ASSERT_EQ(dependent->setDimtxsty(dependentTextId), Korv::eOk);
    ASSERT_EQ(dependent->setDimasz(0.5), Korv::eOk);
    ASSERT_EQ(dependent->setDimtxt(0.35), Korv::eOk);
    KvDbObjectId dependentId, standard;
    ASSERT_EQ(styles->add(dependentId, dependent), Korv::eOk);
    dependent->close();
    ASSERT_EQ(styles->getAt(L"Standard", standard), Korv::eOk);
    styles->close();
    const KvGePoint3d a(0, 0, 0), b(2, 0, 0), at(1, 1, 0);

    KvDbAlignedDimension first(a, b, at, nullptr, dependentId), second(a, b, at, nullptr, dependentId);
    ASSERT_EQ(ZevaUiStreamDetach::localizeDimensionStyle(L"DETAIL1", &first), Korv::eOk);
    ASSERT_EQ(ZevaUiStreamDetach::localizeDimensionStyle(L"DETAIL1", &second), Korv::eOk);
    EXPECT_EQ(nameOf(first.dimensionStyle()), L"DETAIL1|PLAN|DIMS");
    EXPECT_EQ(second.dimensionStyle(), first.dimensionStyle()) << "the second dimension reuses the copy";
    KvDbDimStyleTableRecord* copy = nullptr;
    ASSERT_EQ(kvdbOpenObject(copy, first.dimensionStyle(), KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(copy->dimasz(), 0.5);
    EXPECT_DOUBLE_EQ(copy->dimtxt(), 0.35);
    EXPECT_DOUBLE_EQ(copy->dimgap(), 0.09) << "every other setting as the dependent style has it";
    EXPECT_EQ(nameOf(copy->dimtxsty()), L"DETAIL1|PLAN|LETTERS") << "the text style's local copy";
    copy->close();

    // A style of the drawing itself stays; a style that names nothing gives way to the standard.
    KvDbAlignedDimension own(a, b, at, nullptr, standard), lost(a, b, at, nullptr, KvDbObjectId());
    ASSERT_EQ(ZevaUiStreamDetach::localizeDimensionStyle(L"DETAIL1", &own), Korv::eOk);
    (void)ZevaUiStreamDetach::localizeDimensionStyle(L"DETAIL1", &lost);
    EXPECT_EQ(own.dimensionStyle(), standard);
    EXPECT_EQ(lost.dimensionStyle(), standard);
    KvDbObjectId none;
    EXPECT_NE(ZevaUiStreamDetach::copyDependentDimensionStyle(L"", dependentId, none), Korv::eOk)
        << "an empty prefix copies nothing";
}

TEST_F(DetachStreamTest, ABodyWhoseHiddenLinesFailOnTrialIsLeftOutOfTheDetail) {
    // Three boxes of three objects; the hidden-line drawing of one body fails once.
    const struct {
        int failAfter; // drawings that pass before the failing one
        size_t blocks;
        const char* what;
    } cases[] = {
        {-1, 3, "no failure: a block per body"},
        {1, 2, "the failing second body is dropped, the third still drawn"},
        {0, 3, "a failing first body stays in the chain and is drawn by the real pass"},
    };
    std::vector<KvDbObjectId> owners;
    for (int i = 0; i < 3; ++i)
        owners.push_back(testkit::addEntity(db, new KvDbLine(KvGePoint3d(i, 0, 0), KvGePoint3d(i, 1, 0))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KvDbBlockTableRecord* target = targetBlock((L"TRIAL" + std::to_wstring(&c - cases)).c_str());
        ZevaUiStreamDetach stream(db, target);
        for (size_t i = 0; i < owners.size(); ++i) {
            KvDbEntity* owner = nullptr;
            ASSERT_EQ(kvdbOpenObject(owner, owners[i], KvDb::kForRead), Korv::eOk);
            stream.pushObject(owner);
            stream.streamWcs(Volumod::Body::box(Volumod::Point3d(5.0 * i, 0, 0), Volumod::Vector3d(2, 2, 2)), nullptr);
            stream.popObject();
            owner->close();
        }
        if (c.failAfter >= 0) Volumod::testing::failNextHiddenLineDrawings(1, c.failAfter);
        stream.finish();
        Volumod::testing::failNextHiddenLineDrawings(0);
        const std::vector<KvDbObjectId> blocks = referencedBlocks();
        ASSERT_EQ(blocks.size(), c.blocks);
        for (const KvDbObjectId& block : blocks) {
            int lines = 0;
            forEachIn(block, [&](KvDbEntity* e) { lines += KvDbLine::cast(e) != nullptr ? 1 : 0; });
            EXPECT_EQ(lines, 4);
        }
    }
}

TEST_F(DetachStreamTest, APolygonsOutlineAndShellHatchesMoveTogetherWithTheBasePoint) {
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db), Korv::eOk);
    const KvDbObjectId id = utilui_testing::addPolygonWithHole(db);
    ASSERT_FALSE(id.isNull());
    // A line off to the side moves the detail's centre away from the polygon's.
    const KvDbObjectId line = testkit::addEntity(db, new KvDbLine(KvGePoint3d(40, 30, 0), KvGePoint3d(41, 30, 0)));
    KvDbBlockTableRecord* target = targetBlock();
    ZevaUiStreamDetach stream(db, target);
    drive(stream, id);
    drive(stream, line);
    stream.finish();
    ASSERT_FALSE(stream.basePoint().isEqualTo(KvGePoint3d::kOrigin));
    // Each hatch in the detail's coordinates, by its number of loops.
    std::vector<std::pair<int, KvDbExtents>> hatches;
    forEachIn(targetId, [&](KvDbEntity* e) {
        const KvDbBlockReference* r = KvDbBlockReference::cast(e);
        if (r == nullptr) return;
        const KvGeMatrix3d toDetail = r->blockTransform();
        KvDbBlockTableRecord* group = nullptr;
        if (kvdbOpenObject(group, r->blockTableRecord(), KvDb::kForRead) != Korv::eOk) return;
        const double* origin = group->originXYZ();
        const KvGeMatrix3d place =
            toDetail * KvGeMatrix3d::translation(KvGeVector3d(-origin[0], -origin[1], -origin[2]));
        group->close();
        forEachIn(r->blockTableRecord(), [&](KvDbEntity* inner) {
            const KvDbHatch* hatch = KvDbHatch::cast(inner);
            KvDbExtents extents;
            if (hatch == nullptr || kvdbGetGeomExtents(hatch, extents) != Korv::eOk) return;
            hatches.emplace_back(hatch->numLoops(),
                                 KvDbExtents(place * extents.minPoint(), place * extents.maxPoint()));
        });
    });
    ASSERT_EQ(hatches.size(), 3u) << "two ring outlines and the shell";
    const KvGePoint3d low = KvGePoint3d(0, 0, 0) - stream.basePoint().asVector();
    const KvGePoint3d high = KvGePoint3d(20, 10, 0) - stream.basePoint().asVector();
    int outer = 0;
    for (const auto& [loops, extents] : hatches) {
        if (extents.maxPoint().x - extents.minPoint().x < 5) continue; // the hole's outline
        ++outer;
        EXPECT_NEAR(extents.minPoint().distanceTo(KvGePoint3d(low.x, low.y, 0)), 0, 1e-6) << loops << " loops";
        EXPECT_NEAR(extents.maxPoint().distanceTo(KvGePoint3d(high.x, high.y, 0)), 0, 1e-6) << loops << " loops";
    }
    EXPECT_EQ(outer, 2) << "the outer outline and the shell cover the same place";
}

} // namespace
