// The plan representation of area rooms: classes, names, filing and open, the
// grips and stretch points, stamp lines, dissection edge labels and cut-outs.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "TapeFiler.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "ZevaQuantitiesDb/ZevaDbDispRepAreaRoom.h"
#include "ZevaQuantitiesDb/ZevaDbGlobalAreasRecord.h"
#include "kvcore/KvEdGrips.h"
#include "kvdb/KvDbTransactionManager.h"
#include "qelbase/KvGiTextStyle.h"
#include "qelbase/QelResMgr.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"

namespace {

using SubArea = JnDbAreaRoomData::SubAreaData;

struct AreaRoomRepTest : QntTest {
    void SetUp() override {
        QntTest::SetUp();
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        QelDispRepManager::setCurrentViewDirection(KvGeVector3d(0, 0, 1));
        ASSERT_EQ(ZevaDbGlobalAreasRecord::createIn(db.get()), Korv::eOk);
    }
    void TearDown() override {
        setDissectionShown(false);
        QntTest::TearDown();
    }
    void setDissectionShown(bool on) {
        bool shown = false;
        ASSERT_EQ(JnDbAreaRoomManager::instance().getAreasDissection(shown), Korv::eOk);
        if (shown != on) {
            ASSERT_EQ(JnDbAreaRoomManager::instance().toggleAreasDissection(), Korv::eOk);
        }
    }
    // A room with the given outline, its stamp 1 m right and up of its start point.
    KvDbObjectId makeRoom(const QelGeProfile& outline, const KvGeMatrix3d& ecs = KvGeMatrix3d(),
                          const QzArray<SubArea>& subs = QzArray<SubArea>()) {
        auto* room = new ZevaDbAreaRoom;
        room->setProfile(outline);
        room->setStartPoint(outline.startPoint());
        room->setPositionOffset(KvGeVector2d(1, 1));
        if (subs.GetSize() > 0) room->setSubAreas(subs);
        EXPECT_EQ(room->setEcs(ecs), Korv::eOk);
        return add(room);
    }
    template <class Fn>
    void withRoom(KvDbObjectId id, KvDb::OpenMode mode, Fn fn) {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, id, mode), Korv::eOk);
        fn(room);
        room->close();
    }
    KvArray<KvGePoint3d> grips(KvDbObjectId id) {
        KvArray<KvGePoint3d> points;
        EXPECT_EQ(kvgrips::gripPoints(id, points), Korv::eOk);
        return points;
    }
    void move(KvDbObjectId id, std::initializer_list<int> indices, const KvGeVector3d& offset) {
        KvArray<int> list;
        for (int i : indices) list.append(i);
        EXPECT_EQ(kvgrips::moveGripPoints(id, list, offset), Korv::eOk);
    }
    KvDbObjectId newLayer(const wchar_t* name, bool frozen, bool plottable) {
        return addLayer(db.get(), name, frozen, plottable);
    }
};

