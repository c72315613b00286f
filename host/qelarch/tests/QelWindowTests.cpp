// Windows, doors and assemblies: styles with their frames, the window body from
// the parts its display shows, filing, and plain component bodies of walls.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbWall.h"
#include "qelarch/QelDbWindow.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispProps.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/TempDir.h"

#include "QelArchTestSupport.h"

namespace {

using qelarchtest::append;
using qelarchtest::appendOpen;

KvDbObjectId windowStyle(KvDbDatabase& db, double fw, double fd, double sw, bool follows) {
    KvDbObjectId id;
    EXPECT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Fenster", id), Korv::eOk);
    QelDbWindowStyle* s = nullptr;
    EXPECT_EQ(kvdbOpenObject(s, id, KvDb::kForWrite), Korv::eOk);
    EXPECT_EQ(s->setFrameWidth(fw), Korv::eOk);
    EXPECT_EQ(s->setFrameDepth(fd), Korv::eOk);
    EXPECT_EQ(s->setSashWidth(sw), Korv::eOk);
    EXPECT_EQ(s->setAutoAdjustFrameDepthToWallWidth(follows), Korv::eOk);
    s->close();
    return id;
}

double volumeOf(const QelDbWindow* w, const QelWindowParts& parts) {
    Volumod::Body b;
    EXPECT_EQ(w->partsBody(parts, b), Korv::eOk);
    return b.isNull() ? 0.0 : b.volume();
}

} // namespace

