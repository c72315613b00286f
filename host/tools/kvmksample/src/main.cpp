// kvmksample: builds a sample drawing from a scene file.
//   kvmksample <scene file> <drawing file>
// Writes nothing when the scene has an error (the message names its line).
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "kvbase/strings.h"
#include "kvdb/KvDbDatabase.h"
#include "kvmksample/SampleScene.h"

namespace {
const char* kUsage =
    "usage: kvmksample <scene file> <drawing file>\n"
    "Builds a drawing from a scene file (walls, openings, slabs, roofs, styles: one per line, see\n"
    "samples/scenes/README.md) and saves it; a scene with an error writes nothing and names its line.\n"
    "Exit status: 0 written, 1 the scene or the save failed, 2 bad usage.\n";
} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "kvmksample: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    KvDbDatabase db(true, true);
    kvsample::SceneResult result;
    Korv::ErrorStatus es = kvsample::buildScene(&db, text.str(), result);
    if (es != Korv::eOk) {
        std::fprintf(stderr, "kvmksample: %s: %s\n", argv[1],
                     result.error.empty() ? "cannot build" : result.error.c_str());
        return 1;
    }
    // Drawing files are named in Windows form; Z: is the native root.
    std::string target = std::filesystem::absolute(argv[2]).string();
    es = db.saveAs((L"Z:" + kv::fromUtf8(target)).c_str());
    if (es != Korv::eOk) {
        std::fprintf(stderr, "kvmksample: cannot save %s (status %d)\n", argv[2], static_cast<int>(es));
        return 1;
    }
    std::printf("%s: %d walls, %d openings, %d slabs, %d roofs, %d mass elements, %d styles\n", argv[2], result.walls,
                result.openings, result.slabs, result.roofs, result.masses, result.styles);
    if (result.members + result.stairs + result.railings + result.mvblocks > 0)
        std::printf("%s: %d members, %d stairs, %d railings, %d multi-view blocks\n", argv[2], result.members,
                    result.stairs, result.railings, result.mvblocks);
    if (result.windows + result.doors + result.assemblies > 0)
        std::printf("%s: %d windows, %d doors, %d curtain walls\n", argv[2], result.windows, result.doors,
                    result.assemblies);
    return 0;
}
