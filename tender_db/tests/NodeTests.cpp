// The catalogue node: linked copies, member access, codes, currencies and comparisons.
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "GaebTestUtil.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"

namespace {

using NodeTest = gaebtest::GaebTest;

TEST(LinkedCopies, LinkedSettersReachEveryPartnerAndCodesStayOwn) {
    JnDbExtCatalogData a, b, c;
    a.addAlias(&b);
    a.addAlias(&c);
    b.addAlias(&c);
    a.setName(L"Putz");
    EXPECT_EQ(b.getName(), L"Putz");
    EXPECT_EQ(c.getName(), L"Putz");
    b.setCode(L"K1");
    EXPECT_EQ(a.getCode(), L"");
    EXPECT_EQ(b.getCode(), L"K1");

    // Assigning a partner stops after one step; assigning a fresh node passes it on.
    JnDbExtCatalogData fresh;
    fresh.setName(L"neu");
    b = fresh;
    EXPECT_EQ(a.getName(), L"neu");
    EXPECT_EQ(c.getName(), L"neu");
    a.setName(L"A");
    c = a; // c's partners include a
    EXPECT_EQ(c.getName(), L"A");
}

TEST(LinkedCopies, CopiesJoinTheLinksAndLeaveThemWhenDestroyed) {
    JnDbExtCatalogData a;
    {
        JnDbExtCatalogData b;
        a.addAlias(&b);
        {
            JnDbExtCatalogData copy(b); // stands for the same material as b: linked to a
            EXPECT_EQ(a.getAliases().GetSize(), 2);
            a.setName(L"x");
            EXPECT_EQ(copy.getName(), L"x");
        }
        EXPECT_EQ(a.getAliases().GetSize(), 1) << "the destroyed copy left a's list";
    }
    EXPECT_EQ(a.getAliases().GetSize(), 0);
    a.setName(L"after"); // writes into no freed node
    EXPECT_EQ(a.getName(), L"after");
}

TEST(LinkedCopies, ANodeMovedInsideAnArrayCarriesItsLinks) {
    JnDbExtCatalogData partner;
    QzArray<JnDbExtCatalogData> list;
    list.Add(JnDbExtCatalogData());
    list.Add(JnDbExtCatalogData());
    list[1].addAlias(&partner);
    for (int i = 0; i < 40; ++i) list.Add(JnDbExtCatalogData()); // grows: elements move
    list.RemoveAt(0);                                            // the linked one moves down
    partner.setName(L"moved");
    EXPECT_EQ(list[0].getName(), L"moved");
    ASSERT_EQ(partner.getAliases().GetSize(), 1);
    EXPECT_EQ(partner.getAliases()[0], &list[0]);
}

TEST(LinkedCopies, StatusBitsOfPlyMaterialsStayOnTheNode) {
    for (int kind : {49, 12}) {
        JnDbExtCatalogData a, b;
        a.addAlias(&b);
        JnDbMatId key;
        key.setObjectType(kind);
        a.setMatId(key);
        a.setStatus(JnDbExtCatalogDataStatus::kSelected, true, false);
        EXPECT_TRUE(a.getStatus().isModified(1));
        EXPECT_EQ(b.getStatus().isModified(1), kind != 49) << kind;
    }
}

TEST_F(NodeTest, MembersByIndexAndByName) {
    JnDbExtCatalogData node;
    node.setWPSource(L"Gruppe\\Wand (Stil)");
    node.setState(JnDbExtCatalogData::kChanged);
    _variant_t value(L"untouched");
    Jn_String_Bool_Int_Long data;
    EXPECT_EQ(node.getMember(12, value, data), Korv::eBadInput);
    EXPECT_EQ(std::wstring(value.bstrVal), L"untouched");
    EXPECT_EQ(node.getMember(-1, value, data), Korv::eBadInput);
    EXPECT_EQ(node.setMember(12, _variant_t(L"x")), Korv::eOk);
    EXPECT_EQ(node.setMember(L"no such member", _variant_t(L"x")), Korv::eBadInput);

    ASSERT_EQ(node.getMember(JnDbExtCatalogData::kWPSource, value, data), Korv::eOk);
    EXPECT_EQ(std::wstring(value.bstrVal), L"Gruppe\\\\Wand (Stil)");
    ASSERT_EQ(node.setMember(JnDbExtCatalogData::kWPSource, value), Korv::eOk);
    EXPECT_EQ(node.getWPSource(), L"Gruppe\\Wand (Stil)");

    ASSERT_EQ(node.getMember(JnDbExtCatalogData::kStateName, value, data), Korv::eOk);
    EXPECT_TRUE(data.mBool);
    JnDbExtCatalogData other;
    ASSERT_EQ(other.setMember(JnDbExtCatalogData::kStateName, value), Korv::eOk);
    EXPECT_EQ(other.getState(), JnDbExtCatalogData::kChanged);

    Jn_String_Bool_Int_Long price;
    ASSERT_EQ(JnDbExtCatalogData::getMemberData(JnDbExtCatalogData::kPrice, price), Korv::eOk);
    EXPECT_EQ(node.setMember(price.mString, _variant_t(12.5)), Korv::eOk);
    EXPECT_DOUBLE_EQ(node.getPrice(), 12.5);

    // The names of the states and of the members differ from each other.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(JnDbExtCatalogData::getStateName(i), nullptr);
        EXPECT_EQ(JnDbExtCatalogData::getStateFromName(JnDbExtCatalogData::getStateName(i)), i);
    }
    EXPECT_EQ(JnDbExtCatalogData::getStateName(7), nullptr);
    EXPECT_EQ(JnDbExtCatalogData::getStateFromName(nullptr), -1);
}

