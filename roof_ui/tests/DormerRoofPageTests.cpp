// The roof grid of the dormer sheet: the rows of each shape, the checks of typed
// values (angle ranges, segments, thickness), the compass rise, the trapezoid's
// side rows without walls and the style rows with and without the priorities service.
#include <cmath>
#include <memory>

#include "../../base_ui/tests/ResizeLayoutCheck.h"
#include "RoofUiTestSupport.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaBaseUi/QzUiUtils.h"
#include "ZevaRoofUi/JnUiDormerRoofPage.h"
#include "kvui/UiDriver.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelStyleSupport.h"

namespace {

using roofuitest::roofUiText;
using roofuitest::baseUiText;
using roofuitest::distText;

constexpr double kDegree = 3.14159265358979323846 / 180.0;


class PrioritiesWithUmbrella : public testkit::PrioritiesDouble {
public:
    bool umbrella = false;
    bool hasUmbrella(const KvDbObjectId&) override { return umbrella; }
};

// Takes the priorities service away for the scope (a loaded priorities module would answer).
class NoPriorities {
public:
    NoPriorities() {
        mVars = kvrxFindKvRxClass(L"ZevaDbVarsPriorities");
        if (mVars != nullptr && ZevaIfPriorities::desc() != nullptr) mSaved = mVars->delX(ZevaIfPriorities::desc());
    }
    ~NoPriorities() {
        if (mSaved != nullptr) (void)mVars->addX(ZevaIfPriorities::desc(), mSaved);
    }
    NoPriorities(const NoPriorities&) = delete;
    NoPriorities& operator=(const NoPriorities&) = delete;

private:
    KvRxClass* mVars = nullptr;
    KvRxObject* mSaved = nullptr;
};

class DormerRoofGridTest : public roofuitest::RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
        mDialog.Attach(
            CreateWindowExW(0, L"STATIC", L"Sheet", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr));
    }
    void TearDown() override {
        mDialog.DestroyWindow();
        RoofUiHostTest::TearDown();
    }

    std::unique_ptr<JnUiDormerRoofGrid> grid(int shape, const JnDbDormerRoofData& record = JnDbDormerRoofData(),
                                             bool walls = true) {
        auto g = std::make_unique<JnUiDormerRoofGrid>(JnUiDormerRoofPage::kGridId);
        g->setShape(shape);
        g->setWallsCreated(walls);
        g->setVal(record);
        g->updateGridFromValue();
        return g;
    }
    static std::wstring cell(JnUiDormerRoofGrid& g, int row, int col = 1) {
        return g.itemText(QzCellID(row, col)).GetString();
    }
    static UINT editor(JnUiDormerRoofGrid& g, int row) {
        QzCellData data;
        data.cell = QzCellID(row, 1);
        data.mask = QzUiGridCtrl::maskEditType;
        (void)g.getItemData(&data);
        return data.item.editType;
    }
    // Types into the value cell of `row` and takes it as the sheet's exchange does;
    // false when the grid refused it. Message boxes shown are kept in `shown`.
    bool type(JnUiDormerRoofGrid& g, int row, const wchar_t* text) {
        const QzCellID at(row, 1);
        (void)g.setCurrentCell(at);
        (void)g.setItemText(at, text);
        ui().expectMessageBox([this](const kvui::MessageBoxRequest& r) {
            shown.push_back(r);
            return IDOK;
        });
        const size_t before = shown.size();
        bool accepted = true;
        CDataExchange dx(&mDialog, TRUE);
        try {
            g.updateValueFromGrid(&dx);
        } catch (CUserException&) {
            accepted = false;
        }
        if (shown.size() == before) ui().clearHandlers();
        g.updateGridFromValue();
        return accepted;
    }
    std::wstring lastMessage() const { return shown.empty() ? std::wstring() : shown.back().text; }

    std::vector<kvui::MessageBoxRequest> shown;
    CWnd mDialog;
};

