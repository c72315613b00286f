// The DBD connector against the in-process double of the catalogue proxy server.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "ZevaGaebExportDb/JnDbExtCatalogDBD.h"
#include "GaebTestUtil.h"
#include "kvbase/WinPath.h"
#include "kvcom/objbase.h"
#include "kvwin/files.h"
#include "kvwin/registry.h"

namespace {

const char* const kBTOut = "<Reply><Status>0</Status><Bauteil><IsComplete>Yes</IsComplete><IsValid>Yes</IsValid>"
                           "<BTG CatalogName=\"K\" ID=\"7\"><OutlTxt>Außenwand</OutlTxt></BTG>"
                           "<APR BSM_ID=\"1\" Lage_ID=\"2\" APR_ID=\"3\" BSM_Caption=\"Mauer\" APR_Caption=\"Ziegel\"/>"
                           "<Var Name=\"A\" Caption=\"Fläche\" Unit=\"m2\"/></Bauteil></Reply>";
const char* const kGAEBOut =
    "<GAEB><BoQ><Item><STLBBauID><ChVIdent>012</ChVIdent><ChVIdent>345</ChVIdent></STLBBauID>"
    "<QU>m2</QU><BasisPrice>{price}</BasisPrice><Currency>EUR</Currency>"
    "<Text><p><span>Mauerwerk</span></p><p><span>Zweite Zeile</span></p></Text></Item></BoQ></GAEB>";

struct DbdTest : gaebtest::GaebTest {
    std::string fake;
    void SetUp() override {
        GaebTest::SetUp();
        fake = tempDir() + "/dbd";
        ::mkdir(fake.c_str(), 0755);
        setenv("KORVEX_FAKE_DBD", fake.c_str(), 1);
        put("ProductList.xml", "<ProductList><Product><GUID>{session}</GUID></Product></ProductList>");
        put("BTOut.xml", kBTOut);
        gaebOut("12.5");
        // The proxy class: the double as its in-process server.
        const char* product = std::getenv("KORVEX_PRODUCT_DIR");
        const std::wstring server =
            kv::WinPath::toWindows(std::string(product ? product : "") + "/Bin/GaebProxyServerDouble.dll");
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, L"CLSID\\{BCCE5BEC-1FA7-443D-96AF-B137114D2635}\\InprocServer32",
                                  0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server.c_str()),
                                 static_cast<DWORD>((server.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    void TearDown() override {
        unsetenv("KORVEX_FAKE_DBD");
        GaebTest::TearDown();
    }
    void put(const char* name, const std::string& text) { std::ofstream(fake + "/" + name) << text; }
    void gaebOut(const std::string& price) {
        std::string text = kGAEBOut;
        text.replace(text.find("{price}"), 7, price);
        put("GAEBOut.xml", text);
    }
    void install() {
        wchar_t folder[260] = {};
        GetWindowsDirectoryW(folder, 260);
        const std::string native = kv::WinPath::toNative(std::wstring(folder));
        for (size_t p = 1; (p = native.find('/', p)) != std::string::npos; ++p)
            ::mkdir(native.substr(0, p).c_str(), 0755);
        ::mkdir(native.c_str(), 0755);
        std::ofstream(native + "/dbdui.redirect.dll") << "library";
    }
    std::string requests() const {
        std::ifstream in(fake + "/requests.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST(DbdRequests, BTInFromTheCodeList) {
    std::wstring doc;
    ASSERT_TRUE(JnDbExtCatalogDBD::btInDocument(L"K,7,1,2,3", doc));
    EXPECT_NE(doc.find(L"<BTG CatalogName=\"K\" ID=\"7\"/>"), std::wstring::npos);
    EXPECT_NE(doc.find(L"<APR BSM_ID=\"1\" Lage_ID=\"2\" APR_ID=\"3\" />"), std::wstring::npos);
    EXPECT_EQ(doc.find(L"<Request xmlns=\"http://"), 0u);
    EXPECT_NE(doc.find(L"/ProcessXML\">"), std::wstring::npos);
    for (const wchar_t* bad : {L"", L",,", L"K", L"K,7,1", L"K,7,1,2", L"K,7,1,2,3,4"})
        EXPECT_FALSE(JnDbExtCatalogDBD::btInDocument(bad, doc)) << kv::toUtf8(bad);
    std::wstring plain, trailing;
    ASSERT_TRUE(JnDbExtCatalogDBD::btInDocument(L"K,7", plain));
    ASSERT_TRUE(JnDbExtCatalogDBD::btInDocument(L",K,,7,", trailing));
    EXPECT_EQ(plain, trailing);
    EXPECT_EQ(plain.find(L"<APR"), std::wstring::npos);
    // Values with characters XML gives a meaning are escaped.
    ASSERT_TRUE(JnDbExtCatalogDBD::btInDocument(L"K\"/><X a=\"<&,7", doc));
    EXPECT_NE(doc.find(L"CatalogName=\"K&quot;/&gt;&lt;X a=&quot;&lt;&amp;\""), std::wstring::npos);
    QzArray<CString> names;
    names.Add(L"A");
    names.Add(L"h\"<");
    const std::wstring vars = JnDbExtCatalogDBD::setVariablesDocument(names);
    EXPECT_NE(vars.find(L"<Variable Value=\"1\" Name=\"A\">"), std::wstring::npos);
    EXPECT_NE(vars.find(L"Name=\"h&quot;&lt;\""), std::wstring::npos);
}

TEST_F(DbdTest, NotInstalledNoProxyAndAFetchedBuildingPart) {
    JnDbExtCatalogDBD dbd;
    JnDbExtCatalogDataGroup group;
    EXPECT_EQ(dbd.openClient(group), 374);
    EXPECT_EQ(dbd.resincronize(group), Korv::eOk) << "nothing changed, nothing to ask";

    install();
    JnDbExtCatalogDBD installed;
    const int depth = kvcom::apartmentDepth();
    ASSERT_EQ(installed.openClient(group), Korv::eOk);
    EXPECT_EQ(group.getType(), JnDbExtCatalogDataGroup::kGroup);
    ASSERT_EQ(group.getChilds().GetSize(), 1);
    const auto& part = group.getChilds()[0];
    EXPECT_EQ(part.getCode(), L"K,7,1,2,3");
    EXPECT_EQ(part.getName(), L"Außenwand");
    EXPECT_EQ(part.getType(), JnDbExtCatalogDataGroup::kGroup);
    ASSERT_EQ(part.getChilds().GetSize(), 2);
    EXPECT_EQ(part.getChilds()[0].getName(), L"Mauerwerk");
    EXPECT_EQ(part.getChilds()[0].getCode(), L"012345");
    EXPECT_EQ(part.getChilds()[0].getExtraCode(), L"K,7,1,2,3");
    const std::string log = requests();
    EXPECT_LT(log.find("<Clear/>"), log.find("<Edit/>"));
    EXPECT_LT(log.find("<Edit/>"), log.find("<BTOut/>"));
    EXPECT_LT(log.find("<BTOut/>"), log.find("<GAEBOut/>"));
    EXPECT_EQ(log.find("<BTIn>"), std::string::npos);

    ASSERT_EQ(installed.endSession(), Korv::eOk);
    EXPECT_EQ(kvcom::apartmentDepth(), depth) << "the thread's apartment is as the connector found it";
    EXPECT_EQ(installed.startSession(), 2) << "an ended session is not started again";
    JnDbExtCatalogDataGroup more;
    EXPECT_EQ(installed.openClient(more), 2);
}

TEST_F(DbdTest, CancelledEditAndUnusableReplies) {
    install();
    put("Edit.xml", "<Edit UserAbort=\"Yes\"/>");
    JnDbExtCatalogDBD dbd;
    JnDbExtCatalogDataGroup group;
    EXPECT_EQ(dbd.openClient(group), 515);
    EXPECT_EQ(requests().find("<BTOut/>"), std::string::npos);
    EXPECT_EQ(group.getChilds().GetSize(), 0);

    put("Edit.xml", "<Edit/>");
    put("BTOut.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>");
    EXPECT_EQ(dbd.openClient(group), 2) << "a refused document is no building part";
    put("BTOut.xml", "<Reply><Bauteil><N>x</N><IsComplete>No</IsComplete></Bauteil></Reply>");
    EXPECT_EQ(dbd.openClient(group), 4);
    EXPECT_EQ(group.getChilds().GetSize(), 0) << "no positions added";
    put("clear.fail", "");
    put("reset.fail", "");
    EXPECT_EQ(dbd.openClient(group), 335) << "a failed clear and a failed reset";
}

TEST_F(DbdTest, ChangedPositionsAreRefreshedOthersKept) {
    install();
    JnDbExtCatalogDBD dbd;
    JnDbExtCatalogDataGroup group;
    ASSERT_EQ(dbd.openClient(group), Korv::eOk);
    JnDbExtCatalogDataGroup& part = group.getChilds()[0];
    part.getChilds()[0].setState(JnDbExtCatalogData::kChanged);
    part.getChilds()[0].setInternalCode(L"mine");
    part.getChilds()[0].setPrice(99);
    part.getChilds()[1].setState(JnDbExtCatalogData::kOwn);
    part.getChilds()[1].setPrice(77);
    gaebOut("13.75");
    std::ofstream(fake + "/requests.log", std::ios::trunc).close();
    ASSERT_EQ(dbd.resincronize(part, 5), Korv::eOk) << "an index outside looks at all children";
    EXPECT_NE(requests().find("<BTG CatalogName=\"K\" ID=\"7\"/>"), std::string::npos);
    EXPECT_DOUBLE_EQ(part.getChilds()[0].getPrice(), 13.75);
    EXPECT_EQ(part.getChilds()[0].getState(), JnDbExtCatalogData::kCatalog) << "a fresh copy";
    EXPECT_EQ(part.getChilds()[0].getInternalCode(), L"mine");
    EXPECT_DOUBLE_EQ(part.getChilds()[1].getPrice(), 77) << "an own position is never replaced";
}

} // namespace
