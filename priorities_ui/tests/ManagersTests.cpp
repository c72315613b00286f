// The detail-component and keynote managers the plug-in lends the framework, on the host's
// detail-component and keynote library.
#include <vector>

#include "PrioritiesUiTestSupport.h"
#include "ZevaBaseUi/ZevaUiApp.h"
#include "ZevaPrioritiesUi/JnUiPrioritiesManagers.h"
#include "kvdb/KvDbEntity.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelRmCString.h"
#include "qelproject/QelRcpBase.h"
#include "testkit/ModelSpace.h"

namespace {

using QelRcp::Field;

class ManagersTest : public prioritiesuitest::PrioritiesUiHostTest {
protected:
    void SetUp() override {
        PrioritiesUiHostTest::SetUp();
        auto* w = new QelDbWall;
        ASSERT_EQ(w->set(KvGePoint3d(0, 0, 0), KvGePoint3d(4, 0, 0), 0.24, 2.5), Korv::eOk);
        wall = testkit::addEntity(db, w);
    }
    void TearDown() override {
        QelRcp::clearDetailComponentLinks();
        QelRcp::Library::resetAll();
        QelRcp::clearKeynotes();
        PrioritiesUiHostTest::TearDown();
    }
    static Field field(const wchar_t* name, Field::Type type, const wchar_t* text = L"", long integer = 0) {
        Field f;
        f.name = name;
        f.type = type;
        f.text = text;
        f.integer = integer;
        return f;
    }
    // Two components linked to the wall; the second's fields show the formatting rules.
    void linkTwoComponents() {
        QelRcp::Library* library = QelRcp::Library::forDrawing(db);
        library->setEntryText(7, L"Mauerwerk");
        library->addRecord(L"A1", {L"Ziegel", {field(L"AREA", Field::kInteger, L"", 3)}});
        library->addRecord(L"B2", {L"Daemmung",
                                   {field(L"MOD", Field::kText, L"x"), field(L"ICT", Field::kText, L"y"),
                                    field(L"THICK", Field::kText, L"2.5"), field(L"BIG", Field::kText, L"1E5"),
                                    field(L"LAST", Field::kText, L"")}});
        QelRcp::setDetailComponentLinks(wall, {{L"A1", L"erste", L"Kat", 7, 1},
                                               {L"B2", L"zweite", L"Kat", 7, 2},
                                               {L"", L"ohne Schluessel", L"Kat", 0, 0}});
    }
    static CString base(UINT id) {
        QelRmCString s;
        (void)s.loadString(L"ZevaBaseUi", id);
        return CString(s.GetString());
    }
    // The lines as the take-off reads them: a final line feed ends the last line.
    static std::vector<CString> lines(const CString& text) {
        std::vector<CString> out;
        int start = 0;
        for (int i = 0; i <= text.GetLength(); ++i)
            if (i == text.GetLength() || text[i] == L'\n') {
                out.push_back(text.Mid(start, i - start));
                start = i + 1;
            }
        if (!text.IsEmpty() && text[text.GetLength() - 1] == L'\n') out.pop_back();
        return out;
    }
    JnDbDtlCompManager* manager() const { return ZevaUiApp::getDtlCompManager(); }
    void texts(CString& names, CString& values) {
        KvDbObjectPointer<KvDbEntity> entity(wall, KvDb::kForRead);
        manager()->getDetailComponentTexts(entity.object(), names, values, 2.0);
    }
    KvDbObjectId wall;
};

TEST_F(ManagersTest, TwoLinkedComponentsGiveBothHeadingsAndOneValueLinePerNameLine) {
    ASSERT_NE(manager(), nullptr);
    linkTwoComponents();
    CString names, values;
    texts(names, values);
    const std::vector<CString> n = lines(names), v = lines(values);
    ASSERT_EQ(n.size(), v.size()) << "line k of the names belongs to line k of the values";
    int headings = 0;
    for (const CString& line : n) headings += line == base(8286) ? 1 : 0;
    EXPECT_EQ(headings, 2) << "the component without a key is skipped";
    EXPECT_EQ(n.front(), base(8286)) << "no leading line feed";
    auto valueOf = [&](const wchar_t* name) {
        for (size_t i = 0; i < n.size(); ++i)
            if (n[i] == name) return v[i];
        return CString(L"<none>");
    };
    EXPECT_EQ(valueOf(L"AREA"), CString(L"3"));
    EXPECT_EQ(valueOf(L"MOD"), CString(L"<none>")) << "a part of the excluded names";
    EXPECT_EQ(valueOf(L"ICT"), CString(L"<none>"));
    EXPECT_EQ(valueOf(L"THICK"), CString(L"2,50")) << "rounded with the user's decimal symbol";
    EXPECT_EQ(valueOf(L"BIG"), CString(L"1E5"));
    EXPECT_EQ(valueOf(L"LAST"), CString(L""));
    EXPECT_EQ(db->lunits(), 2) << "the unit format comes back";
}

TEST_F(ManagersTest, TextsThatHeldLinesKeepThemWholeAndAnObjectWithoutLinksChangesNothing) {
    CString names = L"Bauteil", values = L"Wand";
    texts(names, values);
    EXPECT_EQ(names, CString(L"Bauteil")) << "no links, no lines";
    linkTwoComponents();
    texts(names, values);
    const std::vector<CString> n = lines(names), v = lines(values);
    EXPECT_EQ(n[0], CString(L"Bauteil")) << "the first character stays";
    EXPECT_EQ(v[0], CString(L"Wand"));
    EXPECT_EQ(n[1], base(8286));
    EXPECT_EQ(n.size(), v.size());
}

TEST_F(ManagersTest, KeynotesAreLookedUpAndTheSelectionStartsWhereTheKeyIsOrAtTheDefault) {
    JnUiRcpManager* keynotes = ZevaUiApp::getRcpManager();
    ASSERT_NE(keynotes, nullptr);
    QelRcp::setDefaultKeynoteDatabase(L"Standard");
    QelRcp::addKeynote(L"Standard", {L"01.10", L"Mauerwerk", 11});
    QelRcp::addKeynote(L"Projekt", {L"09.20", L"Putz", 92});
    long number = 0;
    CString text;
    EXPECT_EQ(keynotes->getKeynoteText(L"09.20", number, text), 0);
    EXPECT_EQ(text, CString(L"Putz"));
    EXPECT_EQ(number, 92);
    EXPECT_NE(keynotes->getKeynoteText(L"99.99", number, text), 0);

    QelRcp::setKeynoteSelectionHandler([](const QelRcp::KeynoteSelection&, std::wstring& key, std::wstring& t) {
        key = L"01.10";
        t = L"Mauerwerk";
        return true;
    });
    CString chosen, chosenText;
    EXPECT_TRUE(keynotes->selectKeynote(L"09.20", chosen, chosenText));
    EXPECT_EQ(chosen, CString(L"01.10"));
    EXPECT_TRUE(keynotes->selectKeynote(L"99.99", chosen, chosenText));
    EXPECT_TRUE(keynotes->selectKeynote(L"", chosen, chosenText));
    const auto& starts = QelRcp::keynoteSelections();
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0].database, L"Projekt");
    EXPECT_EQ(starts[0].key, L"09.20");
    EXPECT_EQ(starts[0].number, 92);
    EXPECT_EQ(starts[1].database, L"Standard") << "a key no database holds";
    EXPECT_TRUE(starts[1].key.empty());
    EXPECT_EQ(starts[2].database, L"Standard");

    QelRcp::setKeynoteSelectionHandler(nullptr);
    EXPECT_FALSE(keynotes->selectKeynote(L"", chosen, chosenText)) << "cancelled";
}

} // namespace
