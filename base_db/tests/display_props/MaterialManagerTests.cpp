// The material manager: style materials with object overrides, material texts,
// material data in both directions.
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbOverride.h"

namespace {
QzDbMaterialManager& materials() { return QzDbMaterialManager::instance(); }
} // namespace

struct MaterialTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    KvDbObjectId styleId, wallId;
    KvDbObjectId material(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbMaterialDef::create(db.get(), name, L"", id), Korv::eOk);
        return id;
    }
    void SetUp() override {
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), L"Aussenwand", styleId), Korv::eOk);
        KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForWrite);
        style->addComponent(L"Tragend", material(L"Mauerwerk"));
        style->addComponent(L"Waerme", material(L"Daemmung"));
        style->addComponent(L"Aussen", material(L"Putz"));
        material(L"Dämmung");
        auto* wall = new QelDbWall();
        ASSERT_EQ(wall->set({0, 0, 0}, {4, 0, 0}, 0.3, 2.5), Korv::eOk);
        ASSERT_EQ(wall->setStyleId(styleId), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(wallId, wall), Korv::eOk);
        wall->close();
        ms->close();
    }
    void TearDown() override { kvdbHostApplicationServices()->setWorkingDatabase(nullptr); }
};

TEST_F(MaterialTest, ObjectOverridesOverTheStyle) {
    {
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
        KvArray<int> idx;
        idx.append(2);
        KvArray<KvDbObjectId> ids;
        QelRmCStringArray names;
        names.append(L"Dämmung");
        ASSERT_EQ(materials().getMaterialIds(db.get(), names, ids), Korv::eOk);
        ASSERT_EQ(materials().setMaterialOverrides(wall.object(), idx, ids), Korv::eOk);
    }
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
    QelRmCStringArray names, mats;
    ASSERT_EQ(materials().getStyleMaterials(wall.object(), style.object(), names, mats), Korv::eOk);
    ASSERT_EQ(mats.GetSize(), 3);
    EXPECT_EQ(mats[0], CString(L"Mauerwerk"));
    EXPECT_EQ(mats[1], CString(L"Dämmung"));
    EXPECT_EQ(mats[2], CString(L"Putz"));
    QzDbMaterialData data;
    ASSERT_EQ(materials().getMaterialData(wall.object(), style.object(), data), Korv::eOk);
    ASSERT_EQ(data.sources.GetSize(), 3);
    EXPECT_EQ(data.sources[0], QzDbMaterialCompData::kStyle);
    EXPECT_EQ(data.sources[1], QzDbMaterialCompData::kObject);
    EXPECT_EQ(data.sources[2], QzDbMaterialCompData::kStyle);
    CString text;
    ASSERT_EQ(materials().getMaterialText(wall.object(), style.object(), text, true), Korv::eOk);
    EXPECT_EQ(text, CString(L"Tragend: Mauerwerk\nWaerme: Dämmung\nAussen: Putz"));
    EXPECT_EQ(materials().getStyleMaterials(nullptr, style.object(), names, mats), Korv::eBadInput);
    EXPECT_EQ(materials().getMaterialData(nullptr, nullptr, data), Korv::eBadInput);
}

// A name already contained in the text is not appended again.
TEST_F(MaterialTest, MaterialTextWithoutNames) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        const wchar_t* text;
    } cases[] = {
        {L"Beton", L"Stahlbeton", L"BetonStahlbeton"}, {L"Stahlbeton", L"Beton", L"Stahlbeton"}, {L"A", L"A", L"A"}};
    int n = 0;
    for (const Case& c : cases) {
        KvDbObjectId sid;
        std::wstring name = L"S" + std::to_wstring(n++);
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbWallStyle::desc(), name.c_str(), sid), Korv::eOk);
        KvDbObjectPointer<QelDbStyle> style(sid, KvDb::kForWrite);
        for (const wchar_t* m : {c.first, c.second}) {
            KvArray<KvDbObjectId> ids;
            QelRmCStringArray names;
            names.append(m);
            ASSERT_EQ(materials().getMaterialIds(db.get(), names, ids), Korv::eOk);
            style->addComponent(L"C", ids[0].isNull() ? material(m) : ids[0]);
        }
        KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
        CString text(L"old");
        ASSERT_EQ(materials().getMaterialText(wall.object(), style.object(), text, false), Korv::eOk);
        EXPECT_EQ(text, CString(c.text));
    }
}

