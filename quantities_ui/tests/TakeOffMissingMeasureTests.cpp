// A measure the modeler could not make during the user's take-off: the object is named with
// what it lacks once per run, not written into the bill as a silent 0.
#include <string>
#include <vector>

#include "QuantitiesUiTestSupport.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbWall.h"
#include "volumod/Body.h"

namespace {

class TakeOffMissingMeasureTest : public qntuitest::QuantitiesHostTest {};

// How many lines of `text` hold every one of `parts`.
int linesWith(const std::wstring& text, std::initializer_list<const wchar_t*> parts) {
    int n = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring line = text.substr(start, end - start);
        bool all = true;
        for (const wchar_t* part : parts) all = all && line.find(part) != std::wstring::npos;
        n += all ? 1 : 0;
        start = end + 1;
    }
    return n;
}

// The house of the slab take-off with a curved north wall, a window and the other kinds of
// building part beside it, taken off through the building-part command with every column of the
// range ticked (as the README's take-off script does), while the modeler fails one kind of
// operation: booleans (the slab's area is its outline less its hole, cut by a boolean), or
// sections (a wall's height is read from a section through its body, and a straight wall's plies
// take their middle area from a cut half-way through each; the curved wall's plies are measured
// on their arcs without that cut). Each object that lacks a
// measure is named once in the run, with the measure, though the take-off asks for it more than
// once; the count follows; the run is not stopped, since its records keep their other figures.
TEST_F(TakeOffMissingMeasureTest, AMeasureTheModelerCannotMakeNamesItsObjectOncePerRun) {
    ASSERT_TRUE(loadModule(L"KvDemoQuantitiesUi"));
    const std::string scene =
        "units metres\nmaterial Mauerwerk\nwallstyle Mauerwerk Mauerwerk=Mauerwerk\n"
        "wall 0 0 10 0 0.3 2.5\nwall 10 0 10 8 0.3 2.5\nwall 10 8 0 8 0.3 2.5 0.5\nwall 0 8 0 0 0.3 2.5\n"
        "opening 1 4.0 0.9 1.2 1.3\nwindowstyle Fenster\nwindow 2 3.0 0.9 1.0 1.2\n"
        "slab -0.2 0.4 -0.15 -0.15 10.15 -0.15 10.15 8.15 -0.15 8.15\nhole 1.0 5.5 3.6 5.5 3.6 6.6 1.0 6.6\n"
        "beam 2.5 2 7.5 2 2.3 0.2 0.4\ncolumn 5 4 0 2.5 0.24 0.24\nmass box 12 3 0 1.5 2.5 3.0\n"
        "railing 2.5 6 7.5 6 1.1\nstair 8 1 8 5.2 1.0 16 0.175\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db, scene, result), Korv::eOk) << result.error;

    // The objects each row names, each with the measure it lacks first; `measures` counts
    // every measure named. Booleans: the slab's area, and the plies of the opening and the
    // window, which take from each ply of their wall what an intersection with it gives.
    struct Named {
        const wchar_t* object;
        const wchar_t* measure;
    };
    struct Row {
        const char* failing;
        void (*fail)(int);
        std::vector<Named> named;
        int measures;
    } rows[] = {
        {"nothing", nullptr, {}, 0},
        {"booleans",
         &Volumod::testing::failNextBooleans,
         {{L"QelDbSlab ", L": Fläche nicht ermittelt (Status 153"},
          {L"QelDbOpening ", L": Schichten nicht ermittelt (Status 153"},
          {L"QelDbWindow ", L": Schichten nicht ermittelt (Status 153"}},
         3},
        {"sections",
         &Volumod::testing::failNextSections,
         {{L"QelDbWall B0", L": Höhe, Schichten nicht ermittelt (Status 153"},
          {L"QelDbWall B1", L": Höhe, Schichten nicht ermittelt (Status 153"},
          {L"QelDbWall B2", L": Höhe nicht ermittelt (Status 153"},
          {L"QelDbWall B3", L": Höhe, Schichten nicht ermittelt (Status 153"}},
         7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failing);
        const size_t before = transcript().size();
        if (row.fail != nullptr) row.fail(1000000);
        std::wstring error;
        const bool ran = runScriptText("QNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n", &error);
        if (row.fail != nullptr) row.fail(0);
        const std::wstring said = transcript().substr(before);
        const std::string shown(said.begin(), said.end());
        EXPECT_TRUE(ran) << std::string(error.begin(), error.end());
        EXPECT_EQ(linesWith(said, {L"Loaded: 12 building parts"}), 1) << "every object is still taken off";
        EXPECT_EQ(linesWith(said, {L"Warnung: ", L"nicht ermittelt (Status "}), static_cast<int>(row.named.size()))
            << shown;
        if (row.named.empty()) {
            EXPECT_EQ(linesWith(said, {L"Warnung: "}), 0);
            continue;
        }
        // Each object once; the reason in the language of the line.
        for (const Named& named : row.named) {
            int same = 0;
            for (const Named& other : row.named)
                same += std::wstring(other.object) == named.object && std::wstring(other.measure) == named.measure;
            EXPECT_EQ(linesWith(said, {L"Warnung: ", named.object, named.measure,
                                       L"Modellierer-Operation fehlgeschlagen); der Mengensatz nennt dafür 0."}),
                      same)
                << shown;
        }
        EXPECT_EQ(linesWith(said, {L"modeler operation failed"}), 0) << shown;
        EXPECT_EQ(
            linesWith(
                said,
                {(L"Warnung: " + std::to_wstring(row.measures) + L" Maße konnten nicht ermittelt werden.").c_str()}),
            1)
            << shown;
    }
}