void expectNear(const KvGePoint3d& a, const KvGePoint3d& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

// ---- classes, names, filing, open ---------------------------------------------------------

TEST_F(AreaRoomRepTest, TheThreeClassesDifferInNamesAndViewTexts) {
    struct Case {
        ZevaDbDispRepAreaRoom* rep;
        const wchar_t* name;
        unsigned viewText;
    };
    ZevaDbDispRepAreaRoom full;
    ZevaDbDispRepAreaRoomMin reduced;
    ZevaDbDispRepAreaRoomSketch sketch;
    for (const Case& c : {Case{&full, L"Area Room 2D", 8020}, Case{&reduced, L"Area Room 2D-", 8019},
                          Case{&sketch, L"Area Room sketch", 8022}}) {
        EXPECT_STREQ(c.rep->displayName(), c.name);
        std::wstring expected;
        ASSERT_TRUE(QelResMgr::loadString(L"ZevaQuantitiesDb", c.viewText, expected));
        QelRmCString view;
        c.rep->viewTypeDisplayName(view);
        EXPECT_STREQ(view.GetString(), expected.c_str()) << c.name;
        EXPECT_EQ(c.rep->worksWith(), ZevaDbAreaRoom::desc());
        EXPECT_EQ(c.rep->displayPropsClass(), ZevaDbDispPropsAreaRoom::desc());
        EXPECT_EQ(c.rep->transientDataType(), ZevaDispRepTDataAreaRoom::desc());
        EXPECT_EQ(c.rep->QelBirthVersion(), 20);
        EXPECT_EQ(c.rep->QelCurrentVersion(), 80);
    }
}

TEST_F(AreaRoomRepTest, FilingWritesOneVersionPerClassLevelAndRefusesNewerOnes) {
    ZevaDbDispRepAreaRoom full;
    ZevaDbDispRepAreaRoomMin reduced;
    TapeFiler base(KvDb::kFileFiler), tape(KvDb::kFileFiler), minTape(KvDb::kFileFiler);
    ASSERT_EQ(full.QelDbDispRep::dwgOutFields(&base), Korv::eOk);
    ASSERT_EQ(full.dwgOutFields(&tape), Korv::eOk);
    ASSERT_EQ(reduced.dwgOutFields(&minTape), Korv::eOk);
    ASSERT_EQ(tape.tape.size(), base.tape.size() + 1);
    EXPECT_EQ(std::any_cast<Korv::Int16>(tape.tape.back()), 80);
    ASSERT_EQ(minTape.tape.size(), base.tape.size() + 2) << "base data and two versions";

    // Versions 20 to 29 carry a bool that is dropped; others nothing; above 80 301.
    struct Case {
        Korv::Int16 version;
        bool withBool;
        Korv::ErrorStatus status;
    };
    for (const Case& c : {Case{25, true, Korv::eOk}, Case{19, false, Korv::eOk}, Case{30, false, Korv::eOk},
                          Case{81, false, Korv::eNewerVersion}}) {
        TapeFiler in(KvDb::kFileFiler);
        ASSERT_EQ(full.QelDbDispRep::dwgOutFields(&in), Korv::eOk);
        EXPECT_EQ(in.writeInt16(c.version), Korv::eOk);
        if (c.withBool) {
            EXPECT_EQ(in.writeBool(true), Korv::eOk);
        }
        EXPECT_EQ(in.writeInt16(4711), Korv::eOk); // whatever follows the record
        ZevaDbDispRepAreaRoom read;
        EXPECT_EQ(read.dwgInFields(&in), c.status) << c.version;
        if (c.status == Korv::eOk) {
            ASSERT_EQ(in.tape.size(), 1u) << c.version << ": exactly the record was read";
            EXPECT_EQ(std::any_cast<Korv::Int16>(in.tape.front()), 4711);
        }
    }
    // A Min record reads the base's version and its own by the same rules.
    ZevaDbDispRepAreaRoomMin back;
    EXPECT_EQ(back.dwgInFields(&minTape), Korv::eOk);
    EXPECT_TRUE(minTape.tape.empty());
}

TEST_F(AreaRoomRepTest, OpenAndLocationsKnowRoomsFromRepresentations) {
    const KvDbObjectId roomId = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    const KvDbObjectId repId = QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepAreaRoom::desc());
    ASSERT_FALSE(repId.isNull());
    ZevaDbDispRepAreaRoom* rep = nullptr;
    EXPECT_EQ(ZevaDbDispRepAreaRoom::open(rep, roomId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(rep, nullptr);
    EXPECT_EQ(ZevaDbDispRepAreaRoom::open(rep, KvDbObjectId(), KvDb::kForRead), Korv::eNullId);
    KvDbTransactionManager* tm = db->transactionManager();
    ASSERT_NE(tm->startTransaction(), nullptr);
    EXPECT_EQ(ZevaDbDispRepAreaRoom::openTrans(rep, roomId, KvDb::kForRead), Korv::eWrongClass);
    EXPECT_EQ(ZevaDbDispRepAreaRoom::openTrans(rep, repId, KvDb::kForRead), Korv::eOk);
    ASSERT_EQ(tm->endTransaction(), Korv::eOk);
    ASSERT_EQ(ZevaDbDispRepAreaRoom::open(rep, repId, KvDb::kForRead), Korv::eOk);

    KvDbObject* room = nullptr;
    ASSERT_EQ(kvdbOpenObject(room, roomId, KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObjectId> ids;
    QelRmCStringArray names;
    rep->displayPropsLocations(room, ids, names);
    ASSERT_EQ(ids.length(), 2);
    EXPECT_EQ(ids[0], roomId);
    EXPECT_EQ(ids[1], ZevaDbAreaRoom::cast(room)->styleId());
    EXPECT_EQ(names.GetSize(), 2);
    room->close();
    KvDbObject* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, ids[1], KvDb::kForRead), Korv::eOk);
    KvArray<KvDbObjectId> styleIds;
    rep->displayPropsLocations(style, styleIds, names);
    ASSERT_EQ(styleIds.length(), 1);
    EXPECT_EQ(styleIds[0], ids[1]);
    KvArray<KvDbObjectId> none;
    rep->displayPropsLocations(rep, none, names);
    EXPECT_EQ(none.length(), 0);
    style->close();
    rep->close();
}

TEST_F(AreaRoomRepTest, PreDrawFillsThePassDataAndPostDrawClosesIt) {
    const KvDbObjectId roomId = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    const KvDbObjectId lineId = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    ZevaDbDispRepAreaRoom* rep = nullptr;
    ASSERT_EQ(ZevaDbDispRepAreaRoom::open(rep, QelDispRepManager::getDispRep(db.get(), ZevaDbDispRepAreaRoom::desc()),
                                          KvDb::kForRead),
              Korv::eOk);
    KvDbEntity* line = nullptr;
    ASSERT_EQ(kvdbOpenObject(line, lineId, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream stream;
    ZevaDispRepTDataAreaRoom data;
    stream.pushObject(line);
    EXPECT_EQ(rep->preDraw(&stream, data), Korv::eBadInput) << "not an area room";
    EXPECT_EQ(data.room, nullptr);
    stream.popObject();
    line->close();

    withRoom(roomId, KvDb::kForRead, [&](ZevaDbAreaRoom* room) {
        stream.pushObject(room);
        ASSERT_EQ(rep->preDraw(&stream, data), Korv::eOk);
        EXPECT_EQ(data.room, room);
        EXPECT_EQ(data.stream, &stream);
        ASSERT_NE(data.style, nullptr);
        EXPECT_EQ(data.style->objectId(), room->styleId());
        ASSERT_NE(data.dispProps, nullptr);
        EXPECT_TRUE(data.dispProps->isKindOf(ZevaDbDispPropsAreaRoom::desc()));
        const ZevaDispRepTDataAreaRoom copy(data);
        EXPECT_EQ(copy.dispProps, data.dispProps) << "copies share the open objects";
        rep->postDraw(&stream, data);
        EXPECT_EQ(data.dispProps, nullptr);
        EXPECT_EQ(data.style, nullptr);
        stream.popObject();
    });
    std::unique_ptr<QelDbDispProps> fresh(rep->createNewDispProps());
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->isKindOf(ZevaDbDispPropsAreaRoom::desc()));
    rep->close();
}

TEST_F(AreaRoomRepTest, NewOverridesGetTheRoomHatchesAtThePerUserScale) {
    struct Case {
        int insunits; // 4 mm, 6 m, 1 inch
        double scale;
    };
    for (const Case& c : {Case{4, 30.0}, Case{6, 0.03}, Case{1, 1.1811023622047243}}) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        ZevaDbDispPropsAreaRoom props;
        ZevaDbDispRepAreaRoom rep;
        ASSERT_EQ(rep.setOverriddenDispPropsDefaults(&props), Korv::eOk);
        for (const QelDispCompHatch* hatch : {props.hatchProps(), props.subAreasHatchProps()}) {
            ASSERT_NE(hatch, nullptr);
            EXPECT_EQ(hatch->patternType(), 1);
            EXPECT_EQ(hatch->patternName(), L"ANSI31");
            EXPECT_NEAR(hatch->patternScale(), c.scale, 1e-12) << c.insunits;
            EXPECT_EQ(hatch->colorIndex(), 0);
            EXPECT_EQ(hatch->patternAngle(), 0.0);
        }
        EXPECT_EQ(props.dissectionWarning()->colorIndex(), 1);
    }
    ZevaDbDispRepAreaRoom rep;
    EXPECT_EQ(rep.setOverriddenDispPropsDefaults(nullptr), Korv::eOk) << "another class is left alone";
}

// ---- grips and stretch points ---------------------------------------------------------------

TEST_F(AreaRoomRepTest, ARoomWithoutSubAreasHasItsStampAndVerticesAsGrips) {
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    const KvArray<KvGePoint3d> points = grips(id);
    ASSERT_EQ(points.length(), 5);
    expectNear(points[0], KvGePoint3d(1, 1, 0), "stamp");
    expectNear(points[3], KvGePoint3d(4.5, 3.2, 0), "vertex 2");
}

// A vertex moved by its grip carries the stamp as far as the outline's centre moved. The room of
// 4.5 x 3.2 (area 14.4, centroid (2.25, 1.6)) files its start point on its first vertex and its
// stamp at (1, 1), as older drawings did.
// - Vertex (0, 0) by 0.5 along x cuts the triangle (0, 0) (0.5, 0) (0, 3.2), area 0.8, centroid
//   (1/6, 3.2/3): area 13.6, centroid ((32.4 - 0.8/6) / 13.6, (23.04 - 0.8 * 3.2/3) / 13.6) =
//   (2.37254902, 1.63137255); the stamp moves by (0.12254902, 0.03137255).
// - Vertex (4.5, 3.2) by 0.5 adds the triangle (4.5, 0) (5, 3.2) (4.5, 3.2), area 0.8, centroid
//   (14/3, 6.4/3): area 15.2, centroid ((32.4 + 0.8 * 14/3) / 15.2, (23.04 + 0.8 * 6.4/3) / 15.2) =
//   (2.37719298, 1.62807018); the stamp moves by (0.12719298, 0.02807018).
// Both centroids have room around them, so they are the centre points.
TEST_F(AreaRoomRepTest, MovingAVertexCarriesTheStampAsFarAsTheOutlinesCentreMoved) {
    struct Case {
        int grip;
        KvGeVector3d offset;
        KvGePoint3d stamp;
    };
    for (const Case& c :
         {Case{1, KvGeVector3d(0.5, 0, 0),
               KvGePoint3d(1 + (32.4 - 0.8 / 6) / 13.6 - 2.25, 1 + (23.04 - 0.8 * 3.2 / 3) / 13.6 - 1.6, 0)},
          Case{3, KvGeVector3d(0.5, 0, 0),
               KvGePoint3d(1 + (32.4 + 0.8 * 14 / 3) / 15.2 - 2.25, 1 + (23.04 + 0.8 * 6.4 / 3) / 15.2 - 1.6, 0)},
          Case{1, KvGeVector3d(0, 0, 0), KvGePoint3d(1, 1, 0)}}) {
        const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
        move(id, {c.grip}, c.offset);
        const KvArray<KvGePoint3d> after = grips(id);
        expectNear(after[0], c.stamp, "stamp");
        if (c.offset.isZeroLength()) expectNear(after[1], KvGePoint3d(0, 0, 0), "nothing moved");
    }
}

TEST_F(AreaRoomRepTest, DragsAreTakenInThePlanOfARotatedRoom) {
    const KvDbObjectId id =
        makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2), KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1)));
    const KvGePoint3d before = grips(id)[0];
    move(id, {0}, KvGeVector3d(1, 0, 0));
    expectNear(grips(id)[0], before + KvGeVector3d(1, 0, 0), "stamp follows the drag as seen in the plan");
}

