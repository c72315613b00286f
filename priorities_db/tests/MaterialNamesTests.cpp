// The correction of texture file names: the host's materials (diffuse, reflection, opacity and
// bump channels) and the "ZUP_MATERIAL" data of legacy render materials, by version and build.

#include <string>

#include "PrioritiesTestUtil.h"
#include "kvdb/KvDbMaterial.h"
#include "kvdb/resbuf.h"

namespace {
const std::wstring kOld = L"C:\\Tex\\doors & windows.wood doors.ash.jpg";
const std::wstring kNew = L"C:\\Tex\\doors - windows.wood doors.ash.jpg";

KvDbMaterialChannel fileChannel(const std::wstring& name, double value = 0) {
    KvDbMaterialChannel c;
    c.map.source = KvDbMaterialMap::kFile;
    c.map.texture.kind = KvDbMaterialTexture::kImageFile;
    c.map.texture.sourceFileName = name;
    c.value = value;
    return c;
}
} // namespace

struct MaterialNamesTest : PrioritiesTest {
    KvDbObjectId material;
    KvDbObjectId reference;
    void SetUp() override {
        PrioritiesTest::SetUp();
        ASSERT_EQ(KvDbMaterial::create(db.get(), L"Holz", material), Korv::eOk);
        KvDbMaterial* m = nullptr;
        ASSERT_EQ(kvdbOpenObject(m, material, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kDiffuse, fileChannel(kOld, 7)), Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kBump, fileChannel(L"C:\\TEX\\DOORS & WINDOWS.WOOD DOORS.ASH.JPG")),
                  Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kOpacity, fileChannel(L"C:\\A & B\\not listed & here.jpg", 40)),
                  Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kReflection, fileChannel(L"C:\\A & B\\" + kOld.substr(7))), Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kSpecular, fileChannel(kOld)), Korv::eOk);
        m->close();
        // A legacy render material: a reference of "RM_SDB" with two matching strings.
        KvDbRegAppTable* apps = nullptr;
        ASSERT_EQ(db->getRegAppTable(apps, KvDb::kForWrite), Korv::eOk);
        auto* app = new KvDbRegAppTableRecord;
        ASSERT_EQ(app->setName(L"ZUP_MATERIAL"), Korv::eOk);
        ASSERT_EQ(apps->add(app), Korv::eOk);
        app->close();
        apps->close();
        KvDbBlockTable* blocks = nullptr;
        ASSERT_EQ(db->getBlockTable(blocks, KvDb::kForWrite), Korv::eOk);
        auto* block = new KvDbBlockTableRecord;
        ASSERT_EQ(block->setName(L"RM_SDB"), Korv::eOk);
        KvDbObjectId blockId;
        ASSERT_EQ(blocks->add(blockId, block), Korv::eOk);
        block->close();
        blocks->close();
        auto* ref = new KvDbBlockReference(KvGePoint3d::kOrigin, blockId);
        resbuf* chain = kvutBuildList(1001, L"ZUP_MATERIAL", 1000, L"short", 1000, kOld.c_str(), 1000, kOld.c_str(), 0);
        ASSERT_EQ(ref->setXData(chain), Korv::eOk);
        kvutRelRb(chain);
        reference = add(ref);
    }
    KvDbMaterialChannel channel(KvDbMaterial::Channel which) {
        KvDbMaterial* m = nullptr;
        EXPECT_EQ(kvdbOpenObject(m, material, KvDb::kForRead), Korv::eOk);
        const KvDbMaterialChannel c = m->channel(which);
        m->close();
        return c;
    }
    std::vector<std::wstring> strings() {
        std::vector<std::wstring> out;
        KvDbBlockReference* ref = nullptr;
        EXPECT_EQ(kvdbOpenObject(ref, reference, KvDb::kForRead), Korv::eOk);
        resbuf* chain = ref->xData(L"ZUP_MATERIAL");
        ref->close();
        for (resbuf* rb = chain; rb != nullptr; rb = rb->rbnext)
            if (rb->restype == 1000) out.emplace_back(rb->resval.rstring);
        kvutRelRb(chain);
        return out;
    }
    bool corrected() { return channel(KvDbMaterial::kDiffuse).map.texture.sourceFileName == kNew; }
};

