#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "qelbase/CQelDynamicProperty.h"
#include "qelbase/QelResMgr.h"
#include "qelbase/QelRmCString.h"
#include "testkit/TempDir.h"

namespace fs = std::filesystem;

TEST(QelResourceParser, LinesAndIssues) {
    struct Case {
        const char* name;
        const char* text;
        unsigned id;
        const wchar_t* expected; // null: not present
        int issues;
    };
    const Case cases[] = {
        {"plain", "[strings]\n12 = Hallo Welt\n", 12, L"Hallo Welt", 0},
        {"trimmed and CRLF", "[strings]\r\n  7 =   text  \r\n", 7, L"text", 0},
        {"quoted keeps spaces", "[strings]\n7 = \"  a b  \"\n", 7, L"  a b  ", 0},
        {"escapes", "[strings]\n7 = a\\nb\\t\\\\c\\\"\n", 7, L"a\nb\t\\c\"", 0},
        {"umlauts",
         "[strings]\n7 = Gr\xC3\xB6\xC3\x9F"
         "e\n",
         7, L"Gr\u00f6\u00dfe", 0},
        {"empty text", "[strings]\n7 =\n", 7, L"", 0},
        {"comments", "# c\n; c\n[strings]\n# 7 = no\n", 7, nullptr, 0},
        {"duplicate keeps first", "[strings]\n7 = a\n7 = b\n", 7, L"a", 1},
        {"not a number", "[strings]\nx7 = a\n", 7, nullptr, 1},
        {"missing equals", "[strings]\n7 a\n", 7, nullptr, 1},
        {"outside section", "7 = a\n", 7, nullptr, 1},
        {"unclosed header", "[strings\n7 = a\n", 7, nullptr, 2},
        {"lone backslash", "[strings]\n7 = a\\\n", 7, nullptr, 1},
        {"other section kept raw", "[dialog 20]\n7 = a\n[strings]\n8 = b\n", 7, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<qel::ResourceIssue> issues;
        qel::ResourceModule m = qel::parseResourceText(c.text, &issues);
        EXPECT_EQ(static_cast<int>(issues.size()), c.issues);
        auto it = m.strings.find(c.id);
        if (c.expected == nullptr) {
            EXPECT_EQ(it, m.strings.end());
        } else {
            ASSERT_NE(it, m.strings.end());
            EXPECT_EQ(it->second, c.expected);
        }
    }
    qel::ResourceModule m = qel::parseResourceText("[dialog 20]\n  7 = a\n", nullptr);
    ASSERT_EQ(m.sections.count(L"dialog 20"), 1u);
    EXPECT_EQ(m.sections[L"dialog 20"].at(0), L"  7 = a");
}

class QelResMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "de-DE");
        fs::create_directories(root / "en-US");
        std::ofstream(root / "de-DE" / "ModA.kvr") << "[strings]\n1 = Eins\n2 = Zwei\n";
        std::ofstream(root / "en-US" / "ModA.kvr") << "[strings]\n1 = One\n";
        std::ofstream(root / "de-DE" / "ModB.kvr") << "[strings]\n2 = B-Zwei\n3 = B-Drei\n";
        QelResMgr::setResourceRoot(root.string());
        QelResMgr::setLanguage(L"de-DE");
    }
    void TearDown() override {
        QelResMgr::setLanguage(nullptr);
        QelResMgr::setResourceRoot(std::string());
    }
    testkit::TempDir tmp{"qelres"};
    fs::path root{tmp.path};
};

TEST_F(QelResMgrTest, TextsByModuleLanguageAndAlias) {
    EXPECT_EQ(QelResMgr::getString(L"ModA", 1), L"Eins");
    std::wstring t = L"x";
    EXPECT_FALSE(QelResMgr::loadString(L"ModA", 99, t));
    EXPECT_TRUE(t.empty()) << "a missing text leaves the output empty";
    EXPECT_FALSE(QelResMgr::loadString(L"NoSuchModule", 1, t));

    QelResMgr::setLanguage(L"en-US");
    EXPECT_EQ(QelResMgr::getString(L"ModA", 1), L"One");
    EXPECT_EQ(QelResMgr::getString(L"ModA", 2), L"") << "no fallback to another language";
    QelResMgr::setLanguage(L"de-DE");

    QelResMgr::addAlias(L"ModAlias", L"ModB");
    EXPECT_EQ(QelResMgr::getString(L"ModAlias", 3), L"B-Drei");
    EXPECT_EQ(QelResMgr::resolveAlias(L"ZevaPlanesDb"), L"ZevaBaseDb");
    EXPECT_EQ(QelResMgr::resolveAlias(L"ZevaUtilDb"), L"ZevaBaseDb");

    QelRmCString s(L"ModB", 2);
    EXPECT_STREQ(s.GetString(), L"B-Zwei");
    QelRmCStringArray list;
    list.append(L"ModA", 2);
    list.append(L"plain");
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_STREQ(list[0].GetString(), L"Zwei");
}