TEST_F(DormerRoofGridTest, EachShapeHasItsRowsWithTheStyleRowsBelow) {
    struct Row {
        int shape, rows, styleRow;
        unsigned firstLabel;
    };
    NoPriorities none;
    const Row rows[] = {{0, 12, 8, 1820},  {1, 15, 11, 1820}, {2, 9, 5, 1820},  {3, 12, 8, 1820},
                        {4, 14, 10, 1820}, {5, 16, 12, 1824}, {6, 10, 6, 1842}, {7, 13, 9, 1842}};
    for (const Row& r : rows) {
        auto g = grid(r.shape);
        ASSERT_EQ(g->rows(), r.rows) << "shape " << r.shape;
        EXPECT_EQ(cell(*g, 1, 0), L"A - " + roofUiText(r.firstLabel)) << r.shape;
        EXPECT_EQ(cell(*g, r.styleRow, 0), roofUiText(1868)) << r.shape;
        const bool eave = r.shape != 2 && r.shape != 6;
        EXPECT_EQ(cell(*g, r.styleRow - 1, 0) == roofUiText(1830), eave) << "eave row of shape " << r.shape;
        EXPECT_EQ(editor(*g, r.styleRow), 5u) << "the style is chosen from a list";
        EXPECT_EQ(cell(*g, r.styleRow + 1), L"100") << "no priorities module";
        EXPECT_EQ(cell(*g, r.styleRow + 3), L"") << "no umbrella text without the priorities module";
        for (int row = r.styleRow + 1; row < r.rows; ++row) EXPECT_EQ(editor(*g, row), 0u) << r.shape << "/" << row;
    }
    auto hip = grid(4);
    EXPECT_EQ(cell(*hip, 7, 0), roofUiText(1819)) << "the hip's side elevation row has no letter";
    EXPECT_EQ(editor(*hip, 8), 0u) << "the ridge height is computed";
    EXPECT_EQ(cell(*hip, 0, 0), baseUiText(10529));
}

TEST_F(DormerRoofGridTest, AnglesAreCheckedAgainstTheRangeOfTheirRow) {
    struct Case {
        int shape, row;
        const wchar_t* typed;
        bool accepted;
        double low, high;
    };
    const Case cases[] = {
        {0, 1, L"85", true, 0, 85},   {0, 1, L"85.5", false, 0, 85}, {3, 1, L"4", false, 5, 89},
        {5, 2, L"120", true, 5, 175}, {5, 1, L"120", false, 5, 89},  {1, 4, L"4.9", false, 5, 89},
    };
    for (const Case& c : cases) {
        auto g = grid(c.shape);
        const JnDbDormerRoofData before = g->getVal();
        shown.clear();
        EXPECT_EQ(type(*g, c.row, c.typed), c.accepted) << c.shape << "/" << c.row << " " << c.typed;
        if (c.accepted) {
            // Both accepted rows (shed A, double hip B) are the first front angle.
            EXPECT_NEAR(g->getVal().front1stAngle(), std::wcstod(c.typed, nullptr) * kDegree, 1e-9);
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u) << c.typed;
            const std::wstring message = lastMessage();
            EXPECT_NE(message.find(distText(c.low)), std::wstring::npos) << message;
            EXPECT_NE(message.find(distText(c.high)), std::wstring::npos) << message;
            EXPECT_TRUE(g->getVal().compare(before)) << "a refused angle changes nothing";
        }
    }
    auto shed = grid(0);
    shown.clear();
    EXPECT_FALSE(type(*shed, 1, L"steep"));
    EXPECT_EQ(lastMessage(), baseUiText(10404));
}

TEST_F(DormerRoofGridTest, SegmentsAndThicknessRefuseWhatCannotBeBuilt) {
    struct Case {
        int shape, row;
        const wchar_t* typed;
        std::wstring message; // empty: accepted
    };
    const Case cases[] = {
        {6, 5, L"3", L""},
        {6, 5, L"256", L""},
        {6, 5, L"2", roofUiText(4041)},
        {6, 5, L"257", roofUiText(4042)},
        {7, 7, L"-1", baseUiText(10407)},
        {7, 7, L"many", baseUiText(10404)},
        {0, 3, L"0", baseUiText(10406)},
        {0, 3, L"-0.1", baseUiText(10407)},
        {4, 2, L"-0.1", baseUiText(10407)},
    };
    for (const Case& c : cases) {
        JnDbDormerRoofData record;
        record.setThickness(0.3);
        record.setSegmentsNo(12);
        auto g = grid(c.shape, record);
        shown.clear();
        const bool accepted = type(*g, c.row, c.typed);
        EXPECT_EQ(accepted, c.message.empty()) << c.shape << "/" << c.row << " " << c.typed;
        if (accepted) {
            EXPECT_EQ(g->getVal().segmentsNo(), std::wcstol(c.typed, nullptr, 10));
            continue;
        }
        ASSERT_EQ(shown.size(), 1u) << c.typed;
        EXPECT_EQ(shown[0].text, c.message) << c.typed;
        if (c.row == 5 && c.shape == 6 && !std::wstring(c.typed).empty() && c.typed[0] != L'-') {
            EXPECT_EQ(shown[0].caption, baseUiText(10503));
            EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
        }
        EXPECT_EQ(g->getVal().segmentsNo(), 12);
        EXPECT_DOUBLE_EQ(g->getVal().thickness(), 0.3);
        EXPECT_DOUBLE_EQ(g->getVal().frontExtention(), 0.0);
    }
}