TEST_F(AreaRoomRepTest, SubAreaGripsCloseUpAndIndicesStopAtTheFirstEdit) {
    QzArray<SubArea> subs;
    SubArea a, b;
    a.profile = qnttest::rectProfile(0.5, 0.5, 1.5, 1.5); // no insertion point
    b.profile = qnttest::rectProfile(2, 0.5, 3, 1.5);
    b.insPoint = KvGePoint2d(2.5, 1);
    subs.Add(a);
    subs.Add(b);
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2), KvGeMatrix3d(), subs);
    const KvArray<KvGePoint3d> points = grips(id);
    // stamp, 4 vertices, per sub-area label + 4 vertices, one insertion point
    ASSERT_EQ(points.length(), 1 + 4 + 5 + 5 + 1);
    expectNear(points[15], KvGePoint3d(2.5, 1, 0), "the only insertion point");

    // Insertion point, then the stamp, then a vertex that is never reached.
    move(id, {15, 0, 1}, KvGeVector3d(0.25, 0, 0));
    const KvArray<KvGePoint3d> after = grips(id);
    expectNear(after[15], KvGePoint3d(2.75, 1, 0), "insertion point moved");
    expectNear(after[0], KvGePoint3d(1.25, 1, 0), "stamp moved");
    expectNear(after[1], KvGePoint3d(0, 0, 0), "vertex after the stamp index untouched");

    // A sub-area vertex moves that sub-area only.
    move(id, {11}, KvGeVector3d(0, -0.25, 0));
    withRoom(id, KvDb::kForRead, [](ZevaDbAreaRoom* room) {
        EXPECT_TRUE(room->subAreas()[1].profile.startPoint().isEqualTo(KvGePoint2d(2, 0.25)));
        EXPECT_TRUE(room->subAreas()[0].profile.startPoint().isEqualTo(KvGePoint2d(0.5, 0.5)));
    });
}

