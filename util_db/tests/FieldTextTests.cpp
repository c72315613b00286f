// The field text: system, layout and project values in place of its variables, the detail items
// of the drawing's project with their renumbering, the lists kept per drawing, and its filing.

#include <fstream>
#include <map>

#include "UtilTestUtil.h"
#include "ZevaBaseDbTesting/TapeFiler.h"
#include "ZevaUtilDb/ZevaDbMText.h"
#include "kvbase/Clock.h"
#include "kvdb/KvDbDxfFiler.h"
#include "testkit/FixedClock.h"

// The provider the plug-in would install: system variables from a table.
class VariablesDouble : public JnDbSystemVariable {
public:
    explicit VariablesDouble(std::map<std::wstring, std::wstring>* values) : mValues(values) {}
    void getVariable(const wchar_t* name, CString& value) override {
        const auto it = mValues->find(name);
        value = it != mValues->end() ? it->second.c_str() : L"";
    }

private:
    std::map<std::wstring, std::wstring>* mValues;
};

struct FieldTextTest : UtilTest {
    std::map<std::wstring, std::wstring> vars;
    std::string folder; // native folder of the drawing, with its trailing '/'
    void SetUp() override {
        UtilTest::SetUp();
        ZevaDbMText::deleteSVInstance();
        ASSERT_TRUE(ZevaDbMText::setSVInstance(new VariablesDouble(&vars)));
        folder = tempDir() + "/plans/";
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        vars[L"DWGNAME"] = L"plan.dwg";
        vars[L"DWGPREFIX"] = windows(folder);
        vars[L"ROAMABLEROOTPREFIX"] = L"C:\\Trelvo\\enu\\";
    }
    void TearDown() override {
        ZevaDbMText::deleteSVInstance();
        ZevaDbMText::forgetDrawing(db.get());
        UtilTest::TearDown();
    }
    static std::wstring windows(const std::string& native) {
        std::wstring w = L"Z:" + kv::fromUtf8(native);
        for (wchar_t& c : w)
            if (c == L'/') c = L'\\';
        return w;
    }
    void writeProject(const std::string& where, const std::string& text) {
        std::ofstream(where + "project.apj") << text;
    }
    /// The values a text with `form` shows in the working drawing (each call a new second).
    std::wstring show(const wchar_t* form, ZevaDbMText* text = nullptr) {
        kv::Clock::advance(1000);
        ZevaDbMText local;
        ZevaDbMText* t = text != nullptr ? text : &local;
        t->setVariableForm(form);
        CString result;
        (void)t->getContentsWithValues(result);
        return result.GetString();
    }
};

TEST_F(FieldTextTest, DateAndModelLayoutFollowTheHostLanguage) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    EXPECT_EQ(show(L"<currentdate> <layoutname>"), L"03.05.24 Model");
    vars[L"ROAMABLEROOTPREFIX"] = L"C:\\Trelvo\\DEU\\";
    EXPECT_EQ(show(L"<currentdate> <layoutname>"), L"05.03.24 Modell");
    db->setActiveLayoutName(L"A1");
    EXPECT_EQ(show(L"<layoutname>"), L"A1");
}

TEST_F(FieldTextTest, PrintScalesPathsAndTokensInAnyCase) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    for (const auto& [numerator, denominator, expected] :
         {std::make_tuple(1.0, 50.0, L"1 : 50"), std::make_tuple(0.5, 1.0, L"0.5 : 1"),
          std::make_tuple(1.0, 2.5, L"1 : 2.5")}) {
        db->setLayoutPrintScale(L"Model", numerator, denominator);
        EXPECT_EQ(show(L"<layoutscale>"), expected);
    }
    EXPECT_EQ(show(L"<DWGNAME>, <DwgName>, <dwgname>"), L"plan.dwg, plan.dwg, plan.dwg");
    vars[L"DWGPREFIX"] = L"C:\\Plans\\";
    EXPECT_EQ(show(L"<dwgpath>"), L"C:\\\\Plans\\\\");
    // Without a project the project tokens stay as written.
    EXPECT_EQ(show(L"<prjname>"), L"<prjname>");
}