TEST(QelWindow, BodyIsBuiltFromTheVisibleParts) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId styleId = windowStyle(db, 0.1, 0.2, 0.05, false);
    QelDbWindow* w = new QelDbWindow();
    ASSERT_EQ(w->setSize(1.0, 1.5), Korv::eOk);
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    const KvDbObjectId id = appendOpen(db, w);

    const double frame = (1.0 * 1.5 - 0.8 * 1.3) * 0.2; // ring of width 0.1, 0.2 deep
    const double sash = (0.8 * 1.3 - 0.7 * 1.2) * 0.1;  // ring of width 0.05, half as deep
    const double glass = 0.7 * 1.2 * 0.02;              // a tenth of the frame depth
    EXPECT_NEAR(volumeOf(w, {true, false, false}), frame, 1e-9);
    EXPECT_NEAR(volumeOf(w, {false, true, false}), sash, 1e-9);
    EXPECT_NEAR(volumeOf(w, {false, false, true}), glass, 1e-9);
    EXPECT_NEAR(volumeOf(w, {true, true, true}), frame + sash + glass, 1e-9);
    w->close();

    // The defaults of the model representation: frame and sash, no glass.
    const KvDbObjectId rep = QelDispRepManager::getDispRep(&db, QelDbDispRepWindowModel::desc());
    ASSERT_FALSE(rep.isNull());
    QelDbGeo* g = nullptr;
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
    Volumod::Body b;
    ASSERT_EQ(g->bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), frame + sash, 1e-9);
    g->close();

    // An object override that shows the glass and hides the sash changes the body.
    QelDbDispPropsWindow props;
    ASSERT_EQ(QelDbDispRepWindowModel().setOverriddenDispPropsDefaults(&props), Korv::eOk);
    ASSERT_EQ(props.findComponent(L"Sash")->setIsVisible(false), Korv::eOk);
    ASSERT_EQ(props.findComponent(L"Glass")->setIsVisible(true), Korv::eOk);
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qeldisplay::setOverride(g, rep, props), Korv::eOk);
    g->close();
    ASSERT_EQ(kvdbOpenObject(g, id, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(g->bodyLocal(b), Korv::eOk);
    EXPECT_NEAR(b.volume(), frame + glass, 1e-9);
    g->close();
}

// Frame, sash and glass nest each in the hole of the part around it, so the glass touches the
// sash's ring and the sash the frame's: the union holds for every size, also where w - f and
// f + (w - 2f) round apart (1.2 wide with f 0.06 or 0.07). By hand, with w x h, frame f, sash s,
// depth d: frame (w h - (w - 2f)(h - 2f)) d, sash ((w - 2f)(h - 2f) - (w - 2f - 2s)(h - 2f - 2s)) d/2,
// glass (w - 2f - 2s)(h - 2f - 2s) d/10.
//   1.2 x 1.5, 0.06/0.08, 0.12: 0.037152 + 0.368 x 0.06 = 0.02208 + 1.1224 x 0.012 = 0.0134688.
//   1.2 x 2.1, 0.07/0.04, 0.10: 0.252 - 0.20776 = 0.04424 + 0.2352 x 0.05 = 0.01176 + 0.018424.
//   1.2 x 2.13, 0.06/0.08, 0.07: 0.17892 - 0.151956 = 0.026964 + 0.4688 x 0.035 = 0.016408
//     + 1.702 x 0.007 = 0.011914.
//   1.0 x 1.2, 0.06/0.08, 0.12: 0.144 - 0.114048 = 0.029952 + 0.288 x 0.06 = 0.01728 + 0.0079488.
//   0.9 x 2.1, 0.06/0.08, 0.12: 0.2268 - 0.185328 = 0.041472 + 0.416 x 0.06 = 0.02496 + 0.0135408.
// Without the sash the glass keeps its place 0.14 in: 0.037152 + 0.0134688.
TEST(QelWindow, FrameSashAndGlassMakeOneBodyAtEverySize) {
    struct Case {
        double w, h, f, s, d;
        QelWindowParts parts;
        double volume;
    } cases[] = {
        {1.2, 1.5, 0.06, 0.08, 0.12, {true, true, true}, 0.037152 + 0.02208 + 0.0134688},
        {1.2, 2.1, 0.07, 0.04, 0.10, {true, true, true}, 0.04424 + 0.01176 + 0.018424},
        {1.2, 2.13, 0.06, 0.08, 0.07, {true, true, true}, 0.026964 + 0.016408 + 0.011914},
        {1.0, 1.2, 0.06, 0.08, 0.12, {true, true, true}, 0.029952 + 0.01728 + 0.0079488},
        {0.9, 2.1, 0.06, 0.08, 0.12, {true, true, true}, 0.041472 + 0.02496 + 0.0135408},
        {1.2, 1.5, 0.06, 0.08, 0.12, {true, false, true}, 0.037152 + 0.0134688},
        {1.2, 1.5, 0.06, 0.08, 0.12, {true, true, false}, 0.037152 + 0.02208},
    };
    for (const Case& c : cases) {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
        QelDbWindow* w = new QelDbWindow();
        ASSERT_EQ(w->setSize(c.w, c.h), Korv::eOk);
        ASSERT_EQ(w->setStyleId(windowStyle(db, c.f, c.d, c.s, false)), Korv::eOk);
        (void)appendOpen(db, w);
        Volumod::Body b;
        EXPECT_EQ(w->partsBody(c.parts, b), Korv::eOk) << c.w << " x " << c.h;
        EXPECT_NEAR(b.isNull() ? 0.0 : b.volume(), c.volume, 1e-9) << c.w << " x " << c.h;
        w->close();
    }
}

// Within a body memo's scope (the shadows of a building) each size of framed body is made
// once and every window gets the body of its own sizes. A window 1.0 x 1.5 of frame width 0.1,
// frame depth 0.2 and sash width 0.05: frame (1.5 - 0.8 x 1.3) x 0.2 = 0.092, sash
// (0.8 x 1.3 - 0.7 x 1.2) x 0.1 = 0.020. 1.2 wide: frame (1.8 - 1.0 x 1.3) x 0.2 = 0.100, sash
// (1.3 - 0.9 x 1.2) x 0.1 = 0.022. 1.2 high: frame (1.2 - 0.8 x 1.0) x 0.2 = 0.080, sash
// (0.8 - 0.7 x 0.9) x 0.1 = 0.017. With booleans failing from then on, the sizes made before
// still answer (none is made again), in another order; a size not made before fails, and
// outside a scope nothing is kept.
TEST(QelWindow, AMemoMakesEachSizeOfFramedBodyOnceAndEveryWindowGetsItsOwn) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId styleId = windowStyle(db, 0.1, 0.2, 0.05, false);
    QelDbWindow* w = new QelDbWindow();
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    (void)appendOpen(db, w);
    struct Case {
        const char* what;
        double width, height;
        QelWindowParts parts;
        double volume;
    };
    const Case cases[] = {
        {"1.0 x 1.5, frame and sash", 1.0, 1.5, {true, true, false}, 0.092 + 0.020},
        {"1.2 x 1.5, frame and sash", 1.2, 1.5, {true, true, false}, 0.100 + 0.022},
        {"1.0 x 1.2, frame and sash", 1.0, 1.2, {true, true, false}, 0.080 + 0.017},
        {"1.0 x 1.5, frame alone", 1.0, 1.5, {true, false, false}, 0.092},
        {"1.0 x 1.5, sash alone", 1.0, 1.5, {false, true, false}, 0.020},
    };
    const auto bodyOf = [&](const Case& c, Volumod::Body& b) {
        EXPECT_EQ(w->setSize(c.width, c.height), Korv::eOk);
        return w->partsBody(c.parts, b);
    };
    {
        const QelWallBodyMemo memo;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Volumod::Body b;
            ASSERT_EQ(bodyOf(c, b), Korv::eOk);
            EXPECT_NEAR(b.volume(), c.volume, 1e-9);
            b.transform(Volumod::Transf3d::scaling(2.0, 2.0, 2.0)); // spoils nothing kept
        }
        Volumod::testing::failNextBooleans(1000);
        for (int i = 4; i >= 0; --i) {
            SCOPED_TRACE(cases[i].what);
            Volumod::Body b;
            ASSERT_EQ(bodyOf(cases[i], b), Korv::eOk);
            EXPECT_NEAR(b.volume(), cases[i].volume, 1e-9);
        }
        Volumod::Body other;
        EXPECT_EQ(bodyOf({"1.1 x 1.5", 1.1, 1.5, {true, true, false}, 0.0}, other), Korv::eModelerFailed);
    }
    Volumod::Body b;
    EXPECT_EQ(bodyOf(cases[0], b), Korv::eModelerFailed) << "nothing is kept after the scope";
    Volumod::testing::failNextBooleans(0);
    ASSERT_EQ(bodyOf(cases[0], b), Korv::eOk);
    EXPECT_NEAR(b.volume(), cases[0].volume, 1e-9);
    w->close();
}

