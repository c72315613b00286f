// The GAEB DA XML writer: every file well-formed, namespaced and valid against the
// reduced schema of its phase, the header, outline numbers, items and prices, the item
// writers, the room bill, totals that add up, and the file's lifecycle.
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "GaebBillTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaGaebExportUi/JnUiGaebXMLOutput.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "msxml/msxml6.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbWall.h"
#include "testkit/XmlSchema.h"

namespace {

using namespace gaebbilltest;

// A text of the plug-in's resource module as the files carry it.
std::string utf8Text(unsigned id) { return kv::toUtf8(gaebuitest::moduleText(L"ZevaGaebExportUi", id)); }

// A written document, read back with the phase's namespace bound to "g".
class GaebXmlDoc {
public:
    explicit GaebXmlDoc(const std::string& nativePath) {
        mDoc = xmlReadFile(nativePath.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
        if (mDoc == nullptr) return;
        mContext = xmlXPathNewContext(mDoc);
        xmlNodePtr root = xmlDocGetRootElement(mDoc);
        if (root != nullptr && root->ns != nullptr)
            xmlXPathRegisterNs(mContext, reinterpret_cast<const xmlChar*>("g"), root->ns->href);
    }
    ~GaebXmlDoc() {
        if (mContext) xmlXPathFreeContext(mContext);
        if (mDoc) xmlFreeDoc(mDoc);
    }
    GaebXmlDoc(const GaebXmlDoc&) = delete;
    GaebXmlDoc& operator=(const GaebXmlDoc&) = delete;
    bool ok() const { return mDoc != nullptr; }
    xmlNodePtr root() const { return mDoc ? xmlDocGetRootElement(mDoc) : nullptr; }
    std::vector<xmlNodePtr> nodes(const std::string& xpath, xmlNodePtr from = nullptr) const {
        std::vector<xmlNodePtr> out;
        if (mContext == nullptr) return out;
        mContext->node = from != nullptr ? from : reinterpret_cast<xmlNodePtr>(mDoc);
        xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), mContext);
        if (r && r->nodesetval)
            for (int i = 0; i < r->nodesetval->nodeNr; ++i) out.push_back(r->nodesetval->nodeTab[i]);
        if (r) xmlXPathFreeObject(r);
        return out;
    }
    static std::string text(xmlNodePtr node) {
        xmlChar* t = xmlNodeGetContent(node);
        std::string s = t ? reinterpret_cast<const char*>(t) : "";
        xmlFree(t);
        return s;
    }
    static std::string attribute(xmlNodePtr node, const char* name) {
        xmlChar* t = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
        std::string s = t ? reinterpret_cast<const char*>(t) : "<none>";
        xmlFree(t);
        return s;
    }
    std::vector<std::string> values(const std::string& xpath, xmlNodePtr from = nullptr) const {
        std::vector<std::string> out;
        for (xmlNodePtr n : nodes(xpath, from)) out.push_back(text(n));
        return out;
    }
    std::string value(const std::string& xpath) const {
        const std::vector<std::string> v = values(xpath);
        return v.empty() ? "<none>" : v[0];
    }
    // The category reached by a path of outline numbers ("1/01/01/03/01").
    static std::string category(const std::string& path) {
        std::string xpath = "/g:GAEB/g:Award/g:BoQ";
        std::stringstream parts(path);
        std::string part;
        while (std::getline(parts, part, '/')) xpath += "/g:BoQBody/g:BoQCtgy[@RNoPart='" + part + "']";
        return xpath;
    }
    // The quantities of the items of a category, in order.
    std::vector<std::string> qty(const std::string& path) const {
        return values(category(path) + "/g:BoQBody/g:Itemlist/g:Item/g:Qty");
    }

    // The figures a category of sums states in its text, one line each after its caption
    // ("Fläche: 25.000 m2" gives "25.000").
    std::vector<std::string> sums(const std::string& path) const {
        std::vector<std::string> out;
        const std::vector<std::string> spans = values(category(path) + "/g:LblTx/g:p/g:span");
        for (size_t i = 1; i < spans.size(); ++i) {
            const size_t colon = spans[i].rfind(": ");
            if (colon == std::string::npos) continue;
            std::string figure = spans[i].substr(colon + 2);
            figure = figure.substr(0, figure.find(' '));
            if (figure.find('.') != std::string::npos) out.push_back(figure);
        }
        return out;
    }

private:
    xmlDocPtr mDoc = nullptr;
    xmlXPathContextPtr mContext = nullptr;
};

// Opens categories directly under the top body.
class GaebXmlOpenWriter : public JnUiGaebXMLOutput {
public:
    using JnUiGaebXMLOutput::beginDocument;
    using JnUiGaebXMLOutput::closeSection;
    using JnUiGaebXMLOutput::endDocument;
    using JnUiGaebXMLOutput::openSection;
    using JnUiGaebXMLOutput::writeClosing;
};

class GaebXmlWriterTest : public GaebBillTest<JnUiGaebXMLOutput> {
protected:
    void SetUp() override {
        GaebBillTest<JnUiGaebXMLOutput>::SetUp();
        ::setenv("KORVEX_FIXED_TIME", "2024-05-01T10:00:00", 1);
        CoInitialize(nullptr);
    }
    void TearDown() override {
        CoUninitialize();
        GaebBillTest<JnUiGaebXMLOutput>::TearDown();
    }
    static JnUiGaebOutputSettingsData xmlSettings(const wchar_t* phase = L"D81") {
        return settings(phase, JnUiGaebOutputSettingsData::kXml);
    }
    static std::string native(const wchar_t* path) { return kv::WinPath::toNative(path); }
    static std::string schemaOf(const std::string& file) {
        return std::string(GAEBUI_SCHEMA_DIR) +
               (file.substr(file.size() - 3) == "x81" ? "/x81-subset.xsd" : "/x82-subset.xsd");
    }
    // What every written file must be: well-formed, of the phase's namespace and `DP`,
    // valid against the reduced schema, with unique IDs and no empty RNoPart.
    static void checkFile(const std::string& file) {
        std::string errors;
        ASSERT_TRUE(testkit::xmlWellFormed(file, &errors)) << file << ": " << errors;
        EXPECT_TRUE(testkit::xmlValidates(file, schemaOf(file), &errors)) << file << ":\n" << errors;
        GaebXmlDoc doc(file);
        const std::string digits = file.substr(file.size() - 2);
        ASSERT_NE(doc.root(), nullptr);
        ASSERT_NE(doc.root()->ns, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(doc.root()->ns->href)),
                  "http://www.gaeb.de/GAEB_DA_XML/DA" + digits + "/3.3");
        EXPECT_EQ(doc.value("/g:GAEB/g:Award/g:DP"), digits);
        std::set<std::string> ids;
        for (xmlNodePtr n : doc.nodes("//*[@ID]")) EXPECT_TRUE(ids.insert(GaebXmlDoc::attribute(n, "ID")).second);
        for (xmlNodePtr n : doc.nodes("//*[@RNoPart]")) EXPECT_NE(GaebXmlDoc::attribute(n, "RNoPart"), "");
    }
    // What every bill the writer walks must be besides: each item at the item level, below
    // one category of each level its breakdown declares.
    static void checkItemLevels(const std::string& file) {
        GaebXmlDoc doc(file);
        size_t levels = 0;
        for (const std::string& type : doc.values("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:BoQBkdn/g:Type"))
            levels += type == "Lot" || type == "BoQLevel";
        EXPECT_EQ(levels, 5u);
        for (xmlNodePtr item : doc.nodes("//g:Item"))
            EXPECT_EQ(doc.nodes("ancestor::g:BoQCtgy", item).size(), levels)
                << file << " " << GaebXmlDoc::attribute(item, "ID");
    }
    // The building-part bill of `entities` (checked as every file is); its native path.
    std::string writeBill(JnUiGaebXMLOutput& w, const QzArray<QzQntEntityData>& entities,
                          const wchar_t* path = L"C:\\g2k\\bill.x81") {
        GaebAreasScope areas(true);
        w.writeBuildingParts(entities, path);
        if (w.success) {
            checkFile(native(w.writtenPath));
            checkItemLevels(native(w.writtenPath));
        }
        return native(path);
    }
    // 4,000 walls of one story and one style: one style group with more objects than two
    // characters can number.
    static QzArray<QzQntEntityData> crowdedStyleGroup() {
        QzArray<QzQntEntityData> walls;
        for (unsigned i = 1; i <= 4000; ++i) walls.Add(wallEntity(wallRecord({i}, 10 + i, 2))); // unequal: not merged
        return walls;
    }
    // The wall "Aussenwand" from (0, 0) to (5, 0), 0.30 thick and 2.50 high.
    KvDbObjectId fiveMetreWall() {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set(KvGePoint3d(0, 0, 0), KvGePoint3d(5, 0, 0), 0.3, 2.5), Korv::eOk);
        return testkit::addEntity(db, wall);
    }
    // The bill of that wall's take-off record (one ply "Mauerwerk", 12.50 m2, 3.75 m3),
    // written after the transcript is cleared.
    std::string billOfTheFiveMetreWall(const KvDbObjectId& id) {
        QzQntWallData wall = wallRecord({1}, 12.5, 3.75);
        wall.objectId = id;
        wall.length = 5;
        wall.width = 0.3;
        wall.height = 2.5;
        wall.plies.Add(ply(L"Mauerwerk", 5, 0.3, 2.5, 12.5, 3.75));
        QzArray<QzQntEntityData> walls;
        walls.Add(wallEntity(wall, L"Aussenwand"));
        kv::Transcript::instance().clear();
        auto w = writer(xmlSettings());
        return writeBill(*w, walls);
    }
    using Q = std::vector<std::string>;
};

