// The device-context stream: fitting, contrast, the drawn box, texts mapped
// through the extension points, colours, the class registration and hatches filled as tones.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "DisplayTestUtil.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/ZevaDbGDIStream.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "testkit/Canvas.h"

namespace {

using testkit::Canvas;

using GDIStream = DisplayDrawing;

KvArray<KvDbObject*> listOf(KvDbObject* o) {
    KvArray<KvDbObject*> l;
    l.append(o);
    return l;
}

const unsigned long kLight = RGB(200, 200, 200);

} // namespace

TEST_F(GDIStream, FitsTheExtentsWithFivePixelsOfMarginByTheTighterAxis) {
    // 310 x 160 around 150 x 50: s = min(300 / 150, 150 / 50) = 2.
    Canvas c(310, 160);
    KvDbLine diagonal(KvGePoint3d(0, 0, 0), KvGePoint3d(150, 50, 0));
    ZevaDbGDIStream s(&db, &c.dc, &c.rect);
    ASSERT_TRUE(s.init(kLight, nullptr, listOf(&diagonal), nullptr));
    s.stream(&diagonal);
    EXPECT_EQ(c.dc.GetPixel(5, 30), RGB(0, 0, 0)) << "the start at (5, 30)";
    EXPECT_EQ(c.dc.GetPixel(155, 80), RGB(0, 0, 0)) << "the centre at (155, 80)";
    EXPECT_EQ(c.dc.GetPixel(302, 129), RGB(0, 0, 0)) << "towards the end at (305, 130)";
    EXPECT_EQ(c.dc.GetPixel(4, 30), RGB(200, 200, 200)) << "the margin keeps the background";

    // A straight line has no height: only its length limits the scale (300 / 100).
    Canvas flat(310, 160);
    KvDbLine straight(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 0, 0));
    ZevaDbGDIStream f(&db, &flat.dc, &flat.rect);
    ASSERT_TRUE(f.init(kLight, nullptr, listOf(&straight), nullptr));
    f.stream(&straight);
    EXPECT_EQ(flat.dc.GetPixel(5, 80), RGB(0, 0, 0));
    EXPECT_EQ(flat.dc.GetPixel(304, 80), RGB(0, 0, 0));

    // Display-properties form: model y up is device y up, the centre on the middle row.
    Canvas up(210, 110);
    KvDbLine rising(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 50, 0));
    ZevaDbGDIStream p(&db, &up.dc, &up.rect);
    p.pushObject(&rising);
    ASSERT_TRUE(p.init(kLight, nullptr, static_cast<QelDbDispProps*>(nullptr)));
    EXPECT_EQ(p.setupEntity(), &rising);
    p.stream(&rising);
    p.popObject();
    EXPECT_EQ(up.dc.GetPixel(5, 105), RGB(0, 0, 0)) << "the lower left end at the bottom";
    EXPECT_EQ(up.dc.GetPixel(105, 55), RGB(0, 0, 0));
}

namespace {
// Stands in for the area rooms (not built yet): a line whose run-time class is
// named "ZevaDbAreaRoom".
class AreaRoomStub : public KvDbLine {
public:
    using KvDbLine::KvDbLine;
    static KvRxClass* cls;
    KvRxClass* isA() const override { return cls; }
};
KvRxClass* AreaRoomStub::cls = nullptr;
} // namespace

TEST_F(GDIStream, AnAreaRoomKeepsMarginAroundItsExtents) {
    KvRxClass* existing = kvrxFindKvRxClass(L"ZevaDbAreaRoom");
    AreaRoomStub::cls =
        existing ? existing : newKvRxClass(L"ZevaDbAreaRoom", L"KvDbLine", 0, 0, 0, nullptr, nullptr, nullptr);
    // 100 x 50 widened by 0.6 on each side in 210 x 110: s = 100 / 51.2, so the
    // start (0, 0) lands at x = 105 - 50 s = 7, not at the margin 5.
    Canvas c(210, 110), plain(210, 110);
    AreaRoomStub room(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 50, 0));
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(100, 50, 0));
    for (auto [canvas, entity] : {std::pair<Canvas*, KvDbLine*>{&c, &room}, {&plain, &line}}) {
        ZevaDbGDIStream s(&db, &canvas->dc, &canvas->rect);
        s.pushObject(entity);
        ASSERT_TRUE(s.init(kLight, nullptr, static_cast<QelDbDispProps*>(nullptr)));
        s.stream(entity);
        s.popObject();
    }
    int firstDrawn = -1, firstPlain = -1;
    for (int x = 0; x < 210 && (firstDrawn < 0 || firstPlain < 0); ++x)
        for (int y = 0; y < 110; ++y) {
            if (firstDrawn < 0 && c.dc.GetPixel(x, y) == RGB(0, 0, 0)) firstDrawn = x;
            if (firstPlain < 0 && plain.dc.GetPixel(x, y) == RGB(0, 0, 0)) firstPlain = x;
        }
    EXPECT_EQ(firstPlain, 5);
    EXPECT_EQ(firstDrawn, 7);
    if (!existing) deleteKvRxClass(AreaRoomStub::cls);
    AreaRoomStub::cls = nullptr;
}