TEST_F(AreaRoomRepTest, DissectionLinesFollowVerticesAndFlipTheirLabels) {
    setDissectionShown(true);
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    withRoom(id, KvDb::kForWrite, [](ZevaDbAreaRoom* room) {
        QzArray<KvArray<KvGePoint2d>> starts, ends;
        QzArray<KvArray<KvGePoint3d>> pos;
        QzArray<QzArray<KvGeMatrix3d>> mats;
        KvArray<KvGePoint2d> s, e;
        s.append(KvGePoint2d(0, 0));
        e.append(KvGePoint2d(4.5, 0));
        starts.Add(s);
        ends.Add(e);
        KvArray<KvGePoint3d> p;
        p.append(KvGePoint3d(0.5, 0.25, 0));
        pos.Add(p);
        QzArray<KvGeMatrix3d> m;
        m.Add(KvGeMatrix3d::translation(KvGeVector3d(2.25, -0.2, 0)));
        mats.Add(m);
        room->setDisStartArray(starts);
        room->setDisEndArray(ends);
        room->setDisPosArray(pos);
        room->setDisLabelMatArray(mats);
        // No rotation matrices: the drawing data lacks them.
    });
    // Vertex 1 (4.5, 0) dragged past the start: the line now points left.
    move(id, {2}, KvGeVector3d(-6, 0, 0));
    withRoom(id, KvDb::kForRead, [](ZevaDbAreaRoom* room) {
        EXPECT_TRUE(room->disEndArray()[0][0].isEqualTo(KvGePoint2d(-1.5, 0)));
        EXPECT_TRUE(room->disLabelMatArray()[0][0].isEqualTo(KvGeMatrix3d()));
        expectNear(room->disPosArray()[0][0], KvGePoint3d(-0.5, -0.25, 0), "label mirrored");
    });
    // The label grip (after stamp and vertices) moves by the drag through the
    // identity matrices, and the drawing data's missing entries cost nothing.
    ASSERT_EQ(grips(id).length(), 6);
    move(id, {5}, KvGeVector3d(0.5, 0, 0));
    withRoom(id, KvDb::kForRead, [](ZevaDbAreaRoom* room) {
        expectNear(room->disPosArray()[0][0], KvGePoint3d(0, -0.25, 0), "label dragged");
    });
}

