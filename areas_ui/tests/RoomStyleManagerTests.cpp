// The style data of area rooms by name: a new name makes the style, an existing
// one is rewritten, an empty or unknown name changes nothing.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreaRoomStyleManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

class RoomStyleManagerTest : public areastest::AreasHostTest {};

JnDbAreaRoomStyleData styleData(const wchar_t* name, const wchar_t* description, const wchar_t* attribute) {
    JnDbAreaRoomStyleData data;
    data.name = name;
    data.description = description;
    JnDbAreaRoomData::FreeAttr a;
    a.name = attribute;
    a.value = L"x";
    a.kind = 1;
    data.freeAttributes.Add(a);
    return data;
}

TEST_F(RoomStyleManagerTest, WritingANewNameMakesTheStyleAndAnExistingOneIsRewritten) {
    JnUiAreaRoomStyleManager& manager = JnUiAreaRoomStyleManager::instance();
    ZevaDictAreaRoomStyle dict(db);
    EXPECT_FALSE(dict.has(L"Büro"));
    ASSERT_TRUE(manager.setStyleData(styleData(L"Büro", L"Büroräume", L"Boden")));
    EXPECT_TRUE(dict.has(L"Büro"));
    ZevaDbAreaRoomStyle* style = nullptr;
    ASSERT_EQ(kvdbOpenObject(style, dict.getAt(L"Büro"), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->description(), L"Büroräume") << "the dictionary description";
    style->close();

    JnDbAreaRoomStyleData read;
    read.name = L"Büro";
    ASSERT_TRUE(manager.getStyleData(read));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Büroräume");
    ASSERT_EQ(read.freeAttributes.GetSize(), 1);
    EXPECT_EQ(std::wstring(read.freeAttributes[0].name.GetString()), L"Boden");

    ASSERT_TRUE(manager.setStyleData(styleData(L"Büro", L"Einzelbüro", L"Decke")));
    ASSERT_TRUE(manager.getStyleData(read));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Einzelbüro");
    ASSERT_EQ(read.freeAttributes.GetSize(), 1);
    EXPECT_EQ(std::wstring(read.freeAttributes[0].name.GetString()), L"Decke");
}

TEST_F(RoomStyleManagerTest, AnEmptyOrUnknownNameChangesNothing) {
    JnUiAreaRoomStyleManager& manager = JnUiAreaRoomStyleManager::instance();
    JnDbAreaRoomStyleData empty = styleData(L"", L"d", L"a");
    EXPECT_FALSE(manager.setStyleData(empty));
    EXPECT_FALSE(manager.getStyleData(empty));
    JnDbAreaRoomStyleData unknown = styleData(L"Gibt es nicht", L"bleibt", L"a");
    EXPECT_FALSE(manager.getStyleData(unknown));
    EXPECT_EQ(std::wstring(unknown.description.GetString()), L"bleibt") << "the record unchanged";
    EXPECT_FALSE(ZevaDictAreaRoomStyle(db).has(L"Gibt es nicht"));
}

} // namespace