TEST_F(GaebXmlWriterTest, HeaderOfPhase81WithOwnerData) {
    JnUiGaebOutputSettingsData s = xmlSettings();
    s.ownerAddress = true;
    s.name1 = L"Bauherr";
    s.projectName = L"Haus M\x00fcller \x00e4";
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wallRecord({1}, 10, 2)));
    auto w = writer(s);
    const std::string file = writeBill(*w, walls);
    ASSERT_TRUE(w->success);
    GaebXmlDoc doc(file);
    EXPECT_EQ(doc.values("/g:GAEB/g:GAEBInfo/*"),
              Q({"3.3", "2021-05", "2024-05-01", "10:00:00",
                 kv::toUtf8(gaebuitest::moduleText(L"ZevaGaebExportDb", 5220).c_str())}));
    EXPECT_EQ(doc.values("/g:GAEB/g:PrjInfo/*"), Q({"Haus M\xc3\xbcller \xc3\xa4", "EUR", "Euro"}));
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("M\xc3\xbcller \xc3\xa4"), std::string::npos) << "UTF-8";
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u);
    const Q address = doc.values("/g:GAEB/g:Award/g:OWN/g:Address/*");
    ASSERT_EQ(address.size(), 12u);
    EXPECT_EQ(address[0], "Bauherr");
    for (size_t i = 1; i < 12; ++i) EXPECT_EQ(address[i], "");
    EXPECT_EQ(GaebXmlDoc::attribute(doc.nodes("/g:GAEB/g:Award/g:BoQ")[0], "ID"), "ID00000001");
    EXPECT_EQ(doc.values("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:Name"), Q({"2006-001"}));
    EXPECT_EQ(doc.value("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:LblBoQ"), utf8Text(5244));
    EXPECT_EQ(doc.value("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:OutlCompl"), "AllTxt");
    std::string breakdowns;
    for (xmlNodePtr b : doc.nodes("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:BoQBkdn"))
        breakdowns += doc.value("") + GaebXmlDoc::text(doc.nodes("g:Type", b)[0]) + "/" +
                      GaebXmlDoc::text(doc.nodes("g:Length", b)[0]) + "/" + GaebXmlDoc::text(doc.nodes("g:Num", b)[0]) +
                      (doc.nodes("g:LblBoQBkdn", b).empty() ? "" : "+") + " ";
    EXPECT_EQ(breakdowns, "<none>Lot/1/No+ <none>BoQLevel/2/No+ <none>BoQLevel/2/No+ <none>BoQLevel/2/No+ "
                          "<none>BoQLevel/2/No+ <none>Item/4/Yes <none>Index/1/No ");
    const std::vector<xmlNodePtr> first = doc.nodes("(//g:BoQCtgy)[1]");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(GaebXmlDoc::attribute(first[0], "ID"), "ID00000002");
    EXPECT_EQ(GaebXmlDoc::attribute(first[0], "RNoPart"), "1");

    // Currencies, and owner data off; the same writer starts every file at ID00000001.
    const struct {
        const wchar_t* currency;
        const char *cur, *label;
    } currencies[] = {{L"EUR", "EUR", "EUR"}, {L"E", "E", "E"}};
    for (const auto& c : currencies) {
        JnUiGaebOutputSettingsData t = xmlSettings();
        t.currency = c.currency;
        t.name1 = L"Bauherr";
        w->settings = t;
        const std::string second = writeBill(*w, walls, L"C:\\g2k\\second.x81");
        GaebXmlDoc again(second);
        EXPECT_EQ(again.values("/g:GAEB/g:PrjInfo/g:Cur"), Q({c.cur}));
        EXPECT_EQ(again.values("/g:GAEB/g:PrjInfo/g:CurLbl"), Q({c.label}));
        EXPECT_TRUE(again.nodes("//g:OWN").empty());
        EXPECT_EQ(GaebXmlDoc::attribute(again.nodes("/g:GAEB/g:Award/g:BoQ")[0], "ID"), "ID00000001");
    }
    // The room bill of the same writer starts its numbering anew too.
    const KvDbObjectId room = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    GaebRoomAreas areas;
    areas.names.push_back({room, L"0.01", L"Wohnen"});
    GaebAreasScope scope(true, &areas);
    w->mode = 3;
    w->roomRangeFlags = 0x1F;
    w->writeRooms(roomCalculation({room}), L"C:\\g2k\\rooms.x81");
    ASSERT_TRUE(w->success);
    checkFile(native(L"C:\\g2k\\rooms.x81"));
    GaebXmlDoc rooms(native(L"C:\\g2k\\rooms.x81"));
    EXPECT_EQ(GaebXmlDoc::attribute(rooms.nodes("/g:GAEB/g:Award/g:BoQ")[0], "ID"), "ID00000001");
    EXPECT_EQ(GaebXmlDoc::attribute(rooms.nodes("(//g:BoQCtgy)[1]")[0], "ID"), "ID00000002");
    EXPECT_EQ(rooms.values("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:BoQBkdn/g:LblBoQBkdn"),
              Q({utf8Text(5230), utf8Text(5234), utf8Text(5233), utf8Text(5229), utf8Text(5232)}));
}

TEST_F(GaebXmlWriterTest, DescriptionBlocksIndentByTabs) {
    auto w = writer(xmlSettings());
    QzQntWallData wall = wallRecord({1}, 1, 1);
    QzPropSetData set;
    set.name = L"Brandschutz";
    set.propNames.Add(L"Klasse");
    set.propValues.Add(L"F90");
    wall.propertySets.Add(set);
    const CString text = w->describeGroup(&wall, QzQntEntityType::kWall);
    EXPECT_NE(text.Find(L"\n\tBrandschutz:\n\t\tKlasse: F90\n"), -1) << u8(text);
}

TEST_F(GaebXmlWriterTest, OutlineNumbersOfKindAndStoryCategories) {
    GaebXmlOpenWriter w;
    w.settings = xmlSettings();
    w.mode = 2;
    ASSERT_TRUE(w.beginDocument(L"C:\\g2k\\numbers.x81"));
    w.writeHeader();
    for (int n = 1; n <= 62; ++n) {
        w.openSection(1, n, n == 2 ? L"  " : L"Art", CString(), false);
        w.closeSection(1, false);
    }
    w.openSection(1, 63, L"Art", CString(), false);
    for (int n = 1; n <= 100; ++n) {
        w.openSection(2, n, L"EG", CString(), false);
        w.closeSection(2, false);
    }
    w.closeSection(1, false);
    w.openSection(1, 64, L"Art", CString(), false);
    w.openSection(2, 1, L"EG", CString(), true);
    w.writePosition(JnDbGAEBxmlItemData(L"Menge", 1, L"St", CString(), 0, 0), 1, true);
    w.closeSection(2, true);
    w.closeSection(1, false);
    w.writeClosing();
    w.endDocument(L"C:\\g2k\\numbers.x81", true);
    ASSERT_TRUE(w.success);
    checkFile(native(L"C:\\g2k\\numbers.x81"));
    GaebXmlDoc doc(native(L"C:\\g2k\\numbers.x81"));
    std::vector<xmlNodePtr> kinds = doc.nodes("/g:GAEB/g:Award/g:BoQ/g:BoQBody/g:BoQCtgy");
    ASSERT_EQ(kinds.size(), 64u);
    const struct {
        int n;
        const char* number;
    } expected[] = {{1, "1"}, {2, "2"}, {10, "A"}, {35, "Z"}, {36, "a"}, {62, "0"}};
    for (const auto& e : expected) EXPECT_EQ(GaebXmlDoc::attribute(kinds[e.n - 1], "RNoPart"), e.number) << e.n;
    const std::vector<xmlNodePtr> stories = doc.nodes("g:BoQBody/g:BoQCtgy", kinds[62]);
    ASSERT_EQ(stories.size(), 100u);
    EXPECT_EQ(GaebXmlDoc::attribute(stories[0], "RNoPart"), "01");
    EXPECT_EQ(GaebXmlDoc::attribute(stories[99], "RNoPart"), "0A");
}