TEST_F(GDIStream, ContrastColourFollowsTheMeanOfTheBackground) {
    struct Case {
        COLORREF background;
        COLORREF lines;
    } cases[] = {{RGB(100, 150, 200), RGB(0, 0, 0)},
                 {RGB(120, 120, 120), RGB(255, 255, 255)},
                 {RGB(0, 0, 128), RGB(255, 255, 255)}};
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 10, 0));
    for (const Case& k : cases) {
        Canvas c(40, 40);
        ZevaDbGDIStream s(&db, &c.dc, &c.rect);
        ASSERT_TRUE(s.init(k.background, nullptr, listOf(&line), nullptr));
        EXPECT_EQ(c.dc.GetPixel(0, 0), k.background) << "the rectangle is painted";
        s.stream(&line);
        EXPECT_EQ(c.dc.GetPixel(20, 20), k.lines) << std::hex << k.background;
        EXPECT_EQ(s.foreground(), k.lines);
    }
    // Lines by layer or by block take the contrast colour too; a colour of their own stays.
    for (const auto& [index, lines] :
         {std::pair<int, COLORREF>{256, RGB(255, 255, 255)}, {0, RGB(255, 255, 255)}, {1, RGB(255, 0, 0)}}) {
        Canvas c(40, 40);
        ZevaDbGDIStream s(&db, &c.dc, &c.rect);
        ASSERT_TRUE(s.init(RGB(0, 0, 0), nullptr, listOf(&line), nullptr));
        s.pushColor(index);
        s.stream(&line);
        s.popColor();
        EXPECT_EQ(c.dc.GetPixel(20, 20), lines) << index;
    }
}

TEST_F(GDIStream, NothingIsDrawnBeforeOrAfterAFailedInit) {
    Canvas c(40, 40);
    c.dc.FillSolidRect(&c.rect, RGB(1, 2, 3));
    KvDbLine dot(KvGePoint3d(3, 3, 0), KvGePoint3d(3, 3 + 1e-6, 0));
    ZevaDbGDIStream s(&db, &c.dc, &c.rect);
    s.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(39, 39, 0));
    EXPECT_FALSE(s.init(kLight, nullptr, listOf(&dot), nullptr)) << "extents below 1e-5";
    s.streamWcs(KvGePoint3d(0, 0, 0), KvGePoint3d(39, 39, 0));
    EXPECT_EQ(c.dc.GetPixel(10, 10), RGB(1, 2, 3));
    EXPECT_EQ(c.dc.GetPixel(0, 0), RGB(1, 2, 3)) << "no background either";

    ZevaDbGDIStream noDc(&db, nullptr, &c.rect);
    EXPECT_FALSE(noDc.init(kLight, nullptr, listOf(&dot), nullptr));
    ZevaDbGDIStream empty(&db, &c.dc, &c.rect);
    EXPECT_FALSE(empty.init(kLight, nullptr, static_cast<QelGeProfile*>(nullptr), nullptr))
        << "neither an object nor a profile";
}

