// What holds a filling: the element an anchor refers to, the names of window-assembly
// and curtain-wall styles by id, and the layout grid as a base class that files.
#include <gtest/gtest.h>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbEndcapStyles.h"
#include "qelarch/QelDbLayoutGrid.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDbAnchor.h"
#include "testkit/TempDir.h"

TEST(QelAssemblyHolders, AnAnchorNamesTheElementThatHoldsItsObject) {
    const KvDbObjectId wall(reinterpret_cast<KvDbStub*>(0x20)), assembly(reinterpret_cast<KvDbStub*>(0x30));
    QelDbAnchorOpeningToWall toWall;
    toWall.setWallId(wall);
    QelDbAnchorToRef toReference;
    ASSERT_EQ(toReference.setReferenceId(assembly), Korv::eOk);
    QelDbAnchorEntToCurve toCurve;
    ASSERT_EQ(toCurve.setCurveId(wall), Korv::eOk);
    const QelDbAnchor* anchors[] = {&toWall, &toReference, &toCurve};
    const KvDbObjectId expected[] = {wall, assembly, KvDbObjectId()};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(anchors[i]->referencedElementId(), expected[i]) << i;
    EXPECT_TRUE(QelDbAnchorToRef().referencedElementId().isNull()) << "an anchor to nothing";
}

TEST(QelAssemblyHolders, StyleDictionariesNameTheirStylesById) {
    KvDbDatabase db(true, true);
    KvDbObjectId assemblyStyle, curtainStyle;
    ASSERT_EQ(QelDbStyle::create(&db, QelDbWindowAssemblyStyle::desc(), L"WA-Süd", assemblyStyle), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(&db, QelDbCurtainWallLayoutStyle::desc(), L"PR-Fassade", curtainStyle), Korv::eOk);
    QelDictWindowAssemblyStyle assemblies(&db);
    QelDictCurtainWallLayoutStyle curtainWalls(&db);
    ASSERT_TRUE(assemblies.isUsable());
    std::wstring name;
    EXPECT_EQ(assemblies.nameOf(assemblyStyle, name), Korv::eOk);
    EXPECT_EQ(name, L"WA-Süd");
    EXPECT_EQ(curtainWalls.nameOf(curtainStyle, name), Korv::eOk);
    EXPECT_EQ(name, L"PR-Fassade");
    EXPECT_EQ(assemblies.nameOf(curtainStyle, name), Korv::eKeyAbsent) << "a style of the other dictionary";
}

TEST(QelAssemblyHolders, ALayoutGridIsAFramingObjectThatFilesItsPlacement) {
    testkit::TempDir dir;
    const std::wstring path = dir.file("grid.dwg");
    {
        KvDbDatabase db(true, true);
        auto* grid = new QelDbLayoutGrid2d();
        ASSERT_EQ(grid->setLocation(KvGePoint3d(2.0, 3.0, 1.0)), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        ASSERT_EQ(ms->appendKvDbEntity(id, grid), Korv::eOk);
        ms->close();
        grid->close();
        ASSERT_EQ(db.saveAs(path.c_str()), Korv::eOk);
    }
    KvDbDatabase back(false);
    ASSERT_EQ(back.readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, back.modelSpaceId(), KvDb::kForRead), Korv::eOk);
    const KvDbObjectIdArray ids = ms->entityIds();
    ms->close();
    ASSERT_EQ(ids.length(), 1);
    QelDbLayoutGrid2d* grid = nullptr;
    ASSERT_EQ(kvdbOpenObject(grid, ids[0], KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(grid->isKindOf(QelDbGeo::desc()));
    const KvGePoint3d at = grid->location();
    EXPECT_EQ(at.x, 2.0);
    EXPECT_EQ(at.y, 3.0);
    EXPECT_EQ(at.z, 1.0);
    grid->close();
}