TEST_F(QelResMgrTest, CurrentResourcesSwitchAndChain) {
    QelResMgr::addToChain(L"ModA");
    QelResMgr::addToChain(L"ModB");
    std::wstring t;
    ASSERT_TRUE(QelResMgr::loadCurrentString(2, t));
    EXPECT_EQ(t, L"Zwei") << "without a switch the chain is searched in order";
    {
        QelRmResourceSwitch sw(L"ModB");
        EXPECT_STREQ(QelResMgr::currentModule(), L"ModB");
        EXPECT_STREQ(QelRmCString(2u).GetString(), L"B-Zwei");
        EXPECT_STREQ(QelRmCString(1u).GetString(), L"Eins") << "falls back to the chain";
    }
    EXPECT_EQ(QelResMgr::currentModule(), nullptr);
    QelResMgr::removeFromChain(L"ModB");
    QelResMgr::removeFromChain(L"ModA");
    EXPECT_FALSE(QelResMgr::loadCurrentString(3, t));
}

TEST_F(QelResMgrTest, ModuleLoadStringGoesThroughTheResourceManager) {
    QelResMgr::installLoadStringHook();
    QelResMgr::addToChain(L"ModA");
    CString s;
    EXPECT_TRUE(s.LoadString(2));
    EXPECT_STREQ(s.GetString(), L"Zwei");
    {
        QelRmResourceSwitch sw(L"ModB");
        EXPECT_TRUE(s.LoadString(3));
        EXPECT_STREQ(s.GetString(), L"B-Drei");
    }
    EXPECT_FALSE(s.LoadString(3)) << "ModB is not in the chain";
    QelResMgr::removeFromChain(L"ModA");
}

TEST_F(QelResMgrTest, APropertysRowDescriptorsTakeTheirTextsFromTheModule) {
    auto* p = new CQelDynamicProperty;
    PROPCAT category = 0;
    EXPECT_EQ(p->describedCategory(&category), S_FALSE);
    EXPECT_EQ(category, -1) << "no category until one is set";

    p->setDisplayName(L"Fallback");
    p->setNameDescriptor(L"ModA", 99, 7, 10204, 2);
    BSTR name = nullptr;
    ASSERT_EQ(p->GetDisplayName(&name), S_OK);
    EXPECT_STREQ(name, L"Fallback") << "the module has no text 99";
    SysFreeString(name);
    p->setNameDescriptor(L"ModA", 1, 7, 10204, 2);
    p->setWeightDescriptor(7, 12);
    p->setCategoryDescriptor(10204, 2, 1, 10031, 275);
    p->setPropertyOrder(3);

    auto* copy = new CQelDynamicProperty(*p);
    p->Release();
    ASSERT_EQ(copy->GetDisplayName(&name), S_OK);
    EXPECT_STREQ(name, L"Eins");
    SysFreeString(name);
    const CQelDynamicProperty::Descriptors& d = copy->descriptors();
    EXPECT_EQ(copy->dispId(), 7);
    EXPECT_EQ(d.weight, 12);
    EXPECT_EQ(d.order, 3);
    EXPECT_EQ(d.categoryParent, 10031);
    EXPECT_EQ(d.categoryWeight, 275);
    EXPECT_EQ(d.categoryDescription, L"Eins");
    ASSERT_EQ(copy->describedCategory(&category), S_OK);
    EXPECT_EQ(category, 10204);
    ASSERT_EQ(copy->describedCategoryName(10204, &name), S_OK);
    EXPECT_STREQ(name, L"Zwei");
    SysFreeString(name);
    EXPECT_EQ(copy->describedCategoryName(10205, &name), S_FALSE);
    EXPECT_EQ(name, nullptr);
    copy->Release();
}
