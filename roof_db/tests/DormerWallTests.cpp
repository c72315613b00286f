// The dormer walls: their record, creation, refitting, reading back, paths on the roof, anchors,
// floor lines and the bodies a dormer opens in its roof.
#include <gtest/gtest.h>

#include <cmath>

#include "DormerFixture.h"
#include "ZevaRoofDb/JnDbDormerData.h"
#include "qelarch/QelDbWall.h"

namespace {
struct DormerWallTest : DormerFixture {};
} // namespace

TEST_F(DormerWallTest, Diag) {
    const KvDbObjectId id = makeGable();
    ZevaDbDormer* dormer = nullptr;
    ASSERT_EQ(ZevaDbDormer::open(dormer, id, KvDb::kForRead), Korv::eOk);
    JnDbDormerData data;
    read(dormer, data);
    printf("walls %d onTop %d shape %d nodes %d\n", dormer->wallIds().length(), (int)data.wallsOnTop(), (int)data.shape(), dormer->numNodes());
    for (int i = 0; i < dormer->wallIds().length(); ++i) printf(" wall %d null %d\n", i, (int)dormer->wallIds()[i].isNull());
    for (int i = 0; i < dormer->numNodes(); ++i) { KvGeMatrix3d m; (void)dormer->nodeMatrix(i, m); KvGePoint3d p = KvGePoint3d::kOrigin; p.transformBy(m); printf(" node %d %g %g %g\n", i, p.x, p.y, p.z);}
    printf(" first %g %g %g second %g %g %g dir %g %g loc z %g\n", data.firstPointTransf().x, data.firstPointTransf().y, data.firstPointTransf().z,
        data.secondPointTransf().x, data.secondPointTransf().y, data.secondPointTransf().z, data.wallsDirection().x, data.wallsDirection().y, dormer->location().z);
    dormer->close();
}
TEST_F(DormerWallTest, Diag2) {
    JnDbDormerData data;
    fillGable(data);
    ZevaDbDormer* dormer = nullptr;
    KvArray<KvDbObject*> objects;
    double ridge = 0, edge = 0, width = 0;
    ASSERT_EQ(manager.generateEntities(data, dormer, objects, ridge, edge, width), Korv::eOk);
    printf("objects %d preview %d\n", objects.length(), (int)ZevaDbDormer::isInPreview());
    for (int i = 0; i < objects.length(); ++i) printf(" %ls\n", objects[i]->isA()->name());
    for (auto& c : walls.script.calls) printf(" call %s\n", c.c_str());
}
