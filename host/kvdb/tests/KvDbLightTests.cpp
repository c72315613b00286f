// Light entities and the sun: their fields survive the file, the sun's
// direction follows its date, and a sun without a date has no sky.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbLight.h"

TEST(KvDbLight, LightAndSunSurviveTheFileAndTheViewportKeepsItsSun) {
    TempDir dir;
    {
        KvDbDatabase db;
        auto* light = new KvDbLight();
        EXPECT_EQ(light->setName(L"Lamp"), Korv::eOk);
        EXPECT_EQ(light->setLightType(3), Korv::eOk);
        EXPECT_EQ(light->setPosition(KvGePoint3d(1, 2, 3)), Korv::eOk);
        EXPECT_EQ(light->setTargetLocation(KvGePoint3d(4, 5, 0)), Korv::eOk);
        EXPECT_EQ(light->setFalloffAngle(0.5), Korv::eOk);
        EXPECT_EQ(light->setFalloffAngle(-1.0), Korv::eBadInput);
        addEntity(&db, light);
        auto* sun = new KvDbSun();
        KvDbDate date;
        date.setDate(6, 21, 2020);
        date.setTime(12, 0, 0, 0);
        EXPECT_EQ(sun->setDateTime(date), Korv::eOk);
        addToNod(&db, L"SUN", sun);
        ASSERT_EQ(db.saveAs(dir.file("l.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("l.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectPointer<KvDbLight> light(ms->entityIds()[0], KvDb::kForRead);
    ASSERT_TRUE(light.object());
    EXPECT_EQ(light->name(), L"Lamp");
    EXPECT_EQ(light->lightType(), 3);
    EXPECT_TRUE(light->position().isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE(light->targetLocation().isEqualTo(KvGePoint3d(4, 5, 0)));
    EXPECT_DOUBLE_EQ(light->falloffAngle(), 0.5);

    KvDbDictionary* nod = nullptr;
    ASSERT_EQ(back.getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObjectId sunId;
    ASSERT_EQ(nod->getAt(L"SUN", sunId), Korv::eOk);
    nod->close();
    KvDbObjectPointer<KvDbSun> sun(sunId, KvDb::kForRead);
    ASSERT_TRUE(sun.object());
    EXPECT_EQ(sun->dateTime().month(), 6);
    EXPECT_EQ(sun->dateTime().year(), 2020);
    KvGiSkyParameters sky;
    ASSERT_EQ(sun->skyParameters(sky), Korv::eOk);
    // Noon at midsummer: due south, 63.45 degrees high at latitude 50.
    KvGeVector3d d = sky.sunDirection();
    EXPECT_NEAR(d.x, 0.0, 1e-9);
    EXPECT_LT(d.y, 0.0);
    EXPECT_NEAR(std::asin(d.z) * 180.0 / 3.14159265358979323846, 63.45, 0.05);

    KvDbViewportTable* table = nullptr;
    ASSERT_EQ(back.getViewportTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId vpId;
    ASSERT_EQ(table->getAt(L"*Active", vpId), Korv::eOk);
    table->close();
    KvDbObjectPointer<KvDbViewportTableRecord> vp(vpId, KvDb::kForWrite);
    EXPECT_TRUE(vp->sunId().isNull());
    EXPECT_EQ(vp->setSunId(sunId), Korv::eOk);
    EXPECT_EQ(vp->sunId(), sunId);
}

TEST(KvDbLight, TheSunFollowsItsDateAndHasNoSkyWithoutOne) {
    KvDbSun sun;
    KvGiSkyParameters sky;
    EXPECT_EQ(sun.skyParameters(sky), Korv::eNotApplicable);
    KvDbDate date;
    date.setDate(9, 21, 2007);
    date.setTime(15, 0, 0, 0);
    ASSERT_EQ(sun.setDateTime(date), Korv::eOk);
    ASSERT_EQ(sun.skyParameters(sky), Korv::eOk);
    // Afternoon near the equinox: south-west, about 27 degrees high, unit length.
    KvGeVector3d d = sky.sunDirection();
    EXPECT_NEAR(d.length(), 1.0, 1e-9);
    EXPECT_NEAR(d.x, -0.707, 0.005);
    EXPECT_NEAR(d.y, -0.542, 0.005);
    EXPECT_NEAR(d.z, 0.455, 0.005);
    date.setDate(13, 1, 2007);
    ASSERT_EQ(sun.setDateTime(date), Korv::eOk);
    EXPECT_EQ(sun.skyParameters(sky), Korv::eNotApplicable);
}
