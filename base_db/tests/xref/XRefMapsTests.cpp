// External-reference lists, object maps and their look-ups, built from real
// drawings attached to the working drawing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <memory>
#include <string>

#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "kvbase/strings.h"
#include "kvdb/kvdb.h"
#include "testkit/ModelSpace.h"
#include "testkit/TempDir.h"

namespace {

using testkit::addEntity;

KvDbObjectId addRef(KvDbDatabase* db, KvDbObjectId blk, const KvGePoint3d& at, double rotation = 0) {
    auto* r = new KvDbBlockReference(at, blk);
    EXPECT_EQ(r->setRotation(rotation), Korv::eOk);
    return addEntity(db, r);
}

KvGePoint3d carried(const KvGeMatrix3d& m, const KvGePoint3d& p) {
    KvGePoint3d q = p;
    q.transformBy(m);
    return q;
}

} // namespace

struct XRefMapsTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> host;
    testkit::TempDir folder{"zevaxref"};
    void SetUp() override {
        host.reset(new KvDbDatabase());
        host->setFilename(file("host.dwg").c_str());
        kvdbHostApplicationServices()->setWorkingDatabase(host.get());
    }
    void TearDown() override {
        ZevaDbApp::deleteObjFromXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        ZevaDbApp::deleteXRefsMap(ZevaDbApp::getCurDwgPathAndName());
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
        host.reset();
    }
    std::wstring file(const char* name) const { return folder.file(name); }
    /// A drawing with a line, optionally attaching another drawing at (100,0,0).
    void makeDrawing(const char* name, const char* attach = nullptr, KvDbHandle* refHandle = nullptr) {
        KvDbDatabase db(true, true);
        addEntity(&db, new KvDbLine({0, 0, 0}, {1, 0, 0}));
        if (attach) {
            KvDbObjectId blk;
            ASSERT_EQ(kvdbAttachXref(&db, file(attach).c_str(), L"INNER", blk), Korv::eOk);
            KvDbObjectId r = addRef(&db, blk, {100, 0, 0}, M_PI / 2);
            if (refHandle) *refHandle = r.handle();
        }
        ASSERT_EQ(db.saveAs(file(name).c_str()), Korv::eOk);
    }
    KvDbObjectId attach(const char* name, const wchar_t* block) {
        KvDbObjectId blk;
        EXPECT_EQ(kvdbAttachXref(host.get(), file(name).c_str(), block, blk), Korv::eOk);
        return blk;
    }
    static KvDbObjectId firstEntityOf(KvDbObjectId blk) {
        KvDbObjectPointer<KvDbBlockTableRecord> r(blk, KvDb::kForRead);
        KvDbObjectIdArray ids = r->entityIds();
        return ids.length() ? ids[0] : KvDbObjectId();
    }
};

TEST_F(XRefMapsTest, DrawingWithoutReferencesGivesEmptyMaps) {
    KvDbObjectId line = addEntity(host.get(), new KvDbLine({0, 0, 0}, {1, 1, 0}));
    ZevaDbApp::updateXRefsData();
    EXPECT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 0);
    EXPECT_TRUE(ZevaDbApp::getObjFromXRefsMap()->empty());
    EXPECT_TRUE(ZevaDbApp::getMatFor(line, KvDbHandle(), QzArray<KvDbHandle>()).isEqualTo(KvGeMatrix3d::kIdentity));
    EXPECT_TRUE(ZevaDbApp::getXRefIdFor(line, KvDbHandle(), QzArray<KvDbHandle>()).isNull());
}

