// The quantity-formula language, default formulas and parameters, the work-positions
// file with its currencies, and unique ids.
#include <fstream>

#include "GaebTestUtil.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaGaebExportDb/JnDbExtCatalogData.h"
#include "ZevaGaebExportDb/JnDbExtMaterialStyleManager.h"
#include "ZevaGaebExportDb/JnDbUtils.h"
#include "kvbase/transcript.h"
#include "mfcx/CFile.h"

namespace {

using Manager = JnDbExtMaterialStyleManager;

std::vector<std::wstring> list(const QzArray<CString>& items) {
    std::vector<std::wstring> out;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) out.emplace_back(items[i].GetString());
    return out;
}

JnDbExtCatalogData material(int source, int kindOrRoomType, const wchar_t* unit, const wchar_t* formula = L"") {
    JnDbExtCatalogData m;
    JnDbMatId key;
    key.setApplySrc(source);
    if (source == JnDbMatId::kRoom) key.setRoomQntType(kindOrRoomType);
    else key.setObjectType(kindOrRoomType);
    m.setMatId(key);
    m.setQuantityUnit(unit);
    m.setFormula(formula);
    return m;
}

JnDbDataParameters::JnDbParamData param(const wchar_t* name, bool automatic, double value = 0,
                                        const wchar_t* description = nullptr) {
    JnDbDataParameters::JnDbParamData p;
    p.mName = name;
    p.mDescription = description ? description : name;
    p.mbUndefined = automatic;
    p.mValue = value;
    return p;
}

struct FormulaTest : gaebtest::GaebTest {
    Manager& m = Manager::instance();
    std::string workPositions;
    void SetUp() override {
        GaebTest::SetUp();
        workPositions = tempDir() + "/wp.txt";
    }
    /// Points the registry value at a file (each test has a registry of its own).
    void usePath(const std::wstring& path) {
        QzRegistry_ registry(L"General", KvDb::kForWrite, CString(), false);
        (void)registry.setString(L"Work Positions file", path.c_str());
    }
    void writeFile(const std::string& bytes) {
        std::ofstream(workPositions, std::ios::binary) << bytes;
        usePath(file("wp.txt"));
    }
    /// The translations of the test file: LENGTH has LAENGE.
    void withTranslations() {
        writeFile("*PARAMETERS\nlength|laenge,lange,,long\n");
        m.readDefaults();
    }
};

TEST_F(FormulaTest, ParameterNamesOfAFormula) {
    const struct {
        const wchar_t* formula;
        std::vector<std::wstring> names;
    } cases[] = {
        {L"2*Thick+ABS(Depth2)-3.5", {L"Thick", L"Depth2"}},
        {L"abs(x)+Abs(y)+ABS(z)", {L"x", L"y", L"z"}},
        {L"ABS(ABS(X))", {L"ABS", L"X"}},
        {L"2A*3", {L"2A"}},
        {L"Length*Length+Pi", {L"Length"}},
    };
    for (const auto& c : cases) {
        QzArray<CString> names;
        EXPECT_TRUE(m.getParametersFromFormula(c.formula, names)) << c.formula;
        EXPECT_EQ(list(names), c.names) << c.formula;
    }
    QzArray<CString> names;
    EXPECT_FALSE(m.getParametersFromFormula(L"12.5*3", names));
    EXPECT_FALSE(m.getParametersFromFormula(L"", names));
    EXPECT_TRUE(names.GetSize() == 0);
}