TEST_F(GaebXmlWriterTest, ItemsQuantitiesUnitsTextsAndPrices) {
    // A millimetre drawing: a whole-wall record's quantities in square and cubic metres.
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QzQntWallData wall = wallRecord({7}, 12500000, 3000000000.0);
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wall, L"Wand"));
    auto bill = writer(xmlSettings(), 0x2000 | 0x40);
    GaebXmlDoc doc(writeBill(*bill, walls));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"12.500", "3.000"}));
    EXPECT_EQ(doc.values(GaebXmlDoc::category("1/01/01/01/01") + "/g:BoQBody/g:Itemlist/g:Item/g:QU"),
              Q({utf8Text(5330).substr(0, 4), utf8Text(5331).substr(0, 4)}));
    // The piece count beside them describes the wall in its category's text.
    EXPECT_EQ(doc.sums("1/01/01/01/01"), Q({"1.000"}));
    ASSERT_EQ(db->setInsunits(6), Korv::eOk);

    // Single items: scaling by unit, element order, long and outline texts, prices.
    struct Case {
        const wchar_t* name;
        double quantity;
        const wchar_t* unit;
        double unitPrice, total;
        const wchar_t *shortText, *longText;
        Q children, qty, spans;
    } cases[] = {
        {L"rounded", 1.23456, L"m", 0, 0, L"L", L"", {"Qty", "QU", "Description"}, {"1.235"}, {}},
        {L"unscaled", 2, L"Stk", 0, 0, L"", L"", {"Qty", "QU", "Description"}, {"2.000"}, {}},
        {L"priced",
         3.142,
         L"m2",
         2.718,
         8.54,
         L"Putz",
         L"A\nB\nC",
         {"Qty", "QU", "UP", "IT", "Description"},
         {"3.142"},
         {"A", "B", "C"}},
        {L"tiny price", 1, L"m", 1e-6, 0, L"X", L"", {"Qty", "QU", "Description"}, {"1.000"}, {}},
    };
    for (const Case& c : cases) {
        GaebXmlOpenWriter w;
        w.settings = xmlSettings(L"D82");
        w.mode = 2;
        ASSERT_TRUE(w.beginDocument(L"C:\\g2k\\item.x82"));
        w.writeHeader();
        w.openSection(1, 1, L"Art", CString(), true);
        w.positionNumber = 1;
        w.writePosition(JnDbGAEBxmlItemData(c.shortText, c.quantity, c.unit, c.longText, c.unitPrice, c.total), 1,
                        true);
        w.closeSection(1, true);
        w.writeClosing();
        w.endDocument(L"C:\\g2k\\item.x82", true);
        checkFile(native(L"C:\\g2k\\item.x82"));
        GaebXmlDoc doc(native(L"C:\\g2k\\item.x82"));
        Q children;
        for (xmlNodePtr n : doc.nodes("//g:Item/*")) children.push_back(reinterpret_cast<const char*>(n->name));
        EXPECT_EQ(children, c.children) << u8(c.name);
        EXPECT_EQ(doc.values("//g:Item/g:Qty"), c.qty) << u8(c.name);
        EXPECT_EQ(GaebXmlDoc::attribute(doc.nodes("//g:Item")[0], "RNoPart"), "0001");
        EXPECT_EQ(doc.values("//g:CompleteText/g:DetailTxt/g:Text/g:p/g:span"), c.spans) << u8(c.name);
        const std::string outline = u8(CString(c.shortText));
        if (c.spans.empty()) {
            EXPECT_EQ(doc.values("//g:Description/g:OutlineText/g:OutlTxt/g:TextOutlTxt/g:p/g:span"),
                      outline.empty() ? Q() : Q({outline}));
            EXPECT_TRUE(doc.nodes("//g:CompleteText").empty());
        } else {
            EXPECT_EQ(doc.nodes("//g:CompleteText/g:DetailTxt/g:Text/g:p/g:br").size(), 2u);
            EXPECT_EQ(doc.values("//g:CompleteText/g:OutlineText/g:OutlTxt/g:TextOutlTxt/g:p/g:span"), Q({outline}));
            EXPECT_EQ(doc.values("//g:Item/g:UP"), Q({"2.718"}));
            EXPECT_EQ(doc.values("//g:Item/g:IT"), Q({"8.54"}));
        }
    }
}

TEST_F(GaebXmlWriterTest, CataloguePositionsArePricedInPhase82Only) {
    const KvDbObjectId id = fiveMetreWall();
    const struct {
        double quantity, price;
        const wchar_t* phase;
        Q qty, up, it;
    } cases[] = {
        {3.14159, 2.71828, L"D82", {"3.142"}, {"2.718"}, {"8.54"}},
        {12.5, 45.5, L"D82", {"12.500"}, {"45.500"}, {"568.75"}},
        {12.5, 45.5, L"D81", {"12.500"}, {}, {}},
    };
    for (const auto& c : cases) {
        JnDbExtCatalogsManager::instance().objects().clear();
        ASSERT_TRUE(addInnenputz(id, c.quantity, c.price, {0}));
        QzQntWallData wall = wallRecord({1}, 12.5, 3);
        wall.objectId = id;
        QzArray<QzQntEntityData> walls;
        walls.Add(wallEntity(wall, L"Aussenwand"));
        auto w = writer(xmlSettings(c.phase));
        GaebXmlDoc doc(writeBill(*w, walls, c.phase == CString(L"D81") ? L"C:\\g2k\\cat.x81" : L"C:\\g2k\\cat.x82"));
        // The whole wall's positions follow its sub-area, labelled with 5242.
        const std::string positions = GaebXmlDoc::category("1/01/01/01/02");
        EXPECT_EQ(doc.value(positions + "/g:LblTx/g:p/g:span"), utf8Text(5242) + "Aussenwand");
        EXPECT_EQ(doc.values(positions + "/g:BoQBody/g:Itemlist/g:Item/g:Qty"), c.qty);
        EXPECT_EQ(doc.values(positions + "/g:BoQBody/g:Itemlist/g:Item/g:UP"), c.up);
        EXPECT_EQ(doc.values(positions + "/g:BoQBody/g:Itemlist/g:Item/g:IT"), c.it);
    }
}

// A cost estimate: every item at the item level the breakdown declares, each priced item's
// total its quantity times its unit price, and each category's Totals the sum of the item
// totals below it, the bill's the sum of all. Two walls on two stories, each with one
// position on the whole wall: 12.5 m2 at 45.50 = 568.75 (story EG) and 3.142 m2 at 2.718 =
// 8.539956, written 8.54 (story OG); the walls' kind and the bill 568.75 + 8.54 = 577.29.
// The estimate holds the two priced positions only: the walls' measured quantities and the
// sums of quantities have no price and are left out, each named in one message with its
// number in the bill of quantities; every category of the estimate holds a priced item, and
// each item has the number, text and quantity it has in the bill of quantities. The same
// bill of phase 81 carries neither prices nor Totals.
TEST_F(GaebXmlWriterTest, ACostEstimateStatesTheTotalsOfItsCategoriesAndOfTheBill) {
    const struct {
        double quantity, price;
        const wchar_t* story;
    } walls[] = {{12.5, 45.5, L"EG"}, {3.142, 2.718, L"OG"}};
    QzArray<QzQntEntityData> entities;
    JnDbExtCatalogsManager::instance().objects().clear();
    unsigned n = 0;
    for (const auto& wall : walls) {
        const KvDbObjectId id = fiveMetreWall();
        ASSERT_TRUE(addInnenputz(id, wall.quantity, wall.price, {0}));
        QzQntWallData record = wallRecord({++n}, 12.5, 3);
        record.objectId = id;
        record.story = wall.story;
        entities.Add(wallEntity(record, L"Aussenwand"));
    }
    auto estimate = writer(xmlSettings(L"D82"));
    kv::Transcript::instance().clear();
    const std::string file = writeBill(*estimate, entities, L"C:\\g2k\\estimate.x82"); // valid against the schema
    const std::wstring said = kv::Transcript::instance().text();
    ASSERT_TRUE(estimate->success);
    EXPECT_EQ(estimate->writtenPath, CString(L"C:\\g2k\\estimate.x82"));
    GaebXmlDoc doc(file);
    auto cents = [](const std::string& text) { return std::llround(std::stod(text) * 100.0); };
    auto total = [&](xmlNodePtr node) {
        const Q stated = doc.values("g:Totals/g:Total", node);
        return stated.size() == 1 ? stated[0] : std::string("<none>");
    };
    EXPECT_EQ(doc.value("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:Totals/g:Total"), "577.29");
    EXPECT_EQ(total(doc.nodes(GaebXmlDoc::category("1"))[0]), "577.29");
    EXPECT_EQ(total(doc.nodes(GaebXmlDoc::category("1/01"))[0]), "568.75");
    EXPECT_EQ(total(doc.nodes(GaebXmlDoc::category("1/02"))[0]), "8.54");
    EXPECT_TRUE(doc.nodes(GaebXmlDoc::category("1/03")).empty()) << "the walls' quantity sums price nothing";
    for (xmlNodePtr category : doc.nodes("//g:BoQCtgy"))
        EXPECT_FALSE(doc.nodes(".//g:Item/g:UP", category).empty()) << GaebXmlDoc::attribute(category, "ID");
    size_t priced = 0;
    for (xmlNodePtr item : doc.nodes("//g:Item")) {
        EXPECT_EQ(doc.nodes("ancestor::g:BoQCtgy", item).size(), 5u) << "every item at the item level";
        const Q up = doc.values("g:UP", item);
        if (up.empty()) continue;
        ++priced;
        const double qty = std::stod(doc.values("g:Qty", item)[0]);
        EXPECT_EQ(cents(doc.values("g:IT", item)[0]), std::llround(qty * std::stod(up[0]) * 100.0));
    }
    EXPECT_EQ(priced, 2u);
    // Every category states the sum of the totals of the items below it.
    for (xmlNodePtr category : doc.nodes("//g:BoQCtgy")) {
        long long sum = 0;
        for (const std::string& it : doc.values(".//g:Item/g:IT", category)) sum += cents(it);
        EXPECT_EQ(cents(total(category)), sum) << GaebXmlDoc::attribute(category, "ID");
    }

    auto bill = writer(xmlSettings());
    GaebXmlDoc plain(writeBill(*bill, entities, L"C:\\g2k\\plain.x81"));
    ASSERT_TRUE(bill->success);
    EXPECT_TRUE(plain.nodes("//g:Totals").empty());
    EXPECT_TRUE(plain.nodes("//g:UP").empty());
    // An item by its outline number ("1.01.01.01.02.0001"), with its text and quantity.
    auto items = [](const GaebXmlDoc& d) {
        std::map<std::string, std::string> out;
        for (xmlNodePtr item : d.nodes("//g:Item")) {
            std::string number;
            for (xmlNodePtr c : d.nodes("ancestor::g:BoQCtgy", item))
                number += GaebXmlDoc::attribute(c, "RNoPart") + ".";
            number += GaebXmlDoc::attribute(item, "RNoPart");
            out[number] = d.values(".//g:TextOutlTxt//g:span", item)[0] + " " + d.values("g:Qty", item)[0];
        }
        return out;
    };
    const std::map<std::string, std::string> inEstimate = items(doc), inBill = items(plain);
    EXPECT_EQ(inEstimate.size(), 2u);
    for (const auto& [number, item] : inEstimate) {
        EXPECT_EQ(inBill.count(number) ? inBill.at(number) : "<none>", item) << number;
        EXPECT_EQ(item, "Innenputz " + std::string(number.rfind("1.01.", 0) == 0 ? "12.500" : "3.142")) << number;
    }
    // Every position of the bill of quantities the estimate leaves out is named once by its
    // number, the others not at all.
    ASSERT_GT(inBill.size(), 2u);
    EXPECT_NE(said.find(L" " + std::to_wstring(inBill.size() - 2) + L" "), std::wstring::npos) << kv::toUtf8(said);
    for (const auto& [number, item] : inBill) {
        const std::wstring line = L"\n  " + kv::fromUtf8(number) + L" ";
        const size_t at = said.find(line);
        EXPECT_EQ(at != std::wstring::npos, inEstimate.count(number) == 0) << number << kv::toUtf8(said);
        if (at != std::wstring::npos) {
            EXPECT_EQ(said.find(line, at + 1), std::wstring::npos) << number;
        }
    }
}