TEST_F(AreaRoomRepTest, PieceLabelsOfMissingRingsAreSkipped) {
    setDissectionShown(true);
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    int pieces = 0;
    withRoom(id, KvDb::kForWrite, [&pieces](ZevaDbAreaRoom* room) {
        pieces = room->dissectProfile().numRings();
        QzArray<KvArray<KvGePoint3d>> offsets;
        KvArray<KvGePoint3d> list;
        for (int i = 0; i < pieces + 3; ++i) list.append(KvGePoint3d(0.1, 0, 0));
        offsets.Add(list);
        offsets.Add(list); // a sub-area the room does not have
        room->setDisRPosArray(offsets);
    });
    ASSERT_GT(pieces, 0);
    const KvArray<KvGePoint3d> points = grips(id);
    EXPECT_EQ(points.length(), 5 + pieces);
    move(id, {5}, KvGeVector3d(0, 1, 0));
    withRoom(id, KvDb::kForRead, [](ZevaDbAreaRoom* room) {
        expectNear(room->disRPosArray()[0][0], KvGePoint3d(0.1, 1, 0), "offset of the first piece");
    });
}

TEST_F(AreaRoomRepTest, StretchingMovesMainVerticesOnly) {
    const KvDbObjectId id = makeRoom(qnttest::rectProfile(0, 0, 4.5, 3.2));
    KvArray<KvGePoint3d> points;
    ASSERT_EQ(kvgrips::stretchPoints(id, points), Korv::eOk);
    ASSERT_EQ(points.length(), 4);
    KvArray<int> indices;
    indices.append(2);
    indices.append(9); // past the last vertex: ignored
    indices.append(1);
    ASSERT_EQ(kvgrips::moveStretchPoints(id, indices, KvGeVector3d(0.5, 0, 0)), Korv::eOk);
    withRoom(id, KvDb::kForRead, [](ZevaDbAreaRoom* room) {
        EXPECT_NEAR(room->profile().area(), 5.0 * 3.2, 1e-9);
        EXPECT_TRUE(room->positionOffset().isEqualTo(KvGeVector2d(1, 1)));
    });
}