TEST_F(FormulaTest, Evaluation) {
    const struct {
        const wchar_t* formula;
        double value;
    } cases[] = {
        {L"CEIL(2.3)", 3},
        {L"CEIL(2)", 3},
        {L"SQRT(9)", 3},
        {L"SQR(3)", 9},
        {L"SQR(SQRT(4))", 4},
        {L"RAD(180)", M_PI},
        {L"RAD(30", 0},
        {L"", 0},
        {L"1/0", 0},
        {L"2*-3.00000000000000000000", -6},
        {L"RAD(RAD(180))", M_PI * M_PI / 180},
        {L"ABS(-2)+INT(2.7)", 4},
        {L"X*2", 0},
    };
    for (const auto& c : cases) EXPECT_NEAR(m.evaluateFormula(c.formula), c.value, 1e-12) << c.formula;
    // A formula that does not evaluate says so; an empty one is no failure, only no quantity.
    const struct {
        const wchar_t* formula;
        bool evaluated;
    } outcomes[] = {{L"X*2", false}, {L"LAENGE*2", false}, {L"RAD(30", false}, {L"", true}, {L"2*3", true}};
    for (const auto& c : outcomes) {
        bool evaluated = !c.evaluated;
        (void)m.evaluateFormula(c.formula, &evaluated);
        EXPECT_EQ(evaluated, c.evaluated) << c.formula;
    }
}

TEST_F(FormulaTest, CustomValuesAndKeywordTranslation) {
    JnDbDataParameters params;
    params.add(param(L"A", false, 2));
    params.add(param(L"LENGTH", true));
    CString formula = L"AREA*A+LENGTH";
    m.replaceCustomParams(formula, params);
    EXPECT_EQ(formula, L"2.00000000000000000000RE2.00000000000000000000*2.00000000000000000000+LENGTH")
        << "custom names are replaced inside longer names too";

    withTranslations();
    JnDbExtCatalogData wall = material(JnDbMatId::kObjectSelection, QzDbDefinesManager::kWall, L"m", L"Laenge*2");
    JnDbDataParameters automatic;
    automatic.add(param(L"Laenge", true));
    wall.setFormParams(automatic);
    CString text = wall.getFormula();
    text.MakeUpper();
    QzArray<CString> keywords;
    m.translateAutomaticParams(text, wall, keywords);
    EXPECT_EQ(text, L"LENGTH*2");
    EXPECT_EQ(list(keywords), (std::vector<std::wstring>{L"LENGTH"}));
    EXPECT_EQ(m.getTranslatedNameENGtoOther(L"LENGTH"), L"LAENGE");
    EXPECT_EQ(m.getTranslatedNameOtherToENG(L"LONG"), L"LENGTH");
    EXPECT_EQ(m.getTranslatedNameOtherToENG(L"AREA"), L"AREA");
    EXPECT_EQ(m.getTranslatedNameENGtoOther(L"AREA"), L"");

    JnDbExtCatalogData unassigned = wall;
    JnDbMatId none;
    unassigned.setMatId(none);
    text = L"LAENGE*2";
    keywords.RemoveAll();
    m.translateAutomaticParams(text, unassigned, keywords);
    EXPECT_EQ(text, L"LAENGE*2");
    EXPECT_EQ(keywords.GetSize(), 0);
}

TEST_F(FormulaTest, KeywordsPerKindNeedTheWholeKindList) {
    const std::list<int>* kinds = QzDbDefinesManager::instance().objectList(QzDbDefinesManager::kBuildingParts);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->size(), 22u);
    auto table = zg::objectKindKeywords(kinds);
    EXPECT_EQ(table.size(), 22u);
    EXPECT_EQ(list(table[QzDbDefinesManager::kWall]).front(), L"LENGTH");
    EXPECT_EQ(list(table[QzDbDefinesManager::kWall]).back(), L"NUMBER");
    std::list<int> shorter(*kinds);
    shorter.pop_back();
    EXPECT_TRUE(zg::objectKindKeywords(&shorter).empty());
    EXPECT_TRUE(zg::objectKindKeywords(nullptr).empty());
}