TEST_F(GDIStream, WriteOnDcRecordsTheBoxAndWritesTextsMappedThroughTheExtensionPoints) {
    KvDbLine frame(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 5, 0));
    {
        Canvas c(200, 100);
        ZevaDbGDIStream s(&db, &c.dc, &c.rect);
        s.setWriteOnDC(true);
        ASSERT_TRUE(s.init(kLight, nullptr, listOf(&frame), nullptr));
        s.streamWcs(KvGePoint3d(12, 30, 0), KvGePoint3d(70, 8, 0));
        s.streamWcs(KvGePoint3d(90, 44, 0), KvGePoint3d(40, 25, 0));
        int left = 0, top = 0, right = 0, bottom = 0;
        s.getDrawnBox(left, top, right, bottom);
        EXPECT_EQ(left, 12);
        EXPECT_EQ(right, 90);
        EXPECT_EQ(bottom, 8);
        EXPECT_EQ(top, 44);
    }

    // Box left 20, right 120, bottom 10, top 60; points (0, 0) and (10, 5): a text
    // at (5, 2.5) goes to x 70, y 35, written at 35 - h / 2 - 1.
    auto draw = [&](Canvas& c, KvGePoint2d first, KvGePoint2d second, bool withText) {
        ZevaDbGDIStream s(&db, &c.dc, &c.rect);
        s.setWriteOnDC(true);
        s.setExtensionPoints(first, second);
        EXPECT_TRUE(s.init(kLight, nullptr, listOf(&frame), nullptr));
        s.streamWcs(KvGePoint3d(20, 10, 0), KvGePoint3d(120, 60, 0));
        if (withText) s.streamText(KvGePoint3d(5, 2.5, 0), L"Raum 1", 0.25, 0.0);
        EXPECT_EQ(s.texts().GetSize(), withText ? 1 : 0);
        s.flushTextOnDC();
    };
    Canvas withText(200, 100), expected(200, 100), linesOnly(200, 100);
    draw(withText, KvGePoint2d(0, 0), KvGePoint2d(10, 5), true);
    draw(expected, KvGePoint2d(0, 0), KvGePoint2d(10, 5), false);
    draw(linesOnly, KvGePoint2d(0, 0), KvGePoint2d(10, 5), false);
    EXPECT_FALSE(withText.samePixels(linesOnly)) << "the text is written";
    LOGFONTW lf{};
    lf.lfHeight = 12;
    wcscpy(lf.lfFaceName, L"Arial");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = expected.dc.SelectObject(&font);
    const CSize size = expected.dc.GetTextExtent(L"Raum 1"); // the host's fixed metric
    expected.dc.SetBkMode(TRANSPARENT);
    expected.dc.SetTextColor(RGB(0, 0, 0));
    expected.dc.TextOut(70, 35 - size.cy / 2 - 1, L"Raum 1");
    expected.dc.SelectObject(old);
    EXPECT_TRUE(withText.samePixels(expected));

    // With write-on-DC mode off nothing is collected or written; a second flush
    // writes the same texts again (in the same place, so the pixels stay).
    {
        Canvas off(200, 100), offPlain(200, 100);
        for (Canvas* c : {&off, &offPlain}) {
            ZevaDbGDIStream s(&db, &c->dc, &c->rect);
            s.setExtensionPoints(KvGePoint2d(0, 0), KvGePoint2d(10, 5));
            ASSERT_TRUE(s.init(kLight, nullptr, listOf(&frame), nullptr));
            if (c == &off) {
                s.streamText(KvGePoint3d(5, 2.5, 0), L"Raum 1", 0.25, 0.0);
                s.flushTextOnDC();
            }
            EXPECT_EQ(s.texts().GetSize(), 0);
        }
        EXPECT_TRUE(off.samePixels(offPlain));
        Canvas twice(200, 100);
        ZevaDbGDIStream s(&db, &twice.dc, &twice.rect);
        s.setWriteOnDC(true);
        s.setExtensionPoints(KvGePoint2d(0, 0), KvGePoint2d(10, 5));
        ASSERT_TRUE(s.init(kLight, nullptr, listOf(&frame), nullptr));
        s.streamWcs(KvGePoint3d(20, 10, 0), KvGePoint3d(120, 60, 0));
        s.streamText(KvGePoint3d(5, 2.5, 0), L"Raum 1", 0.25, 0.0);
        s.flushTextOnDC();
        s.flushTextOnDC();
        EXPECT_EQ(s.texts().GetSize(), 1) << "the list is kept";
        EXPECT_TRUE(twice.samePixels(withText));
    }

    // Extension points on one vertical: no division by zero, the text is left out.
    Canvas sameX(200, 100), plain(200, 100);
    draw(sameX, KvGePoint2d(0, 0), KvGePoint2d(0, 5), true);
    draw(plain, KvGePoint2d(0, 0), KvGePoint2d(0, 5), false);
    EXPECT_TRUE(sameX.samePixels(plain));
}