// ---- stamp lines ---------------------------------------------------------------------------------

struct StampLineTest : AreaRoomRepTest {
    ZevaDbDispRepAreaRoom rep;
    testkit::RecordingStream stream;
    std::unique_ptr<ZevaDbDispFieldText> field;
    void SetUp() override {
        AreaRoomRepTest::SetUp();
        field.reset(new ZevaDbDispFieldText(0.2));
    }
    std::vector<testkit::RecordedPrimitive> texts() const { return stream.ofKind("text"); }
    double width(const std::wstring& text) const {
        KvGiTextStyle style;
        EXPECT_TRUE(ZevaDbDispRepAreaRoom::fieldTextStyle(field.get(), style));
        return style.extents(text.c_str()).x;
    }
};

TEST_F(StampLineTest, AValueColumnEndsAtNineTenthsOfTheWidth) {
    ASSERT_EQ(field->setAlignment(5), Korv::eOk);
    const double squared = width(L"\u00B2");
    struct Case {
        const wchar_t* text;
        const wchar_t* label;
        const wchar_t* value;
        double shortBy;
    };
    for (const Case& c : {Case{L"Fläche 12,50 m\u00B2", L"Fläche ", L"12,50 m\u00B2", 0.0},
                          Case{L"Umfang 12,50 m", L"Umfang ", L"12,50 m", squared}}) {
        stream.clear();
        KvGePoint3d anchor(3, 10, 0);
        ASSERT_TRUE(rep.streamField(&stream, anchor, 10.0, c.text, field.get()));
        const auto t = texts();
        ASSERT_EQ(t.size(), 2u) << "label and value";
        EXPECT_EQ(t[0].text, c.label);
        EXPECT_NEAR(t[0].points[0].x, 3.0, 1e-12);
        EXPECT_EQ(t[1].text, c.value);
        EXPECT_NEAR(t[1].points[0].x + width(c.value), 3.0 + 9.0 - c.shortBy, 1e-9) << t[1].text.c_str();
        EXPECT_NEAR(anchor.x, 3.0, 1e-12) << "the next line starts at the same x";
        EXPECT_TRUE(t[1].styled && t[1].raw);
    }
}

TEST_F(StampLineTest, DescendersLiftTheLine) {
    // Both texts measure alike (the comma descends too); only the letters j, p,
    // g, y and q lift the line.
    KvGePoint3d first(0, 0, 0), second(0, 0, 0);
    ASSERT_TRUE(rep.streamField(&stream, first, 0.0, L"Flur,", field.get()));
    ASSERT_TRUE(rep.streamField(&stream, second, 0.0, L"Flury", field.get()));
    const auto t = texts();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[1].points[0].y - t[0].points[0].y, 0.295 * 0.2, 1e-12);
}

