// Polygons: the outline and style filed and read back, the class known by its name, and the
// plan drawing (closed filled outlines, then one shell through the fill representation).
#include <gtest/gtest.h>

#include "QelArchTestSupport.h"
#include "qelarch/QelDbPolygon.h"
#include "qelarch/QelDbStyles.h"
#include "qeldisplay/QelDispRepManager.h"
#include "testkit/RecordingStream.h"
#include "testkit/TempDir.h"

namespace {

// A 4 x 3 square with a 1 x 1 hole, moved to (10, 20).
QelDbPolygon* squareWithHole() {
    QelGeProfile profile;
    EXPECT_EQ(profile.appendRing(qelarchtest::rectRing(0, 0, 4, 3)), Korv::eOk);
    EXPECT_EQ(profile.appendRing(qelarchtest::rectRing(1, 1, 2, 2, true)), Korv::eOk);
    auto* p = new QelDbPolygon;
    EXPECT_EQ(p->setProfile(profile), Korv::eOk);
    KvGeMatrix3d at;
    at.setToTranslation(KvGeVector3d(10, 20, 0));
    EXPECT_EQ(p->setEcs(at), Korv::eOk);
    return p;
}

} // namespace

TEST(QelPolygon, RegisteredUnderItsNameAndRefusesOutlinesWithoutArea) {
    EXPECT_EQ(kvrxFindKvRxClass(L"QelDbPolygon"), QelDbPolygon::desc());
    EXPECT_TRUE(QelDbDispRepPolygonPlan::desc()->isDerivedFrom(QelDbDispRepPolygonFill::desc()));
    QelDbPolygon p;
    EXPECT_EQ(p.setProfile(QelGeProfile()), Korv::eBadInput);
    QelGeProfile flat;
    KvArray<KvGePoint2d> line;
    line.append(KvGePoint2d(0, 0));
    line.append(KvGePoint2d(1, 0));
    line.append(KvGePoint2d(2, 0));
    ASSERT_EQ(flat.appendRing(new QelGeRing(line)), Korv::eOk);
    EXPECT_EQ(p.setProfile(flat), Korv::eBadInput);
    EXPECT_EQ(p.profile().numRings(), 0);
}

TEST(QelPolygon, OutlineAndStyleAreFiledAndReadBack) {
    testkit::TempDir dir;
    KvDbObjectId styleId;
    {
        KvDbDatabase db(true, true);
        ASSERT_EQ(QelDbStyle::create(&db, QelDbPolygonStyle::desc(), L"Solid", styleId), Korv::eOk);
        QelDbPolygon* p = squareWithHole();
        ASSERT_EQ(p->setStyleId(styleId), Korv::eOk);
        qelarchtest::append(db, p);
        ASSERT_EQ(db.saveAs(dir.file("polygon.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("polygon.dwg").c_str()), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, back.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(ms->newIterator(it), Korv::eOk);
    int found = 0;
    for (; !it->done(); it->step()) {
        KvDbEntity* e = nullptr;
        ASSERT_EQ(it->getEntity(e, KvDb::kForRead), Korv::eOk);
        if (const QelDbPolygon* p = QelDbPolygon::cast(e)) {
            ++found;
            ASSERT_EQ(p->profile().numRings(), 2);
            EXPECT_NEAR(p->profile().ringAt(0)->area(), 12.0, 1e-9);
            EXPECT_NEAR(p->profile().ringAt(1)->area(), -1.0, 1e-9);
            EXPECT_TRUE(p->location().isEqualTo(KvGePoint3d(10, 20, 0)));
            KvDbObject* style = nullptr;
            ASSERT_EQ(kvdbOpenObject(style, p->styleId(), KvDb::kForRead), Korv::eOk);
            EXPECT_NE(QelDbPolygonStyle::cast(style), nullptr);
            style->close();
        }
        e->close();
    }
    delete it;
    ms->close();
    EXPECT_EQ(found, 1);
}

TEST(QelPolygon, PlanDrawsClosedOutlinesThenOneFilledShell) {
    KvDbDatabase db(true, true);
    ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(&db), Korv::eOk);
    const KvDbObjectId id = qelarchtest::append(db, squareWithHole());
    QelDbPolygon* p = nullptr;
    ASSERT_EQ(kvdbOpenObject(p, id, KvDb::kForRead), Korv::eOk);
    testkit::RecordingStream plan;
    plan.pushDisplaySet(QelDispRepManager::displaySetFor(&db, KvGeVector3d(0, 0, 1)));
    plan.stream(p);
    p->close();

    // The outline: both rings closed, 4 + 4 edges in world coordinates.
    const auto lines = plan.ofKind("line");
    ASSERT_EQ(lines.size(), 8u);
    double minX = 1e9, maxX = -1e9;
    for (const auto& l : lines)
        for (const KvGePoint3d& q : l.points) {
            minX = std::min(minX, q.x);
            maxX = std::max(maxX, q.x);
            EXPECT_GE(q.y, 20.0 - 1e-9);
        }
    EXPECT_NEAR(minX, 10.0, 1e-9);
    EXPECT_NEAR(maxX, 14.0, 1e-9);
    // The fill: one face of the outer ring with the hole, after the outline.
    const auto faces = plan.ofKind("face");
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(faces[0].loops, 2);
    EXPECT_EQ(faces[0].points.size(), 8u);
    EXPECT_EQ(plan.primitives.back().kind, "face");
}