// A position on the whole wall is billed with the wall; one that lies on no ply the wall
// has is in no bill and is reported with the wall's and the position's names.
TEST_F(GaebXmlWriterTest, APositionOnNoPlyOfItsObjectIsReported) {
    const KvDbObjectId id = fiveMetreWall();
    JnDbDataCacheObject* cached = JnDbExtCatalogsManager::instance().objects().getObject(id);
    ASSERT_NE(cached, nullptr);
    const struct {
        const wchar_t* name;
        const wchar_t* code;
        int ply;
    } positions[] = {{L"Mauerwerk 24/36", L"012.001", 0}, {L"Sockelleiste", L"012.002", 3}};
    for (const auto& p : positions) {
        JnDbExtCatalogData m;
        m.setName(p.name);
        m.setQuantity(2.0);
        m.setQuantityUnit(L"m");
        JnDbMatId key;
        key.setApplySrc(JnDbMatId::kObjectSelection);
        key.setObjectType(QzDbDefinesManager::instance().objectFromKvDbObject(id, true));
        key.setCode(p.code);
        m.setMatId(key);
        QzArray<int> plies;
        plies.Add(p.ply);
        m.getPlies().setPlies(plies);
        (void)cached->addMaterial(m, KvDbObjectId());
    }
    GaebXmlDoc doc(billOfTheFiveMetreWall(id));
    const std::vector<std::string> names = doc.values("//g:Item//g:TextOutlTxt//g:span");
    EXPECT_EQ(std::count(names.begin(), names.end(), "Mauerwerk 24/36"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Sockelleiste"), 0);
    const std::wstring said = kv::Transcript::instance().text();
    EXPECT_NE(said.find(L"\"Sockelleiste\""), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(L"Aussenwand"), std::wstring::npos);
    EXPECT_EQ(said.find(L"\"Mauerwerk 24/36\""), std::wstring::npos);
}

// The main job's data step (the sample module's TENDERCATALOG and TENDERASSIGN) puts
// the style's two positions on a 5.00 m wall, 2.50 high: they lie on the whole-object
// ply, so the wall's bill holds "Mauerwerk 24/36" (AREA) with the wall's 12.50 m2 and
// "Sockelleiste" (Laenge*2) with 10.00 m, and nothing is reported as unplaced.
TEST_F(GaebXmlWriterTest, PositionsOfTheDataStepLieOnTheWholeWallAndAreBilledByTheirFormulas) {
    ASSERT_TRUE(loadModule(L"KvDemoTenderData"));
    const KvDbObjectId id = fiveMetreWall();
    for (const wchar_t* folder : {L"C:\\out", L"C:\\out\\Catalog"}) (void)::CreateDirectoryW(folder, nullptr);
    run("TENDERCATALOG\nTENDERASSIGN\n");
    ASSERT_EQ(count(L"2 position(s) assigned"), 1) << kv::toUtf8(transcript());

    JnDbExtCatalogsManager::instance().objects().clear(); // read back from the wall's property sets
    JnDbDataCacheObject* cached = JnDbExtCatalogsManager::instance().objects().getObject(id);
    ASSERT_NE(cached, nullptr);
    std::map<std::wstring, QzArray<int>> plies;
    for (JnDbDataCacheMaterial* m = cached->materials().first(); m != nullptr; m = m->next())
        plies[m->mData.getName().GetString()] = m->mData.getPlies().getPlies();
    ASSERT_EQ(plies.size(), 2u);
    for (const auto& [name, list] : plies) {
        ASSERT_EQ(list.GetSize(), 1) << kv::toUtf8(name);
        EXPECT_EQ(list[0], 0) << kv::toUtf8(name) << ": the whole-object ply";
    }

    GaebXmlDoc doc(billOfTheFiveMetreWall(id));
    std::map<std::string, std::string> billed;
    for (xmlNodePtr item : doc.nodes("//g:Item")) {
        const std::vector<std::string> name = doc.values(".//g:TextOutlTxt//g:span", item);
        const std::vector<std::string> qty = doc.values("g:Qty", item);
        if (!name.empty() && !qty.empty()) billed[name[0]] = qty[0];
    }
    EXPECT_EQ(billed["Mauerwerk 24/36"], "12.500");
    EXPECT_EQ(billed["Sockelleiste"], "10.000");
    const std::wstring unplaced = gaebuitest::moduleText(L"ZevaGaebExportUi", 5391);
    EXPECT_EQ(kv::Transcript::instance().text().find(unplaced.substr(0, unplaced.find(L'%'))), std::wstring::npos);
}

TEST_F(GaebXmlWriterTest, WallLayersFillingsWholeWallAndTotals) {
    QzQntWallData wall = wallRecord({1, 2}, 15, 3.0);
    wall.innerReveals = 0.3;
    wall.outerReveals = 0.2;
    QzQntWallPlyData masonry = ply(L"Mauerwerk", 6, 0.175, 2.5, 15, 2.625);
    masonry.innerReveal = 0.3;
    QzQntWallPlyData plaster = ply(L"Putz", 6, 0.025, 2.5, 15, 0.375);
    plaster.outerReveal = 0.2;
    wall.plies.Add(masonry);
    wall.plies.Add(plaster);
    QzQntEntityData e = wallEntity(wall, L"Aussenwand");
    QzQntDoorData door;
    door.mainIds.Add(11);
    door.mainIds.Add(12);
    door.width = 1.01;
    door.height = 2.01;
    door.plyAreas.Add(2.0301);
    door.plyAreas.Add(2.0301);
    door.plyVolumes.Add(0.3552675);
    door.plyVolumes.Add(0.0507525);
    QzQntSubAreaData doorPart;
    doorPart.setSubEntity(zeva::kSubAreaDoor);
    doorPart.setQuantities(&door);
    e.addSubArea(doorPart);
    QzArray<QzQntEntityData> walls;
    walls.Add(e);
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, walls));
    EXPECT_EQ(doc.value(GaebXmlDoc::category("1/01/01/01") + "/g:LblTx/g:p/g:span"), "Mauerwerk");
    EXPECT_EQ(doc.value(GaebXmlDoc::category("1/01/01/02") + "/g:LblTx/g:p/g:span"), "Putz");
    EXPECT_EQ(doc.nodes(GaebXmlDoc::category("1/01/01/01") + "/g:LblTx/g:p/g:br").size(), 0u);
    EXPECT_EQ(doc.nodes(GaebXmlDoc::category("1/01/01/02") + "/g:LblTx/g:p/g:br").size(), 0u);
    EXPECT_GT(doc.nodes(GaebXmlDoc::category("1/01/01/03") + "/g:LblTx/g:p/g:br").size(), 0u);
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"0.600", "30.000", "5.250"}));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"4.060", "0.711"}));
    EXPECT_EQ(doc.sums("1/01/01/01/03"), Q({"0.600", "30.000", "5.250", "2.000"}));
    EXPECT_EQ(doc.qty("1/01/01/02/01"), Q({"0.400", "30.000", "0.750"}));
    EXPECT_EQ(doc.qty("1/01/01/02/02"), Q({"4.060", "0.102"}));
    const Q whole({"0.600", "0.400", "30.000", "6.000", "2.000"});
    EXPECT_EQ(doc.sums("1/01/01/03/01"), whole);
    EXPECT_TRUE(doc.qty("1/01/01/03/01").empty());
    EXPECT_EQ(doc.sums("1/01/01/04"), whole) << "only the whole wall adds to the style totals";
    // The part's area item carries the deduction note as its detail text.
    EXPECT_EQ(
        doc.values(GaebXmlDoc::category("1/01/01/01/01") + "/g:BoQBody/g:Itemlist/g:Item[3]//g:DetailTxt//g:span")[0],
        utf8Text(5251) + ": " + kv::toUtf8(gaebuitest::moduleText(L"ZevaGaebExportDb", 5135).c_str()));

    // Row 0 with only the area bit: connected entries write area and pieces alone.
    auto areaOnly = writer(xmlSettings(), 0x2000);
    GaebXmlDoc few(writeBill(*areaOnly, walls));
    EXPECT_EQ(few.sums("1/01/01/01/03"), Q({"30.000", "2.000"}));
    EXPECT_EQ(few.sums("1/01/01/03/01"), Q({"30.000", "2.000"}));
}