// A wall that runs into the middle of another is measured without the share the other wall
// takes of it. When the modeler refuses that cut, the wall's body still holds the share, so its
// length and volume would be the other wall's as well: they are named as not measured (with the
// German reason) and the record gives 0, not the untrimmed figure. The wall run into and the
// stray wall beside them keep their figures. The opening in the through wall relates its plies
// to the wall by intersections, which the same failure refuses: its plies are named as well.
TEST_F(TakeOffMissingMeasureTest, AWallTheModelerCannotCutOffTheWallItRunsIntoIsNamed) {
    ASSERT_TRUE(loadModule(L"KvDemoQuantitiesUi"));
    // Wall 1 the through wall, wall 2 runs into its middle at (5, 0), wall 3 stands alone.
    const std::string scene = "units metres\nmaterial Mauerwerk\nwallstyle Mauerwerk Mauerwerk=Mauerwerk\n"
                              "wall 0 0 10 0 0.3 2.5\nwall 5 0 5 4 0.2 2.5\nwall 12 0 12 4 0.2 2.5\n"
                              "opening 1 1.0 0.9 1.2 1.3\n";
    kvsample::SceneResult result;
    ASSERT_EQ(kvsample::buildScene(db, scene, result), Korv::eOk) << result.error;
    ASSERT_EQ(QelDbWall::recomputeCleanupOfBlock(db->modelSpaceId()), Korv::eOk);

    const size_t before = transcript().size();
    Volumod::testing::failNextBooleans(1000000);
    std::wstring error;
    const bool ran = runScriptText("QNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n", &error);
    Volumod::testing::failNextBooleans(0);
    const std::wstring said = transcript().substr(before);
    const std::string shown(said.begin(), said.end());
    EXPECT_TRUE(ran) << std::string(error.begin(), error.end());
    EXPECT_EQ(linesWith(said, {L"Loaded: 4 building parts"}), 1) << shown;
    // Wall 2 (handle B1, after wall 1's B0) lacks its volume and, through its volume per ply, its
    // plies; wall 1 and wall 3 are not named: nothing is cut off them.
    EXPECT_EQ(linesWith(said, {L"Warnung: QelDbWall B1: Volumen, Schichten nicht ermittelt (Status 153: "
                               L"Modellierer-Operation fehlgeschlagen); der Mengensatz nennt dafür 0."}),
              1)
        << shown;
    EXPECT_EQ(linesWith(said, {L"Warnung: QelDbWall "}), 1) << shown;
    EXPECT_EQ(linesWith(said, {L"Warnung: QelDbOpening ", L": Schichten nicht ermittelt (Status 153"}), 1) << shown;
    EXPECT_EQ(linesWith(said, {L"Warnung: 3 Maße konnten nicht ermittelt werden."}), 1) << shown;
}

} // namespace
