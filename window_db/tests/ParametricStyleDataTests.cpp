// The parametric assembly style records: defaults in millimetre and metre drawings, the clamping
// of infill heights and parapets, modified bits, validation, the infills' height, the type names,
// and the two settings from the defaults ini file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "WindowTestUtil.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"
#include "kvbase/WinPath.h"
#include "kvwin/modules.h"
#include "testkit/TempDir.h"

namespace {

using PStyle = JnDbAssemblyStyleData;
using PInfill = JnDbAssemblyStyleInfillData;
using PEdge = JnDbAssemblyStyleEdgeData;

} // namespace

// Drawings of a measurement and insertion units (1 inch, 4 mm, 5 cm, 6 m), and a folder that
// stands for the framework module's folder, where the defaults ini files are read.
struct ParametricStyleDataTest : WindowTest {
    testkit::TempDir folder{"windowini"};
    std::wstring oldModuleName;
    void SetUp() override {
        WindowTest::SetUp();
        HMODULE base = GetModuleHandleW(L"ZevaBaseDb.mox");
        ASSERT_NE(base, nullptr);
        wchar_t name[1024] = {};
        GetModuleFileNameW(base, name, 1024);
        oldModuleName = name;
        ASSERT_TRUE(kvwin::setModuleFileName(base, kv::WinPath::toWindows(folder.native("ZevaBaseDb.mox")).c_str()));
    }
    void TearDown() override {
        if (HMODULE base = GetModuleHandleW(L"ZevaBaseDb.mox")) kvwin::setModuleFileName(base, oldModuleName.c_str());
        WindowTest::TearDown();
    }
    void use(bool metric, int insunits) {
        ASSERT_EQ(db->setMeasurement(metric ? KvDb::kMetric : KvDb::kEnglish), Korv::eOk);
        ASSERT_EQ(db->setInsunits(insunits), Korv::eOk);
    }
    void ini(const std::string& text) {
        std::ofstream(folder.native("DefaultsIso.ini")) << "[WINDOW_PARAMETRIC_WDA]\n" << text;
        std::ofstream(folder.native("Defaults.ini")) << "[WINDOW_PARAMETRIC_WDA]\n" << text;
    }
    static double minimum() {
        double m = -1;
        EXPECT_EQ(JnDbAssemblyStyleManager::getStyleInfillMinimumHeight(m), Korv::eOk);
        return m;
    }
};

TEST_F(ParametricStyleDataTest, TheStandardRecordInMillimetresAndMetres) {
    use(true, 4);
    PStyle style;
    style.setToStandard();
    EXPECT_EQ(style.getType(), PStyle::kParametric);
    EXPECT_EQ(style.getGridType(), PStyle::kGridCustom);
    EXPECT_DOUBLE_EQ(style.getHeight(), 2010);
    for (const PEdge* edge : {&style.getFrame(), &style.getMullion()}) {
        EXPECT_TRUE(edge->getEnabled());
        EXPECT_DOUBLE_EQ(edge->getWidth(), 60);
        EXPECT_DOUBLE_EQ(edge->getDepth(), 60);
        EXPECT_TRUE(edge->isModified(1) && edge->isModified(2));
        EXPECT_FALSE(edge->isModified(0)) << "validation sets no bit";
    }
    ASSERT_EQ(style.getInfills().GetSize(), 3);
    struct Slot {
        PInfill::Type type;
        double height, parapet;
        bool hasStyle;
    };
    const Slot slots[] = {
        {PInfill::kDoor, 2010, 0, true}, {PInfill::kWindow, 1260, 750, true}, {PInfill::kNone, 1260, 750, false}};
    for (int i = 0; i < 3; ++i) {
        const PInfill& infill = style.getInfills()[i];
        EXPECT_EQ(infill.getType(), slots[i].type) << i;
        EXPECT_DOUBLE_EQ(infill.getWidth(), 1100) << i;
        EXPECT_DOUBLE_EQ(infill.getHeight(), slots[i].height) << i;
        EXPECT_DOUBLE_EQ(infill.getParapet(), slots[i].parapet) << i;
        EXPECT_EQ(infill.getStyle().isNull(), !slots[i].hasStyle) << i;
        EXPECT_EQ(infill.getIndex(), -1);
        EXPECT_EQ(infill.getHeightParameter(), PInfill::kHeight);
        EXPECT_TRUE(infill.isModified(2) && infill.isModified(3));
        EXPECT_FALSE(infill.isModified(0) || infill.isModified(1) || infill.isModified(5)) << i;
    }
    EXPECT_EQ(PInfill::getStandardInfillId(PInfill::kDoor), style.getInfills()[0].getStyle());
    EXPECT_FALSE(style.isModified(0) || style.isModified(4));

    use(true, 6);
    PStyle metres;
    metres.setToStandard();
    EXPECT_DOUBLE_EQ(metres.getHeight(), 2.01);
    EXPECT_DOUBLE_EQ(metres.getFrame().getWidth(), 0.06);
    EXPECT_DOUBLE_EQ(metres.getInfills()[1].getWidth(), 1.1);
    EXPECT_DOUBLE_EQ(metres.getInfills()[1].getParapet(), 0.75);
}