// A part that gives a ply nothing to bill (here a window without volumes per ply) leaves
// no category behind: the next part takes its number and every item list has items.
TEST_F(GaebXmlWriterTest, APartWithoutItemsWritesNoCategory) {
    QzQntWallData wall = wallRecord({1}, 15, 3.0);
    wall.plies.Add(ply(L"Mauerwerk", 6, 0.175, 2.5, 15, 2.625));
    QzQntEntityData e = wallEntity(wall, L"Aussenwand");
    QzQntWindowData window;
    window.mainIds.Add(9);
    window.width = 1.26;
    window.height = 1.51;
    window.plyAreas.Add(1.9026);
    QzQntSubAreaData windowPart;
    windowPart.setSubEntity(zeva::kSubAreaWindow);
    windowPart.setQuantities(&window);
    e.addSubArea(windowPart);
    QzQntDoorData door;
    door.mainIds.Add(11);
    door.width = 1.01;
    door.height = 2.01;
    door.plyAreas.Add(2.0301);
    door.plyVolumes.Add(0.3552675);
    QzQntSubAreaData doorPart;
    doorPart.setSubEntity(zeva::kSubAreaDoor);
    doorPart.setQuantities(&door);
    e.addSubArea(doorPart);
    QzArray<QzQntEntityData> walls;
    walls.Add(e);
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, walls));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"2.030", "0.355"}));
    EXPECT_EQ(doc.nodes("//g:Itemlist[not(g:Item)]").size(), 0u);
    EXPECT_EQ(doc.nodes(GaebXmlDoc::category("1/01/01/01") + "/g:BoQBody/g:BoQCtgy").size(), 3u)
        << "the ply, the door and the ply's totals";
}

TEST_F(GaebXmlWriterTest, RoofsMassElementRoofsAndStairs) {
    QzQntRoofData roof;
    for (unsigned id : {1u, 2u, 3u}) roof.mainIds.Add(id);
    roof.gableLength = 4;
    roof.eaveLength = 10;
    roof.ridgeLength = 5;
    roof.exteriorSurface = 10;
    roof.interiorSurface = 9;
    roof.volume = 2;
    roof.story = L"DG";
    roof.styleName = L"Satteldach";
    QzArray<QzQntEntityData> roofs;
    roofs.Add(entity(QzQntEntityType::kRoof, roof, L"Dach"));
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, roofs));
    const Q whole({"12.000", "30.000", "15.000", "30.000", "27.000", "6.000", "3.000"});
    // The roof's three pieces describe it in its category's text; its edges, surfaces and
    // volume are priced.
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q(whole.begin(), whole.end() - 1));
    EXPECT_EQ(doc.sums("1/01/01/01/01"), Q({"3.000"}));
    EXPECT_EQ(doc.sums("1/01/01/02"), whole);

    // A mass-element roof: switched by row 14, no edge items, its edges still in the totals.
    const KvDbObjectId mass = testkit::addEntity(db, new QelDbMassElem);
    QzQntSubAreaData own;
    QzDbObjectId massId;
    massId.getId() = mass;
    own.setEntityId(massId);
    own.setSubEntity(zeva::kSubAreaRoof);
    own.setName(L"Dachkoerper");
    own.setQuantities(&roof);
    QzQntEntityData composite = entity(QzQntEntityType::kRoof, roof, L"Dach");
    composite.addSubArea(own);
    roofs.RemoveAll();
    roofs.Add(composite);
    auto rows = writer(xmlSettings());
    rows->bpRangeFlags1[12] = 0x40; // the roof row: volume only (and the pieces)
    GaebXmlDoc massDoc(writeBill(*rows, roofs));
    EXPECT_EQ(massDoc.sums("1/01/01/01/02"), Q({"30.000", "27.000", "6.000", "3.000"}));
    EXPECT_EQ(massDoc.sums("1/01/01/02"), Q({"6.000", "3.000"})) << "the totals follow row 12";
    rows->bpRangeFlags1[12] = 0xFFFFFFFFu;
    GaebXmlDoc edges(writeBill(*rows, roofs));
    EXPECT_EQ(edges.sums("1/01/01/02"), whole);

    // A stair of 12 steps: the step count as pieces, unconverted, the stair's first priced
    // item (its length, width and height stand in its category's text).
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QzQntStairData stair;
    stair.mainIds.Add(5);
    stair.steps = 12;
    QzArray<QzQntEntityData> stairs;
    stairs.Add(entity(QzQntEntityType::kStair, stair, L"Treppe"));
    auto s = writer(xmlSettings());
    GaebXmlDoc stairDoc(writeBill(*s, stairs));
    const std::string steps = GaebXmlDoc::category("1/01/01/01/01") + "/g:BoQBody/g:Itemlist/g:Item[1]";
    EXPECT_EQ(stairDoc.value(steps + "/g:Qty"), "12.000");
    EXPECT_EQ(stairDoc.value(steps + "/g:QU"), utf8Text(5332).substr(0, 4));
}

TEST_F(GaebXmlWriterTest, DoorsBeamsBlocksAndBreakthroughs) {
    QzQntDoorData door;
    for (unsigned id : {1u, 2u, 3u}) door.mainIds.Add(id);
    door.width = 1.01;
    door.depth = 0.2;
    door.height = 2.01;
    door.circumference = 6.04;
    door.area = 2.0301;
    QzQntBeamData beam;
    beam.mainIds.Add(9);
    beam.width = 0.2;
    beam.depth = 0.4;
    beam.height = 5;
    beam.area = 6;
    beam.volume = 0.4;
    QzQntSubAreaData beamOwn;
    beamOwn.setSubEntity(zeva::kSubAreaBeam);
    beamOwn.setQuantities(&beam);
    QzQntEntityData beamEntity = entity(QzQntEntityType::kBeam, beam, L"Unterzug");
    beamEntity.addSubArea(beamOwn);
    QzQntBlockData blocks;
    for (unsigned id : {21u, 22u, 23u, 24u}) blocks.mainIds.Add(id);
    QzQntBreakThroughData opening;
    opening.mainIds.Add(31);
    opening.area = 0.5;
    QzArray<QzQntEntityData> parts;
    parts.Add(entity(QzQntEntityType::kDoor, door, L"Tuer"));
    parts.Add(beamEntity);
    parts.Add(entity(QzQntEntityType::kNewBreakThrough, opening, L"Neu"));
    parts.Add(entity(QzQntEntityType::kClosedBreakThrough, opening, L"Zu"));
    auto w = writer(xmlSettings());
    w->bpRangeFlags1[21] = 0x2000; // closed breakthroughs: area (and pieces) only
    GaebXmlDoc doc(writeBill(*w, parts));
    // Kinds in table order: beams 1, doors 2, new 3, closed 4.
    // The beam's width, depth, height, length and pieces describe it; its surfaces and
    // volume are priced.
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"0.000", "0.000", "0.000", "0.000", "6.000", "0.400"}));
    EXPECT_EQ(doc.sums("1/01/01/01/01"), Q({"0.200", "0.400", "0.000", "5.000", "1.000"}));
    EXPECT_EQ(doc.nodes(GaebXmlDoc::category("1/01/01/01/01") + "//g:CompleteText").size(), 1u)
        << "only the girthed area carries the long text";
    const Q beamTotals({"0.000", "0.000", "0.000", "0.000", "6.000", "0.400", "1.000"});
    EXPECT_EQ(doc.sums("1/01/01/01/02"), beamTotals);
    EXPECT_EQ(doc.sums("1/01/01/02"), beamTotals) << "only the totals sub-area adds to the style";
    EXPECT_EQ(doc.qty("2/01/01/01/01"), Q({"18.120", "6.090"}));
    EXPECT_EQ(doc.sums("2/01/01/02"), Q({"18.120", "6.090", "3.000"})) << "totals without dimensions";
    EXPECT_EQ(doc.qty("3/01/01/01/01"), Q({"0.500", "0.000"}));
    EXPECT_EQ(doc.qty("4/01/01/01/01"), Q({"0.500"})) << "closed breakthroughs follow their own row";
    // A block record for 4 objects: one item.
    GaebXmlOpenWriter blockWriter;
    blockWriter.settings = xmlSettings();
    blockWriter.mode = 2;
    ASSERT_TRUE(blockWriter.beginDocument(L"C:\\g2k\\block.x81"));
    blockWriter.writeHeader();
    blockWriter.openSection(1, 1, L"Bloecke", CString(), true);
    QzQntSubAreaData blockPart;
    blockPart.setQuantities(&blocks);
    blockWriter.writeBlockItems(blockPart);
    blockWriter.closeSection(1, true);
    blockWriter.writeClosing();
    blockWriter.endDocument(L"C:\\g2k\\block.x81", true);
    checkFile(native(L"C:\\g2k\\block.x81"));
    EXPECT_EQ(GaebXmlDoc(native(L"C:\\g2k\\block.x81")).qty("1"), Q({"4.000"}));
}

