// Room-book surface materials of exported spaces: from the materials file once per
// name, from a catalogue drawing (also over a style of the same name), and names
// found in neither generated and reported.
#include <gtest/gtest.h>

#include "../src/export/JnDbExportManagerImp.h"
#include "QntTestUtil.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbExportManager.h"
#include "ZevaQuantitiesDb/ZevaDbAreaRoom.h"
#include "qelarch/QelDbRoomBookStyle.h"
#include "qelarch/QelDbSpace.h"
#include "qelproject/QelRoomBook.h"
#include "testkit/TempDir.h"

namespace {

struct ExportMaterialsTest : QntTest {
    testkit::DwgManagerDouble manager;
    void SetUp() override {
        QntTest::SetUp();
        setUpPlanDrawing();
        manager.currentDrawing = L"C:\\plans\\export_materials.dwg";
        // Material names resolve against the drawing's room-book styles, copies of its standard style.
        QelDict books = qelarch::roomBookStyleDictionary(db.get());
        ASSERT_EQ(books.openDictionary(), Korv::eOk);
    }
    JnDbExportManagerImp* imp() const { return static_cast<JnDbExportManagerImp*>(JnDbExportManager::instance()); }
    KvDbObjectId room(double x, const wchar_t* material) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(qnttest::boxProfile(x, 0, 4, 3));
        r->setRoomNumber(L"1");
        r->setSurfMaterialStyle(material);
        return add(r);
    }
    JnDbExportOptions options(uint32_t material, const std::wstring& catalog = L"") const {
        JnDbExportOptions o;
        o.material = material;
        o.catalog = catalog.c_str();
        o.nonAssociative = 1;
        o.display = 1;
        o.stampRoom = 1;
        o.stampGroup = 1;
        return o;
    }
    QelRbkExtendedDataSpace dataOf(KvDbObjectId space) const {
        QelRbkExtendedDataSpace data;
        KvDbObject* obj = nullptr;
        EXPECT_EQ(kvdbOpenObject(obj, space, KvDb::kForRead), Korv::eOk);
        if (obj == nullptr) return data;
        EXPECT_EQ(QelDbRbkStandardManager::instance()->getSpaceDataEx(obj, data), Korv::eOk);
        obj->close();
        return data;
    }
    std::wstring styleText(KvDbObjectId id) const {
        QelDbRbkSurfaceMaterialStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        if (style == nullptr) return L"";
        const std::wstring text = style->data().text;
        style->close();
        return text;
    }
};

TEST_F(ExportMaterialsTest, MaterialsFileFillsTheStyleOnceAndBothSpacesTakeIt) {
    room(0, L"Standard");
    room(5, L"Standard");
    JnDbExportOptions o = options(0);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&o), 0);
    const KvArray<KvDbObjectId> spaces = jnexport::objectsOf(QelDbSpace::desc());
    ASSERT_EQ(spaces.length(), 2);
    const QelRbkExtendedDataSpace a = dataOf(spaces[0]), b = dataOf(spaces[1]);
    EXPECT_EQ(a.mode, 1);
    EXPECT_EQ(a.surfaceMaterialStyle, b.surfaceMaterialStyle);
    QelDbRbkSurfaceMaterialStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, a.surfaceMaterialStyle, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->data().text, L"Standard");
    EXPECT_EQ(style->data().entries[QelRbkSurfaceMaterialStyleData::kWalls].inUse, 1);
    EXPECT_EQ(style->data().entries[QelRbkSurfaceMaterialStyleData::kWalls].materials.length(), 1);
    style->close();
    EXPECT_EQ(jnexport::generatedMaterials().count(L"Standard"), 1u);
}

TEST_F(ExportMaterialsTest, WithoutCatalogueAMissingStyleIsGeneratedAndReported) {
    room(0, L"Eiche");
    JnDbExportOptions o = options(1);
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&o), 0);
    EXPECT_EQ(jnexport::missingMaterials().count(L"Eiche"), 1u);
    const KvArray<KvDbObjectId> spaces = jnexport::objectsOf(QelDbSpace::desc());
    ASSERT_EQ(spaces.length(), 1);
    EXPECT_EQ(styleText(dataOf(spaces[0]).surfaceMaterialStyle), L"Eiche") << "generated from the standard";
    JnDbExportManager::instance()->showMissingMaterials(0);
    ASSERT_EQ(manager.messages.size(), 1u);
    EXPECT_EQ(manager.messages[0], qnttest::moduleText(5391));
}

TEST_F(ExportMaterialsTest, TheCatalogueStyleReplacesTheSettingsOfTheDrawingsStyle) {
    testkit::TempDir dir;
    {
        KvDbDatabase catalogue(true, true);
        ASSERT_EQ(QelDbRbkMaterialManager::instance()->setWorkingSurfaceMaterialStyle(L"Parkett", &catalogue),
                  Korv::eOk);
        QelDbRbkMaterialManager::instance()->getWorkingSurfaceMaterialStyleData()->text = L"from the catalogue";
        ASSERT_EQ(QelDbRbkMaterialManager::instance()->saveWorkingSurfaceMaterialStyle(), Korv::eOk);
        QelDbRbkMaterialManager::instance()->finishSurfaceMaterialCommand();
        ASSERT_EQ(catalogue.saveAs(dir.file("catalogue.dwg").c_str()), Korv::eOk);
    }
    ASSERT_EQ(QelDbRbkMaterialManager::instance()->setWorkingSurfaceMaterialStyle(L"Parkett", db.get()), Korv::eOk);
    QelDbRbkMaterialManager::instance()->getWorkingSurfaceMaterialStyleData()->text = L"of the drawing";
    ASSERT_EQ(QelDbRbkMaterialManager::instance()->saveWorkingSurfaceMaterialStyle(), Korv::eOk);
    const KvDbObjectId own = QelDbRbkMaterialManager::instance()->getWorkingSurfaceMaterialStyle();
    QelDbRbkMaterialManager::instance()->finishSurfaceMaterialCommand();
    room(0, L"Parkett");
    JnDbExportOptions o = options(1, dir.file("catalogue.dwg"));
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&o), 0);
    QelDictRbkSurfaceMaterialStyle dict(db.get());
    std::vector<std::wstring> names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(dict.getNameList(names, ids), Korv::eOk);
    EXPECT_EQ(names, std::vector<std::wstring>{L"Parkett"}) << "no temporary style stays";
    EXPECT_EQ(ids[0], own);
    EXPECT_EQ(styleText(own), L"from the catalogue");
    EXPECT_TRUE(jnexport::missingMaterials().empty());
    EXPECT_EQ(dataOf(jnexport::objectsOf(QelDbSpace::desc())[0]).surfaceMaterialStyle, own);

    // An unreadable catalogue counts as an empty path: the drawing's style is used.
    room(5, L"Parkett");
    JnDbExportOptions broken = options(1, L"C:\\nowhere\\catalogue.dwg");
    ASSERT_EQ(JnDbExportManager::instance()->exportAreas(&broken), 0);
    EXPECT_TRUE(jnexport::missingMaterials().empty());
}

TEST_F(ExportMaterialsTest, MaterialListsSkipEmptyParts) {
    KvArray<KvDbObjectId> ids;
    imp()->parseMaterialList(L"A,,B", ids);
    EXPECT_EQ(ids.length(), 2);
    imp()->parseMaterialList(L"", ids);
    EXPECT_EQ(ids.length(), 2);
}

} // namespace