// A framed-body memo alone keeps the openings' bodies by their sizes but no wall's body: a wall
// changed while it lives is measured as it is now (5 x 0.3 x 2.5 = 3.75, then 5 x 0.3 x 3.0 = 4.50).
TEST(QelWindow, AFramedBodyMemoKeepsOpeningsButNoWall) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId styleId = windowStyle(db, 0.1, 0.2, 0.05, false);
    QelDbWindow* w = new QelDbWindow();
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    (void)appendOpen(db, w);
    ASSERT_EQ(w->setSize(1.0, 1.5), Korv::eOk);
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
    appendOpen(db, wall);
    {
        const QelFramedBodyMemo memo;
        Volumod::Body frame, first, second;
        ASSERT_EQ(w->partsBody({true, true, false}, frame), Korv::eOk);
        ASSERT_EQ(wall->bodyLocal(first), Korv::eOk);
        EXPECT_NEAR(first.volume(), 3.75, 1e-9);
        ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 3.0), Korv::eOk);
        ASSERT_EQ(wall->bodyLocal(second), Korv::eOk);
        EXPECT_NEAR(second.volume(), 4.50, 1e-9) << "a wall keeps no body in a framed-body memo";
        Volumod::testing::failNextBooleans(1000);
        Volumod::Body again;
        ASSERT_EQ(w->partsBody({true, true, false}, again), Korv::eOk) << "the framed body is kept";
        EXPECT_NEAR(again.volume(), 0.092 + 0.020, 1e-9);
    }
    Volumod::Body after;
    EXPECT_EQ(w->partsBody({true, true, false}, after), Korv::eModelerFailed) << "nothing is kept after the scope";
    Volumod::testing::failNextBooleans(0);
    wall->close();
    w->close();
}