// The totals of every level equal the sums of what feeds them: style totals the whole
// walls (or every material category of the doors), story totals the style totals, kind
// totals the story totals.
TEST_F(GaebXmlWriterTest, TotalsCategoriesAddUp) {
    QzArray<QzQntEntityData> parts;
    const struct {
        const wchar_t *story, *style;
        double area;
    } walls[] = {{L"EG", L"Beton", 10}, {L"EG", L"Ziegel", 7.6}, {L"OG", L"Beton", 4.4}, {L"eg", L"beton", 1.2}};
    unsigned id = 1;
    for (const auto& w : walls) {
        QzQntWallData record = wallRecord({id++}, w.area, w.area / 4);
        record.story = w.story;
        record.styleName = w.style;
        record.plies.Add(ply(L"Kern", 4, 0.25, 2.5, w.area, w.area / 4));
        parts.Add(wallEntity(record, L"Wand"));
    }
    for (int d = 0; d < 3; ++d) {
        QzQntDoorData door;
        door.mainIds.Add(id++);
        if (d == 2) door.mainIds.Add(id++);
        door.area = 2 + d;
        door.circumference = 6 + d;
        door.story = d == 1 ? L"OG" : L"EG";
        door.styleName = L"Holz";
        parts.Add(entity(QzQntEntityType::kDoor, door, L"Tuer"));
    }
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, parts));
    // Figures by name: the items by outline text, and the "Name: 1.000 unit" lines of the
    // categories' texts (the sums of a totals category, the dimensions beside a feeder's
    // items). A totals category states the summed figures of its feeders (the dimensions of
    // the feeders are not summed).
    using Items = std::map<std::string, double>;
    auto itemsOf = [&](xmlNodePtr category) {
        Items out;
        for (xmlNodePtr item : doc.nodes("descendant::g:Itemlist/g:Item", category))
            out[doc.values(".//g:TextOutlTxt/g:p/g:span", item)[0]] += std::stod(doc.values("g:Qty", item)[0]);
        for (xmlNodePtr label : doc.nodes("descendant-or-self::g:BoQCtgy/g:LblTx/g:p", category)) {
            const std::vector<std::string> spans = doc.values("g:span", label);
            for (size_t i = 1; i < spans.size(); ++i) {
                const size_t colon = spans[i].rfind(": ");
                if (colon == std::string::npos) continue;
                const std::string figure = spans[i].substr(colon + 2);
                if (figure.find('.') != std::string::npos && figure.find(' ') != std::string::npos)
                    out[spans[i].substr(0, colon)] += std::stod(figure);
            }
        }
        return out;
    };
    auto expectSum = [](const Items& total, const std::vector<Items>& fed, const char* level) {
        for (const auto& entry : total) {
            double sum = 0;
            for (const Items& f : fed) sum += f.count(entry.first) ? f.at(entry.first) : 0.0;
            EXPECT_NEAR(entry.second, sum, 1e-9) << level << " " << entry.first;
        }
    };
    int checked = 0;
    for (xmlNodePtr kind : doc.nodes("/g:GAEB/g:Award/g:BoQ/g:BoQBody/g:BoQCtgy")) {
        const std::vector<xmlNodePtr> stories = doc.nodes("g:BoQBody/g:BoQCtgy", kind);
        ASSERT_GE(stories.size(), 2u);
        std::vector<Items> storyTotals;
        for (size_t s = 0; s + 1 < stories.size(); ++s) {
            const std::vector<xmlNodePtr> styles = doc.nodes("g:BoQBody/g:BoQCtgy", stories[s]);
            std::vector<Items> styleTotals;
            for (size_t t = 0; t + 1 < styles.size(); ++t) {
                const std::vector<xmlNodePtr> elements = doc.nodes("g:BoQBody/g:BoQCtgy", styles[t]);
                std::vector<Items> fed;
                for (size_t e = 0; e + 1 < elements.size(); ++e) {
                    // Walls feed their totals through the whole-wall category alone.
                    const bool wholeElement = !doc.nodes("g:LblTx/g:p/g:br", elements[e]).empty();
                    for (xmlNodePtr material : doc.nodes("g:BoQBody/g:BoQCtgy", elements[e]))
                        if (wholeElement || GaebXmlDoc::attribute(kind, "RNoPart") == "2")
                            fed.push_back(itemsOf(material));
                }
                styleTotals.push_back(itemsOf(elements.back()));
                expectSum(styleTotals.back(), fed, "style");
                ++checked;
            }
            storyTotals.push_back(itemsOf(styles.back()));
            expectSum(storyTotals.back(), styleTotals, "story");
        }
        expectSum(itemsOf(stories.back()), storyTotals, "kind");
        EXPECT_FALSE(itemsOf(stories.back()).empty());
    }
    EXPECT_EQ(checked, 5) << "EG and eg, Beton and beton are one group each";
}

class GaebXmlRoomBillTest : public GaebXmlWriterTest {
protected:
    // The room bill of the 4 x 5 m room (number 0.01) into C:\g2k\rooms.x81.
    std::string writeRooms(unsigned short flags, const wchar_t* description = L"Bad|WC", bool furnishing = false) {
        const KvDbObjectId id = testkit::addEntity(db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
        GaebRoomAreas areas;
        areas.names.push_back({id, L"0.01", description});
        GaebAreasScope scope(true, &areas);
        JnDbQntRoomCalculationData calculation = roomCalculation({id});
        if (furnishing) {
            QzQntBlockData chairs;
            for (unsigned c : {41u, 42u, 43u}) chairs.mainIds.Add(c);
            chairs.styleName = L"Stuhl";
            QzQntRoomData room = calculation.rooms()[0];
            room.faces.Add(part(5, chairs, L"Stuehle"));
            calculation.setRoomAt(0, room);
        }
        auto w = writer(xmlSettings());
        w->mode = 3;
        w->roomRangeFlags = flags;
        w->writeRooms(calculation, L"C:\\g2k\\rooms.x81");
        mSuccess = w->success;
        if (mSuccess) {
            checkFile(native(L"C:\\g2k\\rooms.x81"));
            checkItemLevels(native(L"C:\\g2k\\rooms.x81"));
        }
        return native(L"C:\\g2k\\rooms.x81");
    }
    bool mSuccess = false;
};

TEST_F(GaebXmlRoomBillTest, GroupRoomPartsMaterialsAndTotals) {
    GaebXmlDoc doc(writeRooms(0x1F, L"Bad|WC", true));
    ASSERT_TRUE(mSuccess);
    EXPECT_EQ(doc.value("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:LblBoQ"), utf8Text(5245));
    EXPECT_EQ(doc.value(GaebXmlDoc::category("1/01") + "/g:LblTx/g:p/g:span"), utf8Text(5327));
    EXPECT_EQ(doc.values(GaebXmlDoc::category("1/01/01") + "/g:LblTx/g:p/g:span"),
              Q({"0.01", "", utf8Text(5019) + ": Bad WC"}));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"10.000"}));
    EXPECT_EQ(doc.qty("1/01/01/05/01"), Q({"20.000", "0.200"})) << "the floor's threshold";
    EXPECT_EQ(doc.qty("1/01/01/06/01"), Q({"20.000"}));
    EXPECT_EQ(doc.qty("1/01/01/07/01"), Q({"18.000"})) << "the perimeter by the metre, not as one piece";
    EXPECT_EQ(doc.qty("1/01/01/08/01"), Q({"3.000"})) << "three chairs, one item";
    const Q furnishing = doc.values(GaebXmlDoc::category("1/01/01/08/01") + "/g:LblTx/g:p/g:span");
    EXPECT_NE(std::find(furnishing.begin(), furnishing.end(), utf8Text(5020) + ": Stuhl"), furnishing.end())
        << "a furnishing object is named by its style";
    const Q totals({"45.000", "20.000", "0.200", "20.000", "18.000", "3.000"});
    EXPECT_EQ(doc.sums("1/01/01/09"), totals);
    EXPECT_EQ(doc.sums("1/01/02"), totals);
    EXPECT_EQ(doc.sums("1/02"), totals);
    EXPECT_EQ(doc.value(GaebXmlDoc::category("1/02") + "/g:LblTx/g:p/g:span"), utf8Text(5262) + utf8Text(5254));

    GaebXmlDoc plain(writeRooms(0x1F));
    EXPECT_EQ(plain.sums("1/01/01/08"), Q({"45.000", "20.000", "0.200", "20.000", "18.000", "0.000"}));
    // No room part switched on: no file.
    (void)::DeleteFileW(L"C:\\g2k\\rooms.x81");
    writeRooms(0);
    EXPECT_FALSE(mSuccess);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\rooms.x81"), INVALID_FILE_ATTRIBUTES);
}