TEST_F(MaterialTest, WritingMaterialDataBack) {
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForWrite);
    KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForWrite);
    QzDbMaterialData data;
    ASSERT_EQ(materials().getMaterialData(wall.object(), style.object(), data), Korv::eOk);
    data.materialNames[0] = L"Putz";
    data.sources[0] = QzDbMaterialCompData::kObject;
    data.materialNames[2] = L"Mauerwerk";
    data.materialNames[1] = L"NoSuchMaterial";
    ASSERT_EQ(materials().setMaterialData(wall.object(), style.object(), data), Korv::eOk);
    QzDbMaterialData back;
    ASSERT_EQ(materials().getMaterialData(wall.object(), style.object(), back), Korv::eOk);
    EXPECT_EQ(back.materialNames[0], CString(L"Putz"));
    EXPECT_EQ(back.sources[0], QzDbMaterialCompData::kObject);
    EXPECT_EQ(back.materialNames[1], CString(L"Daemmung")) << "a missing name is skipped";
    EXPECT_EQ(back.materialNames[2], CString(L"Mauerwerk"));
    EXPECT_EQ(back.sources[2], QzDbMaterialCompData::kStyle);
    // The page's object-level choice survives reading the style alone.
    QzDbMaterialData page;
    ASSERT_EQ(materials().getMaterialData(nullptr, style.object(), page), Korv::eOk);
    page.materialNames[1] = L"Mine";
    page.sources[1] = QzDbMaterialCompData::kObject;
    ASSERT_EQ(materials().getMaterialData(nullptr, style.object(), page), Korv::eOk);
    EXPECT_EQ(page.materialNames[1], CString(L"Mine"));
    EXPECT_EQ(page.sources[1], QzDbMaterialCompData::kObject);
    wall->close();
    KvDbObjectPointer<QelDbWall> readOnly(wallId, KvDb::kForRead);
    EXPECT_EQ(materials().setMaterialData(readOnly.object(), nullptr, data), Korv::eNeedsWriteOpen);
}

TEST(MaterialData, ComponentsMoveOnlyWithinAllArrays) {
    QzDbMaterialData d;
    d.compNames.append(L"A");
    d.materialNames.append(L"M");
    d.compIndices.append(4);
    QzDbMaterialCompData c;
    d.getComponent(0, c);
    EXPECT_TRUE(c.compName.IsEmpty()) << "sources shorter than the others";
    d.sources.Add(QzDbMaterialCompData::kStyle);
    d.getComponent(0, c);
    EXPECT_EQ(c.compIndex, 4);
    d.sourceEditable = false;
    d.clear();
    EXPECT_TRUE(d.sourceEditable);
    EXPECT_EQ(d.length(), 0);
}

// A wall style with components lists them, one entry each; a component without its own
// material takes the style's material component of its name; without components the
// material components answer.
TEST_F(MaterialTest, ComponentMaterialsFollowTheStylesComponents) {
    KvDbObjectPointer<QelDbWall> wall(wallId, KvDb::kForRead);
    QelRmCStringArray names, mats;
    {
        KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
        ASSERT_EQ(materials().getComponentMaterials(wall.object(), style.object(), names, mats), Korv::eOk);
        ASSERT_EQ(names.GetSize(), 3) << "no geometric components: the material components";
        EXPECT_EQ(mats[2], CString(L"Putz"));
        EXPECT_EQ(materials().getComponentMaterials(wall.object(), nullptr, names, mats), Korv::eBadInput);
        EXPECT_EQ(names.GetSize(), 0);
    }
    {
        KvDbObjectPointer<QelDbWallStyle> style(styleId, KvDb::kForWrite);
        ASSERT_EQ(style->setWallComponents({{L"Tragend", 0.175, -0.12, 0, L""}, {L"Neu", 0.065, 0.055, 0, L"Klinker"}}),
                  Korv::eOk);
    }
    KvDbObjectPointer<QelDbStyle> style(styleId, KvDb::kForRead);
    ASSERT_EQ(materials().getComponentMaterials(wall.object(), style.object(), names, mats), Korv::eOk);
    ASSERT_EQ(names.GetSize(), 2);
    ASSERT_EQ(mats.GetSize(), 2);
    EXPECT_EQ(names[1], CString(L"Neu"));
    EXPECT_EQ(mats[0], CString(L"Mauerwerk")) << "from the material component of the same name";
    EXPECT_EQ(mats[1], CString(L"Klinker"));
    CString text;
    ASSERT_EQ(materials().getMaterialText(wall.object(), style.object(), text, true), Korv::eOk);
    EXPECT_EQ(text, CString(L"Tragend: Mauerwerk\nNeu: Klinker"));
}