TEST_F(StampLineTest, AFieldIsMeasuredOnTheLinesItIsDrawnOn) {
    double w = 0.0, h = 0.0;
    ZevaStampFieldMap fields;
    KvArray<int> orders;
    ASSERT_EQ(field->setOrder(7), Korv::eOk);
    ASSERT_TRUE(rep.rectifyLayout(w, h, 2, fields, orders, L"a|bb|ccc", field.get(), nullptr, &stream, true));
    EXPECT_NEAR(w, width(L"ccc"), 1e-12);
    EXPECT_NEAR(h, 3 * 1.38 * 0.2, 1e-12);
    ASSERT_EQ(orders.length(), 1);
    EXPECT_EQ(orders[0], 7);
    EXPECT_EQ(fields[7].first, 1);
    EXPECT_STREQ(fields[7].second.GetString(), L"a|bb|ccc");
    // Any field is measured on the lines it is drawn on: broken at "|" when the
    // stamp breaks it (whatever its index), whole when the stamp draws it whole.
    for (const bool byLine : {true, false}) {
        double wl = 0.0, hl = 0.0;
        ASSERT_TRUE(rep.rectifyLayout(wl, hl, 8, fields, orders, L"a|bb|ccc", field.get(), nullptr, &stream, byLine));
        EXPECT_NEAR(wl, width(byLine ? L"ccc" : L"a|bb|ccc"), 1e-12) << byLine;
        EXPECT_NEAR(hl, (byLine ? 3 : 1) * 1.38 * 0.2, 1e-12) << byLine;
    }
    // Bold widens by a tenth.
    ASSERT_EQ(field->setType(2), Korv::eOk);
    double wb = 0.0, hb = 0.0;
    ASSERT_TRUE(rep.rectifyLayout(wb, hb, 1, fields, orders, L"ccc", field.get(), nullptr, &stream, true));
    EXPECT_NEAR(wb, 1.1 * width(L"ccc"), 1e-12);
    EXPECT_NEAR(hb, 1.38 * 0.2, 1e-12);
    EXPECT_FALSE(rep.rectifyLayout(wb, hb, 1, fields, orders, L"x", nullptr, nullptr, &stream, true)) << "no field";
}

TEST_F(StampLineTest, FrozenAndNonPlottingLayersHideFields) {
    const bool before = ZevaDbDispField::globalLayerVisibility();
    ZevaDbDispField::setGlobalLayerVisibility(true);
    struct Case {
        const wchar_t* layer;
        bool frozen, plottable, plotting;
        bool measured, drawn;
    };
    const KvDbObjectId roomId = makeRoom(qnttest::rectProfile(0, 0, 4, 3));
    withRoom(roomId, KvDb::kForRead, [&](ZevaDbAreaRoom* room) {
        stream.pushObject(room);
        for (const Case& c :
             {Case{L"FROZEN", true, true, false, false, false}, Case{L"NOPLOT", false, false, true, true, false},
              Case{L"NOPLOT2", false, false, false, true, true}}) {
            ASSERT_EQ(field->setLayerId(newLayer(c.layer, c.frozen, c.plottable)), Korv::eOk);
            stream.clear();
            stream.setPlotting(c.plotting);
            double w = 0.0, h = 0.0;
            ZevaStampFieldMap fields;
            KvArray<int> orders;
            EXPECT_EQ(rep.rectifyLayout(w, h, 1, fields, orders, L"Bad", field.get(), room, &stream, true), c.measured)
                << c.layer;
            KvGePoint3d anchor;
            EXPECT_TRUE(rep.streamField(&stream, anchor, 1.0, L"Bad", field.get()));
            EXPECT_EQ(texts().empty(), !c.drawn) << c.layer;
            EXPECT_LT(anchor.y, 0.0) << c.layer << ": the line keeps its space";
        }
        stream.popObject();
    });
    ZevaDbDispField::setGlobalLayerVisibility(before);
}

// ---- dissection edge labels --------------------------------------------------------------------

struct EdgeLabelTest : StampLineTest {
    KvArray<KvGePoint3d> positions;
    QzArray<KvGeMatrix3d> mats, rots;
    KvArray<KvGePoint2d> starts, ends;
    bool changed = false;
    void label(const QelGeProfile& pieces, bool drawTexts = true) {
        ZevaDispRepTDataAreaRoom data;
        data.stream = &stream;
        rep.streamLabels(data, nullptr, pieces, field.get(), KvGeMatrix3d(), positions, mats, rots, starts, ends,
                         changed, drawTexts, false);
    }
};

TEST_F(EdgeLabelTest, EdgesPointingLeftAreLabelledFartherOutReadingRight) {
    label(qnttest::rectProfile(0, 0, 4, 3));
    EXPECT_TRUE(changed);
    ASSERT_EQ(positions.length(), 4);
    const auto t = texts();
    ASSERT_EQ(t.size(), 4u);
    const double h = 0.2; // texts without descenders are one size high: the line moves down 1.2 h
    // Bottom edge (+X): one height below; top edge (-X): two heights above, not upside down.
    EXPECT_NEAR(t[0].points[0].y, -h - 1.2 * h, 1e-9);
    EXPECT_NEAR(t[2].points[0].y, 3 + 2 * h - 1.2 * h, 1e-9);
    EXPECT_NEAR(t[2].direction.x, 1.0, 1e-9);
    EXPECT_NEAR(t[2].direction.y, 0.0, 1e-9);
    EXPECT_EQ(t[0].text.substr(0, 4), L"4.00");
    EXPECT_EQ(t[1].text.substr(0, 4), L"3.00");
}

