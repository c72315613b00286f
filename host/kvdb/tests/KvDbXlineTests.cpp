// Construction lines and rays: points on and off them (a ray only ahead of its base point),
// a transform, a zero direction refused, and both kinds surviving the file.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbXline.h"

namespace {

TEST(KvDbXline, PointsOnTheLineAndOnlyAheadOfARaysBaseAnswerTheirDistance) {
    KvDbXline xline(KvGePoint3d(1, 1, 0), KvGeVector3d(2, 0, 0));
    KvDbRay ray(KvGePoint3d(1, 1, 0), KvGeVector3d(2, 0, 0));
    EXPECT_TRUE(xline.unitDir().isEqualTo(KvGeVector3d(1, 0, 0))) << "stored normalised";
    const struct {
        KvGePoint3d p;
        Korv::ErrorStatus xline, ray;
        double param;
    } cases[] = {{{4, 1, 0}, Korv::eOk, Korv::eOk, 3},
                 {{-2, 1, 0}, Korv::eOk, Korv::eBadInput, -3},
                 {{4, 1.1, 0}, Korv::eBadInput, Korv::eBadInput, 0}};
    for (const auto& c : cases) {
        double t = 99;
        EXPECT_EQ(xline.getParamAtPoint(c.p, t), c.xline) << c.p.x << "," << c.p.y;
        if (c.xline == Korv::eOk) {
            EXPECT_DOUBLE_EQ(t, c.param);
        }
        t = 99;
        EXPECT_EQ(ray.getParamAtPoint(c.p, t), c.ray) << c.p.x << "," << c.p.y;
        if (c.ray == Korv::eOk) {
            EXPECT_DOUBLE_EQ(t, c.param);
        } else {
            EXPECT_EQ(t, 99) << "a refused point leaves the parameter";
        }
    }
    EXPECT_EQ(ray.setUnitDir(KvGeVector3d(0, 0, 0)), Korv::eBadInput);
    EXPECT_TRUE(ray.unitDir().isEqualTo(KvGeVector3d(1, 0, 0)));

    ASSERT_EQ(ray.transformBy(KvGeMatrix3d::rotation(M_PI / 2, KvGeVector3d(0, 0, 1)) * KvGeMatrix3d::scaling(3)),
              Korv::eOk);
    EXPECT_TRUE(ray.basePoint().isEqualTo(KvGePoint3d(-3, 3, 0)));
    EXPECT_TRUE(ray.unitDir().isEqualTo(KvGeVector3d(0, 1, 0))) << "still a unit vector";
    KvGePoint3d start;
    ASSERT_EQ(ray.getStartPoint(start), Korv::eOk);
    EXPECT_TRUE(start.isEqualTo(KvGePoint3d(-3, 3, 0)));
}

TEST(KvDbXline, BothKindsSurviveTheFile) {
    TempDir dir;
    {
        KvDbDatabase db;
        addEntity(&db, new KvDbXline(KvGePoint3d(1, 2, 3), KvGeVector3d(0, 3, 4)));
        addEntity(&db, new KvDbRay(KvGePoint3d(-1, 0, 5), KvGeVector3d(0, 0, -2)));
        ASSERT_EQ(db.saveAs(dir.file("x.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("x.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    ASSERT_EQ(ms->entityIds().length(), 2);
    KvDbObjectPointer<KvDbXline> xline(ms->entityIds()[0], KvDb::kForRead);
    KvDbObjectPointer<KvDbRay> ray(ms->entityIds()[1], KvDb::kForRead);
    ASSERT_TRUE(xline.object());
    ASSERT_TRUE(ray.object());
    EXPECT_TRUE(xline->basePoint().isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE(xline->unitDir().isEqualTo(KvGeVector3d(0, 0.6, 0.8)));
    EXPECT_TRUE(ray->basePoint().isEqualTo(KvGePoint3d(-1, 0, 5)));
    EXPECT_TRUE(ray->unitDir().isEqualTo(KvGeVector3d(0, 0, -1)));
    EXPECT_FALSE(ray->isKindOf(KvDbXline::desc())) << "a ray is no construction line";
}

} // namespace