TEST_F(GDIStream, ACopyKeepsTheSetUpTheBoxAndTheTexts) {
    Canvas c(100, 60);
    KvDbLine frame(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 5, 0));
    ZevaDbGDIStream s(&db, &c.dc, &c.rect);
    s.setWriteOnDC(true);
    s.setTextAngle(30);
    ASSERT_TRUE(s.init(kLight, nullptr, listOf(&frame), nullptr));
    s.streamWcs(KvGePoint3d(10, 10, 0), KvGePoint3d(50, 40, 0));
    s.streamText(KvGePoint3d(1, 2, 0), L"A", 0.25, 0.0);
    ZevaDbGDIStream copy(s);
    ZevaDbGDIStream assigned;
    assigned = s;
    for (const ZevaDbGDIStream* t : {&copy, &assigned}) {
        int l = 0, tp = 0, r = 0, b = 0;
        t->getDrawnBox(l, tp, r, b);
        EXPECT_EQ(l, 10);
        EXPECT_EQ(tp, 40);
        EXPECT_EQ(t->getTextAngle(), 30);
        ASSERT_EQ(t->texts().GetSize(), 1);
        EXPECT_TRUE(t->texts()[0].position.isEqualTo(KvGePoint3d(1, 2, 0)));
    }
    s.streamText(KvGePoint3d(3, 4, 0), L"B", 0.25, 0.0);
    EXPECT_EQ(copy.texts().GetSize(), 1) << "the copy has its own list";
}

TEST_F(GDIStream, DeviceColoursFromIndexesAndTrueColours) {
    ZevaDbGDIStream s;
    KvCmColor trueColor;
    trueColor.setRGB(200, 100, 50);
    EXPECT_EQ(s.colorToRGB(trueColor), 0x003264C8u);
    KvCmColor red;
    ASSERT_EQ(red.setColorIndex(1), Korv::eOk);
    EXPECT_EQ(s.colorToRGB(red), 0x000000FFu);
    EXPECT_EQ(s.indexToRGB(1), 0x000000FFu);
}

TEST_F(GDIStream, RegisteredUnderItsNameBelowTheFrameworkStream) {
    ZevaDbGDIStream::rxInit();
    KvRxClass* cls = kvrxFindKvRxClass(L"ZevaDbGDIStream");
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->isDerivedFrom(QelStreamKorv::desc()));
    QelStreamKorv* made = QelStreamKorv::createStream(L"ZevaDbGDIStream");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isStreamClass(L"ZevaDbGDIStream"));
    delete made;
    ZevaDbGDIStream::rxInit(); // again: nothing happens
    EXPECT_EQ(kvrxFindKvRxClass(L"ZevaDbGDIStream"), cls);
}

namespace {

int countColour(Canvas& c, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < c.rect.Height(); ++y)
        for (int x = 0; x < c.rect.Width(); ++x)
            if (c.dc.GetPixel(x, y) == colour) ++n;
    return n;
}

} // namespace