TEST_F(FormulaTest, DefaultFormulas) {
    // The language folders of this product make the switch depend on translations; the
    // test file has none for these keywords, so the English names come out.
    writeFile("*PARAMETERS\n");
    m.readDefaults();
    const struct {
        int source, kind;
        const wchar_t* unit;
        const wchar_t* formula;
        int parameters;
    } cases[] = {
        {JnDbMatId::kObjectSelection, 42, L"m", L"Width", 1},
        {JnDbMatId::kObjectSelection, 51, L"m", L"Eavelength", 1},
        {JnDbMatId::kObjectSelection, 51, L"m2", L"Exteriorsurface", 1},
        {JnDbMatId::kObjectSelection, 48, L"m", L"Length", 1},
        {JnDbMatId::kObjectSelection, 48, L"m2", L"Girthedarea", 1},
        {JnDbMatId::kObjectSelection, 49, L"m", L"Circumference", 1},
        {JnDbMatId::kObjectSelection, 49, L"m3", L"Volume", 1},
        {JnDbMatId::kObjectSelection, 50, L"°", L"Angle", 1},
        {JnDbMatId::kObjectSelection, 43, L"mi3", L"", 0},
        {JnDbMatId::kRoom, 1, L"m2", L"Area", 1},
        {JnDbMatId::kRoom, 4, L"m", L"Length", 1},
        {JnDbMatId::kRoom, 4, L"m2", L"", 0},
        {JnDbMatId::kRoom, 5, L"m", L"", 0},
        {JnDbMatId::kObjectSelection, 41, L"M2", L"", 0},
        {JnDbMatId::kNotApplied, 41, L"m", L"", 0},
    };
    for (const auto& c : cases) {
        JnDbExtCatalogData mat = material(c.source, c.kind, c.unit);
        m.getUnknownParams(&mat, false);
        EXPECT_EQ(mat.getFormula(), c.formula) << c.kind << " " << c.unit;
        ASSERT_EQ(mat.getFormParams().getParams().GetSize(), c.parameters) << c.kind << " " << c.unit;
        if (c.parameters == 1) {
            EXPECT_TRUE(mat.getFormParams().getParams()[0].mbUndefined);
        }
    }
}

TEST_F(FormulaTest, ParametersFromTheFormula) {
    withTranslations();
    JnDbExtCatalogData wall = material(JnDbMatId::kObjectSelection, QzDbDefinesManager::kWall, L"m", L"LENGTH*Factor");
    JnDbDataParameters old;
    old.add(param(L"Factor", false, 7, L"Faktor der Wand"));
    wall.setFormParams(old);
    m.getUnknownParams(&wall, false);
    auto p = wall.getFormParams().getParams();
    ASSERT_EQ(p.GetSize(), 2);
    EXPECT_EQ(p[0].mName, L"LENGTH");
    EXPECT_TRUE(p[0].mbUndefined);
    EXPECT_EQ(p[1].mName, L"Factor");
    EXPECT_FALSE(p[1].mbUndefined);
    EXPECT_EQ(p[1].mValue, 0);
    EXPECT_EQ(p[1].mDescription, L"Faktor der Wand");

    wall.setFormula(L"Length+LENGTH");
    m.getUnknownParams(&wall, false);
    p = wall.getFormParams().getParams();
    ASSERT_EQ(p.GetSize(), 2);
    EXPECT_EQ(p[0].mName, L"Length");
    EXPECT_TRUE(p[0].mbUndefined);
    EXPECT_EQ(p[1].mName, L"LENGTH");
    EXPECT_FALSE(p[1].mbUndefined);

    // Keeping values: the old custom parameter stays with value and description, the
    // automatic ones are rebuilt.
    wall.setFormula(L"Laenge*Factor");
    JnDbDataParameters kept;
    kept.add(param(L"Factor", false, 3.5, L"F"));
    kept.add(param(L"Unused", false, 1));
    kept.add(param(L"OLD", true));
    wall.setFormParams(kept);
    m.getUnknownParams(&wall, true);
    p = wall.getFormParams().getParams();
    ASSERT_EQ(p.GetSize(), 3);
    EXPECT_EQ(p[0].mName, L"Factor");
    EXPECT_EQ(p[0].mValue, 3.5);
    EXPECT_EQ(p[0].mDescription, L"F");
    EXPECT_EQ(p[1].mName, L"Unused");
    EXPECT_EQ(p[2].mName, L"Laenge");
    EXPECT_TRUE(p[2].mbUndefined);
}