TEST_F(DormerRoofGridTest, ElevationRowsKeepTheirPartnersInStep) {
    // Compass: the rise row shows front minus side, and a new side elevation keeps the rise.
    JnDbDormerRoofData compass;
    compass.setFrontElevation(3.0);
    compass.setSideElevation(2.0);
    auto g = grid(7, compass);
    EXPECT_EQ(cell(*g, 1), distText(1.0));
    EXPECT_DOUBLE_EQ(g->compassRise(), 1.0);
    ASSERT_TRUE(type(*g, 5, distText(2.5).c_str()));
    EXPECT_DOUBLE_EQ(g->getVal().sideElevation(), 2.5);
    EXPECT_DOUBLE_EQ(g->getVal().frontElevation(), 3.5);
    ASSERT_TRUE(type(*g, 1, distText(0.5).c_str()));
    EXPECT_DOUBLE_EQ(g->getVal().frontElevation(), 3.0) << "a new rise over the kept side elevation";
    EXPECT_EQ(cell(*g, 1), distText(0.5));

    // Shed and gable: one row sets both elevations.
    for (int shape : {0, 3}) {
        auto one = grid(shape, compass);
        ASSERT_TRUE(type(*one, 5, distText(1.25).c_str()));
        EXPECT_DOUBLE_EQ(one->getVal().frontElevation(), 1.25) << shape;
        EXPECT_DOUBLE_EQ(one->getVal().sideElevation(), 1.25) << shape;
    }
}

TEST_F(DormerRoofGridTest, ATrapezoidWithoutWallsHidesAndKeepsItsSideRows) {
    JnDbDormerRoofData record;
    record.setSideExtention(0.4);
    record.setSideElevation(1.5);
    auto g = grid(1, record, false);
    for (int row : {5, 6}) {
        EXPECT_EQ(cell(*g, row), L"") << row;
        EXPECT_EQ(editor(*g, row), 0u) << row;
        EXPECT_TRUE(type(*g, row, L"9"));
    }
    EXPECT_DOUBLE_EQ(g->getVal().sideExtention(), 0.4);
    EXPECT_DOUBLE_EQ(g->getVal().sideElevation(), 1.5);

    g->setWallsCreated(true);
    g->updateGridFromValue();
    EXPECT_EQ(cell(*g, 5), distText(0.4));
    EXPECT_EQ(editor(*g, 6), 1u);
    ASSERT_TRUE(type(*g, 6, distText(2.0).c_str()));
    EXPECT_DOUBLE_EQ(g->getVal().sideElevation(), 2.0);
    EXPECT_DOUBLE_EQ(g->getVal().frontElevation(), 0.0) << "only the side elevation";
}

TEST_F(DormerRoofGridTest, StylesAndEaveAreChosenByNameAndUnknownNamesGiveTheStandardStyle) {
    KvDbObjectId standard, flat;
    ASSERT_EQ(QelDbStyle::create(db, QelDbMassElemStyle::desc(), qelarch::standardStyleName(), standard), Korv::eOk);
    ASSERT_EQ(QelDbStyle::create(db, QelDbMassElemStyle::desc(), L"Flat", flat), Korv::eOk);
    JnDbDormerRoofData record;
    record.setStyleId(flat);
    auto g = grid(0, record);
    EXPECT_EQ(cell(*g, 8), L"Flat");
    EXPECT_EQ(cell(*g, 7), roofUiText(1804)) << "eave type 1";

    (void)g->setCurrentCell(QzCellID(7, 1));
    CStringArray eaves;
    g->getComboBoxItems(eaves);
    ASSERT_EQ(eaves.GetSize(), 2);
    EXPECT_EQ(std::wstring(eaves[1].GetString()), roofUiText(1805));
    ASSERT_TRUE(type(*g, 7, roofUiText(1805).c_str()));
    EXPECT_EQ(g->getVal().eaveType(), JnDbDormerRoofData::kEaveType2);
    ASSERT_TRUE(type(*g, 7, L"something else"));
    EXPECT_EQ(g->getVal().eaveType(), JnDbDormerRoofData::kEaveType1);

    (void)g->setCurrentCell(QzCellID(8, 1));
    CStringArray styles;
    g->getComboBoxItems(styles);
    EXPECT_EQ(styles.GetSize(), 2);
    ASSERT_TRUE(type(*g, 8, L"No such style"));
    EXPECT_EQ(g->getVal().styleId(), standard);
    EXPECT_EQ(cell(*g, 8), qelarch::standardStyleName());

    // With the priorities module the style's priority and umbrella flag are shown.
    PrioritiesWithUmbrella priorities;
    priorities.priorities[flat] = 7;
    priorities.umbrella = true;
    NoPriorities loaded;
    testkit::AttachedService<ZevaIfPriorities> attached(L"ZevaDbVarsPriorities", &priorities);
    auto shown = grid(3, record);
    EXPECT_EQ(cell(*shown, 9), L"7");
    EXPECT_EQ(cell(*shown, 11), roofUiText(1844));
}

