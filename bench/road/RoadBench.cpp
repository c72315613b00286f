// The user's road, in process, on generated buildings of 100 to 3,162 rooms (the
// houses of the take-off benchmarks, one room each): the host runs the same script lines as
// korvex, so every drawing is opened by the document manager and gets the modules' real
// per-drawing set-up (the relation graph is live). BM_Road/start is the host's start with the
// road's module loads, timed once, as a user's process pays it. Then one benchmark per step,
// in the road's order: rooms by picking ("ZEVA_AREA_ROOM" once inside every house), the DIN 277
// net floor area workbook, the XML files of the area evaluation and the quantities, the
// building-part workbook, the room workbook, the tender positions on the walls, the room
// calculation "EG" the room bills are made of, and the room and building-part bills in GAEB 2000
// and in GAEB DA XML. Each step opens the drawing the step before it saved and saves its own;
// its time is all a user's step pays after the start: the open, the step's own script lines,
// the save and the close (what checks the step's work is left out). A step run alone makes
// the drawings it starts from first. A step that did not do its work (rooms, workbook, files,
// positions, the stored calculation) fails the run. The counter "exponent" is the growth from
// the next smaller size this run measured (1 is linear); "cpuS" and "cpuExponent" are the same
// on the processor time of the step's thread; "roadS" on the last step is the start and every
// step of that size, on the clock. KORVEX_ROAD_KEEP names a folder that gets the drawings and
// files of the run. The second argument "storey" 1 puts the rooms on one connected storey: the
// houses side by side sharing their walls; 0 is the houses apart.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "../quantities/HousesScene.h"
#include "BenchSetup.h"
#include "korvex/Host.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "testkit/TempDir.h"
#include "xlauto/xlauto.h"

namespace {

namespace fs = std::filesystem;

// The modules of the road, and what every drawing shares: the tender folder, the room
// calculation the room bill is made of, the work-positions defaults and the catalogue of
// the material style whose positions go on the walls.
constexpr const char* kSessionScript = R"(@load ZevaAreasUi
@load KvDemoQuantities
@load KvDemoAreasUi
@load ZevaQuantitiesUi
@load KvDemoQuantitiesUi
@load ZevaBaseDb
@load ZevaQuantitiesDb
@load KvDemoRoomTakeOff
@load ZevaGaebExportDb
@load ZevaGaebExportUi
@load KvDemoTenderUi
@load KvDemoTenderData
TENDERUISETTING
Area_Eval
GAEBPath
C:\out\Gaeb\
TENDERUISETTING
QUANTITIES
Room_Calculation
EG
TENDERDEFAULTS
TENDERCATALOG
)";

// What shows that a step did its work.
enum class Proof { kRooms, kWorkbook, kFiles, kPositions, kCalculation };

// A step of the road: the script lines of its set-up, its own lines, and what must stand
// afterwards: a room per house, one more open workbook, the files it writes (named by the
// drawing it started from), the positions on every wall or the stored room calculation.
struct Step {
    const char* name;
    const char* before;
    const char* lines;
    Proof proof;
    std::vector<std::string> files;
};