TEST(QelWindow, FrameDepthFollowsTheWallAndTemporaryWindowsAnswerOutsideADrawing) {
    KvDbDatabase db(true, true);
    const KvDbObjectId styleId = windowStyle(db, 0.06, 0.08, 0.0, true);
    QelDbWall* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.365, 2.5), Korv::eOk);
    appendOpen(db, wall);
    QelDbWindow* w = new QelDbWindow();
    ASSERT_EQ(w->setSize(1.0, 1.0), Korv::eOk);
    ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
    appendOpen(db, w);
    ASSERT_EQ(w->anchorTo(wall, 1.0, 0.8), Korv::eOk);
    double depth = 0;
    QelOpeningFrame f = w->frameData(&depth);
    EXPECT_TRUE(f.frameDepthFollowsWall);
    EXPECT_DOUBLE_EQ(depth, 0.365);
    w->close();
    wall->close();

    // A window outside any drawing: the style's values are not reachable, the
    // size, rise and size setting are its own; its body shows frame and sash.
    QelDbWindow temp;
    ASSERT_EQ(temp.setSize(1.2, 1.4), Korv::eOk);
    ASSERT_EQ(temp.setRise(0.3), Korv::eOk);
    ASSERT_EQ(temp.setMeasuredToFrameOutside(true), Korv::eOk);
    EXPECT_EQ(temp.setRise(-1.0), Korv::eBadInput);
    EXPECT_DOUBLE_EQ(temp.rise(), 0.3);
    EXPECT_TRUE(temp.measuredToFrameOutside());
    const QelWindowParts parts = temp.visibleParts();
    EXPECT_TRUE(parts.frame && parts.sash && !parts.glass);
    Volumod::Body b;
    ASSERT_EQ(temp.bodyLocal(b), Korv::eOk);
    EXPECT_FALSE(b.isNull());
}