// The DA XML bill states the same room sums as the GAEB 2000 one: the sum of the area
// positions printed under the room, each with the sign of its deduction line (figures in
// roomOfSubAreas and Gaeb2000RoomBillTest.ARoomsSumIsTheSumOfThePositionsPrintedUnderIt).
TEST_F(GaebXmlRoomBillTest, ARoomsSumIsTheSumOfThePositionsPrintedUnderIt) {
    const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
    GaebRoomAreas areas;
    areas.names.push_back({id, L"0.01", L"Raum"});
    GaebAreasScope scope(true, &areas);
    JnDbQntRoomCalculationData calculation;
    QzQntRoomData record = roomOfSubAreas(id);
    calculation.setRoomAt(0, record);
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    selection.Add(JnDbQntRoomCalculationData::QzQntRoomSelectionData());
    calculation.setSelection(selection);
    auto w = writer(xmlSettings());
    w->mode = 3;
    w->roomRangeFlags = 1 | 4;
    w->writeRooms(calculation, L"C:\\g2k\\rooms.x81");
    ASSERT_TRUE(w->success);
    checkFile(native(L"C:\\g2k\\rooms.x81"));
    GaebXmlDoc doc(native(L"C:\\g2k\\rooms.x81"));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"10.000"}));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"1.001"}));
    EXPECT_EQ(doc.qty("1/01/01/01/03"), Q({"2.000"}));
    EXPECT_EQ(doc.qty("1/01/01/02/01"), Q({"1.000"}));
    EXPECT_EQ(doc.qty("1/01/01/02/02"), Q({"2.000"}));
    const Q sums({"8.999", "3.000"});
    EXPECT_EQ(doc.sums("1/01/01/03"), sums);
    EXPECT_EQ(doc.sums("1/01/02"), sums);
    EXPECT_EQ(doc.sums("1/02"), sums);
}

// As in GAEB 2000 (thirdsWalls, Gaeb2000WriterTest.EachSumAddsTheFiguresPrintedUnderIt):
// every level's sum adds the figures printed under it.
TEST_F(GaebXmlWriterTest, EachSumAddsTheFiguresPrintedUnderIt) {
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, thirdsWalls()));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"8.333", "0.333"}));
    EXPECT_EQ(doc.qty("1/01/01/02/01"), Q({"10.833", "0.333"}));
    EXPECT_EQ(doc.qty("1/01/01/03/01"), Q({"13.333", "0.333"}));
    EXPECT_EQ(doc.qty("1/02/01/01/01"), Q({"3.333", "0.333"}));
    const Q eg({"32.499", "0.999", "3.000"});
    EXPECT_EQ(doc.sums("1/01/01/04"), eg) << "EG's style";
    EXPECT_EQ(doc.sums("1/01/02"), eg) << "EG";
    const Q og({"3.333", "0.333", "1.000"});
    EXPECT_EQ(doc.sums("1/02/01/02"), og) << "OG's style";
    EXPECT_EQ(doc.sums("1/02/02"), og) << "OG";
    EXPECT_EQ(doc.sums("1/03"), Q({"35.832", "1.332", "4.000"})) << "the walls";
}

// As in GAEB 2000 (deductedAndPliedWalls,
// Gaeb2000WriterTest.PlyAndWholeWallSumsAddThePositionsPrintedAboveThem): a ply's and a whole
// wall's sums add the positions printed above them.
TEST_F(GaebXmlWriterTest, PlyAndWholeWallSumsAddThePositionsPrintedAboveThem) {
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, deductedAndPliedWalls()));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"13.333", "3.000"}));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"3.334", "1.001"}));
    EXPECT_EQ(doc.sums("1/01/01/01/03"), Q({"9.999", "1.999", "1.000"})) << "A's ply";
    EXPECT_EQ(doc.sums("1/01/01/02/01"), Q({"9.999", "1.999", "1.000"})) << "wall A";
    EXPECT_EQ(doc.sums("1/01/01/05/01"), Q({"5.000", "3.000", "1.000"})) << "wall B";
    EXPECT_EQ(doc.sums("1/01/01/06"), Q({"14.999", "4.999", "2.000"})) << "the style";
}

// As in GAEB 2000 (Gaeb2000RoomBillTest.EachKindOfPositionIsSummedUnderItsOwnNameAndUnit):
// the window's reveal (0.3334, written 0.333) and the floor's threshold (0.200) are summed
// under their own names and units, apart from the walls (45 - 1.001 = 43.999) and floors.
TEST_F(GaebXmlRoomBillTest, EachKindOfPositionIsSummedUnderItsOwnNameAndUnit) {
    const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
    GaebRoomAreas areas;
    areas.names.push_back({id, L"0.01", L"Raum"});
    GaebAreasScope scope(true, &areas);
    JnDbQntRoomCalculationData calculation;
    QzQntRoomData record = roomWithRevealedWindow(id, 0.3334);
    calculation.setRoomAt(0, record);
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    selection.Add(JnDbQntRoomCalculationData::QzQntRoomSelectionData());
    calculation.setSelection(selection);
    auto w = writer(xmlSettings());
    w->mode = 3;
    w->roomRangeFlags = 1 | 2 | 4 | 8;
    w->writeRooms(calculation, L"C:\\g2k\\rooms.x81");
    ASSERT_TRUE(w->success);
    checkFile(native(L"C:\\g2k\\rooms.x81"));
    GaebXmlDoc doc(native(L"C:\\g2k\\rooms.x81"));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"1.001", "0.333"})) << "the window and its reveal";
    const Q stated({utf8Text(5262) + "0.01", utf8Text(5313) + ": 43.999 m2", utf8Text(5023) + ": 0.333 m2",
                    utf8Text(5314) + ": 20.000 m2", utf8Text(5068) + ": 0.200 m2", utf8Text(5315) + ": 20.000 m2",
                    utf8Text(5316) + ": 18.000 m"});
    for (const char* level : {"1/01/01/08", "1/01/02", "1/02"}) {
        Q lines = doc.values(GaebXmlDoc::category(level) + "/g:LblTx/g:p/g:span");
        if (!lines.empty()) lines[0] = stated[0];
        EXPECT_EQ(lines, stated) << level;
    }
}

// The perimeter in DA XML (roomOfPerimeters): 3.333 + 4.333 = 7.666 m, not 10.999.
TEST_F(GaebXmlRoomBillTest, ARoomsPerimeterIsTheSumOfTheLengthsPrintedUnderIt) {
    const KvDbObjectId id = testkit::addEntity(db, new ZevaDbAreaRoom);
    GaebRoomAreas areas;
    areas.names.push_back({id, L"0.01", L"Raum"});
    GaebAreasScope scope(true, &areas);
    JnDbQntRoomCalculationData calculation;
    QzQntRoomData record = roomOfPerimeters(id);
    calculation.setRoomAt(0, record);
    QzArray<JnDbQntRoomCalculationData::QzQntRoomSelectionData> selection;
    selection.Add(JnDbQntRoomCalculationData::QzQntRoomSelectionData());
    calculation.setSelection(selection);
    auto w = writer(xmlSettings());
    w->mode = 3;
    w->roomRangeFlags = 8;
    w->writeRooms(calculation, L"C:\\g2k\\rooms.x81");
    ASSERT_TRUE(w->success);
    checkFile(native(L"C:\\g2k\\rooms.x81"));
    GaebXmlDoc doc(native(L"C:\\g2k\\rooms.x81"));
    EXPECT_EQ(doc.qty("1/01/01/01/01"), Q({"3.333"}));
    EXPECT_EQ(doc.qty("1/01/01/01/02"), Q({"4.333"}));
    const Q sums({"7.666"});
    EXPECT_EQ(doc.sums("1/01/01/02"), sums);
    EXPECT_EQ(doc.sums("1/01/02"), sums);
    EXPECT_EQ(doc.sums("1/02"), sums);
}

TEST_F(GaebXmlRoomBillTest, RoomGroupsOfAreaRooms) {
    GaebRoomAreas areas;
    const JnDbQntRoomCalculationData calculation = roomGroupScene(areas);
    GaebAreasScope scope(true, &areas);
    auto w = writer(xmlSettings(L"D82"));
    w->mode = 3;
    w->roomRangeFlags = 0x1F;
    w->writeRooms(calculation, L"C:\\g2k\\groups.x82");
    ASSERT_TRUE(w->success);
    // Asked for as a cost estimate, a room bill without a single price is written as the bill
    // without prices it is (phase 81, its extension), and the transcript says so.
    EXPECT_EQ(w->writtenPath, CString(L"C:\\g2k\\groups_D82.x81"));
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\groups.x82"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(w->settings.phase, CString(L"D82")) << "the settings keep the phase asked for";
    checkFile(native(L"C:\\g2k\\groups_D82.x81"));
    checkItemLevels(native(L"C:\\g2k\\groups_D82.x81"));
    GaebXmlDoc doc(native(L"C:\\g2k\\groups_D82.x81"));
    auto label = [&](const std::string& path) { return doc.value(GaebXmlDoc::category(path) + "/g:LblTx/g:p/g:span"); };
    EXPECT_EQ(label("1/01"), "G2");
    EXPECT_EQ(label("1/01/01"), "B");
    EXPECT_EQ(label("1/01/02"), "C");
    EXPECT_EQ(label("1/02"), "G1");
    EXPECT_EQ(label("1/02/01"), "A");
    EXPECT_EQ(label("1/02/02"), "B");
    EXPECT_EQ(label("1/03"), utf8Text(5327));
    EXPECT_EQ(label("1/03/01"), "D");
    EXPECT_EQ(doc.sums("1/04"), Q({"225.000", "100.000", "1.000", "100.000", "90.000", "0.000"}));
}