TEST(NodeComparison, PricesWithinTheToleranceAndContainsMat) {
    JnDbExtCatalogData a, b;
    a.setPrice(0);
    b.setPrice(1e-6);
    EXPECT_TRUE(a == b);
    QzArray<JnDbExtCatalogData*> list;
    list.Add(&b);
    EXPECT_FALSE(JnDbExtCatalogData::containsMat(a, list));
    b.setPrice(0);
    b.setUICode(L"other UI code");
    EXPECT_TRUE(JnDbExtCatalogData::containsMat(a, list)) << "the UI code does not count";
}

TEST(NodeCodes, SwitchCodesByStateAndCatalogue) {
    JnDbExtCatalogData heinze;
    heinze.setCatalogType(JnDbExtCatalogData::kHBO);
    heinze.setState(0);
    heinze.setCode(L"old");
    heinze.setExtraCode(L"ab.cd.0001200034");
    heinze.switchCodes(false);
    EXPECT_EQ(heinze.getCode(), L"ab,cd,12,34");
    EXPECT_EQ(heinze.getUICode(), L"old");
    EXPECT_EQ(heinze.getExtraCode(), L"");

    JnDbExtCatalogData dbd;
    dbd.setCatalogType(JnDbExtCatalogData::kDBD);
    dbd.setCode(L"K,7");
    dbd.switchCodes(false);
    EXPECT_EQ(dbd.getUICode(), L"K,7");

    JnDbExtCatalogData own;
    own.setCatalogType(JnDbExtCatalogData::kDBD);
    own.setState(JnDbExtCatalogData::kOwn);
    own.setInternalCode(L"000001.x");
    own.switchCodes(true);
    EXPECT_EQ(own.getCode(), L"000001.x");
    EXPECT_EQ(own.getUICode(), L"000001.x");
}

TEST_F(NodeTest, ConvertCurrencyKeepsANodeWithoutRateUnchanged) {
    // The rates of the work-positions file shipped with the product.
    JnDbExtMaterialStyleManager::instance().readDefaults();
    JnDbExtCatalogData node;
    node.setCurrency(L"CHF");
    node.setPrice(100);
    node.setState(0);
    EXPECT_FALSE(node.convertCurrencyTo(L"CHF", 1)) << "its own currency";
    // No rates in this product's defaults for "XYZ": nothing is relabelled.
    EXPECT_FALSE(node.convertCurrencyTo(L"XYZ", 1));
    EXPECT_EQ(node.getCurrency(), L"CHF");
    EXPECT_EQ(node.getPrice(), 100);
    EXPECT_EQ(node.getState(), 0);
    // Between currencies with rates the price is converted and the state set.
    ASSERT_TRUE(node.convertCurrencyTo(L"EUR", 1));
    EXPECT_EQ(node.getCurrency(), L"EUR");
    EXPECT_NE(node.getPrice(), 100);
    EXPECT_EQ(node.getState(), JnDbExtCatalogData::kChanged);

    JnDbExtCatalogData own;
    own.setCurrency(L"EUR");
    own.setState(JnDbExtCatalogData::kOwn);
    ASSERT_TRUE(own.convertCurrencyTo(L"CHF", 1));
    EXPECT_EQ(own.getState(), JnDbExtCatalogData::kOwn);
    ASSERT_TRUE(own.convertCurrencyTo(L"EUR", 3));
    EXPECT_EQ(own.getState(), JnDbExtCatalogData::kOwnOverriddenType0);
}

TEST_F(NodeTest, FormatWPPath) {
    JnDbExtCatalogData node;
    node.setWPSource(L"Root\\Wand (Stil A)");
    CString display, last;
    ASSERT_TRUE(node.formatWPPath(display, last));
    EXPECT_EQ(last, L"Wand (Stil A)");
    const std::wstring label = gaebtest::GaebTest::resourceText(5348);
    EXPECT_EQ(std::wstring(display.GetString()), L"Stil A (" + label + L")<br>Root<br>   Wand");
    JnDbExtCatalogData empty;
    ASSERT_TRUE(empty.formatWPPath(display, last));
    EXPECT_EQ(std::wstring(display.GetString()), L" (" + label + L")<br>");
    EXPECT_EQ(last, L"");
}

TEST_F(NodeTest, CatalogueNamesAndTypes) {
    for (int type = 0; type < 3; ++type) {
        const std::wstring second = JnDbExtCatalogsManager::getExtCatalogName(type, false);
        EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogType(second.c_str()), type);
        EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogType(JnDbExtCatalogsManager::getExtCatalogName(type, true)),
                  type);
    }
    EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogName(3, true), nullptr);
    EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogName(-1, false), nullptr);
    EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogType(L""), -1);
    EXPECT_EQ(JnDbExtCatalogsManager::getExtCatalogType(L"Irgendwas"), -1);
    EXPECT_FALSE(JnDbExtCatalogData::isValidExtCatalog(3));
    EXPECT_FALSE(JnDbExtCatalogData::isValidExtCatalog(-1));
}

} // namespace
