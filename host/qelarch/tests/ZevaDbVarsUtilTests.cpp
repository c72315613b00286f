// The drawing utilities' settings: made on first use, the build stamped once, the text-style
// counter and layer order filed, migration once per drawing.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "qelarch/ZevaDbVarsUtil.h"
#include "testkit/TempDir.h"

TEST(ZevaDbVarsUtil, SettingsAreMadeOnceStampedOnceAndSurviveTheFile) {
    testkit::TempDir dir;
    const std::wstring path = dir.file("vars.kvd");
    {
        KvDbDatabase db;
        EXPECT_EQ(ZevaDbVarsUtil::get(KvDb::kForRead, nullptr), nullptr) << "no working drawing";
        ZevaDbVarsUtil* vars = ZevaDbVarsUtil::get(KvDb::kForWrite, &db);
        ASSERT_NE(vars, nullptr);
        EXPECT_EQ(vars->getVersion(), ZevaDbVarsUtil::kVersion);
        vars->setBuild();
        vars->setBuild();
        vars->setTextStyleNo(65535);
        vars->setLayersDisplayOrder({L"A", L"Doubles"});
        vars->close();
        EXPECT_FALSE(ZevaDbVarsUtil::getIsAProxy(&db));
        EXPECT_FALSE(ZevaDbVarsUtil::migrateToOldVars(&db));
        ASSERT_EQ(db.saveAs(path.c_str()), Korv::eOk);
    }
    KvDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(path.c_str()), Korv::eOk);
    ZevaDbVarsUtil::migrateVars(&back);
    ZevaDbVarsUtil* vars = ZevaDbVarsUtil::get(KvDb::kForRead, &back);
    ASSERT_NE(vars, nullptr);
    ASSERT_EQ(vars->versionHistory().size(), 1u);
    EXPECT_EQ(vars->versionHistory()[0], ZevaDbVarsUtil::runningBuild());
    EXPECT_FALSE(vars->migrated()) << "current settings need no migration";
    EXPECT_EQ(vars->textStyleNo(), 65535);
    ASSERT_EQ(vars->layersDisplayOrder().size(), 2u);
    EXPECT_EQ(vars->layersDisplayOrder()[1], L"Doubles");
    vars->close();
}
