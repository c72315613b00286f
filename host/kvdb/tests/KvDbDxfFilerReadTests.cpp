// The DXF filer read in order: subclass markers, items, stepping back once, and
// the items that filers other than file filers keep for a reader.
#include <gtest/gtest.h>

#include "kvdb/KvDbDxfFiler.h"

TEST(DxfFilerRead, ItemsInOrderWithOneStepBack) {
    KvDbDxfFiler f(nullptr);
    f.mutableItems() = {{100, L"Outer"}, {170, L"3"}, {100, L"Inner"}};
    EXPECT_FALSE(f.atSubclassData(L"Inner")) << "only the marker at the read position counts";
    EXPECT_TRUE(f.atSubclassData(L"Outer"));
    KvDbDxfFiler::Item item;
    ASSERT_EQ(f.readItem(item), Korv::eOk);
    EXPECT_EQ(item.first, 170);
    f.pushBackItem();
    f.pushBackItem();  // once only
    EXPECT_EQ(f.readPosition(), 1u);
    ASSERT_EQ(f.readItem(item), Korv::eOk);
    EXPECT_TRUE(f.atSubclassData(L"Inner"));
    f.pushBackItem();  // a marker taken by atSubclassData is not stepped back over
    EXPECT_EQ(f.readPosition(), 3u);
    EXPECT_EQ(f.readItem(item), Korv::eEndOfFile);
    EXPECT_EQ(f.filerStatus(), Korv::eOk) << "the end of the items is no fault";
}

TEST(DxfFilerRead, FilerKindsAndErrors) {
    KvDbDxfFiler file(nullptr);
    EXPECT_EQ(file.filerType(), KvDb::kFileFiler);
    EXPECT_FALSE(file.isModifyingExistingObject());
    file.writeInt(170, 2);
    EXPECT_TRUE(file.items().empty()) << "a file filer writes text only";
    KvDbDxfFiler bag(nullptr);
    bag.setFilerType(KvDb::kBagFiler);
    bag.writeSubclass(L"Thing");
    ASSERT_EQ(bag.items().size(), 1u);
    EXPECT_EQ(bag.items()[0].second, L"Thing");
    bag.setError(Korv::eWrongDatabase, L"refused");
    bag.setError(Korv::eBadInput, L"second");
    EXPECT_EQ(bag.filerStatus(), Korv::eWrongDatabase);
    EXPECT_EQ(bag.errorMessage(), L"refused");
}