class DormerSheetResizeLayoutTest : public uitest::ResizeLayoutFixture {};

TEST_F(DormerSheetResizeLayoutTest, TheDormerPagesGrowTheirControls) {
    const std::vector<uitest::LayoutCase> cases = {{1067, 1013},  {1068, 1014},  {1069, 1016}, {1070, 1024},
                                                   {12150, 7},    {1076, 10010}, {1074, 1022}, {1075, 1023},
                                                   {1071, 10011}, {1066, 10012}, {1072, 1007}, {12148, 1005},
                                                   {12146, 1017}, {12147, 1006}, {1073, 1018}, {12149, 1019}};
    checkModule(L"ZevaRoofUi", ZEVA_SOURCE_ROOT "/roof_ui", "ZevaRoofUi.kvr", ZEVA_SOURCE_ROOT "/base_ui", cases);
}

// What the roof grid tells its page: a deleted selected row with the row in the high word, a
// selection change once (and only when asked for), and nothing from outside a dialog window; an
// exchange without edits reads nothing when the grid goes by its data-changed flag.
TEST_F(DormerRoofGridTest, TheGridReportsDeletionsAndNewSelectionsOnceAndOnlyInsideADialog) {
    struct CountingGrid : JnUiDormerRoofGrid {
        using JnUiDormerRoofGrid::JnUiDormerRoofGrid;
        void updateValueFromGrid(CDataExchange* pDX) override {
            ++reads;
            JnUiDormerRoofGrid::updateValueFromGrid(pDX);
        }
        void reportSelections(bool on) { notifyOnSelection = on; }
        int selected() const { return lastSelectedRow; }
        int reads = 0;
    };
    struct RecordingPage : QzUiCompositeProperty {
        RecordingPage() : QzUiCompositeProperty(1014) {}
        void childWasChanged(QzUiAbstractProperty*, unsigned int code) override { codes.push_back(code); }
        std::vector<unsigned> codes;
    } page;
    auto* g = new CountingGrid(JnUiDormerRoofPage::kGridId);
    ASSERT_TRUE(page.addProperty(g));
    g->setShape(0);
    g->updateGridFromValue();
    EXPECT_EQ(g->selected(), 0) << "the header row";

    EXPECT_FALSE(g->afterEndInPlaceEdit(QzCellID(1, 1), 13)) << "no dialog window";
    EXPECT_FALSE(g->afterDeleteRowCol(QzCellID(1, -1)));
    EXPECT_TRUE(page.codes.empty());

    ASSERT_TRUE(g->Create(CRect(0, 0, 300, 200), &mDialog, JnUiDormerRoofPage::kGridId, WS_CHILD));
    g->updateGridFromValue();
    EXPECT_TRUE(g->afterNewSelection(QzCellID(3, 1)));
    EXPECT_TRUE(page.codes.empty()) << "selections are not reported unless asked for";
    g->reportSelections(true);
    EXPECT_TRUE(g->afterNewSelection(QzCellID(3, 1)));
    EXPECT_TRUE(page.codes.empty()) << "the same row again";
    EXPECT_TRUE(g->afterNewSelection(QzCellID(4, 1)));
    EXPECT_TRUE(g->afterNewSelection(QzCellID(4, 1)));
    EXPECT_TRUE(g->afterNewSelection(QzCellID(3, 1)));
    EXPECT_EQ(page.codes, (std::vector<unsigned>{0, 0}));

    page.codes.clear();
    EXPECT_TRUE(g->afterDeleteRowCol(QzCellID(3, -1)));
    EXPECT_EQ(page.codes, std::vector<unsigned>{196610});
    EXPECT_EQ(g->selected(), 2);

    g->setUseDataChangedFlag(true);
    g->setIsModified(false);
    CDataExchange dx(&mDialog, TRUE);
    g->exchangeData(&dx);
    EXPECT_EQ(g->reads, 0) << "nothing was edited";
    g->setIsModified(true);
    g->exchangeData(&dx);
    EXPECT_EQ(g->reads, 1);
}

} // namespace