TEST_F(FieldTextTest, ProjectValuesAreTrimmedAndAnEmptyOneShowsQuotes) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    writeProject(folder + "../", "name=  House Miller \nnumber=P-7\ndescription=\nprefix=1\ndrawing=plans\\plan.dwg\n");
    EXPECT_EQ(show(L"<prjname>|<prjnumber>|<prjdesc>|<prjprefix>"), L"House Miller|P-7|\"\"|Yes");
}

TEST_F(FieldTextTest, DetailItemsAreNumberedAndRenumberedWhenTheProjectChanges) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    writeProject(folder,
                 "drawing=plan.dwg\n[details]\nitem=Client|Miller\nitem=Architect|Hahn\n[details]\nitem=Plot|12/3\n");
    ZevaDbMText architect, client;
    EXPECT_EQ(show(L"<g1d1>, <g1d2>, <g2d1>"), L"Miller, Hahn, 12/3");
    EXPECT_EQ(show(L"<g1d2>", &architect), L"Hahn");
    EXPECT_EQ(show(L"<g1d1>", &client), L"Miller");
    CStringArray varList, valList, details;
    ZevaDbMText::getLists(db.get(), varList, valList, details);
    ASSERT_EQ(varList.GetSize(), ZevaDbMText::kFixedCount + 3);
    EXPECT_EQ(std::wstring(varList[ZevaDbMText::kFixedCount + 2].GetString()), L"<g2d1>");

    // Client goes: Architect becomes g1d1, the removed item's token shows "<>".
    writeProject(folder, "drawing=plan.dwg\n[details]\nitem=Architect|Hahn\n[details]\nitem=Plot|12/3\n");
    CString shown;
    kv::Clock::advance(1000);
    (void)architect.getContentsWithValues(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"Hahn");
    EXPECT_EQ(std::wstring(architect.variableForm().GetString()), L"<g1d1>");
    (void)client.getContentsWithValues(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"<>");
}

TEST_F(FieldTextTest, EachDrawingShowsAndRenumbersAgainstItsOwnProject) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    writeProject(folder, "name=A\ndrawing=plan.dwg\n[details]\nitem=Client|Miller\nitem=Architect|Hahn\n");
    ZevaDbMText inA;
    EXPECT_EQ(show(L"<prjname> <g1d2>", &inA), L"A Hahn");
    // Drawing B, in another folder without a project, within the same second.
    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    vars[L"DWGPREFIX"] = windows(tempDir() + "/elsewhere/");
    ZevaDbMText inB;
    inB.setVariableForm(L"<prjname> <g1d2>");
    CString shown;
    (void)inB.getContentsWithValues(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"<prjname> <g1d2>") << "no values of drawing A";
    EXPECT_EQ(std::wstring(inB.variableForm().GetString()), L"<prjname> <g1d2>") << "no renumbering against A";
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
    ZevaDbMText::forgetDrawing(&other);
}

TEST_F(FieldTextTest, ValuesAreRefreshedOncePerSecond) {
    testkit::FixedClock clock("2024-03-05T10:00:00");
    EXPECT_EQ(show(L"<dwgname>"), L"plan.dwg");
    vars[L"DWGNAME"] = L"other.dwg";
    ZevaDbMText text;
    text.setVariableForm(L"<dwgname>");
    CString shown;
    (void)text.getContentsWithValues(shown);
    EXPECT_EQ(std::wstring(shown.GetString()), L"plan.dwg") << "the same second reuses the values";
    EXPECT_EQ(show(L"<dwgname>"), L"other.dwg");
}