TEST_F(GDIStream, PreviewsOfObjectsDrawEachEntityInItsOwnColourAndRefuseWhatCannotBeFitted) {
    auto* red = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 2, 0));
    ASSERT_EQ(red->setColorIndex(1), Korv::eOk);
    append(red, false);
    auto* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 3, 0), KvGePoint3d(4, 3, 0), 0.3, 2.5), Korv::eOk);
    append(wall, false);
    KvArray<KvDbObject*> objects;
    objects.append(red);
    objects.append(wall);
    unsigned long white = RGB(255, 255, 255);
    Canvas c(120, 100);
    ASSERT_TRUE(QzDbUtils::drawPreview(L"unused", white, &c.dc, c.rect, objects));
    EXPECT_GT(countColour(c, RGB(255, 0, 0)), 40) << "the line in red";
    EXPECT_GT(countColour(c, RGB(0, 0, 0)), 40) << "the wall's plan outline in black";

    // One object, through the current plan set.
    Canvas one(120, 100);
    ASSERT_TRUE(QzDbUtils::drawPreview(L"", white, &one.dc, one.rect, wall, nullptr, true, false));
    EXPECT_GT(countColour(one, RGB(0, 0, 0)), 100) << "fitted alone, the wall fills the width";
    red->close();
    wall->close();

    // An empty block cannot be fitted; a layer is no drawable object.
    KvDbObjectId emptyId = newBlock(L"EMPTY");
    KvDbBlockTableRecord* empty = nullptr;
    ASSERT_EQ(kvdbOpenObject(empty, emptyId, KvDb::kForRead), Korv::eOk);
    Canvas none(50, 50);
    EXPECT_FALSE(QzDbUtils::drawPreview(L"", white, &none.dc, none.rect, empty, nullptr, true, false));
    KvArray<KvDbObject*> justEmpty;
    justEmpty.append(empty);
    EXPECT_FALSE(QzDbUtils::drawPreview(L"", white, &none.dc, none.rect, justEmpty));
    empty->close();
    KvDbLayerTableRecord* layer = nullptr;
    ASSERT_EQ(kvdbOpenObject(layer, db.clayer(), KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObject*> justLayer;
    justLayer.append(layer);
    EXPECT_FALSE(QzDbUtils::drawPreview(L"", white, &none.dc, none.rect, justLayer));
    layer->close();
}

namespace {
// Files a set under the name in the drawing's sets dictionary.
void addSet(KvDbDatabase& db, const wchar_t* name, const std::vector<KvDbObjectId>& reps) {
    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(db.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObjectId setsId;
    ASSERT_EQ(nod->getAt(L"QEL_DISP_REP_SETS", setsId), Korv::eOk);
    nod->close();
    KvDbDictionary* sets = nullptr;
    ASSERT_EQ(kvdbOpenObject(sets, setsId, KvDb::kForWrite), Korv::eOk);
    auto* set = new QelDbDispRepSet();
    ASSERT_EQ(set->setName(name), Korv::eOk);
    for (const KvDbObjectId& r : reps) ASSERT_EQ(set->addDispRep(r), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(sets->setAt(name, set, id), Korv::eOk);
    set->close();
    sets->close();
}
} // namespace

// The sets holding the working copy's plan view: the plan set of text 8234
// first, else the model set of text 8238, else the first listed.
TEST_F(GDIStream, APreviewOfOneObjectPrefersThePlanThenTheModelSetOfTheView) {
    auto* wall = new QelDbWall();
    ASSERT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.3, 2.5), Korv::eOk);
    const KvDbObjectId wallId = append(wall);
    QzDbDispPropsManager& manager = QzDbDispPropsManager::instance();
    manager.createDisplayPropsTree();
    QzDbTree* node = nullptr;
    ASSERT_EQ(manager.readClassFromDwg(QelDbWall::desc(), node, false), Korv::eOk);
    ASSERT_NE(manager.getCurrentContent(QelDbWall::desc(), true), nullptr);
    const KvDbObjectId plan = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallPlan");
    const KvDbObjectId model = QelDispRepManager::getDispRep(&db, L"QelDbDispRepWallModel");
    QelRmCString planName, modelName;
    planName.loadString(L"ZevaBaseDb", 8234);
    modelName.loadString(L"ZevaBaseDb", 8238);
    ASSERT_FALSE(planName.IsEmpty() || modelName.IsEmpty());

    // The model set draws walls with their model view (bodies: no line work here), so the
    // preview says it drew nothing.
    auto blackPixels = [&] {
        Canvas c(80, 40);
        unsigned long white = RGB(255, 255, 255);
        KvDbEntity* w = nullptr;
        EXPECT_EQ(kvdbOpenObject(w, wallId, KvDb::kForRead), Korv::eOk);
        const bool drawn = QzDbUtils::drawPreview(L"Plan", white, &c.dc, c.rect, w, nullptr, false, false);
        w->close();
        const int black = countColour(c, RGB(0, 0, 0));
        EXPECT_EQ(drawn, black > 0);
        return black;
    };
    addSet(db, L"A-Entwurf", {plan}); // first listed by name, "Plan" first by age: both draw the outline
    EXPECT_GT(blackPixels(), 20) << "no preferred set yet: the first listed";
    addSet(db, modelName, {plan, model}); // of two wall representations the later one draws
    EXPECT_EQ(blackPixels(), 0) << "the model set of text 8238, before the first listed";
    addSet(db, planName, {plan});
    EXPECT_GT(blackPixels(), 20) << "the plan set of text 8234 wins";
    manager.createDisplayPropsTree();
}

// A clip boundary pushed on the stream keeps only the piece of a line inside it, in model space:
// the line (0, 0) to (150, 0) fitted into 310 x 160 (s = 2) runs on row 80 from x 5 to x 305; the
// boundary x 50 to 100 (model) keeps device x 105 to 205. Popped, the whole line is drawn again.
TEST_F(GDIStream, AClipBoundaryKeepsThePieceOfALineInsideIt) {
    Canvas c(310, 160);
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(150, 0, 0));
    ZevaDbGDIStream s(&db, &c.dc, &c.rect);
    ASSERT_TRUE(s.init(kLight, nullptr, listOf(&line), nullptr));
    KvGiClipBoundary window;
    window.points = {{50, -10}, {100, -10}, {100, 10}, {50, 10}};
    s.pushClipBoundary(&window);
    s.stream(&line);
    const auto drawn = [&](int x) { return c.dc.GetPixel(x, 80) == RGB(0, 0, 0); };
    int first = -1, last = -1, count = 0;
    for (int x = 0; x < 310; ++x)
        if (drawn(x)) {
            if (first < 0) first = x;
            last = x;
            ++count;
        }
    EXPECT_EQ(first, 105);
    EXPECT_GE(last, 204);
    EXPECT_LE(last, 205);
    EXPECT_EQ(count, last - first + 1) << "one run";
    s.popClipBoundary();
    s.stream(&line);
    EXPECT_TRUE(drawn(5));
    EXPECT_TRUE(drawn(300));
}

