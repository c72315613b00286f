// Polygon meshes: the vertex grid survives the file, explode gives one face per
// cell (also across a closed direction), and a wrong grid changes nothing.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbPolygonMesh.h"

namespace {

// 3 rows of 2 vertices: row m at y = m, column n at x = n, z = m + n.
KvArray<KvGePoint3d> grid3x2() {
    KvArray<KvGePoint3d> v;
    for (int m = 0; m < 3; ++m)
        for (int n = 0; n < 2; ++n) v.append(KvGePoint3d(n, m, m + n));
    return v;
}

std::vector<std::vector<KvGePoint3d>> faces(const KvDbPolygonMesh& mesh) {
    std::vector<std::vector<KvGePoint3d>> out;
    KvArray<void*> parts;
    EXPECT_EQ(mesh.explode(parts), Korv::eOk);
    for (void* part : parts) {
        auto* face = static_cast<KvDbEntity*>(part);
        EXPECT_EQ(face->isA(), KvDbFace::desc());
        std::vector<KvGePoint3d> corners(4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(KvDbFace::cast(face)->getVertexAt(i, corners[i]), Korv::eOk);
        out.push_back(corners);
        delete face;
    }
    return out;
}

} // namespace

TEST(KvDbPolygonMesh, ExplodeGivesOneFacePerCellAlsoAcrossAClosedDirection) {
    KvDbPolygonMesh mesh(3, 2, grid3x2());
    ASSERT_EQ(mesh.mSize(), 3);
    auto open = faces(mesh);
    ASSERT_EQ(open.size(), 2u);
    // Corners (m, n), (m+1, n), (m+1, n+1), (m, n+1) of the second cell.
    EXPECT_TRUE(open[1][0].isEqualTo(KvGePoint3d(0, 1, 1)));
    EXPECT_TRUE(open[1][1].isEqualTo(KvGePoint3d(0, 2, 2)));
    EXPECT_TRUE(open[1][2].isEqualTo(KvGePoint3d(1, 2, 3)));
    EXPECT_TRUE(open[1][3].isEqualTo(KvGePoint3d(1, 1, 2)));

    ASSERT_EQ(mesh.setMClosed(true), Korv::eOk);
    auto closed = faces(mesh);
    ASSERT_EQ(closed.size(), 3u) << "the last row joins the first";
    EXPECT_TRUE(closed[2][1].isEqualTo(KvGePoint3d(0, 0, 0)));
    ASSERT_EQ(mesh.setNClosed(true), Korv::eOk);
    EXPECT_EQ(faces(mesh).size(), 6u);
}

TEST(KvDbPolygonMesh, AWrongGridIsRefusedAndTheGridSurvivesTheFile) {
    KvDbPolygonMesh mesh(3, 2, grid3x2());
    KvArray<KvGePoint3d> five = grid3x2();
    five.removeLast();
    KvArray<KvGePoint3d> row = grid3x2();
    row.setLogicalLength(2);
    KvArray<KvGePoint3d> nan = grid3x2();
    nan[3].x = std::nan("");
    const struct {
        int m, n;
        const KvArray<KvGePoint3d>& v;
    } refused[] = {{3, 2, five}, {1, 2, row}, {2, 1, row}, {3, 2, nan}};
    for (const auto& c : refused) {
        EXPECT_EQ(mesh.setVertices(c.m, c.n, c.v), Korv::eBadInput) << c.m << "x" << c.n;
        EXPECT_EQ(mesh.mSize(), 3);
        EXPECT_EQ(mesh.nSize(), 2);
    }
    KvGePoint3d p;
    EXPECT_EQ(mesh.getVertexAt(3, 0, p), Korv::eInvalidIndex);
    EXPECT_EQ(KvDbPolygonMesh(2, 2, grid3x2()).mSize(), 0) << "a wrong grid leaves a new mesh empty";

    TempDir dir;
    {
        KvDbDatabase db;
        auto* filed = new KvDbPolygonMesh(3, 2, grid3x2(), false, true);
        EXPECT_EQ(filed->setVertexAt(2, 1, KvGePoint3d(7, 8, 9)), Korv::eOk);
        addEntity(&db, filed);
        ASSERT_EQ(db.saveAs(dir.file("m.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("m.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectPointer<KvDbPolygonMesh> read(ms->entityIds()[0], KvDb::kForRead);
    ASSERT_TRUE(read.object());
    EXPECT_EQ(read->mSize(), 3);
    EXPECT_EQ(read->nSize(), 2);
    EXPECT_FALSE(read->isMClosed());
    EXPECT_TRUE(read->isNClosed());
    ASSERT_EQ(read->getVertexAt(2, 1, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(7, 8, 9)));
    ASSERT_EQ(read->getVertexAt(1, 0, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(0, 1, 1)));
}