TEST_F(MaterialNamesTest, TheTableHoldsTheLibrarysNames) {
    const auto& names = ZevaDbAppPriorities::textureFileNames();
    ASSERT_EQ(names.size(), 118u);
    size_t shortest = 1000, longest = 0;
    for (const std::wstring& n : names) {
        shortest = std::min(shortest, n.size());
        longest = std::max(longest, n.size());
        EXPECT_NE(n.find(L" & "), std::wstring::npos) << kv::toUtf8(n);
    }
    EXPECT_EQ(shortest, 34u);
    EXPECT_EQ(longest, 85u);
}

TEST_F(MaterialNamesTest, Version47Build113IsCorrectedInItsChannelsAndLegacyData) {
    setMigratedHistory(47, {L"113"});
    app()->correctKorvMaterialsFileNames();
    const KvDbMaterialChannel diffuse = channel(KvDbMaterial::kDiffuse);
    EXPECT_EQ(diffuse.map.texture.sourceFileName, kNew);
    EXPECT_EQ(diffuse.value, 7.0) << "the colour stays";
    EXPECT_EQ(channel(KvDbMaterial::kBump).map.texture.sourceFileName, L"C:\\TEX\\DOORS - WINDOWS.WOOD DOORS.ASH.JPG");
    EXPECT_EQ(channel(KvDbMaterial::kOpacity).map.texture.sourceFileName, L"C:\\A & B\\not listed & here.jpg");
    EXPECT_EQ(channel(KvDbMaterial::kOpacity).value, 40.0);
    EXPECT_EQ(channel(KvDbMaterial::kReflection).map.texture.sourceFileName,
              L"C:\\A & B\\doors - windows.wood doors.ash.jpg")
        << "the folder keeps its \"&\"";
    EXPECT_EQ(channel(KvDbMaterial::kSpecular).map.texture.sourceFileName, kOld) << "not examined";
    EXPECT_EQ(strings(), (std::vector<std::wstring>{L"short", kNew, kOld})) << "only the first match";

    // Each run corrects at most one string of a reference; the materials are done.
    app()->correctKorvMaterialsFileNames();
    EXPECT_EQ(strings(), (std::vector<std::wstring>{L"short", kNew, kNew}));
    EXPECT_EQ(channel(KvDbMaterial::kDiffuse).map.texture.sourceFileName, kNew);
    app()->correctKorvMaterialsFileNames();
    EXPECT_EQ(strings(), (std::vector<std::wstring>{L"short", kNew, kNew})) << "nothing is left to correct";

    // Saved and read back, the material keeps its channels.
    saveAndReopen("materials.dwg");
    KvDbObjectId id;
    KvDbMaterial* m = nullptr;
    {
        KvDbDictionary* nod = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
        KvDbObject* obj = nullptr;
        ASSERT_EQ(nod->getAt(L"KORV_MATERIAL", obj, KvDb::kForRead), Korv::eOk);
        nod->close();
        ASSERT_EQ(KvDbDictionary::cast(obj)->getAt(L"Holz", id), Korv::eOk);
        obj->close();
    }
    ASSERT_EQ(kvdbOpenObject(m, id, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(m->channel(KvDbMaterial::kDiffuse) == diffuse);
    m->close();
}

TEST_F(MaterialNamesTest, TheVersionAndTheLastBuildAsTextDecide) {
    struct Case {
        short version;
        const wchar_t* build;
        bool corrects;
    };
    for (const Case& c : {Case{47, L"114", false}, Case{47, L"99", false}, Case{47, L"1000", true},
                          Case{48, L"10", false}, Case{46, L"900", true}}) {
        KvDbMaterial* m = nullptr;
        ASSERT_EQ(kvdbOpenObject(m, material, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(m->setChannel(KvDbMaterial::kDiffuse, fileChannel(kOld)), Korv::eOk);
        m->close();
        setMigratedHistory(c.version, {c.build});
        app()->correctKorvMaterialsFileNames();
        EXPECT_EQ(corrected(), c.corrects) << c.version << " " << kv::toUtf8(c.build);
    }
}

TEST_F(MaterialNamesTest, AMaterialThatRefusesTheWriteKeepsItsName) {
    setMigratedHistory(40, {L"1"});
    KvDbMaterial* held = nullptr;
    ASSERT_EQ(kvdbOpenObject(held, material, KvDb::kForWrite), Korv::eOk); // open elsewhere
    app()->correctKorvMaterialsFileNames();
    EXPECT_EQ(held->channel(KvDbMaterial::kDiffuse).map.texture.sourceFileName, kOld);
    held->close();
    EXPECT_EQ(strings()[1], kNew) << "the legacy data are corrected all the same";
}
