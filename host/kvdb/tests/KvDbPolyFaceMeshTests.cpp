// Poly-face meshes: a wrong face list changes nothing, explode gives one face per face (a
// triangle repeats its third corner), and the mesh survives the file.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbPolyFaceMesh.h"

namespace {

// A unit square at z 1 and a triangle over its right edge to (2, 0.5, 2).
KvArray<KvGePoint3d> fiveVertices() {
    KvArray<KvGePoint3d> v;
    for (const KvGePoint3d& p : {KvGePoint3d(0, 0, 1), KvGePoint3d(1, 0, 1), KvGePoint3d(1, 1, 1), KvGePoint3d(0, 1, 1),
                                 KvGePoint3d(2, 0.5, 2)})
        v.append(p);
    return v;
}
KvArray<int> corners(std::initializer_list<int> numbers) {
    KvArray<int> c;
    for (int n : numbers) c.append(n);
    return c;
}

TEST(KvDbPolyFaceMesh, AWrongFaceListIsRefusedAndExplodeGivesOneFacePerFace) {
    KvDbPolyFaceMesh mesh(fiveVertices(), corners({1, 2, 3, 4, 2, 5, 3, 0}));
    ASSERT_EQ(mesh.numFaces(), 2);
    for (const KvArray<int>& wrong :
         {corners({1, 2, 3}), corners({1, 2, 6, 0}), corners({1, 0, 3, 4}), corners({1, 2, 3, -1})}) {
        EXPECT_EQ(mesh.setMesh(fiveVertices(), wrong), Korv::eBadInput) << wrong.length();
        EXPECT_EQ(mesh.numFaces(), 2);
        EXPECT_EQ(mesh.numVertices(), 5);
    }
    KvArray<void*> parts;
    ASSERT_EQ(mesh.explode(parts), Korv::eOk);
    ASSERT_EQ(parts.length(), 2);
    std::unique_ptr<KvDbFace> square(static_cast<KvDbFace*>(parts[0]));
    std::unique_ptr<KvDbFace> triangle(static_cast<KvDbFace*>(parts[1]));
    KvGePoint3d p;
    ASSERT_EQ(square->getVertexAt(2, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(1, 1, 1)));
    ASSERT_EQ(triangle->getVertexAt(1, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(2, 0.5, 2)));
    ASSERT_EQ(triangle->getVertexAt(3, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(1, 1, 1))) << "the third corner again";
    EXPECT_EQ(mesh.getVertexAt(5, p), Korv::eInvalidIndex);
}

TEST(KvDbPolyFaceMesh, TheMeshSurvivesTheFile) {
    TempDir dir;
    {
        KvDbDatabase db;
        auto* filed = new KvDbPolyFaceMesh(fiveVertices(), corners({1, 2, 3, 4, 2, 5, 3, 0}));
        EXPECT_EQ(filed->setVertexAt(4, KvGePoint3d(3, 0.5, 2)), Korv::eOk);
        addEntity(&db, filed);
        ASSERT_EQ(db.saveAs(dir.file("f.kvd").c_str()), Korv::eOk);
    }
    KvDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(dir.file("f.kvd").c_str()), Korv::eOk);
    KvDbObjectPointer<KvDbBlockTableRecord> ms(back.modelSpaceId(), KvDb::kForRead);
    KvDbObjectPointer<KvDbPolyFaceMesh> read(ms->entityIds()[0], KvDb::kForRead);
    ASSERT_TRUE(read.object());
    ASSERT_EQ(read->numVertices(), 5);
    KvGePoint3d p;
    ASSERT_EQ(read->getVertexAt(4, p), Korv::eOk);
    EXPECT_TRUE(p.isEqualTo(KvGePoint3d(3, 0.5, 2)));
    std::array<int, 4> face{};
    ASSERT_EQ(read->getFaceAt(1, face), Korv::eOk);
    EXPECT_EQ(face, (std::array<int, 4>{2, 5, 3, 0}));
}

} // namespace