// The rooms step's own lines are one pick per house, made per size.
const Step kSteps[] = {
    {"rooms", "SAMPLESTORY\nAREASSTART\nR1.01\n", "", Proof::kRooms, {}},
    {"din277",
     "",
     "@dialog ZevaAreasUi:1011 { select 1344 1; check 1079; check 1163; page 1; click 1167; ok }\n"
     "ZEVA_AREA_EVAL\n",
     Proof::kWorkbook,
     {}},
    {"xml",
     "",
     "AREASXMLFOLDER\nC:\\out\\\nZEVA_XML_OUTPUT\n",
     Proof::kFiles,
     {"out/%_fla.xml", "out/%_rmm.xml", "out/%_btm.xml"}},
    {"bpworkbook", "", "QNTUIBPWORKBOOK\nZEVA_BPQUANTITIES\n", Proof::kWorkbook, {}},
    {"roomworkbook", "", "ROOMQNTWORKBOOK\nZEVA_ROOMQUANTITIES\n", Proof::kWorkbook, {}},
    {"tender", "", "TENDERASSIGN\n", Proof::kPositions, {}},
    // The room-quantities sheet as a user answers it: a new range of the wall, floor and ceiling
    // surfaces and the circumference, a new calculation "EG" of all rooms, computed and stored.
    {"roomcalc",
     "@dialog ZevaBaseUi:10005 { set 12109 \"Raumflaechen\"; ok }\n"
     "@dialog ZevaBaseUi:10005 { set 12109 \"EG\"; ok }\n"
     "@msgbox yes if \"Jetzt speichern?\"\n"
     "@msgbox yes if \"Jetzt speichern?\"\n"
     "@dialog ZevaQuantitiesUi:1017 { page 2; click 1022; check 1049; check 1051; check 1053; check 1055; "
     "uncheck 1057; uncheck 1056; page 0; select 1078 \"Raumflaechen\"; click 1082; page 1; check 1141; page 0; "
     "time +300ms; click 1069; ok }\n",
     "ZEVA_ROOMQUANTITIES\n",
     Proof::kCalculation,
     {}},
    {"gaeb2000",
     "",
     "@msgbox ok\n"
     "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Haus\"; set 1040 \"EUR Euro\"; check 1073; "
     "click 1074; ok }\n"
     "ZEVA_GAEB_OUTPUT\n",
     Proof::kFiles,
     {"out/Gaeb/%_rmm.p81", "out/Gaeb/%_btm.p81"}},
    {"gaebxml",
     "",
     "@msgbox ok\n"
     "@dialog ZevaGaebExportUi:1026 { select 1023 0; set 1031 \"Haus\"; set 1040 \"EUR Euro\"; check 1072; "
     "click 1074; ok }\n"
     "ZEVA_GAEB_OUTPUT\n",
     Proof::kFiles,
     {"out/Gaeb/%_rmm.x81", "out/Gaeb/%_btm.x81"}},
};
constexpr int kStepCount = static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0]));

// The built product beside this program's folder, unless the environment names one.
std::string builtProduct() {
    if (const char* dir = std::getenv("KORVEX_PRODUCT_DIR")) return dir;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "product").string();
}

// The host of the whole run, in a temporary folder with its registry, drive C: and a product
// folder of its own: the folders the plug-ins write into (projects, templates) are copied,
// the others linked, so that the built product stays as the build left it.
struct RoadSession {
    testkit::TempDir dir{"roadbench"};
    std::unique_ptr<kvhost::Host> host;
    int scripts = 0;

