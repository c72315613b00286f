// The style data of room groups by name: a new name makes the style, an
// existing one is rewritten, and every refusal leaves the drawing and the
// record as they were.
#include <gtest/gtest.h>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiRoomGroupStyleManager.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"

namespace {

class RoomGroupStyleManagerTest : public areastest::AreasHostTest {};

JnDbAreaRoomGroupStyleData groupStyle(const wchar_t* name, const wchar_t* description,
                                      std::initializer_list<const wchar_t*> attributes) {
    JnDbAreaRoomGroupStyleData data;
    data.name = name;
    data.description = description;
    for (const wchar_t* attribute : attributes) {
        JnDbAreaRoomGroupData::FreeAttr a;
        a.name = attribute;
        a.value = L"v";
        a.kind = 2;
        data.freeAttributes.Add(a);
    }
    return data;
}

std::wstring dictionaryDescription(KvDbDatabase* db, const wchar_t* name) {
    ZevaDbAreaRoomGroupStyle* style = nullptr;
    if (ZevaDbAreaRoomGroupStyle::open(style, ZevaDictAreaRoomGroupStyle(db).getAt(name), KvDb::kForRead) != Korv::eOk)
        return L"<none>";
    std::wstring text = style->description();
    style->close();
    return text;
}

TEST_F(RoomGroupStyleManagerTest, WritingANewNameMakesTheStyleAndAnExistingOneIsRewritten) {
    JnUiRoomGroupStyleManager& manager = JnUiRoomGroupStyleManager::instance();
    EXPECT_EQ(&manager, &JnUiRoomGroupStyleManager::instance()) << "one manager";
    ZevaDictAreaRoomGroupStyle dict(db);
    ASSERT_FALSE(dict.has(L"Wohnung"));
    ASSERT_TRUE(manager.setStyleData(groupStyle(L"Wohnung", L"Wohneinheit", {L"Mieter", L"Lage"})));
    ASSERT_TRUE(dict.has(L"Wohnung")) << "the style is filed in the room-group style dictionary";
    EXPECT_EQ(dictionaryDescription(db, L"Wohnung"), L"Wohneinheit");

    JnDbAreaRoomGroupStyleData read;
    read.name = L"Wohnung";
    ASSERT_TRUE(manager.getStyleData(read));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Wohneinheit") << "the extended description";
    ASSERT_EQ(read.freeAttributes.GetSize(), 2);
    EXPECT_EQ(std::wstring(read.freeAttributes[0].name.GetString()), L"Mieter");
    EXPECT_EQ(std::wstring(read.freeAttributes[1].name.GetString()), L"Lage");

    const KvDbObjectId first = dict.getAt(L"Wohnung");
    ASSERT_TRUE(manager.setStyleData(groupStyle(L"Wohnung", L"Maisonette", {L"Ebenen"})));
    EXPECT_EQ(dict.getAt(L"Wohnung"), first) << "rewritten in place, not filed twice";
    EXPECT_EQ(dictionaryDescription(db, L"Wohnung"), L"Maisonette");
    ASSERT_TRUE(manager.getStyleData(read));
    EXPECT_EQ(std::wstring(read.description.GetString()), L"Maisonette");
    ASSERT_EQ(read.freeAttributes.GetSize(), 1);
    EXPECT_EQ(std::wstring(read.freeAttributes[0].name.GetString()), L"Ebenen");
}

TEST_F(RoomGroupStyleManagerTest, RefusalsChangeNeitherTheDrawingNorTheRecord) {
    JnUiRoomGroupStyleManager& manager = JnUiRoomGroupStyleManager::instance();
    ASSERT_TRUE(manager.setStyleData(groupStyle(L"Office", L"Büroeinheit", {L"Firma"})));
    ZevaDictAreaRoomGroupStyle dict(db);
    std::vector<std::wstring> before;
    KvDbObjectIdArray ids;
    ASSERT_EQ(dict.getNameList(before, ids), Korv::eOk);

    struct Case {
        const char* what;
        const wchar_t* name;
    };
    const Case cases[] = {
        {"an empty name", L""},
        // The dictionary compares names without case, so a name differing only
        // in case is refused when filed; the made style must not stay behind.
        {"a name the dictionary refuses", L"OFFICE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(manager.setStyleData(groupStyle(c.name, L"neu", {L"x"})));
        JnDbAreaRoomGroupStyleData read = groupStyle(c.name, L"bleibt", {});
        EXPECT_FALSE(manager.getStyleData(read));
        EXPECT_EQ(std::wstring(read.description.GetString()), L"bleibt");
    }
    JnDbAreaRoomGroupStyleData unknown = groupStyle(L"Gibt es nicht", L"bleibt", {L"a"});
    EXPECT_FALSE(manager.getStyleData(unknown));
    EXPECT_EQ(std::wstring(unknown.description.GetString()), L"bleibt");
    EXPECT_EQ(unknown.freeAttributes.GetSize(), 1);

    std::vector<std::wstring> after;
    ASSERT_EQ(dict.getNameList(after, ids), Korv::eOk);
    EXPECT_EQ(after, before);
    EXPECT_EQ(dictionaryDescription(db, L"Office"), L"Büroeinheit") << "the existing style untouched";
}

} // namespace