TEST_F(XRefMapsTest, DrawingAttachedTwiceGivesOneGroupOfTwoRecords) {
    makeDrawing("B.dwg");
    KvDbObjectId blk = attach("B.dwg", L"B");
    KvDbObjectId r1 = addRef(host.get(), blk, {10, 0, 0});
    KvDbObjectId r2 = addRef(host.get(), blk, {0, 20, 0}, M_PI / 2);
    KvDbObjectId own = addEntity(host.get(), new KvDbLine({0, 0, 0}, {5, 0, 0}));
    ZevaDbApp::updateXRefsData();

    const QzArray<xref>& list = ZevaDbApp::getXRefsMap();
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list[0].defId, blk);
    EXPECT_EQ(list[1].defId, blk);
    EXPECT_EQ(list[0].refId, r1);
    EXPECT_EQ(list[1].refHandle, r2.handle());
    EXPECT_EQ(list[1].path.GetSize(), 0);

    KvDbObjectId line = firstEntityOf(blk);
    ASSERT_FALSE(line.isNull());
    const QzXRefObjMap* objs = ZevaDbApp::getObjFromXRefsMap();
    ASSERT_EQ(objs->count(line), 1u);
    EXPECT_EQ(objs->at(line).GetSize(), 2);

    QzArray<KvDbHandle> none;
    const KvGeMatrix3d& m2 = ZevaDbApp::getMatFor(line, r2.handle(), none);
    EXPECT_TRUE(carried(m2, {1, 0, 0}).isEqualTo(KvGePoint3d(0, 21, 0)));
    EXPECT_TRUE(carried(ZevaDbApp::getMatFor(QzDbObjectId(line, r1.handle(), none)), {1, 0, 0})
                    .isEqualTo(KvGePoint3d(11, 0, 0)));
    EXPECT_EQ(ZevaDbApp::getXRefIdFor(line, r2.handle(), none), r2);
    EXPECT_EQ(ZevaDbApp::getXRefDefIdFor(line, r1.handle(), none), blk);
    // A handle that matches no record: no match when there are several.
    EXPECT_TRUE(ZevaDbApp::getXRefIdFor(line, KvDbHandle(0x7777), none).isNull());
    // An object of the working drawing never matches.
    EXPECT_TRUE(ZevaDbApp::getMatFor(own, r1.handle(), none).isEqualTo(KvGeMatrix3d::kIdentity));
    EXPECT_TRUE(ZevaDbApp::getXRefDefIdFor(own, r1.handle(), none).isNull());
}

TEST_F(XRefMapsTest, TwoLevelsComposeTransformsAndPaths) {
    KvDbHandle innerHandle;
    makeDrawing("C.dwg");
    makeDrawing("B.dwg", "C.dwg", &innerHandle); // C at (100,0,0) turned 90 degrees inside B
    KvDbObjectId blk = attach("B.dwg", L"B");
    KvDbObjectId r1 = addRef(host.get(), blk, {10, 0, 0});
    ZevaDbApp::updateXRefsData();

    const QzArray<xref>& list = ZevaDbApp::getXRefsMap();
    ASSERT_EQ(list.GetSize(), 2);
    const xref& inner = list[1];
    EXPECT_EQ(inner.refHandle, innerHandle);
    ASSERT_EQ(inner.path.GetSize(), 1);
    EXPECT_EQ(inner.path[0], r1.handle());
    EXPECT_TRUE(inner.mat.isEqualTo(list[0].mat * inner.ownMat));
    // (1,0,0) of C: turned into (0,1,0), moved to (100,1,0) in B, then to (110,1,0).
    EXPECT_TRUE(carried(inner.mat, {1, 0, 0}).isEqualTo(KvGePoint3d(110, 1, 0)));

    // C's line is seen through exactly one record: that record answers whatever is passed.
    KvDbObjectId cLine = firstEntityOf(inner.defId);
    ASSERT_FALSE(cLine.isNull());
    QzArray<KvDbHandle> wrong;
    wrong.Add(KvDbHandle(0x999));
    EXPECT_TRUE(
        carried(ZevaDbApp::getMatFor(cLine, KvDbHandle(0x1), wrong), {1, 0, 0}).isEqualTo(KvGePoint3d(110, 1, 0)));
    EXPECT_EQ(ZevaDbApp::getXRefIdFor(cLine, innerHandle, wrong), inner.refId);
}

TEST_F(XRefMapsTest, UnloadedContributesNothingUnresolvedOnlyItsRecord) {
    makeDrawing("B.dwg");
    KvDbObjectId loaded = attach("B.dwg", L"B");
    addRef(host.get(), loaded, {0, 0, 0});
    KvDbObjectId unloaded = attach("B.dwg", L"B2");
    addRef(host.get(), unloaded, {0, 0, 0});
    KvDbObjectIdArray ids;
    ids.append(unloaded);
    ASSERT_EQ(kvdbUnloadXrefs(host.get(), ids), Korv::eOk);
    KvDbObjectId missing = attach("nowhere.dwg", L"M");
    KvDbObjectId rm = addRef(host.get(), missing, {0, 0, 0});
    ZevaDbApp::updateXRefsData();

    const QzArray<xref>& list = ZevaDbApp::getXRefsMap();
    ASSERT_EQ(list.GetSize(), 2) << "the unloaded reference is not listed";
    EXPECT_EQ(list[0].defId, loaded);
    EXPECT_EQ(list[1].refId, rm);
    const QzXRefObjMap* objs = ZevaDbApp::getObjFromXRefsMap();
    EXPECT_EQ(objs->size(), 1u) << "only the loaded drawing's line";
    for (const auto& e : *objs) EXPECT_EQ(e.first.database(), firstEntityOf(loaded).database());
}