TEST_F(EdgeLabelTest, ADraggedLabelStaysWhileItsEdgeKeepsItsEnds) {
    label(qnttest::rectProfile(1, 1, 5, 4), false);
    ASSERT_EQ(positions.length(), 4);
    const QzArray<KvGeMatrix3d> placed = mats;

    // Unchanged: every entry matched, the caller keeps its own lists.
    {
        auto p = positions;
        auto m = mats, r = rots;
        auto s0 = starts, e0 = ends;
        ZevaDispRepTDataAreaRoom data;
        rep.streamLabels(data, nullptr, qnttest::rectProfile(1, 1, 5, 4), field.get(), KvGeMatrix3d(), p, m, r, s0, e0,
                         changed, false, false);
        EXPECT_FALSE(changed);
        EXPECT_EQ(p.length(), 0) << "only unmatched entries are left";
    }

    // A dragged label stored in the other direction keeps its place; a stale
    // placement is renewed; an end not known yet (origin) takes the edge's.
    positions[1] = KvGePoint3d(0.5, 0.5, 0);
    std::swap(starts[1], ends[1]);
    mats[1] = KvGeMatrix3d();
    positions[3] = KvGePoint3d(0.7, 0, 0);
    starts[3] = KvGePoint2d(0, 0);
    label(qnttest::rectProfile(1, 1, 5, 4), false);
    EXPECT_TRUE(changed);
    ASSERT_EQ(positions.length(), 4);
    EXPECT_TRUE(positions[1].isEqualTo(KvGePoint3d(0.5, 0.5, 0)));
    EXPECT_TRUE(mats[1].isEqualTo(placed[1]));
    EXPECT_TRUE(positions[3].isEqualTo(KvGePoint3d(0.7, 0, 0)));
    EXPECT_TRUE(starts[3].isEqualTo(KvGePoint2d(1, 4)));

    // The room grows to the right: only the left edge keeps its label.
    label(qnttest::rectProfile(1, 1, 6, 4), false);
    EXPECT_TRUE(changed);
    ASSERT_EQ(positions.length(), 4) << "the vanished edges lost their entries";
    EXPECT_TRUE(positions[1].isEqualTo(KvGePoint3d(0, 0, 0))) << "a new edge starts at the origin";
    EXPECT_TRUE(positions[3].isEqualTo(KvGePoint3d(0.7, 0, 0)));
    EXPECT_TRUE(texts().empty()) << "nothing drawn without the draw switch";
}

TEST_F(EdgeLabelTest, ShortStoredListsAreSkipped) {
    // Placement lists of different lengths, as a damaged drawing may hold them.
    positions.append(KvGePoint3d(1, 1, 0));
    positions.append(KvGePoint3d(2, 2, 0));
    starts.append(KvGePoint2d(0, 0));
    ends.append(KvGePoint2d(4, 0));
    label(qnttest::rectProfile(0, 0, 4, 3), false);
    EXPECT_TRUE(changed);
    EXPECT_EQ(positions.length(), 4);
    EXPECT_EQ(static_cast<int>(mats.GetSize()), 4);
}

TEST_F(StampLineTest, SubtractRingCutsOnlyWhatItMeets) {
    QelGeProfile profile = qnttest::rectProfile(0, 0, 4, 3);
    rep.subtractRing(profile, *std::unique_ptr<QelGeRing>(qnttest::rectRing(10, 10, 11, 11)), KvGeMatrix3d());
    EXPECT_EQ(profile.numRings(), 1);
    EXPECT_NEAR(profile.area(), 12.0, 1e-9);
    // A clockwise frame, moved into the room by the transform, becomes a hole.
    rep.subtractRing(profile, *std::unique_ptr<QelGeRing>(qnttest::rectRing(0, 0, 1, 1, false)),
                     KvGeMatrix3d::translation(KvGeVector3d(1, 1, 0)));
    EXPECT_NEAR(profile.area(), 11.0, 1e-9);
}

} // namespace