TEST_F(FormulaTest, WorkPositionsFileSections) {
    // ANSI (code page 1252): "Franken" with an umlaut-free name, a comment, a rate with
    // a comma, a second currencies section and translations.
    writeFile("*FORMULAS\nLength*2\n\n~Kommentar\n*CURRENCIES\nEUR Euro|1\nCHF Franken|0.95\nUSD Dollar|1,5\n"
              "~XYZ|9\nNOBAR\nEUR Euro|7\n*QUANTITY UNITS\nm\nm\xb2\n*CURRENCIES\nGBP Pfund|2\n"
              "*PARAMETERS\nlength|laenge,lange,,long\nFLAECHE|AREA\nlength|len\n");
    m.readDefaults();
    EXPECT_EQ(list(m.getDefCurrencies()), (std::vector<std::wstring>{L"CHF Franken", L"EUR Euro", L"USD Dollar"}));
    EXPECT_EQ(list(m.getDefFormulas()), (std::vector<std::wstring>{L"Length*2"}));
    EXPECT_EQ(list(m.getDefQuantityUnits()), (std::vector<std::wstring>{L"m", L"m\u00b2"}));
    EXPECT_EQ(m.getTranslatedNameENGtoOther(L"LENGTH"), L"LAENGE");
    for (const wchar_t* name : {L"LAENGE", L"LANGE", L"LONG", L"LEN"})
        EXPECT_EQ(m.getTranslatedNameOtherToENG(name), L"LENGTH") << name;
    EXPECT_EQ(m.getTranslatedNameOtherToENG(L"FLAECHE"), L"");

    const struct {
        const wchar_t *from, *to;
        double price, expected;
        bool converted;
    } conversions[] = {
        {L"EUR", L"CHF", 100, 95, true}, {L"CHF", L"EUR", 95, 100, true}, {L"EUR", L"USD", 10, 10, true},
        {L"EUR", L"XXX", 10, 10, false}, {L"EUR", L"EUR", 10, 10, true},
    };
    for (const auto& c : conversions) {
        double price = c.price;
        EXPECT_EQ(m.convertCurrency(c.from, c.to, price), c.converted) << c.from << c.to;
        EXPECT_NEAR(price, c.expected, 1e-9) << c.from << c.to;
    }
}

TEST_F(FormulaTest, EncodingsReadTheSame) {
    const std::string text = "*CURRENCIES\r\nEUR Euro|1\r\nCHF Franken|0.95\r\n";
    writeFile("\xef\xbb\xbf" + text);
    m.readDefaults();
    const auto utf8 = list(m.getDefCurrencies());
    std::string utf16 = "\xff\xfe";
    for (char c : text) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    writeFile(utf16);
    m.readDefaults();
    EXPECT_EQ(list(m.getDefCurrencies()), utf8);
    EXPECT_EQ(utf8, (std::vector<std::wstring>{L"CHF Franken", L"EUR Euro"}));
}

TEST_F(FormulaTest, AMissingFileLeavesTheDefaultsEmpty) {
    withTranslations();
    usePath(file("gibt-es-nicht.txt"));
    kv::Transcript::instance().clear();
    m.readDefaults();
    EXPECT_EQ(m.getDefCurrencies().GetSize(), 0);
    EXPECT_EQ(m.getTranslatedNameENGtoOther(L"LENGTH"), L"");
    EXPECT_NE(kv::Transcript::instance().text().find(L"Trelvo_Leistungspositionen.txt"), std::wstring::npos);
    CString path;
    EXPECT_FALSE(m.getWorkPositionsFile(path));
}