// A new window or door style's frame sizes (50 frame width, 100 frame depth, 50 sash width in
// millimetres) are taken in the units of the drawing it joins: 0.05/0.1/0.05 in metres,
// 5/10/5 in centimetres, 50/100/50 in millimetres. A size set before the style joins stays as
// set; a window of the new style in a metre drawing is as deep as its frame, 0.1 (its body's
// extent across the wall), not 100.
TEST(QelWindow, ANewStylesFrameSizesAreInTheDrawingsUnits) {
    const struct {
        int insunits;
        double frameWidth, frameDepth, sashWidth;
    } cases[] = {{6, 0.05, 0.1, 0.05}, {5, 5, 10, 5}, {4, 50, 100, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insunits);
        KvDbDatabase db(true, true);
        ASSERT_EQ(db.setInsunits(c.insunits), Korv::eOk);
        for (KvRxClass* kind : {QelDbWindowStyle::desc(), QelDbDoorStyle::desc()}) {
            KvDbObjectId id;
            ASSERT_EQ(QelDbStyle::create(&db, kind, L"Neu", id), Korv::eOk);
            KvDbObjectPointer<QelDbStyle> opened(id, KvDb::kForRead);
            const auto* style = dynamic_cast<const QelDbFramedOpeningStyle*>(opened.object());
            ASSERT_NE(style, nullptr);
            EXPECT_DOUBLE_EQ(style->frameWidth(), c.frameWidth);
            EXPECT_DOUBLE_EQ(style->frameDepth(), c.frameDepth);
            EXPECT_DOUBLE_EQ(style->sashWidth(), c.sashWidth);
        }
    }
    KvDbDatabase db(true, true);
    ASSERT_EQ(db.setInsunits(6), Korv::eOk);
    auto* set = new QelDbWindowStyle;
    ASSERT_EQ(set->setFrameDepth(0.2), Korv::eOk);
    QelDict dict(qelarch::styleDictionaryName(QelDbWindowStyle::desc()), QelDbWindowStyle::desc(), &db);
    KvDbObjectId setId, newId;
    ASSERT_EQ(dict.addNewRecord(L"Tief", set, setId), Korv::eOk);
    {
        KvDbObjectPointer<QelDbWindowStyle> style(setId, KvDb::kForRead);
        EXPECT_DOUBLE_EQ(style->frameDepth(), 0.2) << "set before it joined";
        EXPECT_DOUBLE_EQ(style->frameWidth(), 0.05);
    }
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowStyle::desc(), L"Neu", newId), Korv::eOk);
    auto* w = new QelDbWindow;
    ASSERT_EQ(w->setSize(1.0, 1.5), Korv::eOk);
    ASSERT_EQ(w->setStyleId(newId), Korv::eOk);
    const KvDbObjectId windowId = append(db, w);
    KvDbObjectPointer<QelDbWindow> window(windowId, KvDb::kForRead);
    Volumod::Body body;
    ASSERT_EQ(window->bodyLocal(body), Korv::eOk);
    const Volumod::Interval3d box = body.interval();
    EXPECT_NEAR(box.upper().y - box.lower().y, 0.1, 1e-9);
}