    RoadSession() {
        const fs::path product = fs::path(dir.path) / "product";
        fs::create_directories(product);
        for (const fs::directory_entry& entry : fs::directory_iterator(builtProduct())) {
            const std::string name = entry.path().filename().string();
            if (name == "Projects" || name == "Templates")
                fs::copy(entry.path(), product / name, fs::copy_options::recursive);
            else fs::create_directory_symlink(fs::canonical(entry.path()), product / name);
        }
        for (const char* folder : {"registry", "c/out/Gaeb", "c/out/Catalog", "c/road"})
            fs::create_directories(fs::path(dir.path) / folder);
        kvhost::Options options;
        options.productDir = product.string();
        options.registryDir = dir.native("registry");
        options.drives.emplace_back(L'C', dir.native("c"));
        options.echo = false;
        host = std::make_unique<kvhost::Host>(options);
        if (!host->start()) throw std::runtime_error("the host did not start: " + kv::toUtf8(host->error()));
        run(kSessionScript);
    }
    // With KORVEX_ROAD_KEEP naming a folder, the drawings and files of the run are copied
    // there, to compare the outputs of two builds.
    ~RoadSession() {
        host->shutdown();
        if (const char* keep = std::getenv("KORVEX_ROAD_KEEP")) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy(fs::path(dir.path) / "c", keep, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                     ec);
            if (ec) std::fprintf(stderr, "the outputs were not kept in %s: %s\n", keep, ec.message().c_str());
        }
    }

    // Runs script lines; a failing line stops the run with the host's message.
    void run(const std::string& text) {
        const std::string path = dir.native("step-" + std::to_string(scripts++) + ".kvs");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        if (!host->runScript(path)) throw std::runtime_error(kv::toUtf8(host->error()));
    }

    // The walls of each building made, by rooms and storey.
    std::map<std::pair<int, bool>, int> walls;

    // The drawing after `step` of the road on `rooms` rooms (-1: the generated building),
    // in the host's path and natively.
    static std::string stem(int step, int rooms, bool storey) {
        return std::to_string(rooms) + (storey ? "s-" : "-") + (step < 0 ? "building" : kSteps[step].name);
    }
    static std::string drawing(int step, int rooms, bool storey) {
        return "C:\\road\\" + stem(step, rooms, storey) + ".dwg";
    }
    std::string native(int step, int rooms, bool storey) const {
        return dir.native("c/road/" + stem(step, rooms, storey) + ".dwg");
    }

    // Makes the drawing `step` starts from, running the steps before it when this run has not.
    void prepare(int step, int rooms, bool storey) {
        if (fs::exists(native(step - 1, rooms, storey))) return;
        if (step == 0) {
            Houses houses(kPartsPerHouse * rooms, storey);
            if (houses.houses != rooms) throw std::runtime_error("the building has the wrong number of houses");
            walls[{rooms, storey}] = static_cast<int>(houses.walls.size());
            need(houses.db->saveAs(dir.file("c/road/" + stem(-1, rooms, storey) + ".dwg").c_str()));
            return;
        }
        (void)runStep(step - 1, rooms, storey, false);
    }

    // The seconds a step's own lines took: on the clock, and on this thread's processor time,
    // which a busy machine disturbs less.
    struct Seconds {
        double wall = 0, cpu = 0;
    };
    static double threadCpuSeconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

    // Runs `step` on the drawing of the step before it and saves the result. The lines of
    // a `measured` step are all a profiler started with its collection off collects.
    Seconds runStep(int step, int rooms, bool storey, bool measured) {
        prepare(step, rooms, storey);
        const Step& s = kSteps[step];
        std::string lines = s.lines;
        if (step == 0) {
            lines = "ZEVA_AREA_ROOM\n";
            for (int k = 0; k < rooms; ++k) {
                const KvGePoint2d p = Houses::inside(k, storey);
                lines += std::to_string(p.x) + "," + std::to_string(p.y) + "\n";
            }
            lines += "\n";
        }
        kv::Transcript::instance().clear();
        Seconds seconds;
        auto timed = [&](const std::string& text) {
            const auto t0 = std::chrono::steady_clock::now();
            const double cpu0 = threadCpuSeconds();
            if (measured) CALLGRIND_TOGGLE_COLLECT;
            run(text);
            if (measured) CALLGRIND_TOGGLE_COLLECT;
            seconds.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            seconds.cpu += threadCpuSeconds() - cpu0;
        };
        const std::size_t workbooks = xlauto::openWorkbookNames().size();
        timed("@open " + drawing(step - 1, rooms, storey) + "\n" + s.before + lines);
        // The stored calculation is run again to be checked, outside the step's time.
        if (s.proof == Proof::kCalculation) run("ROOMCALCRUN\n");
        const std::string missing =
            proofMissing(s, stem(step - 1, rooms, storey), rooms, walls[{rooms, storey}], workbooks);
        // The workbooks go unsaved: the next steps start without them.
        xlauto::quitAll();
        timed("@saveas " + drawing(step, rooms, storey) + "\n@close\n");
        kv::Transcript::instance().clear();
        if (!missing.empty()) throw std::runtime_error(std::string("the step ") + s.name + " made no " + missing);
        return seconds;
    }

    // What the step should have made and did not ("" when it did its work).
    std::string proofMissing(const Step& s, const std::string& from, int rooms, int wallCount,
                             std::size_t workbooks) const {
        switch (s.proof) {
        case Proof::kRooms: return objectsOf(L"ZevaDbAreaRoom") == rooms ? "" : "room in every house";
        case Proof::kWorkbook: return xlauto::openWorkbookNames().size() == workbooks + 1 ? "" : "workbook";
        case Proof::kPositions: {
            const std::wstring& text = kv::Transcript::instance().text();
            int walls = 0;
            for (std::size_t at = text.find(L"position(s) assigned"); at != std::wstring::npos;
                 at = text.find(L"position(s) assigned", at + 1))
                ++walls;
            return walls == wallCount ? "" : "positions on every wall";
        }
        case Proof::kCalculation:
            return kv::Transcript::instance().text().find(L"ROOMCALCRUN: \"EG\", " + std::to_wstring(rooms) +
                                                          L" room(s)") != std::wstring::npos
                       ? ""
                       : "stored room calculation of every room";
        case Proof::kFiles:
            for (std::string file : s.files) {
                file.replace(file.find('%'), 1, from);
                const fs::path path = fs::path(dir.path) / "c" / file;
                if (!fs::exists(path) || fs::file_size(path) == 0) return file;
            }
            return "";
        }
        return "proof";
    }

    // The objects of a class in the model space of the open drawing.
    static int objectsOf(const wchar_t* className) {
        KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
        KvDbBlockTableRecord* ms = nullptr;
        if (db == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        int count = 0;
        for (int i = 0; i < ids.length(); ++i) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            if (std::wcscmp(e->isA()->name(), className) == 0) ++count;
            e->close();
        }
        return count;
    }
};