TEST_F(FieldTextTest, TheProviderIsInstalledOnceAndDrawingFillsTheContents) {
    std::map<std::wstring, std::wstring> none;
    auto* second = new VariablesDouble(&none);
    EXPECT_FALSE(ZevaDbMText::setSVInstance(second));
    delete second; // refused: the caller keeps it

    auto* text = new ZevaDbMText;
    ASSERT_EQ(text->setContents(L"<dwgname>"), Korv::eOk);
    EXPECT_EQ(text->setContentsVar(), 0);
    const KvDbObjectId id = add(text);
    kv::Clock::advance(1000);
    ZevaDbMText* open = nullptr;
    ASSERT_EQ(ZevaDbMText::open(open, id, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(open->subWorldDraw(nullptr));
    EXPECT_EQ(open->contents(), L"plan.dwg");
    KvArray<void*> set;
    ASSERT_EQ(open->explode(set), Korv::eOk);
    open->close();
    ASSERT_EQ(set.length(), 1);
    std::unique_ptr<KvDbMText> plain(static_cast<KvDbMText*>(set[0]));
    EXPECT_EQ(plain->isA(), KvDbMText::desc());
    EXPECT_EQ(plain->contents(), L"plan.dwg");

    // A text whose variable form is empty keeps its contents when drawn.
    auto* loose = new ZevaDbMText;
    ASSERT_EQ(loose->setContents(L"kept"), Korv::eOk);
    const KvDbObjectId looseId = add(loose);
    kv::Clock::advance(1000);
    ASSERT_EQ(ZevaDbMText::open(open, looseId, KvDb::kForRead), Korv::eOk);
    ASSERT_TRUE(open->subWorldDraw(nullptr));
    EXPECT_EQ(open->contents(), L"kept");
    open->close();
}

TEST_F(FieldTextTest, FilingKeepsTheFormAndTheSnapshotAndRefusesNewerRecords) {
    ZevaDbMText text;
    text.setVariableForm(L"<prjname>");
    TapeFiler tape(KvDb::kFileFiler);
    ASSERT_EQ(text.dwgOutFields(&tape), Korv::eOk);
    ZevaDbMText back;
    ASSERT_EQ(back.dwgInFields(&tape), Korv::eOk);
    EXPECT_EQ(std::wstring(back.variableForm().GetString()), L"<prjname>");

    // Version 1: the form only, the snapshot stays; version 3: 301.
    TapeFiler v1(KvDb::kFileFiler);
    KvDbMText base;
    (void)base.dwgOutFields(&v1);
    v1.writeInt16(1);
    v1.writeString(L"<dwgname>");
    ZevaDbMText old;
    ASSERT_EQ(old.dwgInFields(&v1), Korv::eOk);
    EXPECT_EQ(std::wstring(old.variableForm().GetString()), L"<dwgname>");
    EXPECT_EQ(old.detailSnapshot().GetSize(), 0);
    TapeFiler v3(KvDb::kFileFiler);
    (void)base.dwgOutFields(&v3);
    v3.writeInt16(3);
    ZevaDbMText newer;
    EXPECT_EQ(newer.dwgInFields(&v3), Korv::eNewerVersion);
}

// In a DXF file the field text's own data is its version (2): that and data without the version
// group are read, a newer one is refused.
TEST_F(FieldTextTest, DxfReadsTheOwnVersionAndRefusesANewerOne) {
    const struct {
        std::vector<KvDbDxfFiler::Item> items;
        Korv::ErrorStatus status;
    } cases[] = {{{{100, L"ZevaDbMText"}, {170, L"2"}}, Korv::eOk},
                 {{{100, L"ZevaDbMText"}}, Korv::eOk},
                 {{{100, L"ZevaDbMText"}, {170, L"3"}}, Korv::eNewerVersion}};
    for (const auto& c : cases) {
        KvDbDxfFiler in(db.get());
        in.mutableItems() = c.items;
        ZevaDbMText text;
        EXPECT_EQ(text.dxfInFields(&in), c.status) << c.items.size() << " items";
    }
}
