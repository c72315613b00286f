// The readers of catalogue replies: DBD building parts and positions, Heinze BauOffice
// transfers, and replies that are not usable.
#include "ZevaGaebExportDb/JnDbXMLParserDBD.h"
#include "ZevaGaebExportDb/JnDbXMLParserHBO.h"
#include "GaebTestUtil.h"
#include "msxml/msxml6.h"

namespace {

struct ReaderTest : gaebtest::GaebTest {
    void SetUp() override {
        GaebTest::SetUp();
        CoInitialize(nullptr);
    }
    void TearDown() override {
        CoUninitialize();
        GaebTest::TearDown();
    }
};

std::string base64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<unsigned char>(bytes[i + 2]);
        out += abc[(v >> 18) & 63];
        out += abc[(v >> 12) & 63];
        out += i + 1 < bytes.size() ? abc[(v >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? abc[v & 63] : '=';
    }
    return out;
}

std::wstring rpcReply(const std::string& gaeb, bool splitLines = false) {
    std::string encoded = base64(gaeb);
    if (splitLines)
        for (size_t at = 20; at < encoded.size(); at += 21) encoded.insert(at, "\n");
    return kv::fromUtf8("<?xml version=\"1.0\"?><methodResponse><params><param><value><base64>" + encoded +
                        "</base64></value></param></params></methodResponse>");
}

TEST_F(ReaderTest, BuildingPartOfABTOutReply) {
    JnDbXMLParserDBDBTOut reader;
    ASSERT_EQ(
        reader.loadXML(L"<Reply><Status>0</Status><Bauteil><IsComplete>Yes</IsComplete><IsValid>Yes</IsValid>"
                       L"<BTG CatalogName=\"K\" ID=\"7\"><OutlTxt>Außenwand</OutlTxt></BTG>"
                       L"<APR BSM_ID=\"1\" Lage_ID=\"2\" APR_ID=\"3\" BSM_Caption=\"Mauer\" APR_Caption=\"Ziegel\"/>"
                       L"<Var Name=\"A\" Caption=\"Fläche\" Unit=\"m2\"/>"
                       L"<Var Unit=\"m\" Name=\"h\" Caption=\"Höhe\"/></Bauteil></Reply>"),
        0);
    JnDbExtCatalogDataGroup target = gaebtest::group(L"old", {gaebtest::position(L"x", L"y")});
    ASSERT_EQ(reader.parse(&target), 0);
    EXPECT_EQ(reader.status(), 0);
    EXPECT_EQ(target.getCode(), L"K,7,1,2,3");
    EXPECT_EQ(target.getName(), L"Außenwand");
    EXPECT_EQ(target.getChilds().GetSize(), 0) << "the target was reset";
    EXPECT_EQ(target.getDescription(), L"Mauer,Ziegel\r\n");
    const auto& params = target.getFormParams().getParams();
    ASSERT_EQ(params.GetSize(), 2);
    EXPECT_EQ(params[0].mName, L"A");
    EXPECT_EQ(params[0].mDescription, L"Fläche");
    EXPECT_EQ(params[1].mName, L"A") << "a Unit before the Name takes the previous name";

    struct Case {
        const wchar_t* xml;
        int status;
    };
    // (An element that only wraps one other is reported through that one: the building
    // parts here carry a name besides.)
    for (const Case& c : {Case{L"<R><Status>1</Status></R>", 2},
                          Case{L"<R><Bauteil><N>x</N><IsComplete>No</IsComplete></Bauteil></R>", 4},
                          Case{L"<R><Bauteil><N>x</N><IsValid>No</IsValid></Bauteil></R>", 5},
                          Case{L"<R><Bauteil><IsValid>No</IsValid><IsComplete>No</IsComplete></Bauteil></R>", 4}}) {
        JnDbXMLParserDBDBTOut r;
        ASSERT_EQ(r.loadXML(c.xml), 0);
        JnDbExtCatalogDataGroup t;
        EXPECT_EQ(r.parse(&t), 0);
        EXPECT_EQ(r.status(), c.status) << kv::toUtf8(c.xml);
    }
}

TEST_F(ReaderTest, PositionsOfAGAEBOutReply) {
    JnDbXMLParserDBDGAEBOut reader;
    ASSERT_EQ(reader.loadXML(L"<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart=\"1\">"
                             L"<CtlgAssign><CtlgID>idOther</CtlgID><CtlgCode>999</CtlgCode></CtlgAssign>"
                             L"<CtlgAssign><CtlgID>idDIN276neu</CtlgID><CtlgCode>330</CtlgCode></CtlgAssign>"
                             L"<STLBBauID><ChVIdent>012</ChVIdent><ChVIdent>345</ChVIdent></STLBBauID>"
                             L"<QU>m2</QU><BasisPrice>12.5</BasisPrice><Currency>EUR</Currency>"
                             L"<DBDBT:QtyMathTerm xmlns:DBDBT=\"urn:dbd\">A*h</DBDBT:QtyMathTerm>"
                             L"<Description><CompleteText><DetailTxt><Text><p><span>Mauerwerk</span></p>"
                             L"<p><span>Zweite Zeile</span></p></Text></DetailTxt></CompleteText></Description>"
                             L"</Item></Itemlist></BoQBody></BoQ></Award></GAEB>"),
              0);
    JnDbExtCatalogDataGroup target;
    target.setCode(L"K,7,1,2,3");
    JnDbDataParameters described;
    JnDbDataParameters::JnDbParamData a;
    a.mName = L"A";
    a.mDescription = L"Fläche";
    described.add(a);
    target.setFormParams(described);
    ASSERT_EQ(reader.parse(&target), 0);
    ASSERT_EQ(target.getChilds().GetSize(), 2) << "a second span completes a second position";
    const auto& p = target.getChilds()[0];
    EXPECT_EQ(p.getName(), L"Mauerwerk");
    EXPECT_EQ(p.getUICode(), L"012345");
    EXPECT_EQ(p.getCode(), L"012345");
    EXPECT_EQ(p.getDINCode(), 330);
    EXPECT_DOUBLE_EQ(p.getPrice(), 12.5);
    EXPECT_EQ(p.getCurrency(), L"EUR");
    EXPECT_EQ(p.getQuantityUnit(), L"m2");
    EXPECT_EQ(p.getFormula(), L"A*h");
    EXPECT_EQ(p.getExtraCode(), L"K,7,1,2,3");
    EXPECT_EQ(p.getState(), 0);
    ASSERT_EQ(p.getFormParams().getParams().GetSize(), 2);
    EXPECT_EQ(p.getFormParams().getParams()[0].mDescription, L"Fläche");
    EXPECT_EQ(p.getFormParams().getParams()[1].mName, L"h");
    const auto& second = target.getChilds()[1];
    EXPECT_EQ(second.getName(), L"Zweite Zeile");
    EXPECT_EQ(second.getCode(), L"");
    EXPECT_EQ(second.getPrice(), 0);
}

TEST_F(ReaderTest, SessionIdentifier) {
    JnDbXMLParserDBDGUID reader;
    ASSERT_EQ(reader.loadXML(L"<ProductList><Product><GUID>{abc}</GUID></Product></ProductList>"), 0);
    _variant_t guid;
    ASSERT_EQ(reader.parse(&guid), 0);
    ASSERT_EQ(guid.vt, VT_BSTR);
    EXPECT_EQ(std::wstring(guid.bstrVal), L"{abc}");
}

TEST_F(ReaderTest, HeinzeTransferWithNestedCategories) {
    openCatalogue(); // own positions get their internal codes from the catalogue
    const std::string code =
        "<leistungscode><at>ab</at><ag>cd</ag><leistungscode>0001200034</leistungscode></leistungscode>";
    const std::string gaeb =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<GAEB xmlns:hbo=\"urn:hbo\"><PrjInfo><LblPrj>Haus</LblPrj><Cur>EUR</Cur></PrjInfo><Award><BoQ><BoQBody>"
        "<BoQCtgy><LblTx><p>Rohbau</p></LblTx>"
        "  <BoQBody><BoQCtgy ID=\"2\"><LblTx><p>Mauern</p></LblTx><BoQBody>"
        "    <BoQCtgy><LblTx><p>Ziegel</p></LblTx><BoQBody><Itemlist>"
        "      <Item ID=\"i1\"><QU>m2</QU><UP>41.5</UP><hbo:kostengruppe>331</hbo:kostengruppe>"
        "        <Description><CompleteText><OutlineText><p>kurz</p></OutlineText><DetailTxt>"
        "        <p>Wand aus Ziegeln, gemäß Plan</p><span>Lang</span></DetailTxt></CompleteText></Description>"
        "        <hbo:leistungscode>" +
        base64(code) +
        "</hbo:leistungscode></Item>"
        "      <Item ID=\"i2\"><QU>m</QU></Item>"
        "      <Item ID=\"i3\"><Description><CompleteText><p>Ohne "
        "Code</p><span>kurz</span></CompleteText></Description></Item>"
        "    </Itemlist></BoQBody></BoQCtgy></BoQBody></BoQCtgy></BoQBody></BoQCtgy>"
        "<BoQCtgy ID=\"9\"><LblTx><p>Ausbau</p></LblTx></BoQCtgy>"
        "</BoQBody></BoQ></Award></GAEB>";
    JnDbXMLParserHBO reader;
    ASSERT_EQ(reader.loadXML(rpcReply(gaeb, true).c_str()), 0);
    JnDbExtCatalogDataGroup target;
    ASSERT_EQ(reader.parse(&target), 0);
    EXPECT_FALSE(reader.isCancelled());
    ASSERT_EQ(target.getChilds().GetSize(), 2);
    EXPECT_EQ(target.getChilds()[1].getName(), L"Ausbau") << "a top-level category under the target";
    const auto& rohbau = target.getChilds()[0];
    EXPECT_EQ(rohbau.getName(), L"Rohbau");
    EXPECT_EQ(rohbau.getType(), JnDbExtCatalogDataGroup::kGroup);
    ASSERT_EQ(rohbau.getChilds().GetSize(), 1);
    EXPECT_EQ(rohbau.getChilds()[0].getUICode(), L"2");
    const auto& ziegel = rohbau.getChilds()[0].getChilds()[0];
    EXPECT_EQ(ziegel.getName(), L"Ziegel");
    ASSERT_EQ(ziegel.getChilds().GetSize(), 2) << "the item without name and code is not stored";
    const auto& wall = ziegel.getChilds()[0];
    EXPECT_EQ(wall.getName(), L"Wand aus Ziegeln, gemäß Plan") << "UTF-8 decoded as the declaration says";
    EXPECT_EQ(wall.getCode(), L"ab,cd,12,34");
    EXPECT_EQ(wall.getCurrency(), L"EUR");
    EXPECT_DOUBLE_EQ(wall.getPrice(), 41.5);
    EXPECT_EQ(wall.getDINCode(), 331);
    EXPECT_EQ(wall.getCatalogType(), JnDbExtCatalogData::kHBO);
    EXPECT_EQ(wall.getState(), 0);
    EXPECT_EQ(wall.getDescription(), L"Lang\r\n");
    const auto& own = ziegel.getChilds()[1];
    EXPECT_EQ(own.getName(), L"Ohne Code");
    EXPECT_EQ(own.getState(), JnDbExtCatalogData::kOwn) << "a position without code is the user's own";
    EXPECT_FALSE(own.getInternalCode().IsEmpty());
}

TEST_F(ReaderTest, CancelAndUnusableReplies) {
    JnDbXMLParserHBO cancel;
    ASSERT_EQ(cancel.loadXML(L"<methodResponse><params><param><value><string>CANCEL</string></value></param>"
                             L"</params></methodResponse>"),
              0);
    JnDbExtCatalogDataGroup target;
    ASSERT_EQ(cancel.parse(&target), 0);
    EXPECT_TRUE(cancel.isCancelled());
    EXPECT_EQ(target.getChilds().GetSize(), 0);

    for (const wchar_t* bad :
         {L"kein XML", L"<a><b></a>",
          L"<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r><base64>&e;</base64></r>"}) {
        JnDbXMLParserHBO reader;
        EXPECT_EQ(reader.loadXML(bad), 0);
        JnDbExtCatalogDataGroup t = gaebtest::group(L"keep");
        EXPECT_EQ(reader.parse(&t), -1) << kv::toUtf8(bad);
        EXPECT_EQ(t.getName(), L"keep");
        JnDbXMLParserDBDBTOut btout;
        EXPECT_EQ(btout.loadXML(bad), 0);
        EXPECT_EQ(btout.parse(&t), -1);
    }
    JnDbXMLParserHBO none;
    EXPECT_EQ(none.loadXML(nullptr), -1);
    EXPECT_EQ(JnDbXMLParser::getTag(61), nullptr);
    EXPECT_EQ(JnDbXMLParser::getTag(75), nullptr);
    EXPECT_STREQ(JnDbXMLParser::getTag(74), L"Status");
}

} // namespace