// Several records for one object: the one whose path matches element by
// element is found, never one whose path merely holds the same handles.
TEST_F(XRefMapsTest, LookUpMatchesPathsElementByElement) {
    makeDrawing("B.dwg");
    KvDbObjectId blk = attach("B.dwg", L"B");
    addRef(host.get(), blk, {0, 0, 0});
    KvDbObjectId line = firstEntityOf(blk);
    std::wstring key(ZevaDbApp::getCurDwgPathAndName().GetString());

    QzArray<xref>& list = ZevaDbApp::mXRefsMapPerDwg[key];
    list.RemoveAll();
    const KvDbHandle a(0x21), b(0x22), ref(0x30);
    QzArray<KvDbHandle> paths[4];
    paths[0].Add(a);
    paths[0].Add(b);
    paths[1].Add(b);
    paths[1].Add(a);
    paths[2].Add(a);
    paths[2].Add(a);
    paths[3].Add(a);
    paths[3].Add(b);
    paths[3].Add(b);
    for (int i = 0; i < 4; ++i) {
        xref r;
        r.refHandle = ref;
        r.refId = KvDbObjectId();
        r.mat.setTranslation(KvGeVector3d(double(i + 1), 0, 0));
        r.path.Copy(paths[i]);
        list.Add(r);
    }
    QzXRefObjMap& objs = ZevaDbApp::mXRefObjPerDwgMap[key];
    objs.clear();
    for (int i = 0; i < 4; ++i) objs[line].Add(&list[i]);

    struct Case {
        QzArray<KvDbHandle> path;
        double expectX;
    };
    QzArray<KvDbHandle> ba, aa, ab, abb, bb;
    ba.Add(b);
    ba.Add(a);
    aa.Add(a);
    aa.Add(a);
    ab.Add(a);
    ab.Add(b);
    abb.Add(a);
    abb.Add(b);
    abb.Add(b);
    bb.Add(b);
    bb.Add(b);
    Case cases[] = {{ab, 1}, {ba, 2}, {aa, 3}, {abb, 4}, {bb, 0}};
    for (const Case& c : cases) {
        const KvGeMatrix3d& m = ZevaDbApp::getMatFor(QzDbObjectId(line, ref, c.path));
        EXPECT_DOUBLE_EQ(m(0, 3), c.expectX) << "path of " << c.path.GetSize() << " handles";
    }
}

TEST_F(XRefMapsTest, HandOverOnceDropsAndCaseSensitiveKeys) {
    makeDrawing("B.dwg");
    KvDbObjectId blk = attach("B.dwg", L"B");
    addRef(host.get(), blk, {0, 0, 0});
    ZevaDbApp::updateXRefsData();
    ASSERT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 1);

    // Another key differing only in case is another drawing.
    CString key = ZevaDbApp::getCurDwgPathAndName();
    std::wstring upper(key.GetString());
    for (wchar_t& ch : upper) ch = static_cast<wchar_t>(towupper(ch));
    ASSERT_NE(upper, std::wstring(key.GetString()));
    host->setFilename(upper.c_str());
    EXPECT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 0);
    host->setFilename(key.GetString());
    EXPECT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 1);

    ZevaDbApp::deleteObjFromXRefsMap(key);
    ZevaDbApp::deleteXRefsMap(key);
    EXPECT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 0);
    EXPECT_TRUE(ZevaDbApp::getObjFromXRefsMap()->empty());
    ZevaDbApp::updateXRefsData();
    EXPECT_EQ(ZevaDbApp::getXRefsMap().GetSize(), 1);

    std::map<KvDbObjectId, xrefIds> m;
    xrefIds v;
    v.id = firstEntityOf(blk);
    m[host->modelSpaceId()] = v;
    ZevaDbApp::setIdToTempIdMap(m);
    EXPECT_EQ(ZevaDbApp::getIdToTempIdMap().size(), 1u);
    EXPECT_EQ(ZevaDbApp::getIdToTempIdMap().size(), 0u);
}