namespace {
// A hatch of polyline loops, each given by its corners in the hatch's plane.
std::unique_ptr<KvDbHatch> hatchOf(const KvGeVector3d& normal,
                                   std::initializer_list<std::initializer_list<KvGePoint2d>> loops) {
    auto h = std::make_unique<KvDbHatch>();
    EXPECT_EQ(h->setNormal(normal), Korv::eOk);
    for (const auto& corners : loops) {
        KvArray<KvGePoint2d> vertices;
        KvArray<double> bulges;
        for (const KvGePoint2d& p : corners) {
            vertices.append(p);
            bulges.append(0.0);
        }
        EXPECT_EQ(h->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, vertices, bulges), Korv::eOk);
    }
    return h;
}
} // namespace

// A hatch entity is a tone: its loops filled even-odd in its colour (by layer: the contrast colour,
// black) three quarters of the way to the background, 0 + (200 - 0) 3 / 4 = 150; a loop inside
// another is a hole; pixels a line drew before keep the line. The line (0, 0)-(150, 50) fits the
// 310 x 160 picture at s = 2, device (2x + 5, 2y + 30), and passes (65, 50).
// - flat (normal z): the square (10, 5)-(60, 45) spans x 25 ... 125, y 40 ... 120; its hole
//   (25, 15)-(45, 35) x 55 ... 95, y 60 ... 100;
// - on the slope with the normal (0, -0.6, 0.8): the plane's axes are u = (1, 0, 0) and
//   v = n x u = (0, 0.8, 0.6), so the square (100, 10)-(140, 50) of the plane lies at world
//   y 8 ... 40 (device 46 ... 110), not at y 10 ... 50 (device 50 ... 130) as if it were flat.
TEST_F(GDIStream, AHatchIsFilledInItsPlaneWithItsHolesUnderTheLinesDrawn) {
    const COLORREF tone = RGB(150, 150, 150), ground = RGB(200, 200, 200), black = RGB(0, 0, 0);
    Canvas c(310, 160);
    KvDbLine diagonal(KvGePoint3d(0, 0, 0), KvGePoint3d(150, 50, 0));
    ZevaDbGDIStream s(&db, &c.dc, &c.rect);
    ASSERT_TRUE(s.init(kLight, nullptr, listOf(&diagonal), nullptr));
    s.stream(&diagonal);
    const auto flat = hatchOf(KvGeVector3d::kZAxis,
                              {{{10, 5}, {60, 5}, {60, 45}, {10, 45}}, {{25, 15}, {45, 15}, {45, 35}, {25, 35}}});
    const auto sloped = hatchOf(KvGeVector3d(0, -0.6, 0.8), {{{100, 10}, {140, 10}, {140, 50}, {100, 50}}});
    s.stream(flat.get());
    s.stream(sloped.get());
    const struct {
        const char* what;
        int x, y;
        COLORREF colour;
    } cases[] = {
        {"inside the square, outside its hole", 40, 50, tone},
        {"the square's last row and column", 124, 119, tone},
        {"below the square", 40, 121, ground},
        {"inside the hole", 75, 80, ground},
        {"the line drawn before, over the square", 65, 50, black},
        {"outside both", 150, 40, ground},
        {"the sloped square's first rows", 245, 47, tone},
        {"the sloped square's middle", 245, 78, tone},
        {"where a flat square would end", 245, 120, ground},
    };
    for (const auto& k : cases) EXPECT_EQ(c.dc.GetPixel(k.x, k.y), k.colour) << k.what;
}