TEST_F(FormulaTest, AFileThatCannotBeOpenedIsReportedAndLeavesTheDefaultsEmpty) {
    writeFile("*CURRENCIES\nEUR Euro|1\n*PARAMETERS\nlength|laenge\n");
    m.readDefaults();
    ASSERT_EQ(m.getDefCurrencies().GetSize(), 1);
    // Another program holds the file without sharing it.
    CFile holder(file("wp.txt").c_str(), CFile::modeRead | CFile::shareExclusive);
    kv::Transcript::instance().clear();
    m.readDefaults();
    EXPECT_EQ(m.getDefCurrencies().GetSize(), 0) << "nothing of the previous read is kept";
    EXPECT_EQ(m.getTranslatedNameENGtoOther(L"LENGTH"), L"");
    const std::wstring said = kv::Transcript::instance().text();
    const std::wstring format = JnDbUtils::loadText(4008).GetString();
    EXPECT_NE(said.find(format.substr(0, format.find(L"%s"))), std::wstring::npos) << kv::toUtf8(said);
    EXPECT_NE(said.find(L"wp.txt"), std::wstring::npos) << "the file is named";
    CString path;
    EXPECT_TRUE(m.getWorkPositionsFile(path)) << "the file is there, only closed to us";
}

TEST_F(FormulaTest, ADamagedFileIsNamedWithItsLineAndWhatReadStillCounts) {
    const std::string whole = "*CURRENCIES\nEUR Euro|1\n*FORMULAS\nLength*2\n*PARAMETERS\nLENGTH|LAENGE\n";
    const struct {
        const char* what;
        std::string bytes;
        const wchar_t* reason; // what the message says after the file's name
        bool translated;       // LAENGE still translates
    } cases[] = {
        {"empty", "", L"sie ist leer", false},
        {"blank lines only", "\r\n\r\n", L"sie ist leer", false},
        {"cut in half", whole.substr(0, whole.find("*PARAMETERS") + 5), L"der Abschnitt *PARAMETERS fehlt", false},
        {"NUL bytes on line 4",
         "*CURRENCIES\nEUR Euro|1\n*FORMULAS\nLen" + std::string(2, '\0') + "gth\n*PARAMETERS\nLENGTH|LAENGE\n",
         L"Zeile 4 enth\u00e4lt ein NUL-Zeichen", true},
        {"a 10 MB first line", std::string(10 * 1024 * 1024, 'x') + "\n" + whole,
         L"Zeile 1 ist l\u00e4nger als 4096 Zeichen", true},
        {"no parameters section", "*CURRENCIES\nEUR Euro|1\n", L"der Abschnitt *PARAMETERS fehlt", false},
    };
    for (const auto& c : cases) {
        writeFile(c.bytes);
        kv::Transcript::instance().clear();
        m.readDefaults();
        const std::wstring said = kv::Transcript::instance().text();
        const std::wstring expected = std::wstring(L"wp.txt ist besch\u00e4digt: ") + c.reason;
        EXPECT_NE(said.find(expected), std::wstring::npos) << c.what << ": " << kv::toUtf8(said);
        EXPECT_NE(std::wstring(m.defaultsDamage().GetString()).find(expected), std::wstring::npos) << c.what;
        EXPECT_EQ(m.getTranslatedNameOtherToENG(L"LAENGE") == L"LENGTH", c.translated) << c.what;
    }
    // A whole file reads without a word, and forgets the damage of the one before.
    writeFile(whole);
    kv::Transcript::instance().clear();
    m.readDefaults();
    EXPECT_TRUE(m.defaultsDamage().IsEmpty());
    EXPECT_EQ(kv::Transcript::instance().text().find(L"besch\u00e4digt"), std::wstring::npos);
    EXPECT_EQ(list(m.getDefFormulas()), (std::vector<std::wstring>{L"Length*2"}));
}

TEST_F(FormulaTest, TheShippedFileIsFoundBesideTheApplication) {
    CString path;
    ASSERT_TRUE(m.getWorkPositionsFile(path)) << path.GetString();
    EXPECT_NE(path.Find(L"\\support\\Trelvo_Leistungspositionen.txt"), -1);
    m.readDefaults();
    EXPECT_GE(m.getDefCurrencies().GetSize(), 2);
    double price = 100;
    EXPECT_TRUE(m.convertCurrency(L"EUR", L"CHF", price));
}

TEST_F(FormulaTest, DrawingCurrencyAndSwitch) {
    EXPECT_EQ(m.getDrawingCurrency(), L"EUR Euro");
    EXPECT_FALSE(m.getAutoConvertCurrency());
}

} // namespace