// Made by the first step and shut down by main, before the modules' statics go.
std::unique_ptr<RoadSession> gSession;
double gStartSeconds = 0; // the host's start with the module loads, on the clock

RoadSession& session() {
    if (!gSession) {
        const auto t0 = std::chrono::steady_clock::now();
        gSession = std::make_unique<RoadSession>();
        gStartSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    return *gSession;
}

// The seconds of every step this run measured on a size, on the clock.
std::map<std::pair<int, bool>, double>& roadSeconds() {
    static std::map<std::pair<int, bool>, double> seconds;
    return seconds;
}

void BM_RoadStart(benchmark::State& state) {
    for (auto _ : state) {
        try {
            (void)session();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(gStartSeconds);
    }
}

std::map<double, double>& secondsOf(int step, bool cpu, bool storey) {
    static std::map<double, double> seen[2][2][kStepCount];
    return seen[storey ? 1 : 0][cpu ? 1 : 0][step];
}

void BM_Road(benchmark::State& state, int step) {
    const int rooms = static_cast<int>(state.range(0));
    const bool storey = state.range(1) != 0;
    RoadSession::Seconds seconds;
    for (auto _ : state) {
        try {
            seconds = session().runStep(step, rooms, storey, true);
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
        state.SetIterationTime(seconds.wall);
    }
    state.SetComplexityN(rooms);
    state.counters["rooms"] = rooms;
    state.counters["cpuS"] = seconds.cpu;
    countStepExponent(state, secondsOf(step, true, storey), rooms, seconds.cpu);
    state.counters["cpuExponent"] = state.counters["exponent"];
    countStepExponent(state, secondsOf(step, false, storey), rooms, seconds.wall);
    roadSeconds()[{rooms, storey}] += seconds.wall;
    if (step == kStepCount - 1) state.counters["roadS"] = gStartSeconds + roadSeconds()[{rooms, storey}];
}

} // namespace

int main(int argc, char** argv) {
    // The start first, then in the road's order: a step starts from the drawing the step before it saved.
    benchmark::RegisterBenchmark("BM_Road/start", BM_RoadStart)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (int step = 0; step < kStepCount; ++step) {
        auto* b = benchmark::RegisterBenchmark((std::string("BM_Road/") + kSteps[step].name).c_str(), BM_Road, step);
        // The test run is a smoke test on 10 rooms.
        if (smokeRun()) b->Args({10, 0})->Args({10, 1});
        else
            b->Args({100, 0})
                ->Args({316, 0})
                ->Args({1000, 0})
                ->Args({3162, 0})
                ->Args({100, 1})
                ->Args({316, 1})
                ->Args({1000, 1})
                ->Args({3162, 1});
        b->ArgNames({"rooms", "storey"});
        b->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    gSession.reset();
    benchmark::Shutdown();
    return 0;
}