TEST(QelWindow, StylesWindowsAndAssembliesSurviveSaveAndReopen) {
    testkit::TempDir dir;
    KvDbHandle styleH, doorStyleH, asmStyleH, windowH, asmH;
    {
        KvDbDatabase db(true, true);
        const KvDbObjectId styleId = windowStyle(db, 0.07, 0.11, 0.04, true);
        QelDbWindowStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(s->setShapeType(QelOpenShape::kIsoscelesTriangle), Korv::eOk);
        EXPECT_EQ(s->setShapeType(15), Korv::eBadInput);
        EXPECT_EQ(s->setFrameDepth(-0.1), Korv::eBadInput);
        s->close();
        styleH = styleId.handle();
        KvDbObjectId doorStyle;
        ASSERT_EQ(QelDbStyle::create(&db, QelDbDoorStyle::desc(), L"Tuer", doorStyle), Korv::eOk);
        QelDbDoorStyle* ds = nullptr;
        ASSERT_EQ(kvdbOpenObject(ds, doorStyle, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ds->setFrameDepth(0.09), Korv::eOk);
        ASSERT_EQ(ds->setDoorType(QelArch::kDoorSliding), Korv::eOk);
        EXPECT_EQ(ds->setDoorType(QelArch::kDoorTypeLast + 1), Korv::eBadInput);
        ds->setProfileId(styleId);
        ds->close();
        doorStyleH = doorStyle.handle();
        KvDbObjectId asmStyle;
        ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowAssemblyStyle::desc(), L"Element", asmStyle), Korv::eOk);
        QelDbWindowAssemblyStyle* as = nullptr;
        ASSERT_EQ(kvdbOpenObject(as, asmStyle, KvDb::kForWrite), Korv::eOk);
        EXPECT_FALSE(as->hasDefinitions());
        EXPECT_EQ(as->setDefinitions({{L"Cell", 5}}, {{L"Frame", 0.1}}), Korv::eBadInput);
        EXPECT_EQ(as->setDefinitions({{L"Cell", 0}}, {{L"Frame", 0.1, -0.05}}), Korv::eBadInput) << "a negative width";
        ASSERT_EQ(as->setDefinitions({{L"Cell", 1}, {L"Open", -1}}, {{L"Thin", 0.06}, {L"Thick", 0.12, 0.08}}),
                  Korv::eOk);
        EXPECT_EQ(as->setCustomGridCells({{{0, 0}}}), Korv::eBadInput);
        ASSERT_EQ(as->setCustomGridCells({{{0, 0}, {1.5, 2.0}}}), Korv::eOk);
        as->close();
        asmStyleH = asmStyle.handle();
        QelDbWindow* w = new QelDbWindow();
        ASSERT_EQ(w->setSize(0.9, 1.3), Korv::eOk);
        ASSERT_EQ(w->setRise(0.2), Korv::eOk);
        ASSERT_EQ(w->setMeasuredToFrameOutside(true), Korv::eOk);
        ASSERT_EQ(w->setStyleId(styleId), Korv::eOk);
        windowH = append(db, w).handle();
        QelDbWindowAssembly* a = new QelDbWindowAssembly();
        EXPECT_EQ(a->setElements({0, -2}), Korv::eBadInput);
        ASSERT_EQ(a->setElements({0, -1, 1}), Korv::eOk);
        ASSERT_EQ(a->setStyleId(asmStyle), Korv::eOk);
        asmH = append(db, a).handle();
        ASSERT_EQ(db.saveAs(dir.file("windows.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("windows.dwg").c_str()), Korv::eOk);
    EXPECT_EQ(db.numberOfProxies(), 0);
    KvDbObjectId id;
    ASSERT_EQ(db.getKvDbObjectId(id, false, styleH), Korv::eOk);
    QelDbWindowStyle* s = nullptr;
    ASSERT_EQ(kvdbOpenObject(s, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(s->frameWidth(), 0.07);
    EXPECT_DOUBLE_EQ(s->frameDepth(), 0.11);
    EXPECT_DOUBLE_EQ(s->sashWidth(), 0.04);
    EXPECT_TRUE(s->autoAdjustFrameDepthToWallWidth());
    EXPECT_EQ(s->shapeType(), 8);
    EXPECT_DOUBLE_EQ(s->frameDepthIn(0.3), 0.3);
    s->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, doorStyleH), Korv::eOk);
    QelDbDoorStyle* ds = nullptr;
    ASSERT_EQ(kvdbOpenObject(ds, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(ds->frameDepthIn(0.3), 0.09);
    EXPECT_EQ(ds->doorType(), QelArch::kDoorSliding);
    EXPECT_EQ(ds->profileId().handle(), styleH);
    ds->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, asmStyleH), Korv::eOk);
    QelDbWindowAssemblyStyle* as = nullptr;
    ASSERT_EQ(kvdbOpenObject(as, id, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(as->hasDefinitions());
    ASSERT_NE(as->frameDefOf(0), nullptr);
    EXPECT_DOUBLE_EQ(as->frameDefOf(0)->depth, 0.12);
    EXPECT_DOUBLE_EQ(as->frameDefOf(0)->width, 0.08);
    EXPECT_DOUBLE_EQ(as->frameDefs()[0].width, 0.0);
    ASSERT_EQ(as->customGridCells().size(), 1u);
    EXPECT_DOUBLE_EQ(as->customGridCells()[0][1].y, 2.0);
    EXPECT_EQ(as->frameDefOf(1), nullptr);
    as->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, windowH), Korv::eOk);
    QelDbWindow* w = nullptr;
    ASSERT_EQ(kvdbOpenObject(w, id, KvDb::kForRead), Korv::eOk);
    EXPECT_DOUBLE_EQ(w->width(), 0.9);
    EXPECT_DOUBLE_EQ(w->rise(), 0.2);
    EXPECT_TRUE(w->measuredToFrameOutside());
    w->close();
    ASSERT_EQ(db.getKvDbObjectId(id, false, asmH), Korv::eOk);
    QelDbWindowAssembly* a = nullptr;
    ASSERT_EQ(kvdbOpenObject(a, id, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(a->elements(), (std::vector<int>{0, -1, 1}));
    EXPECT_TRUE(a->isDefinedElement(0));
    EXPECT_FALSE(a->isDefinedElement(1));
    EXPECT_FALSE(a->isDefinedElement(3));
    a->close();
}

TEST(QelWallComponents, PlainBodiesPerComponentInWallCoordinates) {
    // Straight: two layers, 0.2 and 0.1 wide, right of the baseline first.
    QelDbWall wall;
    ASSERT_EQ(wall.set(KvGePoint3d(1, 1, 0), KvGePoint3d(1, 5, 0), 0.3, 2.0), Korv::eOk);
    ASSERT_EQ(wall.setComponents({{L"A", 0.2, -0.15}, {L"B", 0.1, 0.05}}), Korv::eOk);
    std::vector<Volumod::Body> bodies;
    ASSERT_EQ(qelarch::wallComponentBodies(&wall, bodies), Korv::eOk);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_NEAR(bodies[0].volume(), 4 * 0.2 * 2.0, 1e-9);
    EXPECT_NEAR(bodies[0].interval().lower().y, -0.15, 1e-12);
    EXPECT_NEAR(bodies[1].interval().upper().y, 0.15, 1e-12);
    EXPECT_NEAR(bodies[1].interval().upper().x, 4.0, 1e-12);

    // Curved: a half circle of radius 5, counter-clockwise; the left layer lies
    // inside (radii 4.9 to 5.0), the right one outside (5.0 to 5.2).
    QelDbWall arc;
    ASSERT_EQ(arc.set(KvGePoint3d(5, 0, 0), KvGePoint3d(-5, 0, 0), 0.3, 1.0, 1.0), Korv::eOk);
    ASSERT_EQ(arc.setComponents({{L"Out", 0.2, -0.2}, {L"In", 0.1, 0.0}}), Korv::eOk);
    ASSERT_EQ(qelarch::wallComponentBodies(&arc, bodies), Korv::eOk);
    ASSERT_EQ(bodies.size(), 2u);
    const double pi = std::acos(-1.0);
    // 36 chords for the half turn (a curved wall's 71 per full turn): polygon areas of the rings.
    auto sector = [&](double ri, double ro) { return 0.5 * 36 * std::sin(pi / 36) * (ro * ro - ri * ri); };
    EXPECT_NEAR(bodies[0].volume(), sector(5.0, 5.2), 1e-9);
    EXPECT_NEAR(bodies[1].volume(), sector(4.9, 5.0), 1e-9);
    EXPECT_EQ(qelarch::wallComponentBodies(nullptr, bodies), Korv::eBadInput);
}

// The opening representations' settings for new properties: custom blocks drawn, the
// container's cut plane respected, a window's muntins drawn; other properties refused untouched.
TEST(QelOpeningDispRepTest, NewPropertiesTakeTheOpeningDefaults) {
    const QelDbDispRepOpeningPlan rep;
    QelDbDispPropsWindow window;
    ASSERT_EQ(window.setCustomBlocksDisabled(true), Korv::eOk);
    ASSERT_EQ(window.setMuntinsDisabled(true), Korv::eOk);
    ASSERT_EQ(rep.applyOpeningDefaults(&window), Korv::eOk);
    EXPECT_FALSE(window.customBlocksDisabled());
    EXPECT_TRUE(window.respectsContainerCutPlane());
    EXPECT_FALSE(window.muntinsDisabled());
    QelDbDispPropsOpeningBase opening;
    ASSERT_EQ(opening.setCustomBlocksDisabled(true), Korv::eOk);
    ASSERT_EQ(rep.applyOpeningDefaults(&opening), Korv::eOk);
    EXPECT_FALSE(opening.customBlocksDisabled());
    EXPECT_TRUE(opening.respectsContainerCutPlane());
    QelDbDispPropsSlab slab;
    EXPECT_EQ(rep.applyOpeningDefaults(&slab), Korv::eWrongClass);
    EXPECT_EQ(rep.applyOpeningDefaults(nullptr), Korv::eBadInput);
}
