// Reading DXF files written elsewhere of 5,000, 50,000 and 200,000 entities:
// the time per entity at each size (reading is linear when the figures agree)
// and the ratio to a plain scan of the same file's group-code pairs. For scale,
// the same entities made directly in a drawing (no file), against the same
// scan: what reading costs beyond the file. The same files with blocks, one
// entity in a hundred a reference to one of them: what the references add
// (the check for blocks that contain themselves among them), and our own file
// of that drawing read. Under the test runner (KORVEX_TEST) only the smallest
// size runs.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "BenchSetup.h"
#include "kvbase/WinPath.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/kvdb.h"
#include "testkit/TempDir.h"

namespace {

testkit::TempDir& folder() {
    static testkit::TempDir f("kvdbdxfreadbench");
    return f;
}

constexpr int kBlocks = 20;

// A file from elsewhere with `entities` entities: lines, circles, lightweight
// polylines and texts on a few layers; with `references`, 20 blocks of four
// lines each, the first 19 each holding a reference to the next, and every
// hundredth entity a reference to one of them instead.
void writeFile(const std::string& path, int entities, bool references) {
    std::string t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n";
    for (int l = 0; l < 5; ++l)
        t += "  0\nLAYER\n  2\nEBENE" + std::to_string(l) + "\n 70\n0\n 62\n" + std::to_string(l + 1) +
             "\n  6\nCONTINUOUS\n";
    t += "  0\nENDTAB\n  0\nENDSEC\n";
    char b[512];
    if (references) {
        t += "  0\nSECTION\n  2\nBLOCKS\n";
        for (int k = 0; k < kBlocks; ++k) {
            t += "  0\nBLOCK\n  8\n0\n  2\nTEIL" + std::to_string(k) + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
            for (int l = 0; l < 4; ++l) {
                std::snprintf(b, sizeof b,
                              "  0\nLINE\n  8\nEBENE%d\n 10\n%d.0\n 20\n0.0\n 30\n0.0\n 11\n%d.0\n 21\n1.0\n 31\n0.0\n",
                              l, l, l + 1);
                t += b;
            }
            if (k + 1 < kBlocks)
                t += "  0\nINSERT\n  8\n0\n  2\nTEIL" + std::to_string(k + 1) + "\n 10\n5.0\n 20\n0.0\n 30\n0.0\n";
            t += "  0\nENDBLK\n  8\n0\n";
        }
        t += "  0\nENDSEC\n";
    }
    t += "  0\nSECTION\n  2\nENTITIES\n";
    for (int n = 0; n < entities; ++n) {
        const int layer = n % 5;
        if (references && n % 100 == 99) {
            std::snprintf(b, sizeof b,
                          "  0\nINSERT\n  5\n%X\n100\nAcDbEntity\n  8\nEBENE%d\n100\nAcDbBlockReference\n  2\nTEIL%d\n "
                          "10\n%d.0\n 20\n7.5\n 30\n0.0\n",
                          n + 100, layer, (n / 100) % kBlocks, n);
            t += b;
            continue;
        }
        switch (n % 4) {
        case 0:
            std::snprintf(b, sizeof b,
                          "  0\nLINE\n  5\n%X\n100\nAcDbEntity\n  8\nEBENE%d\n100\nAcDbLine\n 10\n%d.5\n 20\n1.25\n "
                          "30\n0.0\n 11\n%d.5\n 21\n3.75\n 31\n0.0\n",
                          n + 100, layer, n, n + 1);
            break;
        case 1:
            std::snprintf(b, sizeof b,
                          "  0\nCIRCLE\n  5\n%X\n100\nAcDbEntity\n  8\nEBENE%d\n100\nAcDbCircle\n 10\n%d.0\n 20\n2.0\n "
                          "30\n0.0\n 40\n0.75\n",
                          n + 100, layer, n);
            break;
        case 2:
            std::snprintf(b, sizeof b,
                          "  0\nLWPOLYLINE\n  5\n%X\n100\nAcDbEntity\n  8\nEBENE%d\n100\nAcDbPolyline\n 90\n3\n "
                          "70\n1\n 10\n%d.0\n 20\n0.0\n 10\n%d.0\n 20\n1.0\n 42\n0.5\n 10\n%d.0\n 20\n2.0\n",
                          n + 100, layer, n, n + 1, n);
            break;
        default:
            std::snprintf(b, sizeof b,
                          "  0\nTEXT\n  5\n%X\n100\nAcDbEntity\n  8\nEBENE%d\n100\nAcDbText\n 10\n%d.0\n 20\n5.0\n "
                          "30\n0.0\n 40\n2.5\n  1\nRaum %d\n100\nAcDbText\n",
                          n + 100, layer, n, n);
            break;
        }
        t += b;
    }
    t += "  0\nENDSEC\n  0\nEOF\n";
    std::ofstream(path, std::ios::binary) << t;
}

// The plain scan, as fast as a plain reader can be: the whole file read into
// memory at once, lines split with memchr, the group code parsed by hand,
// every value's line found; nothing copied, nothing built.
long long plainScan(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat sb;
    if (::fstat(fd, &sb) != 0) {
        ::close(fd);
        return -1;
    }
    const size_t size = static_cast<size_t>(sb.st_size);
    std::unique_ptr<char[]> text(new char[size]);
    size_t got = 0;
    while (got < size) {
        ssize_t n = ::read(fd, text.get() + got, size - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    const char* p = text.get();
    const char* end = p + got;
    long long sum = 0;
    while (p < end) {
        const char* e = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        if (!e) break;
        while (p < e && *p == ' ') ++p;
        int code = 0;
        while (p < e && *p >= '0' && *p <= '9') code = code * 10 + (*p++ - '0');
        const char* v = e + 1;
        const char* ve = static_cast<const char*>(std::memchr(v, '\n', static_cast<size_t>(end - v)));
        if (!ve) ve = end;
        sum += code + (ve - v);
        p = ve + 1;
    }
    return sum;
}

// Processor time of this thread: the figures stay comparable on a busy machine.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

const std::string& fixture(int entities, bool references = false) {
    static std::map<std::pair<int, bool>, std::string> files;
    std::string& path = files[{entities, references}];
    if (path.empty()) {
        path = folder().path + (references ? "/refs" : "/in") + std::to_string(entities) + ".dxf";
        writeFile(path, entities, references);
    }
    return path;
}

// The best of a few scans: the baseline is what the scan can reach.
double scanSeconds(const std::string& path, int entities) {
    const int scans = entities >= 50000 ? 5 : 20;
    double best = 1e9;
    for (int i = 0; i < scans; ++i) {
        double t0 = cpuSeconds();
        benchmark::DoNotOptimize(plainScan(path));
        best = std::min(best, cpuSeconds() - t0);
    }
    return best;
}

// The processor time of one read of the file, over the benchmark's iterations.
double secondsPerRead(benchmark::State& state, const std::string& path) {
    const std::wstring win = kv::WinPath::toWindows(path);
    {
        // Once untimed: the first drawing of a process also pays for memory
        // the process has never touched.
        KvDbDatabase db(false, true);
        need(db.dxfIn(win.c_str()));
    }
    double readSeconds = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        KvDbDatabase db(false, true);
        need(db.dxfIn(win.c_str()));
        readSeconds += cpuSeconds() - t0;
    }
    return readSeconds / static_cast<double>(state.iterations());
}

void readForeign(benchmark::State& state, bool references) {
    const int entities = static_cast<int>(state.range(0));
    const std::string& path = fixture(entities, references);
    const double perRead = secondsPerRead(state, path);
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = perRead * 1e6 / entities;
    state.counters["ratio_to_scan"] = perRead / scanSeconds(path, entities);
}
void BM_DxfReadForeign(benchmark::State& state) { readForeign(state, false); }
void BM_DxfReadForeignReferences(benchmark::State& state) { readForeign(state, true); }

// Our own file of the same drawing as the file with references: the file from elsewhere read
// and written again by the drawing.
const std::string& ownFixture(int entities) {
    static std::map<int, std::string> files;
    std::string& path = files[entities];
    if (path.empty()) {
        path = folder().path + "/own" + std::to_string(entities) + ".dxf";
        KvDbDatabase db(false, true);
        need(db.dxfIn(kv::WinPath::toWindows(fixture(entities, true)).c_str()));
        need(db.dxfOut(kv::WinPath::toWindows(path).c_str()));
    }
    return path;
}
void BM_DxfReadOwnReferences(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const double perRead = secondsPerRead(state, ownFixture(entities));
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = perRead * 1e6 / entities;
}

// The entities of the file made through the drawing's interface: layers, points,
// vertices and texts as the file has them, appended to model space.
double makeEntities(int entities) {
    const double t0 = cpuSeconds();
    double seconds = 0;
    {
        KvDbDatabase db(true, true);
        KvDbObjectId layers[5];
        {
            KvDbLayerTable* table = nullptr;
            need(kvdbOpenObject(table, db.layerTableId(), KvDb::kForWrite));
            for (int l = 0; l < 5; ++l) {
                auto* layer = new KvDbLayerTableRecord();
                need(layer->setName((L"EBENE" + std::to_wstring(l)).c_str()));
                layer->setColorIndex(l + 1);
                need(table->add(layers[l], layer));
                layer->close();
            }
            table->close();
        }
        KvDbBlockTableRecord* ms = nullptr;
        need(kvdbOpenObject(ms, db.modelSpaceId(), KvDb::kForWrite));
        for (int n = 0; n < entities; ++n) {
            KvDbEntity* e = nullptr;
            const double x = n;
            switch (n % 4) {
            case 0: {
                auto* l = new KvDbLine();
                need(l->setStartPoint(KvGePoint3d(x + 0.5, 1.25, 0)));
                need(l->setEndPoint(KvGePoint3d(x + 1.5, 3.75, 0)));
                e = l;
                break;
            }
            case 1: {
                auto* c = new KvDbCircle();
                need(c->setCenter(KvGePoint3d(x, 2, 0)));
                need(c->setRadius(0.75));
                e = c;
                break;
            }
            case 2: {
                auto* p = new KvDbPolyline();
                need(p->addVertexAt(0, KvGePoint2d(x, 0)));
                need(p->addVertexAt(1, KvGePoint2d(x + 1, 1), 0.5));
                need(p->addVertexAt(2, KvGePoint2d(x, 2)));
                p->setClosed(true);
                e = p;
                break;
            }
            default: {
                auto* t = new KvDbText();
                need(t->setPosition(KvGePoint3d(x, 5, 0)));
                need(t->setHeight(2.5));
                need(t->setTextString((L"Raum " + std::to_wstring(n)).c_str()));
                e = t;
                break;
            }
            }
            need(e->setLayer(layers[n % 5], false));
            KvDbObjectId id;
            need(ms->appendKvDbEntity(id, e));
            e->close();
        }
        ms->close();
        seconds = cpuSeconds() - t0; // the drawing's end is not timed, as for reading
    }
    return seconds;
}
void BM_SameEntitiesMade(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const std::string& path = fixture(entities);
    makeEntities(entities); // once untimed, as for reading
    double seconds = 0;
    for (auto _ : state) seconds += makeEntities(entities);
    const double perMake = seconds / static_cast<double>(state.iterations());
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = perMake * 1e6 / entities;
    state.counters["ratio_to_scan"] = perMake / scanSeconds(path, entities);
}

void BM_DxfPlainScan(benchmark::State& state) {
    const int entities = static_cast<int>(state.range(0));
    const std::string& path = fixture(entities);
    double seconds = 0;
    for (auto _ : state) {
        double t0 = cpuSeconds();
        benchmark::DoNotOptimize(plainScan(path));
        seconds += cpuSeconds() - t0;
    }
    state.counters["entities"] = entities;
    state.counters["us_per_entity"] = seconds * 1e6 / static_cast<double>(state.iterations()) / entities;
}

void registerSizes() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_DxfReadForeign", BM_DxfReadForeign),
                    benchmark::RegisterBenchmark("BM_DxfReadForeignReferences", BM_DxfReadForeignReferences),
                    benchmark::RegisterBenchmark("BM_DxfReadOwnReferences", BM_DxfReadOwnReferences),
                    benchmark::RegisterBenchmark("BM_SameEntitiesMade", BM_SameEntitiesMade),
                    benchmark::RegisterBenchmark("BM_DxfPlainScan", BM_DxfPlainScan)}) {
        b->ArgName("entities");
        addSizes(b, {5000, 50000, 200000}, 5000);
        b->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv) {
    registerSizes();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
