// The detail marker: its label text styles, label grip, drawing and explode, its filing in DWG
// and DXF, and its elevation when built from a polyline.

#include <memory>

#include "UtilTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaUtilDb/ZevaDbDetailMarker.h"
#include "kvcore/KvEdSysVars.h"
#include "kvdb/KvDbDxfFiler.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/resbuf.h"
#include "testkit/RecordingStream.h"

struct DetailMarkerTest : UtilTest {
    /// A marker over the rectangle (0,0)–(4,3), appended to the model space.
    KvDbObjectId makeMarker(bool frame = true, bool label = true) {
        KvDbPolyline rect;
        for (const KvGePoint2d& p : {KvGePoint2d(0, 0), KvGePoint2d(4, 0), KvGePoint2d(4, 3), KvGePoint2d(0, 3)})
            (void)rect.addVertexAt(rect.numVerts(), p);
        auto* marker = new ZevaDbDetailMarker(&rect);
        marker->setLabel(L"D1");
        marker->setFileName(L"detail-1.dwg");
        marker->setDrawFrame(frame);
        marker->setDrawLabel(label);
        return add(marker);
    }
    static void setElevation(double z) {
        resbuf v{};
        v.restype = RTREAL;
        v.resval.rreal = z;
        ASSERT_EQ(kvedSetVar(L"ELEVATION", &v), RTNORM);
    }
};

