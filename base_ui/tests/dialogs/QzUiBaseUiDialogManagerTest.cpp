// The last material definition: remembered by name, a name no longer in the
// drawing (or none stored) gives the standard definition.
#include <gtest/gtest.h>

#include "FrameworkDialogFixture.h"
#include "ZevaBaseUi/QzUiBaseUiDialogManager.h"
#include "qelarch/QelDbMaterialDef.h"

namespace {

class BaseUiDialogManagerTest : public FrameworkDialogFixture {};

TEST_F(BaseUiDialogManagerTest, LastMaterialDefinitionByNameWithTheStandardAsFallback) {
    KvDbObjectId standard, oak;
    ASSERT_EQ(QelDbMaterialDef::create(mDb.get(), L"Standard", L"", standard), Korv::eOk);
    ASSERT_EQ(QelDbMaterialDef::create(mDb.get(), L"Eiche", L"", oak), Korv::eOk);
    QzUiBaseUiDialogManager& manager = QzUiBaseUiDialogManager::instance();
    KvDbObjectId id;
    ASSERT_TRUE(manager.getLastMaterialDefinition(id));
    EXPECT_EQ(id, standard) << "nothing stored";

    ASSERT_TRUE(manager.setLastMaterialDefinition(oak));
    EXPECT_EQ(stored(L"Material Definition", L"Style"), CString(L"Eiche"));
    ASSERT_TRUE(manager.getLastMaterialDefinition(id));
    EXPECT_EQ(id, oak);

    store(L"Material Definition", L"Style", L"Weggeworfen");
    ASSERT_TRUE(manager.getLastMaterialDefinition(id));
    EXPECT_EQ(id, standard) << "a name no longer in the drawing";
}

} // namespace
