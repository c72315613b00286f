// The material display manager and material definitions: the material
// settings of a definition's own level written into its override, the
// separate base manager, saving and reading definitions by name, and preview
// blocks whose anonymous definitions all go again (never a user's material).
#include <gtest/gtest.h>

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbMaterialDisplayManager.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbOtherData.h"
#include "kvdb/kvdb.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

QzDbDispPropsManager& base() { return QzDbMaterialDisplayManager::baseInstance(); }

struct MaterialDisplayTest : ::testing::Test {
    std::unique_ptr<KvDbDatabase> db{new KvDbDatabase()};
    void SetUp() override {
        ASSERT_EQ(QelDispRepManager::ensureDefaultDisplaySystem(db.get()), Korv::eOk);
        kvdbHostApplicationServices()->setWorkingDatabase(db.get());
        base().createDisplayPropsTree();
        QzDbDispPropsManager::instance().createDisplayPropsTree();
    }
    void TearDown() override {
        base().createDisplayPropsTree();
        kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    KvDbObjectId material(const wchar_t* name) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbMaterialDef::create(db.get(), name, L"", id), Korv::eOk);
        return id;
    }
    // Names of the material definitions starting with "*" (the anonymous ones).
    int anonymousDefinitions() {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        EXPECT_EQ(
            QelDict(QelDbMaterialDef::dictionaryName(), QelDbMaterialDef::desc(), db.get()).getNameList(names, ids),
            Korv::eOk);
        int n = 0;
        for (const std::wstring& s : names)
            if (!s.empty() && s[0] == L'*') ++n;
        return n;
    }
};

// The material representation goes by the host's standard name of its (model) view.
CString materialView() { return CString(qeldisplay::kStandardModelName); }