TEST_F(ParametricStyleDataTest, InfillHeightsAndParapetsAreClamped) {
    use(true, 4);
    PStyle style;
    style.setToStandard();
    struct Case {
        const char* call;
        bool isHeight;
        double value, height, parapet;
        Korv::ErrorStatus status;
    };
    const Case cases[] = {{"setHeight(2011)", true, 2011, 2010, 0, Korv::eDataMissing},
                          {"setHeight(1)", true, 1, 250, 1760, Korv::eBadInput},
                          {"setParapet(0)", false, 0, 2010, 0, Korv::eOk},
                          {"setParapet(2010)", false, 2010, 250, 1760, Korv::eDataMissing},
                          {"setParapet(-5)", false, -5, 2010, 0, Korv::eBadInput},
                          {"setHeight(1500)", true, 1500, 1500, 510, Korv::eOk}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        PInfill infill;
        const Korv::ErrorStatus es = c.isHeight ? infill.setHeight(c.value, style) : infill.setParapet(c.value, style);
        EXPECT_EQ(es, c.status);
        EXPECT_DOUBLE_EQ(infill.getHeight(), c.height);
        EXPECT_DOUBLE_EQ(infill.getParapet(), c.parapet);
        EXPECT_TRUE(infill.isModified(2) && infill.isModified(3));
    }
    EXPECT_EQ(style.setHeight(200), Korv::eBadInput);
    EXPECT_DOUBLE_EQ(style.getHeight(), 250);
    EXPECT_EQ(style.setHeight(2200), Korv::eOk);
    EXPECT_DOUBLE_EQ(style.getHeight(), 2200);
}

TEST_F(ParametricStyleDataTest, ModifiedBitsTypeNamesValidationAndTheInfillsHeight) {
    use(true, 4);
    PStyle style;
    style.setToStandard();
    PStyle copy(style);
    EXPECT_EQ(copy.isModified(), style.isModified());
    style.setAllModified(false);
    EXPECT_FALSE(style.isModified());
    PStyle clean(style);
    EXPECT_FALSE(clean.isModified());
    style.getInfills()[2].setWidth(5);
    EXPECT_TRUE(style.isModified()) << "a bit of an infill counts";
    style.setAllModified(true);
    EXPECT_TRUE(style.getMullion().isAllModified(true));
    style.setName(nullptr);
    style.setAllModified(false);
    style.setName(nullptr);
    EXPECT_FALSE(style.isModified()) << "a null name sets nothing";

    EXPECT_EQ(PInfill::getTypeFromName(nullptr), -1);
    EXPECT_EQ(style.getInfills()[2].getNameFromType(), nullptr);
    const wchar_t* door = style.getInfills()[0].getNameFromType();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(PInfill::getTypeFromName(door), PInfill::kDoor);
    EXPECT_EQ(PInfill::getTypeFromName(style.getInfills()[1].getNameFromType()), PInfill::kWindow);
    EXPECT_EQ(PInfill::getTypeFromName(L"Garage"), -1);
    PInfill typed;
    typed.setStyle(style.getInfills()[1].getStyle());
    typed.setType();
    EXPECT_EQ(typed.getType(), PInfill::kWindow) << "from the window style's class";

    PEdge edge;
    edge.setWidth(80);
    edge.validateData(false);
    EXPECT_DOUBLE_EQ(edge.getWidth(), 0);
    EXPECT_DOUBLE_EQ(edge.getDepth(), 0);
    edge.setEnabled(true);
    edge.validateData(true);
    EXPECT_FALSE(edge.getEnabled()) << "0 and 0 disable";

    bool fromInfills = true;
    double height = 0;
    style.getHeight(fromInfills, height);
    EXPECT_FALSE(fromInfills) << "a door among the slots";
    EXPECT_DOUBLE_EQ(height, 2010);
    style.getInfills()[0].setType(PInfill::kWindow);
    ASSERT_EQ(style.getInfills()[0].setParapet(900, style), Korv::eOk);
    style.getHeight(fromInfills, height);
    EXPECT_TRUE(fromInfills);
    EXPECT_DOUBLE_EQ(height, 1260) << "the tallest window";
}

TEST_F(ParametricStyleDataTest, TheMinimumInfillHeightByUnitAndTheStandardName) {
    struct Case {
        bool metric;
        int insunits;
        double expected;
    };
    for (const Case& c : {Case{true, 5, 25.0}, Case{true, 4, 250.0}, Case{true, 6, 0.25}, Case{false, 1, 9.84252}}) {
        use(c.metric, c.insunits);
        EXPECT_NEAR(minimum(), c.expected, 1e-9) << c.insunits;
    }
    use(true, 4);
    ini("StyleInfillMinHeight=300\n");
    EXPECT_DOUBLE_EQ(minimum(), 300);
    ini("StyleInfillMinHeight=abc\n");
    EXPECT_DOUBLE_EQ(minimum(), 250) << "not a number: the default, not 0";
    use(false, 1);
    EXPECT_NEAR(minimum(), 9.84252, 1e-9);

    CString name;
    EXPECT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(name), Korv::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"Standard_Parametrisch");
    ini("StandardParametricStyle=\n");
    name = L"stale";
    EXPECT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(name), Korv::eDataMissing);
    EXPECT_TRUE(name.IsEmpty());
    ini("StandardParametricStyle=Eigen\n");
    EXPECT_EQ(JnDbAssemblyStyleManager::getStandardParametricStyleName(name), Korv::eOk);
    EXPECT_EQ(std::wstring(name.GetString()), L"Eigen");
}