TEST_F(DetailMarkerTest, NewTextStylesNeverReuseATakenName) {
    CString name = L"Detail";
    ASSERT_EQ(ZevaDbDetailMarker::createTextStyle(name, L"Arial", true, false, 0.35), Korv::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"Detail");
    name = L"Detail";
    ASSERT_EQ(ZevaDbDetailMarker::createTextStyle(name, L"Arial", false, true, 0.25), Korv::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"Detail0");
    name = L"Detail";
    ASSERT_TRUE(db->undoRecording());
    ASSERT_EQ(ZevaDbDetailMarker::createTextStyle(name, L"Courier", true, true, 0.5), Korv::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"Detail1");
    EXPECT_TRUE(db->undoRecording()) << "undo recording is on again";

    KvDbTextStyleTable* table = nullptr;
    ASSERT_EQ(db->getTextStyleTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId id;
    ASSERT_EQ(table->getAt(L"Detail1", id), Korv::eOk);
    table->close();
    KvDbTextStyleTableRecord* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
    std::wstring face;
    bool bold = false, italic = false;
    int charset = -1, pitch = -1;
    ASSERT_EQ(style->font(face, bold, italic, charset, pitch), Korv::eOk);
    EXPECT_EQ(face, L"Courier");
    EXPECT_TRUE(bold && italic);
    EXPECT_EQ(charset, 0);
    EXPECT_EQ(style->textSize(), 0.5);
    style->close();

    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    name = L"Detail";
    EXPECT_EQ(ZevaDbDetailMarker::createTextStyle(name, L"Arial", false, false, 1), Korv::eNoDrawing);
}

TEST_F(DetailMarkerTest, TheLabelGripMovesOnlyTheLabel) {
    const KvDbObjectId id = makeMarker();
    ZevaDbDetailMarker* marker = nullptr;
    ASSERT_EQ(ZevaDbDetailMarker::open(marker, id, KvDb::kForWrite), Korv::eOk);
    KvArray<KvGePoint3d> points;
    KvArray<int> data;
    ASSERT_EQ(marker->getGripPoints(points, data), Korv::eOk);
    ASSERT_EQ(points.length(), 1) << "the vertices offer no grips";
    EXPECT_EQ(data[0], ZevaDbDetailMarker::kLabelGrip);
    EXPECT_NEAR(points[0].x, 0.1, 1e-12);
    EXPECT_NEAR(points[0].y, 3.1, 1e-12);
    ASSERT_EQ(marker->moveGripPointsAt(data, KvGeVector3d(1, 2, 0)), Korv::eOk);
    const KvGePoint3d moved = marker->labelPosition();
    EXPECT_NEAR(moved.x, 1.1, 1e-12);
    EXPECT_NEAR(moved.y, 2.1, 1e-12);
    EXPECT_EQ(moved.z, 0);
    KvGePoint3d corner;
    ASSERT_EQ(marker->getPointAt(2, corner), Korv::eOk);
    EXPECT_EQ(corner.x, 4);
    EXPECT_EQ(corner.y, 3);
    marker->close();
}

TEST_F(DetailMarkerTest, WithoutItsFrameOnlyTheLabelIsDrawnButExplodeStillGivesTheFrame) {
    const KvDbObjectId id = makeMarker(false, true);
    ZevaDbDetailMarker* marker = nullptr;
    ASSERT_EQ(ZevaDbDetailMarker::open(marker, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    stream.stream(marker);
    EXPECT_TRUE(stream.ofKind("line").empty());
    const auto texts = stream.ofKind("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, L"D1");
    KvArray<void*> set;
    ASSERT_EQ(marker->explode(set), Korv::eOk);
    marker->close();
    ASSERT_EQ(set.length(), 2);
    std::unique_ptr<KvDbEntity> frame(static_cast<KvDbEntity*>(set[0])), label(static_cast<KvDbEntity*>(set[1]));
    ASSERT_NE(KvDbPolyline::cast(frame.get()), nullptr);
    EXPECT_EQ(KvDbPolyline::cast(frame.get())->numVerts(), 4u);
    EXPECT_TRUE(KvDbPolyline::cast(frame.get())->isClosed());
    const KvDbText* text = KvDbText::cast(label.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->height(), 0.2) << "a label without a text style";
    // With both drawn, the frame is drawn as well.
    ASSERT_EQ(ZevaDbDetailMarker::open(marker, makeMarker(), KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream both;
    both.stream(marker);
    marker->close();
    EXPECT_EQ(both.ofKind("line").size(), 4u);
}

TEST_F(DetailMarkerTest, OlderDwgRecordsDrawBothPartsAndFindTheirStyleByName) {
    CString styleName = L"Label";
    ASSERT_EQ(ZevaDbDetailMarker::createTextStyle(styleName, L"Arial", false, false, 0.4), Korv::eOk);
    TapeFiler tape(KvDb::kFileFiler);
    KvDbPolyline frame;
    (void)frame.addVertexAt(0, KvGePoint2d(0, 0));
    (void)frame.addVertexAt(1, KvGePoint2d(1, 1));
    (void)frame.dwgOutFields(&tape);
    tape.writeInt16(2);
    tape.writeString(L"old.dwg");
    tape.writeString(L"A");
    tape.writePoint3d(KvGePoint3d(0.5, 0.5, 0));
    tape.writeString(L"Label");
    const KvDbObjectId id = add(new ZevaDbDetailMarker);
    ZevaDbDetailMarker* marker = nullptr;
    ASSERT_EQ(ZevaDbDetailMarker::open(marker, id, KvDb::kForWrite), Korv::eOk);
    marker->setDrawFrame(false);
    marker->setDrawLabel(false);
    ASSERT_EQ(marker->dwgInFields(&tape), Korv::eOk);
    EXPECT_TRUE(marker->getDrawFrame());
    EXPECT_TRUE(marker->getDrawLabel());
    EXPECT_EQ(std::wstring(marker->getFileName().GetString()), L"old.dwg");
    EXPECT_EQ(marker->labelHeight(), 0.4) << "the style was found by its name";

    // The current form comes back whole; version 5 is refused.
    TapeFiler out(KvDb::kFileFiler);
    ASSERT_EQ(marker->dwgOutFields(&out), Korv::eOk);
    marker->close();
    ZevaDbDetailMarker back;
    ASSERT_EQ(back.dwgInFields(&out), Korv::eOk);
    EXPECT_EQ(std::wstring(back.textStyleName().GetString()), L"Label");
    EXPECT_EQ(back.labelPosition().x, 0.5);
    TapeFiler newer(KvDb::kFileFiler);
    (void)frame.dwgOutFields(&newer);
    newer.writeInt16(5);
    ZevaDbDetailMarker refused;
    EXPECT_EQ(refused.dwgInFields(&newer), Korv::eNewerVersion);
}

TEST_F(DetailMarkerTest, ABagFilersRecordReadsAsVersionZero) {
    ZevaDbDetailMarker* marker = nullptr;
    ASSERT_EQ(ZevaDbDetailMarker::open(marker, makeMarker(), KvDb::kForWrite), Korv::eOk);
    marker->setLabelPosition(KvGePoint3d(2, 2, 0));
    KvDbDxfFiler bag(db.get());
    bag.setFilerType(KvDb::kBagFiler);
    ASSERT_EQ(marker->dxfOutFields(&bag), Korv::eOk);
    marker->close();
    EXPECT_EQ(bag.items().front(), (KvDbDxfFiler::Item{100, L"ZevaDbDetailMarker"}));
    EXPECT_EQ(bag.items()[1].first, 1) << "no version item";
    ZevaDbDetailMarker back;
    back.setLabelPosition(KvGePoint3d(7, 7, 0));
    ASSERT_EQ(back.dxfInFields(&bag), Korv::eOk);
    EXPECT_EQ(std::wstring(back.getFileName().GetString()), L"detail-1.dwg");
    EXPECT_EQ(std::wstring(back.getLabel().GetString()), L"D1");
    EXPECT_EQ(back.labelPosition().x, 7) << "version 0 has file name and label only";

    KvDbDxfFiler newer(db.get());
    newer.mutableItems() = {{100, L"ZevaDbDetailMarker"}, {170, L"5"}};
    ZevaDbDetailMarker refused;
    EXPECT_EQ(refused.dxfInFields(&newer), Korv::eNewerVersion);
}

TEST_F(DetailMarkerTest, AMarkerFromAPolylineLiesAtTheCurrentElevation) {
    setElevation(0.5);
    KvDbPolyline source;
    (void)source.addVertexAt(0, KvGePoint2d(0, 0));
    (void)source.addVertexAt(1, KvGePoint2d(1, 0), 0.25);
    (void)source.addVertexAt(2, KvGePoint2d(1, 1));
    source.setElevation(2.0);
    ZevaDbDetailMarker marker(&source);
    setElevation(0);
    EXPECT_EQ(marker.elevation(), 0.5);
    EXPECT_TRUE(marker.isClosed());
    ASSERT_EQ(marker.numVerts(), 3u);
    double bulge = 0;
    ASSERT_EQ(marker.getBulgeAt(1, bulge), Korv::eOk);
    EXPECT_EQ(bulge, 0.25);
    // Assignment puts the source's vertices in front of the marker's own.
    KvDbPolyline front;
    (void)front.addVertexAt(0, KvGePoint2d(-1, -1));
    marker = front;
    ASSERT_EQ(marker.numVerts(), 4u);
    KvGePoint2d first;
    ASSERT_EQ(marker.getPointAt(0, first), Korv::eOk);
    EXPECT_EQ(first.x, -1);
}