TEST_F(MaterialDisplayTest, TheDefinitionsOwnLevelWritesSidesMaterialsAndSwitches) {
    const KvDbObjectId brick = material(L"Ziegel"), render = material(L"Render");
    ASSERT_EQ(QzDbMaterialDisplayManager::instance().readMaterialDefs(), Korv::eOk);
    EXPECT_TRUE(QzDbDispPropsManager::instance().getObjForData(false).GetSize() == 0)
        << "the main manager is untouched";
    ASSERT_NE(base().getCurrentContent(QelDbMaterialDef::desc(), true), nullptr);
    EXPECT_TRUE(QzDbMaterialDisplayManager::instance().attachMaterialData(materialView()));
    EXPECT_FALSE(QzDbMaterialDisplayManager::instance().attachMaterialData(L"NoSuchView"));
    EXPECT_FALSE(QzDbMaterialDisplayManager::instance().attachMaterialData(nullptr));
    QzDbPropsData* level = nullptr;
    base().getSourceDispProps(materialView(), QzDispPropSourceData::kStyle, level, true);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->hasOtherData());
    std::unique_ptr<QzDbAbstractOtherData> copy(level->otherData());
    auto* other = dynamic_cast<QzDbDispPropsMaterialOther*>(copy.get());
    ASSERT_NE(other, nullptr);
    other->setTop(true);
    other->setFront(true);
    other->setMaterialId(render);
    other->setDisplayHidden(true);
    level->setOtherData(*other);
    ASSERT_TRUE(base().saveCurrentContent());
    KvDbObject* def = nullptr;
    ASSERT_EQ(kvdbOpenObject(def, brick, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(QzDbMaterialDisplayManager::instance().applyToMaterialDef(def), Korv::eOk);
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(qeldisplay::numDispPropsOverrides(def), 1);
    QelDbDispPropsMaterial* props = nullptr;
    ASSERT_EQ(kvdbOpenObject(props, qeldisplay::dispPropsOverrideAt(def, 0)->dispPropsId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(props->sideMask(), QelDbDispPropsMaterial::kTop | QelDbDispPropsMaterial::kFront);
    EXPECT_EQ(props->materialId(), render);
    EXPECT_TRUE(props->displayHidden());
    EXPECT_FALSE(props->mergeCommon());
    props->close();
    def->close();
}

TEST_F(MaterialDisplayTest, DefinitionsAreSavedAndReadByName) {
    QzDbMaterialDefInfo info;
    info.name = L"Beton";
    info.description = L"C25/30";
    ASSERT_TRUE(QzDbMaterialManager::instance().saveMaterialDef(info));
    info.description = L"C30/37";
    ASSERT_TRUE(QzDbMaterialManager::instance().saveMaterialDef(info)) << "an existing name updates";
    QzDbMaterialDefInfo read;
    read.name = L"[1]Beton";
    ASSERT_TRUE(QzDbMaterialManager::instance().readMaterialDef(read));
    EXPECT_EQ(read.name, CString(L"Beton"));
    EXPECT_EQ(read.description, CString(L"C30/37"));
    QzDbMaterialDefInfo bad;
    bad.name = L"[1]";
    EXPECT_FALSE(QzDbMaterialManager::instance().readMaterialDef(bad)) << "an empty rest is not found";
    bad.name = L"";
    EXPECT_FALSE(QzDbMaterialManager::instance().saveMaterialDef(bad));
    EXPECT_EQ(QzDbMaterialManager::instance().setMaterialDefData(nullptr, info), Korv::eBadInput);
}

TEST_F(MaterialDisplayTest, PreviewsLeaveNoAnonymousDefinitionAndNeverTakeAUsersMaterial) {
    const KvDbObjectId users = material(L"Eiche"), render = material(L"RenderHolz");
    QzDbMaterialManager& manager = QzDbMaterialManager::instance();
    ASSERT_EQ(manager.createPreviewBlock(L"tempMatBlock", render), Korv::eOk);
    ASSERT_EQ(manager.createPreviewBlock(L"tempOldMatBlock", render), Korv::eOk);
    EXPECT_EQ(manager.createPreviewBlock(L"tempMatBlock", render), Korv::eNullPointer);
    EXPECT_EQ(manager.createPreviewBlock(L"", render), Korv::eBadInput);
    EXPECT_EQ(anonymousDefinitions(), 2);
    // The second preview's style is pointed at the user's material: removing it must not erase that.
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(db->getBlockTable(table, KvDb::kForRead), Korv::eOk);
    KvDbObjectId oldBlock;
    ASSERT_EQ(table->getAt(L"tempOldMatBlock", oldBlock), Korv::eOk);
    table->close();
    ASSERT_EQ(manager.removePreviewBlock(L"tempMatBlock"), Korv::eOk);
    EXPECT_EQ(anonymousDefinitions(), 0) << "both anonymous definitions go with the first removal";
    KvDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(kvdbOpenObject(block, oldBlock, KvDb::kForRead), Korv::eOk);
    KvDbBlockTableRecordIterator* it = nullptr;
    ASSERT_EQ(block->newIterator(it), Korv::eOk);
    KvDbEntity* e = nullptr;
    ASSERT_EQ(it->getEntity(e, KvDb::kForRead), Korv::eOk);
    delete it;
    block->close();
    QelDbStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, QelDbGeo::cast(e)->styleId(), KvDb::kForWrite), Korv::eOk);
    e->close();
    KvArray<int> indices;
    QelRmCStringArray names;
    KvDbObjectIdArray ids;
    ASSERT_EQ(style->getMaterialComponents(indices, names, ids), Korv::eOk);
    for (int i = 0; i < ids.length(); ++i) ids[i] = users;
    ASSERT_EQ(style->setMaterialComponents(indices, ids), Korv::eOk);
    style->close();
    ASSERT_EQ(manager.removePreviewBlock(L"tempOldMatBlock"), Korv::eOk);
    EXPECT_FALSE(users.isErased()) << "a user's material is never a preview's";
    EXPECT_TRUE(oldBlock.isErased());
    EXPECT_EQ(manager.removePreviewBlock(L""), Korv::eBadInput);
}

} // namespace