TEST_F(GaebXmlWriterTest, FileLifecycleAndRefusedSaves) {
    QzArray<QzQntEntityData> walls;
    walls.Add(wallEntity(wallRecord({1}, 10, 2)));
    auto w = writer(xmlSettings());
    // A bill of kind-15 entities only has no items: no file, not written.
    QzQntPLineData plain;
    QzArray<QzQntEntityData> empty;
    empty.Add(entity(QzQntEntityType::kMassGroup, plain));
    writeBill(*w, empty, L"C:\\g2k\\none.x81");
    EXPECT_FALSE(w->written);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\none.x81"), INVALID_FILE_ATTRIBUTES);
    // One missing folder level is created; under a missing parent nothing is written.
    writeBill(*w, walls, L"C:\\g2k\\new\\bill.x81");
    EXPECT_TRUE(w->written);
    writeBill(*w, walls, L"C:\\g2k\\a\\b\\bill.x81");
    EXPECT_FALSE(w->success);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\a"), INVALID_FILE_ATTRIBUTES);

    // A read-only target and a file held against writing: not written, the old file kept.
    for (const bool held : {false, true}) {
        const std::string target = native(L"C:\\g2k\\old.x81");
        { std::ofstream(target) << "old"; }
        uint64_t token = 0;
        DWORD error = 0;
        int fd = -1;
        if (held) fd = kvwin::openShared(target, O_RDONLY, true, false, FILE_SHARE_READ, token, error);
        else ::chmod(target.c_str(), 0444);
        writeBill(*w, walls, L"C:\\g2k\\old.x81");
        EXPECT_FALSE(w->success) << held;
        EXPECT_LT(w->lastResult, 0) << held;
        if (fd >= 0) {
            kvwin::shareClose(token);
            ::close(fd);
        }
        ::chmod(target.c_str(), 0644);
        std::ifstream in(target);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old") << held;
    }

    // A path longer than 510 characters and a mode other than 2 or 3 are refused.
    CString longPath = L"C:\\g2k\\";
    while (longPath.GetLength() < 507) longPath += L"x";
    longPath += L".x81";
    writeBill(*w, walls, longPath.GetString());
    EXPECT_FALSE(w->success);
    w->mode = 7;
    writeBill(*w, walls, L"C:\\g2k\\mode.x81");
    EXPECT_FALSE(w->success);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\mode.x81"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(GaebXmlWriterTest, BadRecordsWriteNoItemAndKeepTheFileValid) {
    QzArray<QzQntEntityData> parts;
    // Kinds that need a first sub-area, without one.
    QzQntWallData wall = wallRecord({1}, 10, 2);
    QzQntSlabData slab;
    slab.mainIds.Add(2);
    QzQntRoofSlabData roofSlab;
    roofSlab.mainIds.Add(3);
    QzQntRoofData roof;
    roof.mainIds.Add(4);
    QzQntColumnData column;
    column.mainIds.Add(5);
    QzQntBeamData beam;
    beam.mainIds.Add(6);
    parts.Add(entity(QzQntEntityType::kWall, wall, L"Wand \x0001\x0007 \x00e4"));
    parts.Add(entity(QzQntEntityType::kSlab, slab));
    parts.Add(entity(QzQntEntityType::kRoofSlab, roofSlab));
    parts.Add(entity(QzQntEntityType::kRoof, roof));
    parts.Add(entity(QzQntEntityType::kColumn, column));
    parts.Add(entity(QzQntEntityType::kBeam, beam));
    // A wall whose part has the wrong class, and a slab part naming no slab layer.
    QzQntWallData host = wallRecord({7}, 10, 2);
    host.plies.Add(ply(L"Kern", 4, 0.24, 2.5, 10, 2));
    QzQntEntityData e = wallEntity(host, L"Wand B");
    QzQntSubAreaData wrong;
    wrong.setSubEntity(zeva::kSubAreaWall);
    wrong.setQuantities(&roof);
    e.addSubArea(wrong);
    QzQntSlabData meeting;
    meeting.mainIds.Add(8);
    meeting.wallPlys.index = -1;
    QzQntSlabPlyWallPlyData inWall;
    inWall.length = 4;
    inWall.width = 0.2;
    meeting.wallPlys.plies.Add(inWall);
    QzQntSubAreaData slabPart;
    slabPart.setSubEntity(zeva::kSubAreaSlab);
    slabPart.setQuantities(&meeting);
    e.addSubArea(slabPart);
    parts.Add(e);
    auto w = writer(xmlSettings());
    GaebXmlDoc doc(writeBill(*w, parts));
    ASSERT_TRUE(w->success);
    EXPECT_EQ(doc.value(GaebXmlDoc::category("1/01/01/01") + "/g:LblTx/g:p/g:span"), "Wand  \xc3\xa4")
        << "control characters left out";
    // Wall B, layer 0: its ply part, then the slab part with height 0 (the part of the wrong
    // class writes no category).
    EXPECT_EQ(doc.qty("1/01/01/02/02"), Q({"0.000", "0.000"}));
    EXPECT_TRUE(doc.nodes("//g:Itemlist[not(g:Item)]").empty());
    // Without sub-areas, the layer's own record of a layered element is its only record and
    // is priced (it used to be selected nowhere, leaving its figures to the totals alone).
    // Columns, beams and roofs write their own. The style's sums follow as text.
    for (const char* path : {"2/01/01/01/01", "3/01/01/01/01", "4/01/01/01/01", "5/01/01/01/01", "6/01/01/01/01"})
        EXPECT_FALSE(doc.qty(path).empty()) << path;
    EXPECT_FALSE(doc.sums("2/01/01/02").empty());
    EXPECT_TRUE(doc.nodes(GaebXmlDoc::category("2/01/01/02") + "//g:Item").empty());
}

// A writer of a format whose outline numbers are at most eight characters long.
class ShortOutlineXmlWriter : public JnUiGaebXMLOutput {
protected:
    int maxOutlineLength() const override { return 8; }
};

TEST_F(GaebXmlWriterTest, OutlineNumbersOfACrowdedStyleGroupFitTheDeclaredBreakdown) {
    auto w = writer(xmlSettings());
    const std::string file = writeBill(*w, crowdedStyleGroup()); // checked against the schema
    ASSERT_TRUE(w->success);
    GaebXmlDoc doc(file);
    std::vector<int> lengths;
    for (xmlNodePtr b : doc.nodes("/g:GAEB/g:Award/g:BoQ/g:BoQInfo/g:BoQBkdn"))
        lengths.push_back(std::stoi(GaebXmlDoc::text(doc.nodes("g:Length", b)[0])));
    ASSERT_EQ(lengths.size(), 7u);
    int whole = 0;
    for (int n : lengths) whole += n;
    EXPECT_LE(whole, 14) << "the whole outline number, index included";
    EXPECT_GE(lengths[3], 3) << "the objects of the style group need three characters";
    // Every category number has its level's length, every item number the item's; the
    // numbers of one body are all different.
    size_t categories = 0, items = 0;
    for (xmlNodePtr c : doc.nodes("//g:BoQCtgy")) {
        const size_t depth = doc.nodes("ancestor::g:BoQCtgy", c).size();
        ASSERT_LT(depth, 5u);
        EXPECT_EQ(GaebXmlDoc::attribute(c, "RNoPart").size(), static_cast<size_t>(lengths[depth]))
            << GaebXmlDoc::attribute(c, "RNoPart");
        ++categories;
    }
    for (xmlNodePtr i : doc.nodes("//g:Item")) {
        EXPECT_EQ(GaebXmlDoc::attribute(i, "RNoPart").size(), static_cast<size_t>(lengths[5]));
        ++items;
    }
    EXPECT_GT(categories, 8000u);
    EXPECT_GT(items, 4000u);
    std::set<std::string> objects;
    for (const std::string& n : doc.values(GaebXmlDoc::category("1") + "/g:BoQBody/g:BoQCtgy[1]/g:BoQBody/g:BoQCtgy[1]/"
                                                                       "g:BoQBody/g:BoQCtgy/@RNoPart"))
        EXPECT_TRUE(objects.insert(n).second) << n;
    EXPECT_GE(objects.size(), 4000u);
}

TEST_F(GaebXmlWriterTest, AGroupNoOutlineCanNumberIsRefusedAndLeavesNoFile) {
    ShortOutlineXmlWriter w;
    w.settings = xmlSettings();
    w.mode = 2;
    for (int row = 0; row < JnUiGaebOutputManager::kOptionRows; ++row) {
        w.bpRangeFlags1.Add(0xFFFFFFFFu);
        w.bpRangeFlags2.Add(0xFFFFFFFFu);
    }
    // Ten walls fit eight characters.
    QzArray<QzQntEntityData> few;
    for (unsigned i = 1; i <= 10; ++i) few.Add(wallEntity(wallRecord({i}, 10, 2)));
    writeBill(w, few, L"C:\\g2k\\few.x81");
    EXPECT_TRUE(w.success);
    const std::wstring message = gaebuitest::moduleText(L"ZevaGaebExportUi", 37401);
    const std::wstring named = message.substr(0, message.find(L"%s")) + L"Standard";
    EXPECT_EQ(count(named), 0);
    // 4,000 do not: the style group is named and nothing is written.
    writeBill(w, crowdedStyleGroup(), L"C:\\g2k\\crowded.x81");
    EXPECT_FALSE(w.success);
    EXPECT_EQ(::GetFileAttributesW(L"C:\\g2k\\crowded.x81"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(count(named), 1) << "the message names the style group";
}

} // namespace
